// The native tools-API faces of a VCL for .NET form: the form editor of one
// root and the components on it, over their managed twins in the design
// assembly. Property values cross between the native untyped buffers
// (layouts in FormEditorIntf.h) and COM variants.
#pragma once
#include <string>
#include <vector>
#include "formbridge/BridgeIntf.h"
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/com/ActiveX.h"
#include "platform/com/OleAuto.h"
#include "platform/host/FormEditorIntf.h"
#include "platform/host/Varnel_studio_toolsapi_tlb.h"

namespace formbridge {

namespace mtlb = host::Varnel_studio_toolsapi_tlb;

// Writes the variant into a buffer of the type kind's layout. False, with
// the buffer untouched, for a kind without a layout or a value that has no
// form of that kind.
bool VariantToPropBuffer(const VARIANT& value, int typeKind, void* buffer);
// Builds the variant from a buffer of the type kind's layout; false for a
// kind without a layout.
bool PropBufferToVariant(const void* buffer, int typeKind, com::OleVariant& value);
// The type kind of a managed type-kind number.
inline int PropTypeKind(int32_t managedKind) { return managedKind & 0x7F; }

class TOTAComponentWrapper
    : public com::TAutoIntfObject<mtlb::IOTAGetChildCallback, IManagedComponent, host::IOTAComponent> {
public:
  explicit TOTAComponentWrapper(com::IPtr<mtlb::IOTAComponent> component);
  // A new wrapper as the native component; none for none.
  static com::IPtr<host::IOTAComponent> Wrap(mtlb::IOTAComponent* component);

  // IOTAGetChildCallback
  HRESULT GetChild(VARIANT param, mtlb::IOTAComponent* component, VARIANT_BOOL* continueEnum) override;
  // IManagedComponent
  IInterface* GetManagedComponent() override { return FComponent.get(); }
  // host::IOTAComponent
  std::string GetComponentType() override;
  com::IPtr<IInterface> GetComponentHandle() override;
  com::IPtr<host::IOTAComponent> GetParent() override;
  bool IsTControl() override;
  int GetPropCount() override;
  std::string GetPropName(int index) override;
  rtl::TTypeKind GetPropType(int index) override;
  rtl::TTypeKind GetPropTypeByName(const std::string& name) override;
  bool GetPropValue(int index, void* value) override;
  bool GetPropValueByName(const std::string& name, void* value) override;
  bool SetProp(int index, const void* value) override;
  bool SetPropByName(const std::string& name, const void* value) override;
  bool GetChildren(int32_t param, const host::TOTAGetChildCallback& proc) override;
  int GetControlCount() override;
  com::IPtr<host::IOTAComponent> GetControl(int index) override;
  int GetComponentCount() override;
  com::IPtr<host::IOTAComponent> GetComponent(int index) override;
  bool Select(bool addToSelection) override;
  bool Focus(bool addToSelection) override;
  bool Delete() override;

private:
  int32_t ManagedKind(int index);
  int32_t ManagedKind(const std::string& name);
  com::IPtr<mtlb::IOTAComponent> FComponent;
  com::IPtr<IInterface> FHandle;
  bool FHandleAsked = false;
  const host::TOTAGetChildCallback* FCallback = nullptr;
};

class TOTAFormEditorWrapper
    : public com::TAutoIntfObject<IInternalFormEditorNotifier, host::IOTAFormEditor, host::IOTAFormEditorStreams> {
public:
  TOTAFormEditorWrapper(com::IPtr<mtlb::IOTAFormEditor> formEditor, com::IPtr<host::IOTAModule> module);
  ~TOTAFormEditorWrapper() override;

  // IInternalFormEditorNotifier
  HRESULT Modified() override;
  HRESULT FormSaving() override;
  HRESULT FormActivated() override;
  HRESULT Destroyed() override;
  HRESULT ComponentRenamed(IInterface* component, BSTR oldName, BSTR newName) override;
  // host::IOTAFormEditor
  int AddNotifier(host::IOTANotifier* notifier) override;
  std::string GetFileName() override;
  bool GetModified() override;
  com::IPtr<host::IOTAModule> GetModule() override { return FModule; }
  bool Show() override;
  void RemoveNotifier(int index) override;
  void MarkModified() override;
  com::IPtr<host::IOTAComponent> GetRootComponent() override;
  com::IPtr<host::IOTAComponent> FindComponent(const std::string& name) override;
  com::IPtr<host::IOTAComponent> GetSelComponent(int index) override;
  int GetSelCount() override;
  com::IPtr<host::IOTAComponent> GetComponentFromIndex(int index) override;
  com::IPtr<host::IOTAComponent> GetCurrentComponent() override;
  com::IPtr<host::IOTAComponent> CreateComponent(host::IOTAComponent* container, const std::string& typeName, int x,
                                                 int y, int width, int height) override;
  void UpdateDesigner() override {}
  // host::IOTAFormEditorStreams
  com::IPtr<com::IStream> GetFormStream() override;
  void SetStreamValue(int value) override;
  double GetTimeStamp() override;
  void ResetStream() override;

  com::IInterface* ManagedFormEditor() const { return FFormEditor.get(); }

private:
  // The registered notifiers as they are now (nil entries left out).
  std::vector<com::IPtr<host::IOTANotifier>> Notifiers() const;
  com::IPtr<mtlb::IOTAFormEditorStreams> Streams() const;
  com::IPtr<mtlb::IOTAFormEditor> FFormEditor;
  com::IPtr<mtlb::IOTAEditor> FEditor;
  com::IPtr<host::IOTAModule> FModule;
  std::vector<com::IPtr<host::IOTANotifier>> FNotifiers;
};

// The native form editor of a root over its managed form editor (the root
// stub's factory); nil when the managed editor has no form-editor face.
com::IPtr<IInterface> NewFormEditorWrapper(IInterface* managedFormEditor, IInterface* module);

}  // namespace formbridge
