// The managed Pascal personality's gallery: what it registers, what each
// item shows when, and what the items and creators make.
#include <gtest/gtest.h>
#include "ovmanaged/PasDotNetCreators.h"
#include "platform/host/Gallery.h"
#include "platform/host/Package.h"
#include "platform/host/ProjectMarkers.h"
#include "testsupport/TestHost.h"

// The entry point of the package linked into this test. LoadLinked takes its information directly,
// so no shared library is loaded here.
extern "C" const host::TPackageInfo* IdePackageInfo();

using namespace ovmanaged::PasDotNetCreators;
using testsupport::ReadFile;

namespace {

const char* kId = "OrvaneDotNet.Personality";

// A project that answers the kind markers it is given.
class TMarkedProject : public host::TBaseProject,
                       public host::IVCLFormsProjectMarker,
                       public host::IWinFormsProjectMarker,
                       public host::ILibraryProjectMarker,
                       public host::IPackageRequiresSupport {
public:
  // The letters choose the project's kind: "WP" is a WinForms project that also takes package
  // requirements, and "" is a project of no special kind.
  TMarkedProject(std::string fileName, std::string markers)
      : host::TBaseProject(std::move(fileName), kId), Markers(std::move(markers)) {}
  std::string Markers;  // letters: V, W, L, P (package requirements)
  std::vector<std::string> Requires;
  // The class implements all four interfaces, so a plain cast would always succeed; the letters
  // take effect only through this query. With "WP" the WinForms and requirements interfaces are
  // answered, and the VCL and library ones get E_NOINTERFACE. A successful answer adds a
  // reference, which the caller must release. Other ids go to the base project.
  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override {
    auto answer = [&](char letter, void* face) {
      if (Markers.find(letter) == std::string::npos) return com::E_NOINTERFACE;
      *obj = face;
      AddRef();
      return com::S_OK;
    };
    if (iid == host::IVCLFormsProjectMarker::IID) return answer('V', static_cast<host::IVCLFormsProjectMarker*>(this));
    if (iid == host::IWinFormsProjectMarker::IID) return answer('W', static_cast<host::IWinFormsProjectMarker*>(this));
    if (iid == host::ILibraryProjectMarker::IID) return answer('L', static_cast<host::ILibraryProjectMarker*>(this));
    if (iid == host::IPackageRequiresSupport::IID) return answer('P', static_cast<host::IPackageRequiresSupport*>(this));
    return host::TBaseProject::QueryInterface(iid, obj);
  }
  // Each inherited interface declares its own AddRef and Release. These overrides send them all to
  // the single count in TBaseProject, so the object's life doesn't depend on which interface a
  // caller holds.
  uint32_t AddRef() override { return host::TBaseProject::AddRef(); }
  uint32_t Release() override { return host::TBaseProject::Release(); }
  // The requirement calls are only recorded, in order, for the tests to compare.
  void AddWinFormsRequires() override { Requires.push_back("WinForms"); }
  void AddVCLFormsRequires() override { Requires.push_back("VCLForms"); }
};

// Runs the gallery inside a test host with the package linked in. The start-up folder is set to
// the project folder, since new packages and libraries take their names from there, and it is
// cleared again because it is not part of the fixture object.
class Gallery : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    LoadLinked(IdePackageInfo());
    host::SetStartupDir(ProjectDir);
  }
  void TearDown() override {
    host::SetStartupDir({});
    THostTest::TearDown();
  }
  // An active project of the personality with those markers, or none.
  TMarkedProject* Activate(const char* markers, const std::string& name = "Project1.oproj") {
    if (!markers) {
      Services->ActiveProject = nullptr;
      return nullptr;
    }
    // The active-project reference keeps the new project alive. The raw pointer returned is
    // therefore good only until the next Activate call or the end of the test.
    auto* p = new TMarkedProject(ProjectDir + "/" + name, markers);
    Services->ActiveProject = com::IPtr<host::IOTAProject>(static_cast<host::IOTAProject*>(p));
    return p;
  }
  // Builds the list from fresh items on every call, as visibility depends on the current project
  // and personality. Project items are left out by their class, and the captions of the rest are
  // joined in registration order, as in "Unit,VCL Component".
  std::string VisibleItems() {
    std::string r;
    for (const auto& h : host::GalleryItems::NewHandlers()) {
      auto item = host::GalleryItems::CreateItem(h.ItemId);
      if (item->IsItemVisible() && dynamic_cast<host::GalleryItems::TNewProjectItem*>(item.get()) == nullptr)
        r += (r.empty() ? "" : ",") + h.Caption;
    }
    return r;
  }
};

}  // namespace

