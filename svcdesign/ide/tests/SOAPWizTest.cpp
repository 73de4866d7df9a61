/*
 * Checks the wizard that makes a whole SOAP server application. Its path runs from the host's
 * dialog TNewWebAppDlg to the project source and the web module, and then to a question whether to
 * create an interface; on yes the invokable wizard's dialog follows and adds its files. Gallery
 * tests queue the answers to these dialogs before Execute; others call the wizard extension or the
 * template reader directly. Failure tests check that a cancelled, refused or broken run leaves no
 * project or module behind.
 */
#include "svcdesign/ide/SOAPWiz.h"
#include "svcdesign/ide/GenWizard.h"
#include "svcdesign/ide/InvokableWizard.h"
#include "svcdesign/ide/tests/SoapWizTestSupport.h"

using namespace soapwiztest;
using namespace svcdesign::SOAPWiz;

namespace {

class SOAPWizTest : public THostFixture {
protected:
  void SetUp() override {
    THostFixture::SetUp();
    Register();
  }
  // The host's dialog: application kind (1-based), project file, class name.
  void AnswerHostWizard(int kind, const std::string& project, const std::string& coClass = {}) {
    // The path is put together before the lambda, which copies it with kind and coClass, because
    // the step runs after this method has returned.
    std::string file = (Dir / project).string();
    // The vector type is spelled out because OnForm also takes a single step, as the cancel test
    // uses it.
    Driver->OnForm("TNewWebAppDlg", std::vector<vcl::TFormStep>{[=](vcl::TCustomForm& f) {
                                       auto& box = f.Control<vcl::TComboBox>("AppKind");
                                       // Kind counts from 1 and Items from 0, so kind 2 selects
                                       // Items[1].
                                       box.SetValueText(box.Items[kind - 1]);
                                       vcl::RunFormCommand(f, "set ProjectFile = " + file);
                                       if (!coClass.empty()) vcl::RunFormCommand(f, "set CoClassName = " + coClass);
                                       vcl::RunFormCommand(f, "press OKButton");
                                     }});
  }
  com::IPtr<webdesign::IWebWizardExt> Ext(const std::string& personality) {
    return com::IPtr<webdesign::IWebWizardExt>(new TWebWizardExt(personality));
  }
};

// The whole form text the Pascal web module must have, compared exactly: two-space indents, CR LF
// line ends and none after the last end. The dispatcher refers to the invoker by its component
// name, so both have to change together.
const char* const kPascalForm =
    "object WebModule1: TWebModule1\r\n"
    "  OldCreateOrder = False\r\n"
    "  Actions = <\r\n"
    "    item\r\n"
    "      Default = True\r\n"
    "      Name = 'DefaultHandler'\r\n"
    "      PathInfo = '/'\r\n"
    "      OnAction = WebModule1DefaultHandlerAction\r\n"
    "    end>\r\n"
    "  Left = 271\r\n"
    "  Top = 114\r\n"
    "  Height = 230\r\n"
    "  Width = 415\r\n"
    "  object HTTPSoapDispatcher1: THTTPSoapDispatcher\r\n"
    "    Dispatcher = HTTPSoapPascalInvoker1\r\n"
    "    WebDispatch.PathInfo = 'soap*'\r\n"
    "    Left = 60\r\n"
    "    Top = 11\r\n"
    "  end\r\n"
    "  object HTTPSoapPascalInvoker1: THTTPSoapPascalInvoker\r\n"
    "    Converter.Options = [soSendMultiRefObj, soTryAllSchema, soUTF8InHeader]\r\n"
    "    Left = 60\r\n"
    "    Top = 67\r\n"
    "  end\r\n"
    "  object WSDLHTMLPublish1: TWSDLHTMLPublish\r\n"
    "    WebDispatch.MethodType = mtAny\r\n"
    "    WebDispatch.PathInfo = 'wsdl*'\r\n"
    "    PublishOptions = [poUTF8ContentType]\r\n"
    "    AdminEnabled = False\r\n"
    "    Left = 60\r\n"
    "    Top = 123\r\n"
    "  end\r\n"
    "end";

}  // namespace

