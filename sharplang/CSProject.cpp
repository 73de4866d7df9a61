/*
 * Creates a C# project with its own compiler options and fills it from a ".csproj" file.
 */
#include "sharplang/CSProject.h"
#include "sharplang/CSConst.h"
#include "sharplang/CSOptions.h"

namespace sharplang {

TCSProject::TCSProject(const std::string& fileName) : TLangProject(fileName, CSharpPersonality) {
  OptionsIntf = TCsOptionsInterface::Create(static_cast<host::ICustomProject*>(this));
}

com::IPtr<TCSProject> TCSProject::Load(const std::string& fileName) {
  std::string full = rtl::ExpandFileName(fileName);
  // Opening comes before construction, so a file that cannot be read leaves no half-made project
  // behind.
  com::IPtr<host::TMSProjectFile> file = host::TMSProjectFile::Open(full);
  com::IPtr<TCSProject> project(new TCSProject(full));
  project->ReadMSBuild(*file, CSharpContainerId);
  return project;
}

namespace CSProject {
void IDERegister() {}
void Finalization() {}
}  // namespace CSProject

}  // namespace sharplang
