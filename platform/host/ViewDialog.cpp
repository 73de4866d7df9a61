/*
 * Shows entries in a list box and makes such entries from the modules of a project.
 * ProjectUnitEntries builds them with the help of ReadFormName, and AddEntry takes them over one
 * at a time. FEntries then owns the objects, while the list box keeps a raw pointer beside each
 * line. Lookups go from a row index through the list box, not through FEntries, whose positions
 * differ from the rows once a row was deleted.
 */
#include "platform/host/ViewDialog.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace host {

// The base is initialised before the members, so it reads both names before the moves below it
// empty the parameters.
TViewUnitEntry::TViewUnitEntry(std::string unitName, std::string fileName, std::string formName, std::string formFileName)
    : TViewListEntry(formName.empty() ? unitName : formName), UnitName(std::move(unitName)),
      FileName(std::move(fileName)), FormName(std::move(formName)), FormFileName(std::move(formFileName)) {}

TViewDialog::TViewDialog(vcl::TComponent* owner) : vcl::TForm(owner) {
  Name = "ViewDialog";
  BorderStyle = vcl::bsDialog;
  Position = vcl::poScreenCenter;
  ViewList = new vcl::TListBox(this);
  ViewList->Name = "ViewList";
  ViewList->SetParent(this);
  OKButton = vcl::NewDialogButton(this, "OKButton", "OK", vcl::mrOk);
  OKButton->Default = true;
  CancelButton = vcl::NewDialogButton(this, "CancelButton", "Cancel", vcl::mrCancel);
  CancelButton->Cancel = true;
  HelpButton = vcl::NewDialogButton(this, "HelpButton", "&Help", vcl::mrNone);
  HelpButton->OnClick = [this](rtl::TObject*) { vcl::Application->HelpContext(HelpContext); };
}

void TViewDialog::AddEntry(std::unique_ptr<TViewListEntry> entry) {
  // The raw pointer stays valid after the move, which changes the owner but not the object's
  // address.
  ViewList->Items.AddObject(entry->Text, entry.get());
  FEntries.push_back(std::move(entry));
}

TViewListEntry* TViewDialog::Entry(int index) const {
  if (index < 0 || index >= ViewList->Items.Count()) return nullptr;
  // The cast holds as long as rows are added through AddEntry; a row put straight into the public
  // ViewList must carry a TViewListEntry too.
  return static_cast<TViewListEntry*>(ViewList->Items.Objects(index));
}

void TViewDialog::DeleteEntry(int index) {
  if (index < 0 || index >= ViewList->Items.Count()) return;
  // Takes away the row alone: the object stays in FEntries, so pointers got earlier from Entry
  // live as long as the dialog.
  ViewList->Items.Delete(index);
  // With three rows and row 2 selected, deleting row 2 leaves a count of 2 and moves the selection
  // to 1; an emptied list gets -1, no selection.
  if (ViewList->ItemIndex() >= ViewList->Items.Count()) ViewList->SetItemIndex(ViewList->Items.Count() - 1);
}

TViewListEntry* TViewDialog::SelectedEntry() const { return Entry(ViewList->ItemIndex()); }

std::string ReadFormName(const std::string& formFileName) {
  std::string text;
  try {
    text = rtl::LoadFileToString(formFileName);
  } catch (const rtl::Exception&) {
    return {};
  }
  size_t eol = text.find_first_of("\r\n");
  std::string line = rtl::Trim(text.substr(0, eol));
  for (const char* word : {"object ", "inherited ", "inline "})
    if (rtl::StartsText(word, line)) {
      // For "object Form1: TForm1" the rest is "Form1: TForm1" and the result "Form1"; without a
      // colon it is empty.
      std::string rest = line.substr(std::string(word).size());
      size_t colon = rest.find(':');
      return rtl::Trim(colon == std::string::npos ? std::string() : rest.substr(0, colon));
    }
  return {};
}

std::vector<std::unique_ptr<TViewListEntry>> ProjectUnitEntries(IOTAProject* project) {
  std::vector<std::unique_ptr<TViewListEntry>> r;
  if (!project) return r;
  for (int i = 0; i < project->GetModuleCount(); ++i) {
    com::IPtr<IOTAModuleInfo> info = project->GetModule(i);
    if (!info) continue;
    std::string file = info->GetFileName();
    std::string formName, formFile;
    for (const char* ext : {".nfm", ".dfm", ".xfm"}) {
      std::string name = rtl::ChangeFileExt(file, ext);
      if (rtl::FileExists(name)) {
        formName = ReadFormName(name);
        if (!formName.empty()) formFile = name;
        // The first form file found ends the search even when no name could be read from it; the
        // form's name and file then both stay empty.
        break;
      }
    }
    r.push_back(std::make_unique<TViewUnitEntry>(rtl::ChangeFileExt(rtl::ExtractFileName(file), ""), file, formName,
                                             formFile));
  }
  return r;
}

}  // namespace host
