// The ovcomplus package's entry: its units in dependency order.
#include "ovcomplus/PasEntReg.h"
#include "ovcomplus/PasMts.h"
#include "ovcomplus/PasMtsRdm.h"
#include "platform/host/Package.h"

RTL_DECLARE_RESOURCE_TABLE(ovcomplus)

IDE_PACKAGE_ENTRY {
  namespace oc = ovcomplus;
  // Static, because the returned info has to outlive this call and is built from this table.
  // PasRDM keeps no unit-level state, so its row has no hooks; PasMts alone also needs the IDE
  // registration step.
  static const host::TPackageUnit units[] = {
      {"PasMtsRdm", oc::PasMtsRdm::Initialize, oc::PasMtsRdm::Finalize, nullptr, nullptr, nullptr},
      {"PasMts", oc::PasMts::Initialize, oc::PasMts::Finalize, nullptr, oc::PasMts::IDERegister, nullptr},
      {"PasRDM", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"PasEntReg", oc::PasEntReg::Initialize, oc::PasEntReg::Finalize, nullptr, nullptr, nullptr},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("ovcomplus", units, rtl::resources::ovcomplus());
  return &info;
}
