// The database layer of the class library: field definitions, fields,
// parameters, the dataset with its records in memory and its cursor, and the
// data source that links a detail dataset to its master.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>
#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"

namespace db {

RTL_DECLARE_EXCEPTION(EDatabaseError, rtl::Exception);

enum TFieldType { ftUnknown, ftString, ftInteger, ftBoolean, ftFloat, ftDataSet };
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// "String", "Integer", ... and back; ftUnknown for a name it does not know.
std::string FieldTypeName(TFieldType t);
TFieldType FieldTypeFromName(const std::string& name);

// A value of a field or parameter. A nested dataset's value is its packet.
using TFieldValue = std::variant<std::monostate, std::string, int64_t, double, bool>;
inline bool IsNullValue(const TFieldValue& v) { return std::holds_alternative<std::monostate>(v); }
// The value as text ("" for null); booleans as "True"/"False".
std::string ValueToText(const TFieldValue& v);
// Text to a value of the type; EConvertError when it does not convert.
TFieldValue ValueFromText(TFieldType type, const std::string& text);
bool SameValue(const TFieldValue& a, const TFieldValue& b);

class TDataSet;
class TCustomClientDataSet;

// Whether the component's class is `className` or derives from it, by the
// class library's names ("TClientDataSet" is a "TDataSet").
bool InheritsFrom(const vcl::TComponent* c, const std::string& className);
bool InheritsFrom(const std::string& childClass, const std::string& className);
// The class names of the component's class and its ancestors, itself first.
std::vector<std::string> ClassAncestry(const vcl::TComponent& c);
std::vector<std::string> ClassAncestry(const std::string& className);

struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  bool Required = false;
};

class TFieldDefs {
public:
  explicit TFieldDefs(TDataSet& dataSet) : FDataSet(dataSet) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  const TFieldDef& Items(int i) const { return FItems.at(static_cast<size_t>(i)); }
  TFieldDef& Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
  void Clear();
  int IndexOf(const std::string& name) const;
  const std::vector<TFieldDef>& List() const { return FItems; }
  void Assign(std::vector<TFieldDef> items);
  // False once the definitions may no longer match the dataset's source;
  // Update then reads them again.
  bool Updated = false;
  void Update();

private:
  TDataSet& FDataSet;
  std::vector<TFieldDef> FItems;
};

class TField : public vcl::TComponent {
public:
  TField(TDataSet* dataSet, std::string fieldName, TFieldType type, int size, TFieldKind kind = fkData);
  ~TField() override;
  std::string ClassName() const override;

  std::string FieldName;
  TFieldType DataType;
  int Size;
  TFieldKind FieldKind;
  bool Required = false;
  TDataSet* DataSet() const { return FDataSet; }
  // Position in the record; -1 for fields not stored in it.
  int FieldNo = -1;

  virtual TFieldValue Value() const;
  void SetValue(const TFieldValue& v);
  bool IsNull() const { return IsNullValue(Value()); }
  std::string AsString() const { return ValueToText(Value()); }
  void SetAsString(const std::string& s) { SetValue(ValueFromText(DataType, s)); }
  int64_t AsInteger() const;
  void SetAsInteger(int64_t v) { SetValue(TFieldValue(v)); }
  double AsFloat() const;
  bool AsBoolean() const;
  void Clear() { SetValue(TFieldValue()); }

protected:
  TDataSet* FDataSet;
};

// A field whose value is a nested dataset, read by the client datasets that
// name it as their DataSetField.
class TDataSetField : public TField {
public:
  TDataSetField(TDataSet* dataSet, std::string fieldName);
  ~TDataSetField() override;
  std::string ClassName() const override { return "TDataSetField"; }
  // The client datasets nested in this field; they forget it when it goes.
  std::vector<TCustomClientDataSet*> NestedDataSets;
};

// A summary over the records of a client dataset: COUNT(*) or SUM, MIN, MAX,
// AVG or COUNT of one field.
class TAggregateField : public TField {
public:
  TAggregateField(TDataSet* dataSet, std::string fieldName);
  std::string ClassName() const override { return "TAggregateField"; }
  std::string Expression;
  std::string IndexName;
  TFieldValue Value() const override;
};

struct TParam {
  std::string Name;
  TFieldType DataType = ftUnknown;
  TFieldValue Value;
};

class TParams {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TParam& Items(int i) { return FItems.at(static_cast<size_t>(i)); }
  const TParam& Items(int i) const { return FItems.at(static_cast<size_t>(i)); }
  TParam& CreateParam(TFieldType type, const std::string& name);
  TParam* FindParam(const std::string& name);
  TParam& ParamByName(const std::string& name);
  void Clear() { FItems.clear(); }
  const std::vector<TParam>& List() const { return FItems; }
  void Assign(std::vector<TParam> items) { FItems = std::move(items); }

private:
  std::vector<TParam> FItems;
};

