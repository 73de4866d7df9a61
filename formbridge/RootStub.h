// One VCL for .NET form open in the host's designer: the managed root of
// the design assembly as the host's root, extended root and designer, and
// the managed file and top-level objects as the host's.
#pragma once
#include "formbridge/DotNetDesigner.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

// Written without the leading dot, the way GetDesignerExtensionName hands it out.
inline constexpr const char* FormFileExtension = "nfm";

// A single reference-counted object carries all these interfaces, so a host that queries one from
// another stays on the same form. Members with an inline empty or constant body are not passed to
// the managed root; those defined out of line do the forwarding.
class TVCLDotNetRootStub
    : public host::TStubIDispatch<cd::IFlipChildren, cd::IDesignerState, cd::ICreationOrder, cd::ITabOrder,
                                  cd::IDesignerScale, cd::IDesignerCommand, IManagedRoot, IManagedDesignerObject,
                                  cd::IDesignerPaletteObject, IInteropGetRootProc, IInteropGetStr, cd::IDesigner,
                                  cd::IRootEx> {
public:
  // The module is kept as an untyped interface: GetModule returns it unchanged, while
  // ModuleFileNames and GetFormEditor query it for the tools interface when they need it.
  TVCLDotNetRootStub(IInteropRoot* managed, cd::IDesignEnvironment* environment, IInterface* hostModule);

  // {EC71B51F}
  void FlipChildren(bool all) override;
  // {481A90D6}
  int32_t GetDesignerState(uint8_t code) override;
  // Answers 0 when the managed root has no state interface, which a caller cannot tell from a flag
  // that is really 0.
  uint8_t GetDesignerFlag(uint8_t code) override;
  // {346E7BA5}
  int32_t GetCreationCount() override;
  // The index is passed on unchecked; valid values are up to the managed root, and a failure from
  // it goes to OleCheck.
  std::string GetCreationName(int32_t index) override;
  std::string GetCreationClass(int32_t index) override;
  // Answers 0 both for an order of 0 and for a root that keeps no creation order.
  int32_t GetCreationOrder(int32_t index) override;
  // The object travels as a dispatch variant. Nothing happens when the root keeps no creation
  // order.
  void SetCreationOrder(com::IDispatch* object, int32_t order) override;
  // {346E7BA4}
  int32_t GetTabCount() override;
  // False means either that the item was not found or that the root has no tab-order interface.
  bool GetTabItem(int32_t index, std::string& name, int32_t& order, std::string& className) override;
  void SetTabOrder(com::IDispatch* object, int32_t order) override;
  // {346E7BA6}
  void ScaleBy(int32_t value) override;
  // {346E7BA3}
  void ExecuteCommand(uint8_t code) override;
  // Has no local handling of any code: unlike ExecuteCommand, it passes 18 on like the rest.
  void ExecuteCommandWith(uint8_t code, int32_t value) override;
  // {DB33472C}, {D605D0F0}
  IInteropRoot* GetManagedRoot() override { return FManaged.get(); }
  // May be null, which GetPaletteObject takes as a sign that there is no palette object to offer.
  com::IPtr<IInterface> GetManagedDesignerObject() override;
  // {95DA4A2B}
  bool IsPaletteSelected() override { return false; }
  // The palette face is inert: nothing is selected, counts and positions are 0, and drags have no
  // effect. It exists so that GetPaletteObject has an interface to return.
  void PaletteReset() override {}
  void GetPaletteHint(std::string& hint) override { hint.clear(); }
  int32_t GetPaletteImage() override { return 0; }
  void PaletteBeginDrag() override {}
  void PaletteEndDrag() override {}
  void PaletteCancel() override {}
  int32_t GetPaletteCount() override { return 0; }
  int32_t GetPaletteIndex() override { return 0; }
  // The enumeration callbacks.
  HRESULT GetRootProc(IInteropRoot* root) override;
  // Called by the managed root during EnumComponentNames. With no receiver set, the value is
  // dropped and the call still completes.
  HRESULT GetStr(BSTR value) override;

  // IDesigner
  void ActivateDesigner() override {}
  // Much of the designer interface has fixed answers here. Output parameters are still reset, so a
  // caller does not go on with what its variable held before the call.
  void DeactivateDesigner() override {}
  void GetCursorPos(cd::TPoint& pos) override { pos = {}; }
  void GetPathAndBaseExeName(std::string& name) override { name.clear(); }
  void Notification(IInterface*, int32_t) override {}
  void GetPrivateDirectory(std::string& dir) override { dir.clear(); }
  void GetBaseRegKey(std::string& key) override { key.clear(); }
  void GetIDEOptions(std::string& options) override { options.clear(); }
  int32_t CreateMethod() override { return 0; }
  void ShowMethod() override {}
  int32_t MethodExists() override { return 0; }
  void RenameMethod() override {}
  void SelectComponent() override {}
  void ClearDesignerSelection() override {}
  void NoSelection() override {}
  void ModalEdit(IInterface*, int32_t) override {}
  int32_t GetComponent() override { return 0; }
  void GetComponentName(std::string& name) override { name.clear(); }
  int32_t GetObject() override { return 0; }
  void GetObjectName(std::string& name) override { name.clear(); }
  void GetComponentNames(IInterface*, int32_t) override {}
  int32_t CreateComponent() override { return 0; }
  int32_t CreateChild(IInterface*, int32_t, int32_t, int32_t) override { return 0; }
  int32_t IsComponentLinkable() override { return 0; }
  int32_t IsComponentHidden() override { return 0; }
  int32_t GetRoot() override { return 0; }
  void MakeComponentLinkable() override {}
  void RevertDesigner() override {}
  int32_t GetIsDormant() override { return 0; }
  void GetProjectModules(IInterface*, int32_t) override {}
  // Assigning null also releases an interface the caller's pointer may have held.
  void GetAncestorDesigner(com::IPtr<IInterface>& designer) override { designer = nullptr; }
  int32_t IsSourceReadOnly() override { return 0; }
  void GetScrollRanges(cd::TPoint& ranges) override { ranges = {}; }
  void Edit() override {}
  void ChainCall(IInterface*, int32_t) override {}
  void CopySelection(IInterface*, int32_t) override {}
  void CutSelection() override {}
  void DeleteSelection() override {}
  int32_t CanPaste() override { return 0; }
  void PasteSelection() override {}
  void SelectItemName() override {}
  void ResetCompClass() override {}
  void GetCustomForm() override {}
  // Names the module does not have are returned empty, so callers can pass variables already in
  // use.
  void ModuleFileNames(std::string& unitName, std::string& formName, std::string& third) override;
  void GetRootClassName(std::string& name) override { name.clear(); }
  void UniqueName(std::string& name) override { name.clear(); }
  int32_t GetShiftState() override { return 0; }
  bool GetDesignerExtension() override { return false; }
  void ModalEditBegin() override {}
  void ModalEditEnd() override {}
  void Modified() override;
  int32_t GetActiveClassGroup() override { return 0; }
  int32_t FindRootAncestor() override { return 0; }
  void GetContainerWindow(cd::TPoint& offset) override { offset = {}; }
  void SetContainerWindow(IInterface*, int32_t) override {}
  void SelectItem(IInterface* designObject) override;
  void GetDesignerExtensionName(std::string& extension) override { extension = FormFileExtension; }
  void GetDesignerName(std::string& name) override { name.clear(); }

  // IRoot
  com::IPtr<cd::IRootStream> GetFileStream() override;
  // The file methods from GetFileStream to Save go to the managed file face instead of the managed
  // root.
  std::string GetFileName() override;
  int32_t GetFileKind() override;
  int32_t GetModifyTime() override;
  bool GetModified() override;
  void Rename(const std::string& name) override;
  void Save() override;
  // May release the last outside reference to this object, so a caller needs its own reference to
  // go on using it. The managed root itself is not let go here.
  void Close() override;
  void DropPaletteItem(IInterface* item) override;
  // The coordinates are passed through unchanged. An item that is not a .NET palette item is
  // ignored without an error.
  void DropPaletteItemAt(IInterface* item, int32_t x, int32_t y) override;
  std::string GetComponentText(const std::string& name) override;
  std::string GetSelectionText() override;
  int32_t GetComponentCount() override;
  void EnumRoots(const cd::TGetRootProc& proc) override;
  std::string GetClassName() override;
  void EnumLinkedRoots(const cd::TGetRootProc& proc) override;
  // Builds a new wrapper on each call, so two results for the same index are different objects.
  // Null when the managed root has no information for the index.
  com::IPtr<IInterface> GetCompInfo(int32_t index) override;
  com::IPtr<IInterface> GetModule() override { return FModule; }
  std::string GetComponentName(int32_t index) override;
  std::string GetComponentClass(int32_t index) override;
  std::string GetUnitName() override;
  int32_t GetOptions() override { return 0; }
  std::string GetRootName() override;
  void EnumComponentNames(const cd::TGetStrProc& proc) override;
  uint8_t GetState() override;
  void Show() override;
  void Hide() override;
  void SetProperty(const std::string& path, const std::string& value) override;
  // True when the managed root reports the rename as done; a failed call raises instead of
  // returning false.
  bool RenameComponent(const std::string& oldName, const std::string& newName) override;
  void ClearSelection() override;
  void Select(const std::string& name) override;
  void AddToSelection(const std::string& name) override;
  void DeleteComponent(const std::string& name) override;
  void SelectAll() override;
  void Align(int32_t how) override;
  void Activate() override;
  void Query(IInterface*, int32_t& result) override { result = 0; }
  com::IPtr<cd::IDesigner> GetDesigner() override;
  // Created on the first call and returned again afterwards, so notifiers registered on it stay
  // with the same object until the root closes.
  com::IPtr<IInterface> GetFormEditor() override;

  // IRootEx
  int32_t GetDesignFlags() override { return 0; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void Invalidate() override {}
  void Paint() override {}
  void Resize() override {}
  int32_t GetScale(int32_t) override { return 0; }
  void GetCaption(std::string& caption) override { caption.clear(); }
  std::string GetStubClassName() override { return "TVCLDotNetRootStub"; }
  // The result is this same object under another interface, so holding it keeps the whole root
  // stub alive.
  com::IPtr<IInterface> GetPaletteObject() override;
  com::IPtr<cd::IComponentDesignerEx> GetComponentDesigner() override;
  void GetExtension(com::IPtr<IInterface>& extension) override { extension = nullptr; }
  int32_t GetHelpContext() override { return 0; }
  int32_t GetDPI() override { return 0; }
  int32_t GetViewKind() override { return 0; }
  void Refresh() override {}
  void Notify(IInterface*) override {}
  void Restore() override {}
  void Revert() override;
  // The reserved members are accepted and do nothing.
  void Reserved59() override {}
  void Reserved60() override {}
  void Reserved61() override {}
  void Reserved62() override {}
  void Reserved63() override {}
  void Reserved64() override {}

  // Hands out the form editor: made by the form-editor facade from the
  // managed form editor of position 32; it is kept until the root closes.
  using TFormEditorFactory = com::IPtr<IInterface> (*)(IInterface* managedFormEditor, IInterface* module);
  // Changes the factory for the whole process, so a test that replaces it has to put the earlier
  // one back.
  static void SetFormEditorFactory(TFormEditorFactory factory);

protected:
  // Follows the COM contract: success returns a counted pointer, failure sets the output to null.
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override;

private:
  // The text names the missing object for Managed. Methods that must tolerate a missing root test
  // FManaged themselves.
  IInteropRoot* Root() const { return Managed(FManaged, "root"); }
  IInteropFile* File() const { return Managed(FFile, "file"); }
  std::string RootText(HRESULT (IInteropRoot::*get)(BSTR*));
  // Same as the overload above, for texts that are picked by an index.
  std::string RootText(HRESULT (IInteropRoot::*get)(int32_t, BSTR*), int32_t index);
  void Enumerate(HRESULT (IInteropRoot::*enumerate)(IInteropGetRootProc*), const cd::TGetRootProc& proc);
  void DropItem(IInterface* item, const std::function<HRESULT(IInteropComponentPaletteItem*)>& drop);
  // The optional interfaces, asked for on first use and kept.
  template <class T>
  T* Optional(com::IPtr<T>& slot, bool& asked);
  // Must reset each slot that Optional fills together with its flag; a new optional interface
  // needs a line here as well.
  void DropOptional();

  com::IPtr<IInterface> FModule;
  com::IPtr<IInteropRoot> FManaged;
  // A second interface of the object in FManaged, queried in the constructor. It can be null.
  com::IPtr<IInteropFile> FFile;
  // Needed for the one designer state that is answered from the design options and not by the
  // root.
  com::IPtr<cd::IDesignEnvironment> FEnvironment;
  // The receivers of a running enumeration. They are members because the managed side calls back
  // through this object's interfaces, which have no parameter for them.
  cd::TGetStrProc FStrProc;
  cd::TGetRootProc FRootProc;
  // Kept without an asked flag, unlike the slots below, so a null result is tried again on the
  // next call.
  com::IPtr<IInterface> FFormEditor;
  com::IPtr<IManagedTabOrder> FTabOrder;
  com::IPtr<IManagedCreationOrder> FCreationOrder;
  com::IPtr<IInteropDesignerState> FState;
  com::IPtr<IInteropFlipChildren> FFlip;
  // Tell "not asked yet" from "asked and not there"; a null slot alone could mean either.
  bool FAskedTabOrder = false, FAskedCreationOrder = false, FAskedState = false, FAskedFlip = false;
};

// A managed file as the host's file of a designer.
class TStubFile : public com::TInterfaced<cd::IRootFile> {
public:
  // Takes its own reference to the managed file. The pointer must not be null, since the methods
  // use it without a test.
  explicit TStubFile(IInteropFile* managed) : FManaged(managed) {}
  com::IPtr<cd::IFileStream> GetStream() override;
  std::string GetFileName() override;
  int32_t GetFileKind() override;
  int32_t GetModifyTime() override;
  bool GetModified() override;
  void Rename(const std::string& name) override;
  void Save() override;

private:
  com::IPtr<IInteropFile> FManaged;
};

// An ownerless class-library component holding one managed top-level object.
class TDotNetComponent : public vcl::TComponent {
public:
  // The object may be one that supports no editing; the edit handler is created all the same.
  explicit TDotNetComponent(IInterface* object);
  ~TDotNetComponent() override;
  std::string ClassName() const override { return "TDotNetComponent"; }
  IInterface* Object() const { return FObject.get(); }
  // As the host's edit handler {7ED7BF2D}.
  cd::IEditHandler* EditHandler() const { return FHandler.get(); }

private:
  // Also serves as the identity of the proxy: the handler compares it to decide whether the proxy
  // can be used again.
  com::IPtr<IInterface> FObject;
  com::IPtr<cd::IEditHandler> FHandler;
};

// The assembly's top-level objects as the host's top-levels.
class TTopLevelsHandler : public com::TInterfaced<cd::ITopLevelsHandler> {
public:
  // Creates the assembly's top-levels coclass; raises when it cannot.
  static com::IPtr<TTopLevelsHandler> Create();
  ~TTopLevelsHandler() override;
  // The component belongs to the handler and must not be deleted by the caller. It stays valid
  // until a call finds a different object or none: after index 0 gave one object, asking for index
  // 1 with another one deletes the first proxy.
  vcl::TComponent* GetTopLevel(int32_t index) override;
  // Accepts proxies made by GetTopLevel; for another component, or null, the answer is false
  // without a managed call.
  bool IsTopLevelVisible(vcl::TComponent* component) override;
  std::string GetTopLevelCaption(vcl::TComponent* component) override;
  bool IsTopLevelEditable(vcl::TComponent* component) override;

private:
  // Private so that a handler is made through Create, which fills FManaged or raises.
  TTopLevelsHandler() = default;
  com::IPtr<IInteropTopLevelsHandler> FManaged;
  TDotNetComponent* FProxy = nullptr;  // owned
};

}  // namespace formbridge
