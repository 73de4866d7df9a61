/*
 * Maps property names to getters and setters that read and write a component's members as text.
 * Table holds the entries for each class under its upper-case name; PublishedProperties walks a
 * component's ancestry to collect them, and FindPropInfo searches that list. FormProperties wraps
 * the same entries for the form reader, and RegisterFormClasses hands them over together with a
 * creator for each class. The table is built on first use and stays unchanged, so the pointers
 * into it that these functions give out remain valid.
 */
#include "platform/db/DBRtti.h"
#include <cctype>
#include <map>
#include "platform/db/DBClient.h"
#include "platform/db/DBClientActns.h"
#include "platform/db/Provider.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdCtrls.h"

namespace db {

namespace {

// The cast is to a reference, so a component of another class raises std::bad_cast instead of
// giving null. Entries are found through the component's own ancestry, so each must sit in Table
// under a class that has the member it uses.
template <class C>
C& As(vcl::TComponent& c) {
  return dynamic_cast<C&>(c);
}
template <class C>
const C& As(const vcl::TComponent& c) {
  return dynamic_cast<const C&>(c);
}

// A plain property over a member of class C.
template <class C>
TPropInfo Str(const char* name, const char* type, std::string C::*member) {
  return {name, type, false, [member](const vcl::TComponent& c) { return As<C>(c).*member; },
          [member](vcl::TComponent& c, const std::string& v, const TComponentResolver&) { As<C>(c).*member = v; }};
}
template <class C>
TPropInfo Int(const char* name, int C::*member) {
  return {name, "Integer", false, [member](const vcl::TComponent& c) { return std::to_string(As<C>(c).*member); },
          [member](vcl::TComponent& c, const std::string& v, const TComponentResolver&) {
            // StrToInt raises before the member is assigned, so a refused value leaves the old one
            // in place.
            As<C>(c).*member = rtl::StrToInt(v);
          }};
}
template <class C>
TPropInfo Bool(const char* name, bool C::*member) {
  return {name, "Boolean", false, [member](const vcl::TComponent& c) { return As<C>(c).*member ? "True" : "False"; },
          [member](vcl::TComponent& c, const std::string& v, const TComponentResolver&) {
            As<C>(c).*member = vcl::ValueTextToBool(v);
          }};
}

// A reference property: the setter looks the name up and checks its class.
template <class C, class T>
TPropInfo Ref(const char* name, const char* type, std::function<T*(const C&)> get, std::function<void(C&, T*)> set) {
  // name and type are captured as bare pointers and read again when the error text is built, so
  // callers must pass literals or other text that outlives the table.
  return {name, type, true,
          [get](const vcl::TComponent& c) { return ReferenceText(&c, get(As<C>(c))); },
          [set, name, type](vcl::TComponent& c, const std::string& v, const TComponentResolver& resolve) {
            if (v.empty()) return set(As<C>(c), nullptr);
            vcl::TComponent* target = resolve ? resolve(v) : nullptr;
            // Both tests are needed: the cast gives the typed pointer that set stores, and
            // InheritsFrom checks the class name the property declares. A missing resolver or an
            // unknown name leaves target null and ends in the same error.
            T* t = dynamic_cast<T*>(target);
            if (!t || !InheritsFrom(target, type))
              throw EDatabaseError(c.Name + "." + name + ": '" + v + "' is not a " + type + " that this form reaches");
            set(As<C>(c), t);
          }};
}
template <class C, class T>
TPropInfo RefMember(const char* name, const char* type, T* C::*member) {
  // For references kept in a public member. DataSetField and MasterSource use Ref with accessor
  // calls instead, so that the dataset's own setters run.
  return Ref<C, T>(
      name, type, [member](const C& c) { return c.*member; }, [member](C& c, T* t) { c.*member = t; });
}

std::vector<std::string> Lines(const std::string& text) {
  rtl::TStringList l;
  l.SetText(text);
  return l.ToVector();
}

// "Name:Type[:Size][:Required]" per field definition.
TPropInfo FieldDefsProp() {
  return {"FieldDefs.Strings", "TStrings", false,
          [](const vcl::TComponent& c) {
            rtl::TStringList l;
            for (const TFieldDef& d : As<TDataSet>(c).FieldDefs.List())
              l.Add(d.Name + ":" + FieldTypeName(d.DataType) + ":" + std::to_string(d.Size) +
                    (d.Required ? ":Required" : ""));
            return l.Text();
          },
          [](vcl::TComponent& c, const std::string& v, const TComponentResolver&) {
            auto& ds = As<TDataSet>(c);
            // Definitions gather in a local list and reach the dataset only after the last line
            // has parsed, so a bad line leaves the present ones untouched.
            std::vector<TFieldDef> defs;
            for (const std::string& line : Lines(v)) {
              rtl::TStringList parts;
              parts.SetDelimiter(':');
              parts.SetStrictDelimiter(true);
              parts.SetDelimitedText(line);
              TFieldDef d;
              d.Name = rtl::Trim(parts[0]);
              // A line without a type counts as ftUnknown and is refused just below, together with
              // type names that are not recognised.
              d.DataType = parts.Count() > 1 ? FieldTypeFromName(rtl::Trim(parts[1])) : ftUnknown;
              if (d.Name.empty() || d.DataType == ftUnknown)
                throw EDatabaseError(c.Name + ".FieldDefs: '" + line + "' is not Name:Type[:Size][:Required]");
              if (parts.Count() > 2) d.Size = rtl::StrToInt(rtl::Trim(parts[2]));
              d.Required = parts.Count() > 3 && rtl::SameText(rtl::Trim(parts[3]), "Required");
              defs.push_back(d);
            }
            ds.FieldDefs.Assign(std::move(defs));
          }};
}

// "Name=Field;Field[:Descending]" per index definition.
TPropInfo IndexDefsProp() {
  return {"IndexDefs.Strings", "TStrings", false,
          [](const vcl::TComponent& c) {
            rtl::TStringList l;
            for (const TIndexDef& d : As<TCustomClientDataSet>(c).IndexDefs)
              l.Add(d.Name + "=" + d.Fields + (d.Descending ? ":Descending" : ""));
            return l.Text();
          },
          [](vcl::TComponent& c, const std::string& v, const TComponentResolver&) {
            std::vector<TIndexDef> defs;
            for (const std::string& line : Lines(v)) {
              size_t eq = line.find('=');
              // An equals sign in first place means an empty index name, which is refused like a
              // missing sign. In ByName=Last;First:Descending the sign is at 6, so the name is
              // ByName and the rest is split further below.
              if (eq == std::string::npos || eq == 0)
                throw EDatabaseError(c.Name + ".IndexDefs: '" + line + "' is not Name=Fields");
              TIndexDef d{rtl::Trim(line.substr(0, eq)), rtl::Trim(line.substr(eq + 1))};
              if (size_t colon = d.Fields.find(':'); colon != std::string::npos) {
                // The direction is read before Fields is cut at the colon, since the cut removes
                // the text it is read from. Last;First:Descending becomes Last;First with
                // Descending set.
                d.Descending = rtl::SameText(rtl::Trim(d.Fields.substr(colon + 1)), "Descending");
                d.Fields = rtl::Trim(d.Fields.substr(0, colon));
              }
              defs.push_back(d);
            }
            As<TCustomClientDataSet>(c).IndexDefs = std::move(defs);
          }};
}

// The data packet, in hexadecimal, as a form file keeps a closed dataset's data.
TPropInfo DataProp() {
  return {"Data", "Variant", false,
          [](const vcl::TComponent& c) {
            // A dataset without data and one with an empty packet both give empty text, which the
            // setter turns back into no data.
            std::optional<std::string> d = As<TCustomClientDataSet>(c).Data();
            static const char* const digits = "0123456789ABCDEF";
            std::string hex;
            // The high half goes first: byte 0x4F gives 4 and then F.
            for (unsigned char b : d.value_or(std::string())) hex += digits[b >> 4], hex += digits[b & 15];
            return hex;
          },
          [](vcl::TComponent& c, const std::string& v, const TComponentResolver&) {
            auto& cds = As<TCustomClientDataSet>(c);
            std::string hex;
            // Blanks and line breaks are dropped first, so digits wrapped over several lines are
            // accepted and do not upset the even-length check.
            for (char ch : v)
              if (!std::isspace(static_cast<unsigned char>(ch))) hex += ch;
            if (hex.empty()) return cds.SetData(std::nullopt);
            if (hex.size() % 2) throw EDatabaseError(c.Name + ".Data: an odd number of hexadecimal digits");
            std::string bytes;
            for (size_t i = 0; i < hex.size(); i += 2) {
              int hi = rtl::detail::HexDigit(hex[i]), lo = rtl::detail::HexDigit(hex[i + 1]);
              if (hi < 0 || lo < 0) throw EDatabaseError(c.Name + ".Data: not hexadecimal");
              // The digits 1A give 1 * 16 + 10 = 26.
              bytes += static_cast<char>(hi * 16 + lo);
            }
            try {
              cds.HoldData(bytes);
            } catch (const EDataPacketError& e) {
              throw EDatabaseError(c.Name + ".Data: " + e.Message);
            }
          }};
}

// Holds what each class adds itself; inherited properties come from walking the ancestry, so an
// entry repeated under a descendant would be listed twice. Keys must be in upper case because
// lookups pass the class name through UpperCase. Callers keep TPropInfo pointers into the vectors,
// so these must not change once built.
const std::map<std::string, std::vector<TPropInfo>>& Table() {
  using CDS = TCustomClientDataSet;
  static const std::map<std::string, std::vector<TPropInfo>> table = [] {
    std::map<std::string, std::vector<TPropInfo>> t;
    t["TDATASET"] = {
        {"Active", "Boolean", false, [](const vcl::TComponent& c) { return As<TDataSet>(c).Active() ? "True" : "False"; },
         [](vcl::TComponent& c, const std::string& v, const TComponentResolver&) {
           auto& ds = As<TDataSet>(c);
           // True is only recorded in StreamedActive and opens nothing here, while False closes
           // the dataset at once. The getter shows the live state, so it can still answer False
           // after True was set.
           ds.StreamedActive = vcl::ValueTextToBool(v);
           if (!ds.StreamedActive) ds.Close();
         }},
        FieldDefsProp(),
    };
    t["TCUSTOMCLIENTDATASET"] = {
        Str<CDS>("ProviderName", "string", &CDS::ProviderName),
        Str<CDS>("OutProviderName", "string", &CDS::OutProviderName),
        Str<CDS>("FileName", "string", &CDS::FileName),
        Str<CDS>("IndexName", "WideString", &CDS::IndexName),
        Str<CDS>("IndexFieldNames", "WideString", &CDS::IndexFieldNames),
        Str<CDS>("MasterFields", "WideString", &CDS::MasterFields),
        Int<CDS>("PacketRecords", &CDS::PacketRecords),
        Bool<CDS>("LogChanges", &CDS::LogChanges),
        RefMember<CDS, TCustomRemoteServer>("RemoteServer", "TCustomRemoteServer", &CDS::RemoteServer),
        RefMember<CDS, TConnectionBroker>("ConnectionBroker", "TConnectionBroker", &CDS::ConnectionBroker),
        Ref<CDS, TDataSetField>(
            "DataSetField", "TDataSetField", [](const CDS& c) { return c.DataSetField(); },
            [](CDS& c, TDataSetField* f) { c.SetDataSetField(f); }),
        Ref<CDS, TDataSource>(
            "MasterSource", "TDataSource", [](const CDS& c) { return c.MasterSource(); },
            [](CDS& c, TDataSource* s) { c.SetMasterSource(s); }),
        IndexDefsProp(),
        DataProp(),
    };
    t["TDATASETPROVIDER"] = {RefMember<TDataSetProvider, TDataSet>("DataSet", "TDataSet", &TDataSetProvider::DataSet)};
    t["TDATASOURCE"] = {RefMember<TDataSource, TDataSet>("DataSet", "TDataSet", &TDataSource::DataSet)};
    t["TDISPATCHCONNECTION"] = {Str<TDispatchConnection>("ServerName", "string", &TDispatchConnection::ServerName)};
    t["TSTREAMEDCONNECTION"] = {Str<TStreamedConnection>("Host", "string", &TStreamedConnection::Host),
                                Int<TStreamedConnection>("Port", &TStreamedConnection::Port)};
    t["TCONNECTIONBROKER"] = {RefMember<TConnectionBroker, TCustomRemoteServer>("Connection", "TCustomRemoteServer",
                                                                               &TConnectionBroker::Connection)};
    t["TAGGREGATEFIELD"] = {Str<TAggregateField>("IndexName", "string", &TAggregateField::IndexName),
                            Str<TAggregateField>("Expression", "string", &TAggregateField::Expression)};
    // Entered once for the base action; apply, revert and undo get DataSet through their ancestry.
    t["TCLIENTDATASETACTION"] = {RefMember<TClientDataSetAction, TCustomClientDataSet>(
        "DataSet", "TCustomClientDataSet", &TClientDataSetAction::DataSet)};
    t["TCLIENTDATASETAPPLY"] = {Int<TClientDataSetApply>("MaxErrors", &TClientDataSetApply::MaxErrors)};
    t["TCLIENTDATASETUNDO"] = {Bool<TClientDataSetUndo>("FollowChange", &TClientDataSetUndo::FollowChange)};
    return t;
  }();
  return table;
}

}  // namespace

std::vector<const TPropInfo*> PublishedProperties(const vcl::TComponent& c) {
  std::vector<const TPropInfo*> r;
  std::vector<std::string> chain = ClassAncestry(c);
  // Ancestors' properties first, as the inspector lists them.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto found = Table().find(rtl::UpperCase(*it));
    if (found == Table().end()) continue;
    for (const TPropInfo& p : found->second) r.push_back(&p);
  }
  return r;
}

