// The Pascal multi-tier wizards as the host runs them: the package loaded,
// the object wizard answered, the unit written into a COM server project and
// the CoClass in its type library; the units compile with Free Pascal.
#include "complus/tests/ComPlusTestHost.h"
#include "testsupport/PascalCompile.h"
#include "ovcomplus/PasMts.h"
#include "ovcomplus/PasMtsRdm.h"
#include "platform/rtl/Resources.h"

using namespace complustest;
using testsupport::CompilePascal;
using testsupport::kNoFreePascal;

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace {

const std::string kExpected = std::string(SUITE_FIXTURES);

class TPasWizards : public TComPlusHost {
protected:
  void SetUp() override {
    TComPlusHost::SetUp();
    // Loads the package through its real entry, so each test starts with the wizards registered by
    // the start-up callback.
    RunLinkedPackage(IdePackageInfo());
  }
};

// What one wizard should produce: an empty Ancestor also means that no form is expected, and
// Transaction is the model stored in the CoClass.
struct TWizardCase {
  const char* ID;
  const char* Golden;
  const char* Ancestor;
  bool UpdatesCoClassInfo;
  const char* Transaction;
};

const TWizardCase kCases[] = {
    {"Varnel.Orvane.RemoteDataModule", "OrdersRDM.pas", "RemoteDataModule", true, ""},
    {"Varnel.Orvane.MTSDataModule", "OrdersMTSRDM.pas", "MTSDataModule", false, "Requires"},
    {"Varnel.Orvane.MTSAutoObject", "OrdersMTSAuto.pas", "", false, "Requires"},
};

}  // namespace

// The expected order is that of StartupCallback, which differs from the order of kCases.
TEST_F(TPasWizards, RegistersThreeWizardsInOrderWithTheirIdentity) {
  std::vector<host::TGalleryItem> ours;
  for (const host::TGalleryItem& i : host::Gallery().Wizards())
    if (i.Personality == host::PascalPersonality) ours.push_back(i);
  ASSERT_EQ(ours.size(), 3u);
  struct {
    const char *ID, *Category, *Page, *Name;
  } expected[] = {
      {"Varnel.Orvane.RemoteDataModule", "Varnel.Orvan.Multitier", "Multitier", "Remote Data Module"},
      {"Varnel.Orvane.MTSAutoObject", "Varnel.Orvane.ActiveX", "ActiveX", "Transactional Object"},
      {"Varnel.Orvane.MTSDataModule", "Varnel.Orvan.Multitier", "Multitier", "Transactional Data Module"},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].ID);
    EXPECT_EQ(ours[i].IDString, expected[i].ID);
    EXPECT_EQ(ours[i].Page, expected[i].Page);
    EXPECT_EQ(ours[i].Name, expected[i].Name);
    EXPECT_EQ(ours[i].Kind, host::gkModule);
    EXPECT_NE(ours[i].Glyph, 0u) << "no icon";
    com::IPtr<host::IToolsGalleryWizard3> g3;
    ASSERT_TRUE(com::Supports(ours[i].Wizard, g3));
    ASSERT_TRUE(g3->GetGalleryCategory());
    EXPECT_EQ(g3->GetGalleryCategory()->GetIDString(), expected[i].Category);
  }
  // Without transaction-server support there is no start-up component.
  EXPECT_EQ(ovcomplus::PasMts::ProductStartup(), nullptr);
  // Unloading here, before TearDown, makes the effect of Finalize visible: the released list takes
  // its wizards out of the gallery.
  UnloadLinkedPackage();
  for (const host::TGalleryItem& i : host::Gallery().Wizards()) EXPECT_NE(i.Personality, host::PascalPersonality);
}

TEST_F(TPasWizards, TheTemplateResourceHoldsTwoTemplates) {
  const rtl::TResourceEntry* res = rtl::FindResource("PASMTS");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->Size, 1355u);
  // Each unit loads its own copy of the resource, so both have to hold the pair although each
  // formats just one of the templates.
  for (const auto* sources : {&ovcomplus::PasMts::Sources(), &ovcomplus::PasMtsRdm::Sources()}) {
    ASSERT_EQ(sources->size(), 2u);
    EXPECT_EQ((*sources)[0].rfind("unit %0:s;\r\n", 0), 0u);
    EXPECT_EQ((*sources)[1].rfind("unit %0:s;\r\n", 0), 0u);
    // The end of the second template ties the argument order in GetSource to the placeholders: %1
    // is the CoClass, %2 the instancing and %4 the threading model.
    EXPECT_TRUE((*sources)[1].ends_with("    Class_%1:s, %2:s, %4:s);\r\nend.\r\n"));
  }
  UnloadLinkedPackage();
  EXPECT_TRUE(ovcomplus::PasMts::Sources().empty());
}

