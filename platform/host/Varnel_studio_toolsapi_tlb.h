// The host's managed tools-API type library: the managed twins of the
// tools API's form editor and component, as a design assembly implements
// them. Dual interfaces, bound early; every method answers an HRESULT and
// gives its result through a trailing out-parameter. Methods are in slot
// order; slots whose purpose is the assembly's own carry the name MethodN.
#pragma once
#include <cstdint>
#include "platform/com/ActiveX.h"
#include "platform/com/OleAuto.h"

namespace host::Varnel_studio_toolsapi_tlb {

using com::BSTR;
using com::HRESULT;
using com::IDispatch;
using com::IInterface;
using com::VARIANT;
using com::VARIANT_BOOL;

struct IOTAComponent;

// The callback of a children enumeration: once per child, until it answers false.
struct IOTAGetChildCallback : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{28A28BA8-B900-4049-9C49-76086941DEE3}");
  virtual HRESULT GetChild(VARIANT param, IOTAComponent* component, VARIANT_BOOL* continueEnum) = 0;

protected:
  ~IOTAGetChildCallback() = default;
};

struct IOTAComponent : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7E2F4B10-93C6-4D1A-8B5E-3C0A6F1D2E01}");
  virtual HRESULT GetComponentType(BSTR* typeName) = 0;                           // 1
  virtual HRESULT GetComponentHandle(IInterface** handle) = 0;                    // 2
  virtual HRESULT GetParent(IOTAComponent** parent) = 0;                          // 3
  virtual HRESULT IsTControl(VARIANT_BOOL* result) = 0;                           // 4
  virtual HRESULT GetPropCount(int32_t* count) = 0;                               // 5
  virtual HRESULT GetPropName(int32_t index, BSTR* name) = 0;                     // 6
  virtual HRESULT GetPropType(int32_t index, int32_t* typeKind) = 0;              // 7
  virtual HRESULT GetPropTypeByName(BSTR name, int32_t* typeKind) = 0;            // 8
  virtual HRESULT GetPropValue(int32_t index, VARIANT* value, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetPropValueByName(BSTR name, VARIANT* value, VARIANT_BOOL* result) = 0;
  virtual HRESULT SetProp(int32_t index, VARIANT value, VARIANT_BOOL* result) = 0;     // 11
  virtual HRESULT SetPropByName(BSTR name, VARIANT value, VARIANT_BOOL* result) = 0;   // 12
  virtual HRESULT Method13() = 0;                                                       // 13
  virtual HRESULT GetChildren(VARIANT param, IOTAGetChildCallback* callback, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetControlCount(int32_t* count) = 0;                            // 15
  virtual HRESULT GetControl(int32_t index, IOTAComponent** control) = 0;         // 16
  virtual HRESULT GetComponentCount(int32_t* count) = 0;                          // 17
  virtual HRESULT GetComponent(int32_t index, IOTAComponent** component) = 0;     // 18
  virtual HRESULT Select(VARIANT_BOOL addToSelection, VARIANT_BOOL* result) = 0;  // 19
  virtual HRESULT Focus(VARIANT_BOOL addToSelection, VARIANT_BOOL* result) = 0;   // 20
  virtual HRESULT Delete(VARIANT_BOOL* result) = 0;                               // 21

protected:
  ~IOTAComponent() = default;
};

// The managed editor part of a module's editor.
struct IOTAEditor : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{614847EC-D01E-4170-8F12-58E5A162F250}");
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4() = 0;
  virtual HRESULT Method5() = 0;
  virtual HRESULT Method6() = 0;
  virtual HRESULT Method7() = 0;
  virtual HRESULT Method8() = 0;
  virtual HRESULT GetFileName(BSTR* fileName) = 0;          // 9
  virtual HRESULT GetModified(VARIANT_BOOL* modified) = 0;  // 10
  virtual HRESULT Method11() = 0;
  virtual HRESULT Show() = 0;                               // 12
  virtual HRESULT MarkModified() = 0;                       // 13

protected:
  ~IOTAEditor() = default;
};

struct IOTAFormEditor : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7E2F4B10-93C6-4D1A-8B5E-3C0A6F1D2E02}");
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4() = 0;
  virtual HRESULT Method5() = 0;
  virtual HRESULT Method6() = 0;
  virtual HRESULT GetRootComponent(IOTAComponent** root) = 0;              // 7
  virtual HRESULT FindComponent(BSTR name, IOTAComponent** component) = 0; // 8
  virtual HRESULT GetSelComponent(int32_t index, IOTAComponent** component) = 0;  // 9
  virtual HRESULT GetSelCount(int32_t* count) = 0;                         // 10
  virtual HRESULT Method11(int32_t index, IOTAComponent** component) = 0;  // 11
  virtual HRESULT Method12(IOTAComponent** component) = 0;                 // 12
  virtual HRESULT CreateComponent(IOTAComponent* container, BSTR typeName, int32_t x, int32_t y, int32_t width,
                                  int32_t height, IOTAComponent** component) = 0;  // 13

protected:
  ~IOTAFormEditor() = default;
};

// The form's streams and time stamp, when the form editor has them.
struct IOTAFormEditorStreams : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F203BC3F-2DA9-4F40-B05D-8EA610F24B2E}");
  virtual HRESULT GetFormStream(com::IStream** stream) = 0;  // 1
  virtual HRESULT Method2(int32_t value) = 0;                // 2
  virtual HRESULT GetTimeStamp(double* dateTime) = 0;        // 3
  virtual HRESULT Method4() = 0;                             // 4

protected:
  ~IOTAFormEditorStreams() = default;
};

}  // namespace host::Varnel_studio_toolsapi_tlb
