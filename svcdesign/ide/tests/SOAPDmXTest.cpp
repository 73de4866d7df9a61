/*
 * Runs the SOAP data module wizard through the gallery and checks what it registers, generates,
 * refuses and raises. A wizard test opens a project, queues the steps for TSoapDMForm and then
 * executes the gallery item, which opens the dialog and uses the steps up; the created source and
 * form texts are read back from the test host. Finalize undoes Register after each test, so
 * registrations do not carry over.
 */
#include "svcdesign/ide/SOAPDmX.h"
#include "platform/host/ExpertFilter.h"
#include "svcdesign/ide/tests/SoapWizTestSupport.h"

using namespace soapwiztest;
using namespace svcdesign::SOAPDmX;

namespace {

class SOAPDmXTest : public THostFixture {
protected:
  void SetUp() override {
    THostFixture::SetUp();
    Register();
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the wizard withdraws its registrations while the
    // host fixture is still up.
    Finalize();
    THostFixture::TearDown();
  }
  void AnswerName(const std::string& name) {
    // The name is captured by value because the steps run after AnswerName has returned.
    Driver->OnForm("TSoapDMForm", {[name](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set Edit1 = " + name); },
                                   [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press Button1"); }});
  }
};

}  // namespace

TEST_F(SOAPDmXTest, RegistersTwoGalleryItemsAndTheDataModuleDesigner) {
  auto pas = host::Gallery().Find("Varnel.SOAPDMWizard.Orvane.Personality");
  auto cpp = host::Gallery().Find("SOAP Server Data Module", "NimbrelPlusPlus.Personality");
  for (auto* item : {&pas, &cpp}) {
    EXPECT_EQ(item->Name, "SOAP Server Data Module");
    EXPECT_EQ(item->Comment, "Creates a new SOAP Data Module");
    EXPECT_EQ(item->Author, "Quintor");
    EXPECT_EQ(item->Page, "WebServices");
    EXPECT_EQ(item->Kind, host::gkModule);
  }
  EXPECT_EQ(cpp.IDString, "Varnel.SOAPDMWizard.NimbrelPlusPlus.Personality");
  ASSERT_EQ(host::DesignRegistry().CustomModules.size(), 1u);
  EXPECT_EQ(host::DesignRegistry().CustomModules[0].ComponentClass, "TSoapDataModule");
  EXPECT_EQ(host::DesignRegistry().CustomModules[0].CustomModuleClass, "TDataModuleCustomModule");
}

TEST_F(SOAPDmXTest, PascalModuleFromTheGallery) {
  OpenProject(host::PascalPersonality);
  AnswerName("Foo");
  host::Gallery().Execute("SOAP Server Data Module", host::PascalPersonality);
  EXPECT_TRUE(Driver->Finished()) << Driver->Unused();
  ASSERT_EQ(CreatedNames(), std::vector<std::string>{"Unit1.pas"});
  ExpectText("SOAPDmX/Unit1.pas", Created("Unit1.pas"));
  // The form text has no indentation and no line end after the last end; the comparison is exact.
  EXPECT_EQ(Created("Unit1.ofm"), "object Foo: TFoo\r\nOldCreateOrder = False\r\nLeft = 194\r\nTop = 107\r\n"
                                  "Height = 150\r\nWidth = 215\r\nend");
  EXPECT_EQ(Services->CreatedModules[0].FormName, "Foo");
  EXPECT_EQ(ModuleName(), "Foo");
  EXPECT_EQ(Services->Calls, (std::vector<std::string>{"PrimaryEditor " + (Dir / "Unit1.pas").string(),
                                                        "Show " + (Dir / "Unit1.pas").string()}));
  EXPECT_EQ(CompilePascal({{"Unit1", Created("Unit1.pas")}}, "soapdm-pascal"), "");
}

TEST_F(SOAPDmXTest, CppModuleFromTheGallery) {
  OpenProject(host::CppPersonality);
  AnswerName("Orders");
  host::Gallery().Execute("SOAP Server Data Module", host::CppPersonality);
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"Unit1.cpp", "Unit1.h"}));
  ExpectText("SOAPDmX/Unit1.cpp", Created("Unit1.cpp"));
  ExpectText("SOAPDmX/Unit1.h", Created("Unit1.h"));
  // Twenty-six characters reach just into the second line: 24 for the first line with its CR and
  // LF, then Ol.
  EXPECT_EQ(Services->CreatedModules[0].FormText.substr(0, 26), "object Orders: TOrders\r\nOl");
  EXPECT_EQ(CompileCpp({{"Unit1.cpp", Created("Unit1.cpp")}, {"Unit1.h", Created("Unit1.h")}}, "soapdm-cpp"), "");
}

TEST_F(SOAPDmXTest, CrossPlatformDesignerNamesTheTfmForm) {
  Services->ActiveDesignerType = "tfm";
  OpenProject(host::PascalPersonality);
  AnswerName("Foo");
  host::Gallery().Execute("SOAP Server Data Module", host::PascalPersonality);
  EXPECT_NE(Created("Unit1.pas").find("{$R *.tfm}"), std::string::npos);

  // A second project in the same test gets its own file name. Its module becomes Unit2 because the
  // first run already used Unit1.
  OpenProject(host::CppPersonality, "Cpp.idproj");
  AnswerName("Bar");
  host::Gallery().Execute("SOAP Server Data Module", host::CppPersonality);
  EXPECT_NE(Created("Unit2.cpp").find("// The module's form: Unit2.tfm"), std::string::npos);
}

TEST_F(SOAPDmXTest, InvalidNamesAreRefusedAndTheDialogStaysOpen) {
  OpenProject(host::PascalPersonality);
  for (const char* bad : {"1abc", "a b", "", "Foo-Bar"}) {
    SCOPED_TRACE(bad);
    // Each round counts its messages from zero, so the size of 1 below holds for this name alone.
    vcl::UIRecord().Clear();
    // The error box opens inside the second step, so its answer has to be queued before Execute.
    Driver->AnswerMessage(vcl::mrOk);
    std::string name = bad;
    Driver->OnForm("TSoapDMForm", {[name](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set Edit1 = " + name); },
                                   [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press Button1"); },
                                   [](vcl::TCustomForm& f) {
                                     EXPECT_EQ(f.ModalResult, vcl::mrNone);  // still open
                                     // The refused name leaves the dialog open, so the script has
                                     // to close it; Button2 does so without creating a module.
                                     vcl::RunFormCommand(f, "press Button2");
                                   }});
    host::Gallery().Execute("Varnel.SOAPDMWizard.Orvane.Personality");
    ASSERT_EQ(vcl::UIRecord().Messages.size(), 1u);
    EXPECT_EQ(vcl::UIRecord().Messages[0].Text, "'" + name + "' is an invalid name.");
    EXPECT_EQ(vcl::UIRecord().Messages[0].Type, vcl::mtError);
    EXPECT_EQ(vcl::UIRecord().Messages[0].Buttons, vcl::TMsgDlgButtons{vcl::mbOK});
  }
  EXPECT_TRUE(Services->CreatedModules.empty());
  EXPECT_TRUE(Driver->Finished());
}

TEST_F(SOAPDmXTest, TwoRunsGetTwoInterfaceGUIDs) {
  OpenProject(host::PascalPersonality);
  // Two scripts wait in line, one for each Execute, and are used in that order.
  AnswerName("A");
  AnswerName("B");
  host::Gallery().Execute("Varnel.SOAPDMWizard.Orvane.Personality");
  host::Gallery().Execute("Varnel.SOAPDMWizard.Orvane.Personality");
  auto first = GUIDsIn(Created("Unit1.pas")), second = GUIDsIn(Created("Unit2.pas"));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
}

TEST_F(SOAPDmXTest, MissingCppTemplateRaisesAndCreatesNothing) {
  // This folder is not created here, so the template lookup fails.
  Services->TemplateDirectory = (Dir / "empty-templates").string();
  OpenProject(host::CppPersonality);
  AnswerName("Foo");
  // The name is answered in the dialog before the template is needed, and the error then leaves
  // Execute itself, so the test can catch it here.
  EXPECT_THROW(host::Gallery().Execute("Varnel.SOAPDMWizard.NimbrelPlusPlus.Personality"), host::EExpertFilterError);
  EXPECT_TRUE(Services->CreatedModules.empty());
  EXPECT_FALSE(fs::exists(Dir / "Unit1.cpp"));
}

TEST_F(SOAPDmXTest, HelpShowsItsContext) {
  // Help leaves the dialog open, which is why a second step has to close it.
  Driver->OnForm("TSoapDMForm", {[](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press bmHelp"); },
                                 [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press Button2"); }});
  OpenProject(host::PascalPersonality);
  vcl::Application->HelpLog.clear();
  host::Gallery().Execute("Varnel.SOAPDMWizard.Orvane.Personality");
  EXPECT_EQ(vcl::Application->HelpLog, std::vector<int>{12201});
  EXPECT_TRUE(Services->CreatedModules.empty());
}
