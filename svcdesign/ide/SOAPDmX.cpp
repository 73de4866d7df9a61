/*
 * Creates a SOAP data module: a source unit plus its form, both named after what the user typed.
 * Execute runs the dialog, keeps the accepted name, asks the host for a free unit name, fills a
 * TGenCreator and shows the editor of the resulting module. Pascal source comes from the string
 * template below, C++ source and header from the host's template files, and the form text from one
 * template for both. The kept name outlives the call: ModuleName reads it until the next accepted
 * dialog or Finalize.
 */
#include "svcdesign/ide/SOAPDmX.h"
#include <memory>
#include "platform/host/DesignIntf.h"
#include "platform/host/ExpertFilter.h"
#include "platform/host/Projects.h"
#include "platform/webdesign/WebDesign.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormResource.h"
#include "svcdesign/engine/GenWizardQueries.h"
#include "svcdesign/ide/soapdesconst.h"

namespace svcdesign::SOAPDmX {

const char* const sSoapDMUnitTemplate =
    "Unit %0:s;\r\n"
    "\r\n"
    "interface\r\n"
    "\r\n"
    "uses SysUtils, Classes, InvokeRegistry, Quorl, SOAPQuorl, SOAPDm;\r\n"
    "\r\n"
    "type\r\n"
    "  I%1:s = interface(IAppServerSOAP)\r\n"
    "%2:s\r\n"
    "  end;\r\n"
    "\r\n"
    "  T%1:s = class(TSoapDataModule, I%1:s, IAppServerSOAP, IAppServer)\r\n"
    "  private\r\n"
    "  \r\n"
    "  public\r\n"
    "  \r\n"
    "  end;\r\n"
    "\r\n"
    "implementation\r\n"
    "\r\n"
    "{$R *.%3:s}\r\n"
    "\r\n"
    "procedure T%1:sCreateInstance(out obj: TObject);\r\n"
    "begin\r\n"
    " obj := T%1:s.Create(nil);\r\n"
    "end;\r\n"
    "\r\n"
    "initialization\r\n"
    "   InvRegistry.RegisterInvokableClass(T%1:s, T%1:sCreateInstance);\r\n"
    "   InvRegistry.RegisterInterface(TypeInfo(I%1:s));\r\n"
    "end.\r\n";

// The form's class is written as T plus the name, so the name must be the one the source unit
// declares its class with.
const char* const sSoapDMFormTemplate =
    "object %0:s: T%0:s\r\n"
    "OldCreateOrder = False\r\n"
    "Left = 194\r\n"
    "Top = 107\r\n"
    "Height = 150\r\n"
    "Width = 215\r\n"
    "end";

namespace {
std::string& KeptModuleName() {
  // A local static is built on first use, so the name is usable whatever the order in which other
  // static objects are set up.
  static std::string name;
  return name;
}
}  // namespace

const std::string& ModuleName() { return KeptModuleName(); }

std::string NewGUIDLine() {
  rtl::TGUID guid;
  // Without a GUID the result is empty, which leaves a blank line in the interface declaration.
  if (rtl::CreateGUID(guid) != 0) return {};
  return "    ['" + rtl::GUIDToString(guid) + "']";
}

TSoapDMForm::TSoapDMForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  vcl::LoadFormResource(*this, "SoapDMForm.frm",
                        {{"Button1Click", [this](rtl::TObject*) { Button1Click(); }},
                         {"Button2Click", [this](rtl::TObject*) { Button2Click(); }},
                         {"bmHelpClick", [this](rtl::TObject*) { bmHelpClick(); }}});
  DoCreate();
}

void TSoapDMForm::Button1Click() {
  std::string name = Edit1().Text();
  if (!rtl::IsValidIdent(name)) {
    vcl::MessageDlg(rtl::Format(sInvalidModuleName, {name}), vcl::mtError, {vcl::mbOK}, 0);
    // ModalResult is left alone here, so the dialog stays open for another try. Accepted is set
    // only after the name has passed the check, and Execute relies on that.
    return;
  }
  Accepted = true;
  ModalResult = vcl::mrOk;
}

