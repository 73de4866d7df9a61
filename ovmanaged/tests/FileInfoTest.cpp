// The file list of a managed Pascal project in both forms, and the
// resolution of its assembly references, against a scripted managed peer.
#include <gtest/gtest.h>
#include <map>
#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"
#include "ovmanaged/OrvaneDotNetFileInfo.h"
#include "platform/host/ModuleHandler.h"
#include "platform/host/MSProjectFile.h"
#include "platform/host/ProjectDocument.h"
#include "testsupport/TestHost.h"

using namespace ovmanaged;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

const char* kId = "OrvaneDotNet.Personality";

// Resolves a path that exists; the framework folders and the wrappers are
// the test's.
class TFakePeer : public com::TInterfaced<host::IInteropNetProject> {
public:
  std::map<std::string, std::string> Frameworks;  // version -> folder
  std::string SharedFolder;                       // assemblies there are not copied
  std::string Wrapper;                            // the wrapper path imports answer; "" fails
  bool Throw = false;
  std::vector<std::string> Calls;
  com::HRESULT GetNamedValue(const std::string&, std::string& value) override {
    value.clear();
    return com::S_OK;
  }
  com::HRESULT GetFrameworkDirectory(const std::string& version, std::string& dir) override {
    dir = Frameworks.count(version) ? Frameworks[version] : std::string();
    return com::S_OK;
  }
  com::HRESULT ResolveAssembly(const std::string& path, bool upgrade, const std::string& name, std::string& resolved,
                               std::string& text1, std::string& text2, bool& ok) override {
    Calls.push_back("Resolve " + path + (upgrade ? " upgrade " : " ") + name);
    if (Throw) throw rtl::Exception("peer failed");
    ok = rtl::FileExists(path);
    resolved = ok ? path : std::string();
    text1 = ok ? name + ", Version=1.0.0.0" : std::string();
    text2 = ok ? "v2.0.50727" : std::string();
    return com::S_OK;
  }
  com::HRESULT ImportTypeLibrary(const std::string& guid, const std::string&, const std::string&, int, std::string& name,
                                 std::string& path, bool& notCopied, bool& ok) override {
    Calls.push_back("TypeLib " + guid);
    ok = !Wrapper.empty();
    path = Wrapper;
    name = rtl::ExtractFileName(Wrapper);
    notCopied = true;  // a primary interop assembly
    return com::S_OK;
  }
  com::HRESULT ImportActiveXControl(const std::string& guid, const std::string&, const std::string&, int,
                                    std::string& name, std::string& path, bool& ok) override {
    Calls.push_back("ActiveX " + guid);
    ok = !Wrapper.empty();
    path = Wrapper;
    name = rtl::ExtractFileName(Wrapper);
    return com::S_OK;
  }
  com::HRESULT IsNotCopiedLocally(const std::string& path, bool& notCopied) override {
    notCopied = !SharedFolder.empty() && rtl::SameFileName(rtl::ExtractFilePath(path), SharedFolder);
    return com::S_OK;
  }
  com::HRESULT CheckAssembly(const std::string&) override { return com::S_OK; }
  com::HRESULT ReferencesChanged() override { return com::S_OK; }
  com::HRESULT GetOrvaneAssemblyInfo(const std::string& path, std::string& package, bool& isOrvane) override {
    isOrvane = rtl::ExtractFileName(path) == "Mine.dll";
    package = isOrvane ? "MinePkg" : std::string();
    return com::S_OK;
  }
};

// The module handler's file-list half, on the project.
class TTestHandler : public host::TProjectModuleHandler<host::IOTANotifier, IInternalFileUpdateAssemblyFileEntry>,
                     public TOrvaneDotNetProjectFileInfo {
public:
  TTestHandler(host::TBaseProject* project, com::IPtr<TFakePeer> peer)
      : host::TProjectModuleHandler<host::IOTANotifier, IInternalFileUpdateAssemblyFileEntry>(project),
        TOrvaneDotNetProjectFileInfo(project),
        Peer(std::move(peer)) {}
  bool MSBUpdateAssemblyFileEntry(host::TAssemblyFileEntry* entry) override {
    return TOrvaneDotNetProjectFileInfo::MSBUpdateAssemblyFileEntry(entry);
  }
  com::IPtr<host::IInteropNetProject> GetInteropProject() override { return Peer.get(); }
  void ReferencesModified() override { ++ModifiedCalls; }
  void Destroyed() override { Detach(); }
  com::IPtr<TFakePeer> Peer;
  int ModifiedCalls = 0;
};

