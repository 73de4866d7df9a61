/*
 * Keeps what the controls themselves do not hold, their window procedures and popup menus, in maps
 * of one process-wide nexus object. Handles come from the shared handle table, and messages reach
 * a control's procedure through the queue and the Procs map. The nexus asks for a free
 * notification on what it tracks and drops the links when one arrives. Shortcut keys are packed
 * into one number and searched for through the menu tree.
 */
#include "platform/host/Widgets.h"
#include <map>
#include "platform/com/HandleTable.h"

namespace host {

namespace {

// Told when a control with a handle or a popup menu is freed.
class TWidgetNexus : public vcl::TComponent {
public:
  TWidgetNexus() : vcl::TComponent(nullptr) {}
  std::map<const vcl::TControl*, vcl::TPopupMenu*> Popups;
  std::map<HWND, TWindowProc> Procs;

  void Forget(vcl::TComponent* c) {
    // The test comes first because IdOf gives an id to an object that has none, as HandleNeeded
    // relies on.
    if (com::Handles().Contains(c)) {
      HWND h = com::Handles().IdOf(c);
      MessageQueue().RemoveWindow(h);
      Procs.erase(h);
      com::Handles().Remove(c);
    }
    // The freed component may be the control or the menu of a pair, so both sides are compared;
    // one menu can serve several controls.
    for (auto it = Popups.begin(); it != Popups.end();) {
      if (it->first == c || it->second == c) it = Popups.erase(it);
      else ++it;
    }
  }

protected:
  void Notification(vcl::TComponent* c, vcl::TOperation operation) override {
    if (operation == vcl::opRemove) Forget(c);
  }
};

TWidgetNexus& Nexus() {
  static TWidgetNexus* nexus = new TWidgetNexus;  // lives as long as the process
  return *nexus;
}

// Searches depth first. A hidden or disabled item shuts off its whole submenu, and an item with
// children is not clicked itself.
bool MenuItemShortCut(vcl::TMenuItem& item, int shortCut) {
  for (int i = 0; i < item.Count(); ++i) {
    vcl::TMenuItem& child = *item.Items(i);
    if (!child.Visible || !child.Enabled) continue;
    if (child.ShortCut == shortCut && child.Count() == 0) {
      child.Click();
      return true;
    }
    if (MenuItemShortCut(child, shortCut)) return true;
  }
  return false;
}

}  // namespace

HWND HandleNeeded(vcl::TWinControl& control) {
  if (HandleAllocated(control)) return com::Handles().IdOf(&control);
  HWND h = com::Handles().IdOf(&control);
  // Reached once per handle, thanks to the early return above; without the notification the handle
  // would outlive the control.
  Nexus().FreeNotification(&control);
  // Looks the procedure up at each message, so it can be set or replaced after the handle was
  // made; with none set the answer is 0.
  MessageQueue().SetWindowProc(h, [h](const TMessage& m) -> int64_t {
    auto it = Nexus().Procs.find(h);
    return it != Nexus().Procs.end() && it->second ? it->second(m) : 0;
  });
  return h;
}

bool HandleAllocated(const vcl::TWinControl& control) { return com::Handles().Contains(&control); }

vcl::TWinControl* FindControl(HWND handle) {
  return handle ? static_cast<vcl::TWinControl*>(com::Handles().Find(handle)) : nullptr;
}

void SetControlWindowProc(vcl::TWinControl& control, TWindowProc proc) {
  Nexus().Procs[HandleNeeded(control)] = std::move(proc);
}

// Climbs to the topmost parent before testing, so a form placed inside another form yields the
// outer one.
vcl::TCustomForm* GetParentForm(vcl::TControl& control) {
  vcl::TControl* c = &control;
  while (c->Parent()) c = c->Parent();
  return dynamic_cast<vcl::TCustomForm*>(c);
}

void SetPopupMenu(vcl::TControl& control, vcl::TPopupMenu* menu) {
  // Erasing first lets a null menu simply clear the link.
  Nexus().Popups.erase(&control);
  if (!menu) return;
  Nexus().Popups[&control] = menu;
  Nexus().FreeNotification(&control);
  Nexus().FreeNotification(menu);
}

vcl::TPopupMenu* PopupMenuOf(const vcl::TControl& control) {
  auto it = Nexus().Popups.find(&control);
  return it == Nexus().Popups.end() ? nullptr : it->second;
}

int ShortCutOfKey(int32_t keyData) {
  // Key data 0x00050053 has bits 16 and 18 set and gives 0x53 + 0x2000 + 0x8000 = 0xA053.
  int key = keyData & 0xFFFF;
  if (keyData & (1 << 16)) key |= scShift;
  if (keyData & (1 << 17)) key |= scCtrl;
  if (keyData & (1 << 18)) key |= scAlt;
  return key;
}

// Zero is refused because it would match items that have no shortcut and click one of them.
bool MenuIsShortCut(vcl::TMenu& menu, int shortCut) { return shortCut != 0 && MenuItemShortCut(menu.Items, shortCut); }

bool FormIsShortCut(vcl::TCustomForm& form, int shortCut) {
  for (size_t i = 0; i < form.ComponentCount(); ++i)
    if (auto* m = dynamic_cast<vcl::TMainMenu*>(form.Components(i)); m && MenuIsShortCut(*m, shortCut)) return true;
  return false;
}

}  // namespace host
