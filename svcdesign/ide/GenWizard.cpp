/*
 * Supplies the host with file names and file objects built from the texts a wizard stored in its
 * creator. The project name is read once, at construction, so both names of a module land in one
 * folder even if the active project changes before the host asks for them.
 */
#include "svcdesign/ide/GenWizard.h"
#include "platform/host/Icons.h"
#include "platform/rtl/Resources.h"

RTL_DECLARE_RESOURCE_TABLE(svcdesign)

namespace svcdesign {

host::HICON TGenericWizard::GetGlyph() { return host::LoadPackageIcon(rtl::resources::svcdesign(), IconName); }

std::string ActiveProjectFileName() {
  com::IPtr<host::IOTAProject> project = host::GetActiveProject();
  return project ? project->GetFileName() : std::string();
}

TGenCreator::TGenCreator() : ProjectFileName(ActiveProjectFileName()) {}

std::string TGenCreator::PlaceFile(const std::string& fileName, const std::string& projectFileName) {
  if (projectFileName.empty()) return rtl::ExpandFileName(fileName);
  // No separator is added here, so the extracted folder has to end in one.
  return rtl::ExtractFilePath(projectFileName) + fileName;
}

com::IPtr<host::IOTAFile> TGenCreator::NewFormFile() {
  if (FormFileText.empty()) return nullptr;
  return host::StringToIOTAFile(FormFileText);
}

com::IPtr<host::IOTAFile> TGenCreator::NewImplSource() { return host::StringToIOTAFile(ImplSource); }

com::IPtr<host::IOTAFile> TGenCreator::NewIntfSource() {
  if (IntfSource.empty()) return nullptr;
  return host::StringToIOTAFile(IntfSource);
}

}  // namespace svcdesign
