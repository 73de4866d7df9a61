#include "platform/host/AppSettings.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Registry.h"

namespace host {
namespace {
bool gLoaded = false;
TEnvironmentOptions gOptions;
}  // namespace

std::unique_ptr<rtl::TMemIniFile> AppIniFile() {
  // In the settings folder the host's environment services name.
  std::string folder = rtl::SettingsFolder();
  com::IPtr<IIdeEnvironmentServices> env;
  if (com::Supports(VarnelIDEServices, env) && !env->GetSettingsDirectory().empty()) folder = env->GetSettingsDirectory();
  return std::make_unique<rtl::TMemIniFile>(rtl::IncludeTrailingPathDelimiter(folder) + AppIniFileName);
}

void ReloadEnvironmentOptions() {
  gOptions = TEnvironmentOptions();
  gOptions.ShowCommandLine = AppIniFile()->ReadBool("Environment", "ShowCommandLine", false);
  gLoaded = true;
}

TEnvironmentOptions& EnvironmentOptions() {
  if (!gLoaded) ReloadEnvironmentOptions();
  return gOptions;
}

}  // namespace host
