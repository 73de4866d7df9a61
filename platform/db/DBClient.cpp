/*
 * Fills a client dataset from a packet, shows its records as a filtered and sorted view, and logs
 * its edits so they can be undone or sent to a provider. Whatever the source, the data ends up as
 * packet contents that OpenOn turns into field definitions, fields and records. Two slots feed
 * InternalOpen ahead of the configured sources, and each is emptied when used: FPending for
 * decoded contents, FHeld for an encoded packet. Posts and deletions append to FLog in order; the
 * undo methods play it backwards, while Delta and ApplyUpdates read it forwards and match provider
 * errors to log positions.
 */
#include "platform/db/DBClient.h"
#include <algorithm>
#include <map>
#include "platform/db/Provider.h"

namespace db {

namespace {

// A module's providers as an application server.
class TModuleAppServer : public TAppServer {
public:
  // Keeps a bare pointer and looks components up at each call, so providers added to the module
  // after registration are found too.
  explicit TModuleAppServer(vcl::TComponent* module) : FModule(module) {}
  std::vector<std::string> GetProviderNames() override {
    std::vector<std::string> r;
    for (size_t i = 0; i < FModule->ComponentCount(); ++i)
      if (dynamic_cast<TCustomProvider*>(FModule->Components(i))) r.push_back(FModule->Components(i)->Name);
    std::sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; });
    return r;
  }
  TCustomProvider* GetProvider(const std::string& name) override {
    return dynamic_cast<TCustomProvider*>(FModule->FindComponent(name));
  }

private:
  vcl::TComponent* FModule;
};

// Keys are upper-cased names, so every lookup has to go through UpperCase as well. The map is
// built on first use.
std::map<std::string, std::unique_ptr<TAppServer>>& AppServers() {
  static std::map<std::string, std::unique_ptr<TAppServer>> servers;
  return servers;
}

std::vector<std::string> SplitFieldNames(const std::string& names) {
  std::vector<std::string> r;
  size_t start = 0;
  // The test is <= so that a start equal to the length still ends normally: the last piece sets
  // start to size + 1. "Id; Name;" gives "Id" and "Name"; the empty piece after the last separator
  // is dropped.
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    std::string n = rtl::Trim(names.substr(start, end - start));
    if (!n.empty()) r.push_back(n);
    start = end + 1;
  }
  return r;
}

}  // namespace

// Registering a name again replaces and destroys the earlier server object, so a pointer obtained
// from FindAppServer must not be kept across this call.
void RegisterAppServer(const std::string& serverName, vcl::TComponent* module) {
  AppServers()[rtl::UpperCase(serverName)] = std::make_unique<TModuleAppServer>(module);
}

void UnregisterAppServer(const std::string& serverName) { AppServers().erase(rtl::UpperCase(serverName)); }

TAppServer* FindAppServer(const std::string& serverName) {
  auto it = AppServers().find(rtl::UpperCase(serverName));
  return it == AppServers().end() ? nullptr : it->second.get();
}

// The list is cleared before the server is asked, so it is left empty when GetServer raises.
void TCustomConnection::GetProviderNames(rtl::TStrings& list) {
  list.Clear();
  TAppServer* server = GetServer();
  if (!server) return;
  for (const std::string& n : server->GetProviderNames()) list.Add(n);
}

// Looks the server up anew on each call instead of keeping the pointer, which would dangle once
// the server is unregistered.
TAppServer* TDispatchConnection::GetServer() {
  if (ServerName.empty()) throw EDatabaseError(Name + ": ServerName is not set");
  if (TAppServer* s = FindAppServer(ServerName)) return s;
  throw EDatabaseError(Name + ": cannot reach the server '" + ServerName + "'");
}

TAppServer* TConnectionBroker::GetServer() {
  if (!Connection) throw EDatabaseError(Name + ": Connection is not set");
  return Connection->GetServer();
}

// ---------------------------------------------------------------------------

