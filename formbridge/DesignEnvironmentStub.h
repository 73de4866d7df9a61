// The host's design environment and designer list as the design assembly
// calls them, and the host module behind a root as the assembly's designer
// module.
#pragma once
#include "formbridge/DotNetDesigner.h"
#include "platform/host/Creators.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

class TDesignEnvironmentStub : public host::TStubIDispatch<IInteropDesignEnvironment, IInteropComponentDesigners> {
public:
  explicit TDesignEnvironmentStub(cd::IDesignEnvironment* environment) : FEnvironment(environment) {}

  // IInteropDesignEnvironment
  HRESULT Method1() override;
  HRESULT Method2(BSTR s1, BSTR s2) override;
  HRESULT Method3(int32_t value) override;
  HRESULT Method4() override;
  HRESULT Method5() override;
  HRESULT Method6(BSTR* value) override;
  HRESULT Method7(BSTR* value) override;
  HRESULT Method8(VARIANT_BOOL flag, BSTR* value) override;
  HRESULT Method9(BSTR* value) override;
  HRESULT Method10(VARIANT_BOOL* value) override;
  HRESULT GetSelectedPaletteItem(IInteropComponentPaletteItem** item) override;
  HRESULT Method12(int32_t* value) override;
  HRESULT GetDesignOptions(TInteropDesignOptions* options) override;
  HRESULT Method14(TInteropRect* rect) override;
  HRESULT Method15(int32_t* first, int32_t* second) override;
  HRESULT Method16(uint8_t code, IInterface* object) override;
  HRESULT Method17(BSTR value, VARIANT_BOOL flag) override;
  HRESULT Method18() override;
  HRESULT Method19() override;
  HRESULT Method20(BSTR value) override;
  HRESULT Method21(BSTR value, BSTR* result) override;
  HRESULT Method22(VARIANT_BOOL* value) override;
  HRESULT ItemDeleted(IInteropRoot* root, IInteropDesignObject* item) override;
  HRESULT SelectionChanged(IInteropRoot* root, IInteropDesignerSelections* selections) override;
  HRESULT DesignerOpened(IInteropRoot* root, VARIANT_BOOL resurrecting) override;
  HRESULT DesignerClosed(IInteropRoot* root, VARIANT_BOOL goingDormant) override;
  HRESULT ItemsModified(IInteropRoot* root) override;
  HRESULT RegisterPropertyFilter(BSTR category, BSTR filterName, IInteropPropertyFilter* filter) override;
  HRESULT CreateFormDesignerWrapper(IInteropFormDesignerWrapper* wrapper) override;
  HRESULT DestroyFormDesignerWrapper(int32_t key) override;
  HRESULT Method31(BSTR s1, BSTR s2, IStream* stream, IInteropStrings* strings) override;
  HRESULT GetActiveFormHandle(int32_t* handle) override;
  HRESULT GetMainFormHandle(int32_t* handle) override;

  // IInteropComponentDesigners
  HRESULT RemoveDesigner(IInteropComponentDesigner* designer) override;
  HRESULT DesignerChanged(IInteropComponentDesigner* designer) override;
  HRESULT RootDestroyed(IInteropRoot* root) override;
  HRESULT DesignersChanged() override;

private:
  cd::IDesignEnvironment* Env() const { return Managed(FEnvironment, "design environment"); }
  com::IPtr<cd::IDesignEnvironment> FEnvironment;
};

// The host designer of a managed root (nil when the root is not in the map).
com::IPtr<cd::IDesigner> DesignerOfRoot(IInteropRoot* root);

// The host module as the assembly's designer module; it also listens to
// the module, until the module reports itself destroyed.
class TInteropDesignerModule : public host::TStubIDispatch<IInteropDesignerModule, host::IModuleNotifier> {
public:
  // Registers itself as a notifier of the module (when it takes notifiers).
  static com::IPtr<TInteropDesignerModule> Create(IInterface* module);
  cd::IDesignerModule* HostModule() const { return FModule.get(); }

  // IOTANotifier, IModuleNotifier: only the destruction matters.
  void AfterSave() override {}
  void BeforeSave() override {}
  void Modified() override {}
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const std::string&) override {}
  // Removes the registration and lets the module go; from then on every
  // position answers empty values.
  void Destroyed() override;

  HRESULT Method1(VARIANT_BOOL flag) override;
  HRESULT Method2(BSTR value, IInteropEventInfo* info) override;
  HRESULT Method3() override;
  HRESULT Method4(BSTR value, BSTR* result) override;
  HRESULT Method5(IInteropEventInfo* info, IInteropGetStr* proc) override;
  HRESULT Method6(VARIANT_BOOL* value) override;
  HRESULT Method7() override;
  HRESULT Method8(BSTR value, VARIANT_BOOL* result) override;
  HRESULT Method9(IInteropCompInfo* info, BSTR s1, BSTR s2) override;
  HRESULT ComponentRenamed(IInteropCompInfo* info, BSTR newName) override;
  HRESULT Method11(BSTR s1, BSTR s2) override;
  HRESULT Method12(BSTR value) override;
  HRESULT Method13(IInteropGetStr* proc) override;
  HRESULT Method14(BSTR value) override;
  HRESULT Method15() override;
  HRESULT Method16() override;
  HRESULT Method17(BSTR value, BSTR* result) override;
  HRESULT Method18(SAFEARRAY* text, SAFEARRAY* strings, SAFEARRAY** result) override;
  HRESULT Method19(int32_t* value) override;
  HRESULT Method20(VARIANT_BOOL* value) override;
  HRESULT Method21(BSTR* value) override;
  HRESULT Method22(BSTR s1, BSTR s2, BSTR s3, IInteropEventInfo* info) override;
  HRESULT Method23(VARIANT_BOOL* value) override;
  HRESULT Method24(VARIANT_BOOL* value) override;
  HRESULT Method25() override;
  HRESULT GetModule(IInterface** module) override;

private:
  // Runs the body with the host module; does nothing when it is gone.
  TInteropDesignerModule() = default;
  template <class F>
  HRESULT WithModule(F&& body);
  com::IPtr<cd::IDesignerModule> FModule;
  com::IPtr<host::IOTAModuleNotifiers> FNotifiers;
  int FNotifierIndex = -1;
};

}  // namespace formbridge
