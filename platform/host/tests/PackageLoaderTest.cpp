/*
 * Loads small test packages and reads the order of their steps from a log file that the package
 * writes. A load initializes the units in order and then registers them, and an unload finalizes
 * them in reverse. The tests make single steps fail through an environment variable, offer files
 * that are no valid package, and load the same package twice. Units linked into the program go
 * through the same loader and write to a log in memory instead.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <unistd.h>
#include "platform/host/PackageLoader.h"
#include "platform/rtl/RegistrationScope.h"

using namespace host;

namespace {
const std::string kOrderPackage = std::string(SUITE_BINARY_DIR) + "/test-packages/testpkg_order.so";
// The broken packages sit in a subfolder so that listing test-packages finds the order package
// alone.
const std::string kNoEntryPackage = std::string(SUITE_BINARY_DIR) + "/test-packages/bad/testpkg_noentry.so";
const std::string kTwicePackage = std::string(SUITE_BINARY_DIR) + "/test-packages/bad/testpkg_twice.so";

// Points the order package's log at a fresh file and reads it back.
class PackageLoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep logs apart when tests run at the same time.
    FLog = std::filesystem::temp_directory_path() /
           ("pkglog-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::filesystem::remove(FLog);
    // Both variables have to be settled before a test calls Load. A failure step left in the
    // environment would otherwise break tests that expect success.
    setenv("IDEHOST_TEST_PACKAGE_LOG", FLog.c_str(), 1);
    unsetenv("IDEHOST_TEST_PACKAGE_FAIL");
  }
  void TearDown() override {
    std::filesystem::remove(FLog);
    unsetenv("IDEHOST_TEST_PACKAGE_LOG");
    unsetenv("IDEHOST_TEST_PACKAGE_FAIL");
  }
  // A missing file reads as an empty string, which is how a test sees that no package code ran.
  std::string Log() const {
    std::ifstream in(FLog);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path FLog;
};

// Returns a fixed text when nothing was thrown, so the caller's search in the message fails
// visibly. Exceptions of another type pass through and fail the test.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EPackageError& e) {
    return e.Message;
  }
  return "(no EPackageError)";
}
}  // namespace

TEST_F(PackageLoaderTest, InitializesThenRegistersThenFinalizesInReverse) {
  {
    TPackageLoader loader;
    // All three units are initialized before the first one registers, so registration code can
    // count on every unit being ready. Gamma has both registration steps, and Register comes
    // before IDERegister.
    TPackage& p = loader.Load(kOrderPackage);
    EXPECT_EQ(p.Name(), "testpkg_order");
    EXPECT_NE(p.FindUnit("beta"), nullptr);
    EXPECT_EQ(loader.Find("TESTPKG_ORDER"), &p);
    EXPECT_NE(rtl::FindResource("greeting.txt"), nullptr);
    EXPECT_EQ(Log(),
              "Alpha.init\nBeta.init\nGamma.init\n"
              "Alpha.Register\nresource: Hello from the order package\nresource: 27 bytes\n"
              "Beta.IDERegister\nGamma.Register\nGamma.IDERegister\n");
    // Finalization happens here. p names a package that the loader no longer lists, so it is not
    // used afterwards.
    loader.Unload(p);
    EXPECT_TRUE(loader.Packages().empty());
    EXPECT_EQ(rtl::FindResource("greeting.txt"), nullptr);  // gone with the package
  }
  EXPECT_TRUE(Log().ends_with("Gamma.IDERegister\nGamma.fin\nBeta.fin\nAlpha.fin\n"));
}

TEST_F(PackageLoaderTest, FailureFinalizesWhatWasInitializedAndNamesTheUnit) {
  struct Case {
    const char* fail;
    const char* message;  // part of the error
    const char* log;
  };
  // A unit whose initialization fails is not finalized itself: when Gamma.init fails, just Beta
  // and Alpha are. When Beta.IDERegister fails, all three were initialized, so all three are
  // finalized, and Gamma is not registered at all.
  const Case cases[] = {
      {"Alpha.init", "initialization of unit Alpha failed: Alpha.init refused", "Alpha.init\n"},
      {"Gamma.init", "initialization of unit Gamma failed: Gamma.init refused",
       "Alpha.init\nBeta.init\nGamma.init\nBeta.fin\nAlpha.fin\n"},
      {"Beta.IDERegister", "Beta.IDERegister failed: Beta.IDERegister refused",
       "Alpha.init\nBeta.init\nGamma.init\nAlpha.Register\nresource: Hello from the order package\n"
       "resource: 27 bytes\nBeta.IDERegister\nGamma.fin\nBeta.fin\nAlpha.fin\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    // Each case compares the whole log, so the lines of the previous case have to go.
    std::filesystem::remove(FLog);
    setenv("IDEHOST_TEST_PACKAGE_FAIL", c.fail, 1);
    TPackageLoader loader;
    std::string msg = MessageOf([&] { loader.Load(kOrderPackage); });
    EXPECT_NE(msg.find(kOrderPackage), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    EXPECT_EQ(Log(), c.log);
    EXPECT_TRUE(loader.Packages().empty());
    EXPECT_EQ(rtl::FindResource("greeting.txt"), nullptr);
  }
  // After a failed load the package loads cleanly again: nothing was left behind.
  unsetenv("IDEHOST_TEST_PACKAGE_FAIL");
  TPackageLoader loader;
  EXPECT_NO_THROW(loader.Load(kOrderPackage));
}

TEST_F(PackageLoaderTest, FailingFinalizationStillRunsTheOthersAndUnloads) {
  setenv("IDEHOST_TEST_PACKAGE_FAIL", "Beta.fin", 1);
  TPackageLoader loader;
  TPackage& p = loader.Load(kOrderPackage);
  // The error reaches the caller only after the remaining units were finalized: Alpha.fin still
  // follows the failing Beta.fin, and the package leaves the list despite the exception.
  std::string msg = MessageOf([&] { loader.Unload(p); });
  EXPECT_NE(msg.find("finalization of unit Beta failed"), std::string::npos) << msg;
  EXPECT_TRUE(Log().ends_with("Gamma.fin\nBeta.fin\nAlpha.fin\n"));
  EXPECT_TRUE(loader.Packages().empty());
}

TEST_F(PackageLoaderTest, BadFilesGiveErrorsNamingTheFile) {
  // Built from the log's path, so it is just as unique, but with the extension of a shared object.
  std::filesystem::path notElf = FLog;
  notElf.replace_extension(".so");
  std::ofstream(notElf) << "not a shared object";
  struct Case {
    std::string file;
    std::string part;
  };
  // For the text file only the start of the message is compared, because the reason after the
  // colon is not fixed here.
  const Case cases[] = {
      {"/nonexistent/dir/missing.so", "missing.so"},
      {kNoEntryPackage, "no IdePackageInfo entry point"},
      {kTwicePackage, "its unit TWICE is listed twice"},
      {notElf.string(), "Cannot load package " + notElf.string() + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TPackageLoader loader;
    std::string msg = MessageOf([&] { loader.Load(c.file); });
    EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.part), std::string::npos) << msg;
    EXPECT_TRUE(loader.Packages().empty());
  }
  EXPECT_EQ(Log(), "");  // a refused package runs none of its code
  std::filesystem::remove(notElf);
}

TEST_F(PackageLoaderTest, SamePackageTwiceIsRefusedWithoutRunningItsUnitsAgain) {
  TPackageLoader loader;
  loader.Load(kOrderPackage);
  // The log is kept from before the second attempt; an equal log afterwards means that no unit ran
  // again.
  std::string before = Log();
  std::string msg = MessageOf([&] { loader.Load(kOrderPackage); });
  EXPECT_NE(msg.find("already loaded"), std::string::npos) << msg;
  EXPECT_EQ(Log(), before);
  EXPECT_EQ(loader.Packages().size(), 1u);
  // The refused attempt must not take away the resources that the first load registered.
  EXPECT_NE(rtl::FindResource("greeting.txt"), nullptr);
}

TEST(PackageFiles, ListsSharedObjectsSortedAndRejectsAMissingFolder) {
  auto files = PackageFilesIn(std::string(SUITE_BINARY_DIR) + "/test-packages");
  ASSERT_EQ(files.size(), 1u);  // bad/ is a folder, not a package
  EXPECT_TRUE(files[0].ends_with("testpkg_order.so"));
  EXPECT_THROW(PackageFilesIn("/nonexistent/packages"), EPackageError);
}

namespace {
// Package units hold plain function pointers, which cannot capture a local, so the log is a global
// and the test clears it before use.
std::vector<std::string> gLinkedLog;
void LinkedInit() { gLinkedLog.push_back("init " + rtl::RegisteringPackage()); }
void LinkedRegister() { gLinkedLog.push_back("Register " + rtl::RegisteringPackage()); }
void LinkedDone() { gLinkedLog.push_back("fin " + rtl::RegisteringPackage()); }
}  // namespace

TEST(LinkedPackage, RunsInTheLoadersOrderInsideItsScope) {
  // Static, so the tables outlive the loader that is given a pointer to them. Unit A leaves its
  // registration slot null, which is why the log has one Register line for two init lines.
  static const TPackageUnit units[] = {
      {"A", LinkedInit, LinkedDone, nullptr, nullptr, nullptr},
      {"B", LinkedInit, LinkedDone, LinkedRegister, nullptr, nullptr},
  };
  static const TPackageInfo info = MakePackageInfo("linked_test", units);
  gLinkedLog.clear();
  TPackageLoader loader;
  TPackage& p = loader.LoadLinked(&info);
  EXPECT_EQ(p.Name(), "linked_test");
  // The refused second load runs nothing: the log below still has just two init lines.
  EXPECT_THROW(loader.LoadLinked(&info), EPackageError);  // one at a time, as with files
  loader.Unload(p);
  EXPECT_EQ(gLinkedLog, (std::vector<std::string>{"init linked_test", "init linked_test", "Register linked_test",
                                                  "fin linked_test", "fin linked_test"}));
  // The package name is set during init, Register and fin, and is empty again once the loader is
  // done.
  EXPECT_EQ(rtl::RegisteringPackage(), "");
}
