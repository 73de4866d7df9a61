// What the C# and Visual Basic module-regions objects share: a module's
// link to the code model (its tools-API module and file symbols) and the
// conversion of the code model's errors and regions into the editor's.
// Every query and the forgetting run under one recursive lock, since the
// code model may call back into the module on the same thread.
#pragma once
#include <mutex>
#include <string>
#include "platform/host/CodeInsight.h"
#include "platform/host/Varnel_studio_toolsapi_tlb.h"

namespace dotnetlang {

class TCodeModelLink {
public:
  explicit TCodeModelLink(host::TSourceModule& module);
  // Forgets the module and the symbols (the module is going).
  void Forget();
  // C#: the module's own errors when it keeps them, else the code model's.
  host::TOTAErrors Errors(const std::string& fileName, bool askModule);
  host::TOTARegions Regions(const std::string& fileName);
  com::IPtr<host::IOTAModule> Module();

private:
  // The file symbols, taken once; none without a module.
  com::IPtr<host::IFileSymbols> Symbols();
  std::string FileNameFor(const std::string& fileName);

  std::recursive_mutex FLock;
  host::TSourceModule* FSourceModule;
  com::IPtr<host::IOTAModule> FModule;
  com::IPtr<host::IFileSymbols> FSymbols;
};

// The editor's character index of a code-model column (1-based): column
// 0 and below give 0.
int16_t CharIndexOf(int32_t column);
// The records of a code-model array (nil reads as none); the array must be
// one-dimensional records of the expected type.
host::TOTAErrors ErrorsFromArray(com::SAFEARRAY* psa);
host::TOTARegions RegionsFromArray(com::SAFEARRAY* psa);

}  // namespace dotnetlang
