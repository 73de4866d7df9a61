// The C# build tool: the response files it writes, the compiler messages it
// reads (from fixed texts and from mono's mcs), and whole builds of small
// projects with mono's mcs and al.
#include <gtest/gtest.h>
#include <filesystem>
#include "platform/host/AppSettings.h"
#include "platform/host/Compiler.h"
#include "platform/host/HostServices.h"
#include "platform/host/Services.h"
#include "platform/rtl/SysUtils.h"
#include "sharplang/CSBuildTool.h"
#include "sharplang/CSConst.h"
#include "sharplang/CSOptions.h"
#include "sharplang/CSProject.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

// Declares the entry point of the package linked into this test program; SetUp loads the package
// through it.
IDE_PACKAGE_ENTRY;

namespace {

namespace fs = std::filesystem;
using sharplang::TCsCompilerTool;

// Loads the package into the test host and works on its build tool directly. Tool is a plain
// pointer the fixture does not own. Messages are read back from the host's services and counts
// from the C# compiler object.
class CsBuild : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    // The package is loaded before the tool is asked for, since CSBuildTool's initialization is
    // one of the package's unit steps.
    LoadLinked(IdePackageInfo());
    Tool = sharplang::CSBuildTool::Tool();
    ASSERT_TRUE(Tool);
  }
  // A fixture project copied to the project folder, opened.
  com::IPtr<sharplang::TCSProject> Fixture(const std::string& name) {
    // Builds leave files beside the project, so they work on a copy and the shared fixture stays
    // unchanged.
    fs::copy(std::string(SUITE_FIXTURES) + "/" + name, ProjectDir + "/" + name, fs::copy_options::recursive);
    return sharplang::TCSProject::Load(ProjectDir + "/" + name + "/" + name + ".csproj");
  }
  // Keeps the compiler messages in the order they were reported and drops other kinds of line, so
  // a test can compare them by index.
  std::vector<host::TMessageServices::TMessageLine> CompilerLines() {
    std::vector<host::TMessageServices::TMessageLine> r;
    for (const auto& l : Services->Lines)
      if (l.Type == host::TMessageServices::ltCompiler) r.push_back(l);
    return r;
  }
  // Kind is 1 for warnings, 2 for errors and 3 for fatal errors.
  int Count(int kind) { return host::Compiler(sharplang::CSharpPersonality)->GetErrorCount(kind); }
  TCsCompilerTool* Tool = nullptr;
};

