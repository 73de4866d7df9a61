/*
 * Turns host calls on a form's root, file and top-level objects into calls on their managed COM
 * twins, converting strings and booleans on the way and passing failed HRESULTs to OleCheck.
 * Optional faces of the managed root are looked up on first use and remembered until Close, which
 * forgets them together with the form editor. Enumerations run in both directions: the stub hands
 * itself to the managed root, which calls back into GetRootProc or GetStr while the outer call is
 * still running. Top-level objects reach the host through a single proxy component that is
 * replaced when a different object is asked for.
 */
#include "formbridge/RootStub.h"
#include "formbridge/InfoStubs.h"
#include "formbridge/OTAFormEditorWrapper.h"
#include "platform/com/AxCtrls.h"
#include "platform/com/ComServ.h"

namespace formbridge {

namespace {

// Returned by reference so that SetFormEditorFactory can assign to the same static that
// GetFormEditor reads. Being local to the function, the static is initialized on first use and
// does not depend on the initialization order of other units.
TVCLDotNetRootStub::TFormEditorFactory& FormEditorFactory() {
  // The form-editor facade, unless a test puts another in.
  static TVCLDotNetRootStub::TFormEditorFactory factory = &NewFormEditorWrapper;
  return factory;
}


std::string S(BSTR s) { return com::OleStrToString(s); }

// The stream of a managed file, with its time, as the host's dated stream.
com::IPtr<cd::TDatedStreamAdapter> FileStream(IInteropFile* file) {
  // The time is read before the stream is asked for, because the adapter takes both when it is
  // built. A managed file that succeeds but hands out no stream gives a null result, so callers
  // have to test for it.
  int32_t time = 0;
  com::OleCheck(file->GetModifyTime(&time));
  com::IPtr<IStream> stream;
  com::OleCheck(file->GetStream(stream.out()));
  if (!stream) return nullptr;
  return com::IPtr<cd::TDatedStreamAdapter>(
      new cd::TDatedStreamAdapter(std::make_unique<com::TOleStream>(stream), time));
}

// The operations of a managed file, for the root and for a designer's file.
std::string FileNameOf(IInteropFile* f) {
  com::WideString s;
  com::OleCheck(f->GetFileName(s.put()));
  return s.str();
}
int32_t FileKindOf(IInteropFile* f) {
  int32_t v = 0;
  com::OleCheck(f->Method3(&v));
  return v;
}
int32_t FileTimeOf(IInteropFile* f) {
  int32_t v = 0;
  com::OleCheck(f->GetModifyTime(&v));
  return v;
}
bool FileModified(IInteropFile* f) {
  VARIANT_BOOL v = com::VARIANT_FALSE;
  com::OleCheck(f->Method5(&v));
  // COM's true is -1, not 1, so the flag is compared with zero instead of with a C++ true.
  return v != 0;
}
void RenameFile(IInteropFile* f, const std::string& name) {
  // The wide string is a named local so that its BSTR stays alive for the whole managed call. The
  // other methods that pass names follow the same pattern.
  com::WideString w(name);
  com::OleCheck(f->Method6(w.c_bstr()));
}

}  // namespace

// The factory is shared by all stubs. A stub that already keeps a form editor goes on returning it
// until it closes; the new factory is used the next time an editor has to be made.
void TVCLDotNetRootStub::SetFormEditorFactory(TFormEditorFactory factory) { FormEditorFactory() = factory; }

TVCLDotNetRootStub::TVCLDotNetRootStub(IInteropRoot* managed, cd::IDesignEnvironment* environment,
                                       IInterface* hostModule)
    : FModule(hostModule), FManaged(managed), FEnvironment(environment) {
  // The file face is looked up once, here, and the result is not checked. A managed root without
  // it still gives a usable stub, and the lack shows up when a file method goes through File().
  com::Supports(managed, FFile);
}

com::HRESULT TVCLDotNetRootStub::QueryUnknownInterface(const rtl::TGUID& iid, void** obj) {
  // Four interface ids lead to the same designer pointer, so a host asking for any of these
  // designer versions gets this object. The cast selects the IDesigner base, since a class with
  // many interface bases has a different pointer for each.
  if (iid == cd::IID_IDesigner300 || iid == cd::IID_IDesigner200 || iid == cd::IID_IDesigner170 ||
      iid == cd::IID_IDesigner100) {
    *obj = static_cast<cd::IDesigner*>(this);
    // The caller receives an owned reference, as COM requires of a successful query.
    AddRef();
    return com::S_OK;
  }
  *obj = nullptr;
  return com::E_NOINTERFACE;
}

template <class T>
T* TVCLDotNetRootStub::Optional(com::IPtr<T>& slot, bool& asked) {
  // The flag is set before the query, so a root that lacks the interface is asked once and not on
  // each call. The empty slot then stands for a lasting "no", and callers answer with their
  // default.
  if (!asked) {
    asked = true;
    com::Supports(FManaged, slot);
  }
  return slot.get();
}

void TVCLDotNetRootStub::DropOptional() {
  FFormEditor = nullptr;
  FTabOrder = nullptr;
  FCreationOrder = nullptr;
  FState = nullptr;
  FFlip = nullptr;
  // The flags must be cleared together with the slots. A flag left true beside an emptied slot
  // would make Optional report the interface as absent from then on.
  FAskedTabOrder = FAskedCreationOrder = FAskedState = FAskedFlip = false;
}

std::string TVCLDotNetRootStub::RootText(HRESULT (IInteropRoot::*get)(BSTR*)) {
  com::WideString s;
  // The getter is passed as a member pointer, which lets all plain text properties of the root
  // share one conversion and one error check.
  com::OleCheck((Root()->*get)(s.put()));
  return s.str();
}

std::string TVCLDotNetRootStub::RootText(HRESULT (IInteropRoot::*get)(int32_t, BSTR*), int32_t index) {
  com::WideString s;
  com::OleCheck((Root()->*get)(index, s.put()));
  return s.str();
}

// ---- small faces

void TVCLDotNetRootStub::FlipChildren(bool all) {
  // A root without the flip interface ignores the request silently.
  if (IInteropFlipChildren* f = Optional(FFlip, FAskedFlip)) com::OleCheck(f->FlipChildren(com::ToVariantBool(all)));
}

int32_t TVCLDotNetRootStub::GetDesignerState(uint8_t code) {
  if (code == 18) {
    // Answered from the environment's options, without asking the root.
    cd::TDesignOptions o;
    Managed(FEnvironment, "design environment")->GetDesignOptions(o);
    // With snap to grid on the answer is 3, with it off 1. The other codes go to the managed root,
    // and a root without the state interface answers 0.
    return o.SnapToGrid ? 3 : 1;
  }
  IInteropDesignerState* s = Optional(FState, FAskedState);
  if (!s) return 0;
  int32_t state = 0;
  com::OleCheck(s->GetState(code, &state));
  return state;
}

uint8_t TVCLDotNetRootStub::GetDesignerFlag(uint8_t code) {
  IInteropDesignerState* s = Optional(FState, FAskedState);
  if (!s) return 0;
  uint8_t flag = 0;
  com::OleCheck(s->GetFlag(code, &flag));
  return flag;
}

int32_t TVCLDotNetRootStub::GetCreationCount() {
  int32_t n = 0;
  com::OleCheck(Root()->Method6(&n));
  return n;
}
std::string TVCLDotNetRootStub::GetCreationName(int32_t index) { return RootText(&IInteropRoot::Method11, index); }
std::string TVCLDotNetRootStub::GetCreationClass(int32_t index) { return RootText(&IInteropRoot::Method12, index); }

int32_t TVCLDotNetRootStub::GetCreationOrder(int32_t index) {
  IManagedCreationOrder* c = Optional(FCreationOrder, FAskedCreationOrder);
  if (!c) return 0;
  com::OleVariant order;
  com::OleCheck(c->GetCreationOrder(index, order.put()));
  // A 32-bit integer variant is read directly; another variant type goes through the conversion of
  // AsInteger.
  return order.v().vt == com::VT_I4 ? order.v().lVal : order.AsInteger();
}

void TVCLDotNetRootStub::SetCreationOrder(com::IDispatch* object, int32_t order) {
  if (IManagedCreationOrder* c = Optional(FCreationOrder, FAskedCreationOrder))
    com::OleCheck(c->SetCreationOrder(com::OleVariant::Dispatch(object).v(), order));
}

int32_t TVCLDotNetRootStub::GetTabCount() {
  IManagedTabOrder* t = Optional(FTabOrder, FAskedTabOrder);
  if (!t) return 0;
  int32_t n = 0;
  com::OleCheck(t->GetTabCount(&n));
  return n;
}

bool TVCLDotNetRootStub::GetTabItem(int32_t index, std::string& name, int32_t& order, std::string& className) {
  // The outputs are cleared first, so a caller never sees values of an earlier item when the root
  // has no tab-order interface.
  name.clear(), className.clear(), order = 0;
  IManagedTabOrder* t = Optional(FTabOrder, FAskedTabOrder);
  if (!t) return false;
  com::WideString n, c;
  com::OleVariant v;
  VARIANT_BOOL found = com::VARIANT_FALSE;
  com::OleCheck(t->GetTabItem(index, n.put(), c.put(), v.put(), &found));
  name = n.str(), className = c.str();
  // An empty variant counts as order 0. Name, class and order are filled in even when the managed
  // side reports the item as not found, so the return value has to be tested before they are used.
  order = v.IsEmpty() ? 0 : v.AsInteger();
  return found != 0;
}

void TVCLDotNetRootStub::SetTabOrder(com::IDispatch* object, int32_t order) {
  if (IManagedTabOrder* t = Optional(FTabOrder, FAskedTabOrder))
    com::OleCheck(t->SetTabOrder(com::OleVariant::Dispatch(object).v(), order));
}

void TVCLDotNetRootStub::ScaleBy(int32_t value) {
  com::IPtr<IInteropScale> s;
  // The interface is asked for on each call and not kept, so DropOptional has nothing to clear for
  // it. The two command methods do the same.
  if (com::Supports(FManaged, s)) com::OleCheck(s->ScaleBy(value));
}

void TVCLDotNetRootStub::ExecuteCommand(uint8_t code) {
  if (code == 18) {
    // The command that turns the designer's hints on and off.
    cd::TDesignerEnvironmentOptions& options = cd::DesignerEnvironmentOptions();
    // There is no return after the toggle: code 18 flips the local option and then still goes to
    // the managed root, if that one takes commands.
    options.ShowDesignerHints = !options.ShowDesignerHints;
    options.Modified();
  }
  com::IPtr<IInteropDesignerCommand> c;
  if (com::Supports(FManaged, c)) com::OleCheck(c->Execute(code));
}

void TVCLDotNetRootStub::ExecuteCommandWith(uint8_t code, int32_t value) {
  com::IPtr<IInteropDesignerCommand> c;
  if (com::Supports(FManaged, c)) com::OleCheck(c->ExecuteWith(code, value));
}

com::IPtr<IInterface> TVCLDotNetRootStub::GetManagedDesignerObject() {
  com::IPtr<IInterface> o;
  com::OleCheck(Root()->Method33(o.out()));
  return o;
}

// ---- the enumeration callbacks

HRESULT TVCLDotNetRootStub::GetRootProc(IInteropRoot* root) {
  return Stub([&] {
    // Three things can be missing: a running enumeration, the root itself, or the map from managed
    // roots to host roots. In each case the item is skipped and the enumeration goes on. The host
    // receives its own root object from the map, not the managed one.
    if (!FRootProc || !root || !RootMap()) return;
    com::IPtr<cd::IRoot> host = RootMap()->FromManaged(root);
    FRootProc(host.get());
  });
}

HRESULT TVCLDotNetRootStub::GetStr(BSTR value) {
  return Stub([&] {
    if (FStrProc) FStrProc(S(value));
  });
}

void TVCLDotNetRootStub::Enumerate(HRESULT (IInteropRoot::*enumerate)(IInteropGetRootProc*),
                                   const cd::TGetRootProc& proc) {
  // The scope object must outlive the managed call below it, because the callbacks read FRootProc
  // while that call is running.
  TCallbackScope<cd::TGetRootProc> scope(FRootProc, proc);
  com::OleCheck((Root()->*enumerate)(this));
}

// ---- IDesigner

void TVCLDotNetRootStub::ModuleFileNames(std::string& unitName, std::string& formName, std::string& third) {
  // Cleared up front, so a host module that is not an IOTAModule gives three empty names.
  unitName.clear(), formName.clear(), third.clear();
  com::IPtr<host::IOTAModule> module;
  if (!com::Supports(FModule, module)) return;
  int n = module->GetModuleFileCount();
  if (n >= 1) unitName = module->GetModuleFileName(0);
  // The order of the module's files differs from the order of the parameters: file 0 is the unit,
  // file 2 the form and file 1 the third name. A module with two files therefore fills unitName
  // and third and leaves formName empty.
  if (n >= 3) formName = module->GetModuleFileName(2);
  if (n >= 2) third = module->GetModuleFileName(1);
}

void TVCLDotNetRootStub::Modified() {
  // Tests the pointer itself instead of using Root(), so the notification does nothing when there
  // is no managed root.
  if (FManaged) com::OleCheck(FManaged->Method23());
}

void TVCLDotNetRootStub::SelectItem(IInterface* designObject) {
  com::IPtr<IManagedDesignObject> o;
  // The managed root knows its own objects, so the host object is unwrapped first. An object that
  // wraps no managed design object leaves the selection as it was.
  if (com::Supports(designObject, o)) com::OleCheck(Root()->Method24(o->GetManagedDesignObject()));
}

// ---- IRoot

com::IPtr<cd::IRootStream> TVCLDotNetRootStub::GetFileStream() {
  // The new pointer takes its own reference before the temporary from FileStream releases its one
  // at the end of the statement.
  return com::IPtr<cd::IRootStream>(FileStream(File()).get());
}

std::string TVCLDotNetRootStub::GetFileName() { return FileNameOf(File()); }
int32_t TVCLDotNetRootStub::GetFileKind() { return FileKindOf(File()); }
int32_t TVCLDotNetRootStub::GetModifyTime() { return FileTimeOf(File()); }
bool TVCLDotNetRootStub::GetModified() { return FileModified(File()); }
void TVCLDotNetRootStub::Rename(const std::string& name) { RenameFile(File(), name); }

void TVCLDotNetRootStub::Save() { com::OleCheck(File()->Method7()); }

void TVCLDotNetRootStub::Close() {
  com::IPtr<TVCLDotNetRootStub> self(this);  // the assembly's report may drop the last other reference
  com::OleCheck(Root()->Method1());
  // Dropped after the managed close has succeeded. If that call fails, OleCheck leaves the method
  // early and the kept interfaces stay.
  DropOptional();
}

void TVCLDotNetRootStub::DropItem(IInterface* item, const std::function<HRESULT(IInteropComponentPaletteItem*)>& drop) {
  // Both drop methods share this unwrapping and differ in the managed call they pass in. The
  // callback runs before DropItem returns, so its captured references stay valid.
  com::IPtr<IDotNetPaletteItem> dotNet;
  if (com::Supports(item, dotNet)) {
    com::OleCheck(drop(dotNet->GetManagedItem()));
    return;
  }
  // A host component template becomes a managed item through the palette
  // manager (the palette bridge's conversion); other items drop nothing.
}

void TVCLDotNetRootStub::DropPaletteItem(IInterface* item) {
  DropItem(item, [&](IInteropComponentPaletteItem* managed) { return Root()->DropPaletteItem(managed); });
}

void TVCLDotNetRootStub::DropPaletteItemAt(IInterface* item, int32_t x, int32_t y) {
  DropItem(item, [&](IInteropComponentPaletteItem* managed) { return Root()->DropPaletteItemAt(managed, x, y); });
}

std::string TVCLDotNetRootStub::GetComponentText(const std::string& name) {
  com::WideString in(name), out;
  com::OleCheck(Root()->Method4(in.c_bstr(), out.put()));
  return out.str();
}

std::string TVCLDotNetRootStub::GetSelectionText() { return RootText(&IInteropRoot::Method5); }

// Components and creation-order entries are one list on the managed side: the count here is the
// creation count, and GetComponentName and GetCreationName make the same managed call.
int32_t TVCLDotNetRootStub::GetComponentCount() { return GetCreationCount(); }

void TVCLDotNetRootStub::EnumRoots(const cd::TGetRootProc& proc) { Enumerate(&IInteropRoot::Method7, proc); }

std::string TVCLDotNetRootStub::GetClassName() { return RootText(&IInteropRoot::Method8); }

void TVCLDotNetRootStub::EnumLinkedRoots(const cd::TGetRootProc& proc) { Enumerate(&IInteropRoot::Method9, proc); }

com::IPtr<IInterface> TVCLDotNetRootStub::GetCompInfo(int32_t index) {
  com::IPtr<IInteropCompInfo> info;
  com::OleCheck(Root()->GetCompInfo(index, info.out()));
  if (!info) return nullptr;
  // The stub has no other holder, so it lives as long as the returned pointer and its copies. The
  // cast fixes which interface the untyped pointer carries.
  return com::IPtr<IInterface>(static_cast<cd::IComponentInfo*>(new TCompInfoStub(info.get())));
}

std::string TVCLDotNetRootStub::GetComponentName(int32_t index) { return RootText(&IInteropRoot::Method11, index); }
std::string TVCLDotNetRootStub::GetComponentClass(int32_t index) { return RootText(&IInteropRoot::Method12, index); }
std::string TVCLDotNetRootStub::GetUnitName() { return RootText(&IInteropRoot::Method13); }
std::string TVCLDotNetRootStub::GetRootName() { return RootText(&IInteropRoot::GetRootName); }

void TVCLDotNetRootStub::EnumComponentNames(const cd::TGetStrProc& proc) {
  // Without a receiver the managed enumeration is not started at all, whereas EnumRoots still runs
  // it and lets GetRootProc discard the items.
  if (!proc) return;
  TCallbackScope<cd::TGetStrProc> scope(FStrProc, proc);
  com::OleCheck(Root()->Method16(this));
}

uint8_t TVCLDotNetRootStub::GetState() {
  int32_t v = 0;
  com::OleCheck(Root()->Method17(&v));
  // The host's state is one byte wide, so higher bits are cut off: a managed state of 0x0105 comes
  // back as 0x05.
  return uint8_t(v & 0xFF);
}

void TVCLDotNetRootStub::Show() { com::OleCheck(Root()->Method18()); }
void TVCLDotNetRootStub::Hide() { com::OleCheck(Root()->Method19()); }

void TVCLDotNetRootStub::SetProperty(const std::string& path, const std::string& value) {
  com::WideString p(path), v(value);
  com::OleCheck(Root()->Method20(p.c_bstr(), v.c_bstr()));
}

bool TVCLDotNetRootStub::RenameComponent(const std::string& oldName, const std::string& newName) {
  com::WideString a(oldName), b(newName);
  VARIANT_BOOL r = com::VARIANT_FALSE;
  com::OleCheck(Root()->Method21(a.c_bstr(), b.c_bstr(), &r));
  return r != 0;
}

void TVCLDotNetRootStub::ClearSelection() { com::OleCheck(Root()->Method22()); }

void TVCLDotNetRootStub::Select(const std::string& name) {
  com::WideString w(name);
  com::OleCheck(Root()->Method25(w.c_bstr()));
}

void TVCLDotNetRootStub::AddToSelection(const std::string& name) {
  com::WideString w(name);
  com::OleCheck(Root()->Method26(w.c_bstr()));
}

void TVCLDotNetRootStub::DeleteComponent(const std::string& name) {
  com::WideString w(name);
  com::OleCheck(Root()->Method27(w.c_bstr()));
}

void TVCLDotNetRootStub::SelectAll() { com::OleCheck(Root()->Method28()); }
void TVCLDotNetRootStub::Align(int32_t how) { com::OleCheck(Root()->Method29(how)); }
void TVCLDotNetRootStub::Activate() { com::OleCheck(Root()->Method30()); }

com::IPtr<cd::IDesigner> TVCLDotNetRootStub::GetDesigner() {
  com::IPtr<cd::IDesigner> d;
  if (!RootMap()) return d;
  // Goes through the map instead of returning this object, so the answer is the host root
  // registered for the managed one. It is null when there is no map or the mapped root is no
  // designer.
  com::IPtr<cd::IRoot> mapped = RootMap()->FromManaged(FManaged.get());
  com::Supports(mapped, d);
  return d;
}

com::IPtr<IInterface> TVCLDotNetRootStub::GetFormEditor() {
  if (FFormEditor) return FFormEditor;
  TFormEditorFactory factory = FormEditorFactory();
  if (!factory) return nullptr;
  com::IPtr<host::IOTAModule> module;
  // The result is not checked: a host module without the tools interface leaves this null, and the
  // factory is called with a null module.
  com::Supports(FModule, module);
  com::IPtr<IInterface> managed;
  com::OleCheck(Root()->GetFormEditor(managed.out()));
  // A factory may return nothing, for example when the managed editor has no form-editor face. The
  // null is not remembered as an answer, so the next call asks the managed root again.
  FFormEditor = factory(managed.get(), module.get());
  return FFormEditor;
}

// ---- IRootEx

com::IPtr<IInterface> TVCLDotNetRootStub::GetPaletteObject() {
  // The managed designer object is fetched just to see whether there is one; what the host gets is
  // this stub's own palette face.
  if (!GetManagedDesignerObject()) return nullptr;
  return com::IPtr<IInterface>(static_cast<cd::IDesignerPaletteObject*>(this));
}

com::IPtr<cd::IComponentDesignerEx> TVCLDotNetRootStub::GetComponentDesigner() {
  com::IPtr<IInteropComponentDesigner> managed;
  com::OleCheck(Root()->GetComponentDesigner(managed.out()));
  if (!DesignerMap()) return nullptr;
  com::IPtr<cd::IComponentDesigner> d = DesignerMap()->FromManaged(managed.get());
  com::IPtr<cd::IComponentDesignerEx> ex;
  com::Supports(d, ex);
  // Null when the mapped designer does not have the extended interface, even though a designer was
  // found.
  return ex;
}

void TVCLDotNetRootStub::Revert() {
  if (FManaged) com::OleCheck(FManaged->Method23());
}

// ---- TStubFile

com::IPtr<cd::IFileStream> TStubFile::GetStream() { return com::IPtr<cd::IFileStream>(FileStream(FManaged.get()).get()); }

std::string TStubFile::GetFileName() { return FileNameOf(FManaged.get()); }
int32_t TStubFile::GetFileKind() { return FileKindOf(FManaged.get()); }
int32_t TStubFile::GetModifyTime() { return FileTimeOf(FManaged.get()); }
bool TStubFile::GetModified() { return FileModified(FManaged.get()); }
void TStubFile::Rename(const std::string& name) { RenameFile(FManaged.get(), name); }

void TStubFile::Save() { com::OleCheck(FManaged->Method7()); }

// ---- top-level objects

namespace {
// Edit commands for one top-level object. An object without the managed edit interface is accepted
// and then handles no action and reports an empty state.
class TDotNetEditHandler : public com::TInterfaced<cd::IEditHandler> {
public:
  explicit TDotNetEditHandler(IInterface* object) { com::Supports(object, FHandler); }
  bool EditAction(int32_t action) override {
    if (!FHandler) return false;
    VARIANT_BOOL done = com::VARIANT_FALSE;
    com::OleCheck(FHandler->EditAction(action, &done));
    return done != 0;
  }
  cd::TEditStates GetEditState() override {
    if (!FHandler) return {};
    uint16_t state = 0;
    com::OleCheck(FHandler->GetEditState(&state));
    // The managed side packs its edit states into 16 bits, which are unpacked into the host's set
    // type here.
    return cd::EditStatesFromBits(state);
  }

private:
  com::IPtr<IInteropEditHandler> FHandler;
};
}  // namespace

TDotNetComponent::TDotNetComponent(IInterface* object)
    : vcl::TComponent(nullptr), FObject(object), FHandler(new TDotNetEditHandler(object)) {}

TDotNetComponent::~TDotNetComponent() = default;

com::IPtr<TTopLevelsHandler> TTopLevelsHandler::Create() {
  // Held by a counted pointer from the start, so the half-built handler is released if one of the
  // steps below raises.
  com::IPtr<TTopLevelsHandler> self(new TTopLevelsHandler);
  com::IPtr<_TInteropTopLevelsHandler> coclass;
  com::OleCheck(com::CoCreateInstance(CLASS_TInteropTopLevelsHandler, nullptr, _TInteropTopLevelsHandler::IID,
                                      reinterpret_cast<void**>(coclass.out())));
  if (!com::Supports(coclass, self->FManaged))
    throw com::EOleSysError("The design assembly's top-levels handler does not answer its interface",
                            com::E_NOINTERFACE);
  return self;
}

TTopLevelsHandler::~TTopLevelsHandler() { delete FProxy; }

vcl::TComponent* TTopLevelsHandler::GetTopLevel(int32_t index) {
  com::IPtr<IInterface> object;
  com::OleCheck(Managed(FManaged, "top-levels handler")->GetTopLevel(index, object.out()));
  // Objects are compared by interface pointer. Asking for the same object again returns the same
  // proxy, so the host can compare component pointers between calls.
  if (!FProxy || FProxy->Object() != object.get()) {
    // FProxy is emptied before the old proxy is deleted, so it does not keep a dangling pointer if
    // building the next one raises. With no object at that index it stays null, and null is
    // returned.
    delete std::exchange(FProxy, nullptr);
    if (object) FProxy = new TDotNetComponent(object.get());
  }
  return FProxy;
}

bool TTopLevelsHandler::IsTopLevelVisible(vcl::TComponent* component) {
  // The cast filters out null and components that are not proxies of this kind; they count as not
  // visible. The caption and editable queries use the same test and answer with an empty text and
  // false.
  auto* c = dynamic_cast<TDotNetComponent*>(component);
  if (!c) return false;
  VARIANT_BOOL r = com::VARIANT_FALSE;
  com::OleCheck(Managed(FManaged, "top-levels handler")->Method2(c->Object(), &r));
  return r != 0;
}

std::string TTopLevelsHandler::GetTopLevelCaption(vcl::TComponent* component) {
  auto* c = dynamic_cast<TDotNetComponent*>(component);
  if (!c) return {};
  com::WideString s;
  com::OleCheck(Managed(FManaged, "top-levels handler")->Method3(c->Object(), s.put()));
  return s.str();
}

bool TTopLevelsHandler::IsTopLevelEditable(vcl::TComponent* component) {
  auto* c = dynamic_cast<TDotNetComponent*>(component);
  if (!c) return false;
  VARIANT_BOOL r = com::VARIANT_FALSE;
  com::OleCheck(Managed(FManaged, "top-levels handler")->Method4(c->Object(), &r));
  return r != 0;
}

}  // namespace formbridge
