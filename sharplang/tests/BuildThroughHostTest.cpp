// A user's C# builds: idehost opens a fixture project and builds it with
// mono's mcs as csc.exe (and al as al.exe for satellites).
#include <gtest/gtest.h>
#include <filesystem>
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace fs = std::filesystem;

namespace {

class CsBuildThroughHost : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = Root / "projects";
    Settings = Root / "settings";
    fs::create_directories(Settings);
    fs::copy(std::string(SUITE_FIXTURES), Dir, fs::copy_options::recursive);
  }
  testsupport::TRunResult Build(const std::string& project) {
    return testsupport::RunProgram({std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--package",
                                    std::string(SUITE_BINARY_DIR) + "/packages/sharplang.so", "--settings", Settings,
                                    "--open", Dir + "/" + project + "/" + project + ".csproj", "--build"});
  }
  testsupport::TTempFolder Root{"csbuild"};
  std::string Dir, Settings;
};

TEST_F(CsBuildThroughHost, ConsoleProjectBuildsAndRuns) {
  auto r = Build("Hello");
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("Build succeeded."), std::string::npos) << r.Out;
  auto run = testsupport::RunProgram({"mono", Dir + "/Hello/bin/Debug/Hello.exe"});
  EXPECT_EQ(run.Out, "Hello from C#\n");
}

TEST_F(CsBuildThroughHost, ErrorsAndAWarningAreShownAndTheBuildFails) {
  auto r = Build("Broken");
  EXPECT_EQ(r.Status, 1);
  std::string file = Dir + "/Broken/Broken.cs";
  for (const std::string& line : {"C# Error: " + file + "(5,18): CS0029 Cannot implicitly convert type `int' to `string'",
                                  "C# Error: " + file + "(6,7): CS0103 The name `Undeclared' does not exist",
                                  "C# Warning: " + file + "(4): CS1030 #warning: `Not finished'"})
    EXPECT_NE(r.Out.find(line), std::string::npos) << line << "\n" << r.Out;
  EXPECT_NE(r.Err.find("Build failed."), std::string::npos) << r.Err;
}

TEST_F(CsBuildThroughHost, GermanResourcesGetTheirSatellite) {
  auto r = Build("Localised");
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_TRUE(fs::exists(Dir + "/Localised/bin/Debug/de/Localised.resources.dll"));
}

TEST_F(CsBuildThroughHost, OptionsDialogAnsweredFromAFileChangesTheBuild) {
  testsupport::WriteFile(Root / "answers.txt", "form TDotNetOptionForm\n  set cbWarning = 0\n  set cbUnsafe = True\n"
                                               "  set rbLangISO1 = True\n  ok\nend\n");
  auto r = testsupport::RunProgram({std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--package",
                                    std::string(SUITE_BINARY_DIR) + "/packages/sharplang.so", "--settings", Settings,
                                    "--open", Dir + "/Broken/Broken.csproj", "--project-options", "--answers",
                                    Root / "answers.txt", "--build"});
  EXPECT_NE(r.Out.find("Project options saved to " + Dir + "/Broken/Broken.csproj"), std::string::npos) << r.Out << r.Err;
  std::string file = testsupport::ReadFile(Dir + "/Broken/Broken.csproj");
  EXPECT_NE(file.find("<WarningLevel>0</WarningLevel>"), std::string::npos) << file;
  EXPECT_NE(file.find("<AllowUnsafeBlocks>True</AllowUnsafeBlocks>"), std::string::npos);
  EXPECT_NE(file.find("<LangVersion>ISO-1</LangVersion>"), std::string::npos);
  // Warning level 0: the #warning is not reported any more, the errors are.
  EXPECT_EQ(r.Out.find("C# Warning:"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("C# Error:"), std::string::npos) << r.Out;
}

}  // namespace
