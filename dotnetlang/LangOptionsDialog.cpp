/*
 * Runs the options dialog modally over the current option set. The sheets are created first, then
 * a start page is chosen, and two broadcasts load the controls. On OK two matching broadcasts
 * store them, and only then are the project and the defaults saved, so both see the new values.
 * Page indexes and tab indexes differ, and the page's class name translates between them.
 */
#include "dotnetlang/LangOptionsDialog.h"
#include <algorithm>
#include <memory>
#include "dotnetlang/LangProject.h"
#include "platform/host/DotNetOptionsPages.h"
#include "platform/vcl/Forms.h"

namespace dotnetlang {

namespace {

// Null stands for three cases: no project, a project that does not tell its object, and an object
// of another class.
TLangProject* LanguageProject(host::ICustomProject* project) {
  com::IPtr<host::IImplementingObject> impl;
  if (!project || !com::Supports(project, impl)) return nullptr;
  return dynamic_cast<TLangProject*>(impl->GetImplementingObject());
}

bool InSet(const std::vector<int>& pages, int page) { return std::find(pages.begin(), pages.end(), page) != pages.end(); }

}  // namespace

bool EditProjectOptions(host::TDotNetOptionsInterface& options, int& lastPage, const TPageTable& table, int page,
                        const std::vector<int>& pages) {
  host::ICustomProject* project = options.Project();
  std::unique_ptr<host::TDotNetOptionForm> form(new host::TDotNetOptionForm(vcl::Application));
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (project && com::Supports(project, files)) {
    form->Caption = std::string(sProjectOptionsFor) + rtl::ExtractFileName(files->GetOutputFile());
  } else {
    form->Caption = sDefaultProjectOptions;
    form->cbDefault->SetChecked(true);
  }
  // Pages with an empty name get no sheet. With names "A", "", "B" and all three in the set, page
  // 2 ends up on tab 1.
  for (size_t i = 0; i < table.Names.size(); ++i)
    if (InSet(pages, static_cast<int>(i)) && *table.Names[i]) form->AddSheet(table.Names[i]);
  auto activate = [&](int index) {
    if (index < 0 || static_cast<size_t>(index) >= table.Names.size()) return false;
    int tab = form->IndexOfSheet(table.Names[static_cast<size_t>(index)]);
    if (tab < 0) return false;
    form->PageControl->SetActivePageIndex(tab);
    return true;
  };
  // The requested page is tried first, then the last one used, then the first tab. A page outside
  // the set or without a sheet counts as a miss and passes on to the next choice.
  bool active = false;
  if (page != table.LastPageValue && InSet(pages, page)) active = activate(page);
  if (!active && InSet(pages, lastPage)) active = activate(lastPage);
  if (!active && form->PageControl->PageCount() > 0) form->PageControl->SetActivePageIndex(0);

  host::TDotNetOptions* set = options.CurrentOptions();
  for (const char* c : {host::DebugConfiguration, host::ReleaseConfiguration}) form->cbConfiguration->Items.Add(c);
  form->cbConfiguration->SetItemIndex(form->cbConfiguration->Items.IndexOf(set->ConfigurationName));
  form->Broadcast(host::pmLoadOptions, set, project);
  form->Broadcast(pmOptionsObjectLoaded, &options, project);
  // Cleared after both load broadcasts, so that a change flagged while the controls were being
  // filled does not count as an edit.
  set->Changed = false;

  // The project file is written only when the dialog closes with OK; an
  // exception on the way leaves it as it was.
  if (form->ShowModal() != vcl::mrOk) {
    options.ReloadIDEOptions();
    return false;
  }
  int tab = form->PageControl->ActivePageIndex();
  // Stays in place when no tab is active or no name matches. Otherwise the tab is turned back into
  // a page index, since tab numbers depend on the page set of this call.
  lastPage = table.LastPageValue;
  if (tab >= 0)
    for (size_t i = 0; i < table.Names.size(); ++i)
      if (*table.Names[i] && rtl::SameText(table.Names[i], form->SheetClassNames[static_cast<size_t>(tab)]))
        lastPage = static_cast<int>(i);
  // Must precede SaveOptions and SaveAsDefault, which would otherwise work on the values from
  // before the dialog.
  form->Broadcast(host::pmStoreOptions, set, project);
  form->Broadcast(pmOptionsObjectStored, &options, project);
  if (TLangProject* p = LanguageProject(project)) {
    p->SaveOptions();
    p->SetFlags(p->GetFlags() | 2);
  }
  options.ReflectIDEOptions();
  if (form->cbDefault->Checked()) options.SaveAsDefault();
  return true;
}

}  // namespace dotnetlang