TCustomClientDataSet::TCustomClientDataSet(vcl::TComponent* owner) : TDataSet(owner) {}

// Takes this dataset out of the field's NestedDataSets, which would otherwise keep a pointer to a
// destroyed object.
TCustomClientDataSet::~TCustomClientDataSet() { SetDataSetField(nullptr); }

// The self-nesting check comes before any change, so a refused field leaves the old link intact. A
// dataset follows one master at a time and the nested field has priority; clearing the field falls
// back to the master source's dataset, if there is one.
void TCustomClientDataSet::SetDataSetField(TDataSetField* field) {
  if (field == FDataSetField) return;
  if (field && field->DataSet() == this) Error("A dataset cannot be nested in its own field");
  if (FDataSetField) std::erase(FDataSetField->NestedDataSets, this);
  FDataSetField = field;
  if (field) {
    field->NestedDataSets.push_back(this);
    Follow(field->DataSet());
  } else {
    Follow(FMasterSource ? FMasterSource->DataSet : nullptr);
  }
}

// Unlike SetDataSetField(nullptr), this leaves the field's NestedDataSets alone, because the
// caller is the field being torn down.
void TCustomClientDataSet::FieldGone(TDataSetField* field) {
  if (field != FDataSetField) return;
  FDataSetField = nullptr;
  Follow(nullptr);
}

void TCustomClientDataSet::SetMasterSource(TDataSource* source) {
  FMasterSource = source;
  // While a nested field is set, the source is only remembered; SetDataSetField(nullptr) starts
  // following it later.
  if (!FDataSetField) Follow(source ? source->DataSet : nullptr);
  if (Active()) {
    RefreshView();
    First();
  }
}

void TCustomClientDataSet::GetIndexNames(rtl::TStrings& list) const {
  list.Clear();
  for (const TIndexDef& d : IndexDefs) list.Add(d.Name);
}

// The first link that is set decides: RemoteServer, then ConnectionBroker, then the owner. A
// provider missing on the chosen server raises an error rather than being sought at the next one.
TCustomProvider& TCustomClientDataSet::Provider(const std::string& name) const {
  if (name.empty()) Error("Missing data provider or data packet");
  TCustomProvider* p = nullptr;
  if (RemoteServer) {
    p = RemoteServer->GetServer()->GetProvider(name);
  } else if (ConnectionBroker) {
    p = ConnectionBroker->GetServer()->GetProvider(name);
  } else if (Owner()) {
    p = dynamic_cast<TCustomProvider*>(Owner()->FindComponent(name));
  }
  if (!p) Error("Provider '" + name + "' not found");
  return *p;
}

TDataPacketContents TCustomClientDataSet::CurrentContents() const {
  TDataPacketContents c;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* f = Fields(i);
    c.Fields.push_back({f->FieldName, f->DataType, f->Size, f->Required});
  }
  c.Params = Params.List();
  // Takes all records in storage order, not the view, so saving or encoding a detail dataset
  // includes the records its master currently hides.
  c.Rows = Records();
  return c;
}

// Definitions must be in place before CreateFields, and fields before SetRecords, whose view is
// worked out by field name.
void TCustomClientDataSet::OpenOn(const TDataPacketContents& contents) {
  FieldDefs.Assign(contents.Fields);
  FieldDefs.Updated = true;
  CreateFields();
  // A delta is opened as the records it leaves behind.
  std::vector<TRecordData> rows;
  // Rows without a state count as unchanged. A delta with one modification holds two rows,
  // rsOriginal and rsModified, and only the second is kept, so the dataset shows one record.
  for (size_t i = 0; i < contents.Rows.size(); ++i) {
    TRowState s = i < contents.RowStates.size() ? contents.RowStates[i] : rsUnchanged;
    if (s != rsOriginal && s != rsDeleted) rows.push_back(contents.Rows[i]);
  }
  SetRecords(std::move(rows));
  // A packet without parameters leaves the present ones as they are.
  if (!contents.Params.empty()) Params.Assign(contents.Params);
}

