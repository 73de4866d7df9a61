// The import through the host program: idehost loads the built package, runs
// the gallery item with its dialogs answered from a file, and the unit lands
// in the project's folder.
#include "svcdesign/ide/tests/IdeTestSupport.h"
#include "testsupport/RunProgram.h"

using namespace idetest;

namespace {

using testsupport::RunProgram;
using TRun = testsupport::TRunResult;

// Runs the WSDL import from start to end in a separate idehost process and checks what it leaves
// on disk: the unit, the project file and the settings. Each run writes an answers file, starts
// the program with the same fixed options and returns its status and output. The tests make the
// Sample folder beforehand and afterwards read it and the hostsettings folder. They cover a
// successful import, a broken document that must give no unit, and a settings file that cannot be
// written, which must not stop the import.
class IdeHostRunTest : public THostTest {
protected:
  TRun RunImport(const std::string& personality, const std::string& answers) {
    WriteFile(Root + "/answers.txt", answers);
    return RunProgram({std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--packages",
                       std::string(SUITE_BINARY_DIR) + "/packages", "--run-gallery", "WSDL Importer", "--personality",
                       personality, "--project", Root + "/Sample/Sample.idproj", "--settings", Root + "/hostsettings",
                       "--answers", Root + "/answers.txt"});
  }
  // Works by action and component names where a person would use captions. The first NextPage
  // leads to the preview, the selection narrows that preview to GetReport, and the second NextPage
  // finishes. The options block is used at ShowOptions, while the first dialog is still open.
  static std::string Answers(const std::string& location) {
    return "form TWSDLBindingDlg\n"
           "  set WSDLSource = " + location + "\n"
           "  action ShowOptions\n"
           "  action NextPage\n"
           "  select ItemTree = Forecast/Interfaces/ForecastPort/GetReport\n"
           "  action NextPage\n"
           "end\n"
           "form TImportOptDlg\n"
           "  set CheckListBox1[Generate verbose information about types and interfaces] = True\n"
           "  set MakeOptionsDefaultCb = True\n"
           "  press OKBtn\n"
           "end\n";
  }
};

TEST_F(IdeHostRunTest, ImportsIntoTheProjectFolderForEachPersonality) {
  struct {
    const char* Personality;
    // The order counts: the first name is the one looked for in the project file, so Forecast.cpp
    // stands before the header.
    std::vector<std::string> Files;
    const char* Mark;
  } cases[] = {
      {host::PascalPersonality, {"Forecast.pas"}, "unit Forecast;"},
      {host::CppPersonality, {"Forecast.cpp", "Forecast.h"}, "namespace NS_Forecast"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Personality);
    std::filesystem::remove_all(Root + "/Sample");
    // With the old history gone, the location used in this pass must be entry 0 of the saved list.
    std::filesystem::remove_all(Root + "/hostsettings");
    std::filesystem::create_directories(Root + "/Sample");
    TRun run = RunImport(c.Personality, Answers(Fixture("Forecast.wsdl")));
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    std::string all;
    for (const std::string& f : c.Files) {
      std::string name = Root + "/Sample/" + f;
      ASSERT_TRUE(Exists(name)) << run.Out;
      EXPECT_NE(run.Out.find(name), std::string::npos) << run.Out;
      // The contents are joined because a text looked for below may stand in either of the two C++
      // files.
      all += ReadFile(name);
    }
    EXPECT_NE(all.find(c.Mark), std::string::npos);
    EXPECT_NE(all.find("ForecastPort"), std::string::npos);
    EXPECT_NE(all.find("Ping"), std::string::npos) << "Finish writes the whole unit, not the preview's selection";
    EXPECT_NE(ReadFile(Root + "/Sample/Sample.idproj").find(c.Files[0]), std::string::npos);
    std::string ini = ReadFile(Root + "/hostsettings/WSDLImp.ini");
    EXPECT_NE(ini.find("0=" + Fixture("Forecast.wsdl")), std::string::npos) << ini;
    EXPECT_NE(ini.find("VerboseMode=True"), std::string::npos) << ini;
  }
}

TEST_F(IdeHostRunTest, FailedImportWritesNoUnit) {
  std::filesystem::create_directories(Root + "/Sample");
  TRun run = RunImport(host::PascalPersonality, "form TWSDLBindingDlg\n"
                                                "  set WSDLSource = " + Fixture("Broken.wsdl") + "\n"
                                                "  action NextPage\n"
                                                "  action NextPage\n"
                                                "end\n");
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(Root + "/Sample")) files.push_back(e.path().filename().string());
  // Only units are counted, so a project file in the folder does not fail the test.
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".pas"); }), 0)
      << run.Out << run.Err;
  EXPECT_NE((run.Out + run.Err).find("Broken.wsdl"), std::string::npos) << run.Out << run.Err;
}

// A settings file that cannot be written stops nothing: the unit is made and
// the message view says why the history and the options were not saved.
TEST_F(IdeHostRunTest, UnwritableSettingsAreAWarning) {
  std::filesystem::create_directories(Root + "/Sample");
  // A folder under the settings file's name makes writing fail for any user, even one whom file
  // permissions would not stop.
  std::filesystem::create_directories(Root + "/hostsettings/WSDLImp.ini");
  TRun run = RunImport(host::PascalPersonality, Answers(Fixture("Forecast.wsdl")));
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_TRUE(Exists(Root + "/Sample/Forecast.pas")) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("Warning: the settings were not saved: Unable to write to " + Root +
                         "/hostsettings/WSDLImp.ini"),
            std::string::npos)
      << run.Out;
  // The program must also leave the obstacle alone and not replace it with a file.
  EXPECT_TRUE(std::filesystem::is_directory(Root + "/hostsettings/WSDLImp.ini"));
}

}  // namespace
