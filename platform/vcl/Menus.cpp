/*
 * Keeps the menu tree and turns a click or a key into an action or OnClick. Items hold plain
 * pointers to their children and a link back to the parent, and both sides change together, so an
 * item sits under one parent at a time. A shortcut goes from TMenu::IsShortCut through
 * FindShortCut to the item's Click.
 */
#include "platform/vcl/Menus.h"
#include <algorithm>
#include "platform/vcl/ActnList.h"

namespace vcl {

TMenuItem::~TMenuItem() {
  // Children are not deleted, only left without a parent.
  for (TMenuItem* c : FItems) c->FParent = nullptr;
  if (FParent) FParent->Remove(this);
}

bool TMenuItem::Click() {
  if (Action) {
    auto* a = dynamic_cast<TAction*>(Action);
    // Update comes first because it may change Enabled, which is tested next.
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

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) return;
  if (item->FParent) item->FParent->Remove(item);
  item->FParent = this;
  // Clamped after the removal: moving A of A, B, C to index 3 finds two items left, uses 2 and
  // gives B, C, A.
  if (index < 0 || index > Count()) index = Count();
  FItems.insert(FItems.begin() + index, item);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::SetAction(TBasicAction* action) {
  if (Action == action) return;
  if (Action) RemoveFreeNotification(Action);
  Action = action;
  if (Action) FreeNotification(Action);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == Action) Action = nullptr;
}

void TMenuItem::Remove(TMenuItem* item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  if (item->FParent == this) item->FParent = nullptr;
}

// A doubled mark stands for a real ampersand: "Save && E&xit" becomes "Save & Exit".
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

namespace {
TMenuItem* FindShortCut(TMenuItem& parent, int shortCut) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    // A hidden or disabled item keeps its whole submenu out of the search.
    if (!item->Visible || !item->Enabled) continue;
    if (item->ShortCut == shortCut) return item;
    if (TMenuItem* inner = FindShortCut(*item, shortCut)) return inner;
  }
  return nullptr;
}
}  // namespace

bool TMenu::IsShortCut(int shortCut) {
  // Items without a shortcut hold 0, so 0 would match the first of them.
  if (shortCut == 0) return false;
  TMenuItem* item = FindShortCut(Items, shortCut);
  return item && item->Click();
}

}  // namespace vcl
