// Headless components and controls: the state the packages read and write,
// with the class library's event cascade, and no rendering or layout.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/rtl/SysUtils.h"

namespace vcl {

using rtl::TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// The text of a modal result as the answers files write it ("OK", "Cancel", "Yes", ...).
std::string ModalResultName(TModalResult r);
// The modal result a name stands for; -1 when it names none.
TModalResult ModalResultFromName(const std::string& name);

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crHourGlass = -11;

class TControl;
class TWinControl;
class TBasicAction;
class TPopupMenu;

enum TOperation { opInsert, opRemove };

// A dialog came up that the driver has no answer for, or a script step that
// cannot be done. It ends the run: event dispatch lets it pass instead of
// showing it as the message loop shows other errors.
class EUIDriverError : public rtl::Exception {
public:
  using Exception::Exception;
};

// The caption as a person reads it: without "&" hot-key marks ("&&" stays one
// "&"), blanks and the decoration ".", ":", "<", ">" trimmed from both ends.
std::string PlainCaption(const std::string& caption);
// Whether what a person typed names that caption (or name): the same text
// without regard to case, or the same plain caption.
bool SameCaption(const std::string& caption, const std::string& typed);

// Owns the components created with it as their owner, and finds them by name.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  std::string Name;
  int Tag = 0;

  TComponent* Owner() const { return FOwner; }
  size_t ComponentCount() const { return FComponents.size(); }
  TComponent* Components(size_t i) const { return FComponents.at(i); }
  // The owned component of that name (case-insensitive), or nullptr.
  TComponent* FindComponent(const std::string& name) const;
  // The class library's class name ("TEdit", "TWSDLBindingDlg").
  virtual std::string ClassName() const { return "TComponent"; }

  // Asks to be told (Notification with opRemove) when `c` is freed; the
  // request is mutual, so whichever goes first unhooks the other.
  void FreeNotification(TComponent* c);
  void RemoveFreeNotification(TComponent* c);
  // True from the moment the component starts to be freed (free
  // notifications see it so).
  bool Destroying() const { return FDestroying; }
  // Takes `c` from this owner's components without freeing it (it then has
  // no owner), or makes this component its owner.
  void RemoveComponent(TComponent* c);
  void InsertComponent(TComponent* c);

protected:
  // Told when an owned component, or one asked about with FreeNotification,
  // is being freed.
  virtual void Notification(TComponent* AComponent, TOperation Operation) {
    (void)AComponent;
    (void)Operation;
  }

private:
  TComponent* FOwner;
  bool FDestroying = false;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};

// Text for a person's screen: control characters (C0, DEL, C1) written as
// escapes, so that bytes from a file or a document cannot move the cursor or
// break a line of their own.
std::string ShownText(const std::string& text);
// A value in the console view: ShownText in single quotes, quotes kept as they are.
std::string ShownValue(const std::string& value);

// Runs an event handler as the message loop does: an exception leaving it goes
// to the application's default handler instead of the caller.
void DispatchEvent(const std::function<void()>& handler);

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  std::string ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return FParent; }
  void SetParent(TWinControl* p);

  bool Visible = true;
  bool Enabled = true;
  std::string Caption;
  std::string Hint;
  bool ShowHint = false;
  int HelpContext = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TNotifyEvent OnClick;
  // The menu a right click shows; its items' shortcuts work while the
  // control or one of its children has the focus.
  TPopupMenu* PopupMenu = nullptr;
  // A control linked to an action is pressed by executing it, and shows its
  // caption and state (see ActionCaption/ActionEnabled).
  TBasicAction* Action = nullptr;
  std::string EffectiveCaption() const;
  std::string EffectiveHint() const;
  // Lets the linked action's OnUpdate set its state first, as the class
  // library does before a click and when idle.
  void UpdateAction();
  bool EffectiveEnabled() const;
  bool EffectiveVisible() const;

  // Whether a user could reach the control: it and its parents are visible and enabled.
  bool CanFocus() const;
  // Recorded focus requests; the owning form keeps the last one.
  virtual void SetFocus();

  // What a script or console user sets and reads: each control maps it to its
  // own state (an edit's text, a check box's "True"/"False", ...).
  virtual std::string GetValueText() const { return Caption; }
  virtual void SetValueText(const std::string& v) { Caption = v; }
  // Sets one entry of a list-like control (a check-list item by index or caption).
  virtual bool SetItemValueText(const std::string& item, const std::string& v) {
    (void)item;
    (void)v;
    return false;
  }
  // Selects a node or row by its texts, "/" between levels.
  virtual bool SelectPath(const std::string& path) {
    (void)path;
    return false;
  }
  // A user's press or click; false when the control cannot be pressed.
  virtual bool Press();
  // One line describing the control for the console view.
  virtual std::string Describe() const;
  // What Describe adds after the value: " (disabled)" and the hint.
  std::string DescribeState() const;

private:
  friend class TWinControl;
  TWinControl* FParent = nullptr;
};

class TWinControl : public TControl {
public:
  using TControl::TControl;
  ~TWinControl() override;
  std::string ClassName() const override { return "TWinControl"; }
  size_t ControlCount() const { return FControls.size(); }
  TControl* Controls(size_t i) const { return FControls.at(i); }
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

private:
  friend class TControl;
  std::vector<TControl*> FControls;
};

// A plain container (panels, group boxes, tab sheets).
class TCustomPanel : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TPanel"; }
};
using TPanel = TCustomPanel;

class TGroupBox : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TGroupBox"; }
};

class TImage : public TControl {
public:
  using TControl::TControl;
  std::string ClassName() const override { return "TImage"; }
};

class TBevel : public TControl {
public:
  using TControl::TControl;
  std::string ClassName() const override { return "TBevel"; }
};

class TSplitter : public TControl {
public:
  using TControl::TControl;
  std::string ClassName() const override { return "TSplitter"; }
};

// Image lists hold no pictures here; only their count is kept.
class TImageList : public TComponent {
public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TImageList"; }
  int Count = 0;
};

}  // namespace vcl
