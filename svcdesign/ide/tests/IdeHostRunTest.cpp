// The import through the host program: idehost loads the built package, runs
// the gallery item with its dialogs answered from a file, and the unit lands
// in the project's folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include "svcdesign/ide/tests/IdeTestSupport.h"

extern char** environ;

using namespace idetest;

namespace {

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs the program without a shell, its output captured in files.
TRun RunProgram(const std::vector<std::string>& args, const std::string& folder) {
  TRun run;
  std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadFile(out);
  run.Err = ReadFile(err);
  return run;
}

class IdeHostRunTest : public THostTest {
protected:
  TRun RunImport(const std::string& personality, const std::string& answers) {
    WriteFile(Root + "/answers.txt", answers);
    return RunProgram({std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--packages",
                       std::string(SUITE_BINARY_DIR) + "/packages", "--run-gallery", "WSDL Importer", "--personality",
                       personality, "--project", Root + "/Sample/Sample.idproj", "--settings", Root + "/hostsettings",
                       "--answers", Root + "/answers.txt"},
                      Root);
  }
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
    std::vector<std::string> Files;
    const char* Mark;
  } cases[] = {
      {host::PascalPersonality, {"Forecast.pas"}, "unit Forecast;"},
      {host::CppPersonality, {"Forecast.cpp", "Forecast.h"}, "namespace NS_Forecast"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Personality);
    std::filesystem::remove_all(Root + "/Sample");
    std::filesystem::remove_all(Root + "/hostsettings");
    std::filesystem::create_directories(Root + "/Sample");
    TRun run = RunImport(c.Personality, Answers(Fixture("Forecast.wsdl")));
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    std::string all;
    for (const std::string& f : c.Files) {
      std::string name = Root + "/Sample/" + f;
      ASSERT_TRUE(Exists(name)) << run.Out;
      EXPECT_NE(run.Out.find(name), std::string::npos) << run.Out;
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
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".pas"); }), 0)
      << run.Out << run.Err;
  EXPECT_NE((run.Out + run.Err).find("Broken.wsdl"), std::string::npos) << run.Out << run.Err;
}

}  // namespace
