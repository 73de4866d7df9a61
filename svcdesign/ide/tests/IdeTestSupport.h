// Shared set-up of the front end's tests: the host stand-in with a project
// and a settings folder under a fresh temporary folder, a scripted UI
// driver, and the package's resources and importer globals.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include "platform/host/Gallery.h"
#include "platform/host/HostServices.h"
#include "platform/host/Package.h"
#include "platform/host/Projects.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/UIDriver.h"
#include "svcdesign/engine/WSDLImpWriter.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/ide/WSDLBindForm.h"

RTL_DECLARE_RESOURCE_TABLE(svcdesign)

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace idetest {

using namespace svcdesign;

inline std::string Fixture(const std::string& name) { return std::string(SUITE_FIXTURES) + "/" + name; }

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

inline bool Exists(const std::string& name) { return std::filesystem::exists(name); }

// The lines of a text, without their line breaks.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Runs the package's units as the package loader does: start-up and
// registration now, shut-down in reverse order on Unload.
class TPackageRun {
public:
  void Load() {
    const host::TPackageInfo* info = IdePackageInfo();
    rtl::TRegistrationScope scope("svcdesign");
    for (size_t i = 0; i < info->UnitCount; ++i)
      if (info->Units[i].Initialization) info->Units[i].Initialization();
    for (size_t i = 0; i < info->UnitCount; ++i)
      if (info->Units[i].Register) info->Units[i].Register();
    FLoaded = true;
  }
  void Unload() {
    if (!FLoaded) return;
    FLoaded = false;
    rtl::ReleasePackageRegistrations("svcdesign");
    const host::TPackageInfo* info = IdePackageInfo();
    for (size_t i = info->UnitCount; i-- > 0;)
      if (info->Units[i].Finalization) info->Units[i].Finalization();
  }
  ~TPackageRun() { Unload(); }

private:
  bool FLoaded = false;
};

class THostTest : public ::testing::Test {
protected:
  void SetUp() override {
    rtl::RegisterResources(rtl::resources::svcdesign());
    InitializeWSDLImporter();
    char tmpl[] = "/tmp/idetest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Root = tmpl;
    ProjectDir = Root + "/Proj";
    SettingsDir = Root + "/settings";
    std::filesystem::create_directories(ProjectDir);
    Services = new host::THostServices();
    Services->SettingsDirectory = SettingsDir;
    Services->ExeFolder = Root + "/bin";
    host::SetIDEServices(Services.get());
    UsePersonality(host::PascalPersonality);
    Driver = std::make_shared<vcl::TScriptedUIDriver>();
    vcl::SetUIDriver(Driver);
    vcl::UIRecord().Clear();
    vcl::Screen->Cursor = vcl::crDefault;
    NoDateStamp = true;
  }

  void TearDown() override {
    host::Gallery().Clear();
    host::SetIDEServices(nullptr);
    Services = nullptr;
    Project = nullptr;
    vcl::SetUIDriver(nullptr);
    WriterLang = 0;
    FinalizeWSDLImporter();
    Global_WSDLGenFlags = Default_WSDLGenFlags;
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }

  // A new active project of that personality.
  void UsePersonality(const std::string& personality) {
    std::filesystem::remove(ProjectDir + "/Project1.ideproj");
    Project = host::TProject::Create(ProjectDir + "/Project1.ideproj", personality);
    Services->ActiveProject = Project.get();
    Services->Personality = personality;
  }

  std::string IniFile() const { return SettingsDir + "/WSDLImp.ini"; }

  std::string Root, ProjectDir, SettingsDir;
  com::IPtr<host::THostServices> Services;
  com::IPtr<host::TProject> Project;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
};

}  // namespace idetest
