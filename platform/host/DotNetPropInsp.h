// The object inspector's view of managed properties: a host property over an
// IInteropProperty that a managed designer hands out.
#pragma once
#include <string>
#include <vector>
#include "platform/host/InteropIntf.h"

namespace host {

// A property as the host's inspector reads and sets it.
struct IProperty : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{D793C9CB-40DE-4B46-8DEF-50ED16A5BB9A}");
  virtual std::string GetName() = 0;
  virtual std::string GetTypeName() = 0;
  virtual std::string GetValue() = 0;
  virtual void SetValue(const std::string& value) = 0;
  // TPropertyAttribute bits.
  virtual int32_t GetAttributes() = 0;
  virtual std::vector<std::string> GetValues() = 0;

protected:
  ~IProperty() = default;
};

// The host property over a managed one (the .NET inspector's conversion).
// A failing result of the managed side raises in the host operation.
com::IPtr<IProperty> InteropPropToProp(IInteropProperty* property);

// The managed property behind a host property made by InteropPropToProp;
// nil for other properties.
IInteropProperty* ManagedProperty(IProperty* property);

}  // namespace host
