/*
 * Drives module creation through the host's services object. A test fills a TTestCreator with
 * names and texts, and Create passes it to the module services found behind VarnelIDEServices.
 * These ask the creator for its sources, write the files, enter the module in the owning project
 * and add a record to CreatedModules, so a test can compare disk, project and record. Further
 * cases cover naming, rollback, environment settings and services that packages register.
 * FServices points to the object behind VarnelIDEServices, so what a test sets on it shows in the
 * next query.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "platform/host/HostServices.h"
#include "platform/rtl/RegistrationScope.h"
#include "testsupport/TestHost.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

// A creator whose answers the test sets; counts how often each text is asked.
class TTestCreator : public com::TInterfaced<IToolsModuleCreator> {
public:
  std::string CreatorType = "Unit", ImplFileName, IntfFileName, ImplSource, IntfSource, FormText;
  // While false, NewIntfSource returns null, even if IntfFileName is set.
  bool HasIntf = false;
  com::IPtr<IOTAProject> Owner;
  int ImplAsked = 0, IntfAsked = 0;
  // Not owned, and may stay null. Both source methods append to the same list, which shows which
  // was asked first; the list must outlive the calls.
  std::vector<std::string>* Order = nullptr;
  // When set, the implementation text is handed over shared.
  std::shared_ptr<const std::string> SharedImpl;

  std::string GetCreatorType() override { return CreatorType; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return {}; }
  com::IPtr<IOTAProject> GetOwner() override { return Owner; }
  // True for named files too: a given ImplFileName is still used, and only an empty one makes the
  // services choose a name such as "Unit1.pas".
  bool GetUnnamed() override { return true; }
  std::string GetAncestorName() override { return "WSDLModule"; }
  std::string GetImplFileName() override { return ImplFileName; }
  std::string GetIntfFileName() override { return IntfFileName; }
  std::string GetFormName() override { return {}; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return false; }
  bool GetShowSource() override { return true; }
  com::IPtr<IOTAFile> NewFormFile() override { return FormText.empty() ? nullptr : StringToIOTAFile(FormText); }
  com::IPtr<IOTAFile> NewImplSource() override {
    ++ImplAsked;
    if (Order) Order->push_back("impl");
    // The overload taking the shared pointer lets the record end up with the very same string
    // object, which the shared-text test checks by pointer.
    return SharedImpl ? StringToIOTAFile(SharedImpl) : StringToIOTAFile(ImplSource);
  }
  com::IPtr<IOTAFile> NewIntfSource() override {
    ++IntfAsked;
    if (Order) Order->push_back("intf");
    return HasIntf ? StringToIOTAFile(IntfSource) : nullptr;
  }
  void FormCreated(com::IInterface*) override {}
};

class HostServicesTest : public testsupport::THostTest {
protected:
  // The base class goes first because it provides Host and ProjectDir, which the next lines use.
  void SetUp() override {
    testsupport::THostTest::SetUp();
    FServices = Host->Services;
    FProject = UsePersonality(PascalPersonality, "App.idproj");
  }
  // The fixture lets go of its references before the base class tears the host down.
  void TearDown() override {
    FServices = nullptr;
    FProject = nullptr;
    testsupport::THostTest::TearDown();
  }
  std::string P(const std::string& name) const { return ProjectDir + "/" + name; }
  com::IPtr<TTestCreator> Creator(const std::string& impl, const std::string& text) {
    com::IPtr<TTestCreator> c(new TTestCreator);
    c->ImplFileName = impl;
    c->ImplSource = text;
    c->Owner = FProject.get();
    return c;
  }
  // Looks the services up on each call, so it follows a test that installs another services object
  // halfway.
  com::IPtr<IOTAModule> Create(TTestCreator* c) {
    com::IPtr<IIdeModuleServices> ms;
    EXPECT_TRUE(com::Supports(VarnelIDEServices, ms));
    return ms->CreateModule(c);
  }
  static std::string Read(const std::string& f) { return ReadTextFile(f); }

  com::IPtr<THostServices> FServices;
  com::IPtr<TProject> FProject;
};

}  // namespace

TEST_F(HostServicesTest, OneFileUnitIsWrittenAddedToTheProjectAndRecorded) {
  // The Pascal writer names an interface file too, but gives no interface text.
  auto c = Creator(P("Weather.pas"), "unit Weather;\r\n\r\nend.\r\n");
  c->IntfFileName = P("Weather.xxx");
  com::IPtr<IOTAModule> m = Create(c.get());
  ASSERT_TRUE(m);
  EXPECT_EQ(c->ImplAsked, 1);
  // The interface text is asked for although none exists. It is the null answer, not the name,
  // that decides against a second file.
  EXPECT_EQ(c->IntfAsked, 1);
  EXPECT_EQ(Read(P("Weather.pas")), "unit Weather;\r\n\r\nend.\r\n");
  EXPECT_FALSE(fs::exists(P("Weather.xxx")));
  EXPECT_EQ(m->GetModuleFileCount(), 1);
  EXPECT_EQ(m->GetFileName(), P("Weather.pas"));

  ASSERT_EQ(FServices->CreatedModules.size(), 1u);
  const auto& rec = FServices->CreatedModules[0];
  EXPECT_EQ(rec.CreatorType, "Unit");
  EXPECT_EQ(rec.AncestorName, "WSDLModule");
  EXPECT_EQ(rec.ProjectFileName, FProject->FileName);
  EXPECT_TRUE(rec.Written);
  EXPECT_FALSE(rec.Replaced);
  ASSERT_EQ(rec.Files.size(), 1u);
  EXPECT_EQ(rec.Files[0].FileName, P("Weather.pas"));

  // The project lists it, on disk too.
  com::IPtr<TProject> reread = TProject::Open(FProject->FileName);
  ASSERT_EQ(reread->ModuleFileNames.size(), 1u);
  EXPECT_EQ(reread->ModuleFileNames[0], P("Weather.pas"));
  EXPECT_EQ(FServices->GetModuleCount(), 1);
}

TEST_F(HostServicesTest, PairGetsBothFilesImplementationTextAskedFirst) {
  std::vector<std::string> order;
  // Bare names are taken relative to the project folder, so the files are expected under P().
  auto c = Creator("Weather.cpp", "#include \"Weather.h\"\r\n");
  c->IntfFileName = "Weather.h";
  c->IntfSource = "#pragma once\r\n";
  c->HasIntf = true;
  c->Order = &order;
  com::IPtr<IOTAModule> m = Create(c.get());
  EXPECT_EQ(order, (std::vector<std::string>{"impl", "intf"}));
  EXPECT_EQ(Read(P("Weather.cpp")), "#include \"Weather.h\"\r\n");
  EXPECT_EQ(Read(P("Weather.h")), "#pragma once\r\n");
  ASSERT_EQ(m->GetModuleFileCount(), 2);
  EXPECT_EQ(m->GetModuleFileName(1), P("Weather.h"));
}

TEST_F(HostServicesTest, FollowUpCallsAreRecordedInOrder) {
  com::IPtr<IOTAModule> m = Create(Creator("A.pas", "").get());
  com::IPtr<IOTAEditor> e = m->PrimaryEditor();
  e->Show();
  m->Activate();
  // Each call is logged as its name and the module's full file name, in the order made, whether it
  // was made on the module or on its editor.
  EXPECT_EQ(FServices->Calls,
            (std::vector<std::string>{"PrimaryEditor " + P("A.pas"), "Show " + P("A.pas"), "Activate " + P("A.pas")}));
  // An empty implementation text still gives a file.
  EXPECT_TRUE(fs::exists(P("A.pas")));
  EXPECT_EQ(fs::file_size(P("A.pas")), 0u);
}

TEST_F(HostServicesTest, FileNamesOutsideTheProjectFolderAreRefused) {
  // With "sub" present, "sub/../../Evil.pas" is a path that resolves, one level above the project
  // folder, so it is refused for where it leads and not for a missing folder.
  fs::create_directories(fs::path(ProjectDir) / "sub");
  // Covers climbing directly, climbing after a step down, backslashes as separators, and absolute
  // paths outside the folder.
  const std::vector<std::string> refused = {
      "../Evil.pas", "sub/../../Evil.pas", "sub\\..\\Evil.pas", (fs::path(Host->Root.Path()) / "Evil.pas").string(), "/tmp/Evil.pas",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(Create(Creator(name, "x").get()), ECreateModuleError);
  }
  // An interface file name that leaves the folder refuses the whole module.
  auto c = Creator("Good.cpp", "x");
  c->HasIntf = true;
  c->IntfFileName = "../Good.h";
  try {
    Create(c.get());
    ADD_FAILURE() << "no error";
  } catch (const ECreateModuleError& e) {
    EXPECT_NE(e.Message.find("../Good.h"), std::string::npos) << e.Message;
  }
  // "Good.cpp" is acceptable by itself; its absence shows that both names are checked before
  // either file is written.
  EXPECT_FALSE(fs::exists(P("Good.cpp")));
  EXPECT_FALSE(fs::exists(fs::path(Host->Root.Path()) / "Evil.pas"));
  EXPECT_TRUE(FServices->CreatedModules.empty());
  EXPECT_TRUE(FProject->ModuleFileNames.empty());
  // A subfolder of the project is fine.
  Create(Creator("sub/Inner.pas", "y").get());
  EXPECT_EQ(Read(P("sub/Inner.pas")), "y");
}

TEST_F(HostServicesTest, ModuleOfTheProjectIsReplacedAForeignFileIsNot) {
  Create(Creator("Weather.pas", "old").get());
  Create(Creator("weather.PAS", "new").get());  // names compare without case
  // The new text landed in the file under its first spelling, and the project still lists one
  // module, not two.
  EXPECT_EQ(Read(P("Weather.pas")), "new");
  ASSERT_EQ(FServices->CreatedModules.size(), 2u);
  EXPECT_TRUE(FServices->CreatedModules[1].Replaced);
  EXPECT_EQ(FProject->ModuleFileNames.size(), 1u);
  EXPECT_EQ(FServices->GetModuleCount(), 1);

  // A file the project does not know stays as it is.
  WriteTextFileSafely(P("Mine.pas"), "user's own");
  // The difference from "Weather.pas" is the project's list: an existing file may be replaced only
  // if the project has it as a module.
  EXPECT_THROW(Create(Creator("Mine.pas", "generated").get()), ECreateModuleError);
  EXPECT_EQ(Read(P("Mine.pas")), "user's own");
}

// A creator without an owner still gets a module and a record. The text is then kept in the record
// only, marked as not written, and the active project is left unchanged.
TEST_F(HostServicesTest, WithoutOwnerNothingIsWritten) {
  auto c = Creator("Loose.pas", "text");
  c->Owner = nullptr;
  com::IPtr<IOTAModule> m = Create(c.get());
  EXPECT_FALSE(m->GetOwner());
  ASSERT_EQ(FServices->CreatedModules.size(), 1u);
  EXPECT_FALSE(FServices->CreatedModules[0].Written);
  EXPECT_EQ(FServices->CreatedModules[0].Files[0].Text(), "text");
  EXPECT_TRUE(FProject->ModuleFileNames.empty());
  EXPECT_TRUE(FServices->WrittenFiles().empty());
}

// A large unit is held once: the text the creator shares is the one written
// and recorded. A file object of someone else's is read through GetSource.
TEST_F(HostServicesTest, SharedTextIsWrittenAndRecordedWithoutACopy) {
  auto c = Creator("Big.pas", "");
  c->SharedImpl = std::make_shared<const std::string>("unit Big;\r\n\r\nend.\r\n");
  Create(c.get());
  EXPECT_EQ(Read(P("Big.pas")), *c->SharedImpl);
  ASSERT_EQ(FServices->CreatedModules.size(), 1u);
  // Compares the shared pointers themselves, so an equal copy of the text would fail.
  EXPECT_EQ(FServices->CreatedModules[0].Files[0].Source, c->SharedImpl);

  // Implements the interface by itself and holds no shared string, so SourceOf has to build one
  // from GetSource.
  struct TForeignFile : com::TInterfaced<IOTAFile> {
    std::string GetSource() override { return "foreign"; }
    rtl::TDateTime GetAge() override { return -1; }
  };
  com::IPtr<IOTAFile> foreign(new TForeignFile);
  EXPECT_EQ(*SourceOf(foreign.get()), "foreign");
  // A null file gives a pointer to an empty string, not a null pointer, so the result can be
  // dereferenced.
  EXPECT_EQ(*SourceOf(nullptr), "");
}

// Unit1 is taken by a created module, Unit2 by a project entry with another folder, case and
// extension, and Unit3 by a file on disk, so the first free name is Unit4.
TEST_F(HostServicesTest, NewModuleNameSkipsNamesInUse) {
  Create(Creator("Unit1.pas", "").get());
  FProject->ModuleFileNames.push_back("/elsewhere/UNIT2.cpp");  // another extension still takes the name
  WriteTextFileSafely(P("Unit3.pas"), "on disk only");
  // The file argument works both ways: it goes in as the extension and comes back as the full
  // path.
  std::string ident, file = ".pas", cls;
  FServices->GetNewModuleName("Unit", ident, file, cls);
  EXPECT_EQ(ident, "Unit4");
  EXPECT_EQ(file, P("Unit4.pas"));
  EXPECT_EQ(cls, "TUnit4");

  // Without a project: the current folder, and only open modules count.
  FServices->ActiveProject = nullptr;
  // Has to be set again, because the first call replaced the extension with a path. Unit1 is still
  // open, but the project's UNIT2 entry no longer counts, so the answer is Unit2.
  file = ".cpp";
  FServices->GetNewModuleName("Unit", ident, file, cls);
  EXPECT_EQ(ident, "Unit2");
  EXPECT_EQ(file, rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) + "Unit2.cpp");
}

// Rollback goes back to the last Commit, not to the start. "Keep.pas" was committed as v1, so v2
// is undone and v1 returns; "Gone.pas" came later and disappears from both disk and project file.
TEST_F(HostServicesTest, RollbackRemovesNewFilesAndRestoresReplacedOnes) {
  std::string projectText = Read(FProject->FileName);
  Create(Creator("Keep.pas", "v1").get());
  FServices->Commit();
  Create(Creator("Keep.pas", "v2").get());
  Create(Creator("Gone.pas", "x").get());
  FServices->Rollback();
  EXPECT_EQ(Read(P("Keep.pas")), "v1");
  EXPECT_FALSE(fs::exists(P("Gone.pas")));
  EXPECT_NE(Read(FProject->FileName).find("Keep.pas"), std::string::npos);
  EXPECT_EQ(Read(FProject->FileName).find("Gone.pas"), std::string::npos);
  // The text read at the start did not list "Keep.pas" yet, so a rollback past the commit would
  // make the two equal.
  EXPECT_NE(projectText, Read(FProject->FileName));
}

TEST_F(HostServicesTest, EnvironmentAnswersWhatTheTestSets) {
  com::IPtr<IIdeEnvironmentServices> env;
  ASSERT_TRUE(com::Supports(VarnelIDEServices, env));
  FServices->ActiveDesignerType = "tfm";
  FServices->TemplateDirectory = "/opt/templates";
  FServices->SettingsDirectory = "/home/u/settings";
  EXPECT_EQ(env->GetActiveDesignerType(), "tfm");
  // The template folder comes back with a trailing delimiter added, the settings folder as it was
  // set, and the executable folder below with its delimiter removed.
  EXPECT_EQ(env->GetTemplateDirectory(), "/opt/templates/");
  EXPECT_EQ(env->GetSettingsDirectory(), "/home/u/settings");
  FServices->ExeFolder = "/opt/ide/bin/";
  EXPECT_EQ(GetHostExeFolder(), "/opt/ide/bin");
  // The cast matters: the project is compared through the same interface type that
  // GetActiveProject returns.
  EXPECT_EQ(GetActiveProject().get(), static_cast<IOTAProject*>(FProject.get()));
  // With no services installed, both lookups come back empty instead of throwing.
  SetIDEServices(nullptr);
  EXPECT_FALSE(GetActiveProject());
  EXPECT_FALSE(com::Supports(VarnelIDEServices, env));
}

TEST_F(HostServicesTest, UnnamedModulesTakeTheExtensionsOfTheProjectsPersonality) {
  // The registration is global, so the test also removes it at the end. Its two extensions give a
  // new module two files.
  RegisterPersonality({"Test.Personality", ".tst", ".th", "ofm", pfkNative});
  struct Case {
    std::string Personality;
    std::vector<std::string> Files;
  };
  const Case cases[] = {
      {PascalPersonality, {"Unit1.pas"}},
      {CppPersonality, {"Unit1.cpp", "Unit1.h"}},
      {"test.personality", {"Unit1.tst", "Unit1.th"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Personality);
    // Each case gets new services and an emptied folder; otherwise names left by the case before
    // would push the numbering past Unit1.
    FServices = new THostServices;
    SetIDEServices(FServices.get());
    fs::remove_all(ProjectDir);
    fs::create_directories(ProjectDir);
    FProject = TProject::Create(P("App.idproj"), c.Personality);
    // The empty file name is what makes the services choose both the name and the extensions.
    auto cr = Creator("", "text");
    cr->HasIntf = true;
    cr->IntfSource = "header";
    Create(cr.get());
    std::vector<std::string> names;
    for (auto& f : FServices->CreatedModules.at(0).Files) names.push_back(fs::path(f.FileName).filename().string());
    // A one-file personality takes only the implementation.
    if (c.Files.size() == 1) names.resize(1);
    EXPECT_EQ(names, c.Files);
  }
  EXPECT_TRUE(UnregisterPersonality("Test.Personality"));
  // The project now names a personality that is no longer registered. An unnamed module has no
  // extension to take, so creation throws instead of falling back to another language.
  FProject->Personality = "Test.Personality";
  auto cr = Creator("", "text");
  EXPECT_THROW(Create(cr.get()), EToolsAPIError);
}

namespace {
// An interface the services object does not answer by itself, so a query for it can succeed only
// through a registered service.
struct IProbe : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5}");
  virtual int Answer() = 0;
};
struct TProbe : com::TInterfaced<IProbe> {
  int Answer() override { return 42; }
};
}  // namespace

TEST_F(HostServicesTest, OneObjectAnswersEveryFaceAndThenThePackagesServices) {
  com::IPtr<IOTAModuleServices> modules;
  com::IPtr<IIdeMessageServices> messages;
  com::IPtr<IIdeEnvironmentServices> env;
  ASSERT_TRUE(com::Supports(VarnelIDEServices, modules));
  ASSERT_TRUE(com::Supports(VarnelIDEServices, messages));
  ASSERT_TRUE(com::Supports(VarnelIDEServices, env));
  // Every face leads back to the same object.
  com::IPtr<com::IInterface> a, b;
  ASSERT_TRUE(com::Supports(messages, a));
  ASSERT_TRUE(com::Supports(env, b));
  // By the COM identity rule, asking any interface of an object for the base interface gives the
  // same pointer, so equal pointers mean one object.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a.get(), VarnelIDEServices.get());

  com::IPtr<IProbe> probe;
  EXPECT_FALSE(com::Supports(VarnelIDEServices, probe));
  int id = 0;
  {
    rtl::TRegistrationScope scope("ProbePackage");
    // Registered inside the scope, the service belongs to "ProbePackage" and goes when that
    // package is released.
    id = RegisterHostService(com::IPtr<TProbe>(new TProbe)->AsInterface());
  }
  ASSERT_TRUE(com::Supports(VarnelIDEServices, probe));
  EXPECT_EQ(probe->Answer(), 42);
  // Dropped before the release, so the test holds no reference to a service whose package is gone.
  probe = nullptr;
  rtl::ReleasePackageRegistrations("ProbePackage");
  EXPECT_FALSE(com::Supports(VarnelIDEServices, probe));
  // The release already removed this id; removing it again reports false and does not throw.
  EXPECT_FALSE(UnregisterHostService(id));
}