TEST_F(CsBuild, ResponseTextsListSourcesReferencesAndOneSatellitePerCulture) {
  // The project is put together in memory with full paths; only the assembly reference is a bare
  // name.
  com::IPtr<sharplang::TCSProject> p(new sharplang::TCSProject(ProjectDir + "/Demo/Demo.csproj"));
  p->AssemblyName = "Demo";
  p->AddEntry(std::make_unique<host::TCustomFileEntry>(ProjectDir + "/Demo/a.cs", "CSharpCompiler"));
  p->AddEntry(std::make_unique<host::TCustomFileEntry>(ProjectDir + "/Demo/b.cs", "CSharpCompiler"));
  p->AddEntry(std::make_unique<host::TAssemblyFileEntry>("System.dll"));
  p->AddEntry(std::make_unique<host::TDotNetResourceFileEntry>(ProjectDir + "/Demo/Strings.resx"));
  // The culture is read from the file name: Strings.de.resx belongs to "de", while Strings.resx
  // has no culture and goes into the main assembly.
  p->AddEntry(std::make_unique<host::TDotNetResourceFileEntry>(ProjectDir + "/Demo/Strings.de.resx"));
  p->AddEntry(std::make_unique<host::TDotNetResourceFileEntry>(ProjectDir + "/Demo/Strings.fr.resx"));
  p->AddEntry(std::make_unique<host::TCustomFileEntry>(ProjectDir + "/Demo/notes.txt", "Resource"));
  std::string d = ProjectDir + "/Demo/";
  auto runs = Tool->BuildResponseTexts(p.get(), "SWITCHES");
  // One run for the main assembly, then one for each culture, in the order de, fr.
  ASSERT_EQ(runs.size(), 3u);
  // The caller's switches come first and appear in the main run only. A .resx is listed under its
  // compiled .resources name, whereas notes.txt keeps its own name.
  EXPECT_EQ(runs[0].ResponseText, "SWITCHES\r\n/utf8output\r\n/out:\"" + d + "bin/Debug/Demo.exe\"\r\n \"" + d +
                                      "a.cs\"\r\n \"" + d + "b.cs\"\r\n /r:\"System.dll\"\r\n /res:\"" + d +
                                      "Strings.resources\"\r\n /res:\"" + d + "notes.txt\"\r\n");
  EXPECT_EQ(runs[1].Culture, "de");
  EXPECT_EQ(runs[1].ResponseText, "/target:library /out:\"" + d + "bin/Debug/de/Demo.resources.dll\" /c:de  /embed:\"" +
                                      d + "Strings.de.resources\"\r\n");
  EXPECT_EQ(runs[2].Culture, "fr");
  // The culture folders exist already, although no compiler has run: building the texts creates
  // them.
  EXPECT_TRUE(fs::is_directory(d + "bin/Debug/de"));
  EXPECT_TRUE(fs::is_directory(d + "bin/Debug/fr"));

  // Each run gets a response file of its own; a user's Demo.rsp stays.
  testsupport::WriteFile(d + "Demo.rsp", "mine");
  // Fills in ResponseFile and CommandLine of each run, which the checks below read.
  Tool->WriteResponseFiles(runs, p->FileName);
  for (const auto& run : runs) {
    EXPECT_NE(run.ResponseFile, d + "Demo.rsp");
    EXPECT_EQ(testsupport::ReadFile(run.ResponseFile), run.ResponseText);
  }
  EXPECT_EQ(testsupport::ReadFile(d + "Demo.rsp"), "mine");
  EXPECT_NE(runs[1].ResponseFile.find("Demo.de."), std::string::npos);
  // Shows that the response file ends the command line. The text before the file name, from the
  // space to the opening quote, has 13 characters and the closing quote is one more, which gives
  // the 14.
  EXPECT_EQ(runs[0].CommandLine.find(" /noconfig @\"" + runs[0].ResponseFile + "\""),
            runs[0].CommandLine.size() - runs[0].ResponseFile.size() - 14);

  // A file name that would end its argument is refused.
  p->AddEntry(std::make_unique<host::TCustomFileEntry>(d + "x.cs\" /out:\"evil.exe", "CSharpCompiler"));
  // The quote inside the name would close the quoted path early and turn the rest into a second
  // /out: switch, so the tool raises instead of writing it.
  EXPECT_THROW(Tool->BuildResponseTexts(p.get(), ""), rtl::Exception);
}

// One compiler line and the message it should become. Kind is 1 for a warning, 2 for an error and
// 3 for a fatal error. Child marks a message that hangs below the one before it. The last row has
// a null File because it yields no message and is never compared.
struct TParseCase {
  const char* Line;
  const char* File;  // relative to the project folder; "" for none
  int Line_, Column, Kind;
  const char* Code;
  const char* Text;
  bool Child;
};

