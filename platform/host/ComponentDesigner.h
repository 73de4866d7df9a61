// The host's designer framework for designers that live outside the host
// (a component designer per form file kind): the interfaces a designer
// answers (IComponentDesigner, IRoot, IDesigner and their companions), the
// design environment the host hands it, the designer list, the top-levels
// registry, design notifications, the designer options, and the form
// editor that opens form files into roots and closes them again.
//
// Interfaces list their operations in slot order after the three
// reference-counting members. Operations the host declares but whose use is
// the designer's own carry plain names; every host object records what it
// was asked (Log), so tests and idehost see what a designer did.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/com/ActiveX.h"
#include "platform/host/Events.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Controls.h"

namespace host {
// The declaration alone is enough here because properties appear only as pointers in TGetPropProc.
// Code that calls through such a pointer needs the full definition from elsewhere.
struct IProperty;
}

namespace host::ComponentDesigner {

using com::IInterface;
using com::IPtr;
using rtl::MakeGUID;
using rtl::TGUID;

using TGetStrProc = std::function<void(const std::string& s)>;
using TGetPropProc = std::function<void(IProperty* property)>;

// TGetRootProc hands out a plain pointer with no reference attached, so a callback that keeps the
// root after it returns has to store it in an IPtr. The callback also returns nothing, so it
// cannot ask an enumeration to stop early.
struct IRoot;
using TGetRootProc = std::function<void(IRoot* root)>;

// Edit states (bit n is member n).
enum TEditState {
  // The order is part of the contract, since a member's position is its bit number. esCanUndo is
  // bit 0, esCanPaste bit 4 (value 16), esChanged bit 7 (value 128) and esCanPrint bit 10 (value
  // 1024). Inserting a member anywhere but at the end renumbers those after it and changes the
  // meaning of bit masks made by designers.
  esCanUndo, esCanRedo, esCanCut, esCanCopy, esCanPaste, esCanDelete, esCanEditOle, esChanged,
  esCanSelectAll, esCanCreateTemplate, esCanPrint
};
using TEditStates = rtl::TSet<TEditState>;
// Turns a plain bit mask into the set type. For example, 0x05 has bits 0 and 2 set and stands for
// esCanUndo and esCanCut. Bits from 11 up have no member in TEditState.
TEditStates EditStatesFromBits(uint32_t bits);  // bits 0-10

// The host's design options: three Booleans, two integers, five Booleans.
struct TDesignOptions {
  // Every field has a default, so a fresh object is usable before GetDesignOptions fills it: grid
  // shown, snapping on, 8 by 8 spacing. The order of the fields matters to code that initialises
  // the struct by position or reads it by layout.
  bool DisplayGrid = true;
  bool SnapToGrid = true;
  bool ShowComponentCaptions = false;
  // The horizontal and vertical spacing are separate here, while IDesignEnvironment::GetGridSize
  // answers with one integer. With a grid of 8 by 16 that call can report only one of the two, so
  // a designer that needs both has to read this struct.
  int32_t GridSizeX = 8;
  int32_t GridSizeY = 8;
  bool ShowDesignerHints = true;
  bool ShowExtendedHints = false;
  bool ShowNonVisualComponents = true;
  bool EmbeddedDesigner = true;
  // The same setting is also answered by IDesignEnvironment::GetAutoCreateForms, so an environment
  // has to keep the two answers in step.
  bool AutoCreateForms = true;
};

// Holds four edges, not a position with a size, so a width is Right - Left: edges 10 and 110 give
// 100. A default rectangle has zero width and height.
struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// Besides positions, this pair carries the results of IDesigner::GetScrollRanges and
// GetContainerWindow, so X and Y are not screen coordinates everywhere.
struct TPoint {
  int32_t X = 0, Y = 0;
};

// ---- streams and files of roots

// The modification time a stream carries (a file's age, 32-bit).
struct IStreamModifyTime : IInterface {
  // The id is the interface's identity in QueryInterface, so it must stay the same as long as a
  // designer asks for it. A changed digit still compiles, but the query then fails at run time.
  static constexpr TGUID IID = MakeGUID("{460BB23E-67BC-48FA-B630-6CCC4DA73F88}");
  virtual int32_t GetModifyTime() = 0;
  virtual void SetModifyTime(int32_t time) = 0;

protected:
  // Being protected, the destructor keeps outside code from deleting an object through an
  // interface pointer, so its lifetime is left to reference counting. Being non-virtual, it takes
  // no slot in the table; a virtual one would push the operations declared around it out of their
  // numbered places. The other interfaces here follow the same pattern.
  ~IStreamModifyTime() = default;
};

// A root's file stream as the host reads it.
struct IRootStream : com::IStream {
  using Base = com::IStream;
  // An interface that extends something other than IInterface names its parent as Base next to its
  // own id. Those that derive from IInterface directly have no such alias.
  static constexpr TGUID IID = MakeGUID("{A8613563-3389-4BA7-9A8A-5A8FF324F317}");
  virtual int32_t GetStreamModifyTime() = 0;

protected:
  ~IRootStream() = default;
};

// A designer file's stream.
struct IFileStream : com::IStream {
  using Base = com::IStream;
  // The shape is the same as IRootStream's, but the two are unrelated types with different ids. A
  // pointer to one cannot be assigned to the other; the object has to be queried for it.
  static constexpr TGUID IID = MakeGUID("{B7B8F53F-2A84-4CDD-97D9-B7D9CDAC33F8}");
  virtual int32_t GetStreamModifyTime() = 0;

protected:
  ~IFileStream() = default;
};

// The host's dated stream adapter: an IStream over a class-library stream it
// owns, carrying a modification time.
class TDatedStreamAdapter : public com::TInterfaced<IRootStream, IFileStream, IStreamModifyTime> {
public:
  // Takes ownership of the stream, so the caller's unique_ptr is empty afterwards. The time is
  // given separately because a class-library stream has none of its own to ask.
  TDatedStreamAdapter(std::unique_ptr<rtl::TStream> stream, int32_t modifyTime);
  // Dereferences the owned pointer without a test, so the adapter has to be built over a real
  // stream. The reference is good only while the adapter lives; code that keeps it must also hold
  // a reference to the adapter.
  rtl::TStream& Stream() { return *FStream; }