class FileInfo : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    Peer = com::IPtr<TFakePeer>(new TFakePeer);
    Driver->StopOnShownError = false;
  }
  void TearDown() override {
    if (Project) Project->Close();
    Handler = nullptr;
    Project = nullptr;
    THostTest::TearDown();
  }
  // A project of the older XML form with a personality node.
  void MakeXMLProject() {
    std::string file = ProjectDir + "/Project1.oproj";
    WriteFile(file, "<IdeProject Version=\"1\" Personality=\"OrvaneDotNet.Personality\" MainSource=\"Project1.opr\">"
                    "<Personality Name=\"OrvaneDotNet.Personality\"/></IdeProject>");
    Install(host::TBaseProject::Open(file));
  }
  void Install(com::IPtr<host::TBaseProject> project) {
    Project = project;
    Handler = new TTestHandler(Project.get(), Peer);
    Project->AddModuleHandler(host::Face<host::IOTANotifier>(Handler).get());
  }
  host::TAssemblyFileEntry& Reference(const std::string& file) {
    return static_cast<host::TAssemblyFileEntry&>(
        Project->AddEntry(std::make_unique<TOrvaneAssemblyFileEntry>(file)));
  }
  std::vector<std::string> EntryNames() {
    std::vector<std::string> r;
    for (auto& e : Project->Entries) r.push_back(rtl::ExtractFileName(e->FileName));
    return r;
  }
  int ErrorLines() {
    int n = 0;
    for (const std::string& m : Services->Messages) n += m.find("Could not find") != std::string::npos;
    return n;
  }
  com::IPtr<TFakePeer> Peer;
  com::IPtr<host::TBaseProject> Project;
  TTestHandler* Handler = nullptr;  // held by the project
};

}  // namespace

// The older XML form: a save then a reading of the same references reports
// no change; a reading without a save, or one that misses a reference,
// reports one.
TEST_F(FileInfo, TheXMLFormNoticesReferencesThatChangedSinceTheSave) {
  MakeXMLProject();
  WriteFile(ProjectDir + "/lib/A.dll", "a");
  WriteFile(ProjectDir + "/lib/B.dll", "b");
  Reference(ProjectDir + "/lib/A.dll");
  Reference(ProjectDir + "/lib/B.dll");
  Handler->SaveFileInfo();
  xml::TXMLNode* list = host::GetPersonalityNode(Project->Document.get(), kId, false)->FindChildElement("FileList");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->ChildElements().size(), 2u);
  EXPECT_EQ(list->ChildElements()[0]->GetAttribute("FileName"), "lib\\A.dll");

  bool upgraded = true;
  Handler->LoadFileInfoInternal(false, upgraded);
  EXPECT_FALSE(upgraded);
  EXPECT_EQ(Handler->ModifiedCalls, 0);
  Handler->LoadFileInfoInternal(false, upgraded);  // nothing saved in between
  EXPECT_EQ(Handler->ModifiedCalls, 1);

  Handler->SaveFileInfo();
  list = host::GetPersonalityNode(Project->Document.get(), kId, false)->FindChildElement("FileList");
  list->RemoveChild(list->ChildElements()[1]);
  Handler->LoadFileInfoInternal(false, upgraded);
  EXPECT_EQ(Handler->ModifiedCalls, 2);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"A.dll", "B.dll"}));
}

