/*
 * Adds a warnings check box to the shared .NET compiler page and moves its group boxes to fit.
 * Broadcast carries the value between the box and the options on load and store messages, and the
 * page is made by the host through its registered class name.
 */
#include "basiclang/VBOptionsPage.h"
#include "basiclang/VBOptions.h"

namespace basiclang {

TVBCompilerOptionsPage::TVBCompilerOptionsPage(vcl::TComponent* owner) : TDNCompilerOptionsPage(owner) {
  Name = "VBCompilerOptionsPage";
  HelpContext = 13010;
  cbShowWarnings = host::NewPageControl<vcl::TCheckBox>(GroupBox3, "cbShowWarnings", "&Show Warnings", 8, 36, 97, 17);
  GroupBox1->Height = 38;
  GroupBox4->Top = 52;
  GroupBox7->Top = 139;
  GroupBox7->Height = 90;
}

void TVBCompilerOptionsPage::Broadcast(int message, void* param1, void* param2) {
  TDNCompilerOptionsPage::Broadcast(message, param1, param2);
  // The void pointer must hold a TDotNetOptions or null, whatever the message. Options of another
  // language give null here and leave the box alone.
  auto* options = dynamic_cast<TVBOptions*>(static_cast<host::TDotNetOptions*>(param1));
  if (!options) return;
  if (message == host::pmLoadOptions) cbShowWarnings->SetChecked(options->Warning);
  if (message == host::pmStoreOptions) options->SetWarning(cbShowWarnings->Checked());
}

namespace VBOptionsPage {
void Initialization() {
  // The string must equal what ClassName returns.
  host::RegisterPropertySheetClass("TVBCompilerOptionsPage", [](vcl::TComponent* owner) {
    return std::unique_ptr<host::TPropertySheet>(new TVBCompilerOptionsPage(owner));
  });
}
void Finalization() { host::UnregisterPropertySheetClass("TVBCompilerOptionsPage"); }
}  // namespace VBOptionsPage

}  // namespace basiclang
