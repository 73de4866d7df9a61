// Client datasets: datasets that hold their data as a packet in memory, get
// it from a provider (on the same module, through a remote server or through
// a connection broker), from a master's nested dataset field or from a file,
// keep a log of their changes and send it back to the provider.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/db/DB.h"
#include "platform/db/DataPacket.h"

namespace db {

class TCustomProvider;

// The application server behind a remote connection: the providers it exports.
class TAppServer {
public:
  virtual ~TAppServer() = default;
  virtual std::vector<std::string> GetProviderNames() = 0;
  // nullptr when it has no provider of that name.
  virtual TCustomProvider* GetProvider(const std::string& name) = 0;
};

// Application servers of this process, by server name: a module's providers
// become reachable to connections that name the server. The module stays the
// caller's; unregister it before it goes.
void RegisterAppServer(const std::string& serverName, vcl::TComponent* module);
void UnregisterAppServer(const std::string& serverName);
TAppServer* FindAppServer(const std::string& serverName);

class TCustomConnection : public vcl::TComponent {
public:
  using vcl::TComponent::TComponent;
  std::string ClassName() const override { return "TCustomConnection"; }
  virtual TAppServer* GetServer() = 0;
  // Sorted as the server lists them.
  void GetProviderNames(rtl::TStrings& list);
};

class TCustomRemoteServer : public TCustomConnection {
public:
  using TCustomConnection::TCustomConnection;
  std::string ClassName() const override { return "TCustomRemoteServer"; }
};

// Reaches an application server by its name.
class TDispatchConnection : public TCustomRemoteServer {
public:
  using TCustomRemoteServer::TCustomRemoteServer;
  std::string ClassName() const override { return "TDispatchConnection"; }
  std::string ServerName;
  TAppServer* GetServer() override;
};

// A connection over a stream to a host; here the servers of this process are
// the only ones there are, found by name as for a dispatch connection.
class TStreamedConnection : public TDispatchConnection {
public:
  using TDispatchConnection::TDispatchConnection;
  std::string ClassName() const override { return "TStreamedConnection"; }
  std::string Host;
  int Port = 211;
};

// Hands a client dataset the connection it names.
class TConnectionBroker : public TCustomConnection {
public:
  using TCustomConnection::TCustomConnection;
  std::string ClassName() const override { return "TConnectionBroker"; }
  TCustomRemoteServer* Connection = nullptr;
  TAppServer* GetServer() override;
};

struct TIndexDef {
  std::string Name;
  std::string Fields;  // field names separated by ';'
  bool Descending = false;
};

class TCustomClientDataSet : public TDataSet {
public:
  explicit TCustomClientDataSet(vcl::TComponent* owner);
  ~TCustomClientDataSet() override;
  std::string ClassName() const override { return "TCustomClientDataSet"; }

  // Sources of data, in the order Open asks them: the nested dataset field,
  // the provider (ProviderName, through RemoteServer or ConnectionBroker when
  // set, else a provider of the same owner), the file.
  TDataSetField* DataSetField() const { return FDataSetField; }
  void SetDataSetField(TDataSetField* field);
  TCustomRemoteServer* RemoteServer = nullptr;
  TConnectionBroker* ConnectionBroker = nullptr;
  std::string ProviderName;
  // The provider that receives the updates, when it is not ProviderName's.
  std::string OutProviderName;
  std::string FileName;
  // Records per fetch from the provider: -1 all, 0 the field list only.
  int PacketRecords = -1;

  // Master-detail: the records whose IndexFieldNames fields equal the master's
  // MasterFields (both separated by ';') in its current record.
  TDataSource* MasterSource() const { return FMasterSource; }
  void SetMasterSource(TDataSource* source);
  std::string MasterFields;
  std::string IndexFieldNames;
  std::string IndexName;
  std::vector<TIndexDef> IndexDefs;
  void GetIndexNames(rtl::TStrings& list) const;

  TParams Params;
  TParams* GetParams() override { return &Params; }

  // The data as a binary packet; nullopt when there is none. Setting a packet
  // opens the dataset on it; setting nullopt closes it and drops the data.
  std::optional<std::string> Data() const;
  void SetData(const std::optional<std::string>& packet);
  // Keeps a packet for a closed dataset, as a form file stores it: Open
  // reads it first. Raises EDataPacketError for a packet it cannot read.
  void HoldData(const std::string& packet);
  // Bytes of the data packet (also of a held one), 0 when there is none.
  int64_t DataSize() const;

  void FetchParams();
  // An empty dataset with the field definitions (or the fields) it has.
  void CreateDataSet();
  // The whole file is read and checked before the dataset changes; a file
  // that cannot be read leaves it as it was. An empty name uses FileName.
  void LoadFromFile(const std::string& fileName = {});
  // Written to a temporary file that then replaces the target.
  void SaveToFile(const std::string& fileName = {}, TDataPacketFormat format = dfBinary) const;
  // Fetches the next PacketRecords records; answers how many came.
  int GetNextPacket();

  // Change log.
  bool LogChanges = true;
  int ChangeCount() const { return static_cast<int>(FLog.size()); }
  // Takes back the last change; with followChange the cursor goes to the
  // record it restored.
  bool UndoLastChange(bool followChange);
  // Takes back the changes of the current record.
  void RevertRecord();
  void CancelUpdates();
  void MergeChangeLog() { FLog.clear(); }
  // The changes as a delta packet; nullopt when there are none.
  std::optional<std::string> Delta() const;
  // Sends the changes to the provider (OutProviderName's when set); the ones
  // it applied leave the log, the failed ones stay. Answers the number of
  // errors; the provider stops after maxErrors + 1 of them (-1: never).
  int ApplyUpdates(int maxErrors);
  std::vector<std::string> LastUpdateErrors;

  // Called by a nested field that is going away.
  void FieldGone(TDataSetField* field);

protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InitFieldDefs() override;
  void RecordPosted(bool inserted, size_t index, const TRecordData& before) override;
  void RecordDeleted(size_t index, const TRecordData& before) override;
  std::vector<size_t> ViewOrder() const override;
  void MasterChanged() override;

private:
  struct TChange {
    TRowState Kind;  // rsModified, rsInserted or rsDeleted
    size_t Index;
    TRecordData Before, After;
  };
  // The provider that answers for this dataset; raises when there is none.
  TCustomProvider& Provider(const std::string& name) const;
  TDataPacketContents CurrentContents() const;
  void OpenOn(const TDataPacketContents& contents);
  // Opens on the contents, replacing what the dataset held.
  void OpenPending(TDataPacketContents contents);
  std::vector<std::string> ActiveIndexFields() const;
  bool UndoChange(const TChange& c);
  size_t Locate(const TRecordData& values, size_t hint) const;

  TDataSetField* FDataSetField = nullptr;
  TDataSource* FMasterSource = nullptr;
  std::optional<TDataPacketContents> FPending;
  std::optional<std::string> FHeld;
  std::vector<TChange> FLog;
  int FFetched = 0;
  bool FLoading = false;
};

class TClientDataSet : public TCustomClientDataSet {
public:
  using TCustomClientDataSet::TCustomClientDataSet;
  std::string ClassName() const override { return "TClientDataSet"; }
};

}  // namespace db
