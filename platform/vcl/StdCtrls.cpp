/*
 * Holds the behaviour of edits, memos, buttons, check boxes, combo boxes and lists as plain state
 * that can describe itself in text. A value given as text enters through SetValueText, is parsed
 * or matched against the items, and raises EConvertError when it does not fit. State is stored
 * before its event is dispatched, so handlers read the new value. The memo keeps one text buffer
 * with an index of line starts, while lists keep selection and check flags in vectors parallel to
 * Items.
 */
#include "platform/vcl/StdCtrls.h"
#include <algorithm>
#include "platform/vcl/Forms.h"

namespace vcl {

bool ValueTextToBool(const std::string& v) {
  std::string t = rtl::Trim(v);
  if (rtl::SameText(t, "True") || t == "1" || rtl::SameText(t, "Yes") || rtl::SameText(t, "checked")) return true;
  if (rtl::SameText(t, "False") || t == "0" || rtl::SameText(t, "No") || rtl::SameText(t, "unchecked")) return false;
  throw rtl::EConvertError(ShownValue(v) + " is not a valid boolean value (True or False)");
}

// Two passes, so that an exact match at index 5 wins over one at index 2 that only SameCaption
// accepts.
int FindItemIndex(const rtl::TStringList& items, const std::string& typed) {
  for (int i = 0; i < items.Count(); ++i)
    if (items[i] == typed) return i;
  for (int i = 0; i < items.Count(); ++i)
    if (SameCaption(items[i], typed)) return i;
  return -1;
}

namespace {
// The items of a list for an error message.
std::string ItemList(const rtl::TStringList& items) {
  std::string s;
  for (int i = 0; i < items.Count(); ++i) s += (i ? ", " : "") + ShownValue(items[i]);
  return s.empty() ? "(none)" : s;
}

// A memo line as it is; only control characters other than tabs are escaped.
std::string ShownLine(const std::string& line) {
  std::string s;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    s += ShownText(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return s;
    s += '\t';
    start = tab + 1;
  }
}
}  // namespace

// The parent chain, starting with the control itself, is tried first, so the nearest form around
// it wins. The owner chain serves a control that sits in no form but is owned by one.
TCustomForm* GetParentForm(const TControl& c) {
  for (const TControl* p = &c; p; p = p->Parent())
    if (auto* f = dynamic_cast<const TCustomForm*>(p)) return const_cast<TCustomForm*>(f);
  for (TComponent* o = c.Owner(); o; o = o->Owner())
    if (auto* f = dynamic_cast<TCustomForm*>(o)) return f;
  return nullptr;
}

// ---- edits

void TCustomEdit::SetText(const std::string& v) {
  // Setting the same text raises no OnChange, which also stops the recursion when a handler writes
  // the same text back.
  if (v == FText) return;
  FText = v;
  Change();
}

void TCustomEdit::Change() {
  DispatchEvent([&] {
    if (OnChange) OnChange(this);
  });
}

std::string TEdit::Describe() const {
  if (PasswordChar == '\0') return TCustomEdit::Describe();
  std::string s = ClassName() + " " + Name;
  if (!FText.empty()) s += " = '" + std::string(FText.size(), PasswordChar) + "'";
  return s + DescribeState();
}

// ---- memo lines

namespace {
const std::string kEmpty;
}

// Count, Get and Text call this first, so text left by SetTextLater is made only when someone
// reads it.
void TMemoStrings::Produce() const {
  if (!FPending) return;
  // Taken out before it runs: a producer that reads Count would otherwise start itself again.
  std::function<void()> produce = std::move(FPending);
  FPending = nullptr;
  DispatchEvent(produce);
}

int TMemoStrings::Count() const {
  Produce();
  return static_cast<int>(FStarts.size());
}

std::string TMemoStrings::Get(int index) const {
  Produce();
  if (index < 0 || index >= static_cast<int>(FStarts.size())) Error(rtl::SListIndexError, index);
  const std::string& t = *FText;
  size_t i = static_cast<size_t>(index);
  size_t start = FStarts[i];
  size_t end = i + 1 < FStarts.size() ? FStarts[i + 1] : t.size();
  // The line's own characters hold no break, so what ends it is its break.
  if (end > start && (t[end - 1] == '\n' || t[end - 1] == '\r')) {
    --end;
    if (t[end] == '\n' && end > start && t[end - 1] == '\r') --end;
  }
  return t.substr(start, end - start);
}

// Gives a buffer this object may write to: a new one when there is none, a copy when the text is
// shared with whoever passed it to SetText.
std::string& TMemoStrings::Own() {
  if (!FText)
    FText = std::make_shared<std::string>();
  else if (FShared)
    FText = std::make_shared<std::string>(*FText);
  FShared = false;
  return *FText;
}

// Appends the line starts found from that offset on, so FStarts must hold just the lines before
// it. "a\nb\r\n" gives 0 and 2, and its one-character break sets FLoneBreak. A break at the very
// end starts no further line.
void TMemoStrings::IndexFrom(size_t from) {
  const std::string& t = *FText;
  rtl::TLineBreakScanner breaks(t);
  for (size_t i = from, n = t.size(); i < n;) {
    FStarts.push_back(i);
    size_t e = breaks.Next(i);
    if (e == std::string::npos) break;
    size_t len = breaks.BreakLength(e);
    if (len == 1) FLoneBreak = true;
    i = e + len;
  }
}

// True when the buffer already is what joining the lines would give: no one-character breaks, and
// "\r\n" at the very end. "a\r\nb" fails for want of the last break.
bool TMemoStrings::LineForm() const {
  if (!FText || FText->empty()) return true;
  const std::string& t = *FText;
  return !FLoneBreak && t.size() >= 2 && t[t.size() - 2] == '\r' && t.back() == '\n';
}

void TMemoStrings::Changed() {
  if (OnChange && UpdateCount() == 0) OnChange();
}

void TMemoStrings::EndUpdate() {
  TStrings::EndUpdate();
  Changed();
}

// Raises no OnChange here; an edit or a SetText before the first read drops the producer.
void TMemoStrings::SetTextLater(std::function<void()> produce) { FPending = std::move(produce); }

void TMemoStrings::SetText(std::string_view text) { SetText(std::make_shared<const std::string>(text)); }

void TMemoStrings::SetText(std::shared_ptr<const std::string> text) {
  FPending = nullptr;
  // Never changed in place while shared: Own copies it first.
  FText = std::const_pointer_cast<std::string>(text ? std::move(text) : std::make_shared<const std::string>());
  FShared = true;
  FStarts.clear();
  FLoneBreak = false;
  IndexFrom(0);
  Changed();
}

// Insert, Put and Delete clear FPending before calling, so Get has nothing to produce and FStarts
// stays unchanged during the loop.
std::vector<std::string> TMemoStrings::AllLines() const {
  std::vector<std::string> lines;
  lines.reserve(FStarts.size());
  for (int i = 0, n = static_cast<int>(FStarts.size()); i < n; ++i) lines.push_back(Get(i));
  return lines;
}

// Ends every line with a break, the last too, and indexes the result anew, so Insert, Put and
// Delete cost the whole text while Add indexes just its own part. A line that itself holds a break
// comes back as several.
void TMemoStrings::Rebuild(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) {
    text += l;
    text += rtl::sLineBreak;
  }
  FText = std::make_shared<std::string>(std::move(text));
  FShared = false;
  FStarts.clear();
  FLoneBreak = false;
  IndexFrom(0);
  Changed();
}