namespace {
// An entry whose attributes cannot be read.
class TBrokenEntry : public host::TCustomFileEntry {
public:
  using host::TCustomFileEntry::TCustomFileEntry;
  void Read(xml::TXMLNode&) override { throw rtl::EConvertError("'maybe' is not a valid Boolean value"); }
};
}  // namespace

// An element without a name is passed over; one whose entry fails to read
// is reported once, naming the file, and the reading goes on.
TEST_F(FileInfo, TheXMLFormSkipsWhatItCannotReadAndSaysSo) {
  MakeXMLProject();
  WriteFile(ProjectDir + "/A.dll", "a");
  Project->AddEntry(std::make_unique<TBrokenEntry>(ProjectDir + "/Bad.txt", "File"));
  Reference(ProjectDir + "/A.dll");
  xml::TXMLNode* node = host::GetPersonalityNode(Project->Document.get(), kId, false);
  xml::TXMLNode* list = node->AddChild("FileList");
  list->AddChild("File")->SetAttribute("Other", "x");
  list->AddChild("File")->SetAttribute("FileName", "Bad.txt");
  list->AddChild("File")->SetAttribute("FileName", "A.dll");
  bool upgraded = false;
  Handler->LoadFileInfoInternal(false, upgraded);
  int warnings = 0;
  for (const std::string& m : Services->Messages)
    warnings += m.find("Bad.txt") != std::string::npos && m.find("could not be read") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  ASSERT_EQ(Peer->Calls.size(), 1u);
  EXPECT_EQ(Peer->Calls[0], "Resolve " + ProjectDir + "/A.dll A");
}

// The MSBuild form: the main source and the build configurations are not
// entries; a reference found by its file name takes the stored path; a new
// item becomes an entry; the save writes the main source item first and
// keeps the old items when an entry cannot be written.
TEST_F(FileInfo, TheMSBuildFormReadsAndWritesTheItems) {
  std::string file = ProjectDir + "/Project1.oproj";
  WriteFile(ProjectDir + "/old/A.dll", "a");
  WriteFile(file,
            "<Project><PropertyGroup><MainSource>Project1.opr</MainSource></PropertyGroup><ItemGroup>"
            "<OrvaneCompile Include=\"Project1.opr\"><MainSource>MainSource</MainSource></OrvaneCompile>"
            "<BuildConfiguration Include=\"Debug\"/>"
            "<Reference Include=\"old\\A.dll\"><LinkUnits>True</LinkUnits></Reference>"
            "<Compile Include=\"Unit1.pas\"/></ItemGroup></Project>");
  Install(host::TBaseProject::Open(file));
  Project->Entries.clear();
  Reference(ProjectDir + "/elsewhere/A.dll");
  Handler->LoadFileInfo();
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"A.dll", "Unit1.pas"}));
  EXPECT_EQ(Project->Entries[0]->FileName, ProjectDir + "/old/A.dll");
  EXPECT_EQ(Project->Entries[1]->ItemType, "Compile");
  EXPECT_EQ(Project->Entries[0]->Metadata.GetValue("LinkUnits"), "True");
  EXPECT_TRUE(static_cast<host::TAssemblyFileEntry*>(Project->Entries[0].get())->Resolved);

  Project->MainSource = ProjectDir + "/Project1.opr";
  Handler->SaveFileInfo();
  com::IPtr<host::IMSProjectFile> ms = Project->GetMSProjectFile();
  ASSERT_EQ(ms->GetItemCount(), 3);
  EXPECT_EQ(ms->GetItem(0).ItemType, "OrvaneCompile");
  EXPECT_EQ(ms->GetItem(0).Metadata.GetValue("MainSource"), "MainSource");
  EXPECT_EQ(ms->GetItem(1).Include, "old\\A.dll");
  EXPECT_EQ(Handler->ReferenceNamesAtSave.Count(), 1);

  // An entry without an item type is refused; the items stay as they were.
  Project->AddEntry(std::make_unique<host::TCustomFileEntry>(ProjectDir + "/notes.txt", "File")).ItemType.clear();
  EXPECT_THROW(Handler->SaveFileInfo(), host::EToolsAPIError);
  EXPECT_EQ(ms->GetItemCount(), 3);
}

