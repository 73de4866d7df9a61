// The configuration and licensed-controls files of a managed Pascal
// project, as the host's managed tools API reaches them.
#include <gtest/gtest.h>
#include "ovmanaged/OrvaneDotNetProjectFiles.h"
#include "testsupport/TestHost.h"

using namespace ovmanaged;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Gives each test an active project and the object that manages its configuration and licence
// files. The project's name points into the test folder, but the project file itself is not
// written here.
class ProjectFiles : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    Project = com::IPtr<host::TBaseProject>(new host::TBaseProject(ProjectDir + "/Project1.oproj",
                                                                    "OrvaneDotNet.Personality"));
    Services->ActiveProject = com::IPtr<host::IOTAProject>(Project.get());
    Files = com::IPtr<TOrvaneDotNetProjectFiles>(new TOrvaneDotNetProjectFiles(Project.get()));
  }
  void TearDown() override {
    // Modules opened through Files carry notifiers it placed on them, so they are closed while
    // Files and Project still exist. After that the references go in the reverse order of SetUp.
    host::TSourceModule::CloseAll();
    Files = nullptr;
    Services->ActiveProject = nullptr;
    Project = nullptr;
    THostTest::TearDown();
  }
  // Lists a file in the project without creating it on disk. The container id decides whether it
  // counts as configuration or licence file. The project owns the entry, so the reference ends
  // when the entries are cleared.
  host::TCustomFileEntry& Entry(const std::string& name, const char* container) {
    return Project->AddEntry(std::make_unique<host::TCustomFileEntry>(name, container));
  }
  size_t ModuleCount() { return host::TSourceModule::Modules().size(); }
  com::IPtr<host::TBaseProject> Project;
  com::IPtr<TOrvaneDotNetProjectFiles> Files;
};

}  // namespace

TEST_F(ProjectFiles, ConfigurationTextIsReadAndWrittenThroughItsModule) {
  // Without an entry nothing is read and nothing is made.
  std::string text = "x";
  // The text starts as "x", so an empty result shows that the call cleared it rather than left it
  // alone.
  EXPECT_EQ(Files->ReadProjectConfigData(text), com::S_OK);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ModuleCount(), 0u);

  // Without an entry, beside an "app.config" that is not the project's, a
  // write makes "app1.config".
  WriteFile(ProjectDir + "/app.config", "foreign");
  EXPECT_EQ(Files->WriteProjectConfigData("<configuration/>\r\n"), com::S_OK);
  ASSERT_EQ(ModuleCount(), 1u);
  EXPECT_EQ(host::TSourceModule::Modules()[0]->FileName, ProjectDir + "/app1.config");
  EXPECT_EQ(ReadFile(ProjectDir + "/app1.config"), "<configuration/>\r\n");  // the project is saved: so is it
  EXPECT_EQ(ReadFile(ProjectDir + "/app.config"), "foreign");
  // The second write finds the module made by the first and reuses it, so the count stays at 1 and
  // no app2.config appears.
  EXPECT_EQ(Files->WriteProjectConfigData("<configuration>2</configuration>\r\n"), com::S_OK);
  EXPECT_EQ(ModuleCount(), 1u);

  // An entry whose file is missing and not open gets a module of its name.
  Entry(ProjectDir + "/web.config", ConfigurationContainerId);
  EXPECT_EQ(Files->WriteProjectConfigData("<web/>\r\n"), com::S_OK);
  EXPECT_EQ(host::TSourceModule::Modules().back()->FileName, ProjectDir + "/web.config");
  // The read follows the write to web.config, not to the app1.config made earlier.
  EXPECT_EQ(Files->ReadProjectConfigData(text), com::S_OK);
  EXPECT_EQ(text, "<web/>\r\n");
  EXPECT_EQ(ReadFile(ProjectDir + "/web.config"), "<web/>\r\n");

  // Only configuration entries named "app..." or "web..." count.
  com::IPtr<host::TBaseProject> other(new host::TBaseProject(ProjectDir + "/P2.oproj", "OrvaneDotNet.Personality"));
  // Two near misses: "my.config" has the right container but the wrong name, and "App.Config" has
  // a fitting name but sits in the "File" container.
  other->AddEntry(std::make_unique<host::TCustomFileEntry>(ProjectDir + "/my.config", ConfigurationContainerId));
  other->AddEntry(std::make_unique<host::TCustomFileEntry>(ProjectDir + "/App.Config", "File"));
  com::IPtr<TOrvaneDotNetProjectFiles> files(new TOrvaneDotNetProjectFiles(other.get()));
  EXPECT_EQ(files->GetConfigurationEntry(), nullptr);
}