TEST_F(TPasWizards, EachWizardWritesItsUnitAndAddsTheCoClass) {
  for (const TWizardCase& c : kCases) {
    SCOPED_TRACE(c.ID);
    // SetUp has already run once for this test, so each case drops that host and starts a fresh
    // one. The cases share the names Orders and OrdersUnit, which the dialog would refuse in a
    // project that has them.
    TearDown();
    SetUp();
    OpenProject("PasServer");
    Run(c.ID);
    ASSERT_EQ(Services->CreatedModules.size(), 1u);
    const auto& rec = Services->CreatedModules[0];
    ASSERT_EQ(rec.Files.size(), 1u);
    EXPECT_EQ(rec.Files[0].FileName, ProjectDir + "/OrdersUnit.pas");
    EXPECT_EQ(rec.AncestorName, c.Ancestor);
    ExpectText(kExpected, c.Golden, ProjectFile("OrdersUnit.pas"));
    // A data module has its form; the automation object has none.
    EXPECT_EQ(rec.FormText.empty(), std::string(c.Ancestor).empty());
    if (!rec.FormText.empty()) {
      EXPECT_EQ(rec.FormText.rfind("object Orders: TOrders\r\n", 0), 0u);
    }

    auto lib = Library();
    ASSERT_EQ(lib->CoClasses.size(), 1u);
    const comwiz::TCoClassInfo& co = lib->CoClasses[0];
    EXPECT_EQ(co.Name, "Orders");
    EXPECT_EQ(co.InterfaceName, "IOrders");
    EXPECT_EQ(co.TransactionModel, c.Transaction);
    // Only the remote data module's EndWizard records the file; for the other two the name stays
    // empty.
    EXPECT_EQ(co.FileName, c.UpdatesCoClassInfo ? "OrdersUnit.pas" : "");
    bool updated = std::find(Services->Calls.begin(), Services->Calls.end(),
                             "UpdateFileCoClassInfo OrdersUnit Orders") != Services->Calls.end();
    EXPECT_EQ(updated, c.UpdatesCoClassInfo);
    // The Pascal server lists no object map entries: its units register their factories.
    EXPECT_TRUE(lib->Objects.empty());
    EXPECT_NE(ProjectFile("Project1_TLB.pas").find("  IOrders = interface("), std::string::npos);
    EXPECT_GE(Project->IndexOfModule("OrdersUnit.pas"), 0);
  }
}

// The full call list is compared, so an extra call or EndWizard updating before its base class
// would fail here.
TEST_F(TPasWizards, TheRemoteDataModuleUpdatesTheCoClassInfoAfterShowingTheUnit) {
  OpenProject("PasServer");
  Run("Varnel.Orvane.RemoteDataModule");
  std::vector<std::string> expected{"PrimaryEditor " + ProjectDir + "/OrdersUnit.pas",
                                    "Show " + ProjectDir + "/OrdersUnit.pas", "UpdateFileCoClassInfo OrdersUnit Orders"};
  EXPECT_EQ(Services->Calls, expected);
}

// Single Instance is chosen in the dialog and CollectData replaces it, so both the unit and the
// type library say ciMultiInstance. The other two answers pass through: Free becomes tmFree and
// Supports transactions is stored as Supports.
TEST_F(TPasWizards, TheTransactionalObjectIsAlwaysMultiInstance) {
  OpenProject("PasServer");
  TObjectAnswers a;
  a.More = {"set Instancing = Single Instance", "set ThreadingModel = Free",
            "set TransactionModel = Supports transactions"};
  Run("Varnel.Orvane.MTSAutoObject", a);
  std::string unit = ProjectFile("OrdersUnit.pas");
  EXPECT_NE(unit.find("    ciMultiInstance, tmFree);\r\n"), std::string::npos) << unit;
  auto lib = Library();
  EXPECT_EQ(lib->CoClasses[0].Instancing, "ciMultiInstance");
  EXPECT_EQ(lib->CoClasses[0].TransactionModel, "Supports");
}

// Counterpart of the object wizard: no CollectData override here, so Single Instance reaches the
// unit as ciSingleInstance.
TEST_F(TPasWizards, TheTransactionalDataModuleKeepsTheChosenInstancing) {
  OpenProject("PasServer");
  TObjectAnswers a;
  a.More = {"set Instancing = Single Instance", "set ThreadingModel = Both"};
  Run("Varnel.Orvane.MTSDataModule", a);
  EXPECT_NE(ProjectFile("OrdersUnit.pas").find("    Class_Orders, ciSingleInstance, tmBoth);\r\n"), std::string::npos);
}

