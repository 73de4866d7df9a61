// The ovmanaged package: its units in dependency order.
#include "ovmanaged/DotNetComDebug.h"
#include "ovmanaged/DotNetCompiler.h"
#include "ovmanaged/LibDotNetOptions.h"
#include "ovmanaged/OrvaneDotNetProject.h"
#include "ovmanaged/PasDotNetComIntf.h"
#include "ovmanaged/PasDotNetReg.h"
#include "platform/host/Package.h"

// Declares the resource table that rtl::resources::ovmanaged() hands to the package information
// below.
RTL_DECLARE_RESOURCE_TABLE(ovmanaged)

IDE_PACKAGE_ENTRY {
  using namespace ovmanaged;
  // A null slot means that the unit has no routine for that step: LibDotNetOptions only
  // initializes, OrvaneDotNetProject only finalizes. Keep units after those they depend on.
  static const host::TPackageUnit units[] = {
      {"DotNetCompiler", DotNetCompilerInit, DotNetCompilerDone, nullptr, nullptr, nullptr},
      {"DotNetComDebug", DotNetComDebugInit, DotNetComDebugDone, nullptr, nullptr, nullptr},
      {"PasDotNetComIntf", PasDotNetComIntfInit, PasDotNetComIntfDone, nullptr, nullptr, nullptr},
      {"LibDotNetOptions", LibDotNetOptionsInit, nullptr, nullptr, nullptr, nullptr},
      {"OrvaneDotNetProject", nullptr, OrvaneDotNetProjectDone, nullptr, nullptr, nullptr},
      {"PasDotNetReg", PasDotNetReg::Initialization, PasDotNetReg::Finalization, nullptr, PasDotNetReg::IDERegister,
       nullptr},
  };
  // Static, like the table it is built from, because its address is returned and must outlive this
  // call.
  static const host::TPackageInfo info = host::MakePackageInfo("ovmanaged", units, rtl::resources::ovmanaged());
  return &info;
}
