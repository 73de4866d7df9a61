// The host's window layer over the class library's controls: a windowed
// control gets a window handle (an id of com::Handles(), never a pointer)
// when one is first needed, and loses it when it is freed; a control may
// have a popup menu; menus and forms answer shortcut keys.
#pragma once
#include "platform/host/MessageQueue.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace host {

// The control's window handle, made on first request. Messages to it are
// recorded in the queue and handed to the control's handler, when set.
HWND HandleNeeded(vcl::TWinControl& control);
bool HandleAllocated(const vcl::TWinControl& control);
// The control of a handle; nil for 0 or a control that was freed.
vcl::TWinControl* FindControl(HWND handle);
// What messages to the control's window do.
void SetControlWindowProc(vcl::TWinControl& control, TWindowProc proc);

// The form the control sits on (the control itself when it is one); nil
// when it sits on none.
vcl::TCustomForm* GetParentForm(vcl::TControl& control);

// A control's popup menu (nil: none). The link goes when either is freed.
void SetPopupMenu(vcl::TControl& control, vcl::TPopupMenu* menu);
vcl::TPopupMenu* PopupMenuOf(const vcl::TControl& control);

// Shortcut values: a virtual key code with these bits for the shift keys.
constexpr int scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
// The shortcut of a key message: the key code in the low word of the key
// data, the shift keys in its bits 16 (shift), 17 (ctrl) and 18 (alt).
int ShortCutOfKey(int32_t keyData);
// Runs the first enabled, visible item of the menu (or its submenus) whose
// shortcut it is; true when one did.
bool MenuIsShortCut(vcl::TMenu& menu, int shortCut);
// The form's own test: its main menus (components it owns).
bool FormIsShortCut(vcl::TCustomForm& form, int shortCut);

}  // namespace host
