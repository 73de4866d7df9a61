// The dsetdesign package's entry: its units in dependency order.
#include "dsetdesign/CDSEdit.h"
#include "dsetdesign/LQrlReg.h"
#include "platform/db/DBRtti.h"
#include "platform/host/Package.h"

RTL_DECLARE_RESOURCE_TABLE(dsetdesign)

namespace {
// The form reader learns the database classes, so that forms holding them
// (and the actions module) can be read.
void InitializeDBClasses() { db::RegisterFormClasses(); }
}  // namespace

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"DBClient", InitializeDBClasses, nullptr, nullptr, nullptr, nullptr},
      {"DBClientActnRes", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"CDSEdit", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"LQrlReg", nullptr, nullptr, dsetdesign::Register, nullptr, nullptr},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("dsetdesign", units, rtl::resources::dsetdesign());
  return &info;
}
