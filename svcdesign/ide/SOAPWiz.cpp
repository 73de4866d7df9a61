/*
 * Runs the host's web application wizard with its own extension, then offers to run the invokable
 * interface wizard. Execute passes a TWebWizardExt to the host, whose GetSources supplies the
 * module source, the C++ header and the form text. The personality given at construction goes from
 * the expert to the extension and on to the interface wizard, and it selects Pascal or C++ output.
 * Register creates one expert for each of the two personalities.
 */
#include "svcdesign/ide/SOAPWiz.h"
#include "platform/host/Icons.h"
#include "platform/host/Projects.h"
#include "platform/webdesign/WebDesign.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Dialogs.h"
#include "svcdesign/ide/InvokableWizard.h"
#include "svcdesign/ide/soapdesconst.h"

RTL_DECLARE_RESOURCE_TABLE(svcdesign)

namespace svcdesign::SOAPWiz {

// The placeholders are numbered because both values recur. For the Pascal invoker, "%1:s1" becomes
// "HTTPSoapPascalInvoker1", and the Dispatcher line must name the same object as the declaration
// further down.
const char* const sSoapWebModuleText =
    "object %0:s: T%0:s\r\n"
    "  OldCreateOrder = False\r\n"
    "  Actions = <\r\n"
    "    item\r\n"
    "      Default = True\r\n"
    "      Name = 'DefaultHandler'\r\n"
    "      PathInfo = '/'\r\n"
    "      OnAction = %0:sDefaultHandlerAction\r\n"
    "    end>\r\n"
    "  Left = 271\r\n"
    "  Top = 114\r\n"
    "  Height = 230\r\n"
    "  Width = 415\r\n"
    "  object HTTPSoapDispatcher1: THTTPSoapDispatcher\r\n"
    "    Dispatcher = %1:s1\r\n"
    "    WebDispatch.PathInfo = 'soap*'\r\n"
    "    Left = 60\r\n"
    "    Top = 11\r\n"
    "  end\r\n"
    "  object %1:s1: T%1:s\r\n"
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

std::string TNewSoapModuleExpert::GetAuthor() { return sWizardAuthor; }
std::string TNewSoapModuleExpert::GetPage() { return sWebServicesPage; }

host::HICON TNewSoapModuleExpert::GetGlyph() {
  return host::LoadPackageIcon(rtl::resources::svcdesign(), sSoapAppWizIcon);
}

void TNewSoapModuleExpert::Execute() {
  com::IPtr<webdesign::IWebWizardExt> ext(new TWebWizardExt(Personality));
  // Set before the wizard runs, since the host can read it back through GetProjectKind.
  ext->SetProjectKind(2);
  if (!webdesign::ExecuteWebWizardExt(ext.get(), Personality)) return;
  // Any answer but Yes ends here, after the server application wizard has already finished.
  if (vcl::MessageDlg(sCreateInterfaceQuestion, vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo},
                      CreateInterfaceHelpContext) != vcl::mrYes)
    return;
  auto* invokable = new InvokableWizard::TSOAPWebCodeGenWizard(Personality);
  com::IPtr<host::IOTAWizard> wizard(invokable->AsWizard());
  wizard->Execute();
}

// Fills implSource and formText for both personalities. For Pascal, intfSource is left as the
// caller passed it.
void TWebWizardExt::GetSources(uint8_t kind, const std::string& p2, const std::string& p3, const std::string& p4,
                               const std::string& p5, std::string& implSource, std::string& intfSource,
                               std::string& formText) {
  std::string tmpl = webdesign::WebModFileName(Personality);
  // The hosted template takes two more values than the other one, a new GUID and p2. Their order
  // has to follow the template's placeholders.
  if (kind == webdesign::wakHosted) {
    rtl::TGUID guid = rtl::CreateGUID();
    implSource = rtl::Format(webdesign::GetSourceFromTemplate(tmpl, webdesign::SourceTypeNames[13], webdesign::tsfSource),
                             {p3, p4, p5, rtl::GUIDToString(guid), p2, "OFM"});
  } else {
    implSource = rtl::Format(webdesign::GetSourceFromTemplate(tmpl, webdesign::SourceTypeNames[11], webdesign::tsfSource),
                             {p3, p4, p5, "OFM"});
  }
  bool pascal = webdesign::IsPascal(Personality);
  if (!pascal)
    intfSource = rtl::Format(webdesign::GetSourceFromTemplate(tmpl, webdesign::SourceTypeNames[12], webdesign::tsfSource),
                             {p3, p4, p5});
  // The names lack the "T" because the form text adds it for the class and a "1" for the object.
  formText = rtl::Format(sSoapWebModuleText, {p4, pascal ? "HTTPSoapPascalInvoker" : "HTTPSoapCppInvoker"});
}

void Register() {
  // The personality is part of the ID string, so the two wizards register under different IDs.
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    com::IPtr<host::IOTAWizard> wizard((new TNewSoapModuleExpert(personality))->AsWizard());
    host::RegisterPackageWizard(wizard);
  }
}

}  // namespace svcdesign::SOAPWiz
