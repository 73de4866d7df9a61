// Shared by the tests of the SOAP server wizards: a host with a project in a
// fresh folder and the installed templates, a scripted UI, expected texts
// from fixtures, and Free Pascal compile checks against stub units.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "platform/host/DesignIntf.h"
#include "platform/host/Gallery.h"
#include "platform/host/HostServices.h"
#include "platform/host/Projects.h"
#include "platform/vcl/UIDriver.h"
#include "platform/rtl/Resources.h"
#include "svcdesign/ide/soapdesconst.h"
#include "testsupport/CompileCheck.h"
#include "testsupport/CppCompile.h"
#include "testsupport/PascalCompile.h"
#include "testsupport/TestHost.h"

RTL_DECLARE_RESOURCE_TABLE(svcdesign)

namespace soapwiztest {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::WriteFile;

using testsupport::InstalledTemplates;

// GUIDs differ on every run: expected texts hold "{GUID}" instead.
inline std::string MaskGUIDs(const std::string& text) {
  static const std::regex guid("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}");
  return std::regex_replace(text, guid, "{GUID}");
}

inline std::vector<std::string> GUIDsIn(const std::string& text) {
  static const std::regex guid("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}");
  std::vector<std::string> r;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), guid); it != std::sregex_iterator(); ++it)
    r.push_back(it->str());
  return r;
}

// Compares a created file with its reviewed text in fixtures/expected/<name>
// (GUIDs masked). With SOAPWIZ_BLESS=1 a missing expected file is written.
inline void ExpectText(const std::string& name, const std::string& actual) {
  fs::path p = fs::path(SUITE_FIXTURES) / "expected" / name;
  if (!fs::exists(p) && std::getenv("SOAPWIZ_BLESS")) WriteFile(p, MaskGUIDs(actual));
  ASSERT_TRUE(fs::exists(p)) << "no expected text " << p;
  EXPECT_EQ(MaskGUIDs(actual), ReadFile(p)) << "differs from " << p;
}

// Compiles Pascal units (unit name -> text) with Free Pascal; each unit's
// resource directive is dropped. Empty string: compiled (or no compiler);
// otherwise the log.
inline std::string CompilePascal(const testsupport::TPascalUnits& units, const std::string& testName) {
  std::string log = testsupport::CompilePascal(units, testName, "soapwiz-fpc");
  return log == testsupport::kNoFreePascal ? "" : log;
}

// Syntax-checks C++ sources (file name -> text; headers are written beside
// them) with the C++ compiler against the stub headers (testsupport/stubs/cpp).
// Empty string: accepted (or no compiler); otherwise the log.
inline std::string CompileCpp(const std::vector<std::pair<std::string, std::string>>& files,
                              const std::string& testName) {
  if (!testsupport::HaveCxx()) return "";
  fs::path dir = testsupport::CompileFolder("soapwiz-cxx", testName);
  for (auto& [name, text] : files) WriteFile(dir / name, text);
  std::string all;
  for (auto& [name, text] : files) {
    if (fs::path(name).extension() != ".cpp") continue;
    testsupport::TRunResult r = testsupport::CheckCppSyntax(dir, dir / name);
    if (r.Status != 0) all += name + ":\n" + r.Out;
  }
  return all;
}

// A host with an active project in a fresh folder, the installed templates
// and a scripted UI. Registers nothing: each test registers its unit.
class THostFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Host = std::make_unique<testsupport::TTestHost>();
    rtl::RegisterResources(rtl::resources::svcdesign());
    Dir = Host->ProjectDir;
    Services = Host->Services;
    Driver = Host->Driver;
    svcdesign::DoneSoapDesConst();
  }
  void TearDown() override {
    svcdesign::DoneSoapDesConst();
    Services = nullptr;
    Driver = nullptr;
    Host.reset();
  }
  void OpenProject(const std::string& personality, const std::string& name = "App.idproj") {
    Host->UsePersonality(personality, name);
  }
  // The text of a file the host created, by its name in the project folder.
  std::string Created(const std::string& name) const { return ReadFile(Dir / name); }
  std::vector<std::string> CreatedNames() const {
    std::vector<std::string> r;
    for (auto& m : Services->CreatedModules)
      for (auto& f : m.Files) r.push_back(fs::path(f.FileName).filename().string());
    return r;
  }

  std::unique_ptr<testsupport::TTestHost> Host;
  fs::path Dir;
  com::IPtr<host::THostServices> Services;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
};

}  // namespace soapwiztest