const TPropInfo* FindPropInfo(const vcl::TComponent& c, const std::string& name) {
  // The pointer leads into Table, so it outlives the temporary vector searched here. Names compare
  // without regard to case, and an ancestor's property is found before a descendant's.
  for (const TPropInfo* p : PublishedProperties(c))
    if (rtl::SameText(p->Name, name)) return p;
  return nullptr;
}

vcl::TComponent* GetObjectProp(const vcl::TComponent& c, const std::string& name) {
  // The lookup also rejects names the class does not publish. That is why the branches for
  // providers, sources, brokers and actions need not test the name: each has a single reference in
  // Table, and a second one would need a name test here.
  const TPropInfo* p = FindPropInfo(c, name);
  if (!p || !p->IsReference) return nullptr;
  // References of this layer are all held as typed members; read them back.
  if (auto* cds = dynamic_cast<const TCustomClientDataSet*>(&c)) {
    if (rtl::SameText(name, "RemoteServer")) return cds->RemoteServer;
    if (rtl::SameText(name, "ConnectionBroker")) return cds->ConnectionBroker;
    if (rtl::SameText(name, "DataSetField")) return cds->DataSetField();
    if (rtl::SameText(name, "MasterSource")) return cds->MasterSource();
  }
  if (auto* p = dynamic_cast<const TDataSetProvider*>(&c)) return p->DataSet;
  if (auto* s = dynamic_cast<const TDataSource*>(&c)) return s->DataSet;
  if (auto* b = dynamic_cast<const TConnectionBroker*>(&c)) return b->Connection;
  if (auto* a = dynamic_cast<const TClientDataSetAction*>(&c)) return a->DataSet;
  return nullptr;
}

