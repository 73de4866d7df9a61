// The host's view dialog: a list of the project's units or forms to pick one
// from, with OK, Cancel and Help. Callers fill the list, then show it.
//
// Entries are objects of the list (TViewListEntry): a unit entry stands for
// a unit of the project and names its form, when it has one; other kinds of
// entry (the project file itself, say) have only their text.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace host {

class TViewListEntry : public rtl::TObject {
public:
  explicit TViewListEntry(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

// A unit of the project: its name, its source file and its form's name and
// file (both empty when the unit has none).
class TViewUnitEntry : public TViewListEntry {
public:
  TViewUnitEntry(std::string unitName, std::string fileName, std::string formName, std::string formFileName = {});
  std::string UnitName;
  std::string FileName;
  std::string FormName;
  std::string FormFileName;
};

class TViewDialog : public vcl::TForm {
public:
  explicit TViewDialog(vcl::TComponent* owner);
  std::string ClassName() const override { return "TViewDialog"; }

  vcl::TListBox* ViewList;
  vcl::TButton* OKButton;
  vcl::TButton* CancelButton;
  vcl::TButton* HelpButton;

  // Appends an entry (the dialog owns it); its text is the line shown.
  void AddEntry(std::unique_ptr<TViewListEntry> entry);
  int EntryCount() const { return ViewList->Items.Count(); }
  TViewListEntry* Entry(int index) const;
  void DeleteEntry(int index);
  // The selected entry, or nullptr.
  TViewListEntry* SelectedEntry() const;

private:
  std::vector<std::unique_ptr<TViewListEntry>> FEntries;
};

// The units of a project as the view dialog lists them: one unit entry per
// module, its text the form's name when the unit has a form (a form file of
// the same name beside it), else the unit's name.
std::vector<std::unique_ptr<TViewListEntry>> ProjectUnitEntries(IOTAProject* project);

// The name of the root object a form file describes ("object Name: TClass"
// on its first line, text or binary-free); empty when the file has none.
std::string ReadFormName(const std::string& formFileName);

}  // namespace host
