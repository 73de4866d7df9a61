/*
 * Tests the gallery items that create C# projects and files, and the creators behind them. A test
 * registers the items, picks one by its id or builds a form creator directly, then looks at the
 * open modules, their buffers, the project's entries and the disk. Modules, template resources,
 * the startup folder and the event handler are shared by the whole process, so the fixture sets
 * them up and clears them around each test. The "Partial Classes" setting decides whether a form's
 * designer code goes into a separate design file.
 */
#include <gtest/gtest.h>
#include "platform/host/AppSettings.h"
#include "platform/host/CustomProject.h"
#include "platform/host/ProjectMarkers.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "sharplang/CSCreators.h"
#include "sharplang/CSGallery.h"
#include "sharplang/CSPartialClasses.h"
#include "testsupport/CompileCheck.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

// Makes the template table known here under the name rtl::resources::sharplang(), which SetUp
// registers and TearDown removes again.
RTL_DECLARE_RESOURCE_TABLE(sharplang)

namespace {

using namespace sharplang;
namespace gi = host::GalleryItems;

// A C# project that is (or is not) a Windows Forms project.
class TTestCsProject : public host::TBaseProject {
public:
  TTestCsProject(const std::string& fileName, bool winForms)
      : TBaseProject(fileName, CSharpPersonality), FWinForms(winForms) {}

protected:
  // Answers the marker query only for a Windows Forms project and leaves the rest to the base
  // class. AddRef is needed because the caller receives a reference of its own and will release
  // it.
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override {
    if (FWinForms && iid == host::IWinFormsProjectMarker::IID) {
      *obj = static_cast<host::IOTAProject*>(this);
      AddRef();
      return com::S_OK;
    }
    return TBaseProject::QueryUnknownInterface(iid, obj);
  }

private:
  bool FWinForms;
};

// Keeps the process-wide state of one test from reaching the next, and offers helpers that look up
// modules and project entries by bare file name.
class CsGallery : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    // The module list outlives a test, so leftovers are closed before new ones are looked up by
    // name.
    host::TSourceModule::CloseAll();
    host::SetStartupDir(ProjectDir);
    AddCsGauntletHandler();
    // The package's templates, as its load registers them.
    rtl::RegisterResources(rtl::resources::sharplang());
  }
  void TearDown() override {
    // Modules go first, while the handler and the templates are still registered.
    host::TSourceModule::CloseAll();
    RemoveCsGauntletHandler();
    rtl::UnregisterResources(rtl::resources::sharplang());
    host::SetStartupDir({});
    THostTest::TearDown();
  }
  // The two values differ in case on purpose of neither test: what matters is that "true" turns
  // design files on and "False" turns them off.
  void SetPartialClasses(bool on) {
    auto ini = host::AppIniFile();
    ini->WriteString("Form Design", "Partial Classes", on ? "true" : "False");
    ini->UpdateFile();
  }
  // An open C# project of the test's folder, active under the C# personality.
  com::IPtr<TTestCsProject> UseCsProject(bool winForms) {
    // Callers may drop the returned pointer; the tests that do so go on using the project through
    // Services->ActiveProject.
    com::IPtr<TTestCsProject> p(new TTestCsProject(ProjectDir + "/Lib.csproj", winForms));
    Services->ActiveProject = p.get();
    Services->Personality = CSharpPersonality;
    return p;
  }
  // Compares without the folder and returns the first match, or null if no such module is open.
  // The module list keeps ownership.
  host::TSourceModule* Module(const std::string& name) {
    for (auto& m : host::TSourceModule::Modules())
      if (rtl::ExtractFileName(m->FileName) == name) return m.get();
    return nullptr;
  }
  // Lists entries in project order and marks a dependent one with its parent, as in
  // "WinForm2.Design.cs < WinForm2.cs". A project without the file entry interface gives an empty
  // list.
  static std::vector<std::string> EntryNames(host::IOTAProject* project) {
    std::vector<std::string> r;
    auto files = com::QueryIntf<host::ICustomProjectGroupProject>(project);
    for (int i = 0; files && i < files->GetFileEntryCount(); ++i) {
      auto* e = files->GetFileEntry(i);
      r.push_back(rtl::ExtractFileName(e->FileName) + (e->DependentUpon.empty() ? "" : " < " + rtl::ExtractFileName(e->DependentUpon)));
    }
    return r;
  }
};

