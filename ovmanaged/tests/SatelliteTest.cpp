/*
 * Checks the step that builds satellite assemblies, one per culture found in the project's
 * resource names. A shell script stands in for al.exe and logs what it receives. Tests of
 * GetCommandLine compare the generated response texts and files, while tests of OtherPostCompile
 * run the step and then read the process log, the script's log and the host's message lines. The
 * framework folder, the environment options and the process log are global, so the fixture sets
 * them before each test.
 */
#include <sys/stat.h>
#include <filesystem>
#include "OccFakeFixture.h"
#include "ProjectFixture.h"
#include "platform/dotnet/Framework.h"
#include "platform/host/AppSettings.h"
#include "platform/host/ConsoleProcess.h"
#include "platform/host/HostServices.h"
#include "platform/host/MessageServices.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Registry.h"

using namespace ovmanaged;

namespace {

// A recording al.exe: it logs its folder, its arguments and its response
// file, and fails for the culture named in the file "fail" beside it.
const char* RecordingAl =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "echo \"cwd=$(pwd)\" >> \"$here/al.log\"\n"
    "for a in \"$@\"; do echo \"arg=$a\" >> \"$here/al.log\"; done\n"
    "rsp=${1#@}\n"
    "cat \"$rsp\" >> \"$here/al.log\"\n"
    "echo '<end>' >> \"$here/al.log\"\n"
    "if [ -f \"$here/fail\" ]; then case \"$rsp\" in *.$(cat \"$here/fail\").*) exit 1;; esac; fi\n"
    "exit 0\n";

class Satellites : public OccFakeTest {
protected:
  // The base set-up runs first because it creates Host, which supplies each path used below.
  void SetUp() override {
    OccFakeTest::SetUp();
    Folder = Host->ProjectDir;
    Framework = Host->Root / "framework";
    rtl::ForceDirectories(Framework);
    rtl::SaveStringToFile(Framework + "/al.exe", RecordingAl);
    ::chmod((Framework + "/al.exe").c_str(), 0755);
    dotnet::SetFrameworkDirectory(Framework);
    // With the echo off, a line in Services comes from the step's own messages, so tests can
    // assert that there are none.
    host::EnvironmentOptions().ShowCommandLine = false;
    Services = Host->Services;
    // The process log is shared between tests, and the counts below are only right if it starts
    // empty.
    host::ClearProcessLog();
    Project = NewProject(Folder);
    // Entries go in as neutral, de, fr, and the tests index their results in that order.
    auto res = [&](const std::string& name) {
      Project->AddEntry(std::make_unique<host::TDotNetResourceFileEntry>(Folder + "/" + name));
    };
    res("Form1.resx");
    res("Form1.de.resx");
    res("Form1.fr.resx");
  }
  // The services reference is dropped and the global settings are put back before the base class
  // takes its host down.
  void TearDown() override {
    Services = nullptr;
    dotnet::SetFrameworkDirectory("");
    host::ReloadEnvironmentOptions();
    OccFakeTest::TearDown();
  }
  // The error_code overload keeps a missing folder from throwing.
  static void RemoveTree(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // FindFirst and FindNext return 0 as long as there is a match, so a folder without matches gives
  // an empty list.
  std::vector<std::string> FilesIn(const std::string& dir, const std::string& mask) {
    std::vector<std::string> names;
    rtl::TSearchRec rec;
    for (int rc = rtl::FindFirst(dir + "/" + mask, rtl::faAnyFile, rec); rc == 0; rc = rtl::FindNext(rec))
      names.push_back(rec.Name);
    rtl::FindClose(rec);
    return names;
  }
  // An absent log reads as empty text, which is the state before the script has run.
  std::string AlLog() { return rtl::FileExists(Framework + "/al.log") ? rtl::LoadFileToString(Framework + "/al.log") : ""; }
  std::string Q(const std::string& name) { return host::QuoteFileName(name); }

  std::string Folder, Framework;
  com::IPtr<host::THostServices> Services;
  com::IPtr<host::TBaseProject> Project;
  TPasDotNetCompiler Compiler;
};

TEST_F(Satellites, OneResponseTextPerCultureInProjectOrder) {
  // The culture comes from the entry's file name, while the path that gets embedded is
  // CompiledName, here in the obj folder.
  auto image = std::make_unique<host::TImageResourceFileEntry>(Folder + "/Logo.de.bmp");
  image->CompiledName = Folder + "/obj/Logo.de.resources";
  Project->AddEntry(std::move(image));
  Project->AddEntry(std::make_unique<host::TDotNetResourceFileEntry>(Folder + "/Dialog.de.resx"));
  // The build action decides what happens to a plain file: splash.png, a Resource, lands in the
  // neutral text, and notes.txt, a File, appears in none.
  Project->AddEntry(std::make_unique<host::TCustomFileEntry>(Folder + "/splash.png", "Resource"));
  Project->AddEntry(std::make_unique<host::TCustomFileEntry>(Folder + "/notes.txt", "File"));
  Project->Options.SetValue("DefaultNamespace", "Acme.App");
  rtl::TStringList responses, files, lines;
  // The three lists run in parallel: index k is the response text, the file that holds it and the
  // command line that uses it.
  Compiler.GetCommandLine(Project.get(), responses, files, lines);

  const std::string bin = Folder + "/bin/";
  // Index 0 is the neutral text, followed by one text per culture in order of first appearance, de
  // and then fr.
  ASSERT_EQ(responses.Count(), 3);
  EXPECT_EQ(responses[0], "/utf8output\r\n/out:" + Q(bin + "Project1.exe") + "\r\n /res:" + Q(Folder + "/Form1.resources") +
                              "\r\n /res:" + Q(Folder + "/splash.png") + "\r\n");
  // The German entries are gathered in project order even though Form1.fr.resx sits between them.
  // Only the image gets an explicit resource name, made of the default namespace and its own name:
  // Acme.App plus Logo.de.resources.
  EXPECT_EQ(responses[1], "/target:library /out:" + Q(bin + "de/Project1.resources.dll") + " /c:de  /embed:" +
                              Q(Folder + "/Form1.de.resources") + "\r\n /embed:" + Q(Folder + "/obj/Logo.de.resources") +
                              "," + Q("Acme.App.Logo.de.resources") + "\r\n /embed:" +
                              Q(Folder + "/Dialog.de.resources") + "\r\n");
  EXPECT_EQ(responses[2], "/target:library /out:" + Q(bin + "fr/Project1.resources.dll") + " /c:fr  /embed:" +
                              Q(Folder + "/Form1.fr.resources") + "\r\n");
  // Building the texts also creates the culture folders, before a tool has run.
  EXPECT_TRUE(rtl::DirectoryExists(bin + "de"));
  EXPECT_TRUE(rtl::DirectoryExists(bin + "fr"));

  // The files hold exactly the texts, named after the project and culture.
  ASSERT_EQ(files.Count(), 3);
  EXPECT_TRUE(rtl::StartsStr(Folder + "/Project1.", files[0]));
  EXPECT_TRUE(rtl::StartsStr(Folder + "/Project1.de.", files[1]));
  EXPECT_TRUE(rtl::StartsStr(Folder + "/Project1.fr.", files[2]));
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(rtl::EndsStr(".rsp", files[k]));
    EXPECT_EQ(rtl::LoadFileToString(files[k]), responses[k]);
    // A size equal to the text's byte count leaves no room for a byte order mark or an added line
    // end.
    EXPECT_EQ(rtl::FileSize(files[k]), static_cast<int64_t>(responses[k].size()));
  }
  // The neutral text goes to csc.exe, with /noconfig on the command line because csc ignores that
  // option inside a response file.
  EXPECT_EQ(lines[0], Q("csc.exe") + " /noconfig @" + Q(files[0]));
  EXPECT_EQ(lines[1], Q("al.exe") + " @" + Q(files[1]));
  EXPECT_EQ(lines[2], Q("al.exe") + " @" + Q(files[2]));

