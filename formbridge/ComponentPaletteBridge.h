// The design assembly's .NET components on the host's palette: the bridge
// between the assembly's palette manager and the host palette, one host
// item per .NET component (dragged onto forms as "Orvane Component" data),
// the "Frames" item that drops a frame of the project, and host component
// templates made into managed palette items.
#pragma once
#include <memory>
#include <string>
#include "formbridge/BridgeIntf.h"
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/ComponentPalette.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

// The clipboard format of a dragged .NET item: its class name as UTF-16 text.
inline constexpr const char* DotNetComponentFormat = "Orvane Component";
// The text the frames item delivers.
inline constexpr const char* DotNetFramesText = "DotNet.Frames";
vcl::TClipFormat DotNetComponentClipFormat();
// The only format description a bridge item delivers.
vcl::TFormatEtc DotNetFormatEtc();

class TInteropComponentPaletteManager : public host::TStubIDispatch<IInteropComponentPaletteManager> {
public:
  // Creates the assembly's palette manager, hands it the bridge, puts the
  // frames item on the standard page and hooks the main form's destruction.
  static com::IPtr<TInteropComponentPaletteManager> Create();
  // The same over a palette manager made already (the assembly's object).
  static com::IPtr<TInteropComponentPaletteManager> CreateOver(com::IPtr<IInterface> managed);
  ~TInteropComponentPaletteManager() override;

  HRESULT Method1(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5, VARIANT* result) override;
  HRESULT ComponentRegistered(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5) override;
  HRESULT ComponentUnregistered(BSTR s1, BSTR s2, BSTR s3) override;

  // The managed palette item of a host component template.
  com::IPtr<IInteropComponentPaletteItem> ItemFromTemplate(IInteropComponentTemplateItem* componentTemplate);
  IInteropDotNetComponentPaletteManager* Managed() const { return FManaged.get(); }
  // The main form goes: the .NET items leave the palette and the assembly's
  // manager is disposed.
  void ShutDown();

private:
  TInteropComponentPaletteManager() = default;
  void Initialize(com::IPtr<IInterface> managed);
  com::IPtr<IInteropDotNetComponentPaletteManager> FManaged;
  int FDestroyedHandler = 0;
};

// The palette manager of the running bridge (set by InitializeDesigner), or nil.
TInteropComponentPaletteManager* ActivePaletteBridge();
void SetActivePaletteBridge(TInteropComponentPaletteManager* manager);

// A host component template as a managed template item.
class TDotNetComponentTemplateItem : public host::TStubIDispatch<IInteropComponentTemplateItem> {
public:
  explicit TDotNetComponentTemplateItem(com::IPtr<host::IComponentTemplate> componentTemplate)
      : FTemplate(std::move(componentTemplate)) {}
  HRESULT GetTemplateStream(IStream** stream) override;

private:
  com::IPtr<host::IComponentTemplate> FTemplate;
};

class TDotNetComponentPaletteItemDelegate;
class TDotNetFramePalettePageItemDelegate;

// One .NET component on the palette.
class TDotNetComponentPalettePageItem : public host::TComponentPalettePageItem, public IDotNetPaletteItem {
public:
  TDotNetComponentPalettePageItem(const std::string& name, const std::string& idString,
                                  const std::string& componentClass, const std::string& pageName,
                                  const std::string& unitName, int packageConsumer,
                                  host::TComponentPaletteManager* manager,
                                  com::IPtr<IInteropComponentPaletteItem> managedItem);
  ~TDotNetComponentPalettePageItem() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  uint32_t AddRef() override { return host::TComponentPalettePageItem::AddRef(); }
  uint32_t Release() override { return host::TComponentPalettePageItem::Release(); }

  IInteropComponentPaletteItem* GetManagedItem() override { return FManagedItem.get(); }
  void SetManagedItem(IInteropComponentPaletteItem* item) override { FManagedItem = item; }
  // Drops the item on the active form.
  void Activate() override;
  // The last part of a dotted name.
  std::string GetName() override;
  std::unique_ptr<vcl::TBitmap> GetImage(int size) override;
  host::TPaletteItemDelegate* GetDelegate() override;

private:
  com::IPtr<IInteropComponentPaletteItem> FManagedItem;
  com::IPtr<TDotNetComponentPaletteItemDelegate> FDelegate;
  std::string FShortName;
  bool FHasShortName = false;
};

