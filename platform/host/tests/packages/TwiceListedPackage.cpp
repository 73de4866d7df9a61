// A package that lists one unit twice (in another case): the host refuses
// it before any of its procedures run, so its initialization never logs.
#include <cstdio>
#include <cstdlib>
#include "platform/host/Package.h"

namespace {
void Init() {
  if (const char* path = std::getenv("IDEHOST_TEST_PACKAGE_LOG"))
    if (FILE* f = std::fopen(path, "a")) {
      std::fputs("Twice.init\n", f);
      std::fclose(f);
    }
}
}  // namespace

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"Once", Init, nullptr, nullptr, nullptr, nullptr},
      {"Twice", Init, nullptr, nullptr, nullptr, nullptr},
      {"TWICE", Init, nullptr, nullptr, nullptr, nullptr},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("testpkg_twice", units);
  return &info;
}