  // IRootStream and IFileStream each bring their own com::IStream base, and this one override
  // serves both. For the same reason a direct conversion of the object to com::IStream is
  // ambiguous and has to go through one of the two interfaces.
  com::HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override { return FAdapter->Read(buffer, count, done); }
  // Only the bytes go to the inner adapter. FTime stays as it was, so after writing new content a
  // caller who wants a new time has to call SetModifyTime.
  com::HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) override {
    return FAdapter->Write(buffer, count, done);
  }
  com::HRESULT Seek(int64_t move, uint32_t origin, uint64_t* pos) override { return FAdapter->Seek(move, origin, pos); }
  com::HRESULT SetSize(uint64_t size) override { return FAdapter->SetSize(size); }
  // Copies content only. The modification time is not passed to the destination, so a dated copy
  // needs its time set separately.
  com::HRESULT CopyTo(com::IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) override {
    return FAdapter->CopyTo(dest, count, read, written);
  }
  com::HRESULT Commit(uint32_t flags) override { return FAdapter->Commit(flags); }
  com::HRESULT Revert() override { return FAdapter->Revert(); }
  com::HRESULT LockRegion(uint64_t o, uint64_t c, uint32_t t) override { return FAdapter->LockRegion(o, c, t); }
  com::HRESULT UnlockRegion(uint64_t o, uint64_t c, uint32_t t) override { return FAdapter->UnlockRegion(o, c, t); }
  // The structure is filled by the inner adapter, which is not told FTime. A time set through
  // SetModifyTime is read back with GetModifyTime or GetStreamModifyTime, not from here.
  com::HRESULT Stat(com::STATSTG* stat, uint32_t flags) override { return FAdapter->Stat(stat, flags); }
  // The clone is whatever the inner adapter produces, and FTime is not handed to it. A caller who
  // needs a dated clone has to wrap the content in a new TDatedStreamAdapter with the time.
  com::HRESULT Clone(com::IStream** stream) override { return FAdapter->Clone(stream); }
  // One override answers for both stream interfaces and reads the same field as GetModifyTime. If
  // the time is set to 500 through IStreamModifyTime, a holder of the IRootStream or IFileStream
  // pointer sees 500 as well.
  int32_t GetStreamModifyTime() override { return FTime; }
  int32_t GetModifyTime() override { return FTime; }
  // Changes the carried value only; no file on disk is touched.
  void SetModifyTime(int32_t time) override { FTime = time; }

private:
  // Must stay declared before FAdapter. Members are destroyed in reverse order, so the reference
  // to the inner adapter is released while the stream under it still exists.
  std::unique_ptr<rtl::TStream> FStream;
  IPtr<com::IStream> FAdapter;
  int32_t FTime;
};

// A file a designer keeps beside its roots.
struct IRootFile : IInterface {
  // Repeats the file operations of IRoot with the same signatures, from GetFileName to Save, but
  // has no Close. Its GetStream gives an IFileStream where IRoot::GetFileStream gives an
  // IRootStream, so code that handles both kinds has to keep the stream types apart.
  static constexpr TGUID IID = MakeGUID("{346E7BA0-D47E-11D3-BA96-0080C78ADCDB}");
  virtual IPtr<IFileStream> GetStream() = 0;
  virtual std::string GetFileName() = 0;
  virtual int32_t GetFileKind() = 0;
  virtual int32_t GetModifyTime() = 0;
  virtual bool GetModified() = 0;
  virtual void Rename(const std::string& name) = 0;
  virtual void Save() = 0;

protected:
  ~IRootFile() = default;
};

// ---- the host's design environment

// What the host offers a designer. Operation numbers are what a designer's
// bridge forwards to.
struct IDesignEnvironment : IInterface {
  // The numbers start after the three reference-counting members, so operation n sits at
  // zero-based table index n + 2. GetDesignOptions, number 16, is at index 18. A bridge that
  // forwards by number depends on this, so new operations can only go at the end.
  static constexpr TGUID IID = MakeGUID("{5B2E7A10-4C1D-4F38-9A06-2E8D1C7B3F01}");
  virtual void ResetCompClass() = 0;                                         // 1
  virtual void ShowHelpKeyword(const std::string& keyword, const std::string& helpFile) = 0;  // 2
  // Reserved entries hold their place in the table. Without this one SetDesignerMode would move
  // from 4 to 3, and a bridge forwarding operation 4 would reach BeginDesignerUpdate instead.
  virtual void Reserved3() = 0;                                              // 3
  virtual void SetDesignerMode(uint8_t mode) = 0;                            // 4
  virtual void BeginDesignerUpdate() = 0;                                    // 5
  virtual void EndDesignerUpdate() = 0;                                      // 6
  virtual std::string GetProjectName() = 0;                                  // 7
  virtual std::string GetProjectDirectory() = 0;                             // 8
  virtual std::string GetSearchPath(bool forDesign) = 0;                     // 9
  virtual std::string GetLanguageName() = 0;                                 // 10
  virtual void Reserved11() = 0;                                             // 11
  // Snapping, grid size and automatic form creation can be asked one by one or read together
  // through GetDesignOptions. Both routes have to give the same answer, or a designer behaves
  // differently depending on which it uses.
  virtual bool GetSnapToGrid() = 0;                                          // 12
  virtual void Reserved13() = 0;                                             // 13
  virtual void Reserved14() = 0;                                             // 14
  virtual int32_t GetGridSize() = 0;                                         // 15
  // Writes into the caller's object. A field the environment leaves alone keeps its earlier value,
  // so pass a fresh TDesignOptions when the defaults should apply.
  virtual void GetDesignOptions(TDesignOptions& options) = 0;                // 16
  virtual TRect GetWorkArea() = 0;                                           // 17
  virtual void GetDesignerOffset(int32_t& x, int32_t& y) = 0;                // 18
  virtual void Reserved19() = 0;                                             // 19
  virtual void Reserved20() = 0;                                             // 20
  virtual void Reserved21() = 0;                                             // 21
  virtual void Reserved22() = 0;                                             // 22
  // The object is passed as a plain IInterface, so the receiver has to query it for the interface
  // it wants to call, such as IActivatable, and handle a failed query.
  virtual void ActivateObject(uint8_t kind, IInterface* activatable) = 0;    // 23
  virtual void ShowStatus(const std::string& text, bool busy) = 0;           // 24
  virtual void ModalStarted() = 0;                                           // 25
  virtual void ModalEnded() = 0;                                             // 26
  virtual void OpenUnit(const std::string& fileName) = 0;                    // 27
  virtual std::string ExpandMacros(const std::string& text) = 0;             // 28
  virtual bool GetAutoCreateForms() = 0;                                     // 29
  // Both the strings and the stream are lent by reference, and both can be changed by the host.
  // They stay the caller's, so a host that needs the content after the call has to copy it.
  virtual void AddFormResource(const std::string& s1, const std::string& s2, rtl::TStrings& strings,
                               rtl::TMemoryStream& stream) = 0;              // 30

protected:
  ~IDesignEnvironment() = default;
};

// ---- the module behind a root

