// The remotable-type registry: which run-time types stand for which
// (namespace, name) pairs, and the serialization options of remotable classes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/rtl/System.h"
#include "platform/soap/TypeInfo.h"
#include "platform/soap/XSBuiltIns.h"

namespace soap {

// How a remotable class is (de)serialized. The set fits one 32-bit word
// (bit = ordinal).
enum TSerializationOption : uint8_t {
  xoHolderClass = 0,            // the class only holds the members of a wrapper element
  xoAttributeOnLastMember = 1,  // attributes belong to the last member's element
  xoInlineArrays = 2,           // arrays are written without a wrapper element
  xoLiteralParam = 3,           // a document/literal parameter wrapper
  xoSimpleTypeWrapper = 4,      // a class wrapping one simple-typed value
};
inline constexpr int SerializationOptionCount = 5;
using TSerializationOptions = rtl::TSet<TSerializationOption>;

// The member names by ordinal (SerializationOptionCount entries).
const std::vector<std::string>& SerializationOptionNames();
// The name of one option; "" for an ordinal outside the enumeration.
std::string SerializationOptionName(int ordinal);
// The type information of the enumeration, with the member names.
PTypeInfo SerializationOptionTypeInfo();
// The names of the members present, in ordinal order, joined by `separator`.
std::string SerializationOptionsToStr(TSerializationOptions options, std::string_view separator = ",");

// One entry of the namespace-and-name map.
struct TRemRegEntry {
  PTypeInfo ClassType = nullptr;  // a class, or another registered type
  std::string URI;                // namespace
  std::string Name;               // XML name
  std::string ExtName;            // external name when it differs from the run-time name
  bool IsScalar = false;          // registered as a scalar type (a nillable wrapper)
  TSerializationOptions Options;

  // True when the class descends from TRemotableXS.
  bool IsRemotableXS() const;
};

class TRemotableClassRegistry : public rtl::TObject {
public:
  TRemotableClassRegistry();

  // Adds or replaces the entry of (uri, name) for the type.
  void RegisterXSClass(PTypeInfo cls, std::string_view uri, std::string_view name, std::string_view extName = {},
                       bool isScalar = false);
  void RegisterXSInfo(PTypeInfo info, std::string_view uri, std::string_view name, std::string_view extName = {});
  void RegisterSerializeOptions(PTypeInfo info, TSerializationOptions options);

  // The map in registration order.
  const std::vector<TRemRegEntry>& URIMap() const { return FEntries; }
  int GetURICount() const { return static_cast<int>(FEntries.size()); }
  const TRemRegEntry& GetURIMap(int index) const { return FEntries.at(static_cast<size_t>(index)); }

  // The entry of (uri, name) (names compare exactly), or none.
  const TRemRegEntry* FindEntry(std::string_view uri, std::string_view name) const;
  // The entry for a scalar-registered TRemotableXS class under (uri, name), or none.
  const TRemRegEntry* FindXSWrapper(std::string_view uri, std::string_view name) const;
  // The type registered for (uri, name), or none.
  PTypeInfo URIToInfo(std::string_view uri, std::string_view name) const;
  // The first (uri, name) a type is registered under; false when it is not.
  bool InfoToURI(PTypeInfo info, std::string& uri, std::string& name) const;
  TSerializationOptions SerializeOptions(PTypeInfo info) const;

private:
  static std::string Key(std::string_view uri, std::string_view name);
  std::vector<TRemRegEntry> FEntries;
  std::unordered_map<std::string, size_t> FIndex;
  // The few namespaces registered under: most lookups (every type of an
  // imported schema) are for another one and end here without a key.
  std::vector<std::string> FURIs;
};

// The process-wide registry, filled with the runtime's own registrations on
// first use.
TRemotableClassRegistry& RemClassRegistry();
// The same registry answers the type registrations.
inline TRemotableClassRegistry& RemTypeRegistry() { return RemClassRegistry(); }

// The run-time type the runtime uses for an XML type: the built-in table for
// the XML Schema namespaces (1999, 2000/10, 2001) and the SOAP encoding
// namespace, else a registry entry that is not a scalar wrapper (e.g.
// TSOAPAttachment in SOAPRuntimeTypesNamespace); none when the runtime does
// not know the type.
PTypeInfo XSDToTypeInfo(std::string_view ns, std::string_view name);

}  // namespace soap