void TCustomClientDataSet::InternalOpen() {
  FLog.clear();
  FFetched = 0;
  // Moving out of the optional leaves it engaged, so the reset is needed; otherwise the next Open
  // would find the emptied contents here and take them as its data.
  if (FPending) {
    TDataPacketContents c = std::move(*FPending);
    FPending.reset();
    OpenOn(c);
    return;
  }
  if (FHeld) {
    // Decoded before the slot is cleared, so a packet that fails to decode stays held. After a
    // successful decode it is gone, and a later Open goes on to the other sources.
    TDataPacketContents c = DecodePacket(*FHeld);
    FHeld.reset();
    OpenOn(c);
    return;
  }
  if (FDataSetField) {
    TDataSet* master = FDataSetField->DataSet();
    if (!master || !master->Active()) Error("Cannot open a nested dataset while its master is closed");
    TFieldValue v = FDataSetField->Value();
    // A null nested value carries no field list, so the definitions already known are reused to
    // open an empty dataset.
    if (IsNullValue(v)) {
      TDataPacketContents empty;
      empty.Fields = FieldDefs.List();
      OpenOn(empty);
    } else {
      OpenOn(DecodePacket(std::get<std::string>(v)));
    }
    return;
  }
  if (!ProviderName.empty()) {
    TDataPacketContents c = DecodePacket(Provider(ProviderName).GetRecords(PacketRecords));
    // FFetched counts the records received so far and is the starting offset for GetNextPacket.
    FFetched = static_cast<int>(c.Rows.size());
    OpenOn(c);
    return;
  }
  if (!FileName.empty() && rtl::FileExists(FileName)) {
    std::string bytes = rtl::LoadFileToString(FileName);
    try {
      OpenOn(DecodePacket(bytes));
    } catch (const EDataPacketError& e) {
      Error("Cannot read \"" + FileName + "\": " + e.Message);
    }
    return;
  }
  Error("Missing data provider or data packet");
}

void TCustomClientDataSet::InternalClose() {
  FLog.clear();
  FFetched = 0;
}

void TCustomClientDataSet::InitFieldDefs() {
  // The field list alone, from wherever the records would come from.
  if (Active()) return;
  // Opens the dataset briefly so that OpenOn fills FieldDefs, then closes it. With PacketRecords
  // at 0 a provider sends the field list without records; a nested field or a file is still read
  // whole. The old value is restored on failure too.
  if (FDataSetField || !ProviderName.empty() || (!FileName.empty() && rtl::FileExists(FileName))) {
    int saved = PacketRecords;
    PacketRecords = 0;
    try {
      Open();
    } catch (...) {
      PacketRecords = saved;
      throw;
    }
    Close();
    PacketRecords = saved;
  }
}

std::optional<std::string> TCustomClientDataSet::Data() const {
  if (!Active()) return FHeld;
  return EncodePacket(CurrentContents());
}

void TCustomClientDataSet::SetData(const std::optional<std::string>& packet) {
  if (!packet) {
    Close();
    FHeld.reset();
    return;
  }
  // The argument is decoded before OpenPending closes anything, so an unreadable packet raises
  // while the present data is still in place.
  OpenPending(DecodePacket(*packet));
}

// The contents wait in FPending because Open takes no argument; InternalOpen picks them up. If
// opening fails the slot is cleared, or a later Open would use these contents instead of the
// configured source.
void TCustomClientDataSet::OpenPending(TDataPacketContents contents) {
  Close();
  FHeld.reset();
  FPending = std::move(contents);
  try {
    Open();
  } catch (...) {
    FPending.reset();
    throw;
  }
}

void TCustomClientDataSet::HoldData(const std::string& packet) {
  // The result is discarded: decoding only checks the packet, before the dataset is closed.
  DecodePacket(packet);
  Close();
  FHeld = packet;
}

