// The "SOAP Server Interface" gallery wizard: a new web service in a SOAP
// server project, as an invokable interface and the class that implements
// it (a Pascal interface unit and implementation unit, or one C++ source and
// header pair), filled from the host's templates.
#pragma once
#include <functional>
#include <string>
#include "platform/host/ExpertFilter.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "svcdesign/ide/GenWizard.h"

namespace svcdesign::InvokableWizard {

inline constexpr const char* sInvWizName = "SOAP Server Interface";
inline constexpr const char* sInvWizComment = "Invokable Interface and Class Wizard";
inline constexpr const char* sInvWizID = "Varnel.SOAPInterfaceWizard";
inline constexpr const char* sInvWizIcon = "INVOKABLEWIZARD";
inline constexpr const char* sFilenameIdentCaption = "Filename &identifier";
inline constexpr const char* sActivationGlobal = "Global";
inline constexpr const char* sActivationPerRequest = "Per Request";
inline constexpr int InvWizHelpContext = 12202;

// UnitIdent, ServiceName, Activation, Samples, Comments, IsPascal.
using TInvWizCallback = std::function<void(const std::string& UnitIdent, const std::string& ServiceName,
                                           const std::string& Activation, bool Samples, bool Comments,
                                           bool IsPascal)>;

class TFrmInvWiz : public vcl::TForm {
public:
  explicit TFrmInvWiz(vcl::TComponent* AOwner, bool AIsPascal = true);
  std::string ClassName() const override { return "TFrmInvWiz"; }

  TInvWizCallback Callback;
  bool IsPascal;
  // True once the user typed into the unit field.
  bool UnitEdited = false;

  void SetIsPascal(bool Value);
  // What the idle update does: enables "&Generate" and lets the unit field
  // follow the service name.
  void UpdateActions();
  void actGenerateExecute();
  void HelpClick();

  vcl::TEdit& edtTypeIdent() const { return Control<vcl::TEdit>("edtTypeIdent"); }
  vcl::TEdit& edtUnitIdent() const { return Control<vcl::TEdit>("edtUnitIdent"); }
  vcl::TLabel& lblUnitIdent() const { return Control<vcl::TLabel>("lblUnitIdent"); }
  vcl::TCheckBox& cbGenComments() const { return Control<vcl::TCheckBox>("cbGenComments"); }
  vcl::TCheckBox& cbGenSamples() const { return Control<vcl::TCheckBox>("cbGenSamples"); }
  vcl::TComboBox& cmbInvokeType() const { return Control<vcl::TComboBox>("cmbInvokeType"); }
  vcl::TAction& actGenerate() const { return Control<vcl::TAction>("actGenerate"); }

private:
  bool FSettingUnit = false;
};

enum TIntfImplOption { iiNimbrel = 0, iiPascalIntf = 1, iiPascalImpl = 2 };

class TSoapSourceGen : public rtl::TObject {
public:
  TSoapSourceGen(std::string AUnitIdent, std::string AServiceName, std::string AActivation, bool ASamples,
                 bool AComments, bool AIsPascal);

  std::string UnitIdent;
  std::string ServiceName;
  std::string Activation;
  bool Comments;
  bool Samples;
  bool IsPascal;
  TIntfImplOption Option = iiNimbrel;
  std::string ImplClassName;
  std::string ImplFileName;
  std::string IntfFileName;

  void SetOption(TIntfImplOption AOption);
  std::string GetImplSource();
  std::string GetIntfSource();
  std::string GetImplFileUnit() const;
  std::string GetIntfFileUnit() const;
  // A new filter with the variables every template of the wizard uses.
  com::IPtr<host::IExpertFilter> GetExpertFilter();
};

class TSOAPWebCodeGenWizard : public TGenericWizard {
public:
  explicit TSOAPWebCodeGenWizard(const std::string& APersonality);
  void Execute() override;
};

// The dialog's callback: makes the module(s) in the active project.
void CreateUnits(const std::string& UnitIdent, const std::string& ServiceName, const std::string& Activation,
                 bool Samples, bool Comments, bool IsPascal);

// The text with its first ".pas" (any letter case) removed.
std::string RemovePasExt(const std::string& FileName);

void Register();

}  // namespace svcdesign::InvokableWizard
