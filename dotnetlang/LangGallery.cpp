/*
 * Turns a chosen gallery item into a new project, in the MSBuild form or the host's own, and works
 * out names for a project's first files.
 */
#include "dotnetlang/LangGallery.h"
#include "platform/rtl/SysUtils.h"

namespace dotnetlang {

TLangApplication::TLangApplication(std::string personality, const std::string& defaultName)
    : FPersonality(std::move(personality)) {
  if (host::UseMSBuildCSharp()) FDefaultProjectName = defaultName;
}

std::string TLangApplication::GetProjectFileName() {
  return host::PromptForNewProjectFileName(FDefaultProjectName, FSecondDefault);
}

void TLangApplication::Selected(int) {
  com::IPtr<host::IProjectCreator> creator = GetProjectCreator();
  if (host::UseMSBuildCSharp()) {
    host::CreateMSBProject(creator.get(), GetPersonality(), "Application");
  } else {
    // The project items already prompt for the name while making the creator, so it is read back
    // from there; this class's own GetProjectFileName would prompt again.
    std::string fileName = com::QueryIntf<host::IOTAProjectCreatorInfo>(creator)->GetProjectFileName();
    host::CreateProject(fileName, creator.get(), GetPersonality(), "Application");
  }
}

std::string TLangProjectCreator::FirstFileName(const std::string& ext) const {
  // The user-control flag counts only for a library: kind 2 with it set gives UserControl%d, while
  // a console project gives Class%d either way.
  const char* stem = FKind == lpkWinForms ? "WinForm%d" : FKind == lpkLibrary && FUserControl ? "UserControl%d" : "Class%d";
  const std::string dir = rtl::IncludeTrailingPathDelimiter(rtl::ExtractFileDir(FFileName));
  return host::MakeUniqueModuleName(dir + stem + ext, false, "", true, true);
}

com::IPtr<host::IOTAProject> TLangProjectCreator::ProjectOf(host::TDocModule* project) {
  return project ? com::QueryIntf<host::IOTAProject>(project->GetModuleIntf()) : nullptr;
}

}  // namespace dotnetlang
