#include "platform/host/ProjectFileUtils.h"
#include "platform/rtl/SysUtils.h"

namespace host {

namespace {
bool GUseMSBuild = true;
std::string& PresetName() {
  static std::string name;
  return name;
}
}  // namespace

bool UseMSBuildCSharp() { return GUseMSBuild; }
void SetUseMSBuildCSharp(bool on) { GUseMSBuild = on; }

void SetNewProjectFileName(const std::string& fileName) { PresetName() = fileName; }

std::string PromptForNewProjectFileName(const std::string& defaultName, const std::string& secondDefault) {
  // One answer per prompt, as the dialog gives.
  std::string preset = std::exchange(PresetName(), std::string());
  if (!preset.empty()) return rtl::ExpandFileName(preset);
  const std::string& pattern = !defaultName.empty() ? defaultName : secondDefault;
  if (pattern.empty()) return {};
  return UniqueProjectName(StartupDir() + pattern, rtl::ExtractFileExt(pattern));
}

com::IPtr<IOTAProject> CreateMSBProject(IProjectCreator* creator, const std::string& personality,
                                        const std::string& projectType) {
  com::IPtr<IOTAProjectCreatorInfo> info;
  if (!com::Supports(creator, info)) throw EToolsAPIError("The project creator names no project file");
  std::string fileName = info->GetProjectFileName();
  if (fileName.empty()) throw EToolsAPIError("The new project has no file name");
  // The project file is the main file: CreateProject writes no main source
  // of its own under the project's own extension.
  int ext = RegisterProjectFileExtension(personality, rtl::ExtractFileExt(fileName));
  struct TUnregister {
    int Id;
    ~TUnregister() { UnregisterProjectFileExtension(Id); }
  } unregister{ext};
  return CreateProject(fileName, creator, personality, projectType);
}

}  // namespace host
