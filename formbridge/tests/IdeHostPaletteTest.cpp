// The palette and form-editor gestures of idehost over VCL for .NET forms.
#include <gtest/gtest.h>
#include <filesystem>
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace {

namespace fs = std::filesystem;

class IdeHostPalette : public ::testing::Test {
protected:
  // Two forms are needed because the copy and paste gestures go from one to the other.
  void SetUp() override {
    for (const char* f : {"Form1.nfm", "Form2.nfm"}) fs::copy_file(std::string(SUITE_FIXTURES) + "/" + f, Dir / f);
  }
  testsupport::TRunResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv{std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--settings", Dir / "settings"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::RunProgram(argv);
  }
  testsupport::TTempFolder Dir{"palettegestures"};
};

// One process runs the whole chain because later gestures depend on earlier ones. Edit2 is listed
// only because the drop came first, and Button1.Caption reads 'OK' because it is read before it is
// set to Go. Indexes and names reach the same properties: Button1#1=30 is read back as
// Button1.Left = '30'.
TEST_F(IdeHostPalette, ListDropReadWriteCopyAndPaste) {
  auto r = Run({"--net-open", Dir / "Form1.nfm", "--list-palette", "--palette-drop", "TEdit@40,50",
                "--form-components", "Form1", "--get-prop", "Button1.Caption", "--get-prop", "Button1#3",
                "--set-prop", "Button1.Caption=Go", "--set-prop", "Button1#1=30", "--get-prop", "Button1.Left",
                "--net-open", Dir / "Form2.nfm", "--copy", "Form1.Button1", "--paste", "Form2", "--form-components",
                "Form2"});
  ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
  std::vector<std::string> lines = testsupport::Lines(r.Out);
  std::vector<std::string> expected = {
      "Palette:",
      "  Standard:",
      "    TButton  (Varnel.Vcl.StdCtrls.TButton, id DotNet.Varnel.Vcl.StdCtrls.TButton)",
      "    TEdit  (Varnel.Vcl.StdCtrls.TEdit, id DotNet.Varnel.Vcl.StdCtrls.TEdit)",
      "    Frames  (-, id DotNet.Frames)",
      "Dragged TEdit as \"Varnel.Vcl.StdCtrls.TEdit\" (52 bytes)",
      "Dropped TEdit on Form1: Edit2",
      "Form1: TForm1",
      "  Edit2: TEdit",
      "Button1.Caption = 'OK' (tkWString)",
      "Button1#3 (Caption) = 'OK' (tkWString)",
      "Set Button1#1 (Left) = '30'",
      "Button1.Left = '30' (tkInteger)",
      "Copied Form1.Button1: clipboard holds \"Orvane Component\" 'TButton'",
      "Pasted onto Form2: Button2",
      "Form2: TForm2",
      "  Button2: TButton",
      "Modified: Form1, Form2",
  };
  // Looks for each line anywhere in the output, so neither the order nor additional lines matter
  // here.
  for (const std::string& e : expected)
    EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << "missing: " << e << "\n" << r.Out;
}

TEST_F(IdeHostPalette, BadGesturesEndWithOneLineAndStatusOne) {
  std::string form = Dir / "Form1.nfm";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  };
  // Except for the first row, the form opens first, so the error comes from the gesture after it.
  // The rows share one folder, and with it the settings and Form1.nfm. TEdit@x fails on its form,
  // having no X,Y pair, while TGrid is well formed but names no item.
  const Case cases[] = {
      {"no form", {"--palette-drop", "TEdit"}, "no form is open"},
      {"unknown item", {"--net-open", form, "--palette-drop", "TGrid"}, "no palette item named TGrid"},
      {"bad point", {"--net-open", form, "--palette-drop", "TEdit@x"}, "needs ITEM or ITEM@X,Y"},
      {"unknown component", {"--net-open", form, "--get-prop", "Nothing.Caption"}, "no component named Nothing"},
      {"index past the end", {"--net-open", form, "--get-prop", "Button1#99"}, "has no property #99"},
      {"no value of the kind", {"--net-open", form, "--set-prop", "Button1.Left=wide"}, "wide is no value for"},
      {"nothing to paste", {"--net-open", form, "--paste", "Form1"}, "did not paste"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Run(c.args);
    EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
    // The message has to be on standard error; the same text on standard output would not count.
    EXPECT_NE(r.Err.find(c.error), std::string::npos) << r.Out << r.Err;
  }
}

}  // namespace
