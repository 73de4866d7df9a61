// The host's interop interfaces that managed design code shares with the
// host: name callbacks, properties as the .NET object inspector reads them,
// string sources and disposal. Dual (IDispatch-based); methods follow the
// COM result convention.
#pragma once
#include "platform/com/ActiveX.h"
#include "platform/com/OleAuto.h"
#include "platform/host/ManagedHost.h"

namespace host {

using com::BSTR;
using com::HRESULT;
using com::IDispatch;
using com::VARIANT_BOOL;

// Called once per name of an enumeration.
struct IInteropGetStr : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{245D43D7-10C8-4CC3-B969-C46E59873265}");
  virtual HRESULT GetStr(BSTR value) = 0;

protected:
  ~IInteropGetStr() = default;
};

// One property of the selected managed components.
struct IInteropProperty : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3E0B8C52-71D4-4A8E-9F21-6C5D0A7B1E43}");
  virtual HRESULT GetName(BSTR* name) = 0;
  // The property's type as the managed side names it ("String", "Int32", "Boolean", ...).
  virtual HRESULT GetTypeName(BSTR* typeName) = 0;
  // The value as the inspector shows it; empty when the selected components differ.
  virtual HRESULT GetValue(BSTR* value) = 0;
  // Sets the value (text) on every selected component.
  virtual HRESULT SetValue(BSTR value) = 0;
  // TPropertyAttribute bits (paReadOnly, paValueList, ...).
  virtual HRESULT GetAttributes(int32_t* attributes) = 0;
  // The values a drop-down offers, as a SAFEARRAY of strings (nil for none).
  virtual HRESULT GetValues(com::SAFEARRAY** values) = 0;

protected:
  ~IInteropProperty() = default;
};

// Called once per property of a delivery.
struct IInteropGetProp : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4F772378-876C-49D1-8EAE-273CCAAEBD58}");
  virtual HRESULT GetProp(IInteropProperty* property) = 0;

protected:
  ~IInteropGetProp() = default;
};

// A list of strings handed over by reference.
struct IInteropStrings : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{9A4C2E17-5B83-4D60-A1F9-2E7B3C8D0F56}");
  virtual HRESULT GetCount(int32_t* count) = 0;
  virtual HRESULT GetString(int32_t index, BSTR* value) = 0;

protected:
  ~IInteropStrings() = default;
};

// A managed object that holds resources until it is disposed: the managed
// host's IInteropDisposable (ManagedHost.h).

}  // namespace host
