#include "platform/vcl/Controls.h"
#include <algorithm>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"

namespace vcl {

namespace {
const char* const kResultNames[] = {"None", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No", "All", "NoToAll", "YesToAll"};
}

std::string ModalResultName(TModalResult r) {
  if (r >= 0 && r <= mrYesToAll) return kResultNames[r];
  return std::to_string(r);
}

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

TComponent::~TComponent() {
  // Those that asked are told first, while the owner still lists this one.
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    c->FFreeNotifies.erase(std::remove(c->FFreeNotifies.begin(), c->FFreeNotifies.end(), this), c->FFreeNotifies.end());
    c->Notification(this, opRemove);
  }
  if (FOwner) FOwner->Notification(this, opRemove);
  // Owned components go first, newest first, as the class library frees them.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    FComponents.pop_back();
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
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (rtl::SameText(c->Name, name)) return c;
  return nullptr;
}

void DispatchEvent(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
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
  for (TComponent* o = Owner(); o; o = o->Owner())
    if (auto* f = dynamic_cast<TCustomForm*>(o)) {
      f->ActiveControl = this;
      return;
    }
}

bool TControl::Press() {
  if (Action) {
    Action->Update();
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
  if (!v.empty()) s += " = " + rtl::QuotedStr(v);
  if (!EffectiveEnabled()) s += " (disabled)";
  return s;
}

TWinControl::~TWinControl() {
  for (TControl* c : FControls) c->FParent = nullptr;
}

}  // namespace vcl