// The host's frames item over the assembly's frames palette item.
class TDotNetFramePalettePageItem : public host::TFramePalettePageItem, public IDotNetPaletteItem {
public:
  TDotNetFramePalettePageItem(const std::string& name, const std::string& idString,
                              host::TComponentPaletteManager* manager);
  ~TDotNetFramePalettePageItem() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  uint32_t AddRef() override { return host::TFramePalettePageItem::AddRef(); }
  uint32_t Release() override { return host::TFramePalettePageItem::Release(); }

  IInteropComponentPaletteItem* GetManagedItem() override { return FManagedItem.get(); }
  void SetManagedItem(IInteropComponentPaletteItem* item) override { FManagedItem = item; }
  void Activate() override;
  host::TPaletteItemDelegate* GetDelegate() override;
  // Registers the frames item with the assembly (after construction, when
  // the item is held).
  void RegisterWithAssembly(IInteropDotNetComponentPaletteManager* managed);

private:
  com::IPtr<IInteropComponentPaletteItem> FManagedItem;
  com::IPtr<TDotNetFramePalettePageItemDelegate> FDelegate;
};

// The drag and the designer-change answers of a bridge item.
class TDotNetPaletteItemDelegateBase : public host::TPaletteItemDelegate {
public:
  void DesignerChanged(IInterface* designer) override;
  void Refresh() override;
  void GetFormatEtc(vcl::TFormatEtc& format) override { format = DotNetFormatEtc(); }
  uint32_t QueryGetData(const vcl::TFormatEtc& format) override;
  void GetData(const vcl::TFormatEtc& format, vcl::TStgMedium& medium) override;
  void CanDrop(IInterface* target, bool& accepted) override;
  void Drop(IInterface* target, int screenX, int screenY) override;
  // The item is gone.
  void Forget() { FItem = nullptr; }

protected:
  explicit TDotNetPaletteItemDelegateBase(host::TComponentPalettePageItem* item) : FItem(item) {}
  com::IPtr<IInteropComponentPaletteItem> ManagedItem() const;
  // The text the drag delivers.
  virtual std::string DragText() const = 0;
  host::TComponentPalettePageItem* FItem;
};

class TDotNetComponentPaletteItemDelegate : public TDotNetPaletteItemDelegateBase {
public:
  explicit TDotNetComponentPaletteItemDelegate(TDotNetComponentPalettePageItem* item)
      : TDotNetPaletteItemDelegateBase(item) {}

protected:
  std::string DragText() const override { return FItem ? FItem->GetComponentClass() : std::string(); }
};

// The frames item's managed face: makes the template of the frame the user picks.
class TDotNetFramePaletteStub : public host::TStubIDispatch<IInteropFramePaletteItem> {
public:
  HRESULT CreateFrameTemplate(BSTR unitName, int32_t left, int32_t top, int32_t width, int32_t height,
                              IStream** stream) override;
};

class TDotNetFramePalettePageItemDelegate : public TDotNetPaletteItemDelegateBase {
public:
  explicit TDotNetFramePalettePageItemDelegate(TDotNetFramePalettePageItem* item)
      : TDotNetPaletteItemDelegateBase(item), FStub(new TDotNetFramePaletteStub) {}
  IInteropFramePaletteItem* FramePaletteItem() const { return FStub.get(); }

protected:
  std::string DragText() const override { return DotNetFramesText; }

private:
  com::IPtr<TDotNetFramePaletteStub> FStub;
};

// The frame template of CreateFrameTemplate as a plain routine: shows the
// view dialog over the active project's frames and answers the template of
// the one picked (nil when cancelled); raises with the host's texts when
// there is no project or no frame to pick.
std::unique_ptr<rtl::TStream> SelectFrameTemplate(const std::string& unitName, const rtl::TRect& rect);

}  // namespace formbridge
