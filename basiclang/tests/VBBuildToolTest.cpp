// The Visual Basic build tool against the stand-in vbc.exe: its command
// line, the messages it reads, and the references it copies.
#include <gtest/gtest.h>
#include <filesystem>
#include "basiclang/VBBuildTool.h"
#include "basiclang/VBConst.h"
#include "basiclang/VBProject.h"
#include "platform/host/AppSettings.h"
#include "platform/host/Compiler.h"
#include "platform/host/HostServices.h"
#include "platform/host/Services.h"
#include "testsupport/TestHost.h"

IDE_PACKAGE_ENTRY;

namespace {

namespace fs = std::filesystem;

class VBBuild : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    LoadLinked(IdePackageInfo());
    Tool = basiclang::VBBuildTool::Tool();
    // A fatal failure in SetUp keeps gtest from running the test body, which uses Tool unchecked.
    ASSERT_TRUE(Tool);
    // The stand-in compiler in a folder of the test's own.
    Vbc = Host->Root / "vbc";
    fs::copy(std::string(SUITE_SOURCE_DIR) + "/stand-ins/vbc", Vbc);
    auto ini = host::AppIniFile();
    ini->WriteString("DotNetFramework", "VBCompiler", Vbc + "/vbc.exe");
    ini->UpdateFile();
    // Dir ends in a slash, so file names are joined to it without one.
    Dir = ProjectDir + "/V/";
    Project = new basiclang::TVBProject(Dir + "V.vbproj");
    Project->AssemblyName = "V";
    Project->AddEntry(std::make_unique<host::TCustomFileEntry>(Dir + "Form1.vb", "VBTool"));
    Project->AddEntry(std::make_unique<host::TAssemblyFileEntry>("System.dll"));
    auto acme = std::make_unique<host::TAssemblyFileEntry>(Dir + "lib/Acme.dll");
    // Only Acme.dll is marked for copying; System.dll is just passed to the compiler.
    acme->CopyLocal = true;
    Project->AddEntry(std::move(acme));
    Project->AddEntry(std::make_unique<host::TDotNetResourceFileEntry>(Dir + "Form1.resx"));
    testsupport::WriteFile(Dir + "lib/Acme.dll", "acme");
  }
  void Script(const std::string& text) { testsupport::WriteFile(Vbc + "/vbc.script", text); }
  // The first line is "cwd" with the working folder; each argument has an "arg" line.
  std::vector<std::string> Record() { return testsupport::Lines(testsupport::ReadFile(Vbc + "/vbc.record")); }
  // Other kinds of host messages are left out, so tests can count compiler messages exactly.
  std::vector<host::TMessageServices::TMessageLine> CompilerLines() {
    std::vector<host::TMessageServices::TMessageLine> r;
    for (const auto& l : Services->Lines)
      if (l.Type == host::TMessageServices::ltCompiler) r.push_back(l);
    return r;
  }
  basiclang::TVBCompilerTool* Tool = nullptr;
  std::string Vbc, Dir;
  com::IPtr<basiclang::TVBProject> Project;
};

TEST_F(VBBuild, CommandLineNamesSwitchesOutputSourcesReferencesAndResources) {
  // SWITCHES is a marker that shows where the caller's options land: after /quiet and before
  // /utf8output.
  std::string line = Tool->CommandLine(Project.get(), "SWITCHES");
  // Paths are quoted here, and the resource entry Form1.resx is passed as Form1.resources.
  EXPECT_EQ(line, "\"" + Vbc + "/vbc.exe\" /quiet SWITCHES /utf8output /out:\"" + Dir + "bin/Debug/V.exe\" \"" + Dir +
                      "Form1.vb\" /r:\"System.dll\" /r:\"" + Dir + "lib/Acme.dll\" /res:\"" + Dir +
                      "Form1.resources\"");
  // Only CommandLine has been called, so it creates the output folder itself.
  EXPECT_TRUE(fs::is_directory(Dir + "bin/Debug"));
}

TEST_F(VBBuild, BuildsInTheProjectFolderAndCopiesLocalReferences) {
  EXPECT_TRUE(Tool->Compile(Project->FileName, 0, Project.get()));
  auto record = Record();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record[0], "cwd " + ProjectDir + "/V");
  // The recorded argument has no quotes, because they were used up in splitting the command line.
  EXPECT_NE(std::find(record.begin(), record.end(), "arg /out:" + Dir + "bin/Debug/V.exe"), record.end());
  // TRACE and DEBUG come from the defaults of TVBDebugOptions.
  EXPECT_NE(std::find(record.begin(), record.end(), "arg /define:QVN=True,TRACE=True,DEBUG=True"), record.end());
  EXPECT_TRUE(testsupport::Exists(Dir + "bin/Debug/V.exe"));
  EXPECT_EQ(testsupport::ReadFile(Dir + "bin/Debug/Acme.dll"), "acme");
  EXPECT_TRUE(CompilerLines().empty());
}

