/*
 * Runs the update handler before testing whether the action is enabled, so that handler can still
 * block the run.
 */
#include "platform/vcl/ActnList.h"

namespace vcl {

void TBasicAction::Update() {
  DispatchEvent([&] {
    if (OnUpdate) OnUpdate(this);
  });
}

bool TBasicAction::Execute() {
  Update();
  if (!IsEnabled() || !OnExecute) return false;
  DispatchEvent([&] { OnExecute(this); });
  return true;
}

}  // namespace vcl