std::string TMemoStrings::Text() const {
  Produce();
  // A buffer in line form is returned whole; otherwise, or with another LineBreak set, the base
  // class builds the text.
  if (LineForm() && LineBreak() == rtl::sLineBreak) return FText ? *FText : kEmpty;
  return TStrings::Text();
}

int TMemoStrings::Add(const std::string& s) {
  FPending = nullptr;
  int index = static_cast<int>(FStarts.size());
  std::string& t = Own();
  // An unterminated last line is closed first: adding "b" to "a" gives "a\r\nb\r\n" with the new
  // line starting at 3, not one line "ab".
  if (!t.empty() && t.back() != '\n' && t.back() != '\r') t += rtl::sLineBreak;
  size_t from = t.size();
  t += s;
  t += rtl::sLineBreak;
  IndexFrom(from);
  Changed();
  return index;
}

void TMemoStrings::Insert(int index, const std::string& s) {
  FPending = nullptr;
  if (index < 0 || index > static_cast<int>(FStarts.size())) Error(rtl::SListIndexError, index);
  if (index == static_cast<int>(FStarts.size())) {
    Add(s);
    return;
  }
  std::vector<std::string> lines = AllLines();
  lines.insert(lines.begin() + index, s);
  Rebuild(lines);
}

void TMemoStrings::Put(int index, const std::string& s) {
  FPending = nullptr;
  if (index < 0 || index >= static_cast<int>(FStarts.size())) Error(rtl::SListIndexError, index);
  std::vector<std::string> lines = AllLines();
  lines[static_cast<size_t>(index)] = s;
  Rebuild(lines);
}

void TMemoStrings::Delete(int index) {
  FPending = nullptr;
  if (index < 0 || index >= static_cast<int>(FStarts.size())) Error(rtl::SListIndexError, index);
  std::vector<std::string> lines = AllLines();
  lines.erase(lines.begin() + index);
  Rebuild(lines);
}

