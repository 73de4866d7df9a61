// The svcdesign package's entry: its units in dependency order with their
// start-up, shut-down and registration procedures.
#include "platform/host/Package.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/ide/InvokableWizard.h"
#include "svcdesign/ide/SOAPDmX.h"
#include "svcdesign/ide/SOAPReg.h"
#include "svcdesign/ide/SOAPWiz.h"
#include "svcdesign/ide/UDDIBrow_Unit1.h"
#include "svcdesign/ide/WSDLWizCpp.h"
#include "svcdesign/ide/WebServImp.h"
#include "svcdesign/ide/soapdesconst.h"

// Declares the table that is handed to MakePackageInfo below.
RTL_DECLARE_RESOURCE_TABLE(svcdesign)

IDE_PACKAGE_ENTRY {
  namespace sd = svcdesign;
  // A row holds the unit name, then its start-up, shut-down and registration procedures, with
  // nullptr where there is none; the last two slots are empty in all rows. SOAPWiz may stand
  // before InvokableWizard because it needs that unit only when its wizard is executed, not while
  // registering.
  static const host::TPackageUnit units[] = {
      // The importer's globals: default options, return-part names, reserved names.
      {"WSDLImporter", sd::InitializeWSDLImporter, sd::FinalizeWSDLImporter, nullptr, nullptr, nullptr},
      {"soapdesconst", nullptr, sd::DoneSoapDesConst, sd::RegisterHelpTopics, nullptr, nullptr},
      {"GenWizard", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"ImportOptDlg", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"WSDLBindForm", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"WSDLWizCpp", nullptr, nullptr, sd::Register, nullptr, nullptr},
      {"SOAPReg", nullptr, sd::SOAPReg::Finalize, sd::SOAPReg::Register, nullptr, nullptr},
      {"WebServiceCrtrs", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"WebServImp", sd::WebServImp::Initialize, sd::WebServImp::Finalize, nullptr, nullptr, nullptr},
      {"SOAPWiz", nullptr, nullptr, sd::SOAPWiz::Register, nullptr, nullptr},
      {"SOAPDmX", nullptr, sd::SOAPDmX::Finalize, sd::SOAPDmX::Register, nullptr, nullptr},
      {"InvokableWizard", nullptr, nullptr, sd::InvokableWizard::Register, nullptr, nullptr},
      // Offers the registry browser to the import dialog's "Search UDDI".
      {"UDDIBrow_Unit1", sd::InitializeUDDIBrow, sd::FinalizeUDDIBrow, nullptr, nullptr, nullptr},
  };
  // Both objects are static because the function returns the address of info, which must stay
  // valid after the call. They are built on the first call, and later calls return the same
  // object.
  static const host::TPackageInfo info = host::MakePackageInfo("svcdesign", units, rtl::resources::svcdesign());
  return &info;
}
