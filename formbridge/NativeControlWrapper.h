// A native windowed control as the design assembly sees it: its window,
// its parent form's window, activation and shortcut keys.
#pragma once
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/StubIDispatch.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/WindowHandles.h"

namespace formbridge {

class TInteropVCLWinControlWrapper;

// Told when the control goes, so the wrapper forgets it.
class TComponentNexus : public vcl::TComponent {
public:
  explicit TComponentNexus(TInteropVCLWinControlWrapper* wrapper) : vcl::TComponent(nullptr), FWrapper(wrapper) {}

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  TInteropVCLWinControlWrapper* FWrapper;
};

// The message that makes a control its form's active control.
inline constexpr uint32_t CM_ACTIVATECONTROL = 0xB047;

class TInteropVCLWinControlWrapper : public host::TStubIDispatch<IInteropNativeVCLWinControl> {
public:
  explicit TInteropVCLWinControlWrapper(vcl::TWinControl* control);
  ~TInteropVCLWinControlWrapper() override;
  vcl::TWinControl* Control() const { return FControl; }
  void ControlGone() { FControl = nullptr; }

  HRESULT Method1() override { return com::S_OK; }
  HRESULT GetDestroying(VARIANT_BOOL* destroying) override;
  HRESULT GetHandle(int32_t* handle) override;
  HRESULT GetControl(int32_t* control) override;
  HRESULT GetParentFormHandle(int32_t* handle) override;
  HRESULT Method6() override { return com::S_OK; }
  HRESULT SetActive() override;
  HRESULT IsShortCut(int32_t message, int32_t keyData, VARIANT_BOOL* handled) override;

private:
  vcl::TWinControl* FControl;
  TComponentNexus FNexus;
};

// The window of a form (0 for none), the screen's active form and the
// application's main form.
int32_t WindowHandleOf(vcl::TCustomForm* form);
vcl::TCustomForm* ActiveForm();
vcl::TCustomForm* MainForm();

}  // namespace formbridge
