/*
 * Keeps tables of records in memory and gives cursor-based access to them, with typed fields, text
 * conversion and class ancestry lookups beside it. A dataset stores its rows in FRecords, FOrder
 * lists the row indices in view order, and FCursor is a position in FOrder, not in FRecords.
 * Fields hold no data: they read and write through their dataset by FieldNo. Edit and Append fill
 * FBuffer, SetFieldValue changes it, and Post stores it and rebuilds FOrder, while Cancel just
 * leaves the editing state. Cursor moves and data changes reach following datasets through
 * DataChanged.
 */
#include "platform/db/DB.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include "platform/db/DBClient.h"
#include "platform/db/DBClientActns.h"
#include "platform/db/Provider.h"

namespace db {

namespace {
struct TTypeName {
  TFieldType Type;
  const char* Name;
};
constexpr TTypeName kTypeNames[] = {
    {ftString, "String"}, {ftInteger, "Integer"}, {ftBoolean, "Boolean"}, {ftFloat, "Float"}, {ftDataSet, "DataSet"}};

// The class library's hierarchy of the classes this layer defines; the test
// finds the nearest of them for a class defined elsewhere.
struct TClassParent {
  const char* Name;
  const char* Parent;
  // Null for names such as TStringField, which TField::ClassName gives out by data type. The
  // search by object in ClassAncestry skips these rows.
  bool (*Is)(const vcl::TComponent*);
};
template <class T>
bool Is(const vcl::TComponent* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}
// Row order carries no meaning, as the longest chain wins. A Parent must be another row or
// TComponent, because a chain stops at the first name not listed, and the rows must not form a
// cycle or ClassAncestry would never end.
const TClassParent kClassParents[] = {
    {"TDataSet", "TComponent", Is<TDataSet>},
    {"TCustomClientDataSet", "TDataSet", Is<TCustomClientDataSet>},
    {"TClientDataSet", "TCustomClientDataSet", Is<TClientDataSet>},
    {"TField", "TComponent", Is<TField>},
    {"TStringField", "TField", nullptr},
    {"TIntegerField", "TField", nullptr},
    {"TBooleanField", "TField", nullptr},
    {"TFloatField", "TField", nullptr},
    {"TDataSetField", "TField", Is<TDataSetField>},
    {"TAggregateField", "TField", Is<TAggregateField>},
    {"TDataSource", "TComponent", Is<TDataSource>},
    {"TCustomProvider", "TComponent", Is<TCustomProvider>},
    {"TDataSetProvider", "TCustomProvider", Is<TDataSetProvider>},
    {"TCustomConnection", "TComponent", Is<TCustomConnection>},
    {"TCustomRemoteServer", "TCustomConnection", Is<TCustomRemoteServer>},
    {"TDispatchConnection", "TCustomRemoteServer", Is<TDispatchConnection>},
    {"TStreamedConnection", "TDispatchConnection", Is<TStreamedConnection>},
    {"TConnectionBroker", "TCustomConnection", Is<TConnectionBroker>},
    {"TClientDataSetAction", "TAction", Is<TClientDataSetAction>},
    {"TClientDataSetApply", "TClientDataSetAction", Is<TClientDataSetApply>},
    {"TClientDataSetRevert", "TClientDataSetAction", Is<TClientDataSetRevert>},
    {"TClientDataSetUndo", "TClientDataSetAction", Is<TClientDataSetUndo>},
    {"TAction", "TBasicAction", Is<vcl::TAction>},
    {"TBasicAction", "TComponent", Is<vcl::TBasicAction>},
};
const TClassParent* KnownClass(const std::string& name) {
  for (const TClassParent& p : kClassParents)
    if (rtl::SameText(p.Name, name)) return &p;
  return nullptr;
}
}  // namespace

std::string FieldTypeName(TFieldType t) {
  for (const TTypeName& n : kTypeNames)
    if (n.Type == t) return n.Name;
  // FieldTypeFromName finds no row for this text, so it reads back as ftUnknown.
  return "Unknown";
}

TFieldType FieldTypeFromName(const std::string& name) {
  std::string n = name;
  // Both "ftString" and "String" are accepted. No name in the table starts with these two letters,
  // so cutting them loses nothing.
  if (rtl::UpperCase(n).starts_with("FT")) n = n.substr(2);
  for (const TTypeName& t : kTypeNames)
    if (rtl::SameText(t.Name, n)) return t.Type;
  return ftUnknown;
}

std::string ValueToText(const TFieldValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    // Shortest text that reads back to the same value.
    char buf[40];
    // Fifteen digits are enough for 0.1, but 0.1 + 0.2 needs seventeen to read back equal.
    // Seventeen always suffice for a finite double, so the last text is good even without a break.
    for (int prec = 15; prec <= 17; ++prec) {
      std::snprintf(buf, sizeof buf, "%.*g", prec, *d);
      if (std::strtod(buf, nullptr) == *d) break;
    }
    return buf;
  }
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  // Null becomes empty text. ValueFromText turns that back into null for numbers and booleans, but
  // into an empty string for text fields.
  return {};
}

