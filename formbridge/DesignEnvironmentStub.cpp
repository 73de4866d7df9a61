#include "formbridge/DesignEnvironmentStub.h"
#include "formbridge/InfoStubs.h"
#include "platform/com/AxCtrls.h"

namespace formbridge {

namespace {
std::string S(BSTR s) { return com::OleStrToString(s); }
}  // namespace

com::IPtr<cd::IDesigner> DesignerOfRoot(IInteropRoot* root) {
  if (!root || !RootMap()) return nullptr;
  com::IPtr<cd::IRoot> hostRoot = RootMap()->FromManaged(root);
  com::IPtr<cd::IDesigner> designer;
  if (hostRoot) designer = hostRoot->GetDesigner();
  return designer;
}

// ---- IInteropDesignEnvironment

HRESULT TDesignEnvironmentStub::Method1() {
  return Stub([&] { Env()->ResetCompClass(); });
}
HRESULT TDesignEnvironmentStub::Method2(BSTR s1, BSTR s2) {
  return Stub([&] { Env()->ShowHelpKeyword(S(s1), S(s2)); });
}
HRESULT TDesignEnvironmentStub::Method3(int32_t value) {
  return Stub([&] { Env()->SetDesignerMode(uint8_t(value & 0xFF)); });
}
HRESULT TDesignEnvironmentStub::Method4() {
  return Stub([&] { Env()->BeginDesignerUpdate(); });
}
HRESULT TDesignEnvironmentStub::Method5() {
  return Stub([&] { Env()->EndDesignerUpdate(); });
}
HRESULT TDesignEnvironmentStub::Method6(BSTR* value) {
  com::ClearOutString(value);
  return Stub([&] { com::SetOutString(value, Env()->GetProjectName()); });
}
HRESULT TDesignEnvironmentStub::Method7(BSTR* value) {
  com::ClearOutString(value);
  return Stub([&] { com::SetOutString(value, Env()->GetProjectDirectory()); });
}
HRESULT TDesignEnvironmentStub::Method8(VARIANT_BOOL flag, BSTR* value) {
  com::ClearOutString(value);
  return Stub([&] { com::SetOutString(value, Env()->GetSearchPath(flag != 0)); });
}
HRESULT TDesignEnvironmentStub::Method9(BSTR* value) {
  com::ClearOutString(value);
  return Stub([&] { com::SetOutString(value, Env()->GetLanguageName()); });
}
HRESULT TDesignEnvironmentStub::Method10(VARIANT_BOOL* value) {
  return Stub([&] {
    if (value) *value = com::ToVariantBool(Env()->GetSnapToGrid());
  });
}
HRESULT TDesignEnvironmentStub::GetSelectedPaletteItem(IInteropComponentPaletteItem** item) {
  // The host palette's selected tool; the palette services answer it.
  if (item) *item = nullptr;
  return com::S_OK;
}
HRESULT TDesignEnvironmentStub::Method12(int32_t* value) {
  return Stub([&] {
    if (value) *value = Env()->GetGridSize();
  });
}
HRESULT TDesignEnvironmentStub::GetDesignOptions(TInteropDesignOptions* options) {
  return Stub([&] {
    if (!options) return;
    cd::TDesignOptions o;
    Env()->GetDesignOptions(o);
    const int32_t fields[10] = {com::ToVariantBool(o.DisplayGrid), com::ToVariantBool(o.SnapToGrid),
                                com::ToVariantBool(o.ShowComponentCaptions), o.GridSizeX, o.GridSizeY,
                                com::ToVariantBool(o.ShowDesignerHints), com::ToVariantBool(o.ShowExtendedHints),
                                com::ToVariantBool(o.ShowNonVisualComponents), com::ToVariantBool(o.EmbeddedDesigner),
                                com::ToVariantBool(o.AutoCreateForms)};
    for (int i = 0; i < 10; ++i) options->Fields[i] = fields[i];
  });
}
HRESULT TDesignEnvironmentStub::Method14(TInteropRect* rect) {
  return Stub([&] {
    if (!rect) return;
    cd::TRect r = Env()->GetWorkArea();
    *rect = TInteropRect{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
  });
}
HRESULT TDesignEnvironmentStub::Method15(int32_t* first, int32_t* second) {
  return Stub([&] {
    int32_t a = 0, b = 0;
    Env()->GetDesignerOffset(a, b);
    if (first) *first = a;
    if (second) *second = b;
  });
}
HRESULT TDesignEnvironmentStub::Method16(uint8_t code, IInterface* object) {
  return Stub([&] {
    com::IPtr<cd::IActivatable> a(new TInteropActivatable(object));
    Env()->ActivateObject(code, a.get());
  });
}
HRESULT TDesignEnvironmentStub::Method17(BSTR value, VARIANT_BOOL flag) {
  return Stub([&] { Env()->ShowStatus(S(value), flag != 0); });
}
HRESULT TDesignEnvironmentStub::Method18() {
  return Stub([&] { Env()->ModalStarted(); });
}
HRESULT TDesignEnvironmentStub::Method19() {
  return Stub([&] { Env()->ModalEnded(); });
}
HRESULT TDesignEnvironmentStub::Method20(BSTR value) {
  return Stub([&] { Env()->OpenUnit(S(value)); });
}
HRESULT TDesignEnvironmentStub::Method21(BSTR value, BSTR* result) {
  com::ClearOutString(result);
  return Stub([&] { com::SetOutString(result, Env()->ExpandMacros(S(value))); });
}
HRESULT TDesignEnvironmentStub::Method22(VARIANT_BOOL* value) {
  return Stub([&] {
    if (value) *value = com::ToVariantBool(Env()->GetAutoCreateForms());
  });
}
HRESULT TDesignEnvironmentStub::ItemDeleted(IInteropRoot* root, IInteropDesignObject* item) {
  return Stub([&] {
    TDesignPersistent persistent(item);  // lives for this notification
    cd::DesignNotificationItemDeleted(DesignerOfRoot(root).get(), &persistent);
  });
}
HRESULT TDesignEnvironmentStub::SelectionChanged(IInteropRoot* root, IInteropDesignerSelections* selections) {
  return Stub([&] {
    com::IPtr<cd::IDesigner> designer = DesignerOfRoot(root);
    if (!designer) return;
    com::IPtr<cd::IDesignerSelections> s(new TDesignerSelectionsStub(selections));
    cd::DesignNotificationSelectionChanged(designer.get(), s.get());
  });
}
HRESULT TDesignEnvironmentStub::DesignerOpened(IInteropRoot* root, VARIANT_BOOL resurrecting) {
  return Stub([&] { cd::DesignNotificationDesignerOpened(DesignerOfRoot(root).get(), resurrecting != 0); });
}
HRESULT TDesignEnvironmentStub::DesignerClosed(IInteropRoot* root, VARIANT_BOOL goingDormant) {
  return Stub([&] { cd::DesignNotificationDesignerClosed(DesignerOfRoot(root).get(), goingDormant != 0); });
}
HRESULT TDesignEnvironmentStub::ItemsModified(IInteropRoot* root) {
  return Stub([&] { cd::DesignNotificationItemsModified(DesignerOfRoot(root).get()); });
}
HRESULT TDesignEnvironmentStub::RegisterPropertyFilter(BSTR, BSTR, IInteropPropertyFilter*) {
  // Property categories and their filters are the host palette's side.
  return com::E_NOTIMPL;
}
HRESULT TDesignEnvironmentStub::CreateFormDesignerWrapper(IInteropFormDesignerWrapper*) { return com::E_NOTIMPL; }
HRESULT TDesignEnvironmentStub::DestroyFormDesignerWrapper(int32_t) { return com::E_NOTIMPL; }
HRESULT TDesignEnvironmentStub::Method31(BSTR s1, BSTR s2, IStream* stream, IInteropStrings* strings) {
  return Stub([&] {
    rtl::TMemoryStream memory;
    std::string bytes = com::ReadRemaining(stream);
    memory.WriteString(bytes);
    memory.SetPosition(0);
    rtl::TStringList list;
    if (strings) {
      int32_t n = 0;
      com::OleCheck(strings->GetCount(&n));
      for (int32_t i = 0; i < n; ++i) {
        com::WideString s;
        com::OleCheck(strings->GetString(i, s.put()));
        list.Add(s.str());
      }
    }
    Env()->AddFormResource(S(s1), S(s2), list, memory);
  });
}
HRESULT TDesignEnvironmentStub::GetActiveFormHandle(int32_t* handle) {
  // The headless host has no active form on screen.
  if (handle) *handle = 0;
  return com::S_OK;
}
HRESULT TDesignEnvironmentStub::GetMainFormHandle(int32_t* handle) {
  if (handle) *handle = 0;
  return com::S_OK;
}

// ---- IInteropComponentDesigners

HRESULT TDesignEnvironmentStub::RemoveDesigner(IInteropComponentDesigner* designer) {
  return Stub([&] {
    if (!DesignerMap()) return;
    if (com::IPtr<cd::IComponentDesigner> d = DesignerMap()->FromManaged(designer)) cd::Designers()->Remove(d.get());
  });
}
HRESULT TDesignEnvironmentStub::DesignerChanged(IInteropComponentDesigner* designer) {
  return Stub([&] {
    if (!DesignerMap()) return;
    if (com::IPtr<cd::IComponentDesigner> d = DesignerMap()->FromManaged(designer)) cd::Designers()->DesignerChanged(d.get());
  });
}
HRESULT TDesignEnvironmentStub::RootDestroyed(IInteropRoot* root) {
  return Stub([&] {
    if (!root || !RootMap()) return;
    com::WideString name;
    com::OleCheck(root->GetRootName(name.put()));
    TRootMapEntry* entry = RootMap()->FindEntry(name.str());
    if (!entry) return;
    com::IPtr<cd::IRoot> hostRoot = entry->Root;  // alive until both have let go
    cd::Designers()->RootDestroyed(hostRoot.get());
    RootMap()->Remove(entry);
  });
}
HRESULT TDesignEnvironmentStub::DesignersChanged() {
  return Stub([&] {
    if (cd::IComponentDesigners* list = cd::Designers()) list->DesignersChanged();
  });
}

// ---- TInteropDesignerModule

com::IPtr<TInteropDesignerModule> TInteropDesignerModule::Create(IInterface* module) {
  com::IPtr<TInteropDesignerModule> self(new TInteropDesignerModule);
  com::Supports(module, self->FModule);
  if (com::Supports(module, self->FNotifiers))
    self->FNotifierIndex = self->FNotifiers->AddNotifier(static_cast<host::IModuleNotifier*>(self.get()));
  return self;
}

void TInteropDesignerModule::Destroyed() {
  com::IPtr<TInteropDesignerModule> self(this);  // the module may hold the last reference
  if (FNotifiers && FNotifierIndex >= 0) FNotifiers->RemoveNotifier(FNotifierIndex);
  FNotifierIndex = -1;
  FNotifiers = nullptr;
  FModule = nullptr;
}

template <class F>
HRESULT TInteropDesignerModule::WithModule(F&& body) {
  return Stub([&] {
    if (FModule) body(*FModule);
  });
}

namespace {
cd::TGetStrProc Relay(IInteropGetStr* proc) {
  return [proc](const std::string& s) {
    if (!proc) return;
    com::WideString w(s);
    com::OleCheck(proc->GetStr(w.c_bstr()));
  };
}
com::IPtr<IInterface> EventInfo(IInteropEventInfo* info) {
  return com::IPtr<IInterface>(static_cast<cd::IEventInfo*>(new TEventInfoStub(info)));
}
com::IPtr<IInterface> CompInfo(IInteropCompInfo* info) {
  return com::IPtr<IInterface>(static_cast<cd::IComponentInfo*>(new TCompInfoStub(info)));
}
}  // namespace

HRESULT TInteropDesignerModule::Method1(VARIANT_BOOL flag) {
  return WithModule([&](cd::IDesignerModule& m) { m.SetDesignerActive(flag != 0); });
}
HRESULT TInteropDesignerModule::Method2(BSTR value, IInteropEventInfo* info) {
  return WithModule([&](cd::IDesignerModule& m) { m.CreateMethod(S(value), EventInfo(info).get()); });
}
HRESULT TInteropDesignerModule::Method3() {
  return WithModule([&](cd::IDesignerModule& m) { m.SaveModule(); });
}
HRESULT TInteropDesignerModule::Method4(BSTR value, BSTR* result) {
  com::ClearOutString(result);
  return WithModule([&](cd::IDesignerModule& m) { com::SetOutString(result, m.GetMethodName(S(value))); });
}
HRESULT TInteropDesignerModule::Method5(IInteropEventInfo* info, IInteropGetStr* proc) {
  return WithModule([&](cd::IDesignerModule& m) { m.GetMethods(EventInfo(info).get(), Relay(proc)); });
}
HRESULT TInteropDesignerModule::Method6(VARIANT_BOOL* value) {
  if (value) *value = com::VARIANT_FALSE;
  return WithModule([&](cd::IDesignerModule& m) {
    if (value) *value = com::ToVariantBool(m.GetReadOnly());
  });
}
HRESULT TInteropDesignerModule::Method7() {
  return WithModule([&](cd::IDesignerModule& m) { m.Modified(); });
}
HRESULT TInteropDesignerModule::Method8(BSTR value, VARIANT_BOOL* result) {
  if (result) *result = com::VARIANT_FALSE;
  return WithModule([&](cd::IDesignerModule& m) {
    if (result) *result = com::ToVariantBool(m.MethodExists(S(value)));
  });
}
HRESULT TInteropDesignerModule::Method9(IInteropCompInfo* info, BSTR s1, BSTR s2) {
  return WithModule([&](cd::IDesignerModule& m) { m.ValidateComponent(CompInfo(info).get(), S(s1), S(s2)); });
}
HRESULT TInteropDesignerModule::ComponentRenamed(IInteropCompInfo* info, BSTR newName) {
  return WithModule([&](cd::IDesignerModule& m) {
    m.ComponentRenamed(CompInfo(info).get(), S(newName));
    if (!info || !RootMap()) return;
    // A renamed root keeps its stub under the new name.
    com::WideString name;
    com::OleCheck(info->GetComponentName(name.put()));
    if (TRootMapEntry* e = RootMap()->FindEntry(name.str())) e->Name = S(newName);
  });
}
HRESULT TInteropDesignerModule::Method11(BSTR s1, BSTR s2) {
  return WithModule([&](cd::IDesignerModule& m) { m.RenameMethod(S(s1), S(s2)); });
}
HRESULT TInteropDesignerModule::Method12(BSTR value) {
  return WithModule([&](cd::IDesignerModule& m) { m.ShowMethod(S(value)); });
}
HRESULT TInteropDesignerModule::Method13(IInteropGetStr* proc) {
  return WithModule([&](cd::IDesignerModule& m) { m.GetProjectModules(Relay(proc)); });
}
HRESULT TInteropDesignerModule::Method14(BSTR value) {
  return WithModule([&](cd::IDesignerModule& m) { m.AddUsesUnit(S(value)); });
}
HRESULT TInteropDesignerModule::Method15() {
  return WithModule([&](cd::IDesignerModule& m) { m.ShowSource(); });
}
HRESULT TInteropDesignerModule::Method16() {
  return WithModule([&](cd::IDesignerModule& m) { m.ShowForm(); });
}
HRESULT TInteropDesignerModule::Method17(BSTR value, BSTR* result) {
  com::ClearOutString(result);
  return WithModule([&](cd::IDesignerModule& m) { com::SetOutString(result, m.GetAncestorClass(S(value))); });
}
HRESULT TInteropDesignerModule::Method18(SAFEARRAY* text, SAFEARRAY* strings, SAFEARRAY** result) {
  return WithModule([&](cd::IDesignerModule& m) {
    rtl::TStringList in, out;
    for (const std::string& s : com::SafeArrayToStrings(strings)) in.Add(s);
    m.ConvertText(com::TextArrayToString(text), in, out);
    std::vector<std::string> lines;
    for (const std::string& s : out) lines.push_back(s);
    com::StringsToSafeArray(lines, result);
  });
}
HRESULT TInteropDesignerModule::Method19(int32_t* value) {
  if (value) *value = 0;
  return com::S_OK;
}
HRESULT TInteropDesignerModule::Method20(VARIANT_BOOL* value) {
  if (value) *value = com::VARIANT_FALSE;
  return WithModule([&](cd::IDesignerModule& m) {
    if (value) *value = com::ToVariantBool(m.GetInherited());
  });
}
HRESULT TInteropDesignerModule::Method21(BSTR* value) {
  com::ClearOutString(value);
  return WithModule([&](cd::IDesignerModule& m) { com::SetOutString(value, m.GetFileName()); });
}
HRESULT TInteropDesignerModule::Method22(BSTR s1, BSTR s2, BSTR s3, IInteropEventInfo* info) {
  return WithModule([&](cd::IDesignerModule& m) { m.CreateEventMethod(S(s1), S(s2), EventInfo(info).get(), S(s3)); });
}
HRESULT TInteropDesignerModule::Method23(VARIANT_BOOL* value) {
  if (value) *value = com::VARIANT_FALSE;
  return WithModule([&](cd::IDesignerModule& m) {
    if (value) *value = com::ToVariantBool(m.GetModuleReadOnly());
  });
}
HRESULT TInteropDesignerModule::Method24(VARIANT_BOOL* value) {
  if (value) *value = com::VARIANT_TRUE;  // a module that is gone is destroying
  return WithModule([&](cd::IDesignerModule& m) {
    if (value) *value = com::ToVariantBool(m.GetDestroying());
  });
}
HRESULT TInteropDesignerModule::Method25() {
  return WithModule([&](cd::IDesignerModule& m) { m.Activate(); });
}
HRESULT TInteropDesignerModule::GetModule(IInterface** module) {
  // The managed tools-API module wrapper is the form-editor facade's.
  if (module) *module = nullptr;
  return com::S_OK;
}

}  // namespace formbridge
