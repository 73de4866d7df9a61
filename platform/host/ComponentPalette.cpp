/*
 * Keeps the palette's pages and the items on them, and plays out drags from an item's delegate to
 * a drop target. Registering a component looks up its ID first, so an existing item is updated or
 * replaced rather than duplicated; unregistering starts from the same lookup. Pages hold counted
 * references to items, and removals keep a reference until the lists are consistent, because
 * releasing an item may run code that calls back into the palette.
 */
#include "platform/host/ComponentPalette.h"
#include <algorithm>
#include "platform/host/Services.h"
#include "platform/rtl/SysUtils.h"

namespace host {

bool ShowVclDesignerItem = true;

void TPaletteItemDelegate::GetData(const vcl::TFormatEtc& format, vcl::TStgMedium& medium) {
  (void)format;
  // Resets the medium before raising, so a caller that catches the exception doesn't find stale
  // contents in it.
  medium = vcl::TStgMedium();
  throw rtl::Exception("The palette item offers no data");
}

TComponentPalettePageItem::TComponentPalettePageItem(std::string name, std::string idString,
                                                     std::string componentClass, std::string pageName,
                                                     std::string unitName, int packageConsumer,
                                                     TComponentPaletteManager* manager)
    : FName(std::move(name)), FIDString(std::move(idString)), FComponentClass(std::move(componentClass)),
      FPageName(std::move(pageName)), FUnitName(std::move(unitName)), FPackageConsumer(packageConsumer),
      FManager(manager) {}

TComponentPalettePageItem::~TComponentPalettePageItem() = default;

void TComponentPalettePageItem::Activate() {
  com::IPtr<IPaletteServices> services;
  // Both interfaces of the item derive from IInterface, so the cast names which base to convert
  // through. Without palette services, activating does nothing.
  if (com::Supports(VarnelIDEServices, services)) services->SetSelectedTool(static_cast<IPaletteItem*>(this));
}

std::unique_ptr<vcl::TBitmap> TComponentPalettePageItem::GetImage(int size) {
  (void)size;
  return std::make_unique<vcl::TBitmap>(0, "default");
}

TComponentPaletteManager::~TComponentPaletteManager() {
  // Items may call back into the palette while they go; they go page by page.
  while (!FPages.empty()) {
    // The page leaves FPages before its items are released, so a callback no longer finds it. The
    // items vector is declared after the page and therefore destroyed first, while the page object
    // still exists.
    std::unique_ptr<TPalettePage> page = std::move(FPages.back());
    FPages.pop_back();
    std::vector<com::IPtr<IPaletteItem>> items;
    items.swap(page->Items);
  }
}

TPalettePage* TComponentPaletteManager::FindPage(const std::string& name) const {
  for (const auto& p : FPages)
    if (rtl::SameText(p->Name, name)) return p.get();
  return nullptr;
}

// The caption counts only when the page is created. The reference stays valid as FPages grows,
// because each page is a separate heap object.
TPalettePage& TComponentPaletteManager::FindOrAddPage(const std::string& name, const std::string& caption) {
  if (TPalettePage* p = FindPage(name)) return *p;
  auto page = std::make_unique<TPalettePage>();
  page->Name = name;
  page->Caption = caption.empty() ? name : caption;
  FPages.push_back(std::move(page));
  return *FPages.back();
}

void TComponentPaletteManager::AddItem(TPalettePage& page, IPaletteItem* item) {
  if (!item) return;
  // Only this page is searched for duplicates; the same item on another page goes unnoticed.
  for (const auto& i : page.Items)
    if (i.get() == item) return;
  page.Items.emplace_back(item);
}

com::IPtr<IPaletteItem> TComponentPaletteManager::FindItemByID(const std::string& idString) const {
  for (const auto& p : FPages)
    for (const auto& i : p->Items)
      if (rtl::SameText(i->GetIDString(), idString)) return i;
  return nullptr;
}

com::IPtr<IPaletteItem> TComponentPaletteManager::FindItem(const std::string& name) const {
  // Page order decides, not the kind of match: an earlier item matching by class wins over a later
  // one matching by name. Empty classes are skipped so that an empty name doesn't match a tool
  // without a component.
  for (const auto& p : FPages)
    for (const auto& i : p->Items)
      if (rtl::SameText(i->GetName(), name) || rtl::SameText(i->GetIDString(), name) ||
          (!i->GetComponentClass().empty() && rtl::SameText(i->GetComponentClass(), name)))
        return i;
  return nullptr;
}

std::vector<com::IPtr<IPaletteItem>> TComponentPaletteManager::AllItems() const {
  std::vector<com::IPtr<IPaletteItem>> r;
  for (const auto& p : FPages) r.insert(r.end(), p->Items.begin(), p->Items.end());
  return r;
}

int TComponentPaletteManager::RemoveItemsAnswering(const rtl::TGUID& iid) {
  // Holds the removed items until every page has been updated; they are released on return.
  std::vector<com::IPtr<IPaletteItem>> gone;
  for (const auto& p : FPages) {
    // A partition keeps the removed items intact behind the kept ones, so they can be moved out.
    // With A, B, C, D where B and D answer the interface, the page keeps A, C and the count grows
    // by 2.
    auto keep = std::stable_partition(p->Items.begin(), p->Items.end(),
                                      [&](const com::IPtr<IPaletteItem>& i) { return !com::Supports(i, iid); });
    gone.insert(gone.end(), std::make_move_iterator(keep), std::make_move_iterator(p->Items.end()));
    p->Items.erase(keep, p->Items.end());
  }
  return int(gone.size());
}

bool TComponentPaletteManager::RemoveItem(IPaletteItem* item) {
  for (const auto& p : FPages)
    for (auto it = p->Items.begin(); it != p->Items.end(); ++it)
      if (it->get() == item) {
        com::IPtr<IPaletteItem> keep = *it;  // released after the list is consistent again
        p->Items.erase(it);
        return true;
      }
  return false;
}

void TComponentPaletteManager::ComponentRegistered(const std::string& s1, const std::string& s2,
                                                   const std::string& s3, const std::string& s4,
                                                   const std::string& s5, int packageConsumer,
                                                   const TPaletteItemProc& handler,
                                                   const TPaletteItemProc& itemState,
                                                   const TPaletteItemFactory& factory) {
  (void)packageConsumer;
  com::IPtr<IPaletteItem> existing = s5.empty() ? nullptr : FindItemByID(s5);
  com::IPtr<IPaletteItem> item = existing;
  // The factory may leave item alone to update it in place, or set a new one to replace it. If
  // item ends up null, nothing more happens and an existing item stays on the palette.
  if (factory) factory(*this, s1, s2, s3, s4, s5, item);
  if (!item) return;
  if (item != existing) {
    // The old item goes first, so that two items with the same ID are never listed together.
    if (existing) RemoveItem(existing.get());
    AddItem(FindOrAddPage(s3, s3), item.get());
  }
  // Both callbacks also run for an item updated in place, and after a new one has joined its page.
  if (handler) handler(item.get());
  if (itemState) itemState(item.get());
}

void TComponentPaletteManager::ComponentUnregistered(const std::string& s1, const std::string& s2,
                                                     const std::string& s3) {
  com::IPtr<IPaletteItem> item = s3.empty() ? nullptr : FindItemByID(s3);
  // The class search covers page s2 alone and takes the first match there.
  if (!item)
    if (TPalettePage* page = FindPage(s2))
      for (const auto& i : page->Items)
        if (rtl::SameText(i->GetComponentClass(), s1)) {
          item = i;
          break;
        }
  if (item) RemoveItem(item.get());
}

std::string TComponentPaletteManager::GenIDString(const std::string& prefix, const std::string& name) const {
  std::string id = prefix + "." + name;
  std::string r = id;
  // If "P.Edit" is taken, "P.Edit2" is tried, then "P.Edit3". The ID is not reserved: it stays
  // free until an item carrying it is added.
  for (int n = 2; FindItemByID(r); ++n) r = id + rtl::IntToStr(n);
  return r;
}

void TComponentPaletteManager::DesignerChanged(com::IInterface* designer) {
  // Iterates over a copy of the item list, so a delegate may add or remove items while being told.
  for (const com::IPtr<IPaletteItem>& i : AllItems())
    if (auto* page = dynamic_cast<TComponentPalettePageItem*>(i.get()))
      if (TPaletteItemDelegate* d = page->GetDelegate()) d->DesignerChanged(designer);
}

TDragRecord TComponentPaletteManager::DragItem(IPaletteItem* item, com::IInterface* target, int screenX,
                                               int screenY) {
  TDragRecord rec;
  rec.ItemName = item ? item->GetName() : std::string();
  rec.ScreenX = screenX;
  rec.ScreenY = screenY;
  // A null item, or one of another class, gives no delegate; the drag is then recorded as not
  // accepted.
  auto* page = dynamic_cast<TComponentPalettePageItem*>(item);
  com::IPtr<TPaletteItemDelegate> d = page ? page->GetDelegate() : nullptr;
  if (d) d->CanDrop(target, rec.Accepted);
  // Accepted can be true only if a delegate set it, so d is not null in this block.
  if (rec.Accepted) {
    d->GetFormatEtc(rec.Format);
    // Only the low byte counts: 0x101 passes, 0x100 does not.
    if ((d->QueryGetData(rec.Format) & 0xFF) == 1) {
      vcl::TStgMedium medium;
      d->GetData(rec.Format, medium);
      rec.DataDelivered = true;
      // Size and text must be read before the medium is released, which gives up the block.
      rec.DataSize = vcl::GlobalSize(medium.hGlobal);
      rec.DataText = vcl::GlobalWideText(medium.hGlobal);
      vcl::ReleaseStgMedium(medium);
    }
    // The drop follows acceptance alone, even when no data was delivered.
    d->Drop(target, screenX, screenY);
    rec.Dropped = true;
  }
  // Recorded last, so a drag in which the delegate raises leaves no record.
  FDrags.push_back(rec);
  return rec;
}

std::unique_ptr<rtl::TStream> CreateFakeTemplate(const std::string& className, const rtl::TRect& rect) {
  // Drops a leading T to form the object name: "TButton" gives "Button", while "Gauge" and a lone
  // "T" stay as they are.
  std::string name = className.size() > 1 && (className[0] == 'T' || className[0] == 't') ? className.substr(1)
                                                                                           : className;
  std::string text = "object " + name + ": " + className + "\r\n" + "  Left = " + rtl::IntToStr(rect.Left) +
                     "\r\n" + "  Top = " + rtl::IntToStr(rect.Top) + "\r\n" +
                     "  Width = " + rtl::IntToStr(rect.Width()) + "\r\n" +
                     "  Height = " + rtl::IntToStr(rect.Height()) + "\r\n" + "end\r\n";
  return std::make_unique<rtl::TStringStream>(text);
}

TComponentPaletteManager* ComponentPaletteManager() {
  THostServices* s = IDEServices();
  // The manager belongs to the services object, so callers must not delete it.
  return s ? &s->Palette() : nullptr;
}

}  // namespace host
