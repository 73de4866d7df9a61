/*
 * Keeps the runtime type descriptors for a fixed list of predefined types and maps XML Schema type
 * names onto them. Two lookup structures are built on first use: the first creates and owns the
 * descriptors, and the second resolves the rows of the schema table to pointers into the first. A
 * schema lookup turns the namespace into a version bit, joins it to the local name and searches
 * the second structure, so a name can be known under one namespace and absent under another.
 * Runtime names are matched without regard to case, schema names exactly. A failed lookup gives
 * nullptr, whereas a table row naming an undeclared runtime type throws while the structures are
 * being built.
 */
#include "platform/soap/XSBuiltIns.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace soap {

namespace {

// Folds byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values other than EOF, which a plain char above 127 could become.
std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

// Row of the predefined-type list: name, kind, parent (by name, earlier row), unit.
struct TPredefRow {
  const char* Name;
  TTypeKind Kind;
  // Null for a row without a parent. TByteDynArray puts Byte here, so the column also carries an
  // array's element type and not just a class's ancestor.
  const char* Parent;
  const char* Unit;
};

// Order matters, because the rows are resolved in one pass. TXSDate needs TRemotableXS, which
// needs TRemotable, then TPersistent, then TObject, and each of these stands above the row that
// uses it. Names must also differ by more than case, since the index key is lowercased.
const TPredefRow kPredefined[] = {
    // Scalars.
    {"Integer", tkInteger, nullptr, "System"},
    {"Cardinal", tkInteger, nullptr, "System"},
    {"ShortInt", tkInteger, nullptr, "System"},
    {"SmallInt", tkInteger, nullptr, "System"},
    {"Word", tkInteger, nullptr, "System"},
    {"Byte", tkInteger, nullptr, "System"},
    {"Int64", tkInt64, nullptr, "System"},
    {"UInt64", tkInt64, nullptr, "System"},
    {"Boolean", tkEnumeration, nullptr, "System"},
    {"Single", tkFloat, nullptr, "System"},
    {"Double", tkFloat, nullptr, "System"},
    {"Extended", tkFloat, nullptr, "System"},
    {"Currency", tkFloat, nullptr, "System"},
    {"TDateTime", tkFloat, nullptr, "System"},
    {"AnsiChar", tkChar, nullptr, "System"},
    {"Char", tkWChar, nullptr, "System"},
    {"AnsiString", tkLString, nullptr, "System"},
    {"WideString", tkWString, nullptr, "System"},
    {"string", tkUString, nullptr, "System"},
    {"Variant", tkVariant, nullptr, "System"},
    // Dynamic arrays.
    {"TByteDynArray", tkDynArray, "Byte", "Types"},
    // Classes.
    {"TObject", tkClass, nullptr, "System"},
    {"TPersistent", tkClass, "TObject", "Classes"},
    {"TRemotable", tkClass, "TPersistent", "InvokeRegistry"},
    {"TSOAPHeader", tkClass, "TRemotable", "InvokeRegistry"},
    {"TRemotableXS", tkClass, "TRemotable", "InvokeRegistry"},
    {"TSOAPAttachment", tkClass, "TRemotable", "SOAPAttachment"},
    {"TXMLData", tkClass, "TRemotable", "XSBuiltIns"},
    {"TXSDateTime", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSDate", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSTime", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSDuration", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSDecimal", tkClass, "TRemotableXS", "XSBuiltIns"},
    // Nillable wrappers of scalar types.
    {"TXSString", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSBoolean", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSInteger", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSLong", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSShort", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSByte", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSUnsignedInt", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSUnsignedShort", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSUnsignedByte", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSUnsignedLong", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSFloat", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSDouble", tkClass, "TRemotableXS", "XSBuiltIns"},
    {"TXSBase64Binary", tkClass, "TRemotableXS", "XSBuiltIns"},
};

struct TPredefined {
  // Sole owner of the descriptors. They are held by unique_ptr so that their addresses stay the
  // same when the vector grows; List and ByLowerName keep raw pointers to them.
  std::vector<std::unique_ptr<TTypeInfo>> Store;
  std::vector<PTypeInfo> List;
  std::unordered_map<std::string, PTypeInfo> ByLowerName;

  TPredefined() {
    for (const TPredefRow& r : kPredefined) {
      PTypeInfo parent = nullptr;
      // The constructor's at() throws std::out_of_range when the parent is missing or sits in a
      // later row, so a misplaced row fails at first use instead of producing a type with no
      // parent.
      if (r.Parent) parent = ByLowerName.at(Lower(r.Parent));
      std::vector<std::string> names;
      // Boolean is the only enumeration row, and so the only one that passes value names; the
      // others pass an empty list.
      if (std::string_view(r.Name) == "Boolean") names = {"False", "True"};
      Store.push_back(std::make_unique<TTypeInfo>(r.Name, r.Kind, parent, r.Unit, std::move(names)));
      List.push_back(Store.back().get());
      // On a duplicate key emplace keeps the first entry, so a repeated name would appear twice in
      // List but be found only as its first row.
      ByLowerName.emplace(Lower(r.Name), Store.back().get());
    }
  }
  static const TPredefined& Get() {
    // Built on the first call, once even with concurrent callers. If the constructor throws,
    // nothing is kept and the next call tries again.
    static const TPredefined instance;
    return instance;
  }
};

// clang-format off
const std::vector<TXSTypeMapping> kXSTable = {
    // Strings and string-valued types.
    {"string",             xvAll,        "AnsiString"},
    {"normalizedString",   xvAll,        "AnsiString"},
    {"token",              xvAll,        "AnsiString"},
    {"language",           xvAll,        "AnsiString"},
    {"Name",               xvAll,        "AnsiString"},
    {"NCName",             xvAll,        "AnsiString"},
    {"NMTOKEN",            xvAll,        "AnsiString"},
    {"NMTOKENS",           xvAll,        "AnsiString"},
    {"ID",                 xvAll,        "AnsiString"},
    {"IDREF",              xvAll,        "AnsiString"},
    {"IDREFS",             xvAll,        "AnsiString"},
    {"ENTITY",             xvAll,        "AnsiString"},
    {"ENTITIES",           xvAll,        "AnsiString"},
    {"NOTATION",           xvAll,        "AnsiString"},
    {"QName",              xvAll,        "AnsiString"},
    {"anyURI",             xvAll,        "AnsiString"},
    {"uriReference",       xv1999 | xv2000, "AnsiString"},
    {"hexBinary",          xvAll,        "AnsiString"},
    {"gYearMonth",         xvAll,        "AnsiString"},
    {"gMonthDay",          xvAll,        "AnsiString"},
    // Integers.
    {"int",                xvAll,        "Integer"},
    {"integer",            xvAll,        "Int64"},
    {"long",               xvAll,        "Int64"},
    {"short",              xvAll,        "SmallInt"},
    {"byte",               xvAll,        "ShortInt"},
    {"unsignedInt",        xvAll,        "Cardinal"},
    {"unsignedShort",      xvAll,        "Word"},
    {"unsignedByte",       xvAll,        "Byte"},
    {"unsignedLong",       xvAll,        "UInt64"},
    {"nonNegativeInteger", xvAll,        "Int64"},
    {"positiveInteger",    xvAll,        "Int64"},
    {"nonPositiveInteger", xvAll,        "Int64"},
    {"negativeInteger",    xvAll,        "Int64"},
    {"gYear",              xvAll,        "Integer"},
    {"gMonth",             xvAll,        "Integer"},
    {"gDay",               xvAll,        "Integer"},
    // Others.
    {"boolean",            xvAll,        "Boolean"},
    {"float",              xvAll,        "Single"},
    {"double",             xvAll,        "Double"},
    {"decimal",            xvAll,        "TXSDecimal"},
    {"dateTime",           xvAll,        "TXSDateTime"},
    {"timeInstant",        xv1999 | xv2000, "TXSDateTime"},
    {"date",               xvAll,        "TXSDate"},
    {"time",               xvAll,        "TXSTime"},
    {"duration",           xvAll,        "TXSDuration"},
    {"timeDuration",       xv1999 | xv2000, "TXSDuration"},
    {"recurringDuration",  xv1999 | xv2000, "TXSDuration"},
    {"base64Binary",       xvAll,        "TByteDynArray"},
    {"binary",             xv1999 | xv2000, "TByteDynArray"},
    {"base64",             xvSoapEnc,    "TByteDynArray"},
    {"anyType",            xvAllSchemas, "Variant"},
    {"anySimpleType",      xvAllSchemas, "Variant"},
    {"ur-type",            xv1999,       "Variant"},
};
// clang-format on

struct TXSIndex {
  // key: version bit + ':' + local name (names are case-sensitive in XML)
  std::unordered_map<std::string, PTypeInfo> Map;
  TXSIndex() {
    const TPredefined& p = TPredefined::Get();
    for (const TXSTypeMapping& m : kXSTable) {
      // Every runtime name used in kXSTable must have a row in kPredefined, or at() throws here.
      // For "decimal" the key is "txsdecimal", which finds the TXSDecimal descriptor.
      PTypeInfo info = p.ByLowerName.at(Lower(m.RuntimeName));
      // One entry is added per version bit set in the row: "uriReference", marked xv1999 | xv2000,
      // gets two entries pointing to the same AnsiString descriptor and none for xv2001.
      for (unsigned bit : {xv1999, xv2000, xv2001, xvSoapEnc})
        if (m.Versions & bit) Map.emplace(std::to_string(bit) + ":" + m.XSName, info);
    }
  }
  static const TXSIndex& Get() {
    static const TXSIndex instance;
    return instance;
  }
};

// Gives a single bit, never a combination, because the result becomes the key prefix. The
// comparison is exact, and 0 means the namespace is not one of the four.
unsigned VersionOf(std::string_view ns) {
  if (ns == SXMLSchemaURI_2001) return xv2001;
  if (ns == SXMLSchemaURI_2000_10) return xv2000;
  if (ns == SXMLSchemaURI_1999) return xv1999;
  if (ns == SSoapEncodingURI) return xvSoapEnc;
  return 0;
}

}  // namespace

const std::vector<std::string>& XMLSchemaNamespaces() {
  static const std::vector<std::string> list = {std::string(SXMLSchemaURI_1999), std::string(SXMLSchemaURI_2000_10),
                                                std::string(SXMLSchemaURI_2001)};
  return list;
}

// The SOAP encoding namespace is not accepted here although XSBuiltInTypeInfo resolves names in
// it, so a false result does not mean that a lookup there would fail. Keep the set in step with
// XMLSchemaNamespaces.
bool IsXMLSchemaNamespace(std::string_view ns) {
  return ns == SXMLSchemaURI_2001 || ns == SXMLSchemaURI_2000_10 || ns == SXMLSchemaURI_1999;
}

bool IsRuntimeTypesNamespace(std::string_view ns) {
  return ns == SURNTypesNamespace || ns == SOAPRuntimeTypesNamespace;
}

// Ignores case, so "ansistring" and "AnsiString" give the same pointer. The descriptor belongs to
// the static store; callers must not delete it.
PTypeInfo FindPredefinedTypeInfo(std::string_view runtimeName) {
  const auto& m = TPredefined::Get().ByLowerName;
  auto it = m.find(Lower(runtimeName));
  return it == m.end() ? nullptr : it->second;
}

const std::vector<PTypeInfo>& PredefinedTypeInfos() { return TPredefined::Get().List; }

// This and the accessors below look the name up on each call. Renaming or removing a row in
// kPredefined would make the matching accessor return nullptr without any compile error.
PTypeInfo AnsiStringTypeInfo() { return FindPredefinedTypeInfo("AnsiString"); }
PTypeInfo WideStringTypeInfo() { return FindPredefinedTypeInfo("WideString"); }
PTypeInfo NativeStringTypeInfo() { return FindPredefinedTypeInfo("string"); }
PTypeInfo TRemotableTypeInfo() { return FindPredefinedTypeInfo("TRemotable"); }
PTypeInfo TRemotableXSTypeInfo() { return FindPredefinedTypeInfo("TRemotableXS"); }
PTypeInfo TSOAPAttachmentTypeInfo() { return FindPredefinedTypeInfo("TSOAPAttachment"); }
PTypeInfo TXMLDataTypeInfo() { return FindPredefinedTypeInfo("TXMLData"); }

// Several schema names share one runtime type ("string" and "token" both give AnsiString), so
// searching the rows by RuntimeName can match more than one.
const std::vector<TXSTypeMapping>& XSTypeTable() { return kXSTable; }

// With the 2001 namespace "dateTime" gives TXSDateTime, while "timeInstant" gives nullptr because
// its row covers only 1999 and 2000, and "DateTime" fails on case. Schema "string" gives
// AnsiString; the TXSString wrapper is reached only through the predefined list or by its runtime
// name.
PTypeInfo XSBuiltInTypeInfo(std::string_view ns, std::string_view name) {
  unsigned v = VersionOf(ns);
  if (!v) return nullptr;
  const auto& m = TXSIndex::Get().Map;
  auto it = m.find(std::to_string(v) + ":" + std::string(name));
  return it == m.end() ? nullptr : it->second;
}

}  // namespace soap
