// Windows of controls as handles: a window handle is the control's id in the
// handle table (com::Handles()), made the first time it is asked for, so a
// handle crosses 32-bit contracts exactly and a stale one finds nothing.
#pragma once
#include <cstdint>
#include "platform/vcl/Controls.h"

namespace vcl {

class TCustomForm;

using HWND = int32_t;  // 0: none

// The control's window, made now when it has none (HandleNeeded).
HWND WindowHandle(TWinControl* control);
bool HandleAllocated(const TWinControl* control);
// The control of a window; nullptr for 0 or a window whose control is gone.
TWinControl* FindControl(HWND window);
// The control goes: its window with it.
void DestroyWindowHandle(TWinControl* control);
// The form a control sits on (itself when it is a form), or nullptr.
TCustomForm* GetParentForm(TControl* control);

}  // namespace vcl
