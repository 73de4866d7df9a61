// The C++ multi-tier wizards as the host runs them: the package's units run
// in the loader's order, the object wizard answered, the header and source
// pair expanded from the C++ templates into a COM server project, and the
// CoClass in its type library.
#include "complus/tests/ComPlusTestHost.h"
#include "cppcomplus/CppEntCrtrs.h"
#include "cppcomplus/NmrMtsRdm.h"
#include "cppcomplus/nmrmts.h"

using namespace complustest;

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace {

const std::string kExpected = std::string(SUITE_FIXTURES);

class TCppWizards : public TComPlusHost {
protected:
  void SetUp() override {
    TComPlusHost::SetUp();
    // The base host is set up first, since the package's units register with it as they run.
    RunLinkedPackage(IdePackageInfo());
  }
  bool Called(const std::string& call) const {
    return std::find(Services->Calls.begin(), Services->Calls.end(), call) != Services->Calls.end();
  }
};

struct TWizardCase {
  const char* ID;
  const char* Golden;  // <Golden>.cpp and <Golden>.h
  const char* Ancestor;
  bool AddsObject;
  bool UpdatesCoClassInfo;
};

// The transactional data module does not override EndWizard, hence false for both flags; the
// transactional object adds its object but leaves the CoClass info alone. An empty ancestor means
// that no form is expected.
const TWizardCase kCases[] = {
    {"Varnel.Nimbrel.RemoteDataModule", "OrdersRDM", "CRemoteDataModule", true, true},
    {"Varnel.Nimbrel.MTSDataModule", "OrdersMTSRDM", "MTSDataModule", false, false},
    {"Varnel.Nimbrel.MTSAutoObject", "OrdersMTSAuto", "", true, false},
};

}  // namespace

TEST_F(TCppWizards, RegistersThreeWizardsInOrderWithTheirIdentity) {
  std::vector<host::TGalleryItem> ours;
  // Wizards of other personalities may share the gallery, so only the C++ ones are collected.
  for (const host::TGalleryItem& i : host::Gallery().Wizards())
    if (i.Personality == host::CppPersonality) ours.push_back(i);
  ASSERT_EQ(ours.size(), 3u);
  // The order is that of the list in StartupCallback. The automation object's identity has nullptr
  // as its page, yet ActiveX is expected here, so the identity is not the page's only source.
  struct {
    const char *ID, *Category, *Page;
  } expected[] = {
      {"Varnel.Nimbrel.RemoteDataModule", "Varnel.Nimbrel.Multitier", "Multitier"},
      {"Varnel.Nimbrel.MTSAutoObject", "Varnel.Nimbrel.ActiveX", "ActiveX"},
      {"Varnel.Nimbrel.MTSDataModule", "Varnel.Nimbrel.Multitier", "Multitier"},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].ID);
    EXPECT_EQ(ours[i].IDString, expected[i].ID);
    EXPECT_EQ(ours[i].Page, expected[i].Page);
    EXPECT_NE(ours[i].Glyph, 0u) << "no icon";
    com::IPtr<host::IToolsGalleryWizard3> g3;
    ASSERT_TRUE(com::Supports(ours[i].Wizard, g3));
    EXPECT_EQ(g3->GetGalleryCategory()->GetIDString(), expected[i].Category);
  }
  // On this host IDERegister leaves no start-up component, and nullptr is a valid answer.
  EXPECT_EQ(cppcomplus::nmrmts::ProductStartup(), nullptr);
  UnloadLinkedPackage();
  // Unloading releases the wizard list, which has to take the package's wizards out of the gallery
  // again.
  for (const host::TGalleryItem& i : host::Gallery().Wizards()) EXPECT_NE(i.Personality, host::CppPersonality);
}

TEST_F(TCppWizards, EachWizardWritesItsPairAndAddsTheCoClass) {
  for (const TWizardCase& c : kCases) {
    SCOPED_TRACE(c.ID);
    // The fixture is already set up when the test body starts, so it is torn down and set up again
    // for each case. Without this, the modules and calls of one wizard would add to those of the
    // next, and the check for one created module would fail.
    TearDown();
    SetUp();
    OpenProject("CppServer");
    Run(c.ID);
    ASSERT_EQ(Services->CreatedModules.size(), 1u);
    const auto& rec = Services->CreatedModules[0];
    ASSERT_EQ(rec.Files.size(), 2u);
    EXPECT_EQ(rec.Files[0].FileName, ProjectDir + "/OrdersUnit.cpp");
    EXPECT_EQ(rec.Files[1].FileName, ProjectDir + "/OrdersUnit.h");
    EXPECT_EQ(rec.AncestorName, c.Ancestor);
    // Form text is expected exactly when there is an ancestor: OrdersRDM has CRemoteDataModule and
    // a form, OrdersMTSAuto has neither.
    EXPECT_EQ(rec.FormText.empty(), std::string(c.Ancestor).empty());
    ExpectText(kExpected, std::string(c.Golden) + ".cpp", ProjectFile("OrdersUnit.cpp"));
    ExpectText(kExpected, std::string(c.Golden) + ".h", ProjectFile("OrdersUnit.h"));

    auto lib = Library();
    ASSERT_EQ(lib->CoClasses.size(), 1u);
    EXPECT_EQ(lib->CoClasses[0].Name, "Orders");
    EXPECT_EQ(lib->CoClasses[0].FileName, c.UpdatesCoClassInfo ? "OrdersUnit.cpp" : "");
    EXPECT_EQ(lib->Objects.size(), c.AddsObject ? 1u : 0u);
    EXPECT_EQ(Called("AddComObjectToProject Orders OrdersUnit"), c.AddsObject);
    EXPECT_EQ(Called("UpdateFileCoClassInfo OrdersUnit Orders"), c.UpdatesCoClassInfo);
    EXPECT_NE(ProjectFile("Project1_TLB.h").find("struct IOrders : public "), std::string::npos);
  }
}