TFieldValue ValueFromText(TFieldType type, const std::string& text) {
  switch (type) {
    case ftInteger: {
      if (text.empty()) return {};
      int64_t n = 0;
      if (!rtl::TryStrToInt64(text, n)) throw rtl::EConvertError(rtl::Format(rtl::SInvalidInteger, {text}));
      return n;
    }
    case ftFloat: {
      if (text.empty()) return {};
      char* end = nullptr;
      double d = std::strtod(text.c_str(), &end);
      // The whole text must be used up, so "1.5x" fails. The finite test refuses "inf" and "nan",
      // which strtod accepts, and overflow such as "1e999".
      if (end == text.c_str() || *end != '\0' || !std::isfinite(d))
        throw rtl::EConvertError(rtl::Format(rtl::SInvalidFloat, {text}));
      return d;
    }
    case ftBoolean: {
      if (text.empty()) return {};
      if (rtl::SameText(text, "True") || text == "1") return true;
      if (rtl::SameText(text, "False") || text == "0") return false;
      throw rtl::EConvertError(rtl::Format(rtl::SInvalidBoolean, {text}));
    }
    default:
      return text;
  }
}

// Values of different kinds are unequal, so the integer 1 is not the float 1.0.
bool SameValue(const TFieldValue& a, const TFieldValue& b) { return a == b; }

std::vector<std::string> ClassAncestry(const std::string& className) {
  // The chain starts with the class itself: TClientDataSet, TCustomClientDataSet, TDataSet,
  // TComponent. An unknown name gets just itself and TComponent.
  std::vector<std::string> r{className};
  while (const TClassParent* p = KnownClass(r.back())) r.push_back(p->Parent);
  if (!rtl::SameText(r.back(), "TComponent")) r.push_back("TComponent");
  return r;
}

std::vector<std::string> ClassAncestry(const vcl::TComponent& c) {
  std::string name = c.ClassName();
  if (KnownClass(name)) return ClassAncestry(name);
  // A class of its own: below the deepest known class it descends from.
  std::vector<std::string> best;
  // A class derived from TClientDataSet matches the rows of its bases too, with chains of two,
  // three and four names. Keeping the longest finds the nearest known class, and the own name then
  // goes in front.
  for (const TClassParent& p : kClassParents)
    if (p.Is && p.Is(&c)) {
      std::vector<std::string> chain = ClassAncestry(p.Name);
      if (chain.size() > best.size()) best = std::move(chain);
    }
  if (best.empty()) return ClassAncestry(name);
  best.insert(best.begin(), name);
  return best;
}

bool InheritsFrom(const std::string& childClass, const std::string& className) {
  // The chain begins with the class's own name, so a class counts as inheriting from itself.
  for (const std::string& n : ClassAncestry(childClass))
    if (rtl::SameText(n, className)) return true;
  return false;
}

