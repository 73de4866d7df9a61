#include <gtest/gtest.h>
#include <algorithm>
#include "platform/host/ConsoleProcess.h"
#include "platform/host/IdeIntf.h"
#include "platform/vcl/StdCtrls.h"
#include "veilhook/tests/VeilmarkFixture.h"
#include "veilhook/vmkDM.h"
#include "veilhook/vmkVarnelIDEReg.h"

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace veilhook::test {
namespace {

using vcl::TEdit;

class VeilhookTest : public TVeilmarkTest {
protected:
  // Loads the package and lets the host's main form come up.
  void Start() {
    LoadLinked(IdePackageInfo());
    host::RaiseMainFormCreated();
  }
  vcl::TMenuItem* Tools() { return host::VarnelIDE->GetMainMenuItem("ToolsMenu"); }
  vcl::TMenuItem* Command() { return Tools() ? Tools()->Find(_C_VLM_TITLE) : nullptr; }
  // Opens the dialog through the menu and fills it in.
  TObfOptsForm& Open(const std::string& assembly, const std::string& output) {
    host::VarnelIDE->RunMenuCommand("Tools|Veilmark for .NET");
    EXPECT_NE(ObfOptsForm, nullptr);
    ObfOptsForm->Control<TEdit>("edtAssembly").SetText(assembly);
    ObfOptsForm->Control<TEdit>("edtOutputDirectory").SetText(output);
    return *ObfOptsForm;
  }
  void Obfuscate() { ObfOptsForm->Control<vcl::TButton>("Button1").Click(); }
};

TEST_F(VeilhookTest, InstallFolderComesFromTheMachineKeyElseTheUserKey) {
  struct {
    TKeyState Keys;
    bool Installed;  // the program is in the folder
    bool Expected;
    bool DirRead;
  } cases[] = {
      {ksMachine, true, true, true},  {ksUser, true, true, true},
      {ksBoth, true, true, true},     {ksMachineWithoutDir, true, false, false},  // the user key is not consulted
      {ksNone, true, false, false},   {ksMachine, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.Keys << ", installed " << c.Installed);
    std::filesystem::remove_all(SettingsDir);
    std::filesystem::remove_all(InstallDir);
    Seed(c.Keys);
    if (c.Installed) InstallVeilmark();
    std::string dir = "stale";
    EXPECT_EQ(GetVeilmarkPath(dir), c.Expected);
    EXPECT_EQ(dir, c.DirRead ? InstallDir + "/" : "");
  }
}

TEST_F(VeilhookTest, MenuCommandFollowsTheFirstSeparatorOfTheToolsMenu) {
  InstallVeilmark();
  Seed(ksMachine);
  Start();
  vcl::TMenuItem* item = Command();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Caption, "Veilmark for .NET");
  EXPECT_EQ(item->MenuIndex(), Tools()->IndexOf(host::VarnelIDE->GetMainMenuItem("ToolsSeparator")) + 1);
  EXPECT_EQ(item->ImageIndex, -1);
  EXPECT_TRUE(item->Visible);
  EXPECT_EQ(item->Owner(), nullptr);
  ASSERT_NE(ProductStartup, nullptr);
  EXPECT_NE(ProductStartup->WizardIndex(), -1);
  EXPECT_EQ(Services->WizardIDs(), std::vector<std::string>{"Veilmark for .NET"});
}

TEST_F(VeilhookTest, ToolsMenuWithoutSeparatorGetsTheCommandOnTop) {
  InstallVeilmark();
  Seed(ksUser);
  delete host::VarnelIDE->GetMainMenuItem("ToolsSeparator");
  Start();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->MenuIndex(), 0);
}

TEST_F(VeilhookTest, NoCommandWhenNotInstalledAndTheDialogRefuses) {
  for (TKeyState keys : {ksNone, ksMachineWithoutDir}) {
    std::filesystem::remove_all(SettingsDir);
    InstallVeilmark();
    Seed(keys);
    Start();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(ProductStartup->WizardIndex(), -1);
    EXPECT_EQ(Services->WizardCount(), 0u);
    EXPECT_THROW(TObfOptsForm::Execute(), EVeilmarkNotInstalled);
    EXPECT_EQ(ObfOptsForm, nullptr);
    UnloadAll();
  }
  // Installed, but the folder has no program.
  Seed(ksMachine);
  std::filesystem::remove(InstallDir + "/Veilmark.exe");
  Start();
  EXPECT_EQ(Command(), nullptr);
  try {
    TObfOptsForm::Execute();
    ADD_FAILURE() << "no exception";
  } catch (const EVeilmarkNotInstalled& e) {
    EXPECT_EQ(e.Message, "Veilmark cannot be found.");
  }
}

