// Shared set-up of the front end's tests: the test host (testsupport) with
// the package's resources and importer globals.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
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
#include "testsupport/TestHost.h"

RTL_DECLARE_RESOURCE_TABLE(svcdesign)

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace idetest {

using namespace svcdesign;
using testsupport::Exists;
using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::WriteFile;

inline std::string Fixture(const std::string& name) { return std::string(SUITE_FIXTURES) + "/" + name; }

// Runs the package linked into the tests through the host's loader: its
// initializations and registrations now, its finalizations on Unload.
class TPackageRun {
public:
  void Load() { FPackage = &FLoader.LoadLinked(IdePackageInfo()); }
  void Unload() {
    if (FPackage) FLoader.Unload(*std::exchange(FPackage, nullptr));
    // The tests' own set-up keeps the package's resources.
    rtl::RegisterResources(rtl::resources::svcdesign());
  }
  ~TPackageRun() { Unload(); }

private:
  host::TPackageLoader FLoader;
  host::TPackage* FPackage = nullptr;
};

class THostTest : public ::testing::Test {
protected:
  void SetUp() override {
    Host = std::make_unique<testsupport::TTestHost>();
    rtl::RegisterResources(rtl::resources::svcdesign());
    InitializeWSDLImporter();
    Root = Host->Root.Path();
    ProjectDir = Host->ProjectDir;
    SettingsDir = Host->SettingsDir;
    Services = Host->Services;
    Driver = Host->Driver;
    UsePersonality(host::PascalPersonality);
    NoDateStamp = true;
  }

  void TearDown() override {
    Services = nullptr;
    Project = nullptr;
    Driver = nullptr;
    WriterLang = 0;
    FinalizeWSDLImporter();
    Global_WSDLGenFlags = Default_WSDLGenFlags;
    Host.reset();
  }

  // A new active project of that personality.
  void UsePersonality(const std::string& personality) { Project = Host->UsePersonality(personality, "Project1.ideproj"); }

  std::string IniFile() const { return SettingsDir + "/WSDLImp.ini"; }

  std::unique_ptr<testsupport::TTestHost> Host;
  std::string Root, ProjectDir, SettingsDir;
  com::IPtr<host::THostServices> Services;
  com::IPtr<host::TProject> Project;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
};

}  // namespace idetest
