/*
 * Extends the inherited .NET compiler page with the C# controls and moves values between them and
 * an option set. The constructor puts the controls into the base page's group boxes and one new
 * box. Broadcast fills them on the load message and writes them back through the option setters on
 * the store message.
 */
#include "sharplang/CSOptionsPage.h"
#include <algorithm>
#include "platform/host/CustomProject.h"
#include "sharplang/CSOptions.h"

namespace sharplang {

using host::NewPageControl;

TCSCompilerOptionsPage::TCSCompilerOptionsPage(vcl::TComponent* owner) : TDNCompilerOptionsPage(owner) {
  Name = "CSCompilerOptionsPage";
  HelpContext = 13000;
  cbUnsafe = NewPageControl<vcl::TCheckBox>(GroupBox1, "cbUnsafe", "&Allow 'unsafe' code", 8, 36, 153, 17);
  Label1 = NewPageControl<vcl::TLabel>(GroupBox3, "Label1", "&Warning level", 56, 43, 65, 13);
  cbWarning = NewPageControl<vcl::TComboBox>(GroupBox3, "cbWarning", nullptr, 8, 40, 41, 21);
  cbWarning->Style = vcl::csDropDownList;
  // The levels are added in order from 0, so an item's index is the warning level itself.
  // Broadcast relies on this when loading and storing.
  for (const char* level : {"0", "1", "2", "3", "4"}) cbWarning->Items.Add(level);
  Label1->FocusControl = cbWarning;
  GroupBox5->Height = 84;
  // The overflow box below occupies 36 to 53, so the code page row moves down to 57 to clear it.
  CodePageLabel->Top = 60;
  CodePageEdit->Top = 57;
  cbOverflow = NewPageControl<vcl::TCheckBox>(GroupBox5, "cbOverflow", "&Generate overflow checks", 8, 36, 169, 17);
  GroupBox7->Height = 130;
  cbBuildinOutput =
      NewPageControl<vcl::TCheckBox>(GroupBox7, "cbBuildinOutput", "B&uild in output directory", 8, 86, 169, 17);
  GroupBox2 = NewGroupBox("GroupBox2", " Language version ", 210, 255, 191, 40);
  rbLangDefault = NewPageControl<vcl::TRadioButton>(GroupBox2, "rbLangDefault", "D&efault", 8, 16, 81, 17);
  rbLangISO1 = NewPageControl<vcl::TRadioButton>(GroupBox2, "rbLangISO1", "&ISO-1", 97, 16, 81, 17);
}

namespace {
// The build-in-output choice belongs to projects kept in the host's own
// project files.
bool HasBuildInOutput(void* param2) {
  // The sender must pass exactly an ICustomProject pointer, as a void pointer carries no type to
  // check. Null means no such choice.
  auto* project = static_cast<host::ICustomProject*>(param2);
  return project && !project->IsMSBuildForm();
}
}  // namespace

void TCSCompilerOptionsPage::Broadcast(int message, void* param1, void* param2) {
  TDNCompilerOptionsPage::Broadcast(message, param1, param2);
  // Null, or an option set that is not a C# one, ends the work here after the inherited page has
  // handled the message.
  auto* options = dynamic_cast<TCsOptions*>(static_cast<host::TDotNetOptions*>(param1));
  if (!options) return;
  if (message == host::pmLoadOptions) {
    cbOverflow->SetChecked(options->Overflow);
    cbUnsafe->SetChecked(options->Unsafe);
    cbWarning->SetItemIndex(std::clamp(options->Warning, 0, 4));
    bool inOutput = HasBuildInOutput(param2);
    cbBuildinOutput->Visible = inOutput;
    cbBuildinOutput->SetChecked(inOutput && options->BuildInOutput);
    rbLangDefault->SetChecked(options->LanguageVersion == lvDefault);
    rbLangISO1->SetChecked(options->LanguageVersion == lvISO1);
  } else if (message == host::pmStoreOptions) {
    options->SetOverflow(cbOverflow->Checked());
    options->SetUnsafe(cbUnsafe->Checked());
    // The selected level; a page with none keeps the set's.
    if (cbWarning->ItemIndex() >= 0) options->SetWarning(cbWarning->ItemIndex());
    // A project in MSBuild form, such as TCSProject, stores false whatever the hidden box holds.
    options->SetBuildInOutput(HasBuildInOutput(param2) && cbBuildinOutput->Checked());
    if (rbLangDefault->Checked())
      options->SetLanguageVersion(lvDefault);
    else if (rbLangISO1->Checked())
      options->SetLanguageVersion(lvISO1);
  }
}

void TCSCompilerOptionsPage::Resize() {
  TDNCompilerOptionsPage::Resize();
  // Keeps the box in the right half with a margin of 8: a width of 400 gives left 206, width 186
  // and right edge 392.
  GroupBox2->Left = Width / 2 + 6;
  GroupBox2->Width = Width / 2 - 14;
}

namespace CSOptionsPage {
void Initialization() {
  // The name must match ClassName and the one Finalization unregisters.
  host::RegisterPropertySheetClass("TCSCompilerOptionsPage", [](vcl::TComponent* owner) {
    return std::unique_ptr<host::TPropertySheet>(new TCSCompilerOptionsPage(owner));
  });
}
void Finalization() { host::UnregisterPropertySheetClass("TCSCompilerOptionsPage"); }
}  // namespace CSOptionsPage

}  // namespace sharplang
