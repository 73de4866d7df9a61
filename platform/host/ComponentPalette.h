// The host's component palette: pages of items, one item per component a
// package offers (and the host's own tools, such as the frames item), the
// item delegates through which an item is dragged onto a form, and the
// palette services' selected tool.
//
// A drag is the system's data transfer played out in order: the delegate is
// asked whether the target takes the item, the data is fetched in the
// delegate's one format (a global memory block the receiver frees), then the
// item is dropped at the screen point. The manager keeps a record of each
// drag (TDragRecord) so that tests and the console see what crossed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/ServiceUnit.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"

namespace host {

class TComponentPaletteManager;

// One tool on the palette.
struct IPaletteItem : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5A1A13FD-48B6-4A76-BB3F-374102172767}");
  // The name the palette shows.
  virtual std::string GetName() = 0;
  virtual std::string GetIDString() = 0;
  // The class the item creates; empty for tools that are no component.
  virtual std::string GetComponentClass() = 0;
  virtual std::string GetPageName() = 0;
  // The user picks the item.
  virtual void Activate() = 0;
};

// Whether an item shows, and the designer's palette object it works with.
struct IPaletteItemState : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3869E03C-7E1F-47CD-8851-195380416A82}");
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetPaletteObject(com::IInterface* paletteObject) = 0;
};

// The delegate as the host's drag code holds it.
struct IPaletteItemDelegate : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F9D448F1-50BC-11D1-9FB5-0020AF3D82DA}");
  // Extra drag effects the item asks for; 0: the usual copy.
  virtual int GetDragEffects() = 0;
};

// What a palette item can be dropped on: a designer's surface.
struct IPaletteDropTarget : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0047B6A0-D238-4627-8EBD-9F66A57CF2F5}");
  // The surface's window, as a handle-table id.
  virtual uint32_t GetWindowHandle() = 0;
};

// A component template saved by the user: components with their properties,
// pasted as one.
struct IComponentTemplate : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{1AA4C59B-5A53-4B4D-930D-CB9E4E6A9518}");
  virtual std::string GetTemplateName() = 0;
  // A new stream over the template's form text, the caller's to free.
  virtual std::unique_ptr<rtl::TStream> GetTemplateStream() = 0;
};

// The palette services of VarnelIDEServices.
struct IPaletteServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6963F71C-0A3F-4598-B6F6-9574CE0E6847}");
  // The tool the user picked and has not dropped yet; none when none.
  virtual com::IPtr<com::IInterface> GetSelectedTool() = 0;
  virtual void SetSelectedTool(com::IInterface* tool) = 0;
};

// The base of item delegates: how an item takes part in a drag and follows
// the active designer. The defaults offer no data and accept no target.
class TPaletteItemDelegate : public com::TInterfaced<IPaletteItemDelegate> {
public:
  // The active designer changed (none: no form is being designed).
  virtual void DesignerChanged(com::IInterface* designer) { (void)designer; }
  // The palette shows the item again (a page change, a refresh).
  virtual void Refresh() {}
  // The one format the item offers.
  virtual void GetFormatEtc(vcl::TFormatEtc& format) { format = vcl::TFormatEtc(); }
  // 1 in the low byte when the item can deliver that format, else 0.
  virtual uint32_t QueryGetData(const vcl::TFormatEtc& format) {
    (void)format;
    return 0;
  }
  // Fills the medium; raises when it cannot.
  virtual void GetData(const vcl::TFormatEtc& format, vcl::TStgMedium& medium);
  virtual void CanDrop(com::IInterface* target, bool& accepted) {
    (void)target;
    accepted = false;
  }
  virtual void Drop(com::IInterface* target, int screenX, int screenY) {
    (void)target;
    (void)screenX;
    (void)screenY;
  }
  int GetDragEffects() override { return 0; }
};

// A palette item of one component. Subclasses override what they show and do.
class TComponentPalettePageItem : public com::TInterfaced<IPaletteItem, IPaletteItemState> {
public:
  TComponentPalettePageItem(std::string name, std::string idString, std::string componentClass, std::string pageName,
                            std::string unitName, int packageConsumer, TComponentPaletteManager* manager);
  ~TComponentPalettePageItem() override;

  std::string GetName() override { return FName; }
  std::string GetIDString() override { return FIDString; }
  std::string GetComponentClass() override { return FComponentClass; }
  std::string GetPageName() override { return FPageName; }
  // The host's own items become the palette services' selected tool, which
  // the next click on a form drops.
  void Activate() override;
  bool GetVisible() override { return FVisible; }
  void SetVisible(bool visible) override { FVisible = visible; }
  void SetPaletteObject(com::IInterface* paletteObject) override { FPaletteObject = paletteObject; }

  const std::string& UnitName() const { return FUnitName; }
  int PackageConsumer() const { return FPackageConsumer; }
  TComponentPaletteManager* Manager() const { return FManager; }
  com::IInterface* PaletteObject() const { return FPaletteObject.get(); }
  void SetPageName(const std::string& page) { FPageName = page; }

  // The picture at a size (16, 24, ...); the host's default one here.
  virtual std::unique_ptr<vcl::TBitmap> GetImage(int size);
  // The item's delegate; none for items that cannot be dragged.
  virtual TPaletteItemDelegate* GetDelegate() { return nullptr; }

private:
  std::string FName, FIDString, FComponentClass, FPageName, FUnitName;
  int FPackageConsumer;
  TComponentPaletteManager* FManager;
  bool FVisible = true;
  com::IPtr<com::IInterface> FPaletteObject;
};

