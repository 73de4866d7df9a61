// A user's C# builds: idehost opens a fixture project and builds it with
// mono's mcs as csc.exe (and al as al.exe for satellites).
#include <gtest/gtest.h>
#include <filesystem>
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace fs = std::filesystem;

namespace {

// Runs the real idehost program with the built package, once per Build call. The test framework
// makes a new fixture object for each test, so each has its own temporary root with separate
// projects and settings.
class CsBuildThroughHost : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = Root / "projects";
    Settings = Root / "settings";
    fs::create_directories(Settings);
    // The fixtures are copied because a build writes its output below the project folder. The
    // recursive copy also creates Dir.
    fs::copy(std::string(SUITE_FIXTURES), Dir, fs::copy_options::recursive);
  }
  testsupport::TRunResult Build(const std::string& project) {
    // Folder and project file share one name: "Hello" opens Hello/Hello.csproj below Dir.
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
  // A failed build gives exit status 1. The compiler messages are looked for in standard output,
  // the closing "Build failed." in standard error.
  EXPECT_EQ(r.Status, 1);
  std::string file = Dir + "/Broken/Broken.cs";
  // Errors show line and column, as in (5,18), while the warning shows its line only, as in (4).
  for (const std::string& line : {"C# Error: " + file + "(5,18): CS0029 Cannot implicitly convert type `int' to `string'",
                                  "C# Error: " + file + "(6,7): CS0103 The name `Undeclared' does not exist",
                                  "C# Warning: " + file + "(4): CS1030 #warning: `Not finished'"})
    EXPECT_NE(r.Out.find(line), std::string::npos) << line << "\n" << r.Out;
  EXPECT_NE(r.Err.find("Build failed."), std::string::npos) << r.Err;
}

TEST_F(CsBuildThroughHost, GermanResourcesGetTheirSatellite) {
  auto r = Build("Localised");
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  // The satellite goes into a folder named after its culture, next to the main output.
  EXPECT_TRUE(fs::exists(Dir + "/Localised/bin/Debug/de/Localised.resources.dll"));
}

}  // namespace
