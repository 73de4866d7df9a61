/*
 * Tests how environment options are stored and passed on: property sets saved to settings, add-ins
 * called through their life cycle, and an environment file written by registered save routines.
 * The fixture points the settings at a temporary folder, so what is saved through one object can
 * be read back through another without touching the user's own. Add-in calls are checked by
 * comparing a text log, which fixes their order as well as their number.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "platform/host/EnvironmentOptions.h"
#include "platform/host/Projects.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
class EnvironmentOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    FDir = fs::temp_directory_path() / ("envopts-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    rtl::SetSettingsFolder(FDir.string());
  }
  void TearDown() override {
    // Drops the folder setting before the folder itself goes.
    rtl::SetSettingsFolder({});
    fs::remove_all(FDir);
  }
  fs::path FDir;
};

// An add-in that records what the host asks of it.
class TRecordingAddIn : public TAddInOptions {
public:
  // The log belongs to the test and must outlive the add-in, which still writes to it when
  // destroyed.
  explicit TRecordingAddIn(std::string* log) : Log(log) {}
  void DataModuleCreate() override { *Log += "create;"; }
  void DataModuleDestroy() override { *Log += "destroy;"; }
  void LoadOptions() override { *Log += "load;"; }
  void SendModified() override { *Log += "send;"; }
  void CustomizeDialog(TEnvironmentOptionsDialog& d) override { d.AddSheet("TRecordingSheet"); }
  std::string* Log;
};
}  // namespace

TEST_F(EnvironmentOptionsTest, PropertySetRoundTripsThroughTheRegistry) {
  int changes = 0;
  TRegPropSet set("Library .NET");
  set.AddField("DotNetLibraryPath", "Search Path", [&](TPropField&) { ++changes; });
  set.AddField("DebugOCUILPath", "Debug OCUIL Path");
  set.FieldByName("Search Path").SetEditText("/lib;/usr/lib");
  set.FieldByName("Search Path").SetEditText("/lib;/usr/lib");  // unchanged: no second call
  EXPECT_EQ(changes, 1);
  set.SavePropValues();

  // A second set with the same key and fields starts without values, so what it shows after
  // loading came from storage.
  TRegPropSet again("Library .NET");
  again.AddField("DotNetLibraryPath", "Search Path", [&](TPropField&) { ++changes; });
  again.AddField("DebugOCUILPath", "Debug OCUIL Path");
  again.LoadPropValues();
  // A field answers to its property name as well as to its caption; the test uses both.
  EXPECT_EQ(again.FieldByName("DotNetLibraryPath").GetEditText(), "/lib;/usr/lib");
  // This field was never given a value, and loading leaves it empty without an error.
  EXPECT_EQ(again.FieldByName("Debug OCUIL Path").GetEditText(), "");
  EXPECT_EQ(changes, 1);  // loading is no change
  EXPECT_THROW(again.FieldByName("Nope"), EToolsAPIError);
}

TEST_F(EnvironmentOptionsTest, AddInsAreCreatedLoadedAndUnregisteredWithTheirVariable) {
  std::string log;
  TEnvironmentOptions env;
  TAddInOptions* instance = nullptr;
  // The first function makes the add-in. The second receives it now and gets null when it is
  // unregistered, so the variable does not keep a dangling pointer.
  const int id = env.RegisterAddInOptions([&] { return std::make_unique<TRecordingAddIn>(&log); },
                                          [&](TAddInOptions* a) { instance = a; });
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(log, "create;load;");
  EXPECT_EQ(env.MakeDialog().Sheets, std::vector<std::string>{"TRecordingSheet"});
  env.BeginDeferNotifications();
  EXPECT_TRUE(env.DeferNotifications);
  env.EndDeferNotifications();
  EXPECT_FALSE(env.DeferNotifications);
  // Ending the deferral sends the notification once; nothing was sent on beginning it.
  EXPECT_EQ(log, "create;load;send;");
  env.UnregisterAddInOptions(id);
  EXPECT_EQ(instance, nullptr);
  EXPECT_EQ(log, "create;load;send;destroy;");
  EXPECT_EQ(env.AddInCount(), 0);
}

TEST_F(EnvironmentOptionsTest, EnvironmentFileTakesRegistryValuesAndClosesOnFailure) {
  TRegPropSet set("Library .NET");
  set.AddField("DotNetLibraryPath", "Search Path");
  set.FieldByName("Search Path").SetEditText("/opt/lib");
  set.SavePropValues();
  // Static, because the routine below captures nothing and could not reach ordinary locals.
  static int runs = 0;
  static bool fail = false;
  runs = 0;
  RegisterEnvSave([](TEnvFileSaver& s) {
    ++runs;
    s.UpdateEnvFile("Library .NET", "Search Path", "DotNetLibraryPath");
    // No such field was saved, so the property reads as empty later and the routine carries on.
    s.UpdateEnvFile("Library .NET", "Missing", "DotNetOther");
    if (fail) throw EToolsAPIError("failed");
  });
  SaveEnvironmentFile();
  EXPECT_EQ(runs, 1);
  com::IPtr<TMSProjectFile> f = TMSProjectFile::Open(EnvironmentFileName());
  EXPECT_EQ(f->GetProperty("DotNetLibraryPath"), "/opt/lib");
  EXPECT_EQ(f->GetProperty("DotNetOther"), "");

  // A failing routine still closes the file: the next save opens it afresh.
  fail = true;
  // The flag makes the routine throw after its updates, while the file is open for saving.
  EXPECT_THROW(SaveEnvironmentFile(), EToolsAPIError);
  fail = false;
  TEnvFileSaver* s = BeginEnvFileSave();
  s->SetProperty("DotNetBrowsingPath", "/src");
  EndEnvFileSave();
  // Opens the file anew, so the value must have reached the disk and not just the saver.
  EXPECT_EQ(TMSProjectFile::Open(EnvironmentFileName())->GetProperty("DotNetBrowsingPath"), "/src");
}
