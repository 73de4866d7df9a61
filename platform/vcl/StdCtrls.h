// Standard controls: labels, edits, memos, buttons, check boxes, combo and list boxes.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TLabel : public TControl {
public:
  using TControl::TControl;
  std::string ClassName() const override { return "TLabel"; }
  TControl* FocusControl = nullptr;
  bool WordWrap = false;
};
using TStaticText = TLabel;

// Text controls fire OnChange when their text changes, by code or by the user.
class TCustomEdit : public TWinControl {
public:
  using TWinControl::TWinControl;
  virtual std::string Text() const { return FText; }
  virtual void SetText(const std::string& v);
  std::string GetValueText() const override { return Text(); }
  void SetValueText(const std::string& v) override { SetText(v); }
  bool ReadOnly = false;
  int MaxLength = 0;
  TNotifyEvent OnChange;

protected:
  void Change();
  std::string FText;
};

class TEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
  std::string ClassName() const override { return "TEdit"; }
  char PasswordChar = '\0';
  std::string Describe() const override;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A memo's lines, kept as an edit control keeps them: one text and where each
// of its lines starts. A text is indexed in one pass when set, and read back
// whole as it was set when every line of it ends with CR LF; it may be shared
// with whoever produced it. A text can also be left to be produced when the
// lines are first read, so that a memo nobody reads costs nothing to fill.
class TMemoStrings : public rtl::TStrings {
public:
  int Count() const override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& s) override;
  void EndUpdate() override;

  // These hide the line-by-line forms of TStrings.
  void SetText(std::string_view text);
  void SetText(std::shared_ptr<const std::string> text);
  std::string Text() const;

  // Produce runs, as an event handler, when the lines are next read; it is
  // meant to set the text. Should it raise, the message is shown and the
  // lines stay as they were. Any change made before that drops it.
  void SetTextLater(std::function<void()> produce);

  std::function<void()> OnChange;

private:
  void Produce() const;
  std::string& Own();
  void IndexFrom(size_t from);
  void Rebuild(const std::vector<std::string>& lines);
  std::vector<std::string> AllLines() const;
  bool LineForm() const;
  void Changed();

  std::shared_ptr<std::string> FText;
  bool FShared = false;  // FText belongs to others too: copied before a change
  std::vector<size_t> FStarts;
  bool FLoneBreak = false;  // some break is a CR or LF alone
  mutable std::function<void()> FPending;
};

class TMemo : public TCustomEdit {
public:
  explicit TMemo(TComponent* AOwner);
  std::string ClassName() const override { return "TMemo"; }
  TMemoStrings Lines;
  std::string Text() const override { return Lines.Text(); }
  void SetText(const std::string& v) override { Lines.SetText(v); }
  void SetText(std::shared_ptr<const std::string> v) { Lines.SetText(std::move(v)); }
  void SetTextLater(std::function<void()> produce) { Lines.SetTextLater(std::move(produce)); }
  bool WordWrap = true;
  TScrollStyle ScrollBars = ssNone;
  // The first lines as they are, and how many more there are.
  std::string Describe() const override;
  // Lines [from, from + count) for a paged view, 0-based; says how many remain.
  std::string DescribeLines(int from, int count) const;
  static constexpr int LinesShown = 12;
};

class TButton : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TButton"; }
  // Pressing a button with a modal result ends its modal form with it.
  TModalResult ModalResult = mrNone;
  bool Default = false;
  bool Cancel = false;
  bool Press() override;
  void Click() { Press(); }
  std::string Describe() const override;
  std::string GetValueText() const override { return EffectiveCaption(); }
  void SetValueText(const std::string&) override {}
};

// A button of a dialog built in code: owned by and placed on the form.
TButton* NewDialogButton(TWinControl* form, const char* name, const char* caption, TModalResult result);
using TBitBtn = TButton;
using TSpeedButton = TButton;

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TCheckBox"; }
  bool Checked() const { return FState == cbChecked; }
  // Fires OnClick when the state changes, as the class library does.
  void SetChecked(bool v);
  TCheckBoxState State() const { return FState; }
  bool AllowGrayed = false;
  std::string GetValueText() const override { return Checked() ? "True" : "False"; }
  void SetValueText(const std::string& v) override;
  bool Press() override;
  std::string Describe() const override;

private:
  TCheckBoxState FState = cbUnchecked;
};

class TRadioButton : public TCheckBox {
public:
  using TCheckBox::TCheckBox;
  std::string ClassName() const override { return "TRadioButton"; }
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TWinControl {
public:
  explicit TComboBox(TComponent* AOwner);
  std::string ClassName() const override { return "TComboBox"; }
  rtl::TStringList Items;
  TComboBoxStyle Style = csDropDown;
  int DropDownCount = 8;
  std::string Text() const { return FText; }
  // Code and user both fire OnChange on a new text.
  void SetText(const std::string& v);
  int ItemIndex() const { return FItemIndex; }
  // Selecting an item by code changes the text without OnChange.
  void SetItemIndex(int i);
  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  std::string GetValueText() const override { return FText; }
  // A user typing or picking: the text changes (OnChange), and a matching item is selected (OnSelect).
  void SetValueText(const std::string& v) override;
  std::string Describe() const override;

private:
  std::string FText;
  int FItemIndex = -1;
};

class TListBox : public TWinControl {
public:
  explicit TListBox(TComponent* AOwner);
  std::string ClassName() const override { return "TListBox"; }
  rtl::TStringList Items;
  bool MultiSelect = false;
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int i);
  bool Selected(int i) const;
  void SetSelected(int i, bool v);
  int SelCount() const;
  std::string GetValueText() const override;
  void SetValueText(const std::string& v) override;
  bool SelectPath(const std::string& path) override;
  std::string Describe() const override;

protected:
  void SyncSelection();
  int FItemIndex = -1;
  std::vector<bool> FSelected;
};

class TCheckListBox : public TListBox {
public:
  using TListBox::TListBox;
  std::string ClassName() const override { return "TCheckListBox"; }
  bool Checked(int i) const;
  void SetChecked(int i, bool v);
  bool ItemEnabled(int i) const;
  void SetItemEnabled(int i, bool v);
  TNotifyEvent OnClickCheck;
  // "set List[<index or caption>] = True" is a user's click on that check.
  bool SetItemValueText(const std::string& item, const std::string& v) override;
  std::string Describe() const override;

private:
  void Sync() const;
  mutable std::vector<bool> FChecked, FDisabled;
};

// The form that owns or contains the control, or nullptr.
class TCustomForm;
TCustomForm* GetParentForm(const TControl& c);

// The index of the item a person typed: the same text (without regard to
// case), else the same plain caption; -1 when none.
int FindItemIndex(const rtl::TStringList& items, const std::string& typed);

// "True"/"False" (any case), "1"/"0", "Yes"/"No"; EConvertError otherwise.
bool ValueTextToBool(const std::string& v);

}  // namespace vcl