void TMemoStrings::Clear() {
  FPending = nullptr;
  if (FStarts.empty() && (!FText || FText->empty())) return;
  FText.reset();
  FShared = false;
  FStarts.clear();
  FLoneBreak = false;
  Changed();
}

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  Lines.OnChange = [this] { Change(); };
}

std::string TMemo::Describe() const {
  int n = Lines.Count();
  std::string s = ClassName() + " " + Name + ", " + std::to_string(n) + (n == 1 ? " line" : " lines") + DescribeState();
  return s + DescribeLines(0, LinesShown);
}

std::string TMemo::DescribeLines(int from, int count) const {
  std::string s;
  int n = Lines.Count();
  if (from < 0) from = 0;
  int to = std::min(n, from + std::max(count, 0));
  for (int i = from; i < to; ++i) s += "\n    | " + ShownLine(Lines[i]);
  if (to < n)
    s += "\n    ... " + std::to_string(n - to) + (n - to == 1 ? " more line" : " more lines") + " (show " + Name +
         " " + std::to_string(to + 1) + ")";
  return s;
}

// ---- buttons and check boxes

bool TButton::Press() {
  UpdateAction();
  if (!EffectiveEnabled()) return false;
  bool ran = TControl::Press();
  if (ModalResult != mrNone) {
    // Set after the click has run, so the button's result replaces one a handler put on the form.
    // The press then counts as done even if nothing else ran.
    if (TCustomForm* f = GetParentForm(*this)) f->ModalResult = ModalResult;
    return true;
  }
  return ran;
}

void TCheckBox::SetChecked(bool v) {
  TCheckBoxState s = v ? cbChecked : cbUnchecked;
  if (s == FState) return;
  FState = s;
  DispatchEvent([&] {
    if (OnClick) OnClick(this);
  });
}

void TCheckBox::SetValueText(const std::string& v) { SetChecked(ValueTextToBool(v)); }

bool TCheckBox::Press() {
  UpdateAction();
  if (!EffectiveEnabled()) return false;
  // With an action the press is left to TControl::Press, and the box does not toggle itself here.
  if (Action) return TControl::Press();
  SetChecked(!Checked());
  return true;
}

std::string TCheckBox::Describe() const {
  return ClassName() + " " + Name + " [" + (Checked() ? "x" : " ") + "] " + ShownValue(EffectiveCaption()) +
         DescribeState();
}

std::string TButton::Describe() const {
  std::string s = ClassName() + " " + Name + " " + ShownValue(EffectiveCaption());
  if (Default) s += " (default)";
  if (Cancel) s += " (cancel)";
  return s + DescribeState();
}

// ---- combo box

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {}

void TComboBox::SetText(const std::string& v) {
  if (v == FText) return;
  FText = v;
  int i = Items.IndexOf(v);
  FItemIndex = i;
  DispatchEvent([&] {
    if (OnChange) OnChange(this);
  });
}

// Picks an item without raising OnChange or OnSelect. An index out of range means none: a fixed
// list then shows no text, while other styles keep the text they had.
void TComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= Items.Count()) i = -1;
  FItemIndex = i;
  FText = i >= 0 ? Items[i] : (Style == csDropDownList ? std::string() : FText);
}

void TComboBox::SetValueText(const std::string& typed) {
  std::string v = typed;
  int i = Items.IndexOf(v);
  if (Style == csDropDownList) {
    // a fixed list: what was typed picks the item it names
    i = FindItemIndex(Items, typed);
    if (i < 0)
      throw rtl::EConvertError(ShownValue(typed) + " is not one of the items of " + Name + ": " + ItemList(Items));
    // The item's own spelling replaces the typed one, so the text equals an item exactly.
    v = Items[i];
  }
  SetText(v);
  // OnSelect comes after OnChange, and also when the same item is picked again and SetText did
  // nothing.
  if (i >= 0)
    DispatchEvent([&] {
      if (OnSelect) OnSelect(this);
    });
}

std::string TComboBox::Describe() const {
  std::string s = ClassName() + " " + Name;
  if (!FText.empty()) s += " = " + ShownValue(FText);
  if (Items.Count() > 0) s += std::string(Style == csDropDownList ? " one of " : " list ") + ItemList(Items);
  return s + DescribeState();
}

// ---- list boxes

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {}

// Items can grow or shrink without the flags following, so they are brought to the item count
// before being written; new ones start unselected.
void TListBox::SyncSelection() { FSelected.resize(static_cast<size_t>(Items.Count()), false); }

