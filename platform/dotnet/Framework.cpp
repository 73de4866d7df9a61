/*
 * Settles which folder holds the framework's tools and finds a tool's executable there or along
 * PATH. Two process-wide settings under one mutex override the defaults. Nothing found is cached,
 * so a changed setting or environment variable takes effect at the next lookup.
 */
#include "platform/dotnet/Framework.h"
#include <unistd.h>
#include <climits>
#include <mutex>
#include "platform/rtl/SysUtils.h"

namespace dotnet {
namespace {

std::mutex& FrameworkMutex() {
  static std::mutex m;
  return m;
}
std::string& FrameworkSetting() {
  static std::string dir;
  return dir;
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no NUL, so the string below is built from the count n.
  if (n <= 0) return rtl::GetCurrentDir();
  return rtl::ExtractFileDir(std::string(buf, static_cast<size_t>(n)));
}

bool IsExecutableFile(const std::string& fileName) {
  return rtl::FileExists(fileName) && ::access(fileName.c_str(), X_OK) == 0;
}

}  // namespace

std::string FrameworkDirectory() {
  {
    std::lock_guard<std::mutex> g(FrameworkMutex());
    if (!FrameworkSetting().empty()) return FrameworkSetting();
  }
  std::string env = rtl::GetEnvironmentVariable("IDESUITE_FRAMEWORK");
  if (!env.empty()) return rtl::ExcludeTrailingPathDelimiter(env);
  // A program at /opt/ide/bin/app gives /opt/ide/bin, then /opt/ide, then /opt/ide/framework.
  return rtl::ExtractFileDir(ProgramFolder()) + "/framework";
}

void SetFrameworkDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> g(FrameworkMutex());
  FrameworkSetting() = dir.empty() ? std::string() : rtl::ExcludeTrailingPathDelimiter(dir);
}

namespace {
std::string& SDKbinSetting() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string DotNetFrameworkSDKbin() {
  {
    std::lock_guard<std::mutex> g(FrameworkMutex());
    if (!SDKbinSetting().empty()) return SDKbinSetting();
  }
  // The lock's block has ended here because FrameworkDirectory takes the same non-recursive mutex;
  // calling it with the lock held would deadlock.
  return rtl::IncludeTrailingPathDelimiter(FrameworkDirectory());
}

void SetFrameworkSDKbin(const std::string& dir) {
  std::lock_guard<std::mutex> g(FrameworkMutex());
  SDKbinSetting() = dir.empty() ? std::string() : rtl::IncludeTrailingPathDelimiter(dir);
}

std::string ToolSearchPath() {
  std::string path = FrameworkDirectory();
  std::string env = rtl::GetEnvironmentVariable("PATH");
  if (!env.empty()) path += ":" + env;
  return path;
}

std::string FindFrameworkTool(const std::string& name) {
  if (name.empty()) return {};
  // Backslashes count as folder separators too, so "tools\al.exe" is checked as tools/al.exe and
  // skips the path search.
  std::string native = rtl::StringReplace(name, "\\", "/", {rtl::rfReplaceAll});
  if (native.find('/') != std::string::npos) return IsExecutableFile(native) ? native : std::string();
  for (const std::string& dir : rtl::SplitString(ToolSearchPath(), ":")) {
    // An empty PATH entry traditionally means the current directory; it is skipped, so that folder
    // is not searched implicitly.
    if (dir.empty()) continue;
    std::string candidate = rtl::IncludeTrailingPathDelimiter(dir) + native;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace dotnet
