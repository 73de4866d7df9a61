/*
 * Runs the design assembly's calls against the host: HRESULT methods run their bodies through
 * Stub, convert COM strings and booleans to host types, and reach the host through Env(), the
 * global designer list or one module. Managed objects that come in are either looked up as host
 * stubs or wrapped in a stub made for the call. The module stub works the same way until its
 * module reports itself destroyed; after that its calls do nothing. Property filters and embedded
 * form designers go the other way: they sit in two process-wide lists, and the host's calls on
 * them are passed to the managed object, with failed results raised by OleCheck.
 */
#include "formbridge/DesignEnvironmentStub.h"
#include <algorithm>
#include "formbridge/BridgeMaps.h"
#include "formbridge/ComponentPaletteBridge.h"
#include "formbridge/NativeControlWrapper.h"
#include "platform/com/AxCtrls.h"
#include "platform/com/HandleTable.h"
#include "platform/host/HelpSystem.h"
#include "platform/host/ViewDialog.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

namespace formbridge {

using com::IPtr;
using com::OleCheck;
using com::WideString;

namespace {

std::string Str(BSTR s) { return com::OleStrToString(s); }

template <class T>
void SetOut(T** out, T* value) {
  if (!out) return;
  *out = value;
  if (value) value->AddRef();
}

// The host designer of a managed root (its stub as IDesigner), nil when the
// root is not in the root map.
IPtr<cd::IDesigner> DesignerOfRoot(IInteropRoot* root) {
  IPtr<cd::IRoot> host = RootFromManaged(root);
  return host ? host->GetDesigner() : nullptr;
}

// Relays each name to the assembly's callback.
cd::TGetStrProc Relay(IInteropGetStr* proc) {
  // The lambda captures the bare pointer and takes no reference, so the caller has to keep the
  // callback alive for the whole enumeration; Method5 and Method13 of the module stub do this with
  // FGetStr. A failed result from the callback is raised through the host's enumeration and ends
  // it. The temporary WideString lives until GetStr has returned.
  return [proc](const std::string& s) {
    if (proc) OleCheck(proc->GetStr(WideString(s).c_bstr()));
  };
}

}  // namespace

cd::IDesignEnvironment* TDesignEnvironmentStub::Env() const {
  // The methods below reach the environment through this check, so a null environment shows up as
  // an exception with a message instead of a null dereference.
  if (!FEnvironment) throw rtl::Exception("The host's design environment is not available");
  return FEnvironment.get();
}

// ---- the designer list

HRESULT TDesignEnvironmentStub::RemoveDesigner(IInteropComponentDesigner* designer) {
  return Stub([&] {
    if (IPtr<cd::IComponentDesigner> d = DesignerFromManaged(designer)) cd::Designers()->Remove(d.get());
  });
}

HRESULT TDesignEnvironmentStub::DesignerChanged(IInteropComponentDesigner* designer) {
  return Stub([&] {
    if (IPtr<cd::IComponentDesigner> d = DesignerFromManaged(designer)) cd::Designers()->DesignerChanged(d.get());
  });
}

// The host root is found by the name the managed root reports, not by its pointer as in
// DesignerOfRoot. The lookup therefore depends on the stored name being current, which is what the
// RenameRoot call in ComponentRenamed serves.
HRESULT TDesignEnvironmentStub::RootDestroyed(IInteropRoot* root) {
  return Stub([&] {
    if (!root) return;
    WideString name;
    OleCheck(root->GetRootName(name.put()));
    // The local pointer keeps the host root alive while the designer list handles the
    // notification.
    if (IPtr<cd::IRoot> host = TakeRootByName(name.str())) cd::Designers()->RootDestroyed(host.get());
  });
}

HRESULT TDesignEnvironmentStub::DesignersChanged() {
  return Stub([&] {
    if (cd::IComponentDesigners* list = cd::Designers()) list->DesignersChanged();
  });
}

// ---- the environment

HRESULT TDesignEnvironmentStub::Method1() { return Stub([&] { Env()->ResetCompClass(); }); }
HRESULT TDesignEnvironmentStub::Method2(BSTR s1, BSTR s2) {
  return Stub([&] { Env()->ShowHelpKeyword(Str(s1), Str(s2)); });
}
HRESULT TDesignEnvironmentStub::Method3(int32_t value) {
  // Keeps just the low byte of the value: 3 stays 3, 258 (0x102) becomes 2 and -1 becomes 255.
  return Stub([&] { Env()->SetDesignerMode(uint8_t(value & 0xFF)); });
}
HRESULT TDesignEnvironmentStub::Method4() { return Stub([&] { Env()->BeginDesignerUpdate(); }); }
HRESULT TDesignEnvironmentStub::Method5() { return Stub([&] { Env()->EndDesignerUpdate(); }); }
HRESULT TDesignEnvironmentStub::Method6(BSTR* value) {
  // Cleared before the body runs, so the caller finds an empty result rather than a stale pointer
  // when Env() raises. The other string getters follow the same order.
  com::ClearOutString(value);
  return Stub([&] { com::SetOutString(value, Env()->GetProjectName()); });
}
HRESULT TDesignEnvironmentStub::Method7(BSTR* value) {
  com::ClearOutString(value);
  return Stub([&] { com::SetOutString(value, Env()->GetProjectDirectory()); });
}
HRESULT TDesignEnvironmentStub::Method8(VARIANT_BOOL flag, BSTR* value) {
  com::ClearOutString(value);
  return Stub([&] { com::SetOutString(value, Env()->GetSearchPath(com::FromVariantBool(flag))); });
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

// Answers with a managed palette item for two kinds of selected tool: one that already wraps a
// managed item, and a host component template, which the palette bridge turns into an item. For
// another tool, or with none selected, the result stays null.
HRESULT TDesignEnvironmentStub::GetSelectedPaletteItem(IInteropComponentPaletteItem** item) {
  if (item) *item = nullptr;
  return Stub([&] {
    if (!item) return;
    IPtr<host::IPaletteServices> services;
    // Without palette services there is no selection to report, and the null set above is the
    // answer.
    if (!com::Supports(host::VarnelIDEServices, services)) return;
    IPtr<IInterface> tool = services->GetSelectedTool();
    IPtr<IDotNetPaletteItem> dotNet;
    IPtr<host::IComponentTemplate> componentTemplate;
    if (com::Supports(tool, dotNet)) {
      *item = IPtr<IInteropComponentPaletteItem>(dotNet->GetManagedItem()).Detach();
    } else if (com::Supports(tool, componentTemplate)) {
      // Templates can be converted only while a palette bridge is active; otherwise the item stays
      // null. Detach hands the reference to the caller, who has to release it.
      if (TInteropComponentPaletteManager* m = ActivePaletteBridge()) {
        IPtr<IInteropComponentTemplateItem> t(new TDotNetComponentTemplateItem(componentTemplate));
        *item = m->ItemFromTemplate(t.get()).Detach();
      }
    }
  });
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
    // The position in this array is the contract with the assembly, so entries must not be
    // reordered. Flags are stored as VARIANT_BOOL values widened to 32 bits, which makes true -1
    // and not 1, while the grid sizes are plain numbers: with the grid shown and an 8 by 4 grid,
    // Fields[0] is -1, Fields[3] is 8 and Fields[4] is 4.
    const int32_t fields[10] = {com::ToVariantBool(o.DisplayGrid),
                                com::ToVariantBool(o.SnapToGrid),
                                com::ToVariantBool(o.ShowComponentCaptions),
                                o.GridSizeX,
                                o.GridSizeY,
                                com::ToVariantBool(o.ShowDesignerHints),
                                com::ToVariantBool(o.ShowExtendedHints),
                                com::ToVariantBool(o.ShowNonVisualComponents),
                                com::ToVariantBool(o.EmbeddedDesigner),
                                com::ToVariantBool(o.AutoCreateForms)};
    std::copy(std::begin(fields), std::end(fields), options->Fields);
  });
}

