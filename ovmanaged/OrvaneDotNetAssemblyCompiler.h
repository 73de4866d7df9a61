// The managed Pascal personality's assembly reference: whether the
// assembly's compiled units are linked in or the assembly is used as a
// package, and, for an assembly this personality produced, its package name.
#pragma once
#include "platform/host/CustomProject.h"

namespace ovmanaged {

inline constexpr const char* OrvaneAssemblyContainerId = "OrvaneDotNetAssemblyCompiler";

class TOrvaneAssemblyFileEntry : public host::TAssemblyFileEntry {
public:
  explicit TOrvaneAssemblyFileEntry(std::string fileName)
      : host::TAssemblyFileEntry(std::move(fileName), OrvaneAssemblyContainerId) {}
  bool LinkUnits = false;
  bool IsOrvaneAssembly = false;
  std::string OrvanePackageName;
  // "LinkUnits" as a Boolean; a text that is no Boolean leaves the flag as it is.
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
};

// The entry kind "OrvaneAssembly" of project files, for the registering package.
void RegisterOrvaneAssemblyEntries();
void UnRegisterOrvaneAssemblyEntries();

}  // namespace ovmanaged
