/*
 * Runs the file-open action: after Update and the enabled check, BeforeExecute, the dialog and
 * then OnAccept or OnCancel follow inside one DispatchEvent call.
 */
#include "platform/vcl/StdActns.h"

namespace vcl {

TFileOpen::TFileOpen(TComponent* AOwner) : TAction(AOwner), FDialog(new TOpenDialog(this)) {
  Caption = "&Open...";
  FDialog->Name = "OpenDialog";
}

bool TFileOpen::Execute() {
  Update();
  if (!IsEnabled()) return false;
  DispatchEvent([&] {
    if (BeforeExecute) BeforeExecute(this);
    if (FDialog->Execute()) {
      if (OnAccept) OnAccept(this);
    } else if (OnCancel) {
      OnCancel(this);
    }
  });
  // A cancelled dialog still counts as run.
  return true;
}

}  // namespace vcl
