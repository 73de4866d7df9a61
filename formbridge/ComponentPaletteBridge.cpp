/*
 * Connects the assembly's palette manager to the host palette. Initialize hands the bridge to the
 * assembly and adds the frames item; ComponentRegistered then gives the host palette a factory
 * that makes an item or renews the managed item of an existing one. Activating an item drops its
 * managed item on the active managed root, while a drag goes through the item's delegate, which
 * supplies the data and passes the drop to the host root. ShutDown undoes the registration when
 * the main form goes.
 */
#include "formbridge/ComponentPaletteBridge.h"
#include <cstring>
#include "platform/com/AxCtrls.h"
#include "platform/com/HandleTable.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/host/DotNetUtils.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/ViewDialog.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

namespace formbridge {

namespace cd = host::ComponentDesigner;
using com::IPtr;
using com::OleCheck;

namespace {

// A plain pointer that holds no reference; the manager's destructor clears it if it still points
// there.
TInteropComponentPaletteManager* GPaletteManager = nullptr;

// The managed root of the host's active form, nil when none is a bridge root.
IPtr<IInteropRoot> ActiveManagedRoot() {
  IPtr<cd::IComponentDesigner> designer = cd::ActiveDesigner();
  IPtr<cd::IRoot> root = designer ? designer->GetActiveRoot() : nullptr;
  IPtr<IManagedRoot> managed;
  return com::Supports(root, managed) ? IPtr<IInteropRoot>(managed->GetManagedRoot()) : nullptr;
}

IPtr<cd::IRoot> ActiveRoot() {
  IPtr<cd::IComponentDesigner> designer = cd::ActiveDesigner();
  return designer ? designer->GetActiveRoot() : nullptr;
}

// Does nothing when the active form has no managed root, as with a form that is not the bridge's.
void DropOnActiveRoot(IInteropComponentPaletteItem* item) {
  if (IPtr<IInteropRoot> root = ActiveManagedRoot()) OleCheck(root->DropPaletteItem(item));
}

// The screen point in the client area of a window (windows are ids of
// controls in com::Handles(); an unknown window leaves the point as it is).
rtl::TPoint ScreenToClient(uint32_t window, rtl::TPoint p) {
  auto* control = static_cast<const vcl::TControl*>(com::Handles().Find(com::THandleId(window)));
  // Takes off the offset of the control and then of each parent. For a control at Left 10 in a
  // form at Left 100, screen X 150 becomes 150 - 10 - 100 = 40.
  for (; control; control = control->Parent()) {
    p.X -= control->Left;
    p.Y -= control->Top;
  }
  return p;
}

// "A.B.Grid" gives "Grid"; a name without a dot comes back whole, and one ending in a dot gives an
// empty string.
std::string LastDottedPart(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The query of a page item that also answers IDotNetPaletteItem.
template <class Base>
HRESULT QueryDotNetItem(Base* self, IDotNetPaletteItem* face, const TGUID& iid, void** obj) {
  if (obj && iid == IDotNetPaletteItem::IID) {
    *obj = face;
    // The caller receives a counted reference. Both faces of an item forward to the same count, so
    // it may be released through either.
    self->AddRef();
    return com::S_OK;
  }
  // The qualified name bypasses virtual dispatch; a plain call would land in the item's override,
  // which calls this function, and recurse without end.
  return self->Base::QueryInterface(iid, obj);
}

}  // namespace

vcl::TClipFormat DotNetComponentClipFormat() {
  // Registered on the first call and reused after that.
  static const vcl::TClipFormat format = vcl::RegisterClipboardFormat(DotNetComponentFormat);
  return format;
}

vcl::TFormatEtc DotNetFormatEtc() {
  return {DotNetComponentClipFormat(), nullptr, vcl::DVASPECT_CONTENT, 0, vcl::TYMED_HGLOBAL};
}

TInteropComponentPaletteManager* ActivePaletteBridge() { return GPaletteManager; }
void SetActivePaletteBridge(TInteropComponentPaletteManager* manager) { GPaletteManager = manager; }

// ---- the palette manager

IPtr<TInteropComponentPaletteManager> TInteropComponentPaletteManager::Create() {
  return CreateOver(host::CreateComObjectFromAssembly(CLASS_TInteropComponentPaletteManager, DesignAssemblyName));
}

IPtr<TInteropComponentPaletteManager> TInteropComponentPaletteManager::CreateOver(IPtr<IInterface> managed) {
  // The reference is held before Initialize runs, because that passes this object to the assembly.
  // With no holder, a reference taken and released there would destroy it halfway through.
  IPtr<TInteropComponentPaletteManager> m(new TInteropComponentPaletteManager);
  m->Initialize(std::move(managed));
  return m;
}

void TInteropComponentPaletteManager::Initialize(IPtr<IInterface> obj) {
  if (!com::Supports(obj, FManaged))
    throw com::EOleSysError("The design assembly's palette manager does not answer its interface", com::E_NOINTERFACE);
  OleCheck(FManaged->SetPaletteManager(this));
  // Without a host palette the frames item is skipped, but the shutdown hook below is still set.
  if (host::TComponentPaletteManager* palette = host::ComponentPaletteManager()) {
    host::TPalettePage& page = palette->FindOrAddPage(host::SStandardPage, host::SStandardPage);
    IPtr<TDotNetFramePalettePageItem> frames(
        new TDotNetFramePalettePageItem(host::SFramesItem, palette->GenIDString("DotNet", host::SFramesItem), palette));
    // Registering before AddItem means the item reaches the page with its managed item in place;
    // if the assembly refuses, the check throws and the item is not added.
    frames->RegisterWithAssembly(FManaged.get());
    palette->AddItem(page, frames.get());
  }
  // The handler captures a bare pointer, so the destructor must remove it. Zero in
  // FDestroyedHandler stands for no hook.
  FDestroyedHandler = host::MainFormDestroyed().Add([this](rtl::TObject*) { ShutDown(); });
}

TInteropComponentPaletteManager::~TInteropComponentPaletteManager() {
  if (FDestroyedHandler) host::MainFormDestroyed().Remove(FDestroyedHandler);
  if (GPaletteManager == this) GPaletteManager = nullptr;
}

void TInteropComponentPaletteManager::ShutDown() {
  // The items leave first, since they hold managed items of the assembly whose manager is disposed
  // below. They are picked out by the interface they answer, which covers component items and the
  // frames item alike.
  if (host::TComponentPaletteManager* palette = host::ComponentPaletteManager())
    palette->RemoveItemsAnswering(IDotNetPaletteItem::IID);
  // Moved to a local so that the member is already empty while Dispose runs.
  IPtr<IInteropDotNetComponentPaletteManager> managed = std::move(FManaged);
  IPtr<host::IInteropDisposable> disposable;
  if (com::Supports(managed, disposable)) OleCheck(disposable->Dispose());
}

// Ignores its strings and only sets the result to an empty variant.
HRESULT TInteropComponentPaletteManager::Method1(BSTR, BSTR, BSTR, BSTR, BSTR, VARIANT* result) {
  return Stub([&] {
    if (result) com::VariantInit(result);
  });
}

HRESULT TInteropComponentPaletteManager::ComponentRegistered(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5) {
  return Stub([&] {
    host::TComponentPaletteManager* palette = host::ComponentPaletteManager();
    if (!palette) return;
    // The factory captures its own reference instead of this object, so it stays usable for as
    // long as the palette keeps it.
    IPtr<IInteropDotNetComponentPaletteManager> managed = FManaged;
    auto factory = [managed](host::TComponentPaletteManager& m, const std::string& f1, const std::string& f2,
                             const std::string& f3, const std::string& f4, const std::string& f5,
                             IPtr<host::IPaletteItem>& item) {
      // Looked up by f2, the component class. It stays nil when there is no managed palette
      // manager.
      IPtr<IInteropComponentPaletteItem> found;
      if (managed)
        OleCheck(managed->FindPaletteItem(com::WideString(f2).c_bstr(),
                                          reinterpret_cast<IInteropComponentPaletteItem**>(found.put())));
      // An item the palette already has is kept and only its managed item is replaced. One that is
      // not a bridge item raises an error instead of being overwritten.
      if (item) {
        IPtr<IDotNetPaletteItem> existing;
        if (!com::Supports(item, existing)) throw rtl::EInvalidCast("Invalid class typecast");
        existing->SetManagedItem(found.get());
        return;
      }
      // The constructor expects the id string second, so f5 moves ahead of the class f2, the page
      // f3 and the unit f4.
      IPtr<TDotNetComponentPalettePageItem> made(
          new TDotNetComponentPalettePageItem(f1, f5, f2, f3, f4, 1, &m, found));
      // A new item starts hidden, and the state callback below does not show it by its flag; a
      // designer that accepts it can, through DesignerChanged.
      made->SetVisible(false);
      item = made.get();
    };
    auto itemState = [](host::IPaletteItem* item) {
      IPtr<host::IPaletteItemState> state;
      if (!com::Supports(item, state)) return;
      // A hidden item stays hidden, while a visible one takes the host's setting.
      state->SetVisible(state->GetVisible() ? host::ShowVclDesignerItem : false);
      IPtr<cd::IRootEx> root;
      if (com::Supports(ActiveRoot(), root))
        if (IPtr<IInterface> paletteObject = root->GetPaletteObject()) state->SetPaletteObject(paletteObject.get());
    };
    palette->ComponentRegistered(com::OleStrToString(s1), com::OleStrToString(s2), com::OleStrToString(s3),
                                 com::OleStrToString(s4), com::OleStrToString(s5), 1, nullptr, itemState, factory);
  });
}

HRESULT TInteropComponentPaletteManager::ComponentUnregistered(BSTR s1, BSTR s2, BSTR s3) {
  return Stub([&] {
    if (host::TComponentPaletteManager* palette = host::ComponentPaletteManager())
      palette->ComponentUnregistered(com::OleStrToString(s1), com::OleStrToString(s2), com::OleStrToString(s3));
  });
}

// A failing call raises here, unlike in the interface methods, which run inside Stub. The answer
// is nil once the managed manager is gone.
IPtr<IInteropComponentPaletteItem> TInteropComponentPaletteManager::ItemFromTemplate(
    IInteropComponentTemplateItem* componentTemplate) {
  IPtr<IInteropComponentPaletteItem> item;
  if (FManaged)
    OleCheck(FManaged->ItemFromTemplate(componentTemplate,
                                        reinterpret_cast<IInteropComponentPaletteItem**>(item.put())));
  return item;
}

HRESULT TDotNetComponentTemplateItem::GetTemplateStream(IStream** stream) {
  return Stub([&] {
    if (!stream) return;
    *stream = nullptr;
    std::unique_ptr<rtl::TStream> s = FTemplate ? FTemplate->GetTemplateStream() : nullptr;
    if (!s) return;
    // The adapter takes over the stream, and Detach then hands the adapter's reference to the
    // caller, so neither is freed here.
    IPtr<IStream> adapter(new com::TStreamAdapter(s.release(), com::soOwned));
    *stream = adapter.Detach();
  });
}

// ---- page items

TDotNetComponentPalettePageItem::TDotNetComponentPalettePageItem(
    const std::string& name, const std::string& idString, const std::string& componentClass,
    const std::string& pageName, const std::string& unitName, int packageConsumer,
    host::TComponentPaletteManager* manager, IPtr<IInteropComponentPaletteItem> managedItem)
    : host::TComponentPalettePageItem(name, idString, componentClass, pageName, unitName, packageConsumer, manager),
      FManagedItem(std::move(managedItem)) {}

TDotNetComponentPalettePageItem::~TDotNetComponentPalettePageItem() {
  // Someone else may still hold the delegate after the item is gone. Clearing its back pointer
  // keeps later calls from reaching a destroyed item.
  if (FDelegate) FDelegate->Forget();
}

HRESULT TDotNetComponentPalettePageItem::QueryInterface(const TGUID& iid, void** obj) {
  return QueryDotNetItem<host::TComponentPalettePageItem>(this, this, iid, obj);
}

void TDotNetComponentPalettePageItem::Activate() { DropOnActiveRoot(FManagedItem.get()); }

std::string TDotNetComponentPalettePageItem::GetName() {
  // Worked out once and kept. The separate flag lets an empty short name count as a finished
  // result too.
  if (!FHasShortName) {
    FShortName = LastDottedPart(host::TComponentPalettePageItem::GetName());
    FHasShortName = true;
  }
  return FShortName;
}

std::unique_ptr<vcl::TBitmap> TDotNetComponentPalettePageItem::GetImage(int size) {
  int32_t handle = 0;
  if (FManagedItem) OleCheck(FManagedItem->GetBitmapHandle(size, &handle));
  // A zero handle, which is also what remains when there is no managed item, falls back to the
  // host's own image.
  if (handle == 0) return host::TComponentPalettePageItem::GetImage(size);
  return std::make_unique<vcl::TBitmap>(vcl::HBITMAP(handle), GetComponentClass());
}

host::TPaletteItemDelegate* TDotNetComponentPalettePageItem::GetDelegate() {
  // Made on first request and kept; the caller gets a borrowed pointer.
  if (!FDelegate) FDelegate = new TDotNetComponentPaletteItemDelegate(this);
  return FDelegate.get();
}

TDotNetFramePalettePageItem::TDotNetFramePalettePageItem(const std::string& name, const std::string& idString,
                                                         host::TComponentPaletteManager* manager)
    : host::TFramePalettePageItem(name, idString, "", "", "", 1, manager) {}

TDotNetFramePalettePageItem::~TDotNetFramePalettePageItem() {
  if (FDelegate) FDelegate->Forget();
}

void TDotNetFramePalettePageItem::RegisterWithAssembly(IInteropDotNetComponentPaletteManager* managed) {
  if (!managed) return;
  // Called for its side effect: it creates FDelegate, whose stub is passed to the assembly on the
  // next line.
  GetDelegate();
  OleCheck(managed->RegisterFramePaletteItem(FDelegate->FramePaletteItem(),
                                             reinterpret_cast<IInteropComponentPaletteItem**>(FManagedItem.put())));
}

HRESULT TDotNetFramePalettePageItem::QueryInterface(const TGUID& iid, void** obj) {
  return QueryDotNetItem<host::TFramePalettePageItem>(this, this, iid, obj);
}

void TDotNetFramePalettePageItem::Activate() { DropOnActiveRoot(FManagedItem.get()); }

host::TPaletteItemDelegate* TDotNetFramePalettePageItem::GetDelegate() {
  if (!FDelegate) FDelegate = new TDotNetFramePalettePageItemDelegate(this);
  return FDelegate.get();
}

// ---- delegates

IPtr<IInteropComponentPaletteItem> TDotNetPaletteItemDelegateBase::ManagedItem() const {
  // Asked of the item on each call rather than stored, because a repeated registration can replace
  // the managed item.
  IPtr<IDotNetPaletteItem> item;
  return FItem && com::Supports(static_cast<host::IPaletteItem*>(FItem), item)
             ? IPtr<IInteropComponentPaletteItem>(item->GetManagedItem())
             : nullptr;
}

void TDotNetPaletteItemDelegateBase::DesignerChanged(IInterface* designer) {
  if (!FItem) return;
  if (designer) {
    IPtr<IManagedDesignerObject> bridge;
    // Stays false for a designer that is not the bridge's or an item without a managed one, so
    // either case hides the item. Otherwise the managed item decides.
    bool shown = false;
    if (com::Supports(designer, bridge))
      if (IPtr<IInteropComponentPaletteItem> item = ManagedItem()) {
        IPtr<IInterface> managed = bridge->GetManagedDesignerObject();
        VARIANT_BOOL b = com::VARIANT_FALSE;
        OleCheck(item->Method2(managed.get(), &b));
        shown = com::FromVariantBool(b);
      }
    FItem->SetVisible(shown);
  } else if (FItem->GetVisible()) {
    // With no designer, only a visible item is touched; a hidden one stays hidden.
    FItem->SetVisible(host::ShowVclDesignerItem);
  }
}

void TDotNetPaletteItemDelegateBase::Refresh() {
  if (IPtr<IInteropComponentPaletteItem> item = ManagedItem()) OleCheck(item->Method3());
}

uint32_t TDotNetPaletteItemDelegateBase::QueryGetData(const vcl::TFormatEtc& format) {
  return format == DotNetFormatEtc() ? 1 : 0;
}

void TDotNetPaletteItemDelegateBase::GetData(const vcl::TFormatEtc& format, vcl::TStgMedium& medium) {
  // Cleared first, so the medium is empty if an allocation below fails.
  medium = vcl::TStgMedium();
  std::u16string text = rtl::Utf8ToUtf16(DragText());
  // Two bytes per UTF-16 unit plus two for the terminator, which c_str supplies to the copy:
  // "TEdit" takes 2 * 5 + 2 = 12 bytes.
  size_t bytes = 2 * text.size() + 2;
  vcl::HGLOBAL block = vcl::GlobalAlloc(vcl::GMEM_FIXED, bytes);
  if (!block) throw com::EOleSysError("Out of memory", com::E_OUTOFMEMORY);
  void* p = vcl::GlobalLock(block);
  if (!p) {
    // The medium does not hold the block yet, so it has to be freed here before raising.
    vcl::GlobalFree(block);
    throw com::EOleSysError("Out of memory", com::E_OUTOFMEMORY);
  }
  std::memcpy(p, text.c_str(), bytes);
  vcl::GlobalUnlock(block);
  medium.tymed = format.tymed;
  medium.hGlobal = block;
}

void TDotNetPaletteItemDelegateBase::CanDrop(IInterface* target, bool& accepted) {
  accepted = com::Supports(target, host::IPaletteDropTarget::IID);
}

void TDotNetPaletteItemDelegateBase::Drop(IInterface* target, int screenX, int screenY) {
  IPtr<host::IPaletteDropTarget> surface;
  // A forgotten item or a target that is no drop surface makes this a silent no-op.
  if (!FItem || !com::Supports(target, surface)) return;
  rtl::TPoint p = ScreenToClient(surface->GetWindowHandle(), {screenX, screenY});
  // The target only supplies the window for the conversion; the drop itself goes to whichever root
  // is active.
  if (IPtr<cd::IRoot> root = ActiveRoot()) root->DropPaletteItemAt(static_cast<host::IPaletteItem*>(FItem), p.X, p.Y);
}

// ---- the frames dialog

std::unique_ptr<rtl::TStream> SelectFrameTemplate(const std::string& unitName, const rtl::TRect& rect) {
  host::TViewDialog dlg(vcl::Application);
  dlg.Caption = host::SSelectFrame;
  dlg.HelpContext = host::hcSelectFrame;
  IPtr<host::IOTAProject> project = host::GetActiveProject();
  if (!project) throw rtl::Exception(host::SNoProject);
  for (auto& e : host::ProjectUnitEntries(project.get())) dlg.AddEntry(std::move(e));
  // Takes the named unit out of the list, ignoring case, so that it is not offered as a frame for
  // itself. At most one entry goes.
  for (int i = dlg.EntryCount() - 1; i >= 0; --i)
    if (rtl::SameText(dlg.Entry(i)->Text, unitName)) {
      dlg.DeleteEntry(i);
      break;
    }
  if (dlg.EntryCount() > 0) dlg.ViewList->SetItemIndex(0);
  IPtr<cd::IComponentDesigner> designer = cd::ActiveDesigner();
  // Runs backwards so that a deletion does not shift the entries still to be checked. Entries of
  // another type stay. With no active designer, only those lacking a form file are dropped;
  // otherwise the designer types must match too.
  for (int i = dlg.EntryCount() - 1; i >= 0; --i) {
    auto* uses = dynamic_cast<host::TViewUnitEntry*>(dlg.Entry(i));
    if (!uses) continue;
    bool refused = uses->FormFileName.empty() ||
                   (designer && !rtl::SameText(cd::DesignerTypeOf(uses->FormFileName), designer->GetDesignerName()));
    if (refused) dlg.DeleteEntry(i);
  }
  if (dlg.EntryCount() == 0) throw rtl::Exception(host::SNoFramesToSelect);
  // The deletions may have left nothing selected, so the first remaining entry is chosen.
  if (dlg.ViewList->ItemIndex() < 0) dlg.ViewList->SetItemIndex(0);
  if (dlg.ShowModal() != vcl::mrOk || !dlg.SelectedEntry()) return nullptr;
  // The template is named by the class, formed by putting T in front of the entry: Frame1 becomes
  // TFrame1.
  return host::CreateFakeTemplate("T" + dlg.SelectedEntry()->Text, rect);
}

HRESULT TDotNetFramePaletteStub::CreateFrameTemplate(BSTR unitName, int32_t left, int32_t top, int32_t width,
                                                     int32_t height, IStream** stream) {
  return Stub([&] {
    if (!stream) return;
    *stream = nullptr;
    std::unique_ptr<rtl::TStream> s;
    try {
      // Bounds takes a size, not a far corner: left 10 and width 100 put the right edge at 110.
      s = SelectFrameTemplate(com::OleStrToString(unitName), rtl::Bounds(left, top, width, height));
    } catch (const vcl::EUIDriverError&) {
      throw;  // nobody answered the dialog: the run ends
    } catch (const std::exception& e) {
      // The user is shown the error and the call still ends normally, so the caller sees the same
      // null stream as after a cancelled dialog.
      vcl::Application->HandleException(e);
      return;
    }
    if (!s) return;
    IPtr<IStream> adapter(new com::TStreamAdapter(s.release(), com::soOwned));
    *stream = adapter.Detach();
  });
}

}  // namespace formbridge
