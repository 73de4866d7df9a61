/*
 * Hands the action to OnExecute when one is set; otherwise refreshes it, rechecks IsEnabled and
 * dispatches ExecuteTarget, where ran becomes true only if that call returns.
 */
#include "platform/db/DBClientActns.h"

namespace db {

bool TClientDataSetAction::IsEnabled() const {
  if (!vcl::TAction::IsEnabled()) return false;
  if (OnExecute) return true;
  return DataSet && DataSet->Active() && DataSet->ChangeCount() > 0;
}

bool TClientDataSetAction::Execute() {
  if (OnExecute) return vcl::TAction::Execute();
  Update();
  if (!IsEnabled()) return false;
  bool ran = false;
  vcl::DispatchEvent([&] {
    ExecuteTarget(*DataSet);
    ran = true;
  });
  return ran;
}

}  // namespace db
