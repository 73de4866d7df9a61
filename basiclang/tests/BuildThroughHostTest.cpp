// A user's Visual Basic build: idehost opens a fixture project and builds it
// with the stand-in vbc.exe, whose messages it parses.
#include <gtest/gtest.h>
#include <filesystem>
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own copy of the project, the settings and the compiler folder, so scripts and
// records never mix between tests.
class VBBuildThroughHost : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = Root / "Hello";
    Settings = Root / "settings";
    Vbc = Root / "vbc";
    fs::copy(std::string(SUITE_FIXTURES) + "/Hello", Dir, fs::copy_options::recursive);
    // Without options fs::copy takes only the files directly in the folder; the project above
    // needs the recursive form for its subfolders.
    fs::copy(std::string(SUITE_SOURCE_DIR) + "/stand-ins/vbc", Vbc);
    // The ini entry leads the host to the copied compiler.
    testsupport::WriteFile(Settings + "/IdeHost.ini", "[DotNetFramework]\nVBCompiler=" + Vbc + "/vbc.exe\n");
  }
  testsupport::TRunResult Build() {
    return testsupport::RunProgram({std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--package",
                                    std::string(SUITE_BINARY_DIR) + "/packages/basiclang.so", "--settings", Settings,
                                    "--open", Dir + "/Hello.vbproj", "--build"});
  }
  testsupport::TTempFolder Root{"vbbuild"};
  std::string Dir, Settings, Vbc;
};

TEST_F(VBBuildThroughHost, BuildsWithTheProjectsSwitchesAndCopiesLocalReferences) {
  auto r = Build();
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  auto record = testsupport::ReadFile(Vbc + "/vbc.record");
  // GetOptionsString gives /nowarn+ when Warning is false. Adding the newline to each argument
  // rejects a longer one that merely starts the same.
  for (const std::string& arg : std::vector<std::string>{"arg /quiet", "arg /target:exe", "arg /define:QVN=True,TRACE=True", "arg /nowarn+",
                                 "arg /out:" + Dir + "/bin/Release/Hello.exe", "arg " + Dir + "/Module1.vb",
                                 "arg /r:System.dll"})
    EXPECT_NE(record.find(arg + "\n"), std::string::npos) << arg << "\n" << record;
  EXPECT_TRUE(fs::exists(Dir + "/bin/Release/Hello.exe"));
  // Comparing the content shows that the reference itself was copied, not just a file of that
  // name.
  EXPECT_EQ(testsupport::ReadFile(Dir + "/bin/Release/Acme.dll"), "acme");
}

TEST_F(VBBuildThroughHost, CompilerMessagesAreShownAndTheBuildFails) {
  testsupport::WriteFile(Vbc + "/vbc.script", "out " + Dir + "/Module1.vb(3) : error BC30451: Name 'x' is not declared.\n"
                                              "out vbc : Command line warning BC2007: unrecognized option 'zz'; ignored\n"
                                              "exit 1\n");
  auto r = Build();
  EXPECT_EQ(r.Status, 1);
  // The code BC30451 is shown as vbc30451, after the file and line.
  EXPECT_NE(r.Out.find("Visual Basic Error: " + Dir + "/Module1.vb(3): vbc30451 Name 'x' is not declared."),
            std::string::npos)
      << r.Out;
  // A message that starts with "vbc :" has no file, so no location is printed.
  EXPECT_NE(r.Out.find("Visual Basic Warning: vbc2007 unrecognized option 'zz'; ignored"), std::string::npos) << r.Out;
}

}  // namespace
