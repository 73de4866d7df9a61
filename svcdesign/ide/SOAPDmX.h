// The "SOAP Server Data Module" gallery wizard: a data module that a SOAP
// server exposes to multi-tier clients, as a Pascal unit or a C++ source and
// header pair, with its form.
#pragma once
#include <string>
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "svcdesign/ide/GenWizard.h"

namespace svcdesign::SOAPDmX {

inline constexpr const char* sSoapDMWizName = "SOAP Server Data Module";
inline constexpr const char* sSoapDMWizComment = "Creates a new SOAP Data Module";
inline constexpr const char* sSoapDMWizID = "Varnel.SOAPDMWizard";
inline constexpr const char* sSoapDMWizIcon = "SOAPDATAMODULE";
inline constexpr const char* sInvalidModuleName = "'%s' is an invalid name.";
inline constexpr int SoapDMHelpContext = 12201;

// The Pascal unit: unit identifier, module name, GUID line, form file extension.
extern const char* const sSoapDMUnitTemplate;
// The form: the module name.
extern const char* const sSoapDMFormTemplate;

class TSoapDMForm : public vcl::TForm {
public:
  explicit TSoapDMForm(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TSoapDMForm"; }

  // True once OK was pressed with a valid name.
  bool Accepted = false;

  void Button1Click();
  void Button2Click();
  void bmHelpClick();

  vcl::TEdit& Edit1() const { return Control<vcl::TEdit>("Edit1"); }
};

class TNewSoapDMExpert : public TGenericWizard {
public:
  explicit TNewSoapDMExpert(const std::string& APersonality);
  void Execute() override;
};

// The module name of the last run (kept until the package unloads).
const std::string& ModuleName();

// The "    ['{GUID}']" line of the interface; empty when no GUID can be made.
std::string NewGUIDLine();

// Registers the wizard for both personalities and the data module designer
// for TSoapDataModule.
void Register();
void Finalize();

}  // namespace svcdesign::SOAPDmX