TEST_F(ProjectFiles, LicensedControlsAreListedOnceAndItemsAreBoundsChecked) {
  int count = -1;
  std::string name = "x";
  // With no licence entry the calls succeed and change nothing: the count is 0, item 0 is an empty
  // string rather than an error, and Clear makes no module.
  EXPECT_EQ(Files->Get_LicensedControlCount(count), com::S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Files->Get_Item(0, name), com::S_OK);
  EXPECT_EQ(name, "");
  EXPECT_EQ(Files->Clear(), com::S_OK);
  EXPECT_EQ(ModuleCount(), 0u);

  Entry(ProjectDir + "/licenses.licx", LicXContainerId);
  WriteFile(ProjectDir + "/licenses.licx", "Acme.Grid, Acme\r\n");
  // The file starts with one control. Acme.Chart is added once, its repeat is ignored, and
  // "acme.grid, acme" matches the first line regardless of case, so the count is 2. Duplicates
  // still return S_OK.
  EXPECT_EQ(Files->AddLicensedControl("Acme.Chart, Acme"), com::S_OK);
  EXPECT_EQ(Files->AddLicensedControl("Acme.Chart, Acme"), com::S_OK);
  EXPECT_EQ(Files->AddLicensedControl("acme.grid, acme"), com::S_OK);
  EXPECT_EQ(Files->Get_LicensedControlCount(count), com::S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Files->Get_Item(1, name), com::S_OK);
  EXPECT_EQ(name, "Acme.Chart, Acme");
  // With two controls the valid indexes are 0 and 1, so the count itself is already out of range,
  // as is -1.
  EXPECT_EQ(Files->Get_Item(2, name), com::E_INVALIDARG);
  EXPECT_EQ(Files->Get_Item(-1, name), com::E_INVALIDARG);
  // Unlike a configuration write, an added control stays in the module's buffer. The file is
  // written when the project's notifier hears that the project was saved.
  EXPECT_TRUE(host::TSourceModule::Modules()[0]->GetModified());
  Files->ProjectNotifier()->AfterSave();
  EXPECT_EQ(ReadFile(ProjectDir + "/licenses.licx"), "Acme.Grid, Acme\r\nAcme.Chart, Acme\r\n");
  EXPECT_EQ(Files->Clear(), com::S_OK);
  EXPECT_EQ(Files->Get_LicensedControlCount(count), com::S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(ProjectFiles, AMissingLicenceFileIsMadeAnewAndReported) {
  Entry(ProjectDir + "/licenses.licx", LicXContainerId);
  // The entry alone is enough: the call succeeds with a fresh module, and the absent file is only
  // mentioned in a message.
  EXPECT_EQ(Files->AddLicensedControl("Acme.Grid, Acme"), com::S_OK);
  ASSERT_EQ(ModuleCount(), 1u);
  bool reported = false;
  for (const std::string& m : Services->Messages)
    reported = reported || m.find("licenses.licx does not exist") != std::string::npos;
  EXPECT_TRUE(reported);
}

// A new project's files wait for the project's first save under its name:
// moved into a new folder (the licence file) or given up as new (the
// configuration file), and renumbered where the name is taken.
TEST_F(ProjectFiles, FilesOfANewProjectFollowItsFirstSave) {
  // In another folder the configuration file stays where it was and the licence file moves into B.
  // In the same folder a taken app.config becomes app1.config, while the licence file, whose name
  // is free, keeps it.
  struct Case {
    bool sameFolder;
    const char* configAfter;  // the configuration module's name after the rename
    bool configNew;
    const char* licenceAfter;
    bool licenceNew;
  } cases[] = {
      {false, "app.config", false, "B/licenses.licx", false},
      {true, "app1.config", false, "licenses.licx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sameFolder ? "same folder" : "another folder");
    // Both rounds use the same Project and Files, so open modules and entries of the first must go
    // before the second begins.
    host::TSourceModule::CloseAll();
    Project->Entries.clear();
    // Marking the project's own module as new is what makes the files below wait instead of being
    // saved at once.
    host::ProjectDocModule(Project.get())->NewFile = true;
    Entry(ProjectDir + "/app.config", ConfigurationContainerId);
    Entry(ProjectDir + "/licenses.licx", LicXContainerId);
    std::string ignored;
    ASSERT_EQ(Files->WriteProjectConfigData("<configuration/>\r\n"), com::S_OK);
    ASSERT_EQ(Files->AddLicensedControl("Acme.Grid, Acme"), com::S_OK);
    // The configuration was written first, so it is module 0 and the licence file 1. The pointers
    // stay good through the rename, which changes these modules rather than replacing them.
    host::TSourceModule* config = host::TSourceModule::Modules()[0].get();
    host::TSourceModule* licence = host::TSourceModule::Modules()[1].get();
    EXPECT_TRUE(config->NewFile);
    EXPECT_FALSE(config->Save(false, true)) << "a new module's save is refused";
    EXPECT_FALSE(Exists(ProjectDir + "/app.config"));

    // The clash is created only after the module has its name, so the renumbering has to happen
    // during the rename.
    if (c.sameFolder) WriteFile(ProjectDir + "/app.config", "taken");
    std::string newProject = c.sameFolder ? ProjectDir + "/Mine.oproj" : ProjectDir + "/B/Mine.oproj";
    // Stands in for the project's first save under its chosen name.
    Files->ProjectNotifier()->ModuleRenamed(newProject);
    EXPECT_EQ(config->FileName, ProjectDir + "/" + c.configAfter);
    EXPECT_EQ(config->NewFile, c.configNew);
    EXPECT_EQ(licence->FileName, ProjectDir + "/" + c.licenceAfter);
    EXPECT_EQ(licence->NewFile, c.licenceNew);
    // Entry 1 is the licence file, added second above.
    EXPECT_EQ(Project->Entries[1]->FileName, licence->FileName) << "the entry follows its module";
    // Whichever round left an app.config behind, it has to go: the next round checks that the file
    // doesn't exist before the rename.
    if (Exists(ProjectDir + "/app.config")) rtl::DeleteFile(ProjectDir + "/app.config");
  }
}

// A module's notifier goes with the module and asks nothing after that.
TEST_F(ProjectFiles, SubModuleNotifiersUnregisterWhenTheirModuleCloses) {
  Entry(ProjectDir + "/app.config", ConfigurationContainerId);
  ASSERT_EQ(Files->WriteProjectConfigData("<configuration/>\r\n"), com::S_OK);
  host::TSourceModule* config = host::TSourceModule::Modules()[0].get();
  // One write puts exactly one notifier on the module.
  EXPECT_EQ(config->NotifierCount(), 1);
  // This destroys the module, so config must not be used from here on. Files is still alive and
  // has to cope with the module going first.
  host::TSourceModule::CloseAll();
  EXPECT_EQ(ModuleCount(), 0u);
}