HRESULT TDesignEnvironmentStub::Method14(TInteropRect* rect) {
  return Stub([&] {
    if (!rect) return;
    // The host gives edges, the assembly gets a position and a size: edges 100, 50, 900, 650
    // become 100, 50, 800, 600.
    cd::TRect r = Env()->GetWorkArea();
    *rect = {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
  });
}

HRESULT TDesignEnvironmentStub::Method15(int32_t* first, int32_t* second) {
  return Stub([&] {
    // Read into locals first because the host fills both values at once, while the caller may pass
    // null for either one.
    int32_t x = 0, y = 0;
    Env()->GetDesignerOffset(x, y);
    if (first) *first = x;
    if (second) *second = y;
  });
}

HRESULT TDesignEnvironmentStub::Method16(uint8_t code, IInterface* object) {
  return Stub([&] {
    // The wrapper is held here just for the call; a host that wants to use it later needs its own
    // reference.
    IPtr<cd::IActivatable> a(new TInteropActivatable(object));
    Env()->ActivateObject(code, a.get());
  });
}

HRESULT TDesignEnvironmentStub::Method17(BSTR value, VARIANT_BOOL flag) {
  return Stub([&] { Env()->ShowStatus(Str(value), com::FromVariantBool(flag)); });
}
HRESULT TDesignEnvironmentStub::Method18() { return Stub([&] { Env()->ModalStarted(); }); }
HRESULT TDesignEnvironmentStub::Method19() { return Stub([&] { Env()->ModalEnded(); }); }
HRESULT TDesignEnvironmentStub::Method20(BSTR value) { return Stub([&] { Env()->OpenUnit(Str(value)); }); }
HRESULT TDesignEnvironmentStub::Method21(BSTR value, BSTR* result) {
  com::ClearOutString(result);
  return Stub([&] { com::SetOutString(result, Env()->ExpandMacros(Str(value))); });
}
HRESULT TDesignEnvironmentStub::Method22(VARIANT_BOOL* value) {
  return Stub([&] {
    if (value) *value = com::ToVariantBool(Env()->GetAutoCreateForms());
  });
}

HRESULT TDesignEnvironmentStub::ItemDeleted(IInteropRoot* root, IInteropDesignObject* item) {
  return Stub([&] {
    // The persistent lives on the stack, so its address is valid only until the notification
    // returns; a listener must not store it.
    TDesignPersistent persistent(item);
    cd::DesignNotificationItemDeleted(DesignerOfRoot(root).get(), &persistent);
  });
}

HRESULT TDesignEnvironmentStub::SelectionChanged(IInteropRoot* root, IInteropDesignerSelections* selections) {
  return Stub([&] {
    IPtr<cd::IDesigner> designer = DesignerOfRoot(root);
    // A selection of a root without a host designer is dropped before the wrapper is made. The
    // other notifications here pass the designer on even when it is null.
    if (!designer) return;
    IPtr<cd::IDesignerSelections> s(new TDesignerSelectionsStub(selections));
    cd::DesignNotificationSelectionChanged(designer.get(), s.get());
  });
}

HRESULT TDesignEnvironmentStub::DesignerOpened(IInteropRoot* root, VARIANT_BOOL resurrecting) {
  return Stub([&] {
    cd::DesignNotificationDesignerOpened(DesignerOfRoot(root).get(), com::FromVariantBool(resurrecting));
  });
}

HRESULT TDesignEnvironmentStub::DesignerClosed(IInteropRoot* root, VARIANT_BOOL goingDormant) {
  return Stub([&] {
    cd::DesignNotificationDesignerClosed(DesignerOfRoot(root).get(), com::FromVariantBool(goingDormant));
  });
}

HRESULT TDesignEnvironmentStub::ItemsModified(IInteropRoot* root) {
  return Stub([&] { cd::DesignNotificationItemsModified(DesignerOfRoot(root).get()); });
}

HRESULT TDesignEnvironmentStub::RegisterPropertyFilter(BSTR category, BSTR filterName, IInteropPropertyFilter* filter) {
  return Stub([&] {
    // The entry owns the filter and the category gets a bare pointer to it. Moving the entry into
    // the list, or growing the list later, moves the unique_ptr but not the filter itself, so the
    // category's pointer stays valid. When the category is not found the filter is still stored,
    // but nothing is attached.
    TFilterEntry entry{Str(category), std::make_unique<TVCLDotNetPropertyFilter>(Str(filterName), filter)};
    if (host::TPropertyCategoryList* list = host::PropertyCategoryList())
      if (host::TPropertyCategory* c = list->FindCategory(entry.Category)) c->AddFilter(entry.Filter.get());
    PropertyFilters().push_back(std::move(entry));
  });
}

HRESULT TDesignEnvironmentStub::CreateFormDesignerWrapper(IInteropFormDesignerWrapper* wrapper) {
  // The result of new is not lost: the constructor enters the wrapper in FormDesignerWrappers(),
  // and that list is where DestroyFormDesignerWrapper or ReleaseFormDesignerWrappers later finds
  // it to delete it.
  return Stub([&] { new TInteropFormDesignerWrapper(wrapper); });
}

HRESULT TDesignEnvironmentStub::DestroyFormDesignerWrapper(int32_t key) {
  return Stub([&] {
    // The key is resolved through the handle table and compared by address with the interface
    // pointer each wrapper holds. A key of 0 matches no wrapper, and an unmatched key changes
    // nothing.
    for (TInteropFormDesignerWrapper* w : FormDesignerWrappers())
      if (key != 0 && com::Handles().Find(key) == static_cast<const void*>(w->Managed())) {
        // The destructor erases the wrapper from the list this loop is walking, which invalidates
        // the loop's iterators. The return straight after the delete is therefore required.
        delete w;
        return;
      }
  });
}

HRESULT TDesignEnvironmentStub::Method31(BSTR s1, BSTR s2, IStream* stream, IInteropStrings* strings) {
  return Stub([&] {
    rtl::TMemoryStream memory;
    // Takes the stream from its current position to its end. A null stream leaves the memory
    // stream empty, just as null strings leave the list empty, and the host is called in both
    // cases.
    if (stream) memory.WriteString(com::ReadRemaining(stream));
    // Writing leaves the position at the end; without this the host would start reading there and
    // find no data.
    memory.SetPosition(0);
    rtl::TStringList list;
    if (strings) {
      int32_t n = 0;
      OleCheck(strings->GetCount(&n));
      for (int32_t i = 0; i < n; ++i) {
        // Declared inside the loop so that each string is freed before the next one is fetched
        // into a fresh variable.
        WideString s;
        OleCheck(strings->GetString(i, s.put()));
        list.Add(s.str());
      }
    }
    Env()->AddFormResource(Str(s1), Str(s2), list, memory);
  });
}

HRESULT TDesignEnvironmentStub::GetActiveFormHandle(int32_t* handle) {
  return Stub([&] {
    if (handle) *handle = WindowHandleOf(ActiveForm());
  });
}

HRESULT TDesignEnvironmentStub::GetMainFormHandle(int32_t* handle) {
  return Stub([&] {
    if (handle) *handle = WindowHandleOf(MainForm());
  });
}

// ---- the designer module

TInteropDesignerModule::TInteropDesignerModule(IInterface* module) {
  // Leaves FModule null when the interface is not there, and WithModule then skips its bodies. The
  // notifier index likewise stays -1 when the module takes no notifiers, which tells Destroyed
  // that there is nothing to remove.
  com::Supports(module, FModule);
  IPtr<host::IOTAModuleNotifiers> notifiers;
  if (com::Supports(module, notifiers))
    FNotifierIndex = notifiers->AddNotifier(static_cast<host::IModuleNotifier*>(this));
}

IPtr<TInteropDesignerModule> TInteropDesignerModule::Create(IPtr<cd::IDesignerModule> module) {
  return IPtr<TInteropDesignerModule>(new TInteropDesignerModule(module.get()));
}

TInteropDesignerModule::~TInteropDesignerModule() = default;

// Breaks the cycle in which this object holds the module and the module holds it as a notifier.
// Moving FModule out first makes Gone() true before RemoveNotifier runs, so calls arriving
// meanwhile do nothing, while the local pointer keeps the module alive until the removal is done.
void TInteropDesignerModule::Destroyed() {
  IPtr<cd::IDesignerModule> module = std::move(FModule);
  IPtr<TInteropDesignerModule> self(this);  // the module drops its reference below
  IPtr<host::IOTAModuleNotifiers> notifiers;
  if (FNotifierIndex >= 0 && com::Supports(module, notifiers)) notifiers->RemoveNotifier(FNotifierIndex);
  // Marks the registration as used up, so a second call removes nothing.
  FNotifierIndex = -1;
}

template <class F>
HRESULT TInteropDesignerModule::WithModule(F&& body) {
  return Stub([&] {
    // The local copy holds its own reference, so the module given to the body stays alive even if
    // Destroyed clears FModule during the call. Since the body is skipped for a gone module,
    // methods that need a default result set it before calling WithModule.
    if (IPtr<cd::IDesignerModule> m = FModule) body(*m);
  });
}

HRESULT TInteropDesignerModule::Method1(VARIANT_BOOL flag) {
  return WithModule([&](cd::IDesignerModule& m) { m.SetDesignerActive(com::FromVariantBool(flag)); });
}
HRESULT TInteropDesignerModule::Method2(BSTR value, IInteropEventInfo* info) {
  return WithModule([&](cd::IDesignerModule& m) {
    IPtr<cd::IEventInfo> e(new TEventInfoStub(info));
    m.CreateMethod(Str(value), e.get());
  });
}
HRESULT TInteropDesignerModule::Method3() {
  return WithModule([&](cd::IDesignerModule& m) { m.SaveModule(); });
}
HRESULT TInteropDesignerModule::Method4(BSTR value, BSTR* result) {
  com::ClearOutString(result);
  return WithModule([&](cd::IDesignerModule& m) { com::SetOutString(result, m.GetMethodName(Str(value))); });
}
HRESULT TInteropDesignerModule::Method5(IInteropEventInfo* info, IInteropGetStr* proc) {
  return WithModule([&](cd::IDesignerModule& m) {
    IPtr<cd::IEventInfo> e(new TEventInfoStub(info));
    // Holds a reference for the time of the enumeration, because the relay keeps just the bare
    // pointer. The guard below drops it again on return and also when GetMethods raises.
    FGetStr = proc;
    struct TClear {
      IPtr<IInteropGetStr>& F;
      ~TClear() { F = nullptr; }
    } clear{FGetStr};
    m.GetMethods(e.get(), Relay(proc));
  });
}
HRESULT TInteropDesignerModule::Method6(VARIANT_BOOL* value) {
  // Set outside the body so that a gone module reads as false instead of leaving the caller's
  // variable untouched.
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
    if (result) *result = com::ToVariantBool(m.MethodExists(Str(value)));
  });
}
HRESULT TInteropDesignerModule::Method9(IInteropCompInfo* info, BSTR s1, BSTR s2) {
  return WithModule([&](cd::IDesignerModule& m) {
    IPtr<cd::IComponentInfo> c(new TCompInfoStub(info));
    m.ValidateComponent(c.get(), Str(s1), Str(s2));
  });
}
HRESULT TInteropDesignerModule::ComponentRenamed(IInteropCompInfo* info, BSTR newName) {
  return WithModule([&](cd::IDesignerModule& m) {
    IPtr<cd::IComponentInfo> c(new TCompInfoStub(info));
    m.ComponentRenamed(c.get(), Str(newName));
    // The module is told first, so if it raises, the root names stay as they were. Without a
    // component info there is no current name to look up, and the root map is left alone.
    if (!info) return;
    WideString name;
    OleCheck(info->GetComponentName(name.put()));
    RenameRoot(name.str(), Str(newName));
  });
}
HRESULT TInteropDesignerModule::Method11(BSTR s1, BSTR s2) {
  return WithModule([&](cd::IDesignerModule& m) { m.RenameMethod(Str(s1), Str(s2)); });
}
HRESULT TInteropDesignerModule::Method12(BSTR value) {
  return WithModule([&](cd::IDesignerModule& m) { m.ShowMethod(Str(value)); });
}
HRESULT TInteropDesignerModule::Method13(IInteropGetStr* proc) {
  return WithModule([&](cd::IDesignerModule& m) {
    // Same arrangement as in Method5: the field keeps the callback alive and the guard clears it
    // on each way out.
    FGetStr = proc;
    struct TClear {
      IPtr<IInteropGetStr>& F;
      ~TClear() { F = nullptr; }
    } clear{FGetStr};
    m.GetProjectModules(Relay(proc));
  });
}
HRESULT TInteropDesignerModule::Method14(BSTR value) {
  return WithModule([&](cd::IDesignerModule& m) { m.AddUsesUnit(Str(value)); });
}
HRESULT TInteropDesignerModule::Method15() {
  return WithModule([&](cd::IDesignerModule& m) { m.ShowSource(); });
}
HRESULT TInteropDesignerModule::Method16() {
  return WithModule([&](cd::IDesignerModule& m) { m.ShowForm(); });
}
HRESULT TInteropDesignerModule::Method17(BSTR value, BSTR* result) {
  com::ClearOutString(result);
  return WithModule([&](cd::IDesignerModule& m) { com::SetOutString(result, m.GetAncestorClass(Str(value))); });
}
HRESULT TInteropDesignerModule::Method18(SAFEARRAY* text, SAFEARRAY* strings, SAFEARRAY** result) {
  return WithModule([&](cd::IDesignerModule& m) {
    // ConvertText works on string lists, so the incoming array is unpacked before the call and the
    // lines it leaves in out are packed into a new array afterwards.
    rtl::TStringList in, out;
    for (const std::string& s : com::SafeArrayToStrings(strings)) in.Add(s);
    m.ConvertText(com::TextArrayToString(text), in, out);
    std::vector<std::string> lines;
    for (int i = 0; i < out.Count(); ++i) lines.push_back(out[i]);
    com::StringsToSafeArray(lines, result);
  });
}
HRESULT TInteropDesignerModule::Method19(int32_t* value) {
  // The answer is 0 whether or not the module is gone, so this goes through Stub directly.
  return Stub([&] {
    if (value) *value = 0;
  });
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
  return WithModule([&](cd::IDesignerModule& m) {
    IPtr<cd::IEventInfo> e(new TEventInfoStub(info));
    m.CreateEventMethod(Str(s1), Str(s2), e.get(), Str(s3));
  });
}
HRESULT TInteropDesignerModule::Method23(VARIANT_BOOL* value) {
  if (value) *value = com::VARIANT_FALSE;
  return WithModule([&](cd::IDesignerModule& m) {
    if (value) *value = com::ToVariantBool(m.GetModuleReadOnly());
  });
}
HRESULT TInteropDesignerModule::Method24(VARIANT_BOOL* value) {
  // The default is true here, unlike in the other boolean getters: a module that is gone counts as
  // being destroyed.
  if (value) *value = com::VARIANT_TRUE;
  return WithModule([&](cd::IDesignerModule& m) {
    if (value) *value = com::ToVariantBool(m.GetDestroying());
  });
}
HRESULT TInteropDesignerModule::Method25() {
  return WithModule([&](cd::IDesignerModule& m) { m.Activate(); });
}
HRESULT TInteropDesignerModule::GetModule(IInterface** module) {
  if (module) *module = nullptr;
  return WithModule([&](cd::IDesignerModule& m) {
    IPtr<host::IOTAModule> ota;
    // The caller receives the reference that Detach gives up. A module without the IOTAModule
    // interface leaves the result null and is not an error.
    if (module && com::Supports(&m, ota)) *module = host::CreateInteropModule(ota.get()).Detach();
  });
}

