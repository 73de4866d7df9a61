// Shared set-up of the multi-tier wizard packages' tests: the built packages
// loaded through the host's package loader, a COM server project copied from
// the fixtures into a fresh folder and made the active project, the host's
// IDE object with its main menu, and a scripted UI driver.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "platform/comwiz/MtsSupport.h"
#include "platform/comwiz/TypeLibrary.h"
#include "platform/host/Gallery.h"
#include "platform/host/HostServices.h"
#include "platform/host/IdeMenus.h"
#include "platform/host/Package.h"
#include "platform/host/PackageLoader.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/Resources.h"
#include "platform/host/Projects.h"
#include "platform/vcl/UIDriver.h"

namespace complustest {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(SUITE_SOURCE_DIR) + "/complus/tests/fixtures";
inline std::string PackageFile(const std::string& name) {
  return std::string(SUITE_BINARY_DIR) + "/packages/" + name + ".so";
}

inline std::string ReadFile(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& name, const std::string& text) {
  fs::create_directories(name.parent_path());
  std::ofstream out(name, std::ios::binary);
  out << text;
}

// GUIDs are new on every run: masked for comparing texts.
inline std::string MaskGUIDs(const std::string& text) {
  static const std::regex guid("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}");
  static const std::regex init("\\{0x[0-9A-Fa-f]{8}, 0x[0-9A-Fa-f]{4}, 0x[0-9A-Fa-f]{4}, \\{(0x[0-9A-Fa-f]{2}, ){7}0x[0-9A-Fa-f]{2}\\}\\}");
  return std::regex_replace(std::regex_replace(text, guid, "{GUID}"), init, "{GUID-INIT}");
}

// Compares a text with the reviewed one in <folder>/fixtures/expected/<name>
// (GUIDs masked). With COMPLUS_BLESS=1 a missing expected file is written.
inline void ExpectText(const std::string& fixtures, const std::string& name, const std::string& actual) {
  fs::path p = fs::path(fixtures) / "expected" / name;
  if (!fs::exists(p) && std::getenv("COMPLUS_BLESS")) WriteFile(p, MaskGUIDs(actual));
  ASSERT_TRUE(fs::exists(p)) << "no expected text " << p;
  EXPECT_EQ(MaskGUIDs(actual), ReadFile(p)) << "differs from " << p;
}

// The object wizard's answers: the form commands, then OK.
struct TObjectAnswers {
  std::string CoClass = "Orders";
  std::string Unit = "OrdersUnit";
  std::vector<std::string> More;  // e.g. "set Instancing = Single Instance"
};

// Runs a package linked into the test as the package loader runs a loaded
// one: resources, initializations, registration procedures; on Unload the
// package's registrations released and the finalizations in reverse order.
class TPackageRun {
public:
  explicit TPackageRun(const host::TPackageInfo* info) : FInfo(info) {
    rtl::RegisterResources(FInfo->Resources);
    rtl::TRegistrationScope scope(FInfo->Name);
    for (size_t i = 0; i < FInfo->UnitCount; ++i)
      if (FInfo->Units[i].Initialization) FInfo->Units[i].Initialization();
    for (size_t i = 0; i < FInfo->UnitCount; ++i) {
      if (FInfo->Units[i].Register) FInfo->Units[i].Register();
      if (FInfo->Units[i].IDERegister) FInfo->Units[i].IDERegister();
    }
  }
  ~TPackageRun() {
    rtl::TRegistrationScope scope(FInfo->Name);
    rtl::ReleasePackageRegistrations(FInfo->Name);
    for (size_t i = FInfo->UnitCount; i-- > 0;)
      if (FInfo->Units[i].Finalization) FInfo->Units[i].Finalization();
    rtl::UnregisterResources(FInfo->Resources);
  }
  TPackageRun(const TPackageRun&) = delete;
  TPackageRun& operator=(const TPackageRun&) = delete;

private:
  const host::TPackageInfo* FInfo;
};

class TComPlusHost : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/complustest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Root = tmpl;
    Services = new host::THostServices();
    Services->SettingsDirectory = Root + "/settings";
    Services->TemplateDirectory = std::string(SUITE_BINARY_DIR) + "/bin/templates";
    host::SetIDEServices(Services.get());
    host::CreateVarnelIDE();
    Driver = std::make_shared<vcl::TScriptedUIDriver>();
    vcl::SetUIDriver(Driver);
    vcl::UIRecord().Clear();
  }

  void TearDown() override {
    Run_.reset();
    Loader.reset();
    comwiz::SetMTSPlatform(false);
    comwiz::MtsCatalogue().clear();
    host::DestroyVarnelIDE();
    host::Gallery().Clear();
    host::SetIDEServices(nullptr);
    Services = nullptr;
    Project = nullptr;
    vcl::SetUIDriver(nullptr);
    std::error_code ec;
    fs::remove_all(Root, ec);
  }

  // Loads the named packages (skipping the test when one is not built).
  bool LoadPackages(const std::vector<std::string>& names) {
    Loader = std::make_unique<host::TPackageLoader>();
    for (const std::string& n : names) {
      if (!fs::exists(PackageFile(n))) return false;
      Loader->Load(PackageFile(n));
    }
    return true;
  }

  // Runs the package linked into the test.
  void RunLinkedPackage(const host::TPackageInfo* info) { Run_ = std::make_unique<TPackageRun>(info); }
  void UnloadLinkedPackage() { Run_.reset(); }

  // Copies the fixture project folder ("PasServer", "CppServer", ...) and
  // makes its project active.
  void OpenProject(const std::string& folder) {
    ProjectDir = Root + "/" + folder;
    fs::copy(kFixtures + "/" + folder, ProjectDir, fs::copy_options::recursive);
    Project = host::TProject::Open(ProjectDir + "/Project1.idproj");
    Services->ActiveProject = Project.get();
    Services->Personality = Project->Personality;
  }

  void Answer(const TObjectAnswers& a) {
    std::vector<vcl::TFormStep> steps;
    auto cmd = [&](std::string c) {
      steps.push_back([c](vcl::TCustomForm& f) { vcl::RunFormCommand(f, c); });
    };
    cmd("set CoClassName = " + a.CoClass);
    cmd("set UnitName = " + a.Unit);
    for (const std::string& m : a.More) cmd(m);
    cmd("press OKButton");
    Driver->OnForm("TComObjectWizardForm", steps);
  }

  // Runs the gallery item with the answers; the dialog must have been used.
  void Run(const std::string& id, const TObjectAnswers& a = {}) {
    Answer(a);
    host::Gallery().Execute(id);
    EXPECT_TRUE(Driver->Finished()) << Driver->Unused();
  }

  std::unique_ptr<comwiz::TTypeLibrary> Library() { return comwiz::TypeLibraryOf(Project.get()); }
  std::string ProjectFile(const std::string& name) { return ReadFile(ProjectDir + "/" + name); }

  std::string Root, ProjectDir;
  com::IPtr<host::THostServices> Services;
  com::IPtr<host::TProject> Project;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
  std::unique_ptr<host::TPackageLoader> Loader;
  std::unique_ptr<TPackageRun> Run_;
};

}  // namespace complustest