TEST_F(CsGallery, RegistersItsItemsInOrder) {
  RegisterGallery();
  std::vector<std::string> listed;
  // Builds one line per handler. The form operation is tested before the file operation, so a
  // handler with both would be listed as "{2}".
  for (const auto& h : gi::NewHandlers())
    listed.push_back(h.Category->Id + "|" + h.Caption + "|" + h.IconName + "|" + h.ItemId + "|" +
                     (h.ProjectItem                                 ? "project"
                      : h.Operations.Contains(gi::gioNewForm) ? "{2}"
                      : h.Operations.Contains(gi::gioNewFile) ? "{1}"
                                                              : "{}"));
  const std::vector<std::string> expected = {
      "Varnel.CSharp.New|Console Application|NewConsoleApp|NewC#Application|project",
      "Varnel.CSharp.New|Class Library|NewClassLibrary|NewC#AssemblyApplication|project",
      "Varnel.CSharp.New|Control Library|NewControlLibrary|NewC#ControlLibraryApplication|project",
      "Varnel.CSharp.NewFiles|Windows Form|NewWinForm|NewC#WinForm|{2}",
      "Varnel.CSharp.New|Application|NewCSharpApp|NewC#WinFormsApplication|project",
      "Varnel.CSharp.NewFiles|User Control|NewUserControl|NewC#UserControl|{2}",
      "Varnel.CSharp.NewFiles|Class|NewCSharpClass|NewC#Class|{1}",
  };
  // The order is part of the check: the handlers must come in exactly this sequence, with form and
  // file items between the project items.
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(host::GalleryCategoryManager().FindCategory("Varnel.CSharp.NewFiles")->Parent->Id, "Varnel.CSharp.New");
}

TEST_F(CsGallery, NewWinFormsApplicationMakesTheFormItsDesignFileAndAHiddenAssemblyInfo) {
  SetPartialClasses(true);
  RegisterGallery();
  // These files take the number 1 for both names, so the new files must be numbered 2 and these
  // must stay untouched.
  testsupport::WriteFile(ProjectDir + "/WinForm1.cs", "// not ours\n");
  testsupport::WriteFile(ProjectDir + "/AssemblyInfo1.cs", "// not ours\n");
  host::SetNewProjectFileName(ProjectDir + "/App.csproj");
  gi::CreateItem("NewC#WinFormsApplication")->Selected(0);

  com::IPtr<host::IOTAProject> project = host::GetActiveProject();
  ASSERT_TRUE(project);
  EXPECT_EQ(project->GetFileName(), ProjectDir + "/App.csproj");
  host::TSourceModule* form = Module("WinForm2.cs");
  ASSERT_NE(form, nullptr);
  // With partial classes on, the design file is not a module of its own but a further buffer of
  // the form's module.
  ASSERT_EQ(form->SourceBuffers.size(), 1u);
  EXPECT_EQ(form->SourceBuffers[0]->FileName, ProjectDir + "/WinForm2.Design.cs");
  // The design entry depends on the form's file and stands before it in the list.
  EXPECT_EQ(EntryNames(project.get()), (std::vector<std::string>{"System.dll", "System.Data.dll", "System.Drawing.dll", "System.Windows.Forms.dll", "System.XML.dll", "WinForm2.Design.cs < WinForm2.cs", "WinForm2.cs"}));
  ASSERT_NE(Module("AssemblyInfo2.cs"), nullptr);
  EXPECT_TRUE(Module("AssemblyInfo2.cs")->SourceBuffers.empty());
  // Only the form is shown. The assembly info is an open module too, yet no Show call is made for
  // it, which is what hidden means here.
  EXPECT_EQ(Services->Calls, (std::vector<std::string>{"Show " + ProjectDir + "/WinForm2.cs"}));

  const std::string text = form->Buffer.GetText();
  // The namespace comes from the project file's name, App.csproj.
  EXPECT_NE(text.find("namespace App\r\n"), std::string::npos);
  EXPECT_NE(text.find("public partial class WinForm2 : System.Windows.Forms.Form\r\n"), std::string::npos);
  EXPECT_NE(text.find("Application.Run(new WinForm2());"), std::string::npos);
  const std::string design = form->SourceBuffers[0]->Buffer.GetText();
  EXPECT_NE(design.find("\tpartial class WinForm2\r\n"), std::string::npos);
  EXPECT_NE(design.find("private void InitializeComponent()"), std::string::npos);
  // The method must be in the design half only; with a copy in both halves the class would not
  // compile.
  EXPECT_EQ(text.find("private void InitializeComponent()"), std::string::npos);

  // Puts the buffers on disk, where the compiler run below needs them.
  host::SaveAllModules();
  for (const char* f : {"WinForm2.cs", "WinForm2.Design.cs", "AssemblyInfo2.cs"})
    EXPECT_TRUE(testsupport::Exists(ProjectDir + "/" + f)) << f;
  EXPECT_EQ(testsupport::ReadFile(ProjectDir + "/WinForm1.cs"), "// not ours\n");

  // The new project builds with the C# compiler.
  const std::string mcs = testsupport::FindTool("mcs");
  // Skips only the build. The checks above have already run and still count.
  if (mcs.empty()) GTEST_SKIP() << "mcs is not installed";
  // Both halves of the form go into one compile, since a partial class cannot be spread over two
  // assemblies.
  auto r = testsupport::RunProgram({mcs, "-target:winexe", "-r:System.Windows.Forms.dll", "-r:System.Drawing.dll",
                                    "-r:System.Data.dll", "-out:" + ProjectDir + "/App.exe", ProjectDir + "/WinForm2.cs",
                                    ProjectDir + "/WinForm2.Design.cs", ProjectDir + "/AssemblyInfo2.cs"},
                                   {.WorkDir = {}, .Input = "/dev/null", .MergeErr = true});
  EXPECT_EQ(r.Status, 0) << r.Out;
}

