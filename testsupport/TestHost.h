// The one host set-up of the tests: a fresh temporary folder with a project
// folder and a settings folder, an installed services object that answers
// from them, the scripted UI driver, every registry reset, and a package
// loader that runs a package linked into the test in the loader's own order
// (initializations, registrations; finalizations on unload).
//
//   class MyTest : public testsupport::THostTest {};
//   TEST_F(MyTest, ...) {
//     UsePersonality(host::PascalPersonality);    // an active project
//     LoadLinked(IdePackageInfo());               // the package under test
//     Driver->OnForm("TImportDlg", ...);          // answers its dialogs
//     ...
//     UnloadAll();                                // or leave it to TearDown
//   }
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "platform/host/HostServices.h"
#include "platform/host/PackageLoader.h"
#include "platform/host/Projects.h"
#include "platform/vcl/UIDriver.h"

namespace testsupport {

// A folder under the system's temporary folder, removed with everything in it.
class TTempFolder {
public:
  explicit TTempFolder(const std::string& prefix = "idetest");
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::string& Path() const { return FPath; }
  // <folder>/<name>
  std::string operator/(const std::string& name) const { return FPath + "/" + name; }

private:
  std::string FPath;
};

// The file's bytes ("" when it cannot be read).
std::string ReadFile(const std::string& name);
// Writes the bytes, making the folders it needs.
void WriteFile(const std::string& name, const std::string& text);
bool Exists(const std::string& name);
// The lines of a text, without their line breaks (LF or CR LF).
std::vector<std::string> Lines(const std::string& text);
// The templates the build installs beside the host program (with a trailing "/").
std::string InstalledTemplates();

class TTestHost {
public:
  TTestHost();
  ~TTestHost();
  TTestHost(const TTestHost&) = delete;
  TTestHost& operator=(const TTestHost&) = delete;

  // A new active project of that personality (ProjectDir/<name>), written at once.
  com::IPtr<host::TProject> UsePersonality(const std::string& personality,
                                           const std::string& name = "Project1.idproj");
  // Runs a package's units as the loader does (see TPackageLoader::LoadLinked).
  host::TPackage& LoadLinked(const host::TPackageInfo* info) { return Loader.LoadLinked(info); }
  host::TPackage& Load(const std::string& fileName) { return Loader.Load(fileName); }
  void UnloadAll() { Loader.UnloadAll(); }

  TTempFolder Root;
  std::string ProjectDir, SettingsDir;
  com::IPtr<host::THostServices> Services;
  com::IPtr<host::TProject> Project;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
  host::TPackageLoader Loader;
};

// A test fixture over a TTestHost made in SetUp and torn down in TearDown.
class THostTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  com::IPtr<host::TProject> UsePersonality(const std::string& personality,
                                           const std::string& name = "Project1.idproj") {
    return Host->UsePersonality(personality, name);
  }
  host::TPackage& LoadLinked(const host::TPackageInfo* info) { return Host->LoadLinked(info); }
  void UnloadAll() { Host->UnloadAll(); }

  std::unique_ptr<TTestHost> Host;
  // The host's parts, for short.
  host::THostServices* Services = nullptr;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
  std::string ProjectDir, SettingsDir;
};

}  // namespace testsupport
