// The veilhook package's entry: its units in initialization order.
#include "platform/host/Package.h"
#include "veilhook/vmkDM.h"
#include "veilhook/vmkOptsFrm.h"
#include "veilhook/vmkVarnelIDEReg.h"

RTL_DECLARE_RESOURCE_TABLE(veilhook)

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"vmkOptsFrm", veilhook::vmkOptsFrmInitialization, veilhook::vmkOptsFrmFinalization, nullptr, nullptr,
       nullptr},
      {"vmkDM", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"vmkVarnelIDEReg", nullptr, veilhook::vmkVarnelIDERegFinalization, nullptr, veilhook::IDERegister, nullptr},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("veilhook", units, rtl::resources::veilhook());
  return &info;
}
