// The server wizards through the host program: idehost loads the built
// package and runs the gallery item with its dialogs answered from a file.
#include "svcdesign/ide/tests/SoapWizTestSupport.h"
#include "testsupport/RunProgram.h"

using namespace soapwiztest;

namespace {

using TRun = testsupport::TRunResult;

// Puts the host binary and the packages folder of the build tree ahead of the caller's arguments,
// so every run here loads the same packages and a test passes only what differs.
TRun RunHost(const std::vector<std::string>& args) {
  std::vector<std::string> all{std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--packages",
                               std::string(SUITE_BINARY_DIR) + "/packages"};
  all.insert(all.end(), args.begin(), args.end());
  return testsupport::RunProgram(all);
}

class SoapWizHostRunTest : public THostFixture {
protected:
  // Runs one gallery item in a separate host process. The project, settings and answers all live
  // in the fixture's folder.
  TRun Run(const std::string& item, const std::string& personality, const std::string& answers) {
    // The host gets only the path of the answers, so the file has to be complete before the
    // process starts.
    WriteFile(Dir / "answers.txt", answers);
    return RunHost({"--run-gallery", item, "--personality", personality, "--project", (Dir / "App.idproj").string(),
                    "--settings", (Dir / "settings").string(), "--answers", (Dir / "answers.txt").string()});
  }
};

}  // namespace

TEST_F(SoapWizHostRunTest, DataModuleWizardWritesTheUnitAndItsForm) {
  TRun run = Run("SOAP Server Data Module", host::PascalPersonality,
                 "form TSoapDMForm\n  set Edit1 = Orders\n  press Button1\nend\n");
  // A fatal check, because the files read below exist only after a successful run; on failure the
  // host's own output is printed.
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  std::string unit = ReadFile(Dir / "Unit1.pas");
  EXPECT_NE(unit.find("  TOrders = class(TSoapDataModule, IOrders, IAppServerSOAP, IAppServer)\r\n"),
            std::string::npos);
  // The expected line is 22 characters plus CR LF, hence 24. A different name in the script
  // changes this length too.
  EXPECT_EQ(ReadFile(Dir / "Unit1.ofm").substr(0, 24), "object Orders: TOrders\r\n");
  EXPECT_NE(ReadFile(Dir / "App.idproj").find("Unit1.pas"), std::string::npos);
}

TEST_F(SoapWizHostRunTest, RefusedNameAndCancelWriteNothing) {
  // The name starts with a digit, so Button1 is refused and Button2 then leaves the dialog. The
  // message line after the form block answers the message box.
  TRun run = Run("SOAP Server Data Module", host::PascalPersonality,
                 "form TSoapDMForm\n  set Edit1 = 9lives\n  press Button1\n  press Button2\nend\nmessage OK\n");
  // A refused name followed by a cancel still counts as a normal run, so the status is zero.
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_FALSE(fs::exists(Dir / "Unit1.pas"));
}

TEST_F(SoapWizHostRunTest, ServerApplicationFromTheInstalledTemplates) {
  // The project path typed into the dialog decides the name of the main source: Server.idproj
  // gives Server.cpp, while the units keep the default name Unit1.
  TRun run = Run("SOAP Server Application", host::CppPersonality,
                 "form TNewWebAppDlg\n  set AppKind = Shared library module\n  set ProjectFile = " +
                     (Dir / "Server.idproj").string() + "\n  press OKButton\nend\nmessage No\n");
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_NE(ReadFile(Dir / "Unit1.h").find("class TWebModule1 : public TWebModule"), std::string::npos);
  EXPECT_NE(ReadFile(Dir / "Unit1.ofm").find("THTTPSoapCppInvoker"), std::string::npos);
  EXPECT_NE(ReadFile(Dir / "Server.cpp").find("extern \"C\" int InitializeModule()"), std::string::npos);
}

// The C++ interface wizard expands templates from the host's template folder,
// which the program must tell the services object about.
TEST_F(SoapWizHostRunTest, InterfaceWizardFindsTheHostTemplates) {
  TRun run = Run("SOAP Server Interface", host::CppPersonality,
                 "form TFrmInvWiz\n  set edtTypeIdent = Echo\n  press btnOK\nend\n");
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_NE(ReadFile(Dir / "Echo.h").find("Echo"), std::string::npos);
  EXPECT_TRUE(fs::exists(Dir / "Echo.cpp"));
}