TEST_F(SOAPWizTest, ProjectItemsWithTheirOwnFaces) {
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    auto item = host::Gallery().Find("SOAP Server Application", personality);
    EXPECT_EQ(item.IDString, std::string("Varnel.NewSoapModule.") + personality);
    EXPECT_EQ(item.Kind, host::gkProject);
    EXPECT_EQ(item.State, 0);
    EXPECT_EQ(item.Comment, "Creates a new SOAP server application DLL or EXE");
    EXPECT_EQ(item.Author, "Quintor");
    EXPECT_EQ(item.Page, "WebServices");
    EXPECT_EQ(item.Designer, "ofm");
    EXPECT_FALSE(com::QueryIntf<svcdesign::IGenericWizard>(item.Wizard.get()));
    EXPECT_FALSE(com::QueryIntf<host::IToolsModuleWizard>(item.Wizard.get()));
  }
}

TEST_F(SOAPWizTest, PascalApplicationWithoutInterface) {
  AnswerHostWizard(2, "SoapServer.idproj");
  // Answering no ends the run after the web module, so no script for TFrmInvWiz is queued.
  Driver->AnswerMessage(vcl::mrNo);
  host::Gallery().Execute("SOAP Server Application", host::PascalPersonality);
  EXPECT_TRUE(Driver->Finished()) << Driver->Unused();
  ASSERT_EQ(vcl::UIRecord().Messages.size(), 1u);
  EXPECT_EQ(vcl::UIRecord().Messages[0].Text, "Create Interface for SOAP module?");
  EXPECT_EQ(vcl::UIRecord().Messages[0].HelpContext, 12202);
  EXPECT_EQ(vcl::UIRecord().Messages[0].Type, vcl::mtConfirmation);

  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"SoapServer.pas", "Unit1.pas"}));
  ExpectText("SOAPWiz/SoapServer.pas", Created("SoapServer.pas"));
  ExpectText("SOAPWiz/Unit1.pas", Created("Unit1.pas"));
  EXPECT_EQ(Created("Unit1.ofm"), kPascalForm);
  EXPECT_EQ(Services->CreatedModules[1].FormName, "WebModule1");
  EXPECT_EQ(Services->CreatedModules[1].AncestorName, "WebModule");
  auto project = host::TProject::Open((Dir / "SoapServer.idproj").string());
  EXPECT_EQ(project->Personality, host::PascalPersonality);
  // The project source counts as a module: SoapServer.pas and Unit1.pas make 2.
  EXPECT_EQ(project->GetModuleCount(), 2);
  EXPECT_EQ(CompilePascal({{"Unit1", Created("Unit1.pas")}}, "soapapp-webmodule"), "");
}

