/*
 * Connects the new-item gallery to the Visual Basic creators. A project item leads to
 * TVBProjectCreator, whose CreateDefaultModule picks a source creator by project kind and shows
 * the first file. A file item's Selected asks its GetModuleCreator for a creator with a fresh file
 * name in the active project's folder, then builds a source module from it. RegisterGallery offers
 * both groups to the host.
 */
#include "basiclang/VBGallery.h"
#include "basiclang/VBCreators.h"
#include "platform/host/CustomProject.h"

namespace basiclang {

namespace {

using host::GalleryItems::ItemClass;

// The trailing delimiter lets callers append a file name directly.
std::string FolderOf(const std::string& fileName) { return rtl::IncludeTrailingPathDelimiter(rtl::ExtractFileDir(fileName)); }

}  // namespace

com::IPtr<host::IProjectCreator> TBaseApplication::NewProjectCreator(const std::string& fileName, int kind,
                                                                   bool userControl) {
  return com::IPtr<host::IProjectCreator>(new TVBProjectCreator(fileName, kind, userControl));
}

// The first file is made with the main entry flag set, so the creator reports it as named and a
// form template receives "TRUE" for MainEntry.
void TVBProjectCreator::CreateDefaultModule(host::TDocModule* project) {
  const std::string file = FirstFileName(".vb");
  com::IPtr<host::IOTAProject> target = ProjectOf(project);
  com::IPtr<host::ISourceCreator> creator;
  // The kind is tested before the user control flag, so the flag matters only for libraries: kind
  // 2 gives a user control when it is set and a class otherwise.
  if (FKind == dotnetlang::lpkWinForms) creator = new TVBWinFormSourceCreator(file, target, true);
  else if (FKind == dotnetlang::lpkConsole) creator = new TVBConsoleSourceCreator(file, target, true);
  else if (FUserControl) creator = new TVBUserControlSourceCreator(file, target, true);
  else creator = new TVBClassSourceCreator(file, target, true);
  auto* module = new host::TSourceModule(creator.get(), project, {});
  // A missing or non-numeric TargetType reads as -1 and leaves "Main" alone. With type 0 and a
  // first file WinForm1.vb, "Main" becomes "WinForm1", the same name part the creator gives the
  // form.
  if (FKind == dotnetlang::lpkWinForms) {
    com::IPtr<host::ICustomProject> custom;
    if (com::Supports(target.get(), custom))
      if (host::TProjectOptions* options = custom->GetProjectOptions();
          options && rtl::StrToIntDef(options->GetValue("TargetType"), -1) == 0)
        options->SetValue("Main", rtl::ChangeFileExt(rtl::ExtractFileName(file), ""));
  }
  module->Show();
}

// Both tests are needed: a project must be active, and the gallery must be showing this
// personality.
bool TVBTemplateItem::IsItemVisible() {
  return host::GetActiveProject() && host::GalleryItems::CurrentPersonality() == VBPersonality;
}

// The project of the active project's document module is preferred; the host's active project is
// the fallback when there is no module or it lacks the interface.
com::IPtr<host::IOTAProject> TVBTemplateItem::GetTargetProject() {
  host::TDocModule* module = host::ActiveProjectDocModule();
  if (com::IPtr<host::IOTAProject> p = module ? com::QueryIntf<host::IOTAProject>(module->GetModuleIntf()) : nullptr)
    return p;
  return host::GetActiveProject();
}

// Without a project the folder is empty, so the file name pattern is used with no path before it.
std::string TVBTemplateItem::GetTargetDirectory() {
  com::IPtr<host::IOTAProject> project = GetTargetProject();
  return project ? FolderOf(project->GetFileName()) : std::string();
}

// No creator means nothing is made. Otherwise the module is built from the creator and tied to the
// active project's document module.
void TVBTemplateItem::Selected(int) {
  com::IPtr<host::ISourceCreator> creator = GetModuleCreator();
  if (!creator) return;
  new host::TSourceModule(creator.get(), host::ActiveProjectDocModule(), {});
}

com::IPtr<host::ISourceCreator> TNewWinForm::GetModuleCreator() {
  // The "%d" in the pattern takes the number that makes the name unique, as in WinForm1.vb. The
  // false passed to the creator makes the file count as unnamed and gives MainEntry "FALSE".
  std::string file = host::MakeUniqueModuleName(GetTargetDirectory() + "WinForm%d.vb", false, "", true, true);
  return com::IPtr<host::ISourceCreator>(new TVBWinFormSourceCreator(file, GetTargetProject(), false));
}
com::IPtr<host::ISourceCreator> TNewUserControl::GetModuleCreator() {
  std::string file = host::MakeUniqueModuleName(GetTargetDirectory() + "UserControl%d.vb", false, "", true, true);
  return com::IPtr<host::ISourceCreator>(new TVBUserControlSourceCreator(file, GetTargetProject(), false));
}
com::IPtr<host::ISourceCreator> TNewVBClass::GetModuleCreator() {
  std::string file = host::MakeUniqueModuleName(GetTargetDirectory() + "Class%d.vb", false, "", true, true);
  return com::IPtr<host::ISourceCreator>(new TVBClassSourceCreator(file, GetTargetProject(), false));
}

void RegisterGallery() {
  using host::GalleryItems::RegisterNewHandler;
  const host::TGalleryCategory* other = host::GalleryCategoryManager().FindCategory(host::OtherGalleryCategory);
  // Without the category there is nowhere to put the items, so none is registered.
  if (!other) return;
  // The last argument is true for the four project items and false for the three file items.
  RegisterNewHandler(*other, "VB.NET Console Application", "NewConsoleApp", "NewVBApplication",
                     ItemClass<TConsoleApplication>(), true);
  RegisterNewHandler(*other, "VB.NET Application", "NewVBApp", "NewVBWinFormsApplication",
                     ItemClass<TNewWinFormsApplication>(), true);
  RegisterNewHandler(*other, "VB.NET Class Library", "NewClassLibrary", "NewVBAssemblyApplication",
                     ItemClass<TNewClassLibrary>(), true);
  RegisterNewHandler(*other, "VB.NET Control Library", "NewControlLibrary", "NewVBControlLibraryApplication",
                     ItemClass<TNewControlLibrary>(), true);
  RegisterNewHandler(*other, "VB.NET Windows Form", "NewWinForm", "NewVBWinForm", ItemClass<TNewWinForm>(), false);
  RegisterNewHandler(*other, "VB.NET User Control", "NewUserControl", "NewVBUserControl",
                     ItemClass<TNewUserControl>(), false);
  RegisterNewHandler(*other, "VB.NET Class", "NewVBClass", "NewVBClass", ItemClass<TNewVBClass>(), false);
}

}  // namespace basiclang
