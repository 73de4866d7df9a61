// The host as the design assembly calls it back: the design environment
// and designer list, the module behind each root, form creators, native
// controls, activation and help; and the small stubs that show the
// assembly's component infos, event infos, selections, classes, design
// objects, property filters and embedded designers to the host.
#pragma once
#include <string>
#include <vector>
#include "formbridge/BridgeIntf.h"
#include "formbridge/InfoStubs.h"
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/host/Creators.h"
#include "platform/host/DesignObjects.h"
#include "platform/host/FormEditorIntf.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

namespace cd = host::ComponentDesigner;

class TDesignEnvironmentStub : public host::TStubIDispatch<IInteropDesignEnvironment, IInteropComponentDesigners> {
public:
  explicit TDesignEnvironmentStub(com::IPtr<cd::IDesignEnvironment> environment)
      : FEnvironment(std::move(environment)) {}

  // IInteropComponentDesigners
  HRESULT RemoveDesigner(IInteropComponentDesigner* designer) override;
  HRESULT DesignerChanged(IInteropComponentDesigner* designer) override;
  HRESULT RootDestroyed(IInteropRoot* root) override;
  HRESULT DesignersChanged() override;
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

  cd::IDesignEnvironment* Environment() const { return FEnvironment.get(); }

private:
  // The host's environment; raises when there is none.
  cd::IDesignEnvironment* Env() const;
  com::IPtr<cd::IDesignEnvironment> FEnvironment;
};

// The module behind one root, for the assembly; a notifier of the module
// until the module reports itself destroyed.
class TInteropDesignerModule : public host::TStubIDispatch<IInteropDesignerModule, host::IModuleNotifier> {
public:
  // Over the host's module (nil, or one without the designer-module face:
  // a module that is gone from the start).
  explicit TInteropDesignerModule(IInterface* module);
  static com::IPtr<TInteropDesignerModule> Create(com::IPtr<cd::IDesignerModule> module);
  ~TInteropDesignerModule() override;
  bool Gone() const { return !FModule; }

  // IInteropDesignerModule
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
  // IModuleNotifier
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override;
  void Modified() override {}
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const std::string&) override {}

private:
  // Runs the body with the module, or answers S_OK doing nothing when it is gone.
  template <class F>
  HRESULT WithModule(F&& body);
  com::IPtr<cd::IDesignerModule> FModule;
  int FNotifierIndex = -1;
  com::IPtr<IInteropGetStr> FGetStr;  // set only during an enumeration
};

class TVCLDotNetPropertyFilter : public host::TPropertyFilter {
public:
  TVCLDotNetPropertyFilter(const std::string& name, com::IPtr<IInteropPropertyFilter> filter)
      : host::TPropertyFilter(name, -2), FFilter(std::move(filter)) {}
  bool Match(rtl::TPersistent* object, host::IProperty* property) override;

private:
  com::IPtr<IInteropPropertyFilter> FFilter;
};

// The registered filters by category (freed at unload).
struct TFilterEntry {
  std::string Category;
  std::unique_ptr<TVCLDotNetPropertyFilter> Filter;
};
std::vector<TFilterEntry>& PropertyFilters();
// Takes every filter off its category and frees it.
void ReleasePropertyFilters();

class TInteropVCLWinControlWrapper;

class TInteropFormDesignerWrapper : public host::TFormDesignerWrapper {
public:
  explicit TInteropFormDesignerWrapper(com::IPtr<IInteropFormDesignerWrapper> wrapper);
  ~TInteropFormDesignerWrapper() override;
  IInteropFormDesignerWrapper* Managed() const { return FWrapper.get(); }

  void SetDesignedControl(vcl::TComponent* component) override;
  void UpdateDesigner() override;
  bool SetModule(host::IOTAModule* module) override;
  bool ContainsControl(vcl::TComponent* component) override;
  cd::TEditStates GetEditState() override;
  bool EditAction(int32_t action) override;
  com::IPtr<IInterface> GetDesignerExtension() override;

private:
  com::IPtr<IInteropNativeVCLWinControl> ControlWrapper(vcl::TComponent* component);
  com::IPtr<IInteropFormDesignerWrapper> FWrapper;
  com::IPtr<TInteropVCLWinControlWrapper> FControl;
};

// The module as a managed designer's module (the host's managed wrapper of
// it), nil when it has none.
com::IPtr<IInterface> NetOtaModuleOf(host::IOTAModule* module);

// The live wrappers (made on first use, freed at unload).
std::vector<TInteropFormDesignerWrapper*>& FormDesignerWrappers();
void ReleaseFormDesignerWrappers();

}  // namespace formbridge
