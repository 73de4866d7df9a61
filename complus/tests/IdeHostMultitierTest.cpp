// The multi-tier wizards through idehost, as a user runs them: both packages
// loaded, a gallery item run in a COM server project with its dialog
// answered from a file, and the main menu listed and run.
#include <unistd.h>
#include "complus/tests/ComPlusTestHost.h"
#include "testsupport/RunProgram.h"

using namespace complustest;

namespace {

const std::string kBin = std::string(SUITE_BINARY_DIR) + "/bin/idehost";

// Each test works in a folder of its own and starts the host as a separate process per call, so
// one run hands its results to the next through the files in that folder.
class TIdeHostMultitier : public ::testing::Test {
protected:
  void SetUp() override {
    // The skip leaves SetUp before Dir is set; TearDown still runs, and removing an empty path
    // does nothing.
    if (!fs::exists(PackageFile("cppcomplus")) || !fs::exists(PackageFile("ovcomplus")) || !fs::exists(kBin))
      GTEST_SKIP() << "idehost or the multi-tier packages are not built";
    // Process number and test name together keep tests that run at the same time out of each
    // other's folders.
    Dir = fs::temp_directory_path() /
          ("idehost-multitier-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    // With an error code, a failed clean-up doesn't throw and so can't fail the test.
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  // The copy throws if the files are already there, so a test that reuses a fixture must remove
  // its folder first.
  std::string CopyProject(const std::string& folder) {
    fs::copy(kFixtures + "/" + folder, Dir / folder, fs::copy_options::recursive);
    return (Dir / folder / "Project1.idproj").string();
  }
  // The shared options go in front of the caller's, with the program itself as the first element.
  testsupport::TRunResult Host(std::vector<std::string> args) {
    args.insert(args.begin(), {kBin, "--package", PackageFile("cppcomplus"), "--package", PackageFile("ovcomplus"),
                               "--settings", (Dir / "settings").string()});
    return testsupport::RunProgram(args);
  }
  // One file serves all calls and is overwritten by the next, so a script lasts for one host run.
  std::string Answers(const std::string& text) {
    WriteFile(Dir / "answers.txt", text);
    return (Dir / "answers.txt").string();
  }
  fs::path Dir;
};

const char* const kOrders =
    "form TComObjectWizardForm\n  set CoClassName = Orders\n  set UnitName = OrdersUnit\n  ok\nend\n";

}  // namespace

TEST_F(TIdeHostMultitier, EachWizardRunsInAServerProjectOfEitherPersonality) {
  // The extension of Golden also gives that of the unit: OrdersRDM.cpp leads to OrdersUnit.cpp.
  // Personality is only tested for null, and a row that sets it has its header compared as well.
  struct {
    const char *Folder, *Item, *Golden, *Personality;
  } cases[] = {
      {"PasServer", "Remote Data Module", "/ovcomplus/tests/fixtures/expected/OrdersRDM.pas", nullptr},
      {"PasServer", "Transactional Data Module", "/ovcomplus/tests/fixtures/expected/OrdersMTSRDM.pas", nullptr},
      {"PasServer", "Transactional Object", "/ovcomplus/tests/fixtures/expected/OrdersMTSAuto.pas", nullptr},
      {"CppServer", "Remote Data Module", "/cppcomplus/tests/fixtures/expected/OrdersRDM.cpp", ".h"},
      {"CppServer", "Transactional Data Module", "/cppcomplus/tests/fixtures/expected/OrdersMTSRDM.cpp", ".h"},
      {"CppServer", "Transactional Object", "/cppcomplus/tests/fixtures/expected/OrdersMTSAuto.cpp", ".h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Folder) + " " + c.Item);
    // Three rows share each project folder, so the copy left by the row before has to go.
    fs::remove_all(Dir / c.Folder);
    std::string project = CopyProject(c.Folder);
    auto r = Host({"--run-gallery", c.Item, "--project", project, "--answers", Answers(kOrders)});
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    fs::path golden = std::string(SUITE_SOURCE_DIR) + c.Golden;
    fs::path unit = Dir / c.Folder / ("OrdersUnit" + golden.extension().string());
    EXPECT_NE(r.Out.find("created " + unit.string()), std::string::npos) << r.Out;
    // Only the new text is masked, as the expected file already holds the masks.
    EXPECT_EQ(MaskGUIDs(ReadFile(unit)), ReadFile(golden));
    if (c.Personality) {
      fs::path header = golden;
      header.replace_extension(".h");
      EXPECT_EQ(MaskGUIDs(ReadFile(Dir / c.Folder / "OrdersUnit.h")), ReadFile(header));
    }
    // Besides writing the unit, the wizard must have entered the class in the type library and the
    // unit in the project.
    EXPECT_NE(ReadFile(Dir / c.Folder / "Project1.tlb").find("<CoClass Name=\"Orders\""), std::string::npos);
    EXPECT_NE(ReadFile(project).find("OrdersUnit"), std::string::npos);
  }
}

TEST_F(TIdeHostMultitier, AProjectWithoutTypeLibraryIsRefusedAndKeepsItsFiles) {
  std::string project = CopyProject("PasPlain");
  // Taken before the first run, so the comparison at the end covers both the failed run and the
  // answered one.
  std::string before = ReadFile(project);
  // Unanswered, the message is the gesture's one line of error.
  auto r = Host({"--run-gallery", "Remote Data Module", "--project", project, "--answers", Answers("")});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("has no type library"), std::string::npos) << r.Err;
  // Answered, the run ends with nothing made.
  r = Host({"--run-gallery", "Remote Data Module", "--project", project, "--answers", Answers("message OK\n")});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("No files were created."), std::string::npos) << r.Out;
  EXPECT_EQ(ReadFile(project), before);
  EXPECT_FALSE(fs::exists(Dir / "PasPlain" / "Unit2.pas"));
}

TEST_F(TIdeHostMultitier, TheMenuHoldsTheInstallCommandOnlyWithTransactionServerSupport) {
  auto on = Host({"--transaction-server", "--list-menu"});
  ASSERT_EQ(on.Status, 0) << on.Err;
  // The line break belongs to the searched text, so what follows a match is the start of the next
  // menu line.
  const std::string item = "  Install &MTS Objects... -> InstallMTSObjectsAction\n";
  size_t at = on.Out.find(item);
  ASSERT_NE(at, std::string::npos) << on.Out;
  // Searching on from one character past the first match finds a second item, which would mean
  // that both packages added theirs.
  EXPECT_EQ(on.Out.find(item, at + 1), std::string::npos) << "added twice:\n" << on.Out;
  // rfind with position 0 can match only at the start, so this demands that the renamed separator
  // comes directly after the item.
  EXPECT_EQ(on.Out.substr(at + item.size()).rfind("  - [sbMTSInstallObjects]\n", 0), 0u) << on.Out;
  auto off = Host({"--list-menu"});
  ASSERT_EQ(off.Status, 0) << off.Err;
  EXPECT_EQ(off.Out.find("Install &MTS Objects"), std::string::npos) << off.Out;
  // With no item added, the separator must still have its first name.
  EXPECT_NE(off.Out.find("  - [RunParametersSeparator]\n"), std::string::npos) << off.Out;
}

TEST_F(TIdeHostMultitier, TheInstallCommandInstallsTheProjectsTransactionalObjects) {
  std::string project = CopyProject("PasServer");
  // The wizard runs here without the transaction-server option; only the install command depends
  // on it. The object it stores in the project is what the next run installs.
  ASSERT_EQ(Host({"--run-gallery", "Transactional Object", "--project", project, "--answers", Answers(kOrders)}).Status,
            0);
  auto r = Host({"--transaction-server", "--run-menu", "Run|Install MTS Objects...", "--project", project});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("Installed Project1.Orders (Requires)"), std::string::npos) << r.Out;
  // Same project and settings, with just the option left out: the menu path then leads to no
  // command and the host ends with status 1.
  auto without = Host({"--run-menu", "Run|Install MTS Objects...", "--project", project});
  EXPECT_EQ(without.Status, 1);
  EXPECT_NE(without.Err.find("no command \"Run|Install MTS Objects...\""), std::string::npos) << without.Err;
}