struct IDesignerModule : IInterface {
  // CreateNewRoot and its companions receive the module as a plain IInterface, and
  // IRoot::GetModule returns it the same way. Code that wants these operations has to query for
  // this id first.
  static constexpr TGUID IID = MakeGUID("{5B2E7A10-4C1D-4F38-9A06-2E8D1C7B3F02}");
  virtual void SetDesignerActive(bool active) = 0;                                            // 1
  // The event's signature travels as an untyped interface. Its parameters and result are described
  // by IEventInfo, declared further down, which the implementer has to query for.
  virtual void CreateMethod(const std::string& name, IInterface* eventInfo) = 0;               // 2
  virtual void SaveModule() = 0;                                                               // 3
  virtual std::string GetMethodName(const std::string& value) = 0;                             // 4
  // Names arrive one at a time through the callback instead of as a list, so no string list has to
  // cross between host and designer. A caller that wants a list collects them in the callback.
  virtual void GetMethods(IInterface* eventInfo, const TGetStrProc& proc) = 0;                 // 5
  // Separate from GetModuleReadOnly, number 24. The two may differ, so a caller should ask the one
  // that belongs to its question and not derive one from the other.
  virtual bool GetReadOnly() = 0;                                                              // 6
  virtual void Modified() = 0;                                                                 // 7
  virtual bool MethodExists(const std::string& name) = 0;                                      // 8
  virtual void ValidateComponent(IInterface* compInfo, const std::string& s1, const std::string& s2) = 0;  // 9
  virtual void ComponentRenamed(IInterface* compInfo, const std::string& newName) = 0;         // 10
  // Returns nothing, so a refusal cannot be seen from the call itself. IRoot::RenameComponent
  // differs in that it answers with a bool.
  virtual void RenameMethod(const std::string& oldName, const std::string& newName) = 0;       // 11
  virtual void ShowMethod(const std::string& name) = 0;                                        // 12
  virtual void GetProjectModules(const TGetStrProc& proc) = 0;                                 // 13
  virtual void AddUsesUnit(const std::string& unitName) = 0;                                   // 14
  virtual void ShowSource() = 0;                                                               // 15
  virtual void Reserved16() = 0;                                                               // 16
  virtual void ShowForm() = 0;                                                                 // 17
  virtual std::string GetAncestorClass(const std::string& className) = 0;                      // 18
  virtual void ConvertText(const std::string& text, rtl::TStrings& in, rtl::TStrings& out) = 0;  // 19
  virtual void Reserved20() = 0;                                                               // 20
  virtual bool GetInherited() = 0;                                                             // 21
  virtual std::string GetFileName() = 0;                                                       // 22
  // The three strings have the same type and eventInfo stands between the second and third, so the
  // compiler does not notice two of them being swapped.
  virtual void CreateEventMethod(const std::string& s1, const std::string& s2, IInterface* eventInfo,
                                 const std::string& s3) = 0;                                   // 23
  virtual bool GetModuleReadOnly() = 0;                                                        // 24
  virtual bool GetDestroying() = 0;                                                            // 25
  virtual void Activate() = 0;                                                                 // 26

protected:
  ~IDesignerModule() = default;
};

// A creator that gives a new form its source (a form source creator).
struct IFormSourceCreator : IInterface {
  static constexpr TGUID IID = MakeGUID("{5B2E7A10-4C1D-4F38-9A06-2E8D1C7B3F03}");
  virtual bool GetMainForm() = 0;
  virtual std::string GetFormName() = 0;
  virtual std::string GetAncestorName() = 0;
  virtual IPtr<IOTAFile> NewFormFile() = 0;

protected:
  ~IFormSourceCreator() = default;
};

// The second file a form source creator may give.
struct IFormSourceCreatorFile2 : IInterface {
  // Kept apart from IFormSourceCreator so that a creator with a single file need not implement it.
  // A failed query for this id therefore means there is no second file, not an error.
  static constexpr TGUID IID = MakeGUID("{6AC3AC2B-EDED-11D2-AAD2-00C04FB16FBC}");
  virtual IPtr<IOTAFile> NewSecondFile() = 0;

protected:
  ~IFormSourceCreatorFile2() = default;
};

// ---- what a designer shows the host of its objects

struct IDesignClass : IInterface {
  // Classes are identified by name because the designer's own class references mean nothing to the
  // host. When walking up with GetParentClass, test each returned IPtr before using it, as the
  // chain has to end somewhere.
  static constexpr TGUID IID = MakeGUID("{94CD802C-3E83-4C38-AB36-1CD9DB196519}");
  virtual bool InheritsFrom(const std::string& className) = 0;
  virtual std::string GetClassName() = 0;
  virtual std::string GetUnitName() = 0;
  virtual IPtr<IDesignClass> GetParentClass() = 0;

protected:
  ~IDesignClass() = default;
};

// A component or other object on a form, as the designer shows it.
struct IDesignObject : IInterface {
  static constexpr TGUID IID = MakeGUID("{B1648433-D671-4D5E-B49F-26740D4EB360}");
  // Compares with the underlying object, where Equals compares with another interface. Both exist
  // because two separate IDesignObject instances can stand for one component, so comparing
  // interface pointers does not settle whether the objects are the same.
  virtual bool EqualsPersistent(rtl::TPersistent* persistent) = 0;
  virtual bool Equals(IDesignObject* other) = 0;
  virtual IPtr<IDesignClass> GetClassType() = 0;
  virtual std::string GetClassName() = 0;
  virtual int32_t GetComponentIndex() = 0;
  virtual std::string GetComponentName() = 0;
  // Ask this before relying on GetComponentIndex or GetComponentName, since a design object need
  // not be a component.
  virtual bool GetIsComponent() = 0;
  virtual std::string GetNamePath() = 0;

protected:
  ~IDesignObject() = default;
};

// Add accepts any interface, but GetItem hands out IDesignObject, so an added item has to be
// presentable as one. Selections reach the host as a plain IInterface, for instance in
// DesignNotificationSelectionChanged, and must be queried for this id before they are read.
struct IDesignerSelections : IInterface {
  static constexpr TGUID IID = MakeGUID("{7ED7BF30-E349-11D3-AB4A-00C04FB17A72}");
  virtual int32_t Add(IInterface* item) = 0;
  virtual bool Equals(IDesignerSelections* other) = 0;
  virtual IPtr<IInterface> GetRoot() = 0;
  virtual IPtr<IDesignObject> GetItem(int32_t index) = 0;
  virtual int32_t GetCount() = 0;

protected:
  ~IDesignerSelections() = default;
};

// Describes a handler's signature. Name, type and flags are three parallel lookups that share one
// index and the count from GetParamCount, so a parameter is put together by asking all three with
// the same index.
struct IEventInfo : IInterface {
  static constexpr TGUID IID = MakeGUID("{C3A5B0FD-37C6-486B-AD29-642C51928787}");
  virtual int32_t GetMethodKind() = 0;
  virtual int32_t GetParamCount() = 0;
  virtual std::string GetParamName(int32_t index) = 0;
  virtual std::string GetParamType(int32_t index) = 0;
  // Six bits give values from 0 to 63 (0x3F); the two high bits of the byte are not part of the
  // set.
  virtual uint8_t GetParamFlags(int32_t index) = 0;  // a set of 6 bits
  virtual std::string GetResultType() = 0;

protected:
  ~IEventInfo() = default;
};

