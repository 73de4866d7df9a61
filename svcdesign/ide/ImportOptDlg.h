// The "Import Options" dialog: the importer's code-generation flags and the
// proxy and credentials for loading a WSDL from a URL, with the flags saved
// as defaults in section "Import Options" of the wizard's settings file.
#pragma once
#include <string>
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "svcdesign/engine/WSDLImporterIntf.h"

namespace svcdesign {

// By flag number: the flag's key in "Import Options" (empty: not stored),
// its check-list position (-1: none) and its check-list text.
extern const char* const OptStrings[32];
extern const int OptIndices[32];
extern const char* const OptDescriptions[32];

// The check box of each flag that has one (empty for the others), by flag number.
extern const char* const OptCheckBoxNames[32];

// Default_WSDLGenFlags when the file has no "Import Options" section; else
// the flags whose key reads "True" (any case).
TWSDLGenFlags GetOptionsFromIniFile(rtl::TCustomIniFile& IniFile);
// Every key, "True" or "False".
void SaveOptionsToIniFile(rtl::TCustomIniFile& IniFile, TWSDLGenFlags Flags);

class TImportOptDlg : public vcl::TForm {
public:
  explicit TImportOptDlg(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TImportOptDlg"; }

  TWSDLGenFlags Flags;
  // Load the saved defaults when flags are handed over.
  bool ReadFromIniFile = false;
  // The settings file, owned by the caller.
  rtl::TCustomIniFile* IniFile = nullptr;

  void SetWSDLGenFlags(TWSDLGenFlags Value);
  // The flags the controls show.
  TWSDLGenFlags GetWSDLGenFlags();
  void ReadOptions();
  void OKBtnClick();
  void HelpClick();

  vcl::TEdit& UserName() const { return Control<vcl::TEdit>("UserName"); }
  vcl::TEdit& Password() const { return Control<vcl::TEdit>("Password"); }
  vcl::TEdit& ProxyName() const { return Control<vcl::TEdit>("ProxyName"); }
  vcl::TCheckListBox& CheckListBox1() const { return Control<vcl::TCheckListBox>("CheckListBox1"); }
  vcl::TCheckBox& MakeOptionsDefaultCb() const { return Control<vcl::TCheckBox>("MakeOptionsDefaultCb"); }
  // The check box of a flag, or nullptr when the flag has none.
  vcl::TCheckBox* FlagCheckBox(WSDLGenFlags Flag) const;
};

}  // namespace svcdesign
