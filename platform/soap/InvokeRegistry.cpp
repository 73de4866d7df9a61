/*
 * Maps (namespace, name) pairs to run-time types and back. Entries stay in a vector in
 * registration order, a hash index holds the position of each pair, and a list of known namespaces
 * ends hopeless lookups before a key is built. The constructor loads the runtime's own types
 * through RegisterXSClass, the same way later callers add theirs. Registration changes these
 * containers without a lock, so it must not run while another thread looks something up.
 */
#include "platform/soap/InvokeRegistry.h"
#include <algorithm>

namespace soap {

// A name's position is its ordinal, so the order must follow the enumeration.
const std::vector<std::string>& SerializationOptionNames() {
  static const std::vector<std::string> names = {"xoHolderClass", "xoAttributeOnLastMember", "xoInlineArrays",
                                                 "xoLiteralParam", "xoSimpleTypeWrapper"};
  return names;
}

std::string SerializationOptionName(int ordinal) {
  const auto& n = SerializationOptionNames();
  // The range is checked while the ordinal is still signed; cast first, -1 would become a huge
  // index.
  return ordinal >= 0 && ordinal < static_cast<int>(n.size()) ? n[static_cast<size_t>(ordinal)] : std::string();
}

// The object is static, so each call gives the same address. The registry tells types apart by
// address.
PTypeInfo SerializationOptionTypeInfo() {
  static const TTypeInfo info("TSerializationOption", tkEnumeration, nullptr, "InvokeRegistry",
                              SerializationOptionNames());
  return &info;
}

std::string SerializationOptionsToStr(TSerializationOptions options, std::string_view separator) {
  std::string r;
  // Walking the ordinals fixes the order: a set of xoInlineArrays and xoHolderClass gives
  // "xoHolderClass,xoInlineArrays" however it was filled.
  for (int i = 0; i < SerializationOptionCount; ++i) {
    if (!options.Contains(static_cast<TSerializationOption>(i))) continue;
    if (!r.empty()) r += separator;
    r += SerializationOptionName(i);
  }
  return r;
}

bool TRemRegEntry::IsRemotableXS() const {
  return ClassType && ClassType->InheritsFrom(TRemotableXSTypeInfo());
}

std::string TRemotableClassRegistry::Key(std::string_view uri, std::string_view name) {
  std::string k(uri);
  // The control character keeps pairs apart: without it ("ab", "c") and ("a", "bc") would share
  // the key "abc".
  k += '\x1f';
  k += name;
  return k;
}

TRemotableClassRegistry::TRemotableClassRegistry() {
  // The nillable wrappers: scalar-registered TRemotableXS classes standing
  // for the simple types of the current XML Schema namespace.
  static const std::pair<const char*, const char*> wrappers[] = {
      {"TXSString", "string"},           {"TXSBoolean", "boolean"},
      {"TXSInteger", "int"},             {"TXSLong", "long"},
      {"TXSShort", "short"},             {"TXSByte", "byte"},
      {"TXSUnsignedInt", "unsignedInt"}, {"TXSUnsignedShort", "unsignedShort"},
      {"TXSUnsignedByte", "unsignedByte"}, {"TXSUnsignedLong", "unsignedLong"},
      {"TXSFloat", "float"},             {"TXSDouble", "double"},
      {"TXSBase64Binary", "base64Binary"},
  };
  for (const auto& [cls, xs] : wrappers)
    RegisterXSClass(FindPredefinedTypeInfo(cls), XMLSchemaNameSpace, xs, {}, true);
  // Classes that are the types themselves.
  static const std::pair<const char*, const char*> classes[] = {
      {"TXSDateTime", "dateTime"}, {"TXSDate", "date"},         {"TXSTime", "time"},
      {"TXSDuration", "duration"}, {"TXSDecimal", "decimal"},
  };
  for (const auto& [cls, xs] : classes)
    RegisterXSClass(FindPredefinedTypeInfo(cls), XMLSchemaNameSpace, xs, {}, true);
  RegisterXSClass(TSOAPAttachmentTypeInfo(), SOAPRuntimeTypesNamespace, "TSOAPAttachment");
  RegisterXSClass(TXMLDataTypeInfo(), SOAPRuntimeTypesNamespace, "TXMLData");
}

void TRemotableClassRegistry::RegisterXSClass(PTypeInfo cls, std::string_view uri, std::string_view name,
                                              std::string_view extName, bool isScalar) {
  // Ignoring a null type here means that no stored entry has an empty ClassType.
  if (!cls) return;
  TRemRegEntry e;
  e.ClassType = cls;
  e.URI = uri;
  e.Name = name.empty() ? cls->Name() : std::string(name);
  e.ExtName = extName;
  e.IsScalar = isScalar;
  std::string k = Key(e.URI, e.Name);
  auto it = FIndex.find(k);
  if (it != FIndex.end()) {
    // Registering a pair again replaces the entry in its slot, so the index stays right. The
    // options are carried over because the new entry starts with none and would wipe what
    // RegisterSerializeOptions had set.
    e.Options = FEntries[it->second].Options;
    FEntries[it->second] = std::move(e);
    return;
  }
  // The size before the push is the new entry's position. The namespace has to be copied before
  // the entry is moved from in the last step.
  FIndex.emplace(std::move(k), FEntries.size());
  if (std::find(FURIs.begin(), FURIs.end(), e.URI) == FURIs.end()) FURIs.push_back(e.URI);
  FEntries.push_back(std::move(e));
}

void TRemotableClassRegistry::RegisterXSInfo(PTypeInfo info, std::string_view uri, std::string_view name,
                                             std::string_view extName) {
  RegisterXSClass(info, uri, name, extName, false);
}

// A type can be registered under several pairs, so each of its entries is updated. A type without
// an entry is passed over silently: register it first, then set its options.
void TRemotableClassRegistry::RegisterSerializeOptions(PTypeInfo info, TSerializationOptions options) {
  for (TRemRegEntry& e : FEntries)
    if (e.ClassType == info) e.Options = options;
}

// The pointer leads into the vector, and adding an entry can move the storage, so do not keep it
// across a registration.
const TRemRegEntry* TRemotableClassRegistry::FindEntry(std::string_view uri, std::string_view name) const {
  if (std::find(FURIs.begin(), FURIs.end(), uri) == FURIs.end()) return nullptr;
  auto it = FIndex.find(Key(uri, name));
  return it == FIndex.end() ? nullptr : &FEntries[it->second];
}

const TRemRegEntry* TRemotableClassRegistry::FindXSWrapper(std::string_view uri, std::string_view name) const {
  const TRemRegEntry* e = FindEntry(uri, name);
  return e && e->IsScalar && e->IsRemotableXS() ? e : nullptr;
}

PTypeInfo TRemotableClassRegistry::URIToInfo(std::string_view uri, std::string_view name) const {
  const TRemRegEntry* e = FindEntry(uri, name);
  return e ? e->ClassType : nullptr;
}

// When the type is not found, uri and name keep what the caller had in them.
bool TRemotableClassRegistry::InfoToURI(PTypeInfo info, std::string& uri, std::string& name) const {
  for (const TRemRegEntry& e : FEntries)
    if (e.ClassType == info) {
      uri = e.URI;
      name = e.Name;
      return true;
    }
  return false;
}

// The first entry of the type decides. A type that is not registered gets the empty set, just like
// one without options.
TSerializationOptions TRemotableClassRegistry::SerializeOptions(PTypeInfo info) const {
  for (const TRemRegEntry& e : FEntries)
    if (e.ClassType == info) return e.Options;
  return {};
}

TRemotableClassRegistry& RemClassRegistry() {
  static TRemotableClassRegistry registry;
  return registry;
}

PTypeInfo XSDToTypeInfo(std::string_view ns, std::string_view name) {
  // The built-in table is asked first, so a registration under the same pair cannot change what a
  // built-in type maps to.
  if (PTypeInfo info = XSBuiltInTypeInfo(ns, name)) return info;
  // Scalar-registered classes are nillable wrappers of a simple type, not
  // the type itself.
  if (const TRemRegEntry* e = RemClassRegistry().FindEntry(ns, name); e && !e->IsScalar) return e->ClassType;
  return nullptr;
}

}  // namespace soap
