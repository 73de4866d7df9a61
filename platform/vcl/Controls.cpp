/*
 * Implements component ownership, control state and the text helpers of the console view. A
 * component's owner frees it, while its parent control only lists it, so the two links are undone
 * separately. Free notifications are kept on both sides and cleared by whichever component goes
 * first. Where a control has an action, its caption, state and press come from or through that
 * action. Click handlers run through DispatchEvent, which decides whether an exception is shown,
 * swallowed or passed on.
 */
#include "platform/vcl/Controls.h"
#include <algorithm>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"

namespace vcl {

namespace {
// Indexed by the modal result, so the order must follow the mr constants: entry 6 is "Yes" and
// mrYes is 6.
const char* const kResultNames[] = {"None", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No", "All", "NoToAll", "YesToAll"};
}

std::string ModalResultName(TModalResult r) {
  if (r >= 0 && r <= mrYesToAll) return kResultNames[r];
  return std::to_string(r);
}

// Ignores case and takes names with or without the prefix: "yes" and "mrYes" both give 6.
TModalResult ModalResultFromName(const std::string& name) {
  for (int i = 0; i <= mrYesToAll; ++i)
    if (rtl::SameText(name, kResultNames[i])) return i;
  if (rtl::SameText(name, "mrOk") || rtl::SameText(name, "Ok")) return mrOk;
  for (int i = 0; i <= mrYesToAll; ++i)
    if (rtl::SameText(name, std::string("mr") + kResultNames[i])) return i;
  return -1;
}

TComponent::TComponent(TComponent* AOwner) : FOwner(nullptr) {
  if (AOwner) AOwner->InsertComponent(this);
}

// The derived parts are already destroyed here, so a receiver of Notification may compare the
// pointer but can no longer cast it to its former class.
TComponent::~TComponent() {
  FDestroying = true;
  // Those that asked are told first, while the owner still lists this one.
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    // Both lists forget each other before the call, so a handler that drops the request itself
    // does not upset the loop.
    c->FFreeNotifies.erase(std::remove(c->FFreeNotifies.begin(), c->FFreeNotifies.end(), this), c->FFreeNotifies.end());
    c->Notification(this, opRemove);
  }
  if (FOwner) FOwner->Notification(this, opRemove);
  // Owned components go first, newest first, as the class library frees them.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    FComponents.pop_back();
    // Clearing the owner first keeps c's destructor from calling back into this half-destroyed
    // component.
    c->FOwner = nullptr;
    delete c;
  }
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(FComponents.begin(), FComponents.end(), c);
  if (it == FComponents.end()) return;
  FComponents.erase(it);
  c->FOwner = nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  if (c->FOwner == this) return;
  if (c->FOwner) c->FOwner->RemoveComponent(c);
  c->FOwner = this;
  FComponents.push_back(c);
}

void TComponent::FreeNotification(TComponent* c) {
  if (!c || c == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), c) == FFreeNotifies.end()) FFreeNotifies.push_back(c);
  if (std::find(c->FFreeNotifies.begin(), c->FFreeNotifies.end(), this) == c->FFreeNotifies.end())
    c->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
  if (!c) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), c), FFreeNotifies.end());
  c->FFreeNotifies.erase(std::remove(c->FFreeNotifies.begin(), c->FFreeNotifies.end(), this), c->FFreeNotifies.end());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // Otherwise an empty name would find the first unnamed component.
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (rtl::SameText(c->Name, name)) return c;
  return nullptr;
}

// For example "&File..." gives "File", "Save && &Close" gives "Save & Close" and "< &Back" gives
// "Back".
std::string PlainCaption(const std::string& caption) {
  std::string s;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') s += '&', ++i;
      continue;
    }
    s += caption[i];
  }
  const char* const trim = " \t.:<>";
  size_t b = s.find_first_not_of(trim);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(trim) - b + 1);
}

