// The obfuscator as the tests install it: the fake from stand-ins/veilmark
// in a folder of the test host, the registry keys its installer writes, and
// the fixture assembly in a project folder.
#pragma once
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/host/IdeMenus.h"
#include "platform/rtl/Registry.h"
#include "testsupport/TestHost.h"
#include "veilhook/vmkOptsFrm.h"

namespace veilhook::test {

// Copies the fake (its launcher and program) into the folder.
inline void InstallVeilmarkIn(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  for (const char* f : {"Veilmark.exe", "veilmark.sh"})
    fs::copy_file(std::string(VEILMARK_STANDIN) + "/" + f, folder + "/" + f, fs::copy_options::overwrite_existing);
  ::chmod((folder + "/Veilmark.exe").c_str(), 0755);
}

enum TKeyState { ksNone, ksMachine, ksUser, ksMachineWithoutDir, ksBoth };

class TVeilmarkTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    rtl::SetSettingsFolder(SettingsDir);
    InstallDir = Host->Root / "Pennick/Veilmark";
    AsmDir = Host->Root / "work/bin";
    Assembly = AsmDir + "/App.exe";
    testsupport::WriteFile(Assembly, testsupport::ReadFile(SUITE_FIXTURES "/App.exe"));
    host::CreateVarnelIDE();
  }
  void TearDown() override {
    UnloadAll();
    host::DestroyVarnelIDE();
    rtl::SetSettingsFolder("");
    THostTest::TearDown();
  }

  void InstallVeilmark() { InstallVeilmarkIn(InstallDir); }
  // What the fake does on its next run (see stand-ins/veilmark/veilmark.sh).
  void Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    testsupport::WriteFile(InstallDir + "/Veilmark.script", text);
  }
  // How the fake was run: "cwd <folder>", then "arg <argument>" lines.
  std::vector<std::string> Record() { return testsupport::Lines(testsupport::ReadFile(InstallDir + "/Veilmark.record")); }

  void SeedKey(rtl::HKEY root, const char* key, bool withDir) {
    rtl::TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    if (withDir) reg.WriteString("InstallDir", InstallDir + "/");
  }
  void Seed(TKeyState state) {
    if (state == ksMachine || state == ksBoth) SeedKey(rtl::HKEY_LOCAL_MACHINE, VeilmarkMachineKey, true);
    if (state == ksMachineWithoutDir) SeedKey(rtl::HKEY_LOCAL_MACHINE, VeilmarkMachineKey, false);
    if (state == ksUser || state == ksBoth || state == ksMachineWithoutDir)
      SeedKey(rtl::HKEY_CURRENT_USER, VeilmarkUserKey, true);
  }

  // The texts of the message group's lines.
  std::vector<std::string> GroupTexts() {
    std::vector<std::string> r;
    for (const auto& l : Services->GroupLines(_C_GROUPNAME)) r.push_back(l.Text);
    return r;
  }
  std::vector<std::string> MessageTexts() {
    std::vector<std::string> r;
    for (const auto& m : vcl::UIRecord().Messages) r.push_back(m.Text);
    return r;
  }

  std::string InstallDir, AsmDir, Assembly;
};

}  // namespace veilhook::test