// Forms a tree: GetChildCount and GetChild lead to further IComponentInfo objects, so a full
// listing recurses. Children and properties are numbered separately, and a child index means
// nothing to GetPropertyName or GetPropertyValue.
struct IComponentInfo : IInterface {
  static constexpr TGUID IID = MakeGUID("{AF859551-7401-11D1-9FBC-0020AF3D82DA}");
  virtual void SetFocusIndex(int32_t index) = 0;
  virtual std::string GetClassName() = 0;
  virtual int32_t GetPropertyCount() = 0;
  virtual int32_t GetFlags() = 0;
  // Test the result for nil before use, because a property is not necessarily an event.
  virtual IPtr<IEventInfo> GetEventInfo(int32_t index) = 0;
  virtual std::string GetPropertyName(int32_t index) = 0;
  virtual std::string GetPropertyValue(int32_t index) = 0;
  virtual IPtr<IDesignObject> GetDesignObject() = 0;
  virtual std::string GetComponentName() = 0;
  virtual int32_t GetChildCount() = 0;
  virtual IPtr<IComponentInfo> GetChild(int32_t index) = 0;

protected:
  ~IComponentInfo() = default;
};

// An object the designer can activate (an embedded editor, ...).
struct IActivatable : IInterface {
  static constexpr TGUID IID = MakeGUID("{F00AA4BD-3459-43E9-ACB2-97DBD1663AFF}");
  virtual void Activate() = 0;

protected:
  ~IActivatable() = default;
};

// ---- roots and designers

struct IDesigner;
// Declared early because IRootEx::GetComponentDesigner returns an IPtr to it while the interface
// itself comes later, after IComponentDesigner. IDesigner is declared ahead of IRoot for the same
// reason.
struct IComponentDesignerEx;

// The root of one designed form, with its file.
struct IRoot : IInterface {
  // Components are addressed in two ways: the reading operations mostly take an index, the
  // changing ones a name. A name stays valid when deletions shift the indexes, but not after
  // RenameComponent.
  static constexpr TGUID IID = MakeGUID("{346E7BA1-D47E-11D3-BA96-0080C78ADCDB}");
  virtual IPtr<IRootStream> GetFileStream() = 0;                       // 1
  virtual std::string GetFileName() = 0;                               // 2
  virtual int32_t GetFileKind() = 0;                                   // 3
  virtual int32_t GetModifyTime() = 0;                                 // 4
  virtual bool GetModified() = 0;                                      // 5
  virtual void Rename(const std::string& name) = 0;                    // 6
  virtual void Save() = 0;                                             // 7
  // The designer reports RootDestroyed as part of closing, which drops the form editor's entry and
  // with it that entry's reference. A caller who reached the root through TOpenForm::Root
  // therefore needs its own IPtr for the length of the call.
  virtual void Close() = 0;                                            // 8
  virtual void DropPaletteItem(IInterface* item) = 0;                  // 9
  virtual void DropPaletteItemAt(IInterface* item, int32_t x, int32_t y) = 0;  // 10
  virtual std::string GetComponentText(const std::string& name) = 0;   // 11
  virtual std::string GetSelectionText() = 0;                          // 12
  // Gives the range for the index taken by GetCompInfo, GetComponentName and GetComponentClass.
  // The three answers for one index describe one component only if nothing is added or deleted
  // between the calls.
  virtual int32_t GetComponentCount() = 0;                             // 13
  virtual void EnumRoots(const TGetRootProc& proc) = 0;                // 14
  virtual std::string GetClassName() = 0;                              // 15
  virtual void EnumLinkedRoots(const TGetRootProc& proc) = 0;          // 16
  virtual IPtr<IInterface> GetCompInfo(int32_t index) = 0;             // 17
  virtual IPtr<IInterface> GetModule() = 0;                            // 18
  virtual std::string GetComponentName(int32_t index) = 0;             // 19
  virtual std::string GetComponentClass(int32_t index) = 0;            // 20
  virtual std::string GetUnitName() = 0;                               // 21
  virtual int32_t GetOptions() = 0;                                    // 22
  virtual std::string GetRootName() = 0;                               // 23
  virtual void EnumComponentNames(const TGetStrProc& proc) = 0;        // 24
  // A plain byte, so it cannot hold a whole TEditStates, whose eleven members need bits 0 to 10.
  // Edit states come from the GetEditState operations.
  virtual uint8_t GetState() = 0;                                      // 25
  virtual void Show() = 0;                                             // 26
  virtual void Hide() = 0;                                             // 27
  virtual void SetProperty(const std::string& path, const std::string& value) = 0;  // 28
  virtual bool RenameComponent(const std::string& oldName, const std::string& newName) = 0;  // 29
  virtual void ClearSelection() = 0;                                   // 30
  // Selects by name. To select two components, call this for the first and AddToSelection for the
  // second.
  virtual void Select(const std::string& name) = 0;                    // 31
  virtual void AddToSelection(const std::string& name) = 0;            // 32
  virtual void DeleteComponent(const std::string& name) = 0;           // 33
  virtual void SelectAll() = 0;                                        // 34
  virtual void Align(int32_t how) = 0;                                 // 35
  virtual void Activate() = 0;                                         // 36
  // The answer comes back only through the reference, so set result before the call; otherwise a
  // root that does not know the argument leaves an undefined value behind.
  virtual void Query(IInterface* argument, int32_t& result) = 0;       // 37
  virtual IPtr<IDesigner> GetDesigner() = 0;                           // 38
  // The tools API's form editor of the root (answers IOTAFormEditor).
  virtual IPtr<IInterface> GetFormEditor() = 0;                        // 39

protected:
  ~IRoot() = default;
};