TEST_F(CsGallery, ProjectKindsMakeTheirFirstFile) {
  SetPartialClasses(false);
  // Absent lists what must not appear: a class library has no Main and no ancestor, and with
  // partial classes off the forms are not partial.
  struct {
    const char* Item;
    const char* File;
    std::vector<std::string> Present, Absent;
  } cases[] = {
      {"NewC#AssemblyApplication", "Class1.cs", {"public class Class1\r\n"}, {"Main(", " : "}},
      {"NewC#Application", "Class1.cs", {"class Class1\r\n", "static void Main(string[] args)"}, {}},
      {"NewC#ControlLibraryApplication", "UserControl1.cs",
       {"public class UserControl1 : System.Windows.Forms.UserControl\r\n", "private void InitializeComponent()"},
       {"partial"}},
      {"NewC#WinFormsApplication", "WinForm1.cs",
       {"public class WinForm1 : System.Windows.Forms.Form\r\n", "private void InitializeComponent()"}, {"partial"}},
  };
  RegisterGallery();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    // The cases share names such as Class1.cs and AssemblyInfo1.cs, so a module left open would be
    // found in place of the new one.
    host::TSourceModule::CloseAll();
    // A fresh folder for each case, p1 to p4, lets the file numbers start at 1 again.
    const std::string dir = ProjectDir + "/p" + rtl::IntToStr(++n);
    ASSERT_TRUE(rtl::ForceDirectories(dir));
    host::SetNewProjectFileName(dir + "/Proj.csproj");
    gi::CreateItem(c.Item)->Selected(0);
    host::TSourceModule* m = Module(c.File);
    ASSERT_NE(m, nullptr);
    // Without partial classes no design buffer is made, and InitializeComponent stands in the main
    // file.
    EXPECT_TRUE(m->SourceBuffers.empty());
    const std::string text = m->Buffer.GetText();
    // The class lines searched for include their line end, so "public class Class1\r\n" is not
    // found if an ancestor follows the name.
    for (const std::string& s : c.Present) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    for (const std::string& s : c.Absent) EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
    EXPECT_NE(Module("AssemblyInfo1.cs"), nullptr);
  }
}

TEST_F(CsGallery, ADesignFileOnDiskOrInTheProjectIsNeverWrittenOver) {
  SetPartialClasses(true);
  com::IPtr<TTestCsProject> project = UseCsProject(true);
  testsupport::WriteFile(ProjectDir + "/WinForm1.Design.cs", "// the user's\n");
  com::IPtr<TCsWinFormSourceCreator> creator(new TCsWinFormSourceCreator(
      ProjectDir + "/WinForm1.cs", project.get(), false, {}, "WinFormTemplate.cs", true, "WinForm1"));
  try {
    // Nothing needs deleting when this throws, as C++ frees the storage of an object whose
    // constructor fails.
    new host::TSourceModule(creator.get(), host::ActiveProjectDocModule(), {});
    FAIL() << "no error";
  } catch (const host::EToolsAPIError& e) {
    EXPECT_EQ(e.Message, "Design file " + ProjectDir + "/WinForm1.Design.cs already exists");
  }
  EXPECT_EQ(testsupport::ReadFile(ProjectDir + "/WinForm1.Design.cs"), "// the user's\n");
  // A failed creation must leave no half-made module in the list.
  EXPECT_TRUE(host::TSourceModule::Modules().empty());
  // The creator must still hold the names it was given, because it is used for a second attempt
  // below.
  EXPECT_EQ(creator->FileName, ProjectDir + "/WinForm1.cs");
  EXPECT_EQ(creator->TemplateFile, "WinFormTemplate.cs");

  // Known to the project only.
  std::remove((ProjectDir + "/WinForm1.Design.cs").c_str());
  // The file is gone from disk by now, so the project entry alone must stop the creation.
  project->AddFile(ProjectDir + "/WinForm1.Design.cs", true);
  EXPECT_THROW(new host::TSourceModule(creator.get(), host::ActiveProjectDocModule(), {}), host::EToolsAPIError);
  EXPECT_EQ(creator->FileName, ProjectDir + "/WinForm1.cs");
}