TEST_F(Gallery, RegistersItsCategoriesAndItemsInOrder) {
  auto handlers = host::GalleryItems::NewHandlers();
  std::vector<std::string> ids;
  for (auto& h : handlers) ids.push_back(h.ItemId);
  EXPECT_EQ(ids, (std::vector<std::string>{
                     "NewOrvaneDotNetConsoleApp", "NewOrvaneDotNetGuiApp", "NewOrvaneDotNetPackageApp",
                     "NewOrvaneDotNetLibraryApp", "NewO4ONETClass", "NewDotNetUnit", "NewVCLForm", "NewVCLFrame",
                     "NewDotNetVCLDataModule", "NewVCLComponent", "NewO4ONETComponent", "NewO4ONETAssemblyInfo",
                     "NewO4ONETResXFile"}));
  // Handlers 0 to 3 are the project items and 4 onwards the file items, so 0 and 4 stand for their
  // categories. The file category must hang under the project one.
  EXPECT_EQ(handlers[0].Category->Id, "Varnel.Orvane.NET.New");
  EXPECT_EQ(handlers[4].Category->Id, "Varnel.Orvane.NET.NewFiles");
  EXPECT_EQ(handlers[4].Category->Parent, handlers[0].Category);
  EXPECT_TRUE(handlers[6].Operations.Contains(host::GalleryItems::gioNewForm));
  EXPECT_TRUE(host::GalleryItems::FindProjFormTemplateClass(kId) != nullptr);
  // Find takes an id alone, or a caption together with a personality: "AssemblyInfo File" is the
  // caption of NewO4ONETAssemblyInfo.
  EXPECT_EQ(host::Gallery().Find("NewOrvaneDotNetPackageApp").Kind, host::gkProject);
  EXPECT_EQ(host::Gallery().Find("AssemblyInfo File", kId).Kind, host::gkModule);
}

// Which file items show, by the active project's kind and the current
// personality.
TEST_F(Gallery, FileItemsShowByProjectKindAndPersonality) {
  // A null marker string means no project at all, while "" means a project without any marker. The
  // two give different lists: without a project there is no Class and no AssemblyInfo File.
  struct Case {
    const char* markers;  // nullptr: no project
    bool current;
    const char* visible;
  } cases[] = {
      {nullptr, true, "Unit,VCL Data Module,VCL Component"},
      {nullptr, false, "Unit,VCL Component"},
      {"", true, "Class,Unit,VCL Data Module,Component for Windows Forms,AssemblyInfo File"},
      {"V", true, "Unit,VCL Form,VCL Frame,VCL Data Module,VCL Component,AssemblyInfo File"},
      {"W", true, "Class,Unit,VCL Data Module,Component for Windows Forms,AssemblyInfo File,Resource File"},
      {"L", true,
       "Class,Unit,VCL Form,VCL Frame,VCL Data Module,VCL Component,Component for Windows Forms,AssemblyInfo File,"
       "Resource File"},
      {"W", false, ""},
  };
  // The first two rows differ only in the personality, and only VCL Data Module depends on it
  // there. With a project open, as the last row shows, another personality hides every file item.
  for (const Case& c : cases) {
    Activate(c.markers);
    Services->Personality = c.current ? kId : "Orvane.Personality";
    EXPECT_EQ(VisibleItems(), c.visible) << (c.markers ? c.markers : "no project") << " " << c.current;
  }
}

// A class in a WinForms project: the next free name in the project's
// folder, the class template, the class references once each.
TEST_F(Gallery, FileItemsMakeModulesFromTheirTemplatesInTheTargetProject) {
  // The P lets the project answer the requirements interface; without it Requires could not show
  // whether an item asked for anything.
  TMarkedProject* p = Activate("WP");
  Services->Personality = kId;
  // Lower case and another folder, yet it counts as the System.dll reference. Only System.Data.dll
  // and System.XML.dll are added after it.
  p->AddFile("lib/system.dll", false);
  // A file on disk takes the name even though the project doesn't list it. The new module becomes
  // Class2.pas, and the class inside follows with TClass2.
  testsupport::WriteFile(ProjectDir + "/Class1.pas", "not ours");
  host::Gallery().Execute("NewO4ONETClass");
  ASSERT_EQ(host::TSourceModule::Modules().size(), 1u);
  host::TSourceModule& m = *host::TSourceModule::Modules()[0];
  EXPECT_EQ(m.FileName, ProjectDir + "/Class2.pas");
  EXPECT_NE(m.Buffer.GetText().find("TClass2 = class"), std::string::npos) << m.Buffer.GetText();
  std::vector<std::string> files;
  for (int i = 0; i < p->GetFileEntryCount(); ++i) files.push_back(rtl::ExtractFileName(p->GetFileName(i)));
  EXPECT_EQ(files, (std::vector<std::string>{"system.dll", "System.Data.dll", "System.XML.dll", "Class2.pas"}));
  EXPECT_TRUE(p->Requires.empty());

  host::Gallery().Execute("NewO4ONETComponent");
  // Modules are listed in the order they were made: the class is 0, this component 1 and the
  // resource file 2.
  EXPECT_EQ(host::TSourceModule::Modules()[1]->FileName, ProjectDir + "/Component1.pas");
  EXPECT_EQ(p->Requires, std::vector<std::string>{"WinForms"});
  host::Gallery().Execute("NewO4ONETResXFile");
  EXPECT_EQ(rtl::ExtractFileName(host::TSourceModule::Modules()[2]->FileName), "Resource1.resx");
}