// The host's item that drops a frame of the project onto a form.
class TFramePalettePageItem : public TComponentPalettePageItem {
public:
  using TComponentPalettePageItem::TComponentPalettePageItem;
  void Activate() override {}
};

struct TPalettePage {
  std::string Name;
  std::string Caption;
  std::vector<com::IPtr<IPaletteItem>> Items;
};

// The palette item factory of a registration: called with the five strings
// of the registration and the item already on the palette for it (none for
// a new one); it updates that item or sets a new one.
using TPaletteItemFactory = std::function<void(TComponentPaletteManager& manager, const std::string& f1,
                                               const std::string& f2, const std::string& f3,
                                               const std::string& f4, const std::string& f5,
                                               com::IPtr<IPaletteItem>& item)>;
using TPaletteItemProc = std::function<void(IPaletteItem* item)>;

// What one drag carried, in order.
struct TDragRecord {
  std::string ItemName;
  bool Accepted = false;
  vcl::TFormatEtc Format;
  bool DataDelivered = false;
  size_t DataSize = 0;
  std::string DataText;  // the block's UTF-16 text
  bool Dropped = false;
  int ScreenX = 0, ScreenY = 0;
};

class TComponentPaletteManager {
public:
  TComponentPaletteManager() = default;
  ~TComponentPaletteManager();
  TComponentPaletteManager(const TComponentPaletteManager&) = delete;
  TComponentPaletteManager& operator=(const TComponentPaletteManager&) = delete;

  const std::vector<std::unique_ptr<TPalettePage>>& Pages() const { return FPages; }
  TPalettePage* FindPage(const std::string& name) const;
  TPalettePage& FindOrAddPage(const std::string& name, const std::string& caption);
  void AddItem(TPalettePage& page, IPaletteItem* item);
  // The item with that id string (case-insensitive), or none.
  com::IPtr<IPaletteItem> FindItemByID(const std::string& idString) const;
  // The first item whose shown name, class or id is `name`; none when none.
  com::IPtr<IPaletteItem> FindItem(const std::string& name) const;
  // Every item, page by page.
  std::vector<com::IPtr<IPaletteItem>> AllItems() const;
  // Takes off every item that answers the interface; answers how many.
  int RemoveItemsAnswering(const rtl::TGUID& iid);
  bool RemoveItem(IPaletteItem* item);

  // A component offered by a package: s1 its name, s2 its class, s3 the page,
  // s4 its unit, s5 the id string. The factory makes (or, for an id already
  // on the palette, updates) the item; a new one joins the page. Then
  // `handler` (when set) and `itemState` (when set) are called with it.
  void ComponentRegistered(const std::string& s1, const std::string& s2, const std::string& s3,
                           const std::string& s4, const std::string& s5, int packageConsumer,
                           const TPaletteItemProc& handler, const TPaletteItemProc& itemState,
                           const TPaletteItemFactory& factory);
  // Takes off the item with the id string s3, or (with no such id) the item
  // of class s1 on page s2.
  void ComponentUnregistered(const std::string& s1, const std::string& s2, const std::string& s3);

  // An id unique among the palette's items: prefix + "." + name.
  std::string GenIDString(const std::string& prefix, const std::string& name) const;

  // Tells every item's delegate that the active designer changed.
  void DesignerChanged(com::IInterface* designer);
  // Drags the item onto the target and drops it at the screen point, as the
  // system's drag and drop does; the record says what happened.
  TDragRecord DragItem(IPaletteItem* item, com::IInterface* target, int screenX, int screenY);
  const std::vector<TDragRecord>& Drags() const { return FDrags; }

private:
  std::vector<std::unique_ptr<TPalettePage>> FPages;
  std::vector<TDragRecord> FDrags;
};

// The host's texts of the palette and its frames item.
inline constexpr const char* SStandardPage = "Standard";
inline constexpr const char* SFramesItem = "Frames";
inline constexpr const char* SSelectFrame = "Select frame to insert";
inline constexpr const char* SNoProject = "There is no active project";
inline constexpr const char* SNoFramesToSelect = "There are no frames in the project to select";
inline constexpr int hcSelectFrame = 6030;

// Whether the palette shows its native components while a form of another
// designer is open.
extern bool ShowVclDesignerItem;

// The form text of a template that adds one component of the class in that
// rectangle, as a new stream (the caller's).
std::unique_ptr<rtl::TStream> CreateFakeTemplate(const std::string& className, const rtl::TRect& rect);

// The palette of the installed services object; nullptr without one.
TComponentPaletteManager* ComponentPaletteManager();

// The services unit: the palette and the selected tool.
class TPaletteServices : public THostServiceUnit<IPaletteServices> {
public:
  com::IPtr<com::IInterface> GetSelectedTool() override { return FSelected; }
  void SetSelectedTool(com::IInterface* tool) override { FSelected = tool; }
  TComponentPaletteManager& Palette() { return FPalette; }

private:
  TComponentPaletteManager FPalette;
  com::IPtr<com::IInterface> FSelected;
};

}  // namespace host