// The extended root: IRoot's operations and 25 more.
struct IRootEx : IRoot {
  using Base = IRoot;
  // Continues the numbering of IRoot at 40, so the first 39 operations keep their slots and an
  // IRootEx pointer serves wherever an IRoot is expected. An operation added to IRoot would shift
  // all of these.
  static constexpr TGUID IID = MakeGUID("{7ED7BF2C-E349-11D3-AB4A-00C04FB17A72}");
  virtual int32_t GetDesignFlags() = 0;                                // 40
  virtual void BeginUpdate() = 0;                                      // 41
  virtual void EndUpdate() = 0;                                        // 42
  virtual void Invalidate() = 0;                                       // 43
  virtual void Paint() = 0;                                            // 44
  virtual void Resize() = 0;                                           // 45
  virtual int32_t GetScale(int32_t value) = 0;                         // 46
  virtual void GetCaption(std::string& caption) = 0;                   // 47
  virtual std::string GetStubClassName() = 0;                          // 48
  // The root's palette object (answers IPaletteObject), nil when none.
  virtual IPtr<IInterface> GetPaletteObject() = 0;                     // 49
  virtual IPtr<IComponentDesignerEx> GetComponentDesigner() = 0;       // 50
  // The result is written into the caller's IPtr. Pass an empty one, so that a root without an
  // extension is not mistaken for one that returned the earlier object.
  virtual void GetExtension(IPtr<IInterface>& extension) = 0;          // 51
  virtual int32_t GetHelpContext() = 0;                                // 52
  virtual int32_t GetDPI() = 0;                                        // 53
  virtual int32_t GetViewKind() = 0;                                   // 54
  virtual void Refresh() = 0;                                          // 55
  virtual void Notify(IInterface* argument) = 0;                       // 56
  virtual void Restore() = 0;                                          // 57
  virtual void Revert() = 0;                                           // 58
  // The six reserved operations are pure virtual, so a class that implements the interface has to
  // define them all, even with empty bodies, before it can be instantiated.
  virtual void Reserved59() = 0;                                       // 59
  virtual void Reserved60() = 0;                                       // 60
  virtual void Reserved61() = 0;                                       // 61
  virtual void Reserved62() = 0;                                       // 62
  virtual void Reserved63() = 0;                                       // 63
  virtual void Reserved64() = 0;                                       // 64

protected:
  ~IRootEx() = default;
};

// The designer of one form as the host's form designer talks to it.
struct IDesigner : IInterface {
  // Objects mostly go in as a plain IInterface, and many answers come back as plain integers or
  // through references. GetRoot, for example, returns an int32_t here and an interface in
  // IDesignerSelections, so equal names do not mean interchangeable results.
  static constexpr TGUID IID = MakeGUID("{17ACD4A3-ED00-483E-8480-B5FBD4589440}");
  virtual void ActivateDesigner() = 0;                                              // 1
  virtual void DeactivateDesigner() = 0;                                            // 2
  virtual void GetCursorPos(TPoint& pos) = 0;                                       // 3
  virtual void GetPathAndBaseExeName(std::string& name) = 0;                        // 4
  virtual void Notification(IInterface* item, int32_t operation) = 0;               // 5
  virtual void GetPrivateDirectory(std::string& dir) = 0;                           // 6
  virtual void GetBaseRegKey(std::string& key) = 0;                                 // 7
  virtual void GetIDEOptions(std::string& options) = 0;                             // 8
  // Takes no arguments, unlike IDesignerModule::CreateMethod, which is given a name and an event.
  // ShowMethod, MethodExists and RenameMethod differ from their module counterparts in the same
  // way, so a call cannot simply be passed from one interface to the other.
  virtual int32_t CreateMethod() = 0;                                               // 9
  virtual void ShowMethod() = 0;                                                    // 10
  virtual int32_t MethodExists() = 0;                                               // 11
  virtual void RenameMethod() = 0;                                                  // 12
  virtual void SelectComponent() = 0;                                               // 13
  virtual void ClearDesignerSelection() = 0;                                        // 14
  virtual void NoSelection() = 0;                                                   // 15
  virtual void ModalEdit(IInterface* editor, int32_t key) = 0;                      // 16
  virtual int32_t GetComponent() = 0;                                               // 17
  virtual void GetComponentName(std::string& name) = 0;                             // 18
  virtual int32_t GetObject() = 0;                                                  // 19
  virtual void GetObjectName(std::string& name) = 0;                                // 20
  virtual void GetComponentNames(IInterface* typeData, int32_t proc) = 0;           // 21
  virtual int32_t CreateComponent() = 0;                                            // 22
  virtual int32_t CreateChild(IInterface* type, int32_t x, int32_t y, int32_t w) = 0;  // 23
  virtual int32_t IsComponentLinkable() = 0;                                        // 24
  virtual int32_t IsComponentHidden() = 0;                                          // 25
  virtual int32_t GetRoot() = 0;                                                    // 26
  virtual void MakeComponentLinkable() = 0;                                         // 27
  virtual void RevertDesigner() = 0;                                                // 28
  virtual int32_t GetIsDormant() = 0;                                               // 29
  virtual void GetProjectModules(IInterface* proc, int32_t data) = 0;               // 30
  virtual void GetAncestorDesigner(IPtr<IInterface>& designer) = 0;                 // 31
  virtual int32_t IsSourceReadOnly() = 0;                                           // 32
  virtual void GetScrollRanges(TPoint& ranges) = 0;                                 // 33
  virtual void Edit() = 0;                                                          // 34
  virtual void ChainCall(IInterface* method, int32_t data) = 0;                     // 35
  virtual void CopySelection(IInterface* target, int32_t data) = 0;                 // 36
  virtual void CutSelection() = 0;                                                  // 37
  virtual void DeleteSelection() = 0;                                               // 38
  virtual int32_t CanPaste() = 0;                                                   // 39
  virtual void PasteSelection() = 0;                                                // 40
  virtual void SelectItemName() = 0;                                                // 41
  virtual void ResetCompClass() = 0;                                                // 42
  virtual void GetCustomForm() = 0;                                                 // 43
  virtual void ModuleFileNames(std::string& unitName, std::string& formName, std::string& third) = 0;  // 44
  virtual void GetRootClassName(std::string& name) = 0;                             // 45
  virtual void UniqueName(std::string& name) = 0;                                   // 46
  virtual int32_t GetShiftState() = 0;                                              // 47
  virtual bool GetDesignerExtension() = 0;                                          // 48
  virtual void ModalEditBegin() = 0;                                                // 49
  virtual void ModalEditEnd() = 0;                                                  // 50
  virtual void Modified() = 0;                                                      // 51
  virtual int32_t GetActiveClassGroup() = 0;                                        // 52
  virtual int32_t FindRootAncestor() = 0;                                           // 53
  virtual void GetContainerWindow(TPoint& offset) = 0;                              // 54
  virtual void SetContainerWindow(IInterface* window, int32_t data) = 0;            // 55
  virtual void SelectItem(IInterface* designObject) = 0;                            // 56
  virtual void GetDesignerExtensionName(std::string& extension) = 0;                // 57
  virtual void GetDesignerName(std::string& name) = 0;                              // 58

protected:
  ~IDesigner() = default;
};
// Other ids under which a designer's table is asked for.
inline constexpr TGUID IID_IDesigner300 = MakeGUID("{55501C77-FE8D-4844-A407-A7F90F7D5303}");
// A designer queried under any of these ids has to answer with the table of IDesigner. Callers
// then use the slots by number, so moving an operation would break them all at once, whichever id
// they asked for.
inline constexpr TGUID IID_IDesigner200 = MakeGUID("{BCE34322-B22A-4494-BEA5-5B2B9754DE36}");
inline constexpr TGUID IID_IDesigner170 = MakeGUID("{2F704CE2-7614-4AAF-B177-357D00D9634B}");
inline constexpr TGUID IID_IDesigner100 = MakeGUID("{A29C6480-D4AF-11D3-BA96-0080C78ADCDB}");

