// The formbridge package: the VCL for .NET form designer bridge.
#include "formbridge/DotNetDesigner.h"
#include "platform/host/Package.h"

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"DotNetDesigner", nullptr, formbridge::FinalizeDesigner, nullptr, formbridge::IDERegister,
       formbridge::InitializeDesigner},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("formbridge", units);
  return &info;
}

// The designer stub, for the host's designer framework (nil before
// InitializeDesigner ran); the reference stays the package's.
extern "C" __attribute__((visibility("default"))) com::IInterface* Designer() {
  return formbridge::Designer().get();
}
