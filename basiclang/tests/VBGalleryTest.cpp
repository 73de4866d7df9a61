/*
 * Checks the gallery's Visual Basic items from registration to the text of the modules they
 * create. The fixture starts each test without open modules and with the package's resources
 * registered, and undoes this afterwards. Tests register the gallery, select an item by its id,
 * then look up the new module by file name. Project items and file items are told apart by the
 * Application.Run line and the NewFile flag.
 */
#include <gtest/gtest.h>
#include "basiclang/VBCreators.h"
#include "basiclang/VBGallery.h"
#include "platform/host/CustomProject.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "testsupport/TestHost.h"

RTL_DECLARE_RESOURCE_TABLE(basiclang)

namespace {

using namespace basiclang;
namespace gi = host::GalleryItems;

class VbGallery : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    host::TSourceModule::CloseAll();
    host::SetStartupDir(ProjectDir);
    host::GalleryCategoryManager().Clear();
    rtl::RegisterResources(rtl::resources::basiclang());
  }
  // Modules are closed first and the base fixture goes last, so the host still stands while the
  // package's own state is released.
  void TearDown() override {
    host::TSourceModule::CloseAll();
    ReleaseTemplateFilter();
    rtl::UnregisterResources(rtl::resources::basiclang());
    host::SetStartupDir({});
    THostTest::TearDown();
  }
  // Finds the first open module with this bare file name, or null. The pointer is not owned and
  // must not be used after CloseAll.
  host::TSourceModule* Module(const std::string& name) {
    for (auto& m : host::TSourceModule::Modules())
      if (rtl::ExtractFileName(m->FileName) == name) return m.get();
    return nullptr;
  }
};

TEST_F(VbGallery, RegistersIntoTheOtherCategoryOnlyWhenItIsThere) {
  RegisterGallery();
  std::vector<std::string> listed;
  for (const auto& h : gi::NewHandlers())
    listed.push_back(h.Category->Id + "|" + h.Caption + "|" + h.IconName + "|" + h.ItemId + "|" +
                     (h.ProjectItem ? "project" : "file"));
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "Varnel.Ostrand.Other|VB.NET Console Application|NewConsoleApp|NewVBApplication|project",
                        "Varnel.Ostrand.Other|VB.NET Application|NewVBApp|NewVBWinFormsApplication|project",
                        "Varnel.Ostrand.Other|VB.NET Class Library|NewClassLibrary|NewVBAssemblyApplication|project",
                        "Varnel.Ostrand.Other|VB.NET Control Library|NewControlLibrary|NewVBControlLibraryApplication|project",
                        "Varnel.Ostrand.Other|VB.NET Windows Form|NewWinForm|NewVBWinForm|file",
                        "Varnel.Ostrand.Other|VB.NET User Control|NewUserControl|NewVBUserControl|file",
                        "Varnel.Ostrand.Other|VB.NET Class|NewVBClass|NewVBClass|file"}));
  // ResetRegistries drops the seven handlers found above. The newly made manager lacks the Other
  // category, so registering again adds nothing.
  rtl::ResetRegistries();
  host::GalleryCategoryManager() = host::TGalleryCategoryManager();
  RegisterGallery();
  EXPECT_TRUE(gi::NewHandlers().empty());
}