void TSoapDMForm::Button2Click() { ModalResult = vcl::mrCancel; }

void TSoapDMForm::bmHelpClick() { host::ShowHelpContext(SoapDMHelpContext); }

TNewSoapDMExpert::TNewSoapDMExpert(const std::string& APersonality) : TGenericWizard(APersonality) {
  Name = sSoapDMWizName;
  Author = sWizardAuthor;
  Comment = sSoapDMWizComment;
  IconName = sSoapDMWizIcon;
  ID = sSoapDMWizID;
  Page = sWebServicesPage;
}

void TNewSoapDMExpert::Execute() {
  {
    // The block limits the dialog's life: the name is copied out before the form is destroyed.
    // Leaving without acceptance keeps the previous name.
    auto dlg = std::make_unique<TSoapDMForm>(nullptr);
    dlg->ShowModal();
    if (!dlg->Accepted) return;
    KeptModuleName() = dlg->Edit1().Text();
  }
  const std::string& moduleName = KeptModuleName();
  com::IPtr<host::IIdeModuleServices> services;
  if (!com::Supports(host::VarnelIDEServices, services)) return;

  bool pascal = webdesign::IsPascal(Personality);
  // fileName goes in holding just the extension. Of the three variables passed, the code below
  // uses only unitIdent and builds its own file names from it.
  std::string unitIdent, fileName = pascal ? ".pas" : ".cpp", className;
  services->GetNewModuleName("Unit", unitIdent, fileName, className);
  bool tavix = IsTavixProject();

  com::IPtr<TGenCreator> creator(new TGenCreator);
  if (pascal) {
    creator->ImplSource = rtl::Format(sSoapDMUnitTemplate, {unitIdent, moduleName.empty() ? unitIdent : moduleName,
                                                            NewGUIDLine(), tavix ? "tfm" : "OFM"});
    // IntfSource stays empty for Pascal, so the module gets no header file.
    creator->ImplFileName = unitIdent + ".pas";
  } else {
    com::IPtr<host::IExpertFilter> filter = host::CoExpertFilter();
    filter->SetVariable("InterfaceName", moduleName);
    filter->SetVariable("UnitIdent", unitIdent);
    filter->SetVariable("Tavix", tavix ? "TRUE" : "FALSE");
    creator->ImplSource = filter->ExpandTemplateFile("SOAPDM.cpp", GetCppTemplateDir());
    creator->IntfSource = filter->ExpandTemplateFile("SOAPDM.h", GetCppTemplateDir());
    creator->IntfFileName = unitIdent + ".h";
    creator->ImplFileName = unitIdent + ".cpp";
  }
  // Set for both languages, because an empty form text would make NewFormFile return no form.
  creator->FormFileText = rtl::Format(sSoapDMFormTemplate, {moduleName});
  creator->FormName = moduleName;
  com::IPtr<host::IOTAModule> module = services->CreateModule(creator.get());
  if (module)
    if (com::IPtr<host::IOTAEditor> editor = module->PrimaryEditor()) editor->Show();
}

void Register() {
  // The same wizard class is registered once for each language, and Execute tells them apart by
  // Personality.
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    com::IPtr<host::IOTAWizard> wizard((new TNewSoapDMExpert(personality))->AsWizard());
    host::RegisterPackageWizard(wizard);
  }
  host::RegisterCustomModule("TSoapDataModule", "TDataModuleCustomModule");
}

void Finalize() {
  // clear alone may keep the buffer, so shrink_to_fit asks for its release. The string itself
  // remains valid and can be filled again.
  KeptModuleName().clear();
  KeptModuleName().shrink_to_fit();
}

}  // namespace svcdesign::SOAPDmX