TEST_F(VBBuild, CompilerMessagesAreParsedAndAFailedCompileFailsTheBuild) {
  // The cases are a source error, a command line warning, an error without a file, a line in no
  // message form, and an error on the error stream.
  Script("out " + Dir + "Form1.vb(7) : error BC30451: Name 'x' is not declared.\n"
         "out vbc : Command line warning BC2007: unrecognized option 'zz'; ignored\n"
         "out vbc : error BC2001: file 'a.vb' could not be found\n"
         "out a fatal line\n"
         "err " + Dir + "warning dir/Form2.vb(3) : error BC30002: Type 'y' is not defined.\n"
         "exit 1\n");
  EXPECT_FALSE(Tool->Compile(Project->FileName, 0, Project.get()));
  auto got = CompilerLines();
  // Five lines are printed, but "a fatal line" matches no message form and gives no entry.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].FileName, Dir + "Form1.vb");
  EXPECT_EQ(got[0].Line, 7);
  EXPECT_EQ(got[0].CodeText, "vbc30451");
  EXPECT_EQ(got[0].Kind, host::mkError);
  EXPECT_EQ(got[0].Text, "Name 'x' is not declared.");
  EXPECT_EQ(got[0].Prefix, "Visual Basic");
  EXPECT_EQ(got[1].FileName, "");
  EXPECT_EQ(got[1].Kind, host::mkWarning);
  EXPECT_EQ(got[1].CodeText, "vbc2007");
  EXPECT_EQ(got[2].Kind, host::mkError);
  EXPECT_EQ(got[2].Text, "file 'a.vb' could not be found");
  // A folder named "warning ..." does not make an error a warning.
  EXPECT_EQ(got[3].Kind, host::mkError);
  EXPECT_EQ(got[3].FileName, Dir + "warning dir/Form2.vb");
  auto compiler = host::Compiler(basiclang::VBPersonality);
  // The counts agree with the list: got[0], got[2] and got[3] are errors, got[1] is the one
  // warning.
  EXPECT_EQ(compiler->GetErrorCount(2), 3);
  EXPECT_EQ(compiler->GetErrorCount(1), 1);
  // No copying after a failed compile.
  EXPECT_FALSE(testsupport::Exists(Dir + "bin/Debug/Acme.dll"));
}

TEST_F(VBBuild, MissingReferenceWarnsAndAMissingOutputFolderFails) {
  fs::remove(Dir + "lib/Acme.dll");
  // A reference that cannot be copied does not fail the build.
  EXPECT_TRUE(Tool->Compile(Project->FileName, 0, Project.get()));
  auto got = CompilerLines();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Kind, host::mkWarning);
  EXPECT_EQ(got[0].Text, "Could not copy the referenced assembly \"Acme.dll\" to the output directory.");

  Tool->ResetCompile();
  Script("nooutput\n");
  fs::remove_all(Dir + "bin");
  // Called directly because a full compile would go through CommandLine, which makes the missing
  // folder again.
  EXPECT_FALSE(Tool->CopyLocalReferences(Project.get()));
  // back() picks the newest message, whatever the list held before.
  EXPECT_EQ(CompilerLines().back().Text, "Output directory for the project not valid.");
  EXPECT_EQ(CompilerLines().back().Kind, host::mkFatal);
}

TEST_F(VBBuild, EventsAroundTheCompileCanCancelItAndHearTheAnswer) {
  std::vector<std::string> heard;
  host::EvBeforeCompile = [&](com::IInterface*, host::ICustomProject*, bool& cancel) {
    heard.push_back("before");
    // The flag is passed by reference; setting it stops the compile before the compiler starts.
    cancel = true;
  };
  host::EvAfterCompile = [&](com::IInterface*, host::ICustomProject*, bool ok) {
    heard.push_back(ok ? "after ok" : "after failed");
  };
  EXPECT_FALSE(Tool->Compile(Project->FileName, 0, Project.get()));
  // The handlers are globals that capture the local list, so they must be cleared before it goes
  // out of scope. The EXPECT above lets the test reach this even when it fails.
  host::EvBeforeCompile = nullptr;
  host::EvAfterCompile = nullptr;
  // A cancelled compile still raises the after event, with a false result.
  EXPECT_EQ(heard, (std::vector<std::string>{"before", "after failed"}));
  // No record means that the compiler was never run.
  EXPECT_FALSE(testsupport::Exists(Vbc + "/vbc.record"));
}

}  // namespace
