/*
 * Answers the host's folders from configured values, falling back on the settings folder or the
 * running program's own folder where a method has a default.
 */
#include "platform/host/EnvironmentServices.h"
#include <filesystem>
#include <system_error>
#include "platform/host/Services.h"
#include "platform/rtl/Registry.h"

namespace host {

std::string TEnvironmentServices::GetTemplateDirectory() {
  return TemplateDirectory.empty() ? std::string() : rtl::IncludeTrailingPathDelimiter(TemplateDirectory);
}

std::string TEnvironmentServices::GetSettingsDirectory() {
  return SettingsDirectory.empty() ? rtl::SettingsFolder() : SettingsDirectory;
}

std::string GetHostExeFolder() {
  if (THostServices* s = IDEServices(); s && !s->ExeFolder.empty()) {
    // Trailing separators go, but a lone one stays as the root: "/opt/ide//" becomes "/opt/ide",
    // while "/" is kept.
    std::string f = s->ExeFolder;
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    return f;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable link the current folder serves instead.
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

std::string DefaultTemplateDirectory() {
  return rtl::IncludeTrailingPathDelimiter(GetHostExeFolder()) + "templates" + rtl::PathDelim;
}

}  // namespace host