bool InheritsFrom(const vcl::TComponent* c, const std::string& className) {
  if (!c) return false;
  for (const std::string& n : ClassAncestry(*c))
    if (rtl::SameText(n, className)) return true;
  return false;
}

void OpenStreamedDataSets(vcl::TComponent& root) {
  for (size_t i = 0; i < root.ComponentCount(); ++i)
    if (auto* ds = dynamic_cast<TDataSet*>(root.Components(i)); ds && ds->StreamedActive && !ds->Active()) {
      // The flag is cleared before opening, so a dataset whose Open throws is not tried again by a
      // later call.
      ds->StreamedActive = false;
      ds->Open();
    }
}

// ---------------------------------------------------------------------------

TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required) {
  if (name.empty()) throw EDatabaseError("A field definition needs a name");
  // The comparison ignores case, so "ID" after "Id" is refused. FindField relies on such names
  // being distinct, as it returns the first match.
  if (IndexOf(name) >= 0) throw EDatabaseError("Duplicate field name '" + name + "'");
  FItems.push_back({name, type, size, required});
  // The reference holds only until the list next grows, since the items may then move.
  return FItems.back();
}

void TFieldDefs::Clear() { FItems.clear(); }

int TFieldDefs::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (rtl::SameText(FItems[i].Name, name)) return static_cast<int>(i);
  return -1;
}

void TFieldDefs::Assign(std::vector<TFieldDef> items) { FItems = std::move(items); }

void TFieldDefs::Update() {
  if (Updated) return;
  FDataSet.InitFieldDefs();
  // Set last, so if InitFieldDefs throws, the next Update tries again.
  Updated = true;
}

// ---------------------------------------------------------------------------

TField::TField(TDataSet* dataSet, std::string fieldName, TFieldType type, int size, TFieldKind kind)
    : vcl::TComponent(nullptr), FieldName(std::move(fieldName)), DataType(type), Size(size), FieldKind(kind),
      FDataSet(dataSet) {
  if (dataSet) Name = dataSet->Name + FieldName;
}

TField::~TField() = default;

std::string TField::ClassName() const {
  switch (DataType) {
    case ftString: return "TStringField";
    case ftInteger: return "TIntegerField";
    case ftBoolean: return "TBooleanField";
    case ftFloat: return "TFloatField";
    default: return "TField";
  }
}

// A field without a dataset reads as null, whereas SetValue raises an error for it.
TFieldValue TField::Value() const { return FDataSet ? FDataSet->GetFieldValue(*this) : TFieldValue(); }

void TField::SetValue(const TFieldValue& v) {
  if (!FDataSet) throw EDatabaseError("Field '" + FieldName + "' has no dataset");
  FDataSet->SetFieldValue(*this, v);
}

int64_t TField::AsInteger() const {
  TFieldValue v = Value();
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (IsNullValue(v)) return 0;
  return rtl::StrToInt64(ValueToText(v));
}

double TField::AsFloat() const {
  TFieldValue v = Value();
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (IsNullValue(v)) return 0;
  return rtl::StrToFloat(ValueToText(v));
}

bool TField::AsBoolean() const {
  TFieldValue v = Value();
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (IsNullValue(v)) return false;
  // Numbers go through their text, so 1 is true and 0 is false, but 2 raises EConvertError.
  return std::get<bool>(ValueFromText(ftBoolean, ValueToText(v)));
}

TDataSetField::TDataSetField(TDataSet* dataSet, std::string fieldName)
    : TField(dataSet, std::move(fieldName), ftDataSet, 0) {}

TDataSetField::~TDataSetField() {
  // The loop runs over a copy, because FieldGone may take the dataset out of NestedDataSets.
  for (TCustomClientDataSet* d : std::vector<TCustomClientDataSet*>(NestedDataSets)) d->FieldGone(this);
}