TEST_F(VeilhookTest, LoadingAndUnloadingTwiceLeavesNothingBehind) {
  InstallVeilmark();
  Seed(ksMachine);
  Script({"out done"});
  for (int round = 0; round < 2; ++round) {
    Start();
    ASSERT_NE(Command(), nullptr);
    Open(Assembly, AsmDir + "/Veilmark");
    Driver->AnswerMessage(vcl::mrOk);
    Obfuscate();
    EXPECT_EQ(Services->NotifierCount(), 1u);
    UnloadAll();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(ObfOptsForm, nullptr);
    EXPECT_EQ(MenuItemDataMod, nullptr);
    EXPECT_EQ(ProductStartup, nullptr);
    EXPECT_EQ(Services->WizardCount(), 0u);
    EXPECT_EQ(Services->NotifierCount(), 0u);
    EXPECT_EQ(Services->CustomMessageCount(), 0u);
    EXPECT_EQ(host::MainFormCreated().Count(), 0u);
  }
}

TEST_F(VeilhookTest, RunShowsTheToolsLinesInOrderAndCompletes) {
  InstallVeilmark();
  Seed(ksMachine);
  Script({"out Veilmark 1.0", "out", "out Obfuscating App.exe", "out   ", "out Done."});
  Start();
  Open(Assembly, AsmDir + "/Veilmark/");
  const std::string before = rtl::GetCurrentDir();
  Driver->AnswerMessage(vcl::mrOk);
  Obfuscate();

  const std::string cmd = "\"" + InstallDir + "/Veilmark\" -v -r \"-out:" + AsmDir + "/Veilmark\" \"" + Assembly + "\"";
  EXPECT_EQ(GroupTexts(), (std::vector<std::string>{
                              "[Veilmark Obfuscator] " + cmd, "[Veilmark Obfuscator] Veilmark 1.0",
                              "[Veilmark Obfuscator] Obfuscating App.exe", "[Veilmark Obfuscator]   ",
                              "[Veilmark Obfuscator] Done."}));
  EXPECT_EQ(Record(), (std::vector<std::string>{"cwd " + AsmDir, "arg -v", "arg -r", "arg -out:" + AsmDir + "/Veilmark",
                                                "arg " + Assembly}));
  ASSERT_EQ(vcl::UIRecord().Messages.size(), 1u);
  EXPECT_EQ(vcl::UIRecord().Messages[0].Text, "Veilmark obfuscation complete.");
  EXPECT_EQ(vcl::UIRecord().Messages[0].Type, vcl::mtInformation);
  EXPECT_EQ(rtl::GetCurrentDir(), before);
  EXPECT_EQ(vcl::Screen->Cursor, vcl::crDefault);
  // A second run keeps the one notifier.
  Driver->AnswerMessage(vcl::mrOk);
  Obfuscate();
  EXPECT_EQ(Services->NotifierCount(), 1u);
}

TEST_F(VeilhookTest, FailuresOfTheRunAreReportedAsErrors) {
  struct {
    std::vector<std::string> Script;
    bool Runnable;
    std::string Expected;  // "" for the not-started text
  } cases[] = {
      {{"out Veilmark 1.0", "invalid", "exit 2"}, true, "App.exe is not a valid assembly image."},
      {{"out Veilmark 1.0", "exit 3"}, true, "Veilmark ended with exit code 3."},
      {{"out Veilmark 1.0", "err License expired"}, true, "Veilmark reported errors; see the message view."},
      {{}, false, ""},
  };
  InstallVeilmark();
  Seed(ksMachine);
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    vcl::UIRecord().Clear();
    Script(c.Script);
    ::chmod((InstallDir + "/Veilmark.exe").c_str(), c.Runnable ? 0755 : 0644);
    Open(Assembly, "");
    Driver->AnswerMessage(vcl::mrOk);
    Obfuscate();
    ASSERT_EQ(vcl::UIRecord().Messages.size(), 1u);
    const auto& m = vcl::UIRecord().Messages[0];
    EXPECT_EQ(m.Type, vcl::mtError);
    if (c.Expected.empty())
      EXPECT_TRUE(m.Text.starts_with("Veilmark could not be started: ")) << m.Text;
    else
      EXPECT_EQ(m.Text, c.Expected);
  }
  // The tool's standard error is in the view for the user to read.
  std::vector<std::string> lines = GroupTexts();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[Veilmark Obfuscator] License expired"), lines.end());
}

