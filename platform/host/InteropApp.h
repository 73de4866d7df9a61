// The host's .NET add-in list and its tools-API extensions.
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"

namespace host {

// An IDE add-in assembly a package names; the host finds it in its own
// folder or the package's (see DotNetUtils.h) and keeps the registration
// with the package. Path is empty when it was not found.
struct TIDEAddIn {
  std::string AssemblyName;
  std::string Path;
};
__attribute__((noinline)) void RegisterIDEAddIn(const std::string& assemblyName);
std::vector<TIDEAddIn> IDEAddIns();

// Extensions handed to the host's tools API (help handlers, ...): the index
// for RemoveOTAExtension, or -1 when the host takes none (an empty object).
int AddOTAExtension(com::IInterface* extension);
void RemoveOTAExtension(int index);
std::vector<com::IPtr<com::IInterface>> OTAExtensions();

}  // namespace host