TAggregateField::TAggregateField(TDataSet* dataSet, std::string fieldName)
    : TField(dataSet, std::move(fieldName), ftFloat, 0, fkAggregate) {}

TFieldValue TAggregateField::Value() const {
  if (!FDataSet || !FDataSet->Active()) return {};
  std::string e = rtl::Trim(Expression);
  // For "Sum( Price )" the function becomes SUM and the argument Price. Text without a proper pair
  // of brackets gives null.
  size_t open = e.find('('), close = e.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::string fn = rtl::UpperCase(rtl::Trim(e.substr(0, open)));
  std::string arg = rtl::Trim(e.substr(open + 1, close - open - 1));
  std::vector<TRecordData> rows = FDataSet->AllRecords();
  if (fn == "COUNT" && arg == "*") return static_cast<int64_t>(rows.size());
  TField* f = FDataSet->FindField(arg);
  if (!f || f->FieldNo < 0) return {};
  int64_t count = 0;
  double sum = 0;
  TFieldValue best;
  for (const TRecordData& r : rows) {
    const TFieldValue& v = r[static_cast<size_t>(f->FieldNo)];
    // Nulls take no part: for 10, null and 20, COUNT of the field is 2 and AVG is 15. COUNT(*) has
    // already returned the full row count above.
    if (IsNullValue(v)) continue;
    ++count;
    double d = 0;
    if (auto* i = std::get_if<int64_t>(&v)) d = static_cast<double>(*i);
    else if (auto* x = std::get_if<double>(&v)) d = *x;
    sum += d;
    // MIN and MAX compare the stored values instead of d, so they also work on text and large
    // integers keep their digits.
    if (IsNullValue(best) || (fn == "MIN" && v < best) || (fn == "MAX" && best < v)) best = v;
  }
  if (fn == "COUNT") return count;
  // Without a single non-null value COUNT gives 0, but the other functions give null.
  if (count == 0) return {};
  if (fn == "SUM") return sum;
  if (fn == "AVG") return sum / static_cast<double>(count);
  if (fn == "MIN" || fn == "MAX") return best;
  return {};
}

// ---------------------------------------------------------------------------

TParam& TParams::CreateParam(TFieldType type, const std::string& name) {
  FItems.push_back({name, type, {}});
  return FItems.back();
}

TParam* TParams::FindParam(const std::string& name) {
  for (TParam& p : FItems)
    if (rtl::SameText(p.Name, name)) return &p;
  return nullptr;
}

TParam& TParams::ParamByName(const std::string& name) {
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError("Parameter '" + name + "' not found");
}

// ---------------------------------------------------------------------------

TDataSet::TDataSet(vcl::TComponent* owner) : vcl::TComponent(owner), FieldDefs(*this) {}

TDataSet::~TDataSet() {
  Follow(nullptr);
  // Followers outlive their master here, so their back pointers are cleared; otherwise their own
  // Follow would touch a destroyed list.
  for (TDataSet* f : FFollowers) f->FFollowing = nullptr;
}

void TDataSet::Follow(TDataSet* master) {
  // Following the same master twice must not list this dataset twice, or it would be told of each
  // change twice.
  if (master == FFollowing) return;
  if (FFollowing) std::erase(FFollowing->FFollowers, this);
  FFollowing = master;
  if (master) master->FFollowers.push_back(this);
}

// It always throws, and callers count on that: after a refused npos, Edit and Delete go straight
// on to use the index.
void TDataSet::Error(const std::string& text) const {
  throw EDatabaseError(Name.empty() ? text : Name + ": " + text);
}

