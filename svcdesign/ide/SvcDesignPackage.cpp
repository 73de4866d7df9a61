// The svcdesign package's entry: its units in dependency order with their
// start-up, shut-down and registration procedures.
#include "platform/host/Package.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/ide/WSDLWizCpp.h"
#include "svcdesign/ide/soapdesconst.h"

RTL_DECLARE_RESOURCE_TABLE(svcdesign)

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"WSDLImporter", svcdesign::InitializeWSDLImporter, svcdesign::FinalizeWSDLImporter, nullptr, nullptr, nullptr},
      {"soapdesconst", nullptr, svcdesign::DoneSoapDesConst, nullptr, nullptr, nullptr},
      {"GenWizard", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"ImportOptDlg", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"WSDLBindForm", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"WSDLWizCpp", nullptr, nullptr, svcdesign::Register, nullptr, nullptr},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("svcdesign", units, rtl::resources::svcdesign());
  return &info;
}
