/*
 * Puts project files through their whole life in ProjectDir: a file is written or created, opened
 * as the class registered for its personality, changed, saved and reopened, then its entries,
 * options, Modified flag and tree are checked. The fixture registers a project class, an entry
 * kind and an assembly tool; the project's handler redirects assembly references to that tool, so
 * they come back as TMyAsmEntry objects. Handler calls and upgrade steps go to one log held by the
 * project, which lets a test compare their exact order. The path tests at the end need none of
 * this setup.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/host/CustomProject.h"
#include "platform/host/DotNetOptions.h"
#include "platform/host/ProjectDocument.h"
#include "platform/host/ProjectGroup.h"
#include "platform/host/ProjectTree.h"
#include "testsupport/TestHost.h"

using namespace host;

namespace {

struct IPingFace : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0B5E7D10-2222-4A2B-9C3D-000000000001}");
  virtual int Ping() = 0;
};

// A handler that maps the host's assembly tool to its own and records
// what the project told it.
class TRecordingHandler : public TProjectModuleHandler<IPingFace, IContainerIdOverride, IOTANotifier> {
public:
  // The log is a reference into the owning TMyProject, so the handler may write to it only while
  // that project lives.
  TRecordingHandler(TModuleHandlerProject* p, std::vector<std::string>& log) : TProjectModuleHandler(p), Log(log) {}
  int Ping() override { return 7; }
  void OverrideContainerId(const std::string& id, std::string& out) override {
    // The assembly container id is matched ignoring case and becomes "MyAsm"; other ids pass
    // through unchanged and keep their usual tools.
    out = SameText(id, DotNetAssemblyContainerId) ? std::string("MyAsm") : id;
  }
  void Modified() override { Log.push_back("Modified"); }
  void Destroyed() override {
    Log.push_back("Destroyed");
    Detach();
  }
  static bool SameText(const std::string& a, const std::string& b) { return rtl::SameText(a, b); }
  std::vector<std::string>& Log;
};

class TMyAsmEntry : public TAssemblyFileEntry {
public:
  using TAssemblyFileEntry::TAssemblyFileEntry;
  // Copies as the derived type; a clone made as the base class would fail the dynamic_casts and
  // KindName checks below.
  std::unique_ptr<TCustomFileEntry> Clone() const override { return std::make_unique<TMyAsmEntry>(*this); }
  std::string KindName() const override { return "MyAsm"; }
};

// The tool of "MyAsm" references.
class TMyAsmTool : public TCsAsmTool {
public:
  // Must equal the id that OverrideContainerId hands out, or the redirected references would not
  // find this tool.
  std::string GetContainerId() override { return "MyAsm"; }
  std::unique_ptr<TCustomFileEntry> CreateFileEntry(const std::string& f, const std::string& id,
                                                    TBaseProject* p) override {
    return std::make_unique<TMyAsmEntry>(f, id, p);
  }
};

// A project class that installs the handler and counts its upgrade steps.
class TMyProject : public TBaseProject {
public:
  using TBaseProject::TBaseProject;
  void InstallModuleHandlers() override {
    // The temporary IPtr keeps the handler alive for the length of the call and lets go of it when
    // the statement ends.
    AddModuleHandler(com::IPtr<TRecordingHandler>(new TRecordingHandler(this, Log)).get());
  }
  // An exact match on "1.0" asks for the upgrade. DoBeginUpgrade writes "2.0", so a saved file
  // does not upgrade again on the next open.
  bool IsUpgradeNeeded(const std::string& v) override { return v == "1.0"; }
  void DoBeginUpgrade(const std::string& v, xml::TXMLDocument* doc) override {
    Log.push_back("Begin " + v);
    SetPersonalityVersion(doc, "2.0", MSProjectFile.get());
  }
  void DoEndUpgrade(const std::string& v, xml::TXMLDocument*) override {
    Log.push_back("End " + v);
    // Opening a file leaves it unmodified, so the upgrade has to set the flag itself to show that
    // the model differs from the disk.
    SetIsModified(true);
  }
  std::vector<std::string> Log;
};

const char* const kPersonality = "My.Personality";

class ProjectModelTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    RegisterProjectClass(kPersonality, [](const std::string& f) {
      return com::IPtr<TBaseProject>(new TMyProject(f, kPersonality));
    });
    RegisterFileEntryKind("MyAsm", [](const std::string& f) { return std::make_unique<TMyAsmEntry>(f, "MyAsm"); });
    // The manager is handed a plain pointer; FTool holds a reference for as long as the fixture
    // lives.
    FTool = new TMyAsmTool;
    ContainerManager()->RegisterItemContainerCreator(FTool.get());
  }
  // Uses EXPECT because ASSERT cannot leave a function that returns a value; with a project of
  // another class the caller gets a null pointer. The result is built before p goes, so the
  // project is held without a gap.
  com::IPtr<TMyProject> OpenMine(const std::string& name) {
    com::IPtr<TBaseProject> p = TBaseProject::Open(ProjectDir + "/" + name);
    auto* mine = dynamic_cast<TMyProject*>(p.get());
    EXPECT_NE(mine, nullptr);
    return com::IPtr<TMyProject>(mine);
  }
  // Writes the older XML form with three traps: a backslash path, a CopyLocal text that is no
  // Boolean, and an unknown <Keep/> node that a save has to preserve. The version is spliced in
  // unescaped, so it must be plain text.
  void WriteOld(const std::string& name, const std::string& version) {
    testsupport::WriteFile(ProjectDir + "/" + name,
                           "<IdeProject Version=\"1\" Personality=\"My.Personality\" Kind=\"Application\">"
                           "<File Name=\"lib\\Acme.dll\" Entry=\"MyAsm\" CopyLocal=\"yes-please\"/>"
                           "<File Name=\"Unit1.pas\" Entry=\"Unit\" UnitName=\"Unit1\"/>"
                           "<Personality Name=\"My.Personality\"><Section Name=\"PersonalityInfo\">"
                           "<Value Name=\"Version\">" +
                               version + "</Value></Section><Keep/></Personality></IdeProject>");
  }
  com::IPtr<TMyAsmTool> FTool;
};

}  // namespace

TEST_F(ProjectModelTest, ModuleInterfaceFallsThroughToHandlersAndEntriesComeFromTools) {
  WriteOld("P.oproj", "2.0");
  com::IPtr<TMyProject> p = OpenMine("P.oproj");
  // The handler's face through the module interface, and back.
  com::IPtr<IPingFace> ping;
  ASSERT_TRUE(com::Supports(p->GetModuleIntf(), ping));
  EXPECT_EQ(ping->Ping(), 7);
  EXPECT_TRUE(com::Supports(ping.get(), ICustomProject::IID));
  // Reading the file marks nothing modified, and a malformed Boolean leaves the flag.
  EXPECT_FALSE(p->GetIsModified());
  // The file says lib\Acme.dll and the lookup uses a slash: both separators name the same entry.
  auto* acme = dynamic_cast<TMyAsmEntry*>(p->FindFileEntry("lib/Acme.dll"));
  ASSERT_NE(acme, nullptr);
  EXPECT_FALSE(acme->CopyLocal);

  // A new .dll goes through the override to the registered tool, with the event.
  std::vector<std::string> added;
  // The listener captures a local vector by reference, so it is removed by its id before the
  // vector goes out of scope.
  int id = EvProjectModuleAdded().Add([&](TBaseProject*, TCustomFileEntry* e) { added.push_back(e->KindName()); });
  TCustomFileEntry* e = p->AddModule("Other.DLL", "Other", "");
  EvProjectModuleAdded().Remove(id);
  EXPECT_EQ(e->ContainerId, "MyAsm");
  EXPECT_EQ(added, std::vector<std::string>{"MyAsm"});
  EXPECT_TRUE(p->GetIsModified());
  // An absolute path in another case resolves to the entry added as "Other.DLL", and that same
  // pointer is returned.
  EXPECT_EQ(p->AddModule(ProjectDir + "/other.dll", "", ""), e);  // once only

  p->MarkModified();
  p->Close();
  // One "Modified" is logged although AddModule had already set the flag before MarkModified was
  // called.
  EXPECT_EQ(p->Log, (std::vector<std::string>{"Modified", "Destroyed"}));
  EXPECT_FALSE(com::Supports(p->GetModuleIntf(), IPingFace::IID));
}

TEST_F(ProjectModelTest, OlderFormRoundTripsAndUpgradesAnOldVersion) {
  WriteOld("P.oproj", "1.0");
  com::IPtr<TMyProject> p = OpenMine("P.oproj");
  // Both steps run inside Open, before the caller gets the project.
  EXPECT_EQ(p->Log, (std::vector<std::string>{"Begin 1.0", "End 1.0"}));
  EXPECT_TRUE(p->GetIsModified());
  auto* acme = dynamic_cast<TMyAsmEntry*>(p->FindFileEntry("lib/Acme.dll"));
  ASSERT_NE(acme, nullptr);
  acme->SetCopyLocal(true);
  p->Options.SetValue("UnitDir", "lib");
  p->SaveFile();
  EXPECT_FALSE(p->GetIsModified());
  p->Close();

  std::string text = testsupport::ReadFile(ProjectDir + "/P.oproj");
  EXPECT_NE(text.find("<Keep/>"), std::string::npos) << text;  // personality nodes stay as they were
  com::IPtr<TMyProject> q = OpenMine("P.oproj");
  EXPECT_TRUE(q->Log.empty());  // "2.0" now: no upgrade
  EXPECT_EQ(q->GetPersonalityVersion(), "2.0");
  // The entry was stored with a relative name, yet its absolute path finds it too.
  auto* again = dynamic_cast<TMyAsmEntry*>(q->FindFileEntry(ProjectDir + "/lib/Acme.dll"));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->CopyLocal);
  EXPECT_EQ(q->Options.GetValue("UnitDir"), "lib");
  ASSERT_NE(q->FindModuleEntry("unit1"), nullptr);
  EXPECT_EQ(q->GetModuleCount(), 0);  // a unit entry is not a module list line
  q->Close();
}

TEST_F(ProjectModelTest, MSBuildFormRoundTripsItemsAndMetadata) {
  // The last argument selects the MSBuild form, which the next line confirms.
  com::IPtr<TBaseProject> p = CreateNewProject(ProjectDir + "/M.oproj", kPersonality, "Library", true);
  ASSERT_TRUE(p->IsMSBuildForm());
  EXPECT_EQ(p->GetProjectKind(), pkLibrary);
  auto* ref = dynamic_cast<TAssemblyFileEntry*>(p->AddModule("bin/Tools.dll", "Tools", ""));
  ASSERT_NE(ref, nullptr);
  // HintPath has no field of its own on the entry here and must survive as plain metadata, while
  // CopyLocal goes through the flag.
  ref->Metadata.AddMetadata("HintPath", "bin");
  ref->SetCopyLocal(true);
  p->AddModule("Unit1.pas", "Unit1", "");
  p->SaveFile();
  p->Close();

  com::IPtr<TBaseProject> q = TBaseProject::Open(ProjectDir + "/M.oproj");
  ASSERT_TRUE(q->IsMSBuildForm());
  EXPECT_EQ(q->KindText, "Library");
  ASSERT_EQ(q->GetFileEntryCount(), 2);
  auto* back = dynamic_cast<TAssemblyFileEntry*>(q->FindFileEntry("bin/Tools.dll"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ContainerId, "MyAsm");  // made by the registered tool again
  EXPECT_TRUE(back->CopyLocal);
  EXPECT_EQ(back->Metadata.GetValue("HintPath"), "bin");
  // After a reload CopyLocal is known both as a flag and as an element read from the file; saving
  // again must write it once.
  q->SaveFile();  // metadata the entry writes itself is not doubled
  std::string text = testsupport::ReadFile(ProjectDir + "/M.oproj");
  // The second search starts one character past the first hit, so npos means the tag occurs at
  // most once.
  EXPECT_EQ(text.find("<CopyLocal>", text.find("<CopyLocal>") + 1), std::string::npos) << text;
  q->Close();
}

TEST_F(ProjectModelTest, TreeShowsReferencesAndRunsNodeCommands) {
  WriteOld("P.oproj", "2.0");
  com::IPtr<TMyProject> p = OpenMine("P.oproj");
  p->AddModule("readme.txt", "readme", "");
  // AddModule set the flag; clearing it here lets the later check prove that the node command set
  // it.
  p->SetIsModified(false);
  ProjectGroup().AddProject(p.get());
  EXPECT_EQ(ProjectGroup().ActiveProject(), p.get());
  // Compared as IOTAProject pointers, since the same object can have different addresses through
  // different bases.
  EXPECT_EQ(GetActiveProject().get(), static_cast<IOTAProject*>(p.get()));

  // The registered tool has no node maker of its own: the host's leaf answers.
  ProjectManager().Refresh();
  EXPECT_EQ(ProjectManager().Print(),
            "P.oproj\n"
            "  References\n"
            "    Acme.dll  [Copy Local:  ]\n"
            "  Unit1.pas\n"
            "  readme.txt\n");
  // The command is named by its caption, ampersand included, and flips the box from blank to x;
  // Print shows that without another Refresh.
  ProjectManager().RunCommand(ProjectManager().FindNode("P.oproj/References/Acme.dll"), "Copy &Local");
  EXPECT_NE(ProjectManager().Print().find("Acme.dll  [Copy Local: x]"), std::string::npos);
  EXPECT_TRUE(p->GetIsModified());
  EXPECT_THROW(ProjectManager().RunCommand(ProjectManager().FindNode("P.oproj/readme.txt"), "Copy Local"),
               EToolsAPIError);
  ProjectManager().RunCommand(ProjectManager().FindNode("P.oproj/readme.txt"), "Remove File");
  EXPECT_EQ(p->FindFileEntry("readme.txt"), nullptr);
  // The group is shared beyond this test, so it is emptied, which also leaves no active project.
  ProjectGroup().Clear();
  EXPECT_EQ(GetActiveProject().get(), nullptr);
}

TEST(ProjectPathsTest, RelativeAndQualifiedNames) {
  struct {
    const char *Base, *File, *Relative;
  } cases[] = {
      {"/p/P.oproj", "/p/Unit1.pas", "Unit1.pas"},
      {"/p/P.oproj", "/p/lib/Acme.dll", "lib\\Acme.dll"},
      {"/p/sub/P.oproj", "/p/lib/Acme.dll", "..\\lib\\Acme.dll"},
  };
  // Each row is checked in both directions. For the last one the base folder is /p/sub, so
  // reaching /p/lib takes one step up and gives ..\lib\Acme.dll, which qualifies back to the full
  // name.
  for (const auto& c : cases) {
    EXPECT_EQ(MakeRelativeDir(c.Base, c.File), c.Relative);
    EXPECT_EQ(QualifyPath(c.Relative, c.Base), c.File);
  }
  std::string path = "a;/x/lib/;b";
  // The entry matches despite its trailing slash and different case, and one separator goes with
  // it: "a;/x/lib/;b" becomes "a;b". A second removal finds nothing and returns false.
  EXPECT_TRUE(RemoveDirectoryFromPathsString(path, "/x/LIB"));
  EXPECT_EQ(path, "a;b");
  EXPECT_FALSE(RemoveDirectoryFromPathsString(path, "/x/lib"));
}
