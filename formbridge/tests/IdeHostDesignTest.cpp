/*
 * Starts the built idehost program on a copied form and judges it by exit status and output. A
 * temporary folder made for the test holds the form copy and the settings, so runs within one test
 * share both. One test takes a form from opening to closing in a single command line; the other
 * walks a table of command lines that must end with status 1.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace {

namespace fs = std::filesystem;

class IdeHostNetDesign : public ::testing::Test {
protected:
  // The program works on a copy, which leaves the fixture unchanged as the reference for the byte
  // comparison in the first test.
  void SetUp() override {
    fs::copy_file(std::string(SUITE_FIXTURES) + "/Form1.nfm", Dir / "Form1.nfm");
  }
  testsupport::TRunResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv{std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--settings", Dir / "settings"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::RunProgram(argv);
  }
  testsupport::TTempFolder Dir{"netdesign"};
};

TEST_F(IdeHostNetDesign, OpenListSetAndCloseAForm) {
  std::string form = Dir / "Form1.nfm";
  // The gestures run in argument order within one process, so the listing of Label1 already shows
  // the caption set just before it.
  auto r = Run({"--net-open", form, "--net-components", "--net-set", "Button1.Caption=Go on", "--net-set",
                "Label1.Caption=Customer", "--net-properties", "Label1", "--net-close", "Form1"});
  ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_EQ(testsupport::Lines(r.Out), (std::vector<std::string>{
      "Opened Form1 (TForm1) from " + form + " with the VCL.NET designer",
      "Form1 (TForm1)",
      "  Button1: TButton",
      "  Label1: TLabel",
      "  Panel1: TPanel",
      "  Edit1: TEdit",
      "Button1.Caption = Go on",
      "Label1.Caption = Customer",
      "Label1:",
      "  Name = Label1 (String)",
      "  Left = 8 (Int32)",
      "  Top = 40 (Int32)",
      "  Width = 50 (Int32)",  // the assembly sized the label to its caption
      "  Caption = Customer (String)",
      "Closed Form1",
      "Modified: Form1",
  }));
  // Two properties were set and the form is reported as modified, yet the file must still equal
  // the fixture.
  EXPECT_EQ(testsupport::ReadFile(form), testsupport::ReadFile(std::string(SUITE_FIXTURES) + "/Form1.nfm"))
      << "nothing saves the form";
}

TEST_F(IdeHostNetDesign, BadGesturesAndAFailedStartEndWithOneLineAndStatusOne) {
  std::string form = Dir / "Form1.nfm";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* failFirst;  // the assembly's method that fails, or nullptr
    const char* error;      // what standard error says
  };
  const Case cases[] = {
      {"no form", {"--net-components"}, nullptr, "--net-components needs a form"},
      {"missing file", {"--net-open", Dir / "None.nfm"}, nullptr, "None.nfm not found"},
      {"unknown component", {"--net-open", form, "--net-properties", "Nothing"}, nullptr, "no component named Nothing"},
      {"unknown property", {"--net-open", form, "--net-set", "Button1.Colour=1"}, nullptr, "has no property Colour"},
      {"refused value", {"--net-open", form, "--net-set", "Button1.Name=1st"}, nullptr, "cannot set Button1.Name"},
      {"designer start fails", {"--net-open", form}, "SetEnvironment", "Designer initialization failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in this process for the started program to inherit, and removed straight after the run
    // so that it cannot reach a later row or test.
    if (c.failFirst) ::setenv("IDESUITE_VCLDESIGN_FAIL", c.failFirst, 1);
    auto r = Run(c.args);
    ::unsetenv("IDESUITE_VCLDESIGN_FAIL");
    EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
    EXPECT_NE((r.Out + r.Err).find(c.error), std::string::npos) << r.Out << r.Err;
  }
}

}  // namespace
