#include <gtest/gtest.h>
#include "platform/host/Creators.h"
#include "platform/host/ExpertFilter.h"
#include "platform/host/Gallery.h"
#include "platform/host/GalleryItems.h"
#include "platform/rtl/Resources.h"
#include "testsupport/TestHost.h"

RTL_DECLARE_RESOURCE_TABLE(hosttests)

using namespace host;
using namespace host::GalleryItems;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

const char* kPersonality = "Test.Personality";

// A file item whose creator writes "Note%d.txt" from the template "Note.txt".
class TNoteItem : public TCreatorTemplate {
public:
  std::string GetPersonality() override { return kPersonality; }
  bool IsItemVisible() override { return GetActiveProject() != nullptr; }
  com::IPtr<ISourceCreator> GetModuleCreator() override {
    std::string file = MakeUniqueModuleName("Note%d.txt", false, "", true, false);
    return com::IPtr<ISourceCreator>(
        new TBaseSourceCreator(file, GetActiveProject(), false, "TBase", "Note.txt"));
  }
};

class TRecordingProjectCreator : public TPascalProjectCreator {
public:
  using TPascalProjectCreator::TPascalProjectCreator;
  std::string GetTemplateFileName() override { return "Note.txt"; }
  void CreateDefaultModule(TDocModule* project) override {
    DefaultModuleOf() = project ? project->FileName : "none";
  }
  static std::string& DefaultModuleOf() {
    static std::string s;
    return s;
  }
};

class TAppItem : public TNewApplicationItem {
public:
  std::string GetPersonality() override { return kPersonality; }
  std::string GetFileNameMask() override { return "App%d.opr"; }
  com::IPtr<IProjectCreator> GetProjectCreator() override {
    return com::IPtr<IProjectCreator>(new TRecordingProjectCreator(GetProjectFileName()));
  }
};

class GalleryItemsTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    Templates = ProjectDir + "/../templates/Test/";
    WriteFile(Templates + "Note.txt", "note {{UnitName}} of {{Namespace?}} from {{AncestorName?}}\r\n");
    Services->TemplateDirectory = Templates;
    SetStartupDir(ProjectDir);
    auto& cat = GalleryCategoryManager().AddCategory(nullptr, "Test.New", "Test Projects");
    auto& files = GalleryCategoryManager().AddCategory(&cat, "Test.NewFiles", "New Files");
    RegisterNewHandler(cat, "App", "NEWAPP", "Test.App", ItemClass<TAppItem>(), true);
    RegisterNewHandler(files, "Note", "NEWNOTE", "Test.Note", ItemClass<TNoteItem>(), TGalleryItemOperations{gioNewFile});
  }
  void TearDown() override {
    SetStartupDir({});
    GalleryCategoryManager().Clear();
    THostTest::TearDown();
  }
  std::string Templates;
};

}  // namespace

// Items show in the gallery under their personality, as project or module
// items on their category's page, and run there only when visible.
TEST_F(GalleryItemsTest, RegisteredItemsAreGalleryItemsThatRunWhenVisible) {
  std::vector<host::TGalleryItem> items = Gallery().Items(kPersonality);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].IDString, "Test.App");
  EXPECT_EQ(items[0].Kind, gkProject);
  EXPECT_EQ(items[0].Page, "Test Projects");
  EXPECT_EQ(items[1].IDString, "Test.Note");
  EXPECT_EQ(items[1].Kind, gkModule);
  EXPECT_EQ(items[1].Page, "Test Projects/New Files");
  ASSERT_EQ(NewHandlers().size(), 2u);
  EXPECT_TRUE(NewHandlers()[1].Operations.Contains(gioNewFile));
  std::unique_ptr<GalleryItems::TGalleryItem> made = CreateItem("test.note");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Caption, "Note");
  EXPECT_EQ(CreateItem("Test.Missing"), nullptr);

  try {
    Gallery().Execute("Test.Note");
    FAIL() << "an invisible item ran";
  } catch (const EToolsAPIError& e) {
    EXPECT_NE(e.Message.find("not available"), std::string::npos) << e.Message;
  }
}

// A file item makes an unsaved module in the active project; saving writes
// it. The next one takes the next free name, also past a file on disk.
TEST_F(GalleryItemsTest, AFileItemMakesAModuleOfTheProjectThatSavingWrites) {
  com::IPtr<TProject> project = UsePersonality(kPersonality);
  Gallery().Execute("Test.Note");
  ASSERT_EQ(TSourceModule::Modules().size(), 1u);
  TSourceModule& m = *TSourceModule::Modules()[0];
  EXPECT_EQ(m.FileName, ProjectDir + "/Note1.txt");
  EXPECT_TRUE(m.NewFile);
  EXPECT_FALSE(testsupport::Exists(m.FileName));
  EXPECT_EQ(project->IndexOfModule(m.FileName), 0);
  EXPECT_EQ(SaveAllModules(), std::vector<std::string>{m.FileName});
  EXPECT_EQ(ReadFile(m.FileName), "note Note1 of Project1 from TBase\r\n");
  EXPECT_FALSE(m.NewFile);
  EXPECT_TRUE(SaveAllModules().empty());

  WriteFile(ProjectDir + "/Note2.txt", "not ours");
  Gallery().Execute("Test.Note");
  EXPECT_EQ(TSourceModule::Modules()[1]->FileName, ProjectDir + "/Note3.txt");
  EXPECT_EQ(ReadFile(ProjectDir + "/Note2.txt"), "not ours");
}

