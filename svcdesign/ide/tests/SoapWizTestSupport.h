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
#include "svcdesign/engine/tests/PasWriterCompile.h"
#include "svcdesign/ide/soapdesconst.h"
#include "testsupport/CompileCheck.h"
#include "testsupport/TestHost.h"

RTL_DECLARE_RESOURCE_TABLE(svcdesign)

namespace soapwiztest {

namespace fs = std::filesystem;

// The tool at that path when it can run, else "".
inline std::string Tool(const char* path) { return ::access(path, X_OK) == 0 ? path : ""; }
using testsupport::ReadFile;
using testsupport::WriteFile;

// Runs a program without a shell (the Pascal writer tests' runner).
using paswtest::RunProgram;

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

// Compiles Pascal units (unit name -> text) with Free Pascal against the
// proxy writer's stubs overlaid with ours; each unit's resource directive is
// dropped, as no form resource exists for it. Empty string: compiled;
// otherwise the log.
inline std::string CompilePascal(const std::vector<std::pair<std::string, std::string>>& units,
                                 const std::string& testName) {
  std::string fpc = paswtest::FindFpc();
  if (fpc.empty()) return "";
  fs::path dir = fs::path(SUITE_BINARY_DIR) / "soapwiz-fpc" / testName;
  fs::remove_all(dir);
  fs::create_directories(dir / "stubs");
  for (auto& e : fs::directory_iterator(testsupport::StubFolder("pascal")))
    fs::copy_file(e.path(), dir / "stubs" / e.path().filename(), fs::copy_options::overwrite_existing);
  static const std::regex resource("\\{\\$R \\*\\.[A-Za-z]+\\}");
  for (auto& [name, text] : units) WriteFile(dir / (name + ".pas"), std::regex_replace(text, resource, ""));
  std::string all;
  for (auto& [name, text] : units) {
    std::string log;
    int rc = RunProgram({fpc, "-Mdelphi", "-vew", "-Fu" + (dir / "stubs").string(), "-Fu" + dir.string(),
                                   "-FU" + dir.string(), (dir / (name + ".pas")).string()},
                                  dir.string(), log);
    if (rc != 0) all += name + ":\n" + log;
  }
  return all;
}

// Syntax-checks C++ sources (file name -> text; headers are written beside
// them) with the C++ compiler against the stub headers (testsupport/stubs/cpp).
// Empty string: accepted (or no compiler); otherwise the log.
inline std::string CompileCpp(const std::vector<std::pair<std::string, std::string>>& files,
                              const std::string& testName) {
  std::string cxx = Tool("/usr/bin/g++");
  if (cxx.empty()) return "";
  fs::path dir = fs::path(SUITE_BINARY_DIR) / "soapwiz-cxx" / testName;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (auto& [name, text] : files) WriteFile(dir / name, text);
  std::string all;
  for (auto& [name, text] : files) {
    if (fs::path(name).extension() != ".cpp") continue;
    std::string log;
    int rc = RunProgram({cxx, "-std=c++17", "-fsyntax-only", "-I" + testsupport::StubFolder("cpp"),
                                   "-I" + dir.string(), (dir / name).string()},
                                  dir.string(), log);
    if (rc != 0) all += name + ":\n" + log;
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
