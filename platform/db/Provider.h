// Providers: they hand a client dataset the records of a source as a data
// packet and apply its changes back.
#pragma once
#include <string>
#include <vector>
#include "platform/db/DB.h"
#include "platform/db/DataPacket.h"

namespace db {

struct TUpdateError {
  int Change;  // 0-based, in the order of the delta
  std::string Message;
};

class TCustomProvider : public vcl::TComponent {
public:
  using vcl::TComponent::TComponent;
  std::string ClassName() const override { return "TCustomProvider"; }
  // A binary packet of `count` records after the first `skip` (-1: all the
  // rest, 0: the field list only).
  virtual std::string GetRecords(int count, int skip = 0) = 0;
  std::string Data() { return GetRecords(-1); }
  virtual std::vector<TParam> GetParams() { return {}; }
  // Applies the changes of a delta packet in order; answers the ones that
  // failed. Stops once more than maxErrors failed (-1: never stops).
  virtual std::vector<TUpdateError> ApplyUpdates(const std::string& delta, int maxErrors) = 0;
};

// Snapshots any dataset: the provider opens it when it is closed and closes it
// again afterwards.
class TDataSetProvider : public TCustomProvider {
public:
  using TCustomProvider::TCustomProvider;
  std::string ClassName() const override { return "TDataSetProvider"; }
  TDataSet* DataSet = nullptr;
  std::string GetRecords(int count, int skip = 0) override;
  std::vector<TParam> GetParams() override;
  // Finds each changed record by all of its original values.
  std::vector<TUpdateError> ApplyUpdates(const std::string& delta, int maxErrors) override;

private:
  TDataSet& Source();
};

}  // namespace db
