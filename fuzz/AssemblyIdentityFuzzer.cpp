// Reads an assembly's identity from arbitrary bytes: it must answer or raise
// the format error, and never read outside the bytes.
#include <cstddef>
#include <cstdint>
#include "platform/dotnet/AssemblyIdentity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    dotnet::TAssemblyIdentity id = dotnet::ReadAssemblyIdentity(data, size);
    (void)id.DisplayName();
  } catch (const dotnet::EAssemblyFormatError&) {
  }
  return 0;
}