void TDataSet::CheckActive() const {
  if (!Active()) Error("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (Active()) Error("Cannot perform this operation on an open dataset");
}

void TDataSet::SetActive(bool value) {
  if (value == Active()) return;
  if (value) {
    InternalOpen();
    // InternalOpen may already have set a state of its own, which is kept. The dataset has to be
    // active by now, because First checks for that.
    if (FState == dsInactive) FState = dsBrowse;
    RefreshView();
    First();
  } else {
    // Closing discards a pending edit; moving the cursor posts it.
    if (FState == dsEdit || FState == dsInsert) Cancel();
    InternalClose();
    FRecords.clear();
    FOrder.clear();
    FState = dsInactive;
    FEof = FBof = true;
  }
  DataChanged();
}

void TDataSet::CreateFields() {
  // Fields stay the same objects while the structure stays, so that links to
  // them (a nested dataset's field) survive a close and open.
  bool same = FFields.size() == static_cast<size_t>(FieldDefs.Count());
  for (size_t i = 0; same && i < FFields.size(); ++i) {
    const TFieldDef& d = FieldDefs.Items(static_cast<int>(i));
    same = rtl::SameText(FFields[i]->FieldName, d.Name) && FFields[i]->DataType == d.DataType;
  }
  if (same) {
    for (size_t i = 0; i < FFields.size(); ++i) FFields[i]->Size = FieldDefs.Items(static_cast<int>(i)).Size;
    return;
  }
  DestroyFields();
  for (int i = 0; i < FieldDefs.Count(); ++i) {
    const TFieldDef& d = FieldDefs.Items(i);
    std::unique_ptr<TField> f;
    if (d.DataType == ftDataSet) f = std::make_unique<TDataSetField>(this, d.Name);
    else f = std::make_unique<TField>(this, d.Name, d.DataType, d.Size);
    f->Required = d.Required;
    // FieldNo is the field's position in a record. FBuffer and the rows have one value per entry
    // of FFields, so it indexes both.
    f->FieldNo = i;
    FFields.push_back(std::move(f));
  }
}

void TDataSet::DestroyFields() { FFields.clear(); }

TField* TDataSet::FindField(const std::string& name) const {
  // A data field hides an aggregate of the same name.
  for (const auto& f : FFields)
    if (rtl::SameText(f->FieldName, name)) return f.get();
  for (const auto& f : FAggFields)
    if (rtl::SameText(f->FieldName, name)) return f.get();
  return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const {
  if (TField* f = FindField(name)) return f;
  Error("Field '" + name + "' not found");
}

void TDataSet::GetFieldNames(rtl::TStrings& list) const {
  list.Clear();
  // With no field objects created, the names come from the definitions. Aggregates are not listed
  // in either case.
  if (!FFields.empty()) {
    for (const auto& f : FFields) list.Add(f->FieldName);
  } else {
    for (const TFieldDef& d : FieldDefs.List()) list.Add(d.Name);
  }
}

TAggregateField& TDataSet::AddAggregate(const std::string& name, const std::string& expression) {
  auto f = std::make_unique<TAggregateField>(this, name);
  f->Expression = expression;
  FAggFields.push_back(std::move(f));
  // The reference stays valid as more aggregates are added, since the vector moves pointers and
  // not the fields.
  return *FAggFields.back();
}

std::vector<size_t> TDataSet::ViewOrder() const {
  std::vector<size_t> r(FRecords.size());
  for (size_t i = 0; i < r.size(); ++i) r[i] = i;
  return r;
}

void TDataSet::SetRecords(std::vector<TRecordData> records) {
  // Short rows are filled up with nulls and long ones cut, so FieldNo stays in range. The fields
  // must therefore exist before records are set.
  for (TRecordData& r : records) r.resize(FFields.size());
  FRecords = std::move(records);
  RefreshView();
}

void TDataSet::RefreshView() {
  // Taken before FOrder changes, as it needs the old order. With order 0, 1, 2 and the cursor on
  // 2, a new order 2, 0 puts the cursor at 0, still on the same record; a record no longer in view
  // sends it to the start.
  size_t current = CurrentIndex();
  FOrder = ViewOrder();
  FCursor = 0;
  for (size_t i = 0; i < FOrder.size(); ++i)
    if (FOrder[i] == current) FCursor = static_cast<int>(i);
  FEof = FBof = FOrder.empty();
}

void TDataSet::DataChanged() {
  // A follower may call Follow while it reacts, which changes FFollowers, so the loop uses a copy.
  for (TDataSet* f : std::vector<TDataSet*>(FFollowers)) f->MasterChanged();
}

size_t TDataSet::CurrentIndex() const {
  if (FOrder.empty() || FCursor < 0 || static_cast<size_t>(FCursor) >= FOrder.size()) return npos;
  // With the order 4, 2, 7 and the cursor at 1, the result is record 2.
  return FOrder[static_cast<size_t>(FCursor)];
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  // If Post throws, the move that called this is abandoned with the cursor unmoved and the edit
  // still open.
  if (FState == dsEdit || FState == dsInsert) Post();
}

void TDataSet::SetRecNo(int n) {
  CheckBrowseMode();
  // Record numbers start at 1. The check follows the post above, which may have added a record.
  if (n < 1 || n > RecordCount()) Error("Record number " + std::to_string(n) + " out of range");
  FCursor = n - 1;
  FEof = FBof = false;
  DataChanged();
}

void TDataSet::First() {
  CheckBrowseMode();
  FCursor = 0;
  FBof = true;
  FEof = FOrder.empty();
  DataChanged();
}

void TDataSet::Last() {
  CheckBrowseMode();
  FCursor = FOrder.empty() ? 0 : static_cast<int>(FOrder.size()) - 1;
  FEof = true;
  FBof = FOrder.empty();
  DataChanged();
}

void TDataSet::Next() {
  CheckBrowseMode();
  FBof = false;
  // Adding one to the cursor, rather than taking one from the size, avoids unsigned wraparound on
  // an empty view. At the last record the cursor stays and only FEof is set, so a loop until Eof
  // still visits that record.
  if (static_cast<size_t>(FCursor) + 1 < FOrder.size()) {
    ++FCursor;
    DataChanged();
  } else {
    FEof = true;
  }
}

void TDataSet::Prior() {
  CheckBrowseMode();
  FEof = false;
  if (FCursor > 0) {
    --FCursor;
    DataChanged();
  } else {
    FBof = true;
  }
}

const TRecordData* TDataSet::CurrentRecord() const {
  // While editing, fields show the unposted values.
  if (FState == dsEdit || FState == dsInsert) return &FBuffer;
  size_t i = CurrentIndex();
  return i == npos ? nullptr : &FRecords[i];
}

std::vector<TRecordData> TDataSet::AllRecords() const {
  std::vector<TRecordData> r;
  r.reserve(FOrder.size());
  for (size_t i : FOrder) r.push_back(FRecords[i]);
  return r;
}

TFieldValue TDataSet::GetFieldValue(const TField& f) const {
  const TRecordData* r = CurrentRecord();
  if (!r || f.FieldNo < 0 || static_cast<size_t>(f.FieldNo) >= r->size()) return {};
  return (*r)[static_cast<size_t>(f.FieldNo)];
}

void TDataSet::SetFieldValue(const TField& f, const TFieldValue& v) {
  if (FState != dsEdit && FState != dsInsert) Error("Dataset not in edit or insert mode");
  if (f.FieldNo < 0) Error("Field '" + f.FieldName + "' cannot be modified");
  TFieldValue value = v;
  // Values keep the field's type whatever the caller hands in.
  if (!IsNullValue(value)) {
    bool fits = (f.DataType == ftInteger && std::holds_alternative<int64_t>(value)) ||
                (f.DataType == ftFloat && std::holds_alternative<double>(value)) ||
                (f.DataType == ftBoolean && std::holds_alternative<bool>(value)) ||
                ((f.DataType == ftString || f.DataType == ftDataSet) && std::holds_alternative<std::string>(value));
    // The conversion goes by text: "12" in an integer field becomes 12, an integer 7 in a float
    // field becomes 7.0, and 2.5 in an integer field raises EConvertError.
    if (!fits) value = ValueFromText(f.DataType, ValueToText(value));
  }
  if (f.DataType == ftString && f.Size > 0)
    if (auto* s = std::get_if<std::string>(&value); s && rtl::Utf8Length(*s) > static_cast<size_t>(f.Size))
      Error("Value of field '" + f.FieldName + "' is longer than " + std::to_string(f.Size) + " characters");
  FBuffer[static_cast<size_t>(f.FieldNo)] = std::move(value);
}

void TDataSet::Append() {
  CheckBrowseMode();
  // The new row starts with nulls and joins FRecords only in Post, so Cancel has nothing to
  // remove.
  FBuffer.assign(FFields.size(), TFieldValue());
  FEditIndex = npos;
  FState = dsInsert;
}

void TDataSet::Edit() {
  CheckActive();
  // Calling Edit again must not reload the buffer, which would lose the values set so far.
  if (FState == dsEdit || FState == dsInsert) return;
  size_t i = CurrentIndex();
  if (i == npos) Error("Cannot edit: the dataset is empty");
  FBuffer = FRecords[i];
  FEditIndex = i;
  FState = dsEdit;
}

void TDataSet::Post() {
  if (FState != dsEdit && FState != dsInsert) Error("Dataset not in edit or insert mode");
  // Required fields are checked before anything is stored, so on failure the dataset stays in its
  // editing state with FBuffer intact.
  for (const auto& f : FFields)
    if (f->Required && IsNullValue(FBuffer[static_cast<size_t>(f->FieldNo)]))
      Error("Field '" + f->FieldName + "' must have a value");
  bool inserted = FState == dsInsert;
  size_t index;
  TRecordData before;
  if (inserted) {
    index = FRecords.size();
    FRecords.push_back(FBuffer);
  } else {
    index = FEditIndex;
    before = std::exchange(FRecords[index], FBuffer);
  }
  // From here on CurrentRecord reads stored rows again, so RecordPosted does not see the old
  // buffer through the fields.
  FState = dsBrowse;
  RecordPosted(inserted, index, before);
  FOrder = ViewOrder();
  // The new order may have moved the posted record, so the cursor goes to wherever its index now
  // stands.
  for (size_t i = 0; i < FOrder.size(); ++i)
    if (FOrder[i] == index) FCursor = static_cast<int>(i);
  FEof = FBof = false;
  DataChanged();
}

void TDataSet::Cancel() {
  if (FState == dsEdit || FState == dsInsert) FState = dsBrowse;
}

void TDataSet::Delete() {
  CheckActive();
  // An unposted row exists only in FBuffer, so deleting it is just a cancel and no stored record
  // goes.
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  Cancel();
  size_t i = CurrentIndex();
  if (i == npos) Error("Cannot delete: the dataset is empty");
  TRecordData before = std::move(FRecords[i]);
  // Later records move down by one index, so the old FOrder no longer fits and is rebuilt below.
  FRecords.erase(FRecords.begin() + static_cast<std::ptrdiff_t>(i));
  RecordDeleted(i, before);
  int keep = FCursor;
  FOrder = ViewOrder();
  // The cursor keeps its place, which now holds the following record. Deleting the last of three
  // gives min(2, 1), so it steps back to 1; an empty view gives 0.
  FCursor = std::min(keep, std::max(0, static_cast<int>(FOrder.size()) - 1));
  FEof = FBof = FOrder.empty();
  DataChanged();
}

void TDataSet::AppendRecord(const std::vector<TFieldValue>& values) {
  Append();
  // Surplus values are ignored and missing ones stay null. If a value is refused, the dataset
  // remains in insert mode.
  for (size_t i = 0; i < values.size() && i < FFields.size(); ++i) FFields[i]->SetValue(values[i]);
  Post();
}

}  // namespace db