int64_t TCustomClientDataSet::DataSize() const {
  if (!Active()) return FHeld ? static_cast<int64_t>(FHeld->size()) : 0;
  // Encodes the whole dataset just to measure it, so the cost grows with the data.
  return static_cast<int64_t>(EncodePacket(CurrentContents()).size());
}

void TCustomClientDataSet::FetchParams() { Params.Assign(Provider(ProviderName).GetParams()); }

void TCustomClientDataSet::CreateDataSet() {
  CheckInactive();
  TDataPacketContents c;
  // Definitions win over existing fields; the contents have no rows, so the dataset opens empty.
  if (FieldDefs.Count() > 0) {
    c.Fields = FieldDefs.List();
  } else {
    for (int i = 0; i < FieldCount(); ++i) {
      const TField* f = Fields(i);
      c.Fields.push_back({f->FieldName, f->DataType, f->Size, f->Required});
    }
  }
  if (c.Fields.empty()) Error("Cannot create a dataset without field definitions");
  OpenPending(std::move(c));
}

void TCustomClientDataSet::LoadFromFile(const std::string& fileName) {
  std::string name = fileName.empty() ? FileName : fileName;
  if (name.empty()) Error("No file name given");
  std::string bytes = rtl::LoadFileToString(name);
  TDataPacketContents c;
  try {
    c = DecodePacket(bytes);
  } catch (const EDataPacketError& e) {
    Error("Cannot load \"" + name + "\": " + e.Message);
  }
  OpenPending(std::move(c));
}

void TCustomClientDataSet::SaveToFile(const std::string& fileName, TDataPacketFormat format) const {
  CheckActive();
  std::string name = fileName.empty() ? FileName : fileName;
  if (name.empty()) Error("No file name given");
  rtl::SaveStringToFileSafely(name, EncodePacketAs(CurrentContents(), format));
}

int TCustomClientDataSet::GetNextPacket() {
  CheckActive();
  if (ProviderName.empty() || PacketRecords <= 0) return 0;
  CheckBrowseMode();
  TDataPacketContents c = DecodePacket(Provider(ProviderName).GetRecords(PacketRecords, FFetched));
  std::vector<TRecordData> rows = Records();
  // New rows go after the existing ones, so record indexes in the change log stay valid. Moving
  // the elements out does not shorten c.Rows, so its size is still the number received below.
  for (TRecordData& r : c.Rows) rows.push_back(std::move(r));
  FFetched += static_cast<int>(c.Rows.size());
  SetRecords(std::move(rows));
  return static_cast<int>(c.Rows.size());
}

// ---- change log --------------------------------------------------------------

void TCustomClientDataSet::RecordPosted(bool inserted, size_t index, const TRecordData& before) {
  // The index is a position in the stored records, not in the view. With LogChanges off the edit
  // stays in the data but can neither be undone nor sent.
  if (!LogChanges) return;
  FLog.push_back({inserted ? rsInserted : rsModified, index, before, Records()[index]});
}

void TCustomClientDataSet::RecordDeleted(size_t index, const TRecordData& before) {
  if (!LogChanges) return;
  FLog.push_back({rsDeleted, index, before, {}});
}

// Logged indexes go stale as other records are inserted or removed, so the index is only a hint
// and the values decide. If the hint fails, the search runs from the end, and of several equal
// records the last is found.
size_t TCustomClientDataSet::Locate(const TRecordData& values, size_t hint) const {
  const auto& recs = Records();
  if (hint < recs.size() && recs[hint] == values) return hint;
  for (size_t i = recs.size(); i-- > 0;)
    if (recs[i] == values) return i;
  return npos;
}