// Small faces of a root for the host's designer views.
struct IFlipChildren : IInterface {
  static constexpr TGUID IID = MakeGUID("{EC71B51F-B812-42B2-865B-44E7819686F7}");
  virtual void FlipChildren(bool all) = 0;

protected:
  ~IFlipChildren() = default;
};

// The two queries take the same type of code but return different widths. A value above 255 can
// come only from GetDesignerState, since GetDesignerFlag returns one byte.
struct IDesignerState : IInterface {
  static constexpr TGUID IID = MakeGUID("{481A90D6-95AD-4AC8-8C53-E862DF164BD7}");
  virtual int32_t GetDesignerState(uint8_t code) = 0;
  virtual uint8_t GetDesignerFlag(uint8_t code) = 0;

protected:
  ~IDesignerState() = default;
};

// Entries are read by index but changed through the object itself. That way a change of order,
// which can move entries to other indexes, does not make the next SetCreationOrder hit the wrong
// component.
struct ICreationOrder : IInterface {
  static constexpr TGUID IID = MakeGUID("{346E7BA5-D47E-11D3-BA96-0080C78ADCDB}");
  virtual int32_t GetCreationCount() = 0;
  virtual std::string GetCreationName(int32_t index) = 0;
  virtual std::string GetCreationClass(int32_t index) = 0;
  virtual int32_t GetCreationOrder(int32_t index) = 0;
  virtual void SetCreationOrder(com::IDispatch* object, int32_t order) = 0;

protected:
  ~ICreationOrder() = default;
};

struct ITabOrder : IInterface {
  static constexpr TGUID IID = MakeGUID("{346E7BA4-D47E-11D3-BA96-0080C78ADCDB}");
  virtual int32_t GetTabCount() = 0;
  // Delivers name, order and class in one call, with the bool telling whether the item was given.
  // Check it before using the three outputs, which may still hold what the caller put there.
  virtual bool GetTabItem(int32_t index, std::string& name, int32_t& order, std::string& className) = 0;
  virtual void SetTabOrder(com::IDispatch* object, int32_t order) = 0;

protected:
  ~ITabOrder() = default;
};

struct IDesignerScale : IInterface {
  static constexpr TGUID IID = MakeGUID("{346E7BA6-D47E-11D3-BA96-0080C78ADCDB}");
  virtual void ScaleBy(int32_t value) = 0;

protected:
  ~IDesignerScale() = default;
};

struct IDesignerCommand : IInterface {
  static constexpr TGUID IID = MakeGUID("{346E7BA3-D47E-11D3-BA96-0080C78ADCDB}");
  // Has no room for an operand; a command that needs one goes through ExecuteCommandWith, a
  // separate slot.
  virtual void ExecuteCommand(uint8_t code) = 0;
  virtual void ExecuteCommandWith(uint8_t code, int32_t value) = 0;

protected:
  ~IDesignerCommand() = default;
};

// What a root gives the palette's items (their state follows the designer).
struct IDesignerPaletteObject : IInterface {
  // The answers follow the designer's current state, so ask again each time they are needed
  // instead of keeping earlier results.
  static constexpr TGUID IID = MakeGUID("{95DA4A2B-D800-4CBB-B0B8-85AB7D3CFADA}");
  virtual bool IsPaletteSelected() = 0;
  virtual void PaletteReset() = 0;
  virtual void GetPaletteHint(std::string& hint) = 0;
  virtual int32_t GetPaletteImage() = 0;
  virtual void PaletteBeginDrag() = 0;
  virtual void PaletteEndDrag() = 0;
  virtual void PaletteCancel() = 0;
  virtual int32_t GetPaletteCount() = 0;
  virtual int32_t GetPaletteIndex() = 0;

protected:
  ~IDesignerPaletteObject() = default;
};

// The host's edit commands on a designer or a top-level object.
struct IEditHandler : IInterface {
  // GetEditState tells which commands make sense now, and EditAction carries one out and reports
  // by its bool. The action is a plain integer, not a TEditState, so do not pass a member's
  // position as the action. IComponentDesigner has operations of the same two signatures.
  static constexpr TGUID IID = MakeGUID("{7ED7BF2D-E349-11D3-AB4A-00C04FB17A72}");
  virtual bool EditAction(int32_t action) = 0;
  virtual TEditStates GetEditState() = 0;

protected:
  ~IEditHandler() = default;
};

