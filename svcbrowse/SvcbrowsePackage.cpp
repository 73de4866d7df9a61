// The svcbrowse package's entry: its units in initialization order.
#include "platform/host/Package.h"
#include "svcbrowse/UDDIBrowserForm.h"

RTL_DECLARE_RESOURCE_TABLE(svcbrowse)

IDE_PACKAGE_ENTRY {
  // Only the dialog's unit has a start-up callback. It has to run before a TUDDIBrowser is built,
  // because the form reader creates controls by registered class name.
  static const host::TPackageUnit units[] = {
      {"SvcbrowseConst", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"ProxyTools", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"DiscoResultsIntf", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"WsdlParser", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"UDDIBrowserForm", svcbrowse::UDDIBrowserFormInitialization, nullptr, nullptr, nullptr, nullptr},
  };
  // Static because its address is returned and must outlive the call.
  static const host::TPackageInfo info = host::MakePackageInfo("svcbrowse", units, rtl::resources::svcbrowse());
  return &info;
}
