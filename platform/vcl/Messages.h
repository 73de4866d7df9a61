// Windows of controls and the messages sent and posted to them. A window
// handle is the control's id in the handle table (com::Handles()), made the
// first time it is asked for, so a handle crosses 32-bit contracts exactly
// and a stale one finds nothing. A control's window procedure is its
// OnMessage handler; every message is recorded.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>
#include "platform/vcl/Controls.h"

namespace vcl {

using HWND = int32_t;  // 0: none

struct TMessage {
  HWND Window = 0;
  uint32_t Msg = 0;
  intptr_t WParam = 0;
  intptr_t LParam = 0;
};

// The control's window, made now when it has none (HandleNeeded).
HWND WindowHandle(TWinControl* control);
bool HandleAllocated(const TWinControl* control);
// The control of a window; nullptr for 0 or a window whose control is gone.
TWinControl* FindControl(HWND window);
// The control goes: its window with it.
void DestroyWindowHandle(TWinControl* control);

// The window procedure of a control (set by whoever handles its messages).
using TWindowProc = std::function<intptr_t(const TMessage& message)>;
void SetWindowProc(TWinControl* control, TWindowProc proc);

// Runs the window's procedure at once; 0 when it has none.
intptr_t SendMessage(HWND window, uint32_t msg, intptr_t wParam, intptr_t lParam);
// Queues the message for ProcessPostedMessages; false for no window.
bool PostMessage(HWND window, uint32_t msg, intptr_t wParam, intptr_t lParam);
// Delivers what was posted, in order (also what the deliveries post).
void ProcessPostedMessages();

struct TMessageRecord {
  TMessage Message;
  bool Posted = false;
};
// Every message sent or posted, in order (tests clear it).
std::vector<TMessageRecord>& MessageLog();

// The form a control sits on (itself when it is a form), or nullptr.
class TCustomForm;
TCustomForm* GetParentForm(TControl* control);

}  // namespace vcl
