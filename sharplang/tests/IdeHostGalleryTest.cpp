// The gallery items of both personalities as a user runs them through idehost.
#include <gtest/gtest.h>
#include "platform/rtl/SysUtils.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace {

// All runs of one object share a temporary folder, so files from earlier runs are there for later
// ones. The settings are written before the first run and switch partial classes on, and the C#
// form and control library tests expect a .Design.cs file beside the unit.
struct TIdeHostRun {
  testsupport::TTempFolder Dir{"idegallery"};
  TIdeHostRun() { testsupport::WriteFile(Dir / "settings/IdeHost.ini", "[Form Design]\r\nPartial Classes=True\r\n"); }
  // Each call starts a new process, so only the files in Dir carry anything from one run to the
  // next.
  testsupport::TRunResult Run(const std::string& item, const std::string& personality, const std::string& project) {
    return testsupport::RunProgram({std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--settings", Dir / "settings",
                                    "--run-gallery", item, "--personality", personality, "--project", Dir / project});
  }
};

// The order of the rows matters. File numbers go on from what earlier rows left: Class1.cs, then
// Class2.cs, then Class3.cs, while the VB files count separately from Class1.vb. NewC#Class also
// uses the Lib.csproj of an earlier row, so moving or dropping a row changes the names expected
// after it.
TEST(IdeHostGallery, EveryProjectItemAndFileItemWritesItsFiles) {
  struct {
    const char* Item;
    const char* Personality;
    const char* Project;
    std::vector<std::string> Files;
  } cases[] = {
      {"NewC#Application", "CSharp.Personality", "Con.csproj", {"Con.csproj", "Class1.cs", "AssemblyInfo1.cs"}},
      {"NewC#AssemblyApplication", "CSharp.Personality", "Lib.csproj", {"Lib.csproj", "Class2.cs", "AssemblyInfo2.cs"}},
      {"NewC#ControlLibraryApplication", "CSharp.Personality", "Ctl.csproj",
       {"Ctl.csproj", "UserControl1.cs", "UserControl1.Design.cs", "AssemblyInfo3.cs"}},
      {"NewC#Class", "CSharp.Personality", "Lib.csproj", {"Class3.cs"}},
      {"NewVBApplication", "VB.Personality", "VCon.vbproj", {"VCon.vbproj", "Class1.vb"}},
      {"NewVBWinFormsApplication", "VB.Personality", "VApp.vbproj", {"VApp.vbproj", "WinForm1.vb"}},
      {"NewVBAssemblyApplication", "VB.Personality", "VLib.vbproj", {"VLib.vbproj", "Class2.vb"}},
      {"NewVBControlLibraryApplication", "VB.Personality", "VCtl.vbproj", {"VCtl.vbproj", "UserControl1.vb"}},
      {"NewVBWinForm", "VB.Personality", "VApp.vbproj", {"WinForm2.vb"}},
      {"NewVBUserControl", "VB.Personality", "VApp.vbproj", {"UserControl2.vb"}},
      {"NewVBClass", "VB.Personality", "VApp.vbproj", {"Class3.vb"}},
  };
  TIdeHostRun ide;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    auto r = ide.Run(c.Item, c.Personality, c.Project);
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    for (const std::string& f : c.Files) EXPECT_TRUE(testsupport::Exists(ide.Dir / f)) << f << "\n" << r.Out;
  }
}

TEST(IdeHostGallery, AWinFormsApplicationsFormComesWithItsDesignFileAndIsNeverWrittenOver) {
  TIdeHostRun ide;
  auto r = ide.Run("NewC#WinFormsApplication", "CSharp.Personality", "App.csproj");
  // The rest of the test needs the files of this run, so a failure here stops it.
  ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("created " + ide.Dir / "WinForm1.cs\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("created " + ide.Dir / "WinForm1.Design.cs\n"), std::string::npos) << r.Out;

  // Again, with the design file left on disk: refused, nothing written.
  const std::string design = testsupport::ReadFile(ide.Dir / "WinForm1.Design.cs");
  // Taking away everything but the design file frees the name WinForm1 again, so that the second
  // run collides with the design file alone.
  for (const char* f : {"App.csproj", "WinForm1.cs", "AssemblyInfo1.cs"}) std::remove((ide.Dir / f).c_str());
  r = ide.Run("NewC#WinFormsApplication", "CSharp.Personality", "App.csproj");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "idehost: Design file " + ide.Dir / "WinForm1.Design.cs already exists\n");
  EXPECT_EQ(testsupport::ReadFile(ide.Dir / "WinForm1.Design.cs"), design);
  // The refusal must come without leaving part of a project behind.
  for (const char* f : {"App.csproj", "WinForm1.cs", "AssemblyInfo1.cs"}) EXPECT_FALSE(testsupport::Exists(ide.Dir / f)) << f;
}

}  // namespace