TEST_F(CsGallery, RenamingTheFormRenamesItsDesignFile) {
  SetPartialClasses(true);
  com::IPtr<TTestCsProject> project = UseCsProject(true);
  com::IPtr<host::ISourceCreator> creator(new TCsWinFormSourceCreator(
      ProjectDir + "/Form1.cs", project.get(), false, {}, "WinFormTemplate.cs", true, "Form1"));
  auto* form = new host::TSourceModule(creator.get(), host::ActiveProjectDocModule(), {});
  // Saved first, so that there are files on disk for the rename to move.
  form->Save(false, true);
  ASSERT_TRUE(testsupport::Exists(ProjectDir + "/Form1.Design.cs"));
  form->Rename(ProjectDir + "/Main.cs");
  // The entry follows to the new name and so does its parent, as the design file must go on
  // depending on the renamed form.
  EXPECT_EQ(EntryNames(project.get()), (std::vector<std::string>{"System.dll", "System.Data.dll", "System.Drawing.dll", "System.Windows.Forms.dll", "System.XML.dll", "Main.Design.cs < Main.cs", "Main.cs"}));
  EXPECT_EQ(form->SourceBuffers[0]->FileName, ProjectDir + "/Main.Design.cs");
  EXPECT_TRUE(testsupport::Exists(ProjectDir + "/Main.Design.cs"));
  EXPECT_FALSE(testsupport::Exists(ProjectDir + "/Form1.Design.cs"));

  // A form opened from disk brings its design file along.
  form->Save(false, true);
  // Closing drops the buffers, so the text checked below must have been read from disk.
  host::TSourceModule::CloseAll();
  host::TSourceModule* opened = host::TSourceModule::OpenFile(ProjectDir + "/Main.cs", false, false, nullptr);
  ASSERT_EQ(opened->SourceBuffers.size(), 1u);
  // The class is still called Form1: renaming changes the file names, not the code inside.
  EXPECT_NE(opened->SourceBuffers[0]->Buffer.GetText().find("partial class Form1"), std::string::npos);
}

TEST_F(CsGallery, FileItemsNeedACSharpProjectAndFormsAWindowsFormsOne) {
  RegisterGallery();
  // Plain and WinForms give the expected visibility in a C# project without and with Windows
  // Forms. With no project, or under another personality, all three items are hidden.
  struct {
    const char* Item;
    bool Plain, WinForms;
  } cases[] = {{"NewC#WinForm", false, true}, {"NewC#UserControl", false, true}, {"NewC#Class", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    Services->ActiveProject = nullptr;
    EXPECT_FALSE(gi::CreateItem(c.Item)->IsItemVisible());
    UseCsProject(false);
    EXPECT_EQ(gi::CreateItem(c.Item)->IsItemVisible(), c.Plain);
    UseCsProject(true);
    EXPECT_EQ(gi::CreateItem(c.Item)->IsItemVisible(), c.WinForms);
    // The Windows Forms project stays active here, so only the personality can hide the item. The
    // next UseCsProject call sets it back.
    Services->Personality = "VB.Personality";
    EXPECT_FALSE(gi::CreateItem(c.Item)->IsItemVisible());
  }
  // A class of a file item has no main entry and names no ancestor.
  UseCsProject(true);
  // An empty file is enough to take the name, so the new class becomes Class2.
  testsupport::WriteFile(ProjectDir + "/Class1.cs", "");
  gi::CreateItem("NewC#Class")->Selected(0);
  host::TSourceModule* m = Module("Class2.cs");
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->Buffer.GetText().find("public class Class2\r\n"), std::string::npos);
  // No System.Drawing or System.Windows.Forms entry appears, unlike after creating a form.
  EXPECT_EQ(EntryNames(Services->ActiveProject.get()),
            (std::vector<std::string>{"System.dll", "System.Data.dll", "System.XML.dll", "Class2.cs"}));
}

}  // namespace