TEST_F(CsBuild, ParserReadsPositionsCodesKindsAndRelatedLocations) {
  // The order of the rows matters, since some depend on an earlier line. The related location
  // takes code CS1002 and its parent from the row above. The ALINK row keeps the file of the row
  // above, with line and column 0, while the plain "error CS2001" row has no file. The word
  // "warning" within a text does not change the kind, and in "dir (x86)/a(1).cs(4,9)" only the
  // last brackets are the position.
  const TParseCase cases[] = {
      {"x.cs(12,5): error CS1002: ; expected", "x.cs", 12, 5, 2, "CS1002", "; expected", false},
      {"x.cs(3,7): (Location of symbol related to previous error)", "x.cs", 3, 7, 2, "CS1002",
       " (Location of symbol related to previous error)", true},
      {"error CS2001: Source file 'a.cs' could not be found", "", 0, 0, 2, "CS2001",
       "Source file 'a.cs' could not be found", false},
      {"fatal error CS2008: No inputs specified", "", 0, 0, 3, "CS2008", "No inputs specified", false},
      {"error CS0001: the warning below", "", 0, 0, 2, "CS0001", "the warning below", false},
      {"x.cs(5,1): error CS0029: a warning here is only text", "x.cs", 5, 1, 2, "CS0029",
       "a warning here is only text", false},
      {"  dir (x86)/a(1).cs(4,9): warning CS0168: unused  ", "dir (x86)/a(1).cs", 4, 9, 1, "CS0168", "unused", false},
      {"ALINK: error AL1047: Error importing file 'x'", "dir (x86)/a(1).cs", 0, 0, 2, "AL1047",
       "Error importing file 'x'", false},
      {"Compilation failed: 2 error(s), 1 warnings", nullptr, 0, 0, 0, "", "", false},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.Line);
  std::string projectFile = ProjectDir + "/P/P.csproj";
  com::IPtr<sharplang::TCSProject> p(new sharplang::TCSProject(projectFile));
  // All lines go in with one call, so the parser can carry state from one line to the next.
  Tool->ParseOutput(lines, p.get());
  auto got = CompilerLines();
  // Nine lines give eight messages: the closing summary of the compiler is not one.
  ASSERT_EQ(got.size(), std::size(cases) - 1);
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(cases[i].Line);
    const auto& c = cases[i];
    // A relative name is completed with the project's folder, and a message without a file stays
    // without one. The null File of the last row is not reached, because the loop ends before it.
    EXPECT_EQ(got[i].FileName, *c.File ? ProjectDir + "/P/" + c.File : "");
    EXPECT_EQ(got[i].Line, c.Line_);
    EXPECT_EQ(got[i].Column, c.Column);
    EXPECT_EQ(got[i].Kind, c.Kind == 1 ? host::mkWarning : c.Kind == 2 ? host::mkError : host::mkFatal);
    EXPECT_EQ(got[i].CodeText, c.Code);
    EXPECT_EQ(got[i].Text, c.Text);
    EXPECT_EQ(got[i].Prefix, "C#");
    EXPECT_EQ(got[i].Parent != 0, c.Child);
  }
  // The child refers to its parent by the parent's message id.
  EXPECT_EQ(got[1].Parent, got[0].Id);
  // Only top-level messages count: five errors, a fatal and a warning.
  EXPECT_EQ(Count(1), 1);
  // The related location is an error by kind but a child, so it is left out: rows 1, 3, 5, 6 and 8
  // make the five.
  EXPECT_EQ(Count(2), 5);
  EXPECT_EQ(Count(3), 1);
}

TEST_F(CsBuild, EachStreamStartsAsAnsiUntilItsFirstUtf8Line) {
  com::IPtr<sharplang::TCSProject> p(new sharplang::TCSProject(ProjectDir + "/P/P.csproj"));
  // Both spellings mean "café": C3 A9 is the accented letter in UTF-8, and E9 is the same letter
  // in the ANSI code page.
  std::vector<std::string> first = {"caf\xc3\xa9", "caf\xe9"}, second = {"caf\xe9"};
  // The lines are converted to UTF-8 in place, and each call counts as a stream of its own.
  Tool->ReadOutput(first, nullptr, p.get());
  Tool->ReadOutput(second, nullptr, p.get());
  EXPECT_EQ(first[0], "caf\xc3\xa9");
  // A lone E9 is not valid UTF-8, so it becomes the replacement character U+FFFD.
  EXPECT_EQ(first[1], "caf\xef\xbf\xbd");  // decoded as UTF-8 once the flag is set
  EXPECT_EQ(second[0], "caf\xc3\xa9");     // a new stream: ANSI again
}