using TRecordData = std::vector<TFieldValue>;

class TDataSource : public vcl::TComponent {
public:
  using vcl::TComponent::TComponent;
  std::string ClassName() const override { return "TDataSource"; }
  TDataSet* DataSet = nullptr;
};

// A dataset keeps its records in memory in a stable order; an index orders
// the view through which the cursor moves.
class TDataSet : public vcl::TComponent {
public:
  explicit TDataSet(vcl::TComponent* owner);
  ~TDataSet() override;
  std::string ClassName() const override { return "TDataSet"; }

  bool Active() const { return FState != dsInactive; }
  void SetActive(bool value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  // Active as a form file gives it: the dataset opens once the whole form is
  // read (OpenStreamedDataSets), when every source it names exists.
  bool StreamedActive = false;

  TFieldDefs FieldDefs;
  // The fields of the open dataset, in field-definition order.
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TField* Fields(int i) const { return FFields.at(static_cast<size_t>(i)).get(); }
  TField* FindField(const std::string& name) const;
  TField* FieldByName(const std::string& name) const;
  void GetFieldNames(rtl::TStrings& list) const;
  // Summary fields, kept while the dataset closes and opens.
  TAggregateField& AddAggregate(const std::string& name, const std::string& expression);
  int AggFieldCount() const { return static_cast<int>(FAggFields.size()); }
  TAggregateField* AggFields(int i) const { return FAggFields.at(static_cast<size_t>(i)).get(); }

  virtual TParams* GetParams() { return nullptr; }

  // Cursor.
  int RecordCount() const { return static_cast<int>(FOrder.size()); }
  // 1-based, 0 when empty.
  int RecNo() const { return FOrder.empty() ? 0 : FCursor + 1; }
  void SetRecNo(int n);
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsEmpty() const { return FOrder.empty(); }
  // The record at the cursor (the edit buffer while editing).
  const TRecordData* CurrentRecord() const;
  // Records in view order.
  std::vector<TRecordData> AllRecords() const;

  // Editing.
  void Append();
  void Insert() { Append(); }
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Appends one record of values given in field order, and posts it.
  void AppendRecord(const std::vector<TFieldValue>& values);

  // A dataset that follows this one (a detail, a nested dataset) is told of
  // every scroll and change through MasterChanged. One master at a time.
  void Follow(TDataSet* master);
  TDataSet* Following() const { return FFollowing; }

protected:
  friend class TField;
  friend class TFieldDefs;
  // Where the subclass reads its field definitions and records.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}
  virtual void InitFieldDefs() {}
  // Change hooks, once the records changed.
  virtual void RecordPosted(bool inserted, size_t index, const TRecordData& before) {
    (void)inserted, (void)index, (void)before;
  }
  virtual void MasterChanged() {}
  virtual void RecordDeleted(size_t index, const TRecordData& before) { (void)index, (void)before; }
  // The order of the records as the view shows them; the identity by default.
  virtual std::vector<size_t> ViewOrder() const;

  void CheckActive() const;
  void CheckInactive() const;
  void CheckBrowseMode();
  // Builds the fields from the definitions.
  void CreateFields();
  void DestroyFields();
  // Replaces the records and rebuilds the view.
  void SetRecords(std::vector<TRecordData> records);
  void RefreshView();
  void DataChanged();
  const std::vector<TRecordData>& Records() const { return FRecords; }
  std::vector<TRecordData>& MutableRecords() { return FRecords; }
  // The record index under the cursor; npos when there is none.
  size_t CurrentIndex() const;
  static constexpr size_t npos = static_cast<size_t>(-1);
  // An error naming the dataset: "<Name>: <text>".
  [[noreturn]] void Error(const std::string& text) const;

private:
  TFieldValue GetFieldValue(const TField& f) const;
  void SetFieldValue(const TField& f, const TFieldValue& v);

  TDataSetState FState = dsInactive;
  std::vector<std::unique_ptr<TField>> FFields;
  std::vector<std::unique_ptr<TAggregateField>> FAggFields;
  std::vector<TRecordData> FRecords;
  std::vector<size_t> FOrder;
  int FCursor = 0;
  bool FEof = true;
  bool FBof = true;
  TRecordData FBuffer;
  size_t FEditIndex = npos;
  TDataSet* FFollowing = nullptr;
  std::vector<TDataSet*> FFollowers;
};

// Opens the datasets of a root that were streamed active, in creation order.
void OpenStreamedDataSets(vcl::TComponent& root);

}  // namespace db