TEST_F(SOAPWizTest, CppHostedApplicationWithAnInterface) {
  AnswerHostWizard(3, "Hosted.idproj", "SoapHost");
  // Yes opens the invokable wizard inside the same Execute, so its script is queued here too,
  // before the run starts.
  Driver->AnswerMessage(vcl::mrYes);
  Driver->OnForm("TFrmInvWiz", {[](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set edtTypeIdent = Echo"); },
                                [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press btnOK"); }});
  host::Gallery().Execute("SOAP Server Application", host::CppPersonality);
  EXPECT_TRUE(Driver->Finished()) << Driver->Unused();
  // The interface files come last, after the project source and the web module pair.
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"Hosted.cpp", "Unit1.cpp", "Unit1.h", "Echo.cpp", "Echo.h"}));
  ExpectText("SOAPWiz/Hosted.cpp", Created("Hosted.cpp"));
  ExpectText("SOAPWiz/Unit1.cpp", Created("Unit1.cpp"));
  ExpectText("SOAPWiz/Unit1.h", Created("Unit1.h"));
  std::string form = Created("Unit1.ofm");
  EXPECT_NE(form.find("  object HTTPSoapCppInvoker1: THTTPSoapCppInvoker\r\n"), std::string::npos);
  EXPECT_NE(form.find("    Dispatcher = HTTPSoapCppInvoker1\r\n"), std::string::npos);
  // A C++ pair counts as one module: Hosted.cpp, Unit1 and Echo make 3, though five files were
  // created.
  EXPECT_EQ(host::TProject::Open((Dir / "Hosted.idproj").string())->GetModuleCount(), 3);
  EXPECT_EQ(CompileCpp({{"Hosted.cpp", Created("Hosted.cpp")},
                        {"Unit1.cpp", Created("Unit1.cpp")},
                        {"Unit1.h", Created("Unit1.h")},
                        {"Echo.cpp", Created("Echo.cpp")},
                        {"Echo.h", Created("Echo.h")}},
                       "soapapp-hosted-cpp"),
            "");
}

TEST_F(SOAPWizTest, CancelledHostWizardAsksNothing) {
  Driver->OnForm("TNewWebAppDlg", [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press CancelButton"); });
  host::Gallery().Execute("SOAP Server Application", host::PascalPersonality);
  EXPECT_TRUE(Driver->Finished());
  EXPECT_TRUE(vcl::UIRecord().Messages.empty());
  EXPECT_TRUE(Services->CreatedModules.empty());
  EXPECT_FALSE(Services->ActiveProject);
}

TEST_F(SOAPWizTest, HostDialogRefusesBadInput) {
  fs::path existing = Dir / "Taken.idproj";
  WriteFile(existing, "x");
  // The project name is judged without folder and extension, so 1st.idproj is reported as '1st'.
  // Kind 3 needs a class name as well, while kind 2 in the Pascal test above finishes without one;
  // the last two rows therefore use a valid project and fail on the class.
  struct Case {
    int Kind;
    std::string Project, CoClass, Message;
  } cases[] = {
      {1, "", "", "The project file name is empty."},
      {1, existing.string(), "", "The file " + existing.string() + " exists already."},
      {1, (Dir / "1st.idproj").string(), "", "'1st' is not a valid project name."},
      {3, (Dir / "Ok.idproj").string(), "", "'' is not a valid class name."},
      {3, (Dir / "Ok.idproj").string(), "Two Words", "'Two Words' is not a valid class name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    vcl::UIRecord().Clear();
    Driver->AnswerMessage(vcl::mrOk);
    // Capturing by reference works here, since Execute runs the steps while c is still in scope.
    Driver->OnForm("TNewWebAppDlg", {[&](vcl::TCustomForm& f) {
                                       auto& box = f.Control<vcl::TComboBox>("AppKind");
                                       box.SetValueText(box.Items[c.Kind - 1]);
                                       f.Control<vcl::TEdit>("ProjectFile").SetText(c.Project);
                                       f.Control<vcl::TEdit>("CoClassName").SetText(c.CoClass);
                                       vcl::RunFormCommand(f, "press OKButton");
                                     },
                                     [](vcl::TCustomForm& f) {
                                       EXPECT_EQ(f.ModalResult, vcl::mrNone);
                                       // The refusal keeps the dialog open, so the script cancels
                                       // it to end the run.
                                       vcl::RunFormCommand(f, "press CancelButton");
                                     }});
    host::Gallery().Execute("SOAP Server Application", host::PascalPersonality);
    ASSERT_EQ(vcl::UIRecord().Messages.size(), 1u);
    EXPECT_EQ(vcl::UIRecord().Messages[0].Text, c.Message);
  }
  EXPECT_TRUE(Services->CreatedModules.empty());
}

TEST_F(SOAPWizTest, ExtensionSourcesPerPersonalityAndKind) {
  auto pas = Ext(host::PascalPersonality);
  EXPECT_EQ(pas->GetCaption(), "New SOAP Server Application");
  EXPECT_EQ(pas->GetHelpContext(), 12200);
  pas->SetProjectKind(2);
  EXPECT_EQ(pas->GetProjectKind(), 2);

  // intf is filled beforehand, so that a write by GetSources would show.
  std::string impl, intf = "kept", form;
  pas->GetSources(1, "", "WebUnit", "WebModule7", "WebModule", impl, intf, form);
  EXPECT_EQ(intf, "kept");  // the Pascal personality leaves the host's text
  EXPECT_NE(impl.find("unit WebUnit;\r\n"), std::string::npos);
  EXPECT_NE(impl.find("{$R *.OFM}"), std::string::npos);
  // Kind 1 without a class name needs no class id, so no GUID may turn up; the kind 3 source below
  // carries one.
  EXPECT_TRUE(GUIDsIn(impl).empty());
  // Thirty-five characters cover the first line, 30 plus CR and LF, and then the indent and first
  // letter of the next: 32 + 3.
  EXPECT_EQ(form.substr(0, 35), "object WebModule7: TWebModule7\r\n  O");
  EXPECT_NE(form.find("HTTPSoapPascalInvoker1: THTTPSoapPascalInvoker"), std::string::npos);

  auto cpp = Ext(host::CppPersonality);
  std::string impl1, impl2, h, f;
  // Both calls get the same arguments, so a different GUID cannot come from the input.
  cpp->GetSources(3, "Srv", "WebUnit", "WebModule1", "WebModule", impl1, h, f);
  cpp->GetSources(3, "Srv", "WebUnit", "WebModule1", "WebModule", impl2, h, f);
  ASSERT_EQ(GUIDsIn(impl1).size(), 1u);
  ASSERT_EQ(GUIDsIn(impl2).size(), 1u);
  EXPECT_NE(GUIDsIn(impl1)[0], GUIDsIn(impl2)[0]);  // a fresh class id on every call
  EXPECT_NE(impl1.find("CLASS_Srv"), std::string::npos);
  EXPECT_NE(h.find("#ifndef WebUnitH"), std::string::npos);
  EXPECT_NE(f.find("HTTPSoapCppInvoker1: THTTPSoapCppInvoker"), std::string::npos);
}

TEST_F(SOAPWizTest, FailureHalfWayLeavesNoProjectBehind) {
  // A template with the project sections but without the web module's.
  fs::path broken = Dir / "broken-templates";
  std::string tmpl = ReadFile(InstalledTemplates() + "WebModule.tpl");
  // Everything from the marker on is cut off. The marker has to match the installed template: if
  // find failed, substr would keep the whole text and the template would not be broken.
  WriteFile(broken / "WebModule.tpl", tmpl.substr(0, tmpl.find("@@section WebModuleSource")));
  Services->TemplateDirectory = broken.string();
  AnswerHostWizard(1, "Half");
  // The project sections are intact, so the error comes only at the web module, when the project's
  // own source can already be produced. The checks below make sure that neither project file,
  // source nor active project remains.
  EXPECT_THROW(host::Gallery().Execute("SOAP Server Application", host::PascalPersonality), host::EToolsAPIError);
  EXPECT_FALSE(fs::exists(Dir / "Half.idproj"));
  EXPECT_FALSE(fs::exists(Dir / "Half.pas"));
  EXPECT_FALSE(Services->ActiveProject);
  EXPECT_TRUE(vcl::UIRecord().Messages.empty());  // no question after a failure
}

TEST_F(SOAPWizTest, MissingTemplateSectionNamesFileAndSection) {
  fs::path tmpl = Dir / "Broken.tpl";
  WriteFile(tmpl, "@@section Other\nx\n");
  try {
    webdesign::GetSourceFromTemplate(tmpl.string(), "WebModuleSource", webdesign::tsfSource);
    // Without this line a call that raises nothing would pass.
    FAIL() << "no error";
  } catch (const host::EToolsAPIError& e) {
    EXPECT_EQ(e.Message, "The template " + tmpl.string() + " has no section \"WebModuleSource\"");
  }
  // Section names match regardless of case, so other finds Other. tsfSource drops the final line
  // end and gives x, while tsfAsStored keeps it, as the next line shows.
  EXPECT_EQ(webdesign::GetSourceFromTemplate(tmpl.string(), "other", webdesign::tsfSource), "x");
  EXPECT_EQ(webdesign::GetSourceFromTemplate(tmpl.string(), "Other", webdesign::tsfAsStored), "x\n");
}