TEST_F(CsBuild, ConsoleProjectBuildsWithMcsAndRuns) {
  auto p = Fixture("Hello");
  EXPECT_TRUE(Tool->Compile(p->FileName, 0, p.get()));
  std::string exe = ProjectDir + "/Hello/bin/Debug/Hello.exe";
  ASSERT_TRUE(testsupport::Exists(exe));
  auto run = testsupport::RunProgram({"mono", exe});
  EXPECT_EQ(run.Out, "Hello from C#\n");
  // The setting now names the compiler found, in the framework folder.
  EXPECT_NE(host::AppIniFile()->ReadString("DotNetFramework", "CSharpCompiler", "").find("csc.exe"), std::string::npos);
  // No response file is left, and the compiler ran in the project's folder.
  for (const auto& e : fs::directory_iterator(ProjectDir + "/Hello")) EXPECT_NE(e.path().extension(), ".rsp");
  auto log = host::ProcessLog();
  ASSERT_FALSE(log.empty());
  // Relative paths in the compiler's arguments therefore resolve against the project folder.
  EXPECT_EQ(log.back().CurrentDirectory, ProjectDir + "/Hello");
  // Built once until the host resets the tool.
  size_t runs = host::ProcessLog().size();
  // The second call still reports success, but the process log does not grow, so no compiler was
  // started.
  EXPECT_TRUE(Tool->Compile(p->FileName, 0, p.get()));
  EXPECT_EQ(host::ProcessLog().size(), runs);
  // Forgets the finished build, so that the tool does not carry it beyond this test.
  Tool->ResetCompile();
}

TEST_F(CsBuild, ErrorsAndWarningOfMcsReachTheMessageViewAndFailTheBuild) {
  auto p = Fixture("Broken");
  EXPECT_FALSE(Tool->Compile(p->FileName, 0, p.get()));
  auto got = CompilerLines();
  std::string file = ProjectDir + "/Broken/Broken.cs";
  ASSERT_EQ(got.size(), 3u);
  // mcs reports in its own order; each line with file, line, column and kind.
  std::map<std::string, host::TMessageServices::TMessageLine> byCode;
  // Keyed by code, which works because the three messages have different codes; a repeated code
  // would overwrite the earlier message.
  for (const auto& l : got) byCode[l.CodeText] = l;
  EXPECT_EQ(byCode["CS0029"].Kind, host::mkError);
  EXPECT_EQ(byCode["CS0029"].Line, 5);
  EXPECT_EQ(byCode["CS0029"].Column, 18);
  EXPECT_EQ(byCode["CS0103"].Kind, host::mkError);
  EXPECT_EQ(byCode["CS0103"].Line, 6);
  EXPECT_EQ(byCode["CS1030"].Kind, host::mkWarning);
  // Only the line is checked, since mcs gives no column for this warning.
  EXPECT_GT(byCode["CS1030"].Line, 0);
  for (const auto& l : got) EXPECT_EQ(l.FileName, file);
  // The counts agree with the message view: two errors and one warning.
  EXPECT_EQ(Count(2), 2);
  EXPECT_EQ(Count(1), 1);
}

TEST_F(CsBuild, GermanResourcesGetTheirSatelliteThroughAl) {
  auto p = Fixture("Localised");
  // One Compile call makes both the main program and the satellite.
  EXPECT_TRUE(Tool->Compile(p->FileName, 0, p.get()));
  std::string out = ProjectDir + "/Localised/bin/Debug/";
  EXPECT_TRUE(testsupport::Exists(out + "Localised.exe"));
  EXPECT_TRUE(testsupport::Exists(out + "de/Localised.resources.dll"));
}

}  // namespace
