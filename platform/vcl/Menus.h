// Menus: main and pop-up menus with their items.
#pragma once
#include <string>
#include <vector>
#include "platform/vcl/Controls.h"

namespace vcl {

class TMenuItem : public TComponent {
public:
  using TComponent::TComponent;
  ~TMenuItem() override;
  std::string ClassName() const override { return "TMenuItem"; }
  std::string Caption;
  std::string Hint;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  int ShortCut = 0;
  int ImageIndex = -1;
  // Set through SetAction to be told when the action goes: the item then has none.
  TBasicAction* Action = nullptr;
  void SetAction(TBasicAction* action);
  TNotifyEvent OnClick;
  // Runs the item's action or OnClick when the item is enabled; true when something ran.
  bool Click();
  void Add(TMenuItem* item);
  // Places the item at that index among the children (taking it from its
  // old parent); an index past the end appends.
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  // The child's position, or -1.
  int IndexOf(const TMenuItem* item) const;
  // The position among the parent's children, or -1 without a parent.
  int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  bool IsLine() const { return Caption == "-"; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int i) const { return FItems.at(static_cast<size_t>(i)); }
  TMenuItem* Parent() const { return FParent; }
  // The child with that caption (ignoring "&" and case), or nullptr.
  TMenuItem* Find(const std::string& caption) const;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
};

// A caption without its accelerator marks ("&File" -> "File").
std::string StripHotkey(const std::string& caption);

class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner) : TComponent(AOwner), Items(this) {}
  TMenuItem Items;
  // Runs the enabled, visible item with that shortcut (searching the
  // submenus too); false when no item has it.
  bool IsShortCut(int shortCut);
};

class TMainMenu : public TMenu {
public:
  using TMenu::TMenu;
  std::string ClassName() const override { return "TMainMenu"; }
};

class TPopupMenu : public TMenu {
public:
  using TMenu::TMenu;
  std::string ClassName() const override { return "TPopupMenu"; }
  TNotifyEvent OnPopup;
};

}  // namespace vcl
