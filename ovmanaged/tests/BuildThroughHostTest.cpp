// A user's build: idehost opens a fixture project of the managed Pascal
// personality and builds it with the working compiler library (Free Pascal)
// and mono's al as al.exe.
#include <gtest/gtest.h>
#include <filesystem>
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace fs = std::filesystem;

namespace {

const std::string Bin = std::string(SUITE_BINARY_DIR) + "/bin/idehost";
const std::string Package = std::string(SUITE_BINARY_DIR) + "/packages/ovmanaged.so";

bool OnPath(const std::string& tool) {
  // Empty PATH items are passed over; otherwise "/fpc" in the root folder would be tried.
  for (const std::string& dir : rtl::SplitString(rtl::GetEnvironmentVariable("PATH"), ":"))
    if (!dir.empty() && rtl::FileExists(dir + "/" + tool)) return true;
  return false;
}

// Project and settings lie in separate folders under one temporary root, so a build touches
// neither the fixtures nor a user's own settings.
class BuildThroughHost : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the folders need not exist then.
    if (!OnPath("fpc") || !OnPath("al") || !OnPath("resgen")) GTEST_SKIP() << "needs fpc, and mono's al and resgen";
    Dir = Root / "project";
    Settings = Root / "settings";
    fs::create_directories(Dir);
    fs::create_directories(Settings);
  }
  // Copies a fixture project and compiles its resource texts with resgen.
  void Fixture(const std::string& name) {
    fs::copy(std::string(SUITE_FIXTURES) + "/" + name, Dir, fs::copy_options::recursive);
    // Looks at the top folder alone. Files that resgen adds during the walk may turn up in it, but
    // they end in .resources and are passed over.
    for (const auto& e : fs::directory_iterator(Dir))
      if (e.path().extension() == ".txt") {
        // Only the last extension is replaced, so a culture in the name survives: Form.de.txt
        // would become Form.de.resources.
        auto r = testsupport::RunProgram(
            {"resgen", e.path().string(), fs::path(e.path()).replace_extension(".resources").string()});
        // ASSERT needs a function returning void, so Fixture cannot hand back a result.
        ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
      }
  }
  // Runs the host as a process of its own, so the tests judge it by its exit status, its two
  // output streams and the files it leaves.
  testsupport::TRunResult Build(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {Bin, "--package", Package, "--settings", Settings, "--open",
                                     Dir + "/Project1.oproj", "--build"};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::RunProgram(args);
  }
  testsupport::TTempFolder Root{"build"};
  std::string Dir, Settings;
};

TEST_F(BuildThroughHost, AProjectWithLocalizedFormsCompilesAndGetsItsSatellites) {
  Fixture("Localized");
  auto r = Build();
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("  Hint: " + Dir + "/Project1.opr(7,3): Local variable \"unused\" not used"), std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("Build succeeded."), std::string::npos) << r.Out;
  EXPECT_TRUE(fs::exists(Dir + "/bin/Project1.exe"));
  EXPECT_TRUE(fs::exists(Dir + "/bin/de/Project1.resources.dll"));
  EXPECT_TRUE(fs::exists(Dir + "/bin/fr/Project1.resources.dll"));
  // Satellites belong in a folder per culture; one directly in bin would mean that its culture got
  // lost.
  EXPECT_FALSE(fs::exists(Dir + "/bin/Project1.resources.dll"));
  // No response file may be left in the project folder after the build.
  for (const auto& e : fs::directory_iterator(Dir)) EXPECT_NE(e.path().extension(), ".rsp") << e.path();
}

TEST_F(BuildThroughHost, AnErrorIsShownWithFileAndLineAndFailsTheBuild) {
  Fixture("Broken");
  auto r = Build();
  EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("  Error: " + Dir + "/Project1.opr(4,11): Identifier not found \"Missing\""), std::string::npos)
      << r.Out;
  // The compiler's messages are looked for in the standard output, but the closing failure line in
  // the error output.
  EXPECT_NE(r.Err.find("Build failed."), std::string::npos) << r.Err;
  EXPECT_FALSE(fs::exists(Dir + "/bin/Project1.exe"));
}

TEST_F(BuildThroughHost, AMissingAlIsAFatalMessageAndAFailedBuild) {
  Fixture("Localized");
  // The C# compiler's folder, where al.exe is looked for, has none.
  rtl::SaveStringToFile(Settings + "/IdeHost.ini", "[DotNetFramework]\nCSharpCompiler=" + Dir + "/nofw/csc.exe\n");
  auto r = Build();
  EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("  Al.exe Al.exe not found in search path."), std::string::npos) << r.Out;
  EXPECT_NE(r.Err.find("Build failed."), std::string::npos) << r.Err;
  // The program itself is compiled before al is needed, so it exists although the build as a whole
  // fails.
  EXPECT_TRUE(fs::exists(Dir + "/bin/Project1.exe"));
  EXPECT_FALSE(fs::exists(Dir + "/bin/de/Project1.resources.dll"));
}

}  // namespace