// ---- property filters

bool TVCLDotNetPropertyFilter::Match(rtl::TPersistent* object, host::IProperty* property) {
  auto* p = dynamic_cast<TDesignPersistent*>(object);
  if (!p || !property || !FFilter) return false;
  VARIANT_BOOL b = com::VARIANT_FALSE;
  OleCheck(FFilter->Filter(p->ManagedObject(), property, &b));
  return com::FromVariantBool(b);
}

std::vector<TFilterEntry>& PropertyFilters() {
  static std::vector<TFilterEntry> filters;
  return filters;
}

void ReleasePropertyFilters() {
  // The categories hold bare pointers to the filters, so each one is taken off its category before
  // the clear below frees them all. A category that no longer exists is passed over.
  for (TFilterEntry& e : PropertyFilters())
    if (host::TPropertyCategoryList* list = host::PropertyCategoryList())
      if (host::TPropertyCategory* c = list->FindCategory(e.Category)) c->RemoveFilter(e.Filter.get());
  PropertyFilters().clear();
}

// ---- embedded form designers

std::vector<TInteropFormDesignerWrapper*>& FormDesignerWrappers() {
  static std::vector<TInteropFormDesignerWrapper*> wrappers;
  return wrappers;
}

// Ends because each wrapper's destructor takes it off the list. Asking for the last element anew
// on each turn avoids holding an iterator across that erase.
void ReleaseFormDesignerWrappers() {
  while (!FormDesignerWrappers().empty()) delete FormDesignerWrappers().back();
}