TEST_F(TPasWizards, WithoutACOMServerProjectTheUserIsToldAndNothingIsMade) {
  // The empty name stands for no open project, PasPlain for a project without a type library; the
  // message differs between the two.
  for (const char* folder : {"", "PasPlain"}) {
    SCOPED_TRACE(folder);
    TearDown();
    SetUp();
    if (*folder) OpenProject(folder);
    // One answer for each wizard's error box, queued before the wizards run.
    for (int i = 0; i < 3; ++i) Driver->AnswerMessage(vcl::mrOk);
    for (const TWizardCase& c : kCases) host::Gallery().Execute(c.ID);
    EXPECT_TRUE(Services->CreatedModules.empty());
    ASSERT_EQ(vcl::UIRecord().Messages.size(), 3u);
    for (const auto& m : vcl::UIRecord().Messages) EXPECT_EQ(m.Type, vcl::mtError);
    EXPECT_NE(vcl::UIRecord().Messages[0].Text.find(*folder ? "has no type library" : "no active project"),
              std::string::npos)
        << vcl::UIRecord().Messages[0].Text;
    EXPECT_TRUE(vcl::UIRecord().FormsShown.empty());
  }
}

// The same creator is asked twice because GetSource looks up the active project on each call:
// first there is none, then PasPlain has no type library.
TEST_F(TPasWizards, TheTransactionalDataModuleCreatorGivesNoSourceWithoutALibrary) {
  ovcomplus::TPascalMTSRemoteDataModuleCreator noProject("OrdersUnit", "Orders", "ciMultiInstance", "tmApartment");
  EXPECT_FALSE(noProject.GetSource());
  OpenProject("PasPlain");
  EXPECT_FALSE(noProject.GetSource());
  EXPECT_EQ(noProject.GetAncestorName(), "MTSDataModule");
  EXPECT_EQ(noProject.GetFormName(), "Orders");
}

TEST_F(TPasWizards, TheDialogRefusesNamesTheProjectHasOrThatAreNoIdentifiers) {
  OpenProject("PasServer");
  // Gives the project the CoClass Orders and the unit OrdersUnit that the first and third cases
  // collide with.
  Run("Varnel.Orvane.RemoteDataModule");
  vcl::UIRecord().Clear();
  struct {
    const char *CoClass, *Unit, *Error;
  } refused[] = {
      {"Orders", "Other", "already has a CoClass Orders"},
      {"1abc", "Other", "'1abc' is not a valid CoClass name."},
      {"Items", "OrdersUnit", "already has a unit OrdersUnit"},
      {"Items", "Project1_TLB", "already has a unit Project1_TLB"},
      {"Items", "Items", "must differ from the CoClass name"},
  };
  for (const auto& r : refused) {
    std::vector<vcl::TFormStep> steps;
    // OK is refused with an error and leaves the dialog open, so Cancel has to follow to close it.
    // Each step copies its command, because the steps run later, inside Execute.
    for (std::string cmd : {"set CoClassName = " + std::string(r.CoClass), "set UnitName = " + std::string(r.Unit),
                            std::string("press OKButton"), std::string("press CancelButton")})
      steps.push_back([cmd](vcl::TCustomForm& f) { vcl::RunFormCommand(f, cmd); });
    Driver->OnForm("TComObjectWizardForm", steps);
    Driver->AnswerMessage(vcl::mrOk);
    host::Gallery().Execute("Varnel.Orvane.MTSDataModule");
    ASSERT_FALSE(vcl::UIRecord().Messages.empty());
    EXPECT_NE(vcl::UIRecord().Messages.back().Text.find(r.Error), std::string::npos)
        << vcl::UIRecord().Messages.back().Text;
  }
  // Still the one module and CoClass of the first run: no refused attempt left anything behind.
  EXPECT_EQ(Services->CreatedModules.size(), 1u);
  EXPECT_EQ(Library()->CoClasses.size(), 1u);
}

TEST_F(TPasWizards, TheGeneratedUnitsCompileWithFreePascal) {
  OpenProject("PasServer");
  std::vector<std::pair<std::string, std::string>> units;
  const char* names[] = {"RdmUnit", "MtsRdmUnit", "MtsAutoUnit", "EventsUnit"};
  const char* coClasses[] = {"Orders", "Stock", "Billing", "Notices"};
  for (int i = 0; i < 4; ++i) {
    TObjectAnswers a;
    a.CoClass = coClasses[i];
    a.Unit = names[i];
    // Index 3 is a second transactional object, this time with events, so both forms of that unit
    // are compiled.
    if (i == 3) a.More = {"set EventSupport = True"};
    Run(i == 0 ? kCases[0].ID : i == 1 ? kCases[1].ID : kCases[2].ID, a);
  }
  // Read after the four runs, so that the type library unit declares the interfaces of all the
  // units compiled with it.
  units.push_back({"Project1_TLB", ProjectFile("Project1_TLB.pas")});
  for (const char* n : names) units.push_back({n, ProjectFile(std::string(n) + ".pas")});
  std::string log = CompilePascal(units, "paswizards");
  // Checked before the log is compared, since the marker text would otherwise count as a compile
  // error.
  if (log == kNoFreePascal) GTEST_SKIP() << "Free Pascal is not installed";
  EXPECT_EQ(log, "");
}