bool TCustomClientDataSet::UndoChange(const TChange& c) {
  auto& recs = MutableRecords();
  switch (c.Kind) {
    case rsInserted: {
      size_t i = Locate(c.After, c.Index);
      if (i == npos) return false;
      recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    case rsModified: {
      size_t i = Locate(c.After, c.Index);
      if (i == npos) return false;
      recs[i] = c.Before;
      return true;
    }
    case rsDeleted:
      // The index is capped at the record count because the list may be shorter now: index 7 with
      // 5 records inserts at the end.
      recs.insert(recs.begin() + static_cast<std::ptrdiff_t>(std::min(c.Index, recs.size())), c.Before);
      return true;
    default:
      return false;
  }
}

bool TCustomClientDataSet::UndoLastChange(bool followChange) {
  CheckActive();
  Cancel();
  if (FLog.empty()) return false;
  TChange c = std::move(FLog.back());
  FLog.pop_back();
  UndoChange(c);
  RefreshView();
  // An undone insertion has no record left to go to. For the others the stored position is
  // translated into a 1-based view position; if the master filter hides the record, the cursor is
  // not sent to it.
  if (followChange && c.Kind != rsInserted) {
    size_t target = Locate(c.Before, c.Index);
    std::vector<size_t> order = ViewOrder();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == target) SetRecNo(static_cast<int>(i) + 1);
  }
  DataChanged();
  return true;
}

void TCustomClientDataSet::RevertRecord() {
  CheckActive();
  Cancel();
  size_t i = CurrentIndex();
  if (i == npos) return;
  TRecordData current = Records()[i];
  // Follows the record back through its values. If A became B and then C, the first pass finds the
  // change ending in C and restores B, the next finds the one ending in B and restores A. Reaching
  // the insertion removes the record and ends the loop.
  for (bool found = true; found;) {
    found = false;
    for (size_t k = FLog.size(); k-- > 0;) {
      TChange& c = FLog[k];
      if (c.Kind == rsDeleted || c.After != current) continue;
      TChange taken = std::move(c);
      FLog.erase(FLog.begin() + static_cast<std::ptrdiff_t>(k));
      UndoChange(taken);
      if (taken.Kind == rsModified) {
        current = taken.Before;
        found = true;
      }
      break;
    }
  }
  RefreshView();
  DataChanged();
}

void TCustomClientDataSet::CancelUpdates() {
  CheckActive();
  Cancel();
  // Newest first, because each entry describes the records as they were right after that change.
  while (!FLog.empty()) {
    UndoChange(FLog.back());
    FLog.pop_back();
  }
  RefreshView();
  First();
}

std::optional<std::string> TCustomClientDataSet::Delta() const {
  if (FLog.empty()) return std::nullopt;
  TDataPacketContents c = CurrentContents();
  c.Rows.clear();
  for (const TChange& ch : FLog) {
    switch (ch.Kind) {
      // One modification becomes two adjacent rows, old values first, so row numbers in the delta
      // differ from log positions.
      case rsModified:
        c.Rows.push_back(ch.Before);
        c.RowStates.push_back(rsOriginal);
        c.Rows.push_back(ch.After);
        c.RowStates.push_back(rsModified);
        break;
      case rsInserted:
        c.Rows.push_back(ch.After);
        c.RowStates.push_back(rsInserted);
        break;
      default:
        c.Rows.push_back(ch.Before);
        c.RowStates.push_back(rsDeleted);
        break;
    }
  }
  return EncodePacket(c);
}

int TCustomClientDataSet::ApplyUpdates(int maxErrors) {
  CheckActive();
  CheckBrowseMode();
  LastUpdateErrors.clear();
  std::optional<std::string> delta = Delta();
  if (!delta) return 0;
  TCustomProvider& p = Provider(OutProviderName.empty() ? ProviderName : OutProviderName);
  std::vector<TUpdateError> errors = p.ApplyUpdates(*delta, maxErrors);
  // Changes after the one the provider stopped at were not tried.
  size_t tried = FLog.size();
  // Example: five changes, maxErrors 0 and an error at change 2 give tried = 3. Changes 0 and 1
  // leave the log, 2 stays as failed, and 3 and 4 stay as not tried.
  if (maxErrors >= 0 && static_cast<int>(errors.size()) > maxErrors)
    tried = static_cast<size_t>(errors.back().Change) + 1;
  std::vector<TChange> kept;
  for (size_t k = 0; k < FLog.size(); ++k) {
    // Change is compared with the position in the log, so FLog must stay untouched between
    // building the delta and this loop.
    bool failed = std::any_of(errors.begin(), errors.end(), [&](const TUpdateError& e) { return e.Change == int(k); });
    if (failed || k >= tried) kept.push_back(std::move(FLog[k]));
  }
  FLog = std::move(kept);
  for (const TUpdateError& e : errors) LastUpdateErrors.push_back(e.Message);
  return static_cast<int>(errors.size());
}