void TListBox::SetItemIndex(int i) {
  if (i < -1 || i >= Items.Count()) i = -1;
  FItemIndex = i;
  SyncSelection();
  // With MultiSelect the earlier picks stay, and index -1 clears FItemIndex without deselecting
  // anything.
  if (!MultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
  if (i >= 0) FSelected[static_cast<size_t>(i)] = true;
}

bool TListBox::Selected(int i) const {
  if (i < 0 || i >= Items.Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(i) + ")");
  if (!MultiSelect) return i == FItemIndex;
  // An item added since the last sync has no flag yet and counts as not selected.
  return static_cast<size_t>(i) < FSelected.size() && FSelected[static_cast<size_t>(i)];
}

void TListBox::SetSelected(int i, bool v) {
  if (i < 0 || i >= Items.Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(i) + ")");
  if (!MultiSelect) {
    if (v) SetItemIndex(i);
    else if (FItemIndex == i) FItemIndex = -1;
    return;
  }
  SyncSelection();
  FSelected[static_cast<size_t>(i)] = v;
  if (v) FItemIndex = i;
}

int TListBox::SelCount() const {
  if (!MultiSelect) return FItemIndex >= 0 ? 1 : 0;
  int n = 0;
  for (int i = 0; i < Items.Count(); ++i) n += Selected(i) ? 1 : 0;
  return n;
}

std::string TListBox::GetValueText() const { return FItemIndex >= 0 && FItemIndex < Items.Count() ? Items[FItemIndex] : ""; }

void TListBox::SetValueText(const std::string& v) {
  if (!SelectPath(v))
    throw rtl::EConvertError(ShownValue(v) + " is not one of the items of " + Name + ": " + ItemList(Items));
}

bool TListBox::SelectPath(const std::string& path) {
  int i = FindItemIndex(Items, path);
  if (i < 0) return false;
  SetItemIndex(i);
  DispatchEvent([&] {
    if (OnClick) OnClick(this);
  });
  return true;
}

std::string TListBox::Describe() const {
  std::string s = ClassName() + " " + Name + DescribeState();
  for (int i = 0; i < Items.Count(); ++i)
    s += std::string("\n    ") + (i == FItemIndex ? "> " : "  ") + ShownText(Items[i]);
  return s;
}

// Const because the reading methods need it too; new items start unchecked and enabled.
void TCheckListBox::Sync() const {
  FChecked.resize(static_cast<size_t>(Items.Count()), false);
  FDisabled.resize(static_cast<size_t>(Items.Count()), false);
}

bool TCheckListBox::Checked(int i) const {
  if (i < 0 || i >= Items.Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(i) + ")");
  Sync();
  return FChecked[static_cast<size_t>(i)];
}

void TCheckListBox::SetChecked(int i, bool v) {
  if (i < 0 || i >= Items.Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(i) + ")");
  Sync();
  FChecked[static_cast<size_t>(i)] = v;
}

bool TCheckListBox::ItemEnabled(int i) const {
  if (i < 0 || i >= Items.Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(i) + ")");
  Sync();
  return !FDisabled[static_cast<size_t>(i)];
}

void TCheckListBox::SetItemEnabled(int i, bool v) {
  if (i < 0 || i >= Items.Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(i) + ")");
  Sync();
  FDisabled[static_cast<size_t>(i)] = !v;
}

bool TCheckListBox::SetItemValueText(const std::string& item, const std::string& v) {
  int i = FindItemIndex(Items, item);
  if (i < 0) {
    // No caption matched, so a position is tried. Converting back must give the same digits: "2"
    // is taken, "02" is not. An item captioned "2" was found above and wins over position 2.
    int n = rtl::StrToIntDef(item, -1);
    if (n >= 0 && n < Items.Count() && std::to_string(n) == rtl::Trim(item)) i = n;
  }
  if (i < 0) return false;
  if (!ItemEnabled(i)) throw rtl::EInvalidOperation("Item \"" + Items[i] + "\" of " + Name + " is disabled");
  bool b = ValueTextToBool(v);
  // An unchanged state succeeds without moving the selection or raising OnClickCheck.
  if (Checked(i) == b) return true;
  SetChecked(i, b);
  SetItemIndex(i);
  DispatchEvent([&] {
    if (OnClickCheck) OnClickCheck(this);
  });
  return true;
}

std::string TCheckListBox::Describe() const {
  std::string s = ClassName() + " " + Name + DescribeState();
  for (int i = 0; i < Items.Count(); ++i)
    s += std::string("\n    [") + (Checked(i) ? "x" : " ") + "] " + std::to_string(i) + ": " + ShownText(Items[i]) +
         (ItemEnabled(i) ? "" : " (disabled)");
  return s;
}

// The form becomes the button's owner through the constructor and its parent through SetParent.
// TButton::Press later copies a result other than mrNone to the form.
TButton* NewDialogButton(TWinControl* form, const char* name, const char* caption, TModalResult result) {
  auto* b = new TButton(form);
  b->Name = name;
  b->Caption = caption;
  b->ModalResult = result;
  b->SetParent(form);
  return b;
}

}  // namespace vcl