TEST_F(VeilhookTest, ValidationStopsBeforeTheRun) {
  InstallVeilmark();
  Seed(ksMachine);
  Start();
  struct {
    std::string Assembly, Output, Message;
  } refused[] = {
      {"", AsmDir, "Please enter an assembly file."},
      {AsmDir + "/Missing.exe", AsmDir + "/out", AsmDir + "/Missing.exe is not a valid file."},
      {Assembly, AsmDir, _C_SAMEDIRS},
      {Assembly, AsmDir + "/", _C_SAMEDIRS},
      {Assembly, AsmDir + "//.", _C_SAMEDIRS},
      {Assembly, AsmDir + "/../bin", _C_SAMEDIRS},
      {Assembly, ".", _C_SAMEDIRS},  // the tool runs in the assembly's folder
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Assembly + " -> " + c.Output);
    vcl::UIRecord().Clear();
    std::filesystem::remove(InstallDir + "/Veilmark.record");
    Open(c.Assembly, c.Output);
    Driver->AnswerMessage(vcl::mrOk);
    Obfuscate();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.Message});
    EXPECT_FALSE(testsupport::Exists(InstallDir + "/Veilmark.record"));
    EXPECT_EQ(ObfOptsForm->ActiveControl, &ObfOptsForm->Control<TEdit>("edtAssembly"));
  }
  // Letter case tells folders apart here; an empty output is the tool's choice.
  for (const std::string& output : {std::string(Host->Root / "work/BIN"), std::string()}) {
    vcl::UIRecord().Clear();
    Open(Assembly, output);
    Driver->AnswerMessage(vcl::mrOk);
    Obfuscate();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Veilmark obfuscation complete."});
    EXPECT_EQ(Record().at(3), "arg -out:" + output);
  }
}

TEST_F(VeilhookTest, PickingTheAssemblyProposesAnOutputFolder) {
  InstallVeilmark();
  Seed(ksMachine);
  Start();
  TObfOptsForm& form = Open("", "");
  Driver->AnswerFile(Assembly);
  form.Control<vcl::TButton>("SpeedButton1").Click();
  EXPECT_EQ(form.Control<TEdit>("edtAssembly").Text(), Assembly);
  EXPECT_EQ(form.Control<TEdit>("edtOutputDirectory").Text(), AsmDir + "/Veilmark");
  // A folder typed already stays.
  form.Control<TEdit>("edtOutputDirectory").SetText("/elsewhere");
  Driver->AnswerFile(Assembly);
  form.Control<vcl::TButton>("SpeedButton1").Click();
  EXPECT_EQ(form.Control<TEdit>("edtOutputDirectory").Text(), "/elsewhere");
  Driver->AnswerFile(Host->Root / "out");
  form.Control<vcl::TButton>("SpeedButton2").Click();
  EXPECT_EQ(form.Control<TEdit>("edtOutputDirectory").Text(), Host->Root / "out");
}

TEST_F(VeilhookTest, DialogIsOneAndGoesWhenClosed) {
  InstallVeilmark();
  Seed(ksMachine);
  Start();
  TObfOptsForm& form = Open(Assembly, "");
  host::VarnelIDE->RunMenuCommand("Tools|Veilmark for .NET");
  EXPECT_EQ(ObfOptsForm, &form);
  Driver->AnswerMessage(vcl::mrOk);
  Obfuscate();
  ASSERT_NE(form.MessageGroup(), nullptr);
  // Deleting the group drops the dialog's reference to it.
  Services->RemoveMessageGroup(Services->GetGroup("Veilmark").get());
  EXPECT_EQ(form.MessageGroup(), nullptr);
  form.Control<vcl::TButton>("Button2").Click();
  EXPECT_EQ(ObfOptsForm, nullptr);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(Services->NotifierCount(), 0u);
}

}  // namespace
}  // namespace veilhook::test