// A component designer: makes and finds the roots of its form file kind.
struct IComponentDesigner : IInterface {
  static constexpr TGUID IID = MakeGUID("{7ED7BF25-E349-11D3-AB4A-00C04FB17A72}");
  // The last three strings share a type, so their order is up to the caller to get right. As with
  // the other two creating operations, the new root comes back in an IPtr that should be tested
  // for nil.
  virtual IPtr<IRoot> CreateNewRoot(IInterface* module, const std::string& name, bool flag, const std::string& s1,
                                    const std::string& s2, const std::string& s3) = 0;     // 1
  // The stream is typed only as com::IStream. A designer that wants the file's age has to query it
  // for IRootStream or IStreamModifyTime, which the host's TDatedStreamAdapter answers.
  virtual IPtr<IRoot> CreateRootFromStream(IInterface* module, const std::string& name1, const std::string& name2,
                                           com::IStream* stream) = 0;                      // 2
  // The creator is untyped, so the designer queries it for an interface it understands, such as
  // IFormSourceCreator.
  virtual IPtr<IRoot> CreateRootFromCreator(IInterface* module, const std::string& name, IInterface* creator) = 0;  // 3
  // This name is the key by which FindDesigner looks a designer up and to which
  // RegisterDesignerType ties a file extension. It has to be the same at each call and differ from
  // other designers' names by more than letter case.
  virtual std::string GetDesignerName() = 0;                                                // 4
  virtual void GetStreamStrings(rtl::TStream& stream, rtl::TStrings& strings) = 0;          // 5
  virtual int32_t GetDesignerFlags() = 0;                                                   // 6
  virtual void ReloadDesigner() = 0;                                                        // 7
  virtual bool EditAction(int32_t action) = 0;                                              // 8
  virtual IPtr<IRootFile> GetFile(const std::string& fileName) = 0;                         // 9
  // The extension is returned through the reference, and kind selects which one. Start with an
  // empty IPtr so that an unknown kind leaves nil.
  virtual void GetExtension(int32_t kind, IPtr<IInterface>& extension) = 0;                 // 10
  virtual IPtr<IRoot> FindRoot(const std::string& name) = 0;                                // 11
  virtual IPtr<IRoot> GetActiveRoot() = 0;                                                  // 12
  virtual void EnumNamesFor(const std::string& name, const TGetStrProc& proc) = 0;          // 13
  virtual TEditStates GetEditState() = 0;                                                   // 14
  virtual std::string GetFileFilter() = 0;                                                  // 15
  virtual std::string GetFileExtensions() = 0;                                              // 16
  virtual void EnumNames(const TGetStrProc& proc) = 0;                                      // 17
  virtual void GetProperties(const TGetPropProc& proc) = 0;                                 // 18
  virtual void GetSelectionProperties(IInterface* selections, IInterface* root, const TGetPropProc& proc) = 0;  // 19
  virtual std::string GetProductName() = 0;                                                 // 20
  virtual std::string GetFrameworkName() = 0;                                               // 21
  virtual void BeginDesign() = 0;                                                           // 22
  virtual void EndDesign() = 0;                                                             // 23
  virtual void Activate(IInterface* activatable) = 0;                                       // 24
  virtual IPtr<IRoot> OpenRoot(const std::string& name) = 0;                                // 25
  virtual void ComponentRegistered(IInterface* component) = 0;                              // 26
  virtual void ClearPalette() = 0;                                                          // 27
  virtual void ComponentUnregistered(IInterface* component) = 0;                            // 28
  virtual void Idle() = 0;                                                                  // 29
  virtual bool GetBusy() = 0;                                                               // 30
  virtual void SetBusy(bool busy) = 0;                                                      // 31
  // Indexes are positions in the current list, and closing a root can shift those behind it. A
  // loop that closes roots should run from GetRootCount() - 1 down to 0.
  virtual IPtr<IRoot> GetRoot(int32_t index) = 0;                                           // 32
  virtual int32_t GetRootCount() = 0;                                                       // 33
  virtual int32_t GetDesignerVersion() = 0;                                                 // 34
  virtual bool IsKnownClass(const std::string& name) = 0;                                   // 35
  virtual IPtr<IDesignEnvironment> GetEnvironment() = 0;                                    // 36
  virtual int32_t GetPersonalityFlags() = 0;                                                // 37

protected:
  ~IComponentDesigner() = default;
};
// Further ids for the same designer table, as with the IDesigner ids above; the numbered slots
// have to match whichever id was asked for.
inline constexpr TGUID IID_IComponentDesigner100 = MakeGUID("{D7E92724-1407-4D32-AB22-88F28B94F252}");
inline constexpr TGUID IID_IComponentDesigner200 = MakeGUID("{6EBEF997-E986-41B3-8E70-3112112F1AB7}");

// The extended component designer: the 37 operations and 21 more.
struct IComponentDesignerEx : IComponentDesigner {
  using Base = IComponentDesigner;
  // Numbers 38 to 58 follow straight on from IComponentDesigner, so a pointer to this interface
  // can be used as the basic one. A designer that implements only the basic interface fails the
  // query for this id.
  static constexpr TGUID IID = MakeGUID("{7ED7BF31-E349-11D3-AB4A-00C04FB17A72}");
  virtual void BeginCompile() = 0;                       // 38
  virtual void EndCompile() = 0;                         // 39
  virtual void ProjectChanged() = 0;                     // 40
  virtual void ProjectClosed() = 0;                      // 41
  virtual void DesktopLoaded() = 0;                      // 42
  virtual void DesktopSaved() = 0;                       // 43
  virtual void ThemeChanged() = 0;                       // 44
  virtual void OptionsChanged() = 0;                     // 45
  // The reverse of GetRoot(index). The root comes as a plain IInterface, and one object can have
  // different pointer values for different interfaces, so compare identities, not raw addresses of
  // mixed types.
  virtual int32_t GetRootIndex(IInterface* root) = 0;    // 46
  virtual int32_t GetDefaultPage() = 0;                  // 47
  virtual int32_t GetToolbarCount() = 0;                 // 48
  virtual int32_t GetImageIndex(IInterface* item) = 0;   // 49
  virtual void GetPlatformName(std::string& name) = 0;   // 50
  virtual void GetFormKind(std::string& kind) = 0;       // 51
  virtual int32_t GetViewCount() = 0;                    // 52
  virtual void ResetViews() = 0;                         // 53
  virtual void SetHost(IInterface* host) = 0;            // 54
  virtual void GetPackageName(std::string& name) = 0;    // 55
  virtual int32_t GetStatus() = 0;                       // 56
  virtual int32_t GetErrorCount() = 0;                   // 57
  virtual int32_t GetWarningCount() = 0;                 // 58

protected:
  ~IComponentDesignerEx() = default;
};

// The host's list of component designers.
struct IComponentDesigners : IInterface {
  // The designer list ties the framework together: designers are added here, FindDesigner searches
  // it by name, and closing roots are reported to it so that the form editor can drop them.
  static constexpr TGUID IID = MakeGUID("{5B2E7A10-4C1D-4F38-9A06-2E8D1C7B3F04}");
  virtual int32_t GetCount() = 0;                                 // 1
  virtual IPtr<IComponentDesigner> GetDesigner(int32_t index) = 0;  // 2
  // Concerns the list as a whole. DesignerChanged, without the s, names one designer; the two are
  // easily confused.
  virtual void DesignersChanged() = 0;                            // 3
  virtual void Add(IComponentDesigner* designer) = 0;             // 4
  virtual void Remove(IComponentDesigner* designer) = 0;          // 5
  virtual void DesignerChanged(IComponentDesigner* designer) = 0; // 6
  // Usually arrives while the root's Close is still running, so whoever called Close must expect
  // the list of open forms to have changed when it returns.
  virtual void RootDestroyed(IRoot* root) = 0;                    // 7

protected:
  ~IComponentDesigners() = default;
};

// The host's top-level objects that a designer shows beside its forms.
struct ITopLevelsHandler : IInterface {
  // There is no count operation, so the end of the list has to be recognised from what GetTopLevel
  // returns. The components are plain pointers without a reference count; a caller must neither
  // delete them nor keep them beyond their owner's life.
  static constexpr TGUID IID = MakeGUID("{5B2E7A10-4C1D-4F38-9A06-2E8D1C7B3F05}");
  virtual vcl::TComponent* GetTopLevel(int32_t index) = 0;
  virtual bool IsTopLevelVisible(vcl::TComponent* component) = 0;
  virtual std::string GetTopLevelCaption(vcl::TComponent* component) = 0;
  virtual bool IsTopLevelEditable(vcl::TComponent* component) = 0;

protected:
  ~ITopLevelsHandler() = default;
};

