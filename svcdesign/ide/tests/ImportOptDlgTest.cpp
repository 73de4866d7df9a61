// The options dialog: its tables, the saved defaults and what OK and Cancel do.
#include "svcdesign/ide/ImportOptDlg.h"
#include "svcdesign/ide/tests/IdeTestSupport.h"

using namespace idetest;

namespace {

// Checks the options dialog from three sides: the tables indexed by flag number, the ini file, and
// the controls. Flags travel from the caller or an ini file into the controls, and on OK from the
// controls into Flags and, if asked, back to the ini file. Some flags have no ini key and others
// no control, so the tests subtract those from a full set to get the expected one.
class ImportOptDlgTest : public THostTest {
protected:
  std::string Ini() const { return Root + "/opts.ini"; }
};

TEST_F(ImportOptDlgTest, TablesAgreeWithEachOther) {
  int listed = 0, stored = 0;
  for (int i = 0; i < 32; ++i) {
    ASSERT_NE(OptStrings[i], nullptr) << i;
    ASSERT_NE(OptDescriptions[i], nullptr) << i;
    ASSERT_NE(OptCheckBoxNames[i], nullptr) << i;
    // A flag has a place in the list exactly when it has a description; one without the other is
    // an error in the tables.
    EXPECT_EQ(OptIndices[i] >= 0, *OptDescriptions[i] != '\0') << i;
    if (OptIndices[i] >= 0) {
      // The places must run 0, 1, 2 in flag order without a gap, so the third listed flag must
      // have index 2.
      EXPECT_EQ(OptIndices[i], listed++) << i;
    }
    EXPECT_FALSE(OptIndices[i] >= 0 && *OptCheckBoxNames[i]) << "a flag has one control: " << i;
    if (*OptStrings[i]) ++stored;
  }
  EXPECT_EQ(listed, 15);
  // This agrees with the round trip below: 31 flags less the six without a key leave 25.
  EXPECT_EQ(stored, 25);
  EXPECT_STREQ(OptStrings[wfMapArraysToClasses], "");
  EXPECT_STREQ(OptStrings[wfUseSerializerClassForAttrs], "UseClassForAttr");
}

TEST_F(ImportOptDlgTest, ReadsSavedDefaults) {
  struct {
    const char* File;
    // Defaults apply only while the Import Options section is missing. Once it is there, an absent
    // key means off, and only the word True in any case means on; yes and 1 do not count.
    TWSDLGenFlags Expected;
  } cases[] = {
      {"", Default_WSDLGenFlags},
      {"[Other]\nVerboseMode=True\n", Default_WSDLGenFlags},
      {"[Import Options]\nVerboseMode=True\n", {wfVerbose}},
      {"[Import Options]\nVerboseMode=tRUE\nGenServerImpl=yes\nSkipUnusedTypes=1\n", {wfVerbose}},
      {"[Import Options]\nVerboseMode=False\n", {}},
      {"[Import Options]\nUseScopedEnumerations=True\nGenWarnings=TRUE\n", {wfUseScopedEnumeration, wfGenerateWarnings}},
  };
  for (auto& c : cases) {
    WriteFile(Ini(), c.File);
    rtl::TIniFile ini(Ini());
    EXPECT_EQ(GetOptionsFromIniFile(ini).Bits(), c.Expected.Bits()) << c.File;
  }
}

TEST_F(ImportOptDlgTest, SavedFlagsReadBackExceptThoseWithoutKey) {
  rtl::TIniFile ini(Ini());
  // Sets bits 0 to 30, that is 31 flags.
  TWSDLGenFlags all = TWSDLGenFlags::FromBits(0x7FFFFFFF);
  SaveOptionsToIniFile(ini, all);
  TWSDLGenFlags unkeyed{wfDebug, wfUseXMLBindingManager, wfAutoInitMembers, wfQuietMode, wfSelectiveCodeGen,
                        wfMapArraysToClasses};
  EXPECT_EQ(GetOptionsFromIniFile(ini).Bits(), (all - unkeyed).Bits());
  // Saving an empty set writes False under the keys and does not drop them, so the True values
  // from the first save are gone.
  SaveOptionsToIniFile(ini, {});
  EXPECT_TRUE(GetOptionsFromIniFile(ini).Empty());
  EXPECT_EQ(ini.ReadString("Import Options", "ProcessFaults", ""), "False");
}

TEST_F(ImportOptDlgTest, ControlsCarryExactlyTheFlagsTheyShow) {
  TImportOptDlg dlg(nullptr);
  TWSDLGenFlags all = TWSDLGenFlags::FromBits(0x7FFFFFFF);
  dlg.SetWSDLGenFlags(all);
  EXPECT_EQ(dlg.CheckListBox1().Items.Count(), 15);
  // Not the same set as the flags without a key: wfMapArraysToClasses has a control but no key,
  // and wfUseSerializerClassForAttrs has a key but no control.
  TWSDLGenFlags hidden{wfDebug, wfUseXMLBindingManager, wfAutoInitMembers, wfQuietMode, wfSelectiveCodeGen,
                       wfUseSerializerClassForAttrs};
  EXPECT_EQ(dlg.GetWSDLGenFlags().Bits(), (all - hidden).Bits());
  // The disabled namespace box still carries its flag.
  EXPECT_FALSE(dlg.FlagCheckBox(wfTypesInNamespace)->Enabled);
  EXPECT_TRUE(dlg.GetWSDLGenFlags().Contains(wfTypesInNamespace));
  // Handing flags over twice does not duplicate the list.
  dlg.SetWSDLGenFlags({wfVerbose});
  EXPECT_EQ(dlg.CheckListBox1().Items.Count(), 15);
  EXPECT_EQ(dlg.GetWSDLGenFlags().Bits(), TWSDLGenFlags{wfVerbose}.Bits());
}

TEST_F(ImportOptDlgTest, ReadFromIniFileReplacesTheFlagsHandedOver) {
  WriteFile(Ini(), "[Import Options]\nGenWarnings=True\n");
  rtl::TIniFile ini(Ini());
  TImportOptDlg dlg(nullptr);
  // Both members must be set before the flags are handed over, because that call does the reading.
  // The file's set replaces wfVerbose and is not merged with it.
  dlg.IniFile = &ini;
  dlg.ReadFromIniFile = true;
  dlg.SetWSDLGenFlags({wfVerbose});
  EXPECT_EQ(dlg.Flags.Bits(), TWSDLGenFlags{wfGenerateWarnings}.Bits());
  EXPECT_TRUE(dlg.FlagCheckBox(wfGenerateWarnings)->Checked());
  dlg.ReadFromIniFile = false;
  dlg.SetWSDLGenFlags({wfVerbose});
  EXPECT_EQ(dlg.GetWSDLGenFlags().Bits(), TWSDLGenFlags{wfVerbose}.Bits());
}

TEST_F(ImportOptDlgTest, OkSavesOnlyWithDefaultChecked) {
  for (bool makeDefault : {false, true}) {
    WriteFile(Ini(), "[Import Options]\nVerboseMode=True\n");
    std::string before = ReadFile(Ini());
    rtl::TIniFile ini(Ini());
    TImportOptDlg dlg(nullptr);
    dlg.IniFile = &ini;
    // The last two flags have no control. OK gathers the flags from the controls, so both are
    // lost, and with wfServer ticked below the result is wfVerbose and wfServer.
    dlg.SetWSDLGenFlags({wfVerbose, wfSelectiveCodeGen, wfUseSerializerClassForAttrs});
    dlg.FlagCheckBox(wfServer)->SetChecked(true);
    dlg.MakeOptionsDefaultCb().SetChecked(makeDefault);
    // The handler has to be in place before ShowModal, which returns only once the dialog has been
    // closed.
    Driver->OnForm("TImportOptDlg", [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press OKBtn"); });
    ASSERT_EQ(dlg.ShowModal(), vcl::mrOk);
    EXPECT_EQ(dlg.Flags.Bits(), TWSDLGenFlags({wfVerbose, wfServer}).Bits());
    if (makeDefault) {
      EXPECT_EQ(GetOptionsFromIniFile(ini).Bits(), TWSDLGenFlags({wfVerbose, wfServer}).Bits());
      EXPECT_EQ(ini.ReadString("Import Options", "UseClassForAttr", ""), "False");
    } else {
      EXPECT_EQ(ReadFile(Ini()), before);
    }
  }
}

TEST_F(ImportOptDlgTest, HelpShowsTheDialogsContext) {
  TImportOptDlg dlg(nullptr);
  EXPECT_EQ(dlg.Caption, "Import Options");
  EXPECT_EQ(dlg.Password().PasswordChar, '*');
  dlg.Control<vcl::TButton>("Help").Press();
  // Calling back() on an empty list is undefined, so the test must stop here if no help was
  // recorded.
  ASSERT_FALSE(vcl::UIRecord().HelpContexts.empty());
  EXPECT_EQ(vcl::UIRecord().HelpContexts.back(), 12301);
}

}  // namespace