TInteropFormDesignerWrapper::TInteropFormDesignerWrapper(IPtr<IInteropFormDesignerWrapper> wrapper)
    : FWrapper(std::move(wrapper)) {
  FormDesignerWrappers().push_back(this);
}

TInteropFormDesignerWrapper::~TInteropFormDesignerWrapper() {
  auto& list = FormDesignerWrappers();
  // Comes before Dispose, so a DestroyFormDesignerWrapper call made while the managed side shuts
  // down no longer finds this wrapper and cannot delete it twice.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  IPtr<host::IInteropDisposable> disposable;
  if (com::Supports(FWrapper, disposable)) disposable->Dispose();
}

IPtr<IInteropNativeVCLWinControl> TInteropFormDesignerWrapper::ControlWrapper(vcl::TComponent* component) {
  auto* control = dynamic_cast<vcl::TWinControl*>(component);
  // Keeps one wrapper, for the control used last. SetDesignedControl(A) followed by
  // ContainsControl(A) passes the same wrapper twice; ContainsControl(B) then replaces it, and
  // asking for A again makes a new one. A component that is not a window control is passed on as a
  // null control.
  if (!FControl || FControl->Control() != control) FControl = new TInteropVCLWinControlWrapper(control);
  return IPtr<IInteropNativeVCLWinControl>(FControl.get());
}

