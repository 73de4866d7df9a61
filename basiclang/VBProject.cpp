/*
 * Builds a Visual Basic project with its options object and fills it from an MSBuild file.
 */
#include "basiclang/VBProject.h"
#include "basiclang/VBConst.h"
#include "basiclang/VBOptions.h"

namespace basiclang {

TVBProject::TVBProject(const std::string& fileName) : TLangProject(fileName, VBPersonality) {
  OptionsIntf = TVBOptionsInterface::Create(static_cast<host::ICustomProject*>(this));
}

com::IPtr<TVBProject> TVBProject::Load(const std::string& fileName) {
  std::string full = rtl::ExpandFileName(fileName);
  // The file is opened before the project is made, so a failed open leaves no half-filled project
  // behind.
  com::IPtr<host::TMSProjectFile> file = host::TMSProjectFile::Open(full);
  com::IPtr<TVBProject> project(new TVBProject(full));
  project->ReadMSBuild(*file, VBContainerId);
  return project;
}

namespace VBProject {
void IDERegister() {}
}  // namespace VBProject

}  // namespace basiclang