// A project item names its project from its mask in the start-up folder,
// writes the main source and the project file, opens the project, makes it
// active and lets the creator add its default modules.
TEST_F(GalleryItemsTest, AProjectItemCreatesOpensAndActivatesItsProject) {
  WriteFile(ProjectDir + "/App1.idproj", "taken");
  Gallery().Execute("Test.App");
  com::IPtr<IOTAProject> active = GetActiveProject();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->GetFileName(), ProjectDir + "/App2.idproj");
  EXPECT_EQ(ReadFile(ProjectDir + "/App2.opr"), "note App2 of  from \r\n");
  EXPECT_NE(ReadFile(ProjectDir + "/App2.idproj").find("MainSource=\"App2.opr\""), std::string::npos);
  EXPECT_EQ(TRecordingProjectCreator::DefaultModuleOf(), ProjectDir + "/App2.idproj");

  // A project file of that name that exists is never written over.
  TRecordingProjectCreator again(ProjectDir + "/App2.opr");
  EXPECT_THROW(CreateProject(ProjectDir + "/App2.opr", &again, kPersonality, "Application"), EToolsAPIError);
}

// A template is read from the template folder, else from the packages'
// resources of the same folder name; neither is an error naming it.
TEST_F(GalleryItemsTest, TemplatesComeFromTheFolderThenFromResources) {
  EXPECT_EQ(FormatTemplateFile(Templates, "Note.txt", {{"UnitName", "U"}, {"Namespace", "N"}, {"AncestorName", "A"}}),
            "note U of N from A\r\n");
  // The host tests' resource table holds "templates/Unit.PAS".
  rtl::RegisterResources(rtl::resources::hosttests());
  EXPECT_EQ(FormatTemplateFile(ProjectDir + "/templates", "unit.pas", {}), "unit %s;\r\n");
  rtl::UnregisterResources(rtl::resources::hosttests());
  try {
    FormatTemplateFile(Templates, "Missing.txt", {});
    FAIL();
  } catch (const EExpertFilterError& e) {
    EXPECT_NE(e.Message.find("Missing.txt"), std::string::npos);
  }
}

namespace {
class TRefusingNotifier : public TNotifierObject<IModuleNotifierEx> {
public:
  bool Allow = false;
  std::vector<std::string> Log;
  void Destroyed() override { Log.push_back("Destroyed"); }
  void Modified() override { Log.push_back("Modified"); }
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const std::string& n) override { Log.push_back("Renamed " + rtl::ExtractFileName(n)); }
  bool AllowSave() override { return Allow; }
  int GetOverwriteFileNameCount() override { return 0; }
  std::string GetOverwriteFileName(int) override { return {}; }
  void SetSaveFileName(const std::string&) override {}
};
}  // namespace

// Notifiers hear of changes and renames, may refuse a save, and are told
// when the module closes; a removed one hears nothing more.
TEST_F(GalleryItemsTest, ModuleNotifiersHearChangesAndMayRefuseASave) {
  TSourceModule* m = TSourceModule::OpenFile(ProjectDir + "/a.txt", false, false, nullptr);
  com::IPtr<TRefusingNotifier> n(new TRefusingNotifier);
  com::IPtr<TRefusingNotifier> other(new TRefusingNotifier);
  com::IPtr<IOTAModuleNotifiers> faces = com::QueryIntf<IOTAModuleNotifiers>(m->GetModuleIntf());
  ASSERT_TRUE(faces);
  int index = faces->AddNotifier(Face<IOTANotifier>(n.get()).get());
  int otherIndex = faces->AddNotifier(Face<IOTANotifier>(other.get()).get());
  m->Buffer.Lines.Add("x");
  m->Modified();
  EXPECT_FALSE(m->Save(false, true));
  EXPECT_FALSE(testsupport::Exists(ProjectDir + "/a.txt"));
  n->Allow = other->Allow = true;
  m->Rename(ProjectDir + "/b.txt");
  EXPECT_TRUE(m->Save(false, true));
  EXPECT_EQ(ReadFile(ProjectDir + "/b.txt"), "x\r\n");
  faces->RemoveNotifier(otherIndex);
  EXPECT_EQ(m->NotifierCount(), 1);
  TSourceModule::CloseAll();
  EXPECT_EQ(n->Log, (std::vector<std::string>{"Modified", "Renamed b.txt", "Destroyed"}));
  EXPECT_EQ(other->Log, (std::vector<std::string>{"Modified", "Renamed b.txt"}));
  (void)index;
}
