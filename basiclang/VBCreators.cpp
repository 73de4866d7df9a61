/*
 * Produces the text of new Visual Basic files. A subclass's GetSource first adds the references
 * its kind of file needs, then passes a template name and values to Expand, which fills the
 * template through one filter shared by all creators. The filter and its folder are set up on the
 * first expansion and kept until ReleaseTemplateFilter.
 */
#include "basiclang/VBCreators.h"
#include "platform/host/EnvironmentServices.h"
#include "platform/host/ExpertFilter.h"
#include "platform/rtl/SysUtils.h"

namespace basiclang {

namespace {

struct TTemplateFilter {
  com::IPtr<host::IExpertFilter> Filter;
  std::string Dir;
};
TTemplateFilter& Filter() {
  static TTemplateFilter f;
  return f;
}

std::string Stem(const std::string& fileName) { return rtl::ChangeFileExt(rtl::ExtractFileName(fileName), ""); }

}  // namespace

// Assigning an empty value drops the interface and the folder together; a later Expand would set
// both up again.
void ReleaseTemplateFilter() { Filter() = TTemplateFilter(); }

// For a project file "Shop.vbproj" the namespace is "Shop".
std::string TVBSourceCreator::GetNamespace() const { return FProject ? Stem(FProject->GetFileName()) : std::string(); }

std::string TVBSourceCreator::NamePart() const { return Stem(FFileName); }

void TVBSourceCreator::AddReferences(const std::vector<std::string>& names) {
  if (!FProject) return;
  // The interface is asked for until it is found, then kept. A project that does not support it
  // gets no references.
  if (!FGroupProject) com::Supports(FProject.get(), FGroupProject);
  if (FGroupProject) host::AddProjectReferences(FProject.get(), names);
}

std::string TVBSourceCreator::Expand(const std::string& templateFile, const host::TTemplateValues& values) {
  TTemplateFilter& f = Filter();
  // An empty filter marks the first use. The template folder is chosen only then, so a later
  // change of it is not seen while the filter lives.
  if (!f.Filter) {
    f.Filter = host::CoExpertFilter();
    com::IPtr<host::IIdeEnvironmentServices> env;
    std::string dir = com::Supports(host::VarnelIDEServices, env) ? env->GetTemplateDirectory()
                                                                  : host::DefaultTemplateDirectory();
    f.Dir = rtl::IncludeTrailingPathDelimiter(dir) + "vb" + rtl::PathDelim;
  } else {
    // The same filter served earlier expansions, so it is reset before this file's values are set.
    f.Filter->Reset();
  }
  for (const auto& [name, value] : values) f.Filter->SetVariable(name, value);
  return host::FormatTemplateFile(f.Filter.get(), f.Dir, templateFile);
}

std::string TVBWinFormSourceCreator::GetSource() {
  AddReferences(host::WinFormsReferences());
  return Expand("FormTemplate.VB",
                {{"Namespace", GetNamespace()}, {"FormName", NamePart()}, {"MainEntry", MainEntryValue()}});
}

std::string TVBUserControlSourceCreator::GetSource() {
  AddReferences(host::WinFormsReferences());
  return Expand("UserControlTemplate.VB", {{"Namespace", GetNamespace()}, {"UserControlName", NamePart()}});
}

std::string TVBConsoleSourceCreator::GetSource() {
  AddReferences(host::ClassReferences());
  return Expand("ConsoleAppTemplate.VB", {{"ModuleName", NamePart()}});
}

std::string TVBClassSourceCreator::GetSource() {
  AddReferences(host::ClassReferences());
  return Expand("ClassTemplate.VB",
                {{"Namespace", GetNamespace()}, {"ClassName", NamePart()}, {"ModuleName", NamePart()}});
}

}  // namespace basiclang