std::string ReferenceText(const vcl::TComponent* from, const vcl::TComponent* to) {
  if (!to) return {};
  // A field belongs to its dataset; it is named by the dataset's owner.
  const vcl::TComponent* owner = to->Owner();
  if (auto* f = dynamic_cast<const TField*>(to); f && f->DataSet()) owner = f->DataSet()->Owner();
  const vcl::TComponent* fromOwner = from ? from->Owner() : nullptr;
  // Both owners must exist and differ before the name is qualified. A field CityField whose
  // dataset sits on DataModule1 shows as DataModule1.CityField from another form, and as CityField
  // from a component of DataModule1 itself.
  if (owner && fromOwner && owner != fromOwner) return owner->Name + "." + to->Name;
  return to->Name;
}

namespace {
// The class's published properties as the form reader sets them: a list
// arrives as its lines, a reference as the component the reader found.
std::vector<vcl::TFormProperty> FormProperties(const std::string& className) {
  std::vector<vcl::TFormProperty> r;
  std::vector<std::string> chain = ClassAncestry(className);
  for (const std::string& cls : chain) {
    auto found = Table().find(rtl::UpperCase(cls));
    if (found == Table().end()) continue;
    for (const TPropInfo& p : found->second) {
      // Points into the static table and not at a local copy, so the lambda may keep it after this
      // function returns.
      const TPropInfo* info = &p;
      r.push_back({p.Name,
                   [info](vcl::TComponent& c, const vcl::TFormValue& v) {
                     std::string text;
                     if (v.Kind == vcl::TFormValue::List) {
                       // Each line gets its break back, since the setters take a list as one text
                       // and split it again with Lines.
                       for (const std::string& line : v.AsStrings()) text += line + "\n";
                     } else {
                       text = v.Text;
                     }
                     vcl::TComponent* target = v.Component;
                     try {
                       // The reader has already found the component, so this resolver ignores the
                       // name and returns it. The text still matters, because a reference setter
                       // takes empty text as a request to clear the property.
                       info->Set(c, text, [target](const std::string&) { return target; });
                     } catch (const rtl::Exception& e) {
                       v.Fail(e.Message);
                     }
                   },
                   p.IsReference});
    }
  }
  return r;
}
}  // namespace

// Must run before a form that names these classes is read. The macro turns one class name into the
// registered name, the type to create and the ancestry that FormProperties walks, so the three
// cannot drift apart. Base classes are not registered themselves; their properties arrive through
// the lists of their descendants.
void RegisterFormClasses() {
#define DB_CLASS(T)                                                                                 \
  vcl::RegisterComponentClass(                                                                      \
      #T, [](vcl::TComponent* o) -> vcl::TComponent* { return new T(o); }, FormProperties(#T))
  DB_CLASS(TClientDataSet);
  DB_CLASS(TDataSetProvider);
  DB_CLASS(TDataSource);
  DB_CLASS(TDispatchConnection);
  DB_CLASS(TStreamedConnection);
  DB_CLASS(TConnectionBroker);
  DB_CLASS(TClientDataSetApply);
  DB_CLASS(TClientDataSetRevert);
  DB_CLASS(TClientDataSetUndo);
#undef DB_CLASS
}

}  // namespace db
