// The host's helpers for .NET assemblies reached through COM.
#pragma once
#include <string>
#include <vector>
#include "platform/com/ComServ.h"

namespace host {

// Makes an object of the class from the named assembly (a bare file name
// such as "Varnel.Studio.Vcl.Design.dll"), looked for only in the host's
// folder (GetHostExeFolder) and in the folder of the package (or program)
// whose code calls, never on a search path or in the current folder. Raises
// com::EOleSysError when the assembly is missing, does not load, or refuses
// the class.
com::IPtr<com::IInterface> CreateComObjectFromAssembly(const rtl::TGUID& clsid, const std::string& assemblyName);

// The folders an assembly of the code at `address` is looked for in: the
// host's folder, then the folder of the shared object or program holding
// the address.
std::vector<std::string> AssemblyFolders(const void* address);

}  // namespace host
