// Actions that work on a client dataset: apply its updates, revert the
// current record, undo the last change.
#pragma once
#include <string>
#include "platform/db/DBClient.h"
#include "platform/vcl/ActnList.h"

namespace db {

// Without an OnExecute handler the action works on DataSet, and is enabled
// while that dataset is open and has changes.
class TClientDataSetAction : public vcl::TAction {
public:
  using vcl::TAction::TAction;
  std::string ClassName() const override { return "TClientDataSetAction"; }
  TCustomClientDataSet* DataSet = nullptr;
  bool Execute() override;
  bool IsEnabled() const override;

protected:
  virtual void ExecuteTarget(TCustomClientDataSet& ds) = 0;
};

class TClientDataSetApply : public TClientDataSetAction {
public:
  using TClientDataSetAction::TClientDataSetAction;
  std::string ClassName() const override { return "TClientDataSetApply"; }
  int MaxErrors = -1;

protected:
  void ExecuteTarget(TCustomClientDataSet& ds) override { ds.ApplyUpdates(MaxErrors); }
};

class TClientDataSetRevert : public TClientDataSetAction {
public:
  using TClientDataSetAction::TClientDataSetAction;
  std::string ClassName() const override { return "TClientDataSetRevert"; }

protected:
  void ExecuteTarget(TCustomClientDataSet& ds) override { ds.RevertRecord(); }
};

class TClientDataSetUndo : public TClientDataSetAction {
public:
  using TClientDataSetAction::TClientDataSetAction;
  std::string ClassName() const override { return "TClientDataSetUndo"; }
  bool FollowChange = true;

protected:
  void ExecuteTarget(TCustomClientDataSet& ds) override { ds.UndoLastChange(FollowChange); }
};

}  // namespace db
