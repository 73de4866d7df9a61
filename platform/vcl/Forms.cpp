#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include <algorithm>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UIDriver.h"

namespace vcl {

namespace {
TApplication& AppInstance() {
  static TApplication app(nullptr);
  return app;
}
TScreen& ScreenInstance() {
  static TScreen screen(nullptr);
  return screen;
}

// Forms released and not yet freed, and how deep modeless showings nest.
std::vector<TCustomForm*>& Released() {
  static std::vector<TCustomForm*> forms;
  return forms;
}
int GShowDepth = 0;
}  // namespace

TApplication* Application = &AppInstance();
TScreen* Screen = &ScreenInstance();

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  // A form is never parented to its owner, whatever the owner is.
  SetParent(nullptr);
}

TCustomForm::~TCustomForm() {
  if (Screen && Screen->ActiveForm == this) Screen->ActiveForm = nullptr;
  if (Application && Application->MainForm == this) Application->MainForm = nullptr;
  std::erase(Released(), this);
  if (FCreated && !FDestroyFired) {
    FDestroyFired = true;
    try {
      DispatchEvent([&] {
        if (OnDestroy) OnDestroy(this);
      });
    } catch (...) {
      // a driver error (a question nobody answers) cannot leave a
      // destructor, which may run while that very error unwinds
    }
  }
}

void TCustomForm::DoCreate() {
  if (FCreated) return;
  FCreated = true;
  DispatchEvent([&] {
    if (OnCreate) OnCreate(this);
  });
}

namespace {
// Every component the root owns, and what those own in turn, in creation
// order; nested forms keep what they own.
template <class T>
std::vector<T*> OwnedOf(const TComponent& root) {
  std::vector<T*> out;
  std::function<void(const TComponent&)> walk = [&](const TComponent& c) {
    for (size_t i = 0; i < c.ComponentCount(); ++i) {
      TComponent* k = c.Components(i);
      if (auto* t = dynamic_cast<T*>(k)) out.push_back(t);
      if (!dynamic_cast<TCustomForm*>(k)) walk(*k);
    }
  };
  walk(root);
  return out;
}
}  // namespace

std::vector<TControl*> TCustomForm::AllControls() const { return OwnedOf<TControl>(*this); }

std::vector<TBasicAction*> TCustomForm::AllActions() const { return OwnedOf<TBasicAction>(*this); }

void TCustomForm::UpdateActions() {
  for (TBasicAction* a : AllActions()) a->Update();
}

TButton* TCustomForm::DefaultButton(bool cancel) const {
  for (TControl* c : AllControls())
    if (auto* b = dynamic_cast<TButton*>(c); b && (cancel ? b->Cancel : b->Default) && b->EffectiveVisible()) return b;
  return nullptr;
}

TModalResult TCustomForm::ShowModal() {
  if (FModal) throw rtl::EInvalidOperation("Cannot make a visible window modal");
  DoCreate();
  FModal = true;
  ModalResult = mrNone;
  UIRecord().FormsShown.push_back(ClassName());
  struct Reset {
    TCustomForm& f;
    ~Reset() { f.FModal = false; }
  } reset{*this};
  DispatchEvent([&] {
    if (OnShow) OnShow(this);
  });
  if (ModalResult == mrNone) UIDriver().RunModal(*this);
  if (ModalResult == mrNone) ModalResult = mrCancel;
  return ModalResult;
}

void TCustomForm::Show() {
  DoCreate();
  Visible = true;
  UIRecord().FormsShown.push_back(ClassName());
  DispatchEvent([&] {
    if (OnShow) OnShow(this);
  });
  {
    struct Depth {
      Depth() { ++GShowDepth; }
      ~Depth() { --GShowDepth; }
    } depth;
    if (Visible) UIDriver().RunModeless(*this);
  }
  // The form may be gone from here on.
  if (GShowDepth == 0) Application->ProcessMessages();
}

void TCustomForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  if (FModal) {
    ModalResult = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caHide || action == caFree) Visible = false;
  if (action == caFree) Release();
}

void TCustomForm::Release() {
  // The caller's handler still runs on the form's controls: the free waits.
  if (std::find(Released().begin(), Released().end(), this) == Released().end()) Released().push_back(this);
}

void TApplication::HandleException(const std::exception& e) {
  ShowException(e.what());
}

void TApplication::ProcessMessages() {
  PumpPostedMessages();
  // A form freed may release others; take them one at a time.
  while (!Released().empty()) {
    TCustomForm* f = Released().back();
    Released().pop_back();
    delete f;
  }
}

void TApplication::ShowException(const std::string& message) {
  ExceptionLog.push_back(message);
  UIRecord().Exceptions.push_back(message);
  UIDriver().ShowException(message);
}

bool TApplication::HelpContext(int context) {
  HelpLog.push_back(context);
  UIRecord().HelpContexts.push_back(context);
  // the host shows help its own way; without one the driver shows the topic
  if (OnHelp)
    OnHelp(context);
  else
    UIDriver().ShowHelp(context, "Help topic " + std::to_string(context));
  return true;
}

}  // namespace vcl
