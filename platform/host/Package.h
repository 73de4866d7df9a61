// The package entry point: what a package shared object tells the host.
//
// A package exports one C function, IdePackageInfo, answering a constant
// description: its units in dependency order, each with optional
// initialization, finalization and registration procedures, and the table of
// its embedded resources. The host runs the initializations on load, then the
// registration procedures, and the finalizations in reverse order on unload;
// a package does no work in static constructors.
//
//   IDE_PACKAGE_ENTRY {
//     static const host::TPackageUnit units[] = {
//         {"WSDLImp", WSDLImpInit, WSDLImpDone, nullptr, nullptr, nullptr},
//         {"SvcReg", nullptr, nullptr, SvcReg::Register, nullptr, nullptr},
//     };
//     static const host::TPackageInfo info = host::MakePackageInfo(
//         "svcdesign", units, rtl::resources::svcdesign());
//     return &info;
//   }
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/com/Interfaces.h"
#include "platform/rtl/Resources.h"

namespace host {

using TUnitProc = void (*)();
// Called back by the designer framework with the host's design environment.
using TDesignerProc = void (*)(com::IInterface* environment);

struct TPackageUnit {
  const char* Name;
  TUnitProc Initialization;  // each of these may be nil
  TUnitProc Finalization;
  TUnitProc Register;
  TUnitProc IDERegister;
  // Not run at load: the package hands it to the designer framework from
  // IDERegister; the host finds it here by unit name when it needs it.
  TDesignerProc InitializeDesigner;
};

// Raised when a package's layout no longer matches the host's.
constexpr uint32_t PackageInfoVersion = 1;

struct TPackageInfo {
  uint32_t Version;  // PackageInfoVersion the package was built against
  const char* Name;
  const TPackageUnit* Units;
  size_t UnitCount;
  const rtl::TResourceTable* Resources;  // may be nil
};

template <size_t N>
constexpr TPackageInfo MakePackageInfo(const char* name, const TPackageUnit (&units)[N],
                                       const rtl::TResourceTable* resources = nullptr) {
  return TPackageInfo{PackageInfoVersion, name, units, N, resources};
}

using TPackageEntry = const TPackageInfo* (*)();
constexpr const char* PackageEntryName = "IdePackageInfo";

}  // namespace host

// Opens the definition of a package's entry point.
#define IDE_PACKAGE_ENTRY \
  extern "C" __attribute__((visibility("default"))) const ::host::TPackageInfo* IdePackageInfo()
