/*
 * Lets managed code query and activate a native control that may be freed at any time. The wrapper
 * keeps a plain pointer, and its nexus, registered for the control's free notification, clears
 * that pointer when the control goes. The methods therefore test FControl first and answer with a
 * neutral value once it is null.
 */
#include "formbridge/NativeControlWrapper.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Menus.h"

namespace formbridge {

void TComponentNexus::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  // Notifications can concern other components and operations, so both are checked before the
  // wrapper forgets its control.
  if (operation == vcl::opRemove && FWrapper && component == FWrapper->Control()) FWrapper->ControlGone();
}

TInteropVCLWinControlWrapper::TInteropVCLWinControlWrapper(vcl::TWinControl* control)
    : FControl(control), FNexus(this) {
  if (FControl) FControl->FreeNotification(&FNexus);
}

TInteropVCLWinControlWrapper::~TInteropVCLWinControlWrapper() {
  // The control may outlive the wrapper and must not keep a pointer to the nexus, which dies with
  // it.
  if (FControl) FControl->RemoveFreeNotification(&FNexus);
}

HRESULT TInteropVCLWinControlWrapper::GetDestroying(VARIANT_BOOL* destroying) {
  return Stub([&] {
    // A control already gone counts as destroying, so the caller stops using it.
    if (destroying) *destroying = com::ToVariantBool(!FControl || FControl->Destroying());
  });
}

HRESULT TInteropVCLWinControlWrapper::GetHandle(int32_t* handle) {
  return Stub([&] {
    if (handle) *handle = FControl ? vcl::WindowHandle(FControl) : 0;
  });
}

HRESULT TInteropVCLWinControlWrapper::GetControl(int32_t* control) {
  return Stub([&] {
    // An id from the handle table, because a native pointer need not fit in 32 bits.
    if (control) *control = FControl ? com::Handles().IdOf(FControl) : 0;
  });
}

HRESULT TInteropVCLWinControlWrapper::GetParentFormHandle(int32_t* handle) {
  return Stub([&] {
    if (!handle) return;
    // A form whose window does not exist yet gives 0; its handle is not asked for.
    vcl::TCustomForm* form = FControl ? vcl::GetParentForm(FControl) : nullptr;
    *handle = form && vcl::HandleAllocated(form) ? vcl::WindowHandle(form) : 0;
  });
}

HRESULT TInteropVCLWinControlWrapper::SetActive() {
  return Stub([&] {
    if (!FControl || !vcl::HandleAllocated(FControl)) return;
    vcl::TCustomForm* form = vcl::GetParentForm(FControl);
    if (!form) return;
    intptr_t control = vcl::WindowHandle(FControl);
    // A focusable control is activated before this call returns. Otherwise the message is queued,
    // and the form handles it when it next processes messages.
    if (FControl->CanFocus())
      vcl::SendMessage(form, CM_ACTIVATECONTROL, control, 0);
    else
      vcl::PostMessage(form, CM_ACTIVATECONTROL, control, 0);
  });
}

HRESULT TInteropVCLWinControlWrapper::IsShortCut(int32_t message, int32_t keyData, VARIANT_BOOL* handled) {
  (void)message;
  if (handled) *handled = com::VARIANT_FALSE;
  return Stub([&] {
    if (!FControl || !handled) return;
    // The nearest popup menu wins: the control's own, then its parents' going outwards, and the
    // form's shortcuts only when none of them took the key.
    for (vcl::TControl* c = FControl; c; c = c->Parent())
      if (c->PopupMenu && c->PopupMenu->IsShortCut(keyData)) {
        *handled = com::VARIANT_TRUE;
        return;
      }
    if (vcl::TCustomForm* form = vcl::GetParentForm(FControl))
      *handled = com::ToVariantBool(form->IsShortCut(keyData));
  });
}

int32_t WindowHandleOf(vcl::TCustomForm* form) { return form ? vcl::WindowHandle(form) : 0; }
// Null while no screen object exists; MainForm treats a missing application likewise.
vcl::TCustomForm* ActiveForm() { return vcl::Screen ? vcl::Screen->ActiveForm : nullptr; }
vcl::TCustomForm* MainForm() { return vcl::Application ? vcl::Application->MainForm : nullptr; }

}  // namespace formbridge
