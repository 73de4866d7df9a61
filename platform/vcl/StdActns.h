// Standard actions: the file-open action with its dialog.
#pragma once
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"

namespace vcl {

class TFileOpen : public TAction {
public:
  explicit TFileOpen(TComponent* AOwner);
  std::string ClassName() const override { return "TFileOpen"; }
  TOpenDialog* Dialog() const { return FDialog; }
  TNotifyEvent BeforeExecute;
  TNotifyEvent OnAccept;
  TNotifyEvent OnCancel;
  // Shows the dialog; OnAccept or OnCancel follows.
  bool Execute() override;

private:
  TOpenDialog* FDialog;
};

}  // namespace vcl
