#include "platform/host/AppSettings.h"
#include "platform/rtl/Registry.h"

namespace host {
std::unique_ptr<rtl::TMemIniFile> AppIniFile() {
  return std::make_unique<rtl::TMemIniFile>(rtl::IncludeTrailingPathDelimiter(rtl::SettingsFolder()) + AppIniFileName);
}

void ReloadEnvironmentOptions() {
  EnvironmentOptions().ShowCommandLine = AppIniFile()->ReadBool("Environment", "ShowCommandLine", false);
}

}  // namespace host
