// The C# compiler page of the project options dialog: the C# options on the
// .NET compiler page, loaded from and stored into the option set the dialog
// broadcasts.
#pragma once
#include "platform/host/DotNetOptionsPages.h"

namespace sharplang {

class TCSCompilerOptionsPage : public host::TDNCompilerOptionsPage {
public:
  explicit TCSCompilerOptionsPage(vcl::TComponent* owner);
  std::string ClassName() const override { return "TCSCompilerOptionsPage"; }
  void Broadcast(int message, void* param1, void* param2) override;
  void Resize() override;

  vcl::TCheckBox* cbUnsafe;
  vcl::TLabel* Label1;
  vcl::TComboBox* cbWarning;
  vcl::TCheckBox* cbOverflow;
  vcl::TCheckBox* cbBuildinOutput;
  vcl::TGroupBox* GroupBox2;
  vcl::TRadioButton* rbLangDefault;
  vcl::TRadioButton* rbLangISO1;
};

namespace CSOptionsPage {
void Initialization();
void Finalization();
}  // namespace CSOptionsPage

}  // namespace sharplang
