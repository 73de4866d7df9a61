// Forms, the application object and the screen.
#pragma once
#include <string>
#include <vector>
#include "platform/vcl/Controls.h"

namespace vcl {

class TButton;

enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// What closing a modeless form does with it (OnClose may change it).
enum TCloseAction { caNone, caHide, caFree, caMinimize };

struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

class TCustomForm : public TWinControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  std::string ClassName() const override { return "TForm"; }

  // Shows the form modally through the UI driver and returns its result;
  // a form nobody closed counts as cancelled.
  TModalResult ShowModal();
  // Shows the form modelessly: the UI driver runs the user's part now, and
  // the form stays open (Visible) when it returns, until it is closed.
  void Show();
  // In a modal form: ends it with mrCancel (after OnCloseQuery allows it).
  // In a modeless one: OnClose decides (hide by default; caFree releases it).
  void Close();
  // Frees the form once the handlers running now have returned: at the end
  // of the outermost Show, or at the next Application->ProcessMessages.
  void Release();
  bool Modal() const { return FModal; }
  TModalResult ModalResult = mrNone;

  int ClientWidth = 0, ClientHeight = 0;
  TPosition Position = poDesigned;
  TBorderStyle BorderStyle = bsSizeable;
  TSizeConstraints Constraints;
  TControl* ActiveControl = nullptr;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
  // The form's own shortcut test (its main menu and actions); false without one.
  std::function<bool(int shortCut)> OnShortCut;
  bool IsShortCut(int shortCut) { return OnShortCut && OnShortCut(shortCut); }

  // Every control of the form, in creation order (for drivers and the console view).
  std::vector<TControl*> AllControls() const;
  // Every action the form owns, in creation order.
  std::vector<TBasicAction*> AllActions() const;
  // Runs every action's OnUpdate, as the class library does when idle.
  void UpdateActions();
  // The visible button marked Default (or, with cancel, Cancel); nullptr when none.
  TButton* DefaultButton(bool cancel = false) const;
  // The owned component of that name, of type T; nullptr when absent or of another type.
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
  // As Find, but a missing control is an error naming it.
  template <class T>
  T& Control(const std::string& name) const {
    if (T* c = Find<T>(name)) return *c;
    throw rtl::Exception("Form " + ClassName() + " has no control named \"" + name + "\"");
  }

  // Forms created from their resource call this at the end of their
  // constructor, as the class library does once the form is streamed in.
  void DoCreate();

private:
  bool FModal = false;
  bool FDestroyFired = false;
  bool FCreated = false;
};

class TForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
};

// The application: the default exception handler and help requests.
class TApplication : public TComponent {
public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TApplication"; }
  std::string Title;
  TCustomForm* MainForm = nullptr;
  std::string ExeName;
  // The default handler: shows the message through the UI driver and keeps it.
  void HandleException(const std::exception& e);
  void ShowException(const std::string& message);
  // Handles what is pending: frees the forms released meanwhile.
  void ProcessMessages();
  // Help display: OnHelp when set (the host shows the topic), else the
  // driver shows "Help topic N".
  bool HelpContext(int context);
  std::function<void(int context)> OnHelp;
  std::vector<std::string> ExceptionLog;
  std::vector<int> HelpLog;
};

class TScreen : public TComponent {
public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TScreen"; }
  TCustomForm* ActiveForm = nullptr;
  TCursor Cursor = crDefault;
};

extern TApplication* Application;
extern TScreen* Screen;

// Sets the cursor to the hourglass for its lifetime, restoring the previous one.
class TCursorSaver {
public:
  explicit TCursorSaver(TCursor c = crHourGlass) : FSaved(Screen->Cursor) { Screen->Cursor = c; }
  ~TCursorSaver() { Screen->Cursor = FSaved; }
  TCursorSaver(const TCursorSaver&) = delete;
  TCursorSaver& operator=(const TCursorSaver&) = delete;

private:
  TCursor FSaved;
};

}  // namespace vcl