// One reference's resolution, case by case.
TEST_F(FileInfo, AReferenceResolvesThroughThePeerOrTheProjectsFolders) {
  MakeXMLProject();
  Project->Options.SetValue("OutputDir", "bin");
  WriteFile(ProjectDir + "/bin/Moved.dll", "m");
  WriteFile(ProjectDir + "/shared/Shared.dll", "s");
  WriteFile(ProjectDir + "/Mine.dll", "o");
  Peer->SharedFolder = ProjectDir + "/shared/";

  // Gone from its folder, but in the project's output folder (which counts
  // from the project, not from the current folder).
  host::TAssemblyFileEntry& moved = Reference(ProjectDir + "/gone/Moved.dll");
  EXPECT_TRUE(Handler->UpdateAssemblyFileEntry(&moved, false));
  EXPECT_TRUE(moved.Resolved);
  EXPECT_EQ(moved.FileName, ProjectDir + "/bin/Moved.dll");
  EXPECT_EQ(moved.ResolvedText1, "Moved, Version=1.0.0.0");
  EXPECT_TRUE(moved.CopyLocal);
  EXPECT_FALSE(moved.CopyLocalChosen);

  host::TAssemblyFileEntry& shared = Reference(ProjectDir + "/shared/Shared.dll");
  Handler->UpdateAssemblyFileEntry(&shared, false);
  EXPECT_TRUE(shared.NotCopiedLocally);
  EXPECT_FALSE(shared.CopyLocal);

  // A choice of the user survives the resolution.
  host::TAssemblyFileEntry& chosen = Reference(ProjectDir + "/shared/Shared.dll");
  chosen.SetCopyLocal(true);
  Handler->UpdateAssemblyFileEntry(&chosen, false);
  EXPECT_TRUE(chosen.CopyLocal);

  auto& mine = static_cast<TOrvaneAssemblyFileEntry&>(Reference(ProjectDir + "/Mine.dll"));
  Handler->UpdateAssemblyFileEntry(&mine, false);
  EXPECT_TRUE(mine.IsOrvaneAssembly);
  EXPECT_EQ(mine.OrvanePackageName, "MinePkg");

  EXPECT_EQ(ErrorLines(), 0);
  host::TAssemblyFileEntry& missing = Reference(ProjectDir + "/lib/Missing.dll");
  missing.SetCopyLocal(true);
  Handler->UpdateAssemblyFileEntry(&missing, false);
  EXPECT_FALSE(missing.Resolved);
  EXPECT_EQ(missing.ErrorText, "Could not find the assembly Missing");
  EXPECT_FALSE(missing.CopyLocal);
  EXPECT_FALSE(missing.CopyLocalChosen);
  EXPECT_EQ(ErrorLines(), 1);

  // A peer that fails counts as no resolution.
  Peer->Throw = true;
  host::TAssemblyFileEntry& thrown = Reference(ProjectDir + "/Mine.dll");
  Handler->UpdateAssemblyFileEntry(&thrown, false);
  EXPECT_FALSE(thrown.Resolved);
  EXPECT_EQ(ErrorLines(), 2);
}

TEST_F(FileInfo, WrappersOfCOMAndActiveXReferencesComeFromThePeer) {
  MakeXMLProject();
  WriteFile(ProjectDir + "/obj/Interop.Acme.dll", "w");
  struct Case {
    const char* tool;
    const char* wrapper;  // "" : the peer cannot make it
    bool resolved, copyLocal;
  } cases[] = {
      {"tlbimp", "obj/Interop.Acme.dll", true, false},  // a primary interop assembly stays shared
      {"aximp", "obj/Interop.Acme.dll", true, true},    // ActiveX wrappers are always copied
      {"tlbimp", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.wrapper);
    Peer->Wrapper = *c.wrapper ? ProjectDir + "/" + c.wrapper : std::string();
    host::TAssemblyFileEntry& e = Reference("Acme Library");
    e.TypeLibGUID = "{11111111-2222-3333-4444-555555555555}";
    e.TypeLibVersion = "1.0";
    e.TypeLibLocale = "0";
    e.WrapperTool = c.tool;
    Handler->UpdateAssemblyFileEntry(&e, false);
    EXPECT_EQ(e.Resolved, c.resolved);
    EXPECT_EQ(e.CopyLocal, c.copyLocal);
    if (c.resolved) EXPECT_EQ(e.FileName, Peer->Wrapper);
    else EXPECT_EQ(e.ErrorText, "Could not find the COM reference Acme Library");
  }
}

