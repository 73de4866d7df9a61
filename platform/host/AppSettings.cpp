#include "platform/host/AppSettings.h"
#include "platform/rtl/Registry.h"

namespace host {
namespace {
bool gLoaded = false;
TEnvironmentOptions gOptions;
}  // namespace

std::unique_ptr<rtl::TMemIniFile> AppIniFile() {
  return std::make_unique<rtl::TMemIniFile>(rtl::IncludeTrailingPathDelimiter(rtl::SettingsFolder()) + AppIniFileName);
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
