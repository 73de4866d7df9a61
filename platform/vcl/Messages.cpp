#include "platform/vcl/Messages.h"
#include <map>
#include <set>
#include "platform/com/HandleTable.h"
#include "platform/vcl/Forms.h"

namespace vcl {

namespace {

struct TWindows {
  // By address: a control being freed is found before its type is gone.
  std::set<const void*> Controls;  // those with a window
  std::map<const void*, TWindowProc> Procs;
  std::deque<TMessage> Posted;
};

TWindows& Windows() {
  static TWindows w;
  return w;
}

void ForgetWindow(const void* control) {
  if (!Windows().Controls.erase(control)) return;
  com::Handles().Remove(control);
  Windows().Procs.erase(control);
}

// Forgets a control's window when the control goes.
class TWindowWatch : public TComponent {
public:
  TWindowWatch() : TComponent(nullptr) {}

protected:
  void Notification(TComponent* c, TOperation op) override {
    // The control is half gone already (only its TComponent part is left),
    // so it is found by address, not by its type.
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
  if (Windows().Controls.insert(control).second) control->FreeNotification(&Watch());
  return com::Handles().IdOf(control);
}

bool HandleAllocated(const TWinControl* control) { return control && Windows().Controls.count(control) > 0; }

TWinControl* FindControl(HWND window) {
  // Other kinds of objects have ids in the table too: only windows count.
  const void* p = com::Handles().Find(window);
  return p && Windows().Controls.count(p) ? static_cast<TWinControl*>(const_cast<void*>(p)) : nullptr;
}

void DestroyWindowHandle(TWinControl* control) { ForgetWindow(control); }

void SetWindowProc(TWinControl* control, TWindowProc proc) {
  if (control) Windows().Procs[control] = std::move(proc);
}

std::vector<TMessageRecord>& MessageLog() {
  static std::vector<TMessageRecord> log;
  return log;
}

intptr_t SendMessage(HWND window, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  TMessage m{window, msg, wParam, lParam};
  MessageLog().push_back({m, false});
  TWinControl* c = FindControl(window);
  if (!c) return 0;
  auto it = Windows().Procs.find(c);
  if (it == Windows().Procs.end() || !it->second) return 0;
  TWindowProc proc = it->second;  // a copy: the procedure may replace itself
  return proc(m);
}

bool PostMessage(HWND window, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  if (!FindControl(window)) return false;
  TMessage m{window, msg, wParam, lParam};
  MessageLog().push_back({m, true});
  Windows().Posted.push_back(m);
  return true;
}

void ProcessPostedMessages() {
  while (!Windows().Posted.empty()) {
    TMessage m = Windows().Posted.front();
    Windows().Posted.pop_front();
    TWinControl* c = FindControl(m.Window);
    if (!c) continue;
    auto it = Windows().Procs.find(c);
    if (it != Windows().Procs.end() && it->second) {
      TWindowProc proc = it->second;
      proc(m);
    }
  }
}

TCustomForm* GetParentForm(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
  return nullptr;
}

}  // namespace vcl
