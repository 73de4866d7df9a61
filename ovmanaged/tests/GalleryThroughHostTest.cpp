// A user's new projects: idehost runs each project item of the managed
// Pascal gallery, and what it makes builds with the working compiler library.
#include <gtest/gtest.h>
#include <filesystem>
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace fs = std::filesystem;

namespace {

// The program and the package are taken from the build tree, so both must be built before these
// tests run.
const std::string Bin = std::string(SUITE_BINARY_DIR) + "/bin/idehost";
const std::string Package = std::string(SUITE_BINARY_DIR) + "/packages/ovmanaged.so";

class GalleryThroughHost : public ::testing::Test {
protected:
  // Starts idehost as a process of its own, with the package and settings arguments ahead of the
  // test's. The temporary folder is its working directory, so a relative name such as
  // "demo/Hello.oproj" lands under Root. Calls in one test share that folder and its settings.
  testsupport::TRunResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv = {Bin, "--package", Package, "--settings", Root / "settings"};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::TRunOptions options;
    options.WorkDir = Root.Path();
    return testsupport::RunProgram(argv, options);
  }
  testsupport::TTempFolder Root{"newproj"};
};

}  // namespace

TEST_F(GalleryThroughHost, EveryProjectItemMakesItsProjectInTheCurrentFolder) {
  // The rows share one folder, so their order matters: the console item takes Project1 and the
  // forms item, which uses the same base name, becomes Project2. Package1 and Library1 count on
  // their own.
  struct Case {
    const char* item;
    std::vector<std::string> files;
  } cases[] = {
      {"Console Application", {"Project1.opr", "Project1.oproj"}},
      {"VCL Forms Application", {"Project2.opr", "Project2.oproj", "Unit1.pas", "Unit1.nfm"}},
      {"Package", {"Package1.opk", "Package1.oproj"}},
      {"Library", {"Library1.opr", "Library1.oproj"}},
  };
  for (const Case& c : cases) {
    auto r = Run({"--new-project", c.item, "--personality", "OrvaneDotNet.Personality"});
    EXPECT_EQ(r.Status, 0) << c.item << "\n" << r.Out << r.Err;
    for (const std::string& f : c.files) EXPECT_TRUE(fs::exists(Root / f)) << c.item << ": " << f << "\n" << r.Out;
  }
  EXPECT_NE(testsupport::ReadFile(Root / "Unit1.pas").find("TForm1 = class(TForm)"), std::string::npos);
  EXPECT_NE(testsupport::ReadFile(Root / "Package1.oproj").find("Kind=\"Package\""), std::string::npos);

  // A file item is no project item; nothing is written then.
  auto r = Run({"--new-project", "Unit", "--personality", "OrvaneDotNet.Personality"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("makes no project"), std::string::npos) << r.Err;
}

TEST_F(GalleryThroughHost, ANewConsoleApplicationBuilds) {
  // Looks for a file named fpc in each PATH folder. Empty entries are passed over, as they would
  // turn into "/fpc" at the root.
  bool fpc = false;
  for (const std::string& dir : rtl::SplitString(rtl::GetEnvironmentVariable("PATH"), ":"))
    fpc = fpc || (!dir.empty() && rtl::FileExists(dir + "/fpc"));
  if (!fpc) GTEST_SKIP() << "needs Free Pascal (fpc)";
  fs::create_directories(Root / "demo");
  // The item is given by its id and without a personality here, where the test above gives
  // captions with one.
  auto r = Run({"--new-project", "NewOrvaneDotNetConsoleApp", "--project", "demo/Hello.oproj", "--build"});
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("Build succeeded."), std::string::npos) << r.Out;
  EXPECT_TRUE(fs::exists(Root / "demo/Hello.opr"));
  // A name that is taken is refused and leaves the files as they were.
  auto again = Run({"--new-project", "NewOrvaneDotNetConsoleApp", "--project", "demo/Hello.oproj"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_NE(again.Err.find("exists already"), std::string::npos) << again.Err;
}
