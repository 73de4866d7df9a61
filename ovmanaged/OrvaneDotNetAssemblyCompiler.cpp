#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"

namespace ovmanaged {
namespace {
int gEntryKind = 0;
}

void TOrvaneAssemblyFileEntry::Read(xml::TXMLNode& node) {
  host::TAssemblyFileEntry::Read(node);
  bool v;
  if (node.HasAttribute("LinkUnits") && rtl::TryStrToBool(node.GetAttribute("LinkUnits"), v)) LinkUnits = v;
  if (node.HasAttribute("OrvaneAssembly") && rtl::TryStrToBool(node.GetAttribute("OrvaneAssembly"), v))
    IsOrvaneAssembly = v;
  if (node.HasAttribute("PackageName")) OrvanePackageName = node.GetAttribute("PackageName");
}

void TOrvaneAssemblyFileEntry::Write(xml::TXMLNode& node) const {
  host::TAssemblyFileEntry::Write(node);
  node.SetAttribute("LinkUnits", LinkUnits ? "True" : "False");
}

void RegisterOrvaneAssemblyEntries() {
  if (gEntryKind) return;
  gEntryKind = host::RegisterFileEntryKind("OrvaneAssembly", [](const std::string& fileName) {
    return std::unique_ptr<host::TCustomFileEntry>(new TOrvaneAssemblyFileEntry(fileName));
  });
}

void UnRegisterOrvaneAssemblyEntries() {
  if (gEntryKind) host::UnregisterFileEntryKind(gEntryKind);
  gEntryKind = 0;
}

}  // namespace ovmanaged
