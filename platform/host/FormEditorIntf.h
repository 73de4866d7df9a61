// The tools API's faces of a form being designed: the form editor of a
// module, the components on it, and the notifiers an extension registers
// with the editor.
//
// Property values pass through untyped buffers whose layout follows the
// property's type kind (rtl::TTypeKind; the same layout to read and to write):
//   tkInteger, tkSet     int32_t
//   tkEnumeration        uint8_t (the ordinal)
//   tkChar, tkWChar      char16_t (0 for no character)
//   tkFloat              10-byte extended (rtl::ExtendedSize, RawTypes.h)
//   tkString             short string: rtl::ShortStringSize bytes, ANSI characters
//   tkLString            std::string of ANSI (Windows-1252) characters
//   tkWString, tkMethod  std::u16string
//   tkVariant            the COM variant of the boundary
//   tkInt64              int64_t
// Other kinds are neither read nor written.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "platform/com/ActiveX.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/TypInfo.h"

namespace host {

struct IOTAComponent;

// Called once per child; set `result` false to stop the enumeration.
using TOTAGetChildCallback = std::function<void(int32_t param, IOTAComponent* component, bool& result)>;

struct IOTAComponent : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{AC139ADF-329A-D411-87C6-9B2730412200}");
  virtual std::string GetComponentType() = 0;
  // What identifies the component to notifiers; the same object for every
  // call on one component.
  virtual com::IPtr<com::IInterface> GetComponentHandle() = 0;
  virtual com::IPtr<IOTAComponent> GetParent() = 0;
  virtual bool IsTControl() = 0;
  virtual int GetPropCount() = 0;
  virtual std::string GetPropName(int index) = 0;
  virtual rtl::TTypeKind GetPropType(int index) = 0;
  virtual rtl::TTypeKind GetPropTypeByName(const std::string& name) = 0;
  // False when the value could not be had; the buffer is then untouched.
  virtual bool GetPropValue(int index, void* value) = 0;
  virtual bool GetPropValueByName(const std::string& name, void* value) = 0;
  virtual bool SetProp(int index, const void* value) = 0;
  virtual bool SetPropByName(const std::string& name, const void* value) = 0;
  virtual bool GetChildren(int32_t param, const TOTAGetChildCallback& proc) = 0;
  virtual int GetControlCount() = 0;
  virtual com::IPtr<IOTAComponent> GetControl(int index) = 0;
  virtual int GetComponentCount() = 0;
  virtual com::IPtr<IOTAComponent> GetComponent(int index) = 0;
  virtual bool Select(bool addToSelection) = 0;
  virtual bool Focus(bool addToSelection) = 0;
  virtual bool Delete() = 0;
};

// What a form editor tells its notifiers, after the notifier's own four.
struct IOTAFormNotifier : IOTANotifier {
  using Base = IOTANotifier;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0E3B9D7C-E119-11D1-AB0C-00C04FB16FB3}");
  virtual void FormActivated() = 0;
  virtual void FormSaving() = 0;
  virtual void ComponentRenamed(com::IInterface* componentHandle, const std::string& oldName,
                                const std::string& newName) = 0;
};

// The editor part every module editor has.
struct IOTAEditorBase : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F17A7BD0-E07D-11D1-AB0B-00C04FB16FB3}");
  // Answers the index that RemoveNotifier takes.
  virtual int AddNotifier(IOTANotifier* notifier) = 0;
  virtual std::string GetFileName() = 0;
  virtual bool GetModified() = 0;
  virtual com::IPtr<IOTAModule> GetModule() = 0;
  virtual bool Show() = 0;
  // An index out of range is ignored; the other notifiers keep their indexes.
  virtual void RemoveNotifier(int index) = 0;
  virtual void MarkModified() = 0;
};

struct IOTAFormEditor : IOTAEditorBase {
  using Base = IOTAEditorBase;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F17A7BD2-E07D-11D1-AB0B-00C04FB16FB3}");
  virtual com::IPtr<IOTAComponent> GetRootComponent() = 0;
  virtual com::IPtr<IOTAComponent> FindComponent(const std::string& name) = 0;
  virtual com::IPtr<IOTAComponent> GetSelComponent(int index) = 0;
  virtual int GetSelCount() = 0;
  virtual com::IPtr<IOTAComponent> GetComponentFromIndex(int index) = 0;
  virtual com::IPtr<IOTAComponent> GetCurrentComponent() = 0;
  // A new component of the type inside the container; none when it cannot be made.
  virtual com::IPtr<IOTAComponent> CreateComponent(IOTAComponent* container, const std::string& typeName, int x,
                                                   int y, int width, int height) = 0;
  virtual void UpdateDesigner() = 0;
};

// The module as the managed tools API's module, for managed designers (its
// native faces stay reachable through it); nil for none.
com::IPtr<com::IInterface> CreateInteropModule(IOTAModule* module);

// The form's stored text and time stamp, where the form editor keeps them.
struct IOTAFormEditorStreams : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{748FB436-59B9-495D-8AC8-807CF6622967}");
  // None when the editor has no stream.
  virtual com::IPtr<com::IStream> GetFormStream() = 0;
  virtual void SetStreamValue(int value) = 0;
  // A date-time; now when the editor keeps none.
  virtual double GetTimeStamp() = 0;
  virtual void ResetStream() = 0;
};

}  // namespace host
