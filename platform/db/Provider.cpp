/*
 * Serves a dataset's fields, parameters and records as one binary packet, and replays the edits,
 * inserts and deletes of a delta packet on the same dataset. Both directions hold a scope object
 * that opens a closed source and, even when an exception leaves the method, closes it again or
 * puts the cursor back. A delta is applied row by row: the record is found by its old values and
 * changed through the dataset's own edit calls, and failures are collected in a list.
 */
#include "platform/db/Provider.h"

namespace db {

namespace {
// Closes the dataset again if it opened it, and puts the cursor back.
class TSourceScope {
public:
  explicit TSourceScope(TDataSet& ds) : FDataSet(ds), FOpened(!ds.Active()) {
    if (FOpened) ds.Open();
    FRecNo = ds.RecNo();
  }
  ~TSourceScope() {
    // An exception leaving a destructor would end the program, so a failing close or cursor move
    // is dropped.
    try {
      if (FOpened) FDataSet.Close();
      else if (FRecNo > 0 && FRecNo <= FDataSet.RecordCount()) FDataSet.SetRecNo(FRecNo);
    } catch (...) {
    }
  }
  TSourceScope(const TSourceScope&) = delete;
  TSourceScope& operator=(const TSourceScope&) = delete;

private:
  TDataSet& FDataSet;
  bool FOpened;
  int FRecNo = 0;
};

// The source field for each packet field, by name (nullptr when it has none).
std::vector<TField*> MapFields(TDataSet& ds, const std::vector<TFieldDef>& fields) {
  std::vector<TField*> r;
  for (const TFieldDef& d : fields) r.push_back(ds.FindField(d.Name));
  return r;
}

bool Matches(const TDataSet& ds, const std::vector<TField*>& map, const TRecordData& values) {
  const TRecordData* cur = ds.CurrentRecord();
  if (!cur) return false;
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] && map[i]->FieldNo >= 0 && !SameValue((*cur)[static_cast<size_t>(map[i]->FieldNo)], values[i]))
      return false;
  return true;
}

// Leaves the cursor on the first match, which the caller then edits or deletes; of two identical
// records the earlier one is taken.
bool LocateRecord(TDataSet& ds, const std::vector<TField*>& map, const TRecordData& values) {
  for (ds.First(); !ds.Eof(); ds.Next())
    if (Matches(ds, map, values)) return true;
  return false;
}

// With an original, only the values that differ from it are written; without one, as for an
// insert, equality is not tested.
void AssignValues(const std::vector<TField*>& map, const TRecordData& values, const TRecordData* original) {
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] && map[i]->FieldNo >= 0 && (!original || !SameValue((*original)[i], values[i])))
      map[i]->SetValue(values[i]);
}
}  // namespace

TDataSet& TDataSetProvider::Source() {
  if (!DataSet) throw EDatabaseError((Name.empty() ? std::string("Provider") : Name) + ": DataSet is not set");
  return *DataSet;
}

std::string TDataSetProvider::GetRecords(int count, int skip) {
  TDataSet& ds = Source();
  TSourceScope scope(ds);
  TDataPacketContents c;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TField* f = ds.Fields(i);
    c.Fields.push_back({f->FieldName, f->DataType, f->Size, f->Required});
  }
  if (TParams* p = ds.GetParams()) c.Params = p->List();
  if (count != 0) {
    int n = 0;
    // With skip 2 and count 2, records 0 and 1 are passed over, 2 and 3 are copied, and the loop
    // stops at record 4. A negative count never stops it early.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      if (n++ < skip) continue;
      if (count > 0 && static_cast<int>(c.Rows.size()) >= count) break;
      c.Rows.push_back(*ds.CurrentRecord());
    }
  }
  return EncodePacket(c);
}

std::vector<TParam> TDataSetProvider::GetParams() {
  TParams* p = Source().GetParams();
  return p ? p->List() : std::vector<TParam>{};
}

std::vector<TUpdateError> TDataSetProvider::ApplyUpdates(const std::string& delta, int maxErrors) {
  TDataPacketContents c = DecodePacket(delta);
  TDataSet& ds = Source();
  TSourceScope scope(ds);
  std::vector<TField*> map = MapFields(ds, c.Fields);
  std::vector<TUpdateError> errors;
  int change = 0;
  for (size_t i = 0; i < c.Rows.size(); ++i, ++change) {
    TRowState state = i < c.RowStates.size() ? c.RowStates[i] : rsUnchanged;
    try {
      switch (state) {
        case rsOriginal: {
          if (i + 1 >= c.Rows.size() || c.RowStates[i + 1] != rsModified)
            throw EDatabaseError("A changed record comes without its new values");
          const TRecordData& original = c.Rows[i];
          // The extra step consumes the row of new values, so the two rows of an edit count as one
          // change: rows 0 and 1 are change 0, and row 2 is change 1.
          const TRecordData& changed = c.Rows[++i];
          if (!LocateRecord(ds, map, original)) throw EDatabaseError("Record not found or changed by another user");
          ds.Edit();
          try {
            AssignValues(map, changed, &original);
            ds.Post();
          } catch (...) {
            ds.Cancel();
            throw;
          }
          break;
        }
        case rsInserted:
          ds.Append();
          try {
            AssignValues(map, c.Rows[i], nullptr);
            ds.Post();
          } catch (...) {
            ds.Cancel();
            throw;
          }
          break;
        case rsDeleted:
          if (!LocateRecord(ds, map, c.Rows[i])) throw EDatabaseError("Record not found or changed by another user");
          ds.Delete();
          break;
        default:
          throw EDatabaseError("The delta holds a record that did not change");
      }
    } catch (const rtl::Exception& e) {
      errors.push_back({change, e.Message});
      // With maxErrors 0 the first failure ends the loop, with 2 the third does; changes already
      // posted are not undone here.
      if (maxErrors >= 0 && static_cast<int>(errors.size()) > maxErrors) break;
    }
  }
  return errors;
}

}  // namespace db