// ---- views -------------------------------------------------------------------

std::vector<std::string> TCustomClientDataSet::ActiveIndexFields() const {
  if (!IndexFieldNames.empty()) return SplitFieldNames(IndexFieldNames);
  for (const TIndexDef& d : IndexDefs)
    if (!IndexName.empty() && rtl::SameText(d.Name, IndexName)) return SplitFieldNames(d.Fields);
  return {};
}

std::vector<size_t> TCustomClientDataSet::ViewOrder() const {
  std::vector<size_t> order = TDataSet::ViewOrder();
  auto fieldNo = [&](const std::string& n) {
    TField* f = FindField(n);
    return f ? f->FieldNo : -1;
  };
  // Detail records of the master's current record.
  TDataSet* master = FMasterSource ? FMasterSource->DataSet : nullptr;
  if (!FDataSetField && master && !MasterFields.empty()) {
    std::vector<std::string> mf = SplitFieldNames(MasterFields);
    std::vector<std::string> df = SplitFieldNames(IndexFieldNames);
    std::vector<std::pair<int, TFieldValue>> keys;
    // Names pair up by position and surplus ones are ignored: "Id;Kind" against "CustId" compares
    // only Id with CustId. A closed master or an unknown master field gives a null key, while an
    // unknown detail field hides every record.
    for (size_t i = 0; i < mf.size() && i < df.size(); ++i) {
      TField* m = master->Active() ? master->FindField(mf[i]) : nullptr;
      keys.push_back({fieldNo(df[i]), m ? m->Value() : TFieldValue()});
    }
    std::erase_if(order, [&](size_t r) {
      for (auto& [no, v] : keys)
        if (no < 0 || !SameValue(Records()[r][static_cast<size_t>(no)], v)) return true;
      return false;
    });
  }
  std::vector<int> sortBy;
  for (const std::string& n : ActiveIndexFields())
    if (int no = fieldNo(n); no >= 0) sortBy.push_back(no);
  // The direction comes from the named index, and only when IndexFieldNames is empty; sorting by
  // IndexFieldNames is ascending.
  bool descending = false;
  for (const TIndexDef& d : IndexDefs)
    if (IndexFieldNames.empty() && !IndexName.empty() && rtl::SameText(d.Name, IndexName)) descending = d.Descending;
  if (!sortBy.empty())
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      for (int no : sortBy) {
        const TFieldValue& x = Records()[a][static_cast<size_t>(no)];
        const TFieldValue& y = Records()[b][static_cast<size_t>(no)];
        if (x == y) continue;
        return descending ? y < x : x < y;
      }
      return false;
    });
  return order;
}

void TCustomClientDataSet::MasterChanged() {
  // FLoading stops a nested call, should reloading the records or moving the cursor lead back
  // here. It is reset on failure as well, or later master changes would be ignored.
  if (!Active() || FLoading) return;
  FLoading = true;
  try {
    if (FDataSetField) {
      TFieldValue v = FDataSetField->Value();
      TDataPacketContents c = IsNullValue(v) ? TDataPacketContents{} : DecodePacket(std::get<std::string>(v));
      // The log describes the rows about to be replaced, so it goes with them. A plain detail
      // keeps its records and log, and only its view is rebuilt.
      FLog.clear();
      SetRecords(std::move(c.Rows));
    } else {
      RefreshView();
    }
    First();
  } catch (...) {
    FLoading = false;
    throw;
  }
  FLoading = false;
}

}  // namespace db
