#include "platform/vcl/WindowHandles.h"
#include <set>
#include "platform/com/HandleTable.h"
#include "platform/vcl/Forms.h"

namespace vcl {

namespace {

// By address: a control being freed is found before its type is gone.
std::set<const void*>& Windows() {
  static std::set<const void*> windows;
  return windows;
}

void ForgetWindow(const void* control) {
  if (Windows().erase(control)) com::Handles().Remove(control);
}

// Forgets a control's window when the control goes.
class TWindowWatch : public TComponent {
public:
  TWindowWatch() : TComponent(nullptr) {}

protected:
  void Notification(TComponent* c, TOperation op) override {
    // The control is half gone already (only its TComponent part is left).
    if (op == opRemove) ForgetWindow(static_cast<const void*>(c));
  }
};

TWindowWatch& Watch() {
  static TWindowWatch* watch = new TWindowWatch;  // lives to the end, as the window manager does
  return *watch;
}

}  // namespace

HWND WindowHandle(TWinControl* control) {
  if (!control) return 0;
  if (Windows().insert(control).second) control->FreeNotification(&Watch());
  return com::Handles().IdOf(control);
}

bool HandleAllocated(const TWinControl* control) { return control && Windows().count(control) > 0; }

TWinControl* FindControl(HWND window) {
  // Other kinds of objects have ids in the table too: only windows count.
  const void* p = com::Handles().Find(window);
  return p && Windows().count(p) ? static_cast<TWinControl*>(const_cast<void*>(p)) : nullptr;
}

void DestroyWindowHandle(TWinControl* control) { ForgetWindow(control); }

TCustomForm* GetParentForm(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
  return nullptr;
}

}  // namespace vcl