TEST_F(TCppWizards, TheRemoteDataModuleAddsTheObjectShowsTheUnitThenUpdatesTheCoClassInfo) {
  OpenProject("CppServer");
  Run("Varnel.Nimbrel.RemoteDataModule");
  // The whole list is compared, so an extra or misplaced call fails. The two middle entries come
  // from the base EndWizard, between the add and the update.
  std::vector<std::string> expected{"AddComObjectToProject Orders OrdersUnit",
                                    "PrimaryEditor " + ProjectDir + "/OrdersUnit.cpp",
                                    "Show " + ProjectDir + "/OrdersUnit.cpp", "UpdateFileCoClassInfo OrdersUnit Orders"};
  EXPECT_EQ(Services->Calls, expected);
}

// The named values each creator hands to the templates, read back through
// a template that prints them.
TEST_F(TCppWizards, TheCreatorsSetTheTransactionServerValues) {
  OpenProject("CppServer");
  fs::path dir = Root + "/templates/cpp";
  fs::create_directories(dir);
  // Unset values print as nothing, which leaves the bars standing side by side.
  const std::string probe =
      "{{ObjectControl?}}|{{CanBePooled?}}|{{MTSObject?}}|{{Ancestor}}|{{Instancing}}|{{ThreadingModel}}";
  // The same probe stands in for both template pairs, so source and header have to give the same
  // text.
  for (const char* f : {"rdmobject.cpp", "rdmobject.h", "mtsobject.cpp", "mtsobject.h"}) WriteFile(dir / f, probe);
  Services->TemplateDirectory = Root + "/templates";
  // The plain remote data module sets none of the first three values, so its text begins with
  // three bars. The last two cases swap the control and pooling flags, TRUE|FALSE against
  // FALSE|TRUE, which would catch the two being mixed up.
  struct {
    com::IPtr<comwiz::TCppAutoObjectCreator> Creator;
    const char* Expected;
  } cases[] = {
      {new cppcomplus::TCppRemoteDataModuleCreator("U", "Orders", "ciMultiInstance", "tmApartment", "", false, "", true),
       "|||CRemoteDataModule|ciMultiInstance|tmApartment"},
      {new cppcomplus::TCppMTSRemoteDataModuleCreator("U", "Orders", "ciSingleInstance", "tmFree", "", false, "", true),
       "TRUE|FALSE|TRUE|MTSDataModule|ciSingleInstance|tmFree"},
      {new cppcomplus::TCppMTSAutoObjectCreator("U", "Orders", "ciMultiInstance", "tmBoth", "", false, true, false),
       "TRUE|FALSE|||ciMultiInstance|tmBoth"},
      {new cppcomplus::TCppMTSAutoObjectCreator("U", "Orders", "ciMultiInstance", "tmBoth", "", false, false, true),
       "FALSE|TRUE|||ciMultiInstance|tmBoth"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.Creator->GetSource()->GetSource(), c.Expected);
    EXPECT_EQ(c.Creator->GetInterfaceSource()->GetSource(), c.Expected);
  }
}

TEST_F(TCppWizards, AMissingTemplateFailsTheRunAndLeavesTheLibraryAsItWas) {
  OpenProject("CppServer");
  Services->TemplateDirectory = Root + "/no-templates";
  // The library's content is kept from before the run, to show that a failed expansion changes
  // nothing in it.
  std::string before = ProjectFile("Project1.tlb");
  Answer({});
  EXPECT_THROW(host::Gallery().Execute("Varnel.Nimbrel.MTSAutoObject"), host::EExpertFilterError);
  EXPECT_TRUE(Services->CreatedModules.empty());
  EXPECT_EQ(ProjectFile("Project1.tlb"), before);
  EXPECT_FALSE(fs::exists(ProjectDir + "/OrdersUnit.cpp"));
}

TEST_F(TCppWizards, TheTypeLibraryUnitDeclaresEachCoClass) {
  OpenProject("CppServer");
  Run("Varnel.Nimbrel.RemoteDataModule");
  // The second object gets names of its own, so that it does not clash with Orders and OrdersUnit
  // from the first run.
  TObjectAnswers a;
  a.CoClass = "Stock";
  a.Unit = "StockUnit";
  Run("Varnel.Nimbrel.MTSAutoObject", a);
  std::string h = ProjectFile("Project1_TLB.h");
  // The data module's interface derives from IAppServer, the automation object's straight from
  // IDispatch.
  EXPECT_NE(h.find("struct IOrders : public IAppServer {};"), std::string::npos) << h;
  EXPECT_NE(h.find("struct IStock : public IDispatch {};"), std::string::npos) << h;
  std::string cpp = ProjectFile("Project1_TLB.cpp");
  EXPECT_NE(cpp.find("const GUID CLSID_Stock = {0x"), std::string::npos) << cpp;
  EXPECT_EQ(Library()->Objects.size(), 2u);
}
