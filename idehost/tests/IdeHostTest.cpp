/*
 * Tests idehost mostly from outside: each run starts the built program in a child process and
 * checks its exit status, its two output streams and the files it leaves. One test calls
 * ParseCommandLine directly. The IdeHostRun fixture gives every test its own folder and, through
 * an environment variable, a log in which the test packages record their steps. IdeHostGallery
 * builds on it with a project folder and an answers file for running gallery items. The packages
 * come from the build tree, so they must be built before the tests run.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "idehost/IdeHostOptions.h"
#include "testsupport/RunProgram.h"

namespace fs = std::filesystem;

namespace {
const std::string kBin = std::string(SUITE_BINARY_DIR) + "/bin/idehost";
const std::string kTestPackages = std::string(SUITE_BINARY_DIR) + "/test-packages";
const std::string kOrderPackage = kTestPackages + "/testpkg_order.so";
// Lies in a subfolder, so loading kTestPackages as a whole must not pick it up: this package fails
// to load, and the folder runs expect success.
const std::string kNoEntryPackage = kTestPackages + "/bad/testpkg_noentry.so";
const std::string kWizardPackage = kTestPackages + "/wizards/testpkg_wizard.so";
// The log of one complete run: units initialize as Alpha, Beta, Gamma, then register, and finalize
// in reverse order. Comparing the whole text catches a missing, repeated or misplaced step.
const char* kFullOrder =
    "Alpha.init\nBeta.init\nGamma.init\nAlpha.Register\nresource: Hello from the order package\n"
    "resource: 27 bytes\nBeta.IDERegister\nGamma.Register\nGamma.IDERegister\nGamma.fin\nBeta.fin\nAlpha.fin\n";

// A file that cannot be opened reads as an empty string, so comparing with "" also covers a log
// that was never written.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using TRun = testsupport::TRunResult;

// Runs the program with the arguments, no shell in between.
class IdeHostRun : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and test name keep test processes running at the same time out of each
    // other's folders. Anything left under the same name is removed before use.
    FDir = fs::temp_directory_path() /
           ("idehost-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    setenv("IDEHOST_TEST_PACKAGE_LOG", (FDir / "log.txt").c_str(), 1);
    // A failure setting inherited from the calling environment would break the tests that expect
    // packages to load.
    unsetenv("IDEHOST_TEST_PACKAGE_FAIL");
  }
  void TearDown() override {
    fs::remove_all(FDir);
    unsetenv("IDEHOST_TEST_PACKAGE_LOG");
    unsetenv("IDEHOST_TEST_PACKAGE_FAIL");
  }
  // The program goes in front as the first argument. Tests can pass another executable, and the
  // default input holds no data, so a run that tries to read an answer does not wait for one.
  TRun Run(std::vector<std::string> args, const std::string& program = kBin, const std::string& input = "/dev/null") {
    args.insert(args.begin(), program);
    testsupport::TRunOptions opts;
    opts.Input = input;
    return testsupport::RunProgram(args, opts);
  }
  std::string Log() { return ReadFile(FDir / "log.txt"); }
  fs::path FDir;
};
}  // namespace

TEST_F(IdeHostRun, HelpDescribesPackagesAndGestures) {
  for (const char* opt : {"--help", "-h"}) {
    TRun r = Run({opt, "--bogus-after-help"});  // help wins over what follows
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(r.Err.empty()) << r.Err;
    for (const char* word : {"Usage: idehost", "--packages DIR", "--package FILE", "--list-gallery",
                             "--personality", "--run-gallery", "--project", "--answers", "--designer ofm|tfm"})
      EXPECT_NE(r.Out.find(word), std::string::npos) << word;
  }
}

// Wrong usage ends with status 2, while a well-formed command line that fails later ends with
// status 1.
TEST_F(IdeHostRun, BadInputGivesOneLineOnStandardErrorAndFails) {
  std::ofstream(FDir / "answers.txt") << "TForm.Edit=1\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, 2, "idehost: unknown option --bogus (see idehost --help)"},
      {{"stray"}, 2, "idehost: unexpected argument stray (see idehost --help)"},
      {{"--package"}, 2, "idehost: option --package needs a value"},
      {{"--help=yes"}, 2, "idehost: option --help takes no value"},
      {{"--designer", "vcl"}, 2, "idehost: --designer takes ofm or tfm, not vcl"},
      {{"--packages", "/nonexistent/pk"}, 1, "idehost: package folder /nonexistent/pk not found"},
      {{"--package", "/nonexistent/a.so"}, 1, "idehost: package file /nonexistent/a.so not found"},
      {{"--package", "nosuch", "--packages", kTestPackages}, 1, "idehost: package file nosuch not found"},
      {{"--package", kNoEntryPackage}, 1,
       "idehost: Cannot load package " + kNoEntryPackage + ": no IdePackageInfo entry point"},
      {{"--package", kOrderPackage, "--answers", "/nonexistent/answers.txt"}, 1,
       "idehost: answers file /nonexistent/answers.txt not found"},
      {{"--package", kOrderPackage, "--run-gallery", "Nothing", "--project", (FDir / "p.idproj").string()}, 1,
       "idehost: No gallery item \"Nothing\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    TRun r = Run(c.args);
    EXPECT_EQ(r.Status, c.status);
    // Only the start is compared, so text after it may vary; the line count below still limits the
    // message to a single line.
    EXPECT_TRUE(r.Err.starts_with(c.error)) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
  // The answers file was checked before any package ran; the failed gesture
  // still unloaded the package it had loaded.
  EXPECT_EQ(Log(), kFullOrder);
}

TEST_F(IdeHostRun, LoadsNamedPackagesOrAFolderAndUnloadsThemOnExit) {
  // The same package is reached by its path, by scanning its folder, and by its bare name looked
  // up in that folder. All three must give the same log.
  const std::vector<std::string> ways[] = {
      {"--package", kOrderPackage},
      {"--packages", kTestPackages},
      {"--packages", kTestPackages, "--package", "testpkg_order"},
  };
  for (const auto& args : ways) {
    SCOPED_TRACE(args.back());
    // Each way needs a fresh log, or lines from the previous run could hide a package that did not
    // load.
    fs::remove(FDir / "log.txt");
    TRun r = Run(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Err.empty()) << r.Err;
    EXPECT_EQ(Log(), kFullOrder);
  }
}

TEST_F(IdeHostRun, FailedInitializationIsReportedAndNothingStaysLoaded) {
  setenv("IDEHOST_TEST_PACKAGE_FAIL", "Beta.init", 1);
  TRun r = Run({"--package", kOrderPackage});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("initialization of unit Beta failed: Beta.init refused"), std::string::npos) << r.Err;
  // Beta logs its step and then refuses, so Gamma never starts. Only Alpha had finished
  // initializing, and so only Alpha is finalized.
  EXPECT_EQ(Log(), "Alpha.init\nBeta.init\nAlpha.fin\n");
}

TEST_F(IdeHostRun, DefaultPackageFolderIsBesideTheExecutable) {
  fs::create_directories(FDir / "bin");
  fs::create_directories(FDir / "packages");
  // A real copy puts the executable's own path inside the test folder. Its default package folder
  // is then FDir/packages, next to the bin folder, and not the one in the build tree.
  fs::copy_file(kBin, FDir / "bin" / "idehost");
  fs::create_symlink(kOrderPackage, FDir / "packages" / "testpkg_order.so");
  TRun r = Run({}, (FDir / "bin" / "idehost").string());
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Log(), kFullOrder);
  // No default folder is no error: there is nothing to load.
  fs::remove_all(FDir / "packages");
  // Without this the log of the first run would remain and the check for an empty log would fail.
  fs::remove(FDir / "log.txt");
  r = Run({}, (FDir / "bin" / "idehost").string());
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Log(), "");
}

TEST(IdeHostOptions, ParsesValuesInBothFormsAndKeepsPackageOrder) {
  // Mixes "--option=value" with "--option value". Giving b.so before a.so shows that the order
  // given is kept and not sorted.
  auto o = idehost::ParseCommandLine({"--package=b.so", "--package", "a.so", "--personality", "CSharp.Personality",
                                      "--run-gallery=New Unit", "--project", "/tmp/p", "--answers=ans.txt"});
  EXPECT_EQ(o.Packages, (std::vector<std::string>{"b.so", "a.so"}));
  EXPECT_EQ(o.Personality, "CSharp.Personality");
  EXPECT_EQ(o.RunGalleryItem, "New Unit");
  EXPECT_EQ(o.ProjectFile, "/tmp/p");
  EXPECT_EQ(o.AnswersFile, "ans.txt");
  // Listing the gallery and running an item from it contradict each other, even though each option
  // is well formed.
  EXPECT_THROW(idehost::ParseCommandLine({"--list-gallery", "--run-gallery", "x", "--project", "p"}),
               idehost::EUsageError);
  // An empty value after the equals sign is refused like a missing one.
  EXPECT_THROW(idehost::ParseCommandLine({"--packages="}), idehost::EUsageError);
}

namespace {
// Runs a gallery item of the wizard package into a project of the test folder.
class IdeHostGallery : public IdeHostRun {
protected:
  // Writes the answers file anew on each call but keeps the project path, so a second call in the
  // same test works on the project the first one created. The extra arguments go at the end.
  TRun RunItem(const std::string& item, const std::string& answers, std::vector<std::string> more = {}) {
    std::ofstream(FDir / "answers.txt") << answers;
    std::vector<std::string> args = {"--package", kWizardPackage, "--run-gallery", item,
                                      "--project", Project(), "--settings", (FDir / "settings").string(),
                                      "--answers", (FDir / "answers.txt").string()};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  std::string Project() const { return (FDir / "proj" / "App.idproj").string(); }
  std::string P(const std::string& name) const { return (FDir / "proj" / name).string(); }
  // The project folder is created here, but the settings folder is not: a later test checks that
  // the program creates it.
  void SetUp() override {
    IdeHostRun::SetUp();
    fs::create_directories(FDir / "proj");
  }
};
// Answers the unit dialog by entering Stock as the unit name and pressing OK, so a successful run
// creates files named after Stock.
const char* const kStockAnswers = "form TNewUnitDlg\n  set UnitName = Stock\n  press OKButton\nend\n";
}  // namespace

TEST_F(IdeHostGallery, ListsItemsPerPersonality) {
  TRun r = Run({"--package", kWizardPackage, "--list-gallery", "--personality", "Orvane.Personality"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // The whole listing is compared, which fixes the indentation, the order of the items and the
  // absence of other personalities.
  EXPECT_EQ(r.Out,
            "Gallery items for Orvane.Personality:\n"
            "  Tests\n"
            "    Test Note [Test.NoteWizard] module wizard: Creates a note\n"
            "    Test Unit [Test.UnitWizard.Orvane.Personality] module wizard: Creates a small unit\n");
  // With no personality given, the listing must include the other personality's section as well.
  r = Run({"--package", kWizardPackage, "--list-gallery"});
  EXPECT_NE(r.Out.find("Gallery items for NimbrelPlusPlus.Personality:\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("[Test.UnitWizard.NimbrelPlusPlus.Personality]"), std::string::npos) << r.Out;
}

// Two runs share one project: the first creates it, and the second finds it and replaces the unit.
// The second also gives the item name in lower case, so the lookup must ignore case.
TEST_F(IdeHostGallery, RunsAnItemThroughAnAnswersFileIntoANewProject) {
  TRun r = RunItem("Test Unit", kStockAnswers, {"--personality", "NimbrelPlusPlus.Personality"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  // The generated files use CR LF line ends, which this exact comparison also checks.
  EXPECT_EQ(ReadFile(P("Stock.cpp")), "#include \"Stock.h\"\r\n");
  EXPECT_EQ(ReadFile(P("Stock.h")), "#pragma once\r\n");
  EXPECT_NE(r.Out.find("  created " + P("Stock.cpp") + "\n  created " + P("Stock.h") + "\n"), std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("Messages:\n  Created " + P("Stock.cpp")), std::string::npos) << r.Out;
  std::string project = ReadFile(Project());
  EXPECT_NE(project.find("Personality=\"NimbrelPlusPlus.Personality\""), std::string::npos) << project;
  // The module is recorded relative to the project's folder, not by the full path printed in the
  // output.
  EXPECT_NE(project.find("<Module File=\"Stock.cpp\"/>"), std::string::npos) << project;
  EXPECT_TRUE(fs::is_directory(FDir / "settings"));

  // Again in the existing project: its personality picks the item; the
  // unit is replaced; answers left over are a warning only.
  r = RunItem("test unit", std::string(kStockAnswers) + "message Yes\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("  replaced " + P("Stock.cpp")), std::string::npos) << r.Out;
  // The stock answers are used up by the dialog, so only the added message line is left to count.
  // The run still succeeds.
  EXPECT_EQ(r.Err, "idehost: warning: answers not used: 1 message answer(s)\n");
}

TEST_F(IdeHostGallery, FailedRunsLeaveNoFilesBehind) {
  // The failures come at different stages: no answer for the dialog, an error after the wizard has
  // created a file, a malformed answers file, and an item lookup that fails. Without a personality
  // "Test Unit" is ambiguous because more than one personality offers it; an unknown personality
  // offers none.
  struct Case {
    const char* Answers;
    std::vector<std::string> More;
    std::string Error;
  } cases[] = {
      {"", {"--personality", "Orvane.Personality"}, "idehost: No answer for the dialog TNewUnitDlg \"New Test Unit\""},
      {"form TNewUnitDlg\n  set UnitName = RaiseAfterCreate\n  press OKButton\nend\n",
       {"--personality", "Orvane.Personality"},
       "idehost: The test wizard failed after creating RaiseAfterCreate"},
      {"form TNewUnitDlg\n  bogus\nend\n", {"--personality", "Orvane.Personality"}, "idehost: "},
      // bytes of the answers file come back escaped, on one line
      {"form TNewUnitDlg\n  press No\x1b[2Jwhere\rX\nend\n", {"--personality", "Orvane.Personality"},
       "idehost: " + (FDir / "answers.txt").string() +
           "(2): press No\\x1b[2Jwhere\\rX: Form TNewUnitDlg has no control named 'No\\x1b[2Jwhere\\rX'"},
      {kStockAnswers, {}, "idehost: The gallery item name \"Test Unit\" is ambiguous"},
      {kStockAnswers, {"--personality", "Other.Personality"}, "idehost: No gallery item \"Test Unit\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Answers);
    TRun r = RunItem("Test Unit", c.Answers, c.More);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Err.starts_with(c.Error)) << r.Err;
    // A raw line break from the answers file would raise this count.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    // The project file would be in this folder too, so the check covers it as well as the unit.
    // For RaiseAfterCreate it means that a file already created has to be taken back.
    EXPECT_TRUE(fs::is_empty(FDir / "proj")) << "files left in the project folder";
  }
}

TEST_F(IdeHostGallery, WithoutAnswersFileANonTerminalCannotAnswer) {
  // The item is named by its identifier, which includes the personality, so no --personality is
  // needed to avoid the ambiguity. The answers file is left out, and the input is not a terminal
  // that could be asked.
  TRun r = Run({"--package", kWizardPackage, "--run-gallery", "Test.UnitWizard.Orvane.Personality", "--project",
                Project(), "--settings", (FDir / "settings").string()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(r.Err.starts_with("idehost: No answer for the dialog TNewUnitDlg")) << r.Err;
  // The dialog failed before anything was saved, so no project file may appear.
  EXPECT_FALSE(fs::exists(Project()));
}

TEST_F(IdeHostRun, TreeNodeCommandAndSaveOnAnOpenedManagedPascalProject) {
  // One assembly reference and one unit: the reference is the node to act on, and the unit shows
  // that the rest of the tree is still printed.
  std::ofstream(FDir / "P.oproj") << "<IdeProject Version=\"1\" Personality=\"OrvaneDotNet.Personality\">"
                                     "<File Name=\"lib\\Acme.dll\" Entry=\"OrvaneAssembly\" OrvaneAssembly=\"True\"/>"
                                     "<File Name=\"Unit1.pas\" Entry=\"Unit\"/></IdeProject>";
  const std::string project = (FDir / "P.oproj").string();
  // The path follows the tree as shown, not the disk: the file lib\Acme.dll is the node Acme.dll
  // under References.
  TRun r = Run({"--settings", (FDir / "settings").string(), "--open", project, "--node-command",
                "P.oproj/References/Acme.dll=Link in Orvane Units", "--tree", "--save"});
  ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
  // The x marks the option as switched on by the command. The tree is printed after the commands,
  // so this output already shows the change.
  EXPECT_NE(r.Out.find("  References\n    Acme.dll  [Copy Local:  ]  [Link in Orvane Units: x]\n  Unit1.pas\n"),
            std::string::npos)
      << r.Out;
  // The printed tree shows only the state in memory; this check proves that the change reached the
  // file.
  EXPECT_NE(ReadFile(project).find("LinkUnits=\"True\""), std::string::npos);
  // A node that is not there: one line, exit 1, the file as it was.
  std::string before = ReadFile(project);
  r = Run({"--settings", (FDir / "settings").string(), "--open", project, "--node-command", "P.oproj/Nope=Run",
           "--save"});
  // The save option is given here too, so the unchanged file below shows that a failed node
  // command stops the run before saving.
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("idehost: the project tree has no node P.oproj/Nope"), std::string::npos) << r.Err;
  EXPECT_EQ(ReadFile(project), before);
}