bool SameCaption(const std::string& caption, const std::string& typed) {
  if (rtl::SameText(caption, typed)) return true;
  std::string plain = PlainCaption(typed);
  // Without the test for empty, typing "..." would match a caption such as ">>", whose plain form
  // is empty too.
  return !plain.empty() && rtl::SameText(PlainCaption(caption), plain);
}

void DispatchEvent(const std::function<void()>& handler) {
  if (!handler) return;
  // The first matching clause wins, so the two special exceptions must stand before
  // std::exception.
  try {
    handler();
  } catch (const EUIDriverError&) {
    throw;  // the run cannot go on; showing it would hide that
  } catch (const rtl::EAbort&) {
    // the silent exception ends the handler and shows nothing
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Controls created for a window control are parented to it, as the form
  // reader does for nested objects.
  if (auto* w = dynamic_cast<TWinControl*>(AOwner)) SetParent(w);
}

// Takes the control off its parent's list, which holds plain pointers.
TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* p) {
  if (FParent == p) return;
  if (FParent) {
    auto& v = FParent->FControls;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  FParent = p;
  if (FParent) FParent->FControls.push_back(this);
}

std::string TControl::EffectiveCaption() const {
  if (auto* a = dynamic_cast<TAction*>(Action)) return a->Caption;
  return Caption;
}

std::string TControl::EffectiveHint() const {
  // The control's own hint wins, whereas the caption comes from the action whenever there is one.
  if (auto* a = dynamic_cast<TAction*>(Action); a && Hint.empty()) return a->Hint;
  return Hint;
}

void TControl::UpdateAction() {
  if (Action) Action->Update();
}

bool TControl::EffectiveEnabled() const {
  if (auto* a = dynamic_cast<TAction*>(Action)) return a->Enabled && Enabled;
  return Enabled;
}

bool TControl::EffectiveVisible() const {
  if (auto* a = dynamic_cast<TAction*>(Action)) return a->Visible && Visible;
  return Visible;
}

bool TControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->EffectiveVisible() || !c->EffectiveEnabled()) return false;
  return true;
}

void TControl::SetFocus() {
  // The nearest form up the owner chain records the focus; without one the call does nothing.
  for (TComponent* o = Owner(); o; o = o->Owner())
    if (auto* f = dynamic_cast<TCustomForm*>(o)) {
      f->ActiveControl = this;
      return;
    }
}

bool TControl::Press() {
  if (Action) {
    // OnUpdate may disable the action, so it runs before the check. With an action set, OnClick is
    // not fired here.
    UpdateAction();
    if (!EffectiveEnabled()) return false;
    return Action->Execute();
  }
  if (!Enabled) return false;
  if (OnClick) {
    DispatchEvent([&] { OnClick(this); });
    return true;
  }
  return false;
}

std::string TControl::Describe() const {
  std::string s = ClassName() + " " + Name;
  std::string v = GetValueText();
  if (!v.empty()) s += " = " + ShownValue(v);
  return s + DescribeState();
}

std::string TControl::DescribeState() const {
  std::string s;
  if (!EffectiveEnabled()) s += " (disabled)";
  if (std::string h = EffectiveHint(); !h.empty()) s += " - " + ShownText(h);
  return s;
}

std::string ShownText(const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  std::string s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // C1 controls come as two bytes in UTF-8; a terminal acts on them too
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      unsigned char d = static_cast<unsigned char>(text[++i]);
      s += "\\u00";
      s += hex[d >> 4];
      s += hex[d & 15];
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      s += "\\x";
      s += hex[c >> 4];
      s += hex[c & 15];
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

std::string ShownValue(const std::string& value) { return "'" + ShownText(value) + "'"; }

TWinControl::~TWinControl() {
  // Children are not freed here. Without this their later destructors would reach into a list that
  // is gone.
  for (TControl* c : FControls) c->FParent = nullptr;
}

}  // namespace vcl
