/*
 * Checks how edits to the library options of managed Pascal turn into a modified flag, an event,
 * registry values and an environment file. The tests work on the global PasDotNetEnvOptions
 * object, which exists between registering and unregistering. The same values are reached by
 * direct edits, through the index-based trait and through the options page. The host's defer
 * bracket decides whether a change is announced at once or when the bracket ends. Each test gets
 * its own settings folder, which must be set before registration, because registering loads the
 * options from it.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "ovmanaged/LibDotNetOptions.h"
#include "ovmanaged/PasDotNetOptions.h"
#include "ovmanaged/PasDotNetReg.h"
#include "platform/host/Projects.h"

using namespace ovmanaged;
namespace fs = std::filesystem;

namespace {
class LibraryOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep test processes that run side by side apart. A folder
    // left by an earlier process with the same id is removed first.
    FDir = fs::temp_directory_path() / ("libopts-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    rtl::SetSettingsFolder(FDir.string());
    RegisterPasDotNetEnvironmentOptions();
    ASSERT_NE(PasDotNetEnvOptions, nullptr);
    // The sender is compared with the global pointer as it stands when the event fires, not with a
    // copy taken here, so the check also fits an options object made by registering again.
    FEventId = EvLibraryOptionsChanged->Add([this](rtl::TObject* sender) {
      ++Events;
      EXPECT_EQ(sender, PasDotNetEnvOptions);
    });
  }
  void TearDown() override {
    // The host's options outlive a single test, so a test that stopped inside a defer bracket
    // would otherwise pass its deferral on to the next one.
    host::EnvironmentOptions().DeferNotifications = false;
    UnRegisterPasDotNetEnvironmentOptions();
    rtl::SetSettingsFolder({});
    fs::remove_all(FDir);
  }
  fs::path FDir;
  int FEventId = 0;
  int Events = 0;
};
}  // namespace

TEST_F(LibraryOptionsTest, ChangeFlagsFollowTheDeferral) {
  TPasDotNetEnvOptions& o = *PasDotNetEnvOptions;
  // Loaded at registration: nothing modified.
  EXPECT_FALSE(o.GetIsModified());

  // Not deferred: the search path sends at once and marks nothing.
  o.DotNetLibraryPath.SetEditText("/lib/a");
  EXPECT_EQ(Events, 1);
  EXPECT_FALSE(o.GetIsModified());
  o.DotNetBrowsingPath.SetEditText("/src");  // not deferred: nothing at all
  EXPECT_FALSE(o.GetIsModified());

  // Deferred: only the browsing path changes; modified, but no event.
  host::EnvironmentOptions().BeginDeferNotifications();
  // The value has to differ from "/src" above to count as a change.
  o.DotNetBrowsingPath.SetEditText("/src2");
  EXPECT_TRUE(o.GetIsModified());
  host::EnvironmentOptions().EndDeferNotifications();
  // Still the one event from the undeferred "/lib/a" edit. Ending the bracket clears the flag
  // without announcing a browsing path.
  EXPECT_EQ(Events, 1);
  EXPECT_FALSE(o.GetIsModified());

  // Deferred search path: one event when the dialog closes, however often it changed.
  host::EnvironmentOptions().BeginDeferNotifications();
  // Two edits in one bracket: Events stays 1 while it is open and becomes 2, not 3, when it ends.
  o.DotNetLibraryPath.SetEditText("/lib/b");
  o.DotNetLibraryPath.SetEditText("/lib/c");
  EXPECT_EQ(Events, 1);
  EXPECT_TRUE(o.GetIsModified());
  host::EnvironmentOptions().EndDeferNotifications();
  EXPECT_EQ(Events, 2);
  EXPECT_FALSE(o.GetIsModified());
}

TEST_F(LibraryOptionsTest, OptionFieldTraitReadsAndSavesByIndex) {
  com::IPtr<TPascalDotNetPersonalityTraits> traits(new TPascalDotNetPersonalityTraits());
  EXPECT_EQ(traits->GetOptionsChangedEvent(), EvLibraryOptionsChanged);
  // The position in this list is the field index the trait takes: 4 is "Debug OCUIL Path" and 6 is
  // "Package Search Path", which is why "/v4" and "/v6" are expected after the reload below.
  const char* valueNames[] = {"Search Path",      "Package OPL Output", "Package OCPIL Output", "Namespace Search Path",
                              "Debug OCUIL Path", "Browsing Path",      "Package Search Path"};
  for (int i = 0; i < 7; ++i) {
    traits->SetOptionField(i, "/v" + std::to_string(i));
    EXPECT_EQ(traits->GetOptionField(i), "/v" + std::to_string(i));
    EXPECT_EQ(PasDotNetEnvOptions->LibraryOpts.FieldByName(valueNames[i]).GetEditText(), "/v" + std::to_string(i));
  }
  // Seven is one past the last index. Reading it gives an empty string and setting it is ignored,
  // with no error in either case.
  EXPECT_EQ(traits->GetOptionField(7), "");
  traits->SetOptionField(7, "ignored");
  // What was set was saved: a fresh load reads it back.
  UnRegisterPasDotNetEnvironmentOptions();
  RegisterPasDotNetEnvironmentOptions();
  EXPECT_EQ(PasDotNetEnvOptions->DotNetPackageSearchPath.GetEditText(), "/v6");
  EXPECT_EQ(PasDotNetEnvOptions->DebugOCUILPath.GetEditText(), "/v4");
}

TEST_F(LibraryOptionsTest, PageAndEnvironmentFileWriteTheSameSixProperties) {
  TPasDotNetEnvOptions& o = *PasDotNetEnvOptions;
  // A value found nowhere else in the test, so that searching the environment file for it at the
  // end is conclusive.
  o.DotNetPackageSearchPath.SetEditText("/pkgsearch");
  host::EnvironmentOptions().BeginDeferNotifications();
  TDotNetLibraryOptions page;
  page.ecLibraryPath = "/lib";
  page.ecDLLOutput = "/out/opl";
  page.ecOCPOutput = "/out/ocp";
  page.ecBrowsing = "/browse";
  page.ecNamespaceSearchPath = "Acme;Acme.Data";
  page.ecDebugOCUPath = "/debug";
  // Applying hands the page's fields to the options but writes no environment file; the check
  // after the next broadcast shows that none exists yet.
  page.ApplyToOptions();
  // Another message or button does nothing.
  page.DotNetLibraryOptionsBroadcast(273, 2);
  EXPECT_FALSE(fs::exists(host::EnvironmentFileName()));
  // Of the two broadcasts only this pair of values makes the page write the file.
  page.DotNetLibraryOptionsBroadcast(273, 1);
  host::EnvironmentOptions().EndDeferNotifications();

  const std::string fromPage = host::ReadTextFile(host::EnvironmentFileName());
  for (const char* p : {"DotNetDLLOutputPath", "DotNetOCPOutput", "DotNetLibraryPath", "DotNetBrowsingPath",
                        "DotNetNamespaceSearchPath", "DotNetDebugOCUPath"})
    EXPECT_NE(fromPage.find(p), std::string::npos) << p;
  // Without the page's copy on disk, the properties read below can only come from SaveEnv.
  fs::remove(host::EnvironmentFileName());

  // The environment file's own save reads the registry the page saved to.
  host::TEnvFileSaver* saver = host::BeginEnvFileSave();
  // SaveEnv fills the saver handed out by the host, so it has to run between the begin and end
  // calls. The file is opened for reading only after the end call.
  SaveEnv(*saver);
  host::EndEnvFileSave();
  com::IPtr<host::TMSProjectFile> f = host::TMSProjectFile::Open(host::EnvironmentFileName());
  EXPECT_EQ(f->GetProperty("DotNetLibraryPath"), "/lib");
  EXPECT_EQ(f->GetProperty("DotNetDLLOutputPath"), "/out/opl");
  EXPECT_EQ(f->GetProperty("DotNetOCPOutput"), "/out/ocp");
  EXPECT_EQ(f->GetProperty("DotNetBrowsingPath"), "/browse");
  EXPECT_EQ(f->GetProperty("DotNetNamespaceSearchPath"), "Acme;Acme.Data");
  EXPECT_EQ(f->GetProperty("DotNetDebugOCUPath"), "/debug");
  // The package search path stays in the registry only.
  EXPECT_EQ(host::ReadTextFile(host::EnvironmentFileName()).find("/pkgsearch"), std::string::npos);
  EXPECT_EQ(host::EnvironmentOptions().MakeDialog().Sheets, std::vector<std::string>{"TDotNetLibraryOptions"});
}
