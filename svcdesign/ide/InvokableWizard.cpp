/*
 * Asks for a service name and a unit name, then generates the source for an invokable interface
 * and its class. Execute shows the dialog modally with CreateUnits as its callback, and the
 * Generate action calls that with the field values while the dialog is still open. CreateUnits has
 * TSoapSourceGen expand the host's templates, copies texts and file names into one TGenCreator,
 * and has the host create a module from it. Pascal takes two such rounds, one per unit; C++ takes
 * one round that yields source and header together.
 */
#include "svcdesign/ide/InvokableWizard.h"
#include <memory>
#include "platform/host/Projects.h"
#include "platform/webdesign/WebDesign.h"
#include "platform/vcl/FormResource.h"
#include "svcdesign/engine/GenWizardQueries.h"
#include "svcdesign/ide/soapdesconst.h"

namespace svcdesign::InvokableWizard {

namespace {
std::string NewGUIDString() {
  rtl::TGUID guid;
  // On failure the result is empty, and the template is expanded with an empty GUIDString.
  if (rtl::CreateGUID(guid) != 0) return {};
  return rtl::GUIDToString(guid);
}
}  // namespace

// ---- the dialog

TFrmInvWiz::TFrmInvWiz(vcl::TComponent* AOwner, bool AIsPascal) : vcl::TForm(AOwner), IsPascal(AIsPascal) {
  // FormCreate preselects item 1, which actGenerateExecute reads as per request, since just item 0
  // can mean global.
  vcl::LoadFormResource(*this, "FrmInvWiz.frm",
                        {{"FormCreate", [this](rtl::TObject*) { cmbInvokeType().SetItemIndex(1); }},
                         {"edtTypeIdentChange", [this](rtl::TObject*) { UpdateActions(); }},
                         {"edtUnitIdentChange",
                          [this](rtl::TObject*) {
                            // Only the user's typing stops the field from following.
                            if (!FSettingUnit) UnitEdited = true;
                            UpdateActions();
                          }},
                         {"actGenerateExecute", [this](rtl::TObject*) { actGenerateExecute(); }},
                         {"actGenerateUpdate", [this](rtl::TObject*) { UpdateActions(); }},
                         {"HelpClick", [this](rtl::TObject*) { HelpClick(); }}});
  DoCreate();
  // The caption belongs to a control from the form resource, so this has to follow the loading.
  SetIsPascal(AIsPascal);
  UpdateActions();
}

void TFrmInvWiz::SetIsPascal(bool Value) {
  IsPascal = Value;
  lblUnitIdent().Caption = Value ? "&Unit identifier" : sFilenameIdentCaption;
}

void TFrmInvWiz::UpdateActions() {
  // The comparison also ends the recursion: setting the text can raise the change event, which
  // calls this method again, and by then both fields are equal.
  if (!UnitEdited && edtUnitIdent().Text() != edtTypeIdent().Text()) {
    FSettingUnit = true;
    // The destructor clears the mark even if SetText throws. A mark left set would make later
    // typing look like the program's own change, and the unit field would go on overwriting it.
    struct Reset {
      bool& b;
      ~Reset() { b = false; }
    } reset{FSettingUnit};
    edtUnitIdent().SetText(edtTypeIdent().Text());
  }
  actGenerate().Enabled = rtl::IsValidIdent(edtTypeIdent().Text()) && rtl::IsValidIdent(edtUnitIdent().Text());
}

void TFrmInvWiz::actGenerateExecute() {
  if (!Callback) return;
  vcl::TComboBox& box = cmbInvokeType();
  // Position alone is not enough: item 0 must also carry the text "Global". An empty list, no
  // selection or a different first item all give "Per Request".
  bool global = box.ItemIndex() == 0 && box.Items.Count() > 0 && box.Items[0] == sActivationGlobal;
  Callback(edtUnitIdent().Text(), edtTypeIdent().Text(), global ? sActivationGlobal : sActivationPerRequest,
           cbGenSamples().Checked(), cbGenComments().Checked(), IsPascal);
}

void TFrmInvWiz::HelpClick() { host::ShowHelpContext(InvWizHelpContext); }

// ---- the source generator

TSoapSourceGen::TSoapSourceGen(std::string AUnitIdent, std::string AServiceName, std::string AActivation,
                               bool ASamples, bool AComments, bool AIsPascal)
    : UnitIdent(std::move(AUnitIdent)),
      ServiceName(std::move(AServiceName)),
      Activation(std::move(AActivation)),
      Comments(AComments),
      Samples(ASamples),
      IsPascal(AIsPascal) {}

// Call this before asking for sources, which use the names set here. With unit "Calc" and service
// "Calc", Pascal gives CalcImpl.pas, CalcIntf.pas and class TCalc; for the interface option both
// file names are CalcIntf.pas. C++ gives Calc.cpp, Calc.h and TCalcImpl.
void TSoapSourceGen::SetOption(TIntfImplOption AOption) {
  Option = AOption;
  if (IsPascal) {
    ImplFileName = UnitIdent + (Option == iiPascalIntf ? "Intf" : "Impl") + ".pas";
    IntfFileName = UnitIdent + "Intf" + ".pas";
    ImplClassName = "T" + ServiceName;
  } else {
    ImplFileName = UnitIdent + ".cpp";
    IntfFileName = UnitIdent + ".h";
    ImplClassName = "T" + ServiceName + "Impl";
  }
}

com::IPtr<host::IExpertFilter> TSoapSourceGen::GetExpertFilter() {
  com::IPtr<host::IExpertFilter> filter = host::CoExpertFilter();
  filter->SetVariable("IntfFileName", UnitIdent);
  filter->SetVariable("InterfaceName", ServiceName);
  filter->SetVariable("ImplClassName", ImplClassName);
  // Comments and Samples stay undefined when off, while Tavix is set either way.
  if (Comments) filter->SetVariable("Comments", "TRUE");
  if (Samples) filter->SetVariable("Samples", "TRUE");
  filter->SetVariable("Activation", Activation);
  filter->SetVariable("Tavix", IsTavixProject() ? "TRUE" : "FALSE");
  return filter;
}

std::string RemovePasExt(const std::string& FileName) {
  // The search runs on an upper-case copy but the cut is made in the original, which keeps its
  // letter case: "CalcIntf.pas" becomes "CalcIntf". This needs a conversion that leaves the length
  // unchanged.
  std::string upper = rtl::UpperCase(FileName);
  size_t at = upper.find(".PAS");
  if (at == std::string::npos) return FileName;
  return FileName.substr(0, at) + FileName.substr(at + 4);
}

std::string TSoapSourceGen::GetIntfSource() {
  // The empty text makes the creator offer no second file. In Pascal the interface unit is a
  // module of its own, whose text comes from GetImplSource.
  if (IsPascal) return {};
  com::IPtr<host::IExpertFilter> filter = GetExpertFilter();
  filter->SetVariable("GUIDString", NewGUIDString());
  return filter->ExpandTemplateFile("SoapWebService.h", GetCppTemplateDir());
}

std::string TSoapSourceGen::GetImplSource() {
  com::IPtr<host::IExpertFilter> filter = GetExpertFilter();
  if (!IsPascal) return filter->ExpandTemplateFile("SoapWebService.cpp", GetCppTemplateDir());
  std::string text;
  if (Option == iiPascalIntf) {
    filter->SetVariable("GUIDString", NewGUIDString());
    filter->SetVariable("IntfUnitName", RemovePasExt(IntfFileName));
    text = filter->ExpandTemplateFile("SoapWebServiceIntf.pas", GetTemplateDir());
  } else {
    filter->SetVariable("ImplUnitName", RemovePasExt(ImplFileName));
    filter->SetVariable("IntfUnitName", RemovePasExt(IntfFileName));
    text = filter->ExpandTemplateFile("SoapWebServiceImpl.pas", GetTemplateDir());
  }
  // Format runs over the expanded text, so a percent sign in a Pascal template, or in a value put
  // into it, is read as a format specifier. The C++ templates return earlier and skip this step.
  return rtl::Format(text, {UnitIdent});
}

std::string TSoapSourceGen::GetImplFileUnit() const {
  if (!IsPascal) return UnitIdent;
  return UnitIdent + (Option == iiPascalIntf ? "Intf" : "Impl");
}

std::string TSoapSourceGen::GetIntfFileUnit() const { return IsPascal ? std::string() : UnitIdent; }

// ---- the wizard

TSOAPWebCodeGenWizard::TSOAPWebCodeGenWizard(const std::string& APersonality) : TGenericWizard(APersonality) {
  Name = sInvWizName;
  Author = sWizardAuthor;
  Comment = sInvWizComment;
  IconName = sInvWizIcon;
  ID = sInvWizID;
  Page = sWebServicesPage;
}

void TSOAPWebCodeGenWizard::Execute() {
  auto dlg = std::make_unique<TFrmInvWiz>(nullptr, webdesign::IsPascal(Personality));
  dlg->Callback = CreateUnits;
  dlg->ShowModal();
}

void CreateUnits(const std::string& UnitIdent, const std::string& ServiceName, const std::string& Activation,
                 bool Samples, bool Comments, bool IsPascal) {
  com::IPtr<host::IIdeModuleServices> services;
  if (!com::Supports(host::VarnelIDEServices, services)) return;
  // One creator serves both Pascal rounds; make overwrites all four fields it uses, so nothing
  // carries over from the first.
  com::IPtr<TGenCreator> creator(new TGenCreator);
  TSoapSourceGen gen(UnitIdent, ServiceName, Activation, Samples, Comments, IsPascal);
  auto make = [&](TIntfImplOption option) {
    // The option comes first because both the texts and the file names depend on it.
    gen.SetOption(option);
    creator->ImplSource = gen.GetImplSource();
    creator->IntfSource = gen.GetIntfSource();
    creator->IntfFileName = gen.IntfFileName;
    creator->ImplFileName = gen.ImplFileName;
    if (com::IPtr<host::IOTAModule> module = services->CreateModule(creator.get())) module->Activate();
  };
  if (IsPascal) {
    make(iiPascalImpl);
    // The interface unit is made last, so it is the module activated last.
    make(iiPascalIntf);
  } else {
    make(iiNimbrel);
  }
}

void Register() {
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    // One wizard is registered per personality. GetIDString appends the personality, which keeps
    // the two identifiers apart.
    com::IPtr<host::IOTAWizard> wizard((new TSOAPWebCodeGenWizard(personality))->AsWizard());
    host::RegisterPackageWizard(wizard);
  }
}

}  // namespace svcdesign::InvokableWizard