// A second reference of one file name asks once: Yes keeps the new one,
// No the old one.
TEST_F(FileInfo, ADuplicateReferenceAsksWhichToKeep) {
  MakeXMLProject();
  WriteFile(ProjectDir + "/a/X.dll", "1");
  WriteFile(ProjectDir + "/b/X.dll", "2");
  for (vcl::TModalResult answer : {vcl::mrYes, vcl::mrNo}) {
    Project->Entries.clear();
    host::TAssemblyFileEntry& old = Reference(ProjectDir + "/a/X.dll");
    host::TAssemblyFileEntry& added = Reference(ProjectDir + "/b/X.dll");
    (void)old;
    Driver->AnswerMessage(answer);
    bool kept = Handler->UpdateAssemblyFileEntry(&added, true);
    EXPECT_EQ(kept, answer == vcl::mrYes);
    ASSERT_EQ(Project->Entries.size(), 1u);
    EXPECT_EQ(Project->Entries[0]->FileName, ProjectDir + (answer == vcl::mrYes ? "/b/X.dll" : "/a/X.dll"));
    EXPECT_FALSE(Handler->ReferencesChecked);
  }
  EXPECT_TRUE(Driver->Finished());
}

// The upgrade moves references out of the 1.1 framework folder when 2.0
// has the file, and names the 1.1 folder as the one to drop from the unit
// path; a relative reference that stays where it is moves nothing.
TEST_F(FileInfo, TheUpgradeMovesFramework11ReferencesTo20) {
  MakeXMLProject();
  std::string fw11 = ProjectDir + "/fw/v1.1/", fw20 = ProjectDir + "/fw/v2.0/";
  Peer->Frameworks = {{"1.1", ProjectDir + "/fw/v1.1"}, {"2.0", ProjectDir + "/fw/v2.0"}};
  WriteFile(fw11 + "System.dll", "1");
  WriteFile(fw20 + "System.dll", "2");
  WriteFile(fw11 + "Old.dll", "1");
  WriteFile(ProjectDir + "/lib/Local.dll", "l");

  struct Case {
    std::string file, after, removed;
  } cases[] = {
      {fw11 + "System.dll", fw20 + "System.dll", fw11},
      {fw11 + "Old.dll", fw11 + "Old.dll", ""},
      {"lib\\Local.dll", ProjectDir + "/lib/Local.dll", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    host::UpgradeLog().Clear();
    host::TAssemblyFileEntry& e = Reference(c.file);
    std::string removed;
    Handler->UpdateAssemblyFileEntry(&e, false, true, removed);
    EXPECT_TRUE(e.Resolved);
    EXPECT_EQ(e.FileName, c.after);
    EXPECT_EQ(removed, c.removed);
    EXPECT_TRUE(host::UpgradeLog().Lines.empty()) << host::UpgradeLog().Lines[0];
  }

  // Through the file list: the unit path loses the obsolete folder and the
  // uses entries are marked upgraded.
  Project->Entries.clear();
  Project->Options.SetValue("UnitDir", fw11 + ";units");
  Reference(fw11 + "System.dll");
  Handler->SaveFileInfo();
  Handler->UpgradeFileInfo();
  EXPECT_EQ(Project->Options.GetValue("UnitDir"), "units");
  EXPECT_TRUE(Handler->UsesEntriesUpgraded);
  EXPECT_EQ(Project->Entries[0]->FileName, fw20 + "System.dll");
}
