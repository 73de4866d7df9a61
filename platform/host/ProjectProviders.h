// What the host's managed tools API asks a .NET project for beyond its
// files: the application configuration text and the licensed controls.
// COM operations: they answer a result code and raise nothing.
#pragma once
#include <string>
#include "platform/com/ComObj.h"

namespace host {

struct IOTAProjectConfigurationProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{40A6AFE4-E560-404A-AE84-586528C8D931}");
  virtual com::HRESULT Get_ConfigurationProvider(IOTAProjectConfigurationProvider** provider) = 0;
  virtual com::HRESULT ReadProjectConfigData(std::string& text) = 0;
  virtual com::HRESULT WriteProjectConfigData(const std::string& text) = 0;
};

struct IOTAProjectLicenseProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{637694C4-B01F-48F5-A06C-FC5FDF9F0951}");
  virtual com::HRESULT Get_LicenseProvider(IOTAProjectLicenseProvider** provider) = 0;
  virtual com::HRESULT AddLicensedControl(const std::string& name) = 0;
  virtual com::HRESULT Clear() = 0;
  virtual com::HRESULT Get_LicensedControlCount(int& count) = 0;
  // E_INVALIDARG for an index outside the list.
  virtual com::HRESULT Get_Item(int index, std::string& name) = 0;
};

}  // namespace host