TEST_F(VbGallery, NewWindowsFormsApplicationBecomesTheProjectsMainAndGetsOnlyMissingReferences) {
  RegisterGallery();
  // The name is set before the item is selected, so that no file name has to be asked for.
  host::SetNewProjectFileName(ProjectDir + "/App.vbproj");
  gi::CreateItem("NewVBWinFormsApplication")->Selected(0);
  com::IPtr<host::IOTAProject> project = host::GetActiveProject();
  ASSERT_TRUE(project);
  host::TSourceModule* form = Module("WinForm1.vb");
  ASSERT_NE(form, nullptr);
  EXPECT_NE(form->Buffer.GetText().find("Public Class WinForm1\r\n    Inherits System.Windows.Forms.Form\r\n"),
            std::string::npos);
  EXPECT_NE(form->Buffer.GetText().find("Application.Run(New WinForm1())"), std::string::npos);
  EXPECT_FALSE(form->NewFile);  // a main-entry module is named
  auto custom = com::QueryIntf<host::ICustomProject>(project);
  // Without a target type of 0 the project's main is left alone.
  EXPECT_FALSE(custom->GetProjectOptions()->HasValue("Main"));

  // A project listing System.dll gets only the rest; a target type of 0 makes the form its main.
  host::TSourceModule::CloseAll();
  com::IPtr<host::TBaseProject> second(new host::TBaseProject(ProjectDir + "/Second.vbproj", VBPersonality));
  // The capitals matter: the existing entry must match System.dll regardless of case.
  second->AddFile("SYSTEM.DLL", false);
  second->Options.SetValue("TargetType", "0");
  com::IPtr<host::IProjectCreator> creator(new TVBProjectCreator(second->FileName, 0, false));
  // Calling the creator directly lets the test prepare the project's references and target type
  // first.
  creator->CreateDefaultModule(host::ProjectDocModule(second.get()));
  std::vector<std::string> entries;
  for (auto& e : second->Entries) entries.push_back(rtl::ExtractFileName(e->FileName));
  // SYSTEM.DLL keeps its place and spelling and gets no second entry; the four missing references
  // follow, and the form comes last.
  EXPECT_EQ(entries, (std::vector<std::string>{"SYSTEM.DLL", "System.Data.dll", "System.Drawing.dll",
                                               "System.Windows.Forms.dll", "System.XML.dll", "WinForm2.vb"}));
  // Main takes the form's class name, without the .vb extension.
  EXPECT_EQ(second->Options.GetValue("Main"), "WinForm2");
}

TEST_F(VbGallery, FileItemsFollowThePersonalityAndFillTheirTemplates) {
  RegisterGallery();
  UsePersonality(VBPersonality, "Proj.vbproj");
  // IsItemVisible depends on this value, as the switch to another personality in the loop shows.
  Services->Personality = VBPersonality;
  struct {
    const char* Item;
    const char* File;
    const char* Text;
  } cases[] = {
      {"NewVBWinForm", "WinForm1.vb", "Public Class WinForm1\r\n"},
      {"NewVBUserControl", "UserControl1.vb", "Inherits System.Windows.Forms.UserControl\r\n"},
      {"NewVBClass", "Class1.vb", "Public Class Class1\r\n\r\nEnd Class\r\n"},
  };
  // Each case selects an item, finds its module by the expected name and looks for a piece of the
  // filled template.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    auto item = gi::CreateItem(c.Item);
    EXPECT_TRUE(item->IsItemVisible());
    item->Selected(0);
    host::TSourceModule* m = Module(c.File);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->Buffer.GetText().find(c.Text), std::string::npos) << m->Buffer.GetText();
    // A form added as a file has no start-up code, unlike the form of a new application.
    EXPECT_EQ(m->Buffer.GetText().find("Application.Run"), std::string::npos);
    // These modules still count as new, while the main-entry module above does not.
    EXPECT_TRUE(m->NewFile);
    Services->Personality = "CSharp.Personality";
    EXPECT_FALSE(gi::CreateItem(c.Item)->IsItemVisible());
    // The next case needs the Visual Basic personality again.
    Services->Personality = VBPersonality;
  }
  // A source creator without a project has no namespace and adds no reference.
  com::IPtr<TVBClassSourceCreator> lone(new TVBClassSourceCreator(ProjectDir + "/Lone.vb", nullptr, true));
  // The class name comes from the file name: Lone.vb gives Class Lone, with no Namespace line
  // around it.
  EXPECT_EQ(lone->GetSourceFile()->GetSource(), "Public Class Lone\r\n\r\nEnd Class\r\n");
}

}  // namespace