void TInteropFormDesignerWrapper::SetDesignedControl(vcl::TComponent* component) {
  OleCheck(FWrapper->Method1(ControlWrapper(component).get()));
}
void TInteropFormDesignerWrapper::UpdateDesigner() { OleCheck(FWrapper->Method3()); }
bool TInteropFormDesignerWrapper::SetModule(host::IOTAModule* module) {
  VARIANT_BOOL b = com::VARIANT_FALSE;
  OleCheck(FWrapper->Method4(NetOtaModuleOf(module).get(), &b));
  return com::FromVariantBool(b);
}
bool TInteropFormDesignerWrapper::ContainsControl(vcl::TComponent* component) {
  VARIANT_BOOL b = com::VARIANT_FALSE;
  OleCheck(FWrapper->Method5(ControlWrapper(component).get(), &b));
  return com::FromVariantBool(b);
}
cd::TEditStates TInteropFormDesignerWrapper::GetEditState() {
  IPtr<IInteropEditHandler> h;
  // Edit handling is optional for the managed designer; without it no edit states are reported,
  // and EditAction answers false.
  if (!com::Supports(FWrapper, h)) return {};
  uint16_t bits = 0;
  OleCheck(h->GetEditState(&bits));
  return cd::EditStatesFromBits(bits);
}
bool TInteropFormDesignerWrapper::EditAction(int32_t action) {
  IPtr<IInteropEditHandler> h;
  if (!com::Supports(FWrapper, h)) return false;
  VARIANT_BOOL b = com::VARIANT_FALSE;
  OleCheck(h->EditAction(action, &b));
  return com::FromVariantBool(b);
}
IPtr<IInterface> TInteropFormDesignerWrapper::GetDesignerExtension() {
  IPtr<IInterface> v;
  OleCheck(FWrapper->Method6(v.out()));
  IPtr<IInterface> extension;
  if (v) {
    void* p = nullptr;
    // QueryInterface has already added a reference to the pointer it returns, so Attach takes it
    // over without adding another, which would never be released.
    if (v->QueryInterface(host::IID_IDesignerExtension, &p) == com::S_OK && p)
      extension = IPtr<IInterface>::Attach(static_cast<IInterface*>(p));
  }
  return extension;
}

}  // namespace formbridge
