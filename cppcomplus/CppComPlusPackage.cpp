// The cppcomplus package's entry: its units in dependency order.
#include "cppcomplus/CppEntCmd.h"
#include "cppcomplus/CppEntReg.h"
#include "cppcomplus/nmrmts.h"
#include "platform/host/Package.h"

RTL_DECLARE_RESOURCE_TABLE(cppcomplus)

IDE_PACKAGE_ENTRY {
  namespace cc = cppcomplus;
  // Units without functions are still listed by name. The table and the info below are static
  // because the address of info is returned and has to stay valid after this function ends.
  static const host::TPackageUnit units[] = {
      {"CppEntCrtrs", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"NmrMtsRdm", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"CppEntCmd", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"nmrmts", nullptr, cc::nmrmts::Finalize, nullptr, cc::nmrmts::IDERegister, nullptr},
      {"CppEntReg", cc::CppEntReg::Initialize, cc::CppEntReg::Finalize, nullptr, nullptr, nullptr},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("cppcomplus", units, rtl::resources::cppcomplus());
  return &info;
}