// ---- the framework's state

// Called back with the host's design environment when the framework starts
// the designers.
using TInitializeDesignerProc = void (*)(IInterface* environment);

// A designer package hands its start-up procedure over from IDERegister;
// it belongs to that package and goes when it unloads.
void RegisterInitializeDesigner(TInitializeDesignerProc proc);
// Runs every registered procedure that has not run yet with the host's
// environment (done once per procedure; the form editor does it before it
// opens a form).
void InitializeDesigners();

// The host's designer list and the designer of the active form's kind.
IComponentDesigners* Designers();
// Gives a counted reference, so the designer stays alive while the caller holds it. Designers()
// returns a plain pointer that carries none. Test the result, since no form need be active.
IPtr<IComponentDesigner> ActiveDesigner();
// The designer list's designer of that name (SameText), nil when none.
IPtr<IComponentDesigner> FindDesigner(const std::string& name);

// Designer types by form file kind: the extension of a form file ("nfm",
// without a dot) names the designer that opens it.
void RegisterDesignerType(const std::string& formFileExtension, const std::string& designerName);
// Finds the designer's name from the file's extension. After RegisterDesignerType("nfm",
// "VCL.NET"), the file "Form1.nfm" gives "VCL.NET", which FindDesigner then turns into the
// designer itself.
std::string DesignerTypeOf(const std::string& fileName);

// The top-levels registry.
void RegisterTopLevelsHandler(ITopLevelsHandler* handler);
// Takes the same pointer that was registered. A package has to have its handler gone from the
// registry before it unloads, because even a release of the reference runs code in that package.
void UnregisterTopLevelsHandler(ITopLevelsHandler* handler);
// Returns a copy of the list with a reference on each handler. A loop over it stays valid when a
// handler is registered or removed meanwhile, though it may still visit one that has just been
// removed.
std::vector<IPtr<ITopLevelsHandler>> TopLevelsHandlers();

// Design notifications; each is recorded in Log() and told to the form editor.
void DesignNotificationItemDeleted(IDesigner* designer, rtl::TPersistent* item);
// The designer identifies the open form concerned, whose Selection then holds the latest
// notification.
void DesignNotificationSelectionChanged(IDesigner* designer, IInterface* selections);
void DesignNotificationDesignerOpened(IDesigner* designer, bool resurrecting);
// goingDormant separates a designer that is only put aside from one that ends. Its counterpart is
// resurrecting in DesignNotificationDesignerOpened.
void DesignNotificationDesignerClosed(IDesigner* designer, bool goingDormant);
void DesignNotificationItemsModified(IDesigner* designer);

// The host's environment options a designer follows, with their change event.
struct TDesignerEnvironmentOptions {
  // These three flags also exist in TDesignOptions with the same defaults: false, true, true. The
  // structs are independent, so a value set here shows up there only if it is copied.
  bool ShowComponentCaptions = false;  // component captions on the form
  bool ShowDesignerHints = true;
  bool ShowNonVisualComponents = true;
  TEvent Changed;
  // Raises Changed.
  void Modified() { Changed.Raise(); }
};
// Returns the shared object by reference, so a write takes effect for everyone at once but tells
// nobody. Set all the fields first and then call Modified() once, so that listeners see the
// complete change.
TDesignerEnvironmentOptions& DesignerEnvironmentOptions();

// ---- the form editor

// One form open in the designer.
struct TOpenForm {
  std::string FileName;
  std::string DesignerName;
  // Kept with the form so that ReleasePackage can tell which open forms depend on the package
  // being unloaded.
  std::string Package;  // the designer's package
  IPtr<IInterface> Module;
  // Declared after Module and before Selection. When the entry is destroyed, its references are
  // released in the order Selection, Root, Module, so the root still has its module at that point.
  IPtr<IRoot> Root;
  // The designer's last selection notification and the number of change
  // notifications for this form's designer.
  IPtr<IInterface> Selection;
  // Counts notifications, not unsaved changes; one edit may cause several. Whether the form needs
  // saving is answered by IRoot::GetModified.
  int ModifiedCount = 0;
};

// A form whose designer's package unloads is closed first.
class TFormEditor : public rtl::TPackageRegistry {
public:
  // Opens a form file with the designer of its kind: the designers start
  // first (InitializeDesigners), the file is read into a stream that carries
  // its age, and the designer makes the root. Raises rtl::Exception naming
  // the file when there is no designer for its kind or the file cannot be read.
  TOpenForm& Open(const std::string& fileName);
  // Closes the form through its root; the designer reports the root
  // destroyed (Designers()->RootDestroyed), which drops the entry. An entry
  // the designer did not drop is dropped here.
  void Close(TOpenForm& form);
  // Each Close shortens FForms, often from inside RootDestroyed. No iterator or index into the
  // vector can be carried across a Close, here or in any other loop that closes forms.
  void CloseAll();
  // This is the live vector, not a copy, so opening or closing a form while iterating invalidates
  // the loop. The const covers the vector only; the forms it points to can still be changed.
  const std::vector<std::unique_ptr<TOpenForm>>& Forms() const { return FForms; }
  // The form whose root is this one (same object), nil when none.
  TOpenForm* FindByRoot(IRoot* root) const;
  // Returns a borrowed pointer that is valid until the form is closed, or nil. Notifications carry
  // only the designer, so this is how they are matched to a form.
  TOpenForm* FindByDesigner(IDesigner* designer) const;
  // Searches by the root's name, not by the file name stored in the entry.
  TOpenForm* FindByName(const std::string& rootName) const;
  // Called by the designer list.
  void RootDestroyed(IRoot* root);
  // The forms have to go before the package does. Root and Selection are objects whose code lives
  // in that package, so even releasing them after the unload would call into memory that is no
  // longer there.
  void ReleasePackage(const std::string& package) override;
  void Reset() override { CloseAll(); }

private:
  // Each form is allocated separately, so the reference returned by Open stays valid when the
  // vector grows. It ends when the entry is dropped, which also holds for the reference passed to
  // Close.
  std::vector<std::unique_ptr<TOpenForm>> FForms;
};

// The host's one form editor.
TFormEditor& FormEditor();

// Everything the framework was asked, one line per call
// ("Designers.Add VCL.NET", "ItemsModified Form1", "Env.ShowStatus ...").
std::vector<std::string>& Log();

// The host's design environment (what InitializeDesigners hands over);
// tests set what it answers through its fields.
class THostDesignEnvironment;
// The class is only declared at this point, which is enough to pass the reference on. Setting its
// fields or using it as an IDesignEnvironment needs the full definition.
THostDesignEnvironment& HostDesignEnvironment();

// Drops every designer, form, handler and record (tests, and idehost at exit).
void ResetDesignerFramework();

}  // namespace host::ComponentDesigner
