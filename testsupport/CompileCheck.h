// What the compile checks of generated source share: the compilers, and the
// one folder of stub runtime units they compile against (stubs/pascal for
// Free Pascal, stubs/cpp for g++).
#pragma once
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace testsupport {

// The stub runtime units of a language ("pascal" or "cpp").
inline std::string StubFolder(const std::string& language) {
  return std::string(SUITE_SOURCE_DIR) + "/testsupport/stubs/" + language;
}

// The program of that name on PATH (or at the fallback path), "" when none can run.
inline std::string FindTool(const std::string& name, const std::string& fallback = {}) {
  if (const char* path = std::getenv("PATH")) {
    std::stringstream ss(path);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
      std::filesystem::path p = std::filesystem::path(dir) / name;
      if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
    }
  }
  return !fallback.empty() && ::access(fallback.c_str(), X_OK) == 0 ? fallback : "";
}

// The Free Pascal compiler, or "" when there is none.
inline std::string FindFpc() { return FindTool("fpc", "/usr/bin/fpc"); }

}  // namespace testsupport