  // A second run does not overwrite the first one's files.
  rtl::TStringList responses2, files2, lines2;
  Compiler.GetCommandLine(Project.get(), responses2, files2, lines2);
  for (int k = 0; k < 3; ++k) EXPECT_NE(files[k], files2[k]);
}

TEST_F(Satellites, ImageResourcesWithoutANamespaceUseTheBareName) {
  // The fixture's three forms are removed, leaving one image without a culture and so a single
  // response text. DefaultNamespace is not set here, so the name after the comma has no prefix.
  Project->Entries.clear();
  auto image = std::make_unique<host::TImageResourceFileEntry>(Folder + "/Logo.bmp");
  image->CompiledName = Folder + "/Logo.resources";
  Project->AddEntry(std::move(image));
  rtl::TStringList responses, files, lines;
  Compiler.GetCommandLine(Project.get(), responses, files, lines);
  ASSERT_EQ(responses.Count(), 1);
  EXPECT_NE(responses[0].find(" /res:" + Q(Folder + "/Logo.resources") + "," + Q("Logo.resources") + "\r\n"),
            std::string::npos);
}

TEST_F(Satellites, TheStepRunsAlOncePerCultureInTheProjectFolderAndCleansUp) {
  // The child processes get the project folder as their own directory. The test's directory has to
  // be the same afterwards, which is checked at the end.
  const std::string cwd = rtl::GetCurrentDir();
  EXPECT_TRUE(Compiler.OtherPostCompile(host::cmMake, Project.get()));
  auto log = host::ProcessLog();
  // Three texts would be generated, but only de and fr start a process.
  ASSERT_EQ(log.size(), 2u);
  for (const auto& r : log) {
    EXPECT_EQ(r.CurrentDirectory, Folder);
    EXPECT_EQ(r.State, host::psSucceeded);
  }
  std::string al = AlLog();
  EXPECT_NE(al.find("cwd=" + Folder), std::string::npos);
  EXPECT_NE(al.find(" /c:de "), std::string::npos);
  EXPECT_NE(al.find(" /c:fr "), std::string::npos);
  EXPECT_EQ(al.find("/res:"), std::string::npos);  // the neutral text is never run
  // The response files are deleted once the tools have finished.
  EXPECT_TRUE(FilesIn(Folder, "*.rsp").empty());
  EXPECT_EQ(rtl::GetCurrentDir(), cwd);
  EXPECT_TRUE(Services->Lines.empty());  // no echo asked for
}

TEST_F(Satellites, AnyFailedCultureFailsTheStep) {
  // The script exits with 1 when its response file's name contains .de., so the first culture
  // fails and the second does not.
  rtl::SaveStringToFile(Framework + "/fail", "de");
  EXPECT_FALSE(Compiler.OtherPostCompile(host::cmMake, Project.get()));
  auto log = host::ProcessLog();
  // Two log entries show that a failure does not stop the cultures after it, although the step as
  // a whole returns false.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].State, host::psFailed);
  EXPECT_EQ(log[1].State, host::psSucceeded);
  // A tool that ran and returned an error code adds no fatal message; that is kept for a tool that
  // could not start.
  EXPECT_EQ(Compiler.GetErrorCount(dotnet::mkFatal), 0);
  EXPECT_TRUE(FilesIn(Folder, "*.rsp").empty());
}

TEST_F(Satellites, AnAlThatCannotStartIsAFatalMessageForEachCulture) {
  // The setting names a compiler in a folder that is not expected to exist, and with it in place
  // neither start of al.exe succeeds.
  rtl::SaveStringToFile(Host->SettingsDir + "/IdeHost.ini", "[DotNetFramework]\r\nCSharpCompiler=/nowhere/csc.exe\r\n");
  EXPECT_FALSE(Compiler.OtherPostCompile(host::cmMake, Project.get()));
  // Both attempts are logged and each gives its own fatal message, so the first failure does not
  // end the loop.
  EXPECT_EQ(host::ProcessLog().size(), 2u);
  EXPECT_EQ(Compiler.GetErrorCount(dotnet::mkFatal), 2);
  ASSERT_EQ(Services->Lines.size(), 2u);
  for (const auto& line : Services->Lines) {
    EXPECT_EQ(line.Kind, host::mkFatal);
    EXPECT_EQ(line.Text, "Al.exe not found in search path.");
    EXPECT_EQ(line.Prefix, "Al.exe");
  }
  EXPECT_TRUE(FilesIn(Folder, "*.rsp").empty());
}

TEST_F(Satellites, NothingRunsWithoutCulturesOrWithoutAl) {
  // Having no culture to build counts as success.
  Project->Entries.resize(1);  // the neutral Form1.resx only
  EXPECT_TRUE(Compiler.OtherPostCompile(host::cmMake, Project.get()));
  EXPECT_TRUE(host::ProcessLog().empty());
  EXPECT_TRUE(FilesIn(Folder, "*.rsp").empty());

  // No al.exe to be found: nothing is written or run.
  rtl::DeleteFile(Framework + "/al.exe");
  dotnet::SetFrameworkDirectory(Folder + "/empty");
  rtl::ForceDirectories(Folder + "/empty");
  // The tool lookup can also find a copy on PATH, in which case the rest of the test would prove
  // nothing.
  if (!dotnet::FindFrameworkTool("al.exe").empty()) GTEST_SKIP() << "an al.exe is on PATH";
  // Removing bin first means that finding it later could only be the work of the next call.
  RemoveTree(Folder + "/bin");
  // Only the neutral entry is left, yet the step fails: a missing al.exe counts even when no
  // culture needs it.
  EXPECT_FALSE(Compiler.OtherPostCompile(host::cmMake, Project.get()));
  EXPECT_FALSE(rtl::DirectoryExists(Folder + "/bin"));
  EXPECT_TRUE(host::ProcessLog().empty());
}

TEST_F(Satellites, TheEchoShowsTheCommandLineAndTheResponseFileParts) {
  host::EnvironmentOptions().ShowCommandLine = true;
  // One culture is enough here and keeps the line indexes below fixed.
  Project->Entries.resize(2);  // Form1.resx, Form1.de.resx
  EXPECT_TRUE(Compiler.OtherPostCompile(host::cmMake, Project.get()));
  const auto& l = Services->Lines;
  // The size is asserted first because the checks below index up to 4.
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[0].Text, "Al.exe Command Line");
  // The lines form a tree through Parent and Id: the title is a root with parent 0, the command
  // line parts and the response file heading hang under it, and the response parts hang under that
  // heading.
  EXPECT_EQ(l[0].Parent, 0);
  EXPECT_EQ(l[1].Text, Q("al.exe"));
  EXPECT_EQ(l[1].Parent, l[0].Id);
  EXPECT_TRUE(rtl::StartsStr("@\"" + Folder + "/Project1.de.", l[2].Text)) << l[2].Text;
  EXPECT_EQ(l[3].Text, "Response File Contents");
  EXPECT_EQ(l[3].Parent, l[0].Id);
  EXPECT_EQ(l[4].Text, "/target:library");
  EXPECT_EQ(l[4].Parent, l[3].Id);
  for (const auto& line : l) EXPECT_EQ(line.Type, host::TMessageServices::ltTool);
}

}  // namespace
