// A package that appends each procedure the host runs to the file named by
// IDEHOST_TEST_PACKAGE_LOG, one line each, and fails the procedure named by
// IDEHOST_TEST_PACKAGE_FAIL ("Beta.init", "Gamma.IDERegister", "Alpha.fin").
#include <cstdio>
#include <cstdlib>
#include <string>
#include "platform/host/Package.h"

RTL_DECLARE_RESOURCE_TABLE(testpkg_order)

namespace {
void Log(const std::string& line) {
  const char* path = std::getenv("IDEHOST_TEST_PACKAGE_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void Step(const std::string& label) {
  Log(label);
  const char* fail = std::getenv("IDEHOST_TEST_PACKAGE_FAIL");
  if (fail && label == fail) throw rtl::Exception(label + " refused");
}

void AlphaInit() { Step("Alpha.init"); }
void AlphaDone() { Step("Alpha.fin"); }
void AlphaRegister() {
  Step("Alpha.Register");
  // Resources are there before any unit runs; names ignore case.
  Log("resource: " + rtl::LoadResourceString("GREETING.txt"));
  Log("resource: " + std::to_string(rtl::LoadResourceString("forms\\main.TXT").size()) + " bytes");
}
void BetaInit() { Step("Beta.init"); }
void BetaDone() { Step("Beta.fin"); }
void BetaIDERegister() { Step("Beta.IDERegister"); }
void GammaInit() { Step("Gamma.init"); }
void GammaDone() { Step("Gamma.fin"); }
void GammaRegister() { Step("Gamma.Register"); }
void GammaIDERegister() { Step("Gamma.IDERegister"); }
}  // namespace

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"Alpha", AlphaInit, AlphaDone, AlphaRegister, nullptr, nullptr},
      {"Beta", BetaInit, BetaDone, nullptr, BetaIDERegister, nullptr},
      {"Gamma", GammaInit, GammaDone, GammaRegister, GammaIDERegister, nullptr},
  };
  static const host::TPackageInfo info =
      host::MakePackageInfo("testpkg_order", units, rtl::resources::testpkg_order());
  return &info;
}