TEST_F(Gallery, AWinFormsSourceNamesTheNamespaceOfADottedAncestor) {
  struct Case {
    const char* ancestor;
    const char* uses;  // nullptr: not set
  } cases[] = {
      {"System.Windows.Forms.UserControl", ", System.Windows.Forms"},
      {"", nullptr},
      {"TControl", nullptr},
  };
  for (const Case& c : cases) {
    // Only the template values are asked for, so no target project is needed and no module is
    // made.
    TWinFormSourceCreator creator("C.pas", nullptr, false, c.ancestor, "ComponentTemplate.pas");
    host::TTemplateValues values;
    creator.GetValues(values);
    // Stays null when the value was never set, which keeps a missing value apart from one set to
    // an empty string.
    const std::string* found = nullptr;
    for (auto& [n, v] : values)
      if (n == "AdditonalUsesList") found = &v;
    if (c.uses) {
      // What stands before the last dot is the namespace, and the leading comma lets it follow an
      // existing uses list: "System.Windows.Forms.UserControl" gives ", System.Windows.Forms". An
      // ancestor without a dot, or an empty one, sets nothing.
      ASSERT_TRUE(found) << c.ancestor;
      EXPECT_EQ(*found, c.uses);
    } else {
      EXPECT_FALSE(found) << c.ancestor;
    }
  }
}

// The default modules of a VCL Forms application: the references the
// project lacks, in order, and a first form that is shown; a frame is not.
TEST_F(Gallery, AVCLFormsApplicationGetsTheMissingReferencesAndAForm) {
  TMarkedProject* p = Activate("VP");
  Services->Personality = kId;
  // References are compared by file name, whatever the folder or case. This entry stays as it is,
  // no second System.Data.dll is added, and the four missing ones follow it.
  p->AddFile("/elsewhere/SYSTEM.DATA.DLL", false);
  TVCLDotNetProjectCreator creator(ProjectDir + "/Project1.opr");
  creator.CreateDefaultModule(host::ProjectDocModule(p));
  std::vector<std::string> files;
  for (int i = 0; i < p->GetFileEntryCount(); ++i) files.push_back(rtl::ExtractFileName(p->GetFileName(i)));
  EXPECT_EQ(files, (std::vector<std::string>{"SYSTEM.DATA.DLL", "System.dll", "System.Configuration.Install.dll",
                                             "System.Drawing.dll", "System.XML.dll", "Unit1.pas"}));
  ASSERT_EQ(host::TSourceModule::Modules().size(), 1u);
  host::TSourceModule& form = *host::TSourceModule::Modules()[0];
  EXPECT_TRUE(form.NewFile);
  EXPECT_EQ(form.FormFileName, ProjectDir + "/Unit1.nfm");
  EXPECT_NE(form.Buffer.GetText().find("TForm1 = class(TForm)"), std::string::npos) << form.Buffer.GetText();
  // Showing the form must be the last thing asked of the host, after the module has been made.
  EXPECT_EQ(Services->Calls.back(), "Show " + form.FileName);
  // The application's first form asks for no package requirement although the project would accept
  // one. The frame made below does ask, and records "VCLForms".
  EXPECT_EQ(p->Requires, std::vector<std::string>{});

  // The count is taken before the frame is made; an unchanged count afterwards means that no Show
  // call was added.
  size_t calls = Services->Calls.size();
  host::Gallery().Execute("NewVCLFrame");
  EXPECT_EQ(Services->Calls.size(), calls);
  EXPECT_EQ(p->Requires, std::vector<std::string>{"VCLForms"});
}

// Packages and libraries are named from the start-up folder, past names
// any of the six extensions take, unless a name is preset or the host
// names its projects.
TEST_F(Gallery, PackagesAndLibrariesAreNamedFromTheStartupFolder) {
  // The name is taken by a different extension from the one the package will use: Package1.nmproj
  // moves the package on to Package2.opk. The library has its own base name and starts at 1.
  testsupport::WriteFile(ProjectDir + "/Package1.nmproj", "");
  TNewPackage package;
  EXPECT_EQ(package.GetProjectFileName(), ProjectDir + "/Package2.opk");
  TNewLibrary library;
  EXPECT_EQ(library.GetProjectFileName(), ProjectDir + "/Library1.opr");
  // A preset name comes back unchanged, even outside the start-up folder.
  library.ProjectFileName = "/x/Mine.opr";
  EXPECT_EQ(library.GetProjectFileName(), "/x/Mine.opr");
}
