/*
 * Finds the host's settings file and copies the command-line switch from it into the shared
 * environment options.
 */
#include "platform/host/AppSettings.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Registry.h"

namespace host {
std::unique_ptr<rtl::TMemIniFile> AppIniFile() {
  // In the settings folder the host's environment services name.
  std::string folder = rtl::SettingsFolder();
  com::IPtr<IIdeEnvironmentServices> env;
  // The default folder stays in use when the service is absent or names no folder.
  if (com::Supports(VarnelIDEServices, env) && !env->GetSettingsDirectory().empty()) folder = env->GetSettingsDirectory();
  return std::make_unique<rtl::TMemIniFile>(rtl::IncludeTrailingPathDelimiter(folder) + AppIniFileName);
}

void ReloadEnvironmentOptions() {
  EnvironmentOptions().ShowCommandLine = AppIniFile()->ReadBool("Environment", "ShowCommandLine", false);
}

}  // namespace host
