#include "platform/vcl/Menus.h"
#include <algorithm>
#include "platform/vcl/ActnList.h"

namespace vcl {

TMenuItem::~TMenuItem() {
  for (TMenuItem* c : FItems) c->FParent = nullptr;
  if (FParent) FParent->Remove(this);
}

bool TMenuItem::Click() {
  if (Action) {
    auto* a = dynamic_cast<TAction*>(Action);
    Action->Update();
    if (a && !a->Enabled) return false;
    return Action->Execute();
  }
  if (!Enabled || !OnClick) return false;
  DispatchEvent([&] { OnClick(this); });
  return true;
}

void TMenuItem::Add(TMenuItem* item) {
  if (item->FParent) item->FParent->Remove(item);
  item->FParent = this;
  FItems.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  if (item->FParent == this) item->FParent = nullptr;
}

std::string StripHotkey(const std::string& caption) {
  std::string s;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        s += '&';
        ++i;
      }
      continue;
    }
    s += caption[i];
  }
  return s;
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
  for (TMenuItem* c : FItems)
    if (rtl::SameText(StripHotkey(c->Caption), StripHotkey(caption))) return c;
  return nullptr;
}

}  // namespace vcl
