// Actions: named commands that buttons and menu items run.
#pragma once
#include <string>
#include <vector>
#include "platform/vcl/Controls.h"

namespace vcl {

class TBasicAction : public TComponent {
public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TBasicAction"; }
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  // Runs OnUpdate, then OnExecute when the action is enabled; true when it ran.
  // Exceptions go to the default handler, as from the message loop.
  virtual bool Execute();
  // Lets OnUpdate set the state (the class library does it when idle).
  void Update();
  virtual bool IsEnabled() const { return true; }
};

class TAction : public TBasicAction {
public:
  using TBasicAction::TBasicAction;
  std::string ClassName() const override { return "TAction"; }
  std::string Caption;
  std::string Hint;
  std::string Category;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  int HelpContext = 0;
  int ImageIndex = -1;
  bool IsEnabled() const override { return Enabled && Visible; }
};

class TActionList : public TComponent {
public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TActionList"; }
  // The actions of the list; they are owned by the list's owner, as the form reader makes them.
  std::vector<TBasicAction*> Actions;
  void UpdateAll() {
    for (TBasicAction* a : Actions) a->Update();
  }
};


}  // namespace vcl
