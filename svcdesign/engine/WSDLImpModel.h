// The classes of the WSDL model (see WSDLModelIntf.h), the processed-location
// tracker and the MIME attachment part.
//
// Ownership: lists own their elements, port types their operations,
// operations their parts, types their members; parts refer to their data
// types, types to their base, member and wrapper types.  Types can refer to
// each other in cycles, so the owner of a type list calls Cleanup on every
// type before letting go of it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>
#include "platform/com/Interfaces.h"
#include "svcdesign/engine/WSDLImporterIntf.h"
#include "svcdesign/engine/WSDLModelIntf.h"

namespace svcdesign {

// What getters of absent optional texts refer to.
inline const std::string& EmptyString() {
  static const std::string Empty;
  return Empty;
}

// The one copy of a namespace text, kept for the life of the process: the
// many items of a schema share one or two namespaces, so each item holds a
// pointer instead of a text of its own.
const std::string* InternNamespace(std::string_view Namespace);

// The item and namespace operations shared by every model class.  Intfs are
// the interfaces the class answers; one of them must reach IWSDLItemNS.
// Classes listing two interfaces (operations, the two lists) hold two
// IWSDLItem bases, so convert their pointers through their own interface
// (the New... helpers below return it) rather than straight to IWSDLItem.
template <class... Intfs>
class TWSDLItemImpl : public com::TInterfaced<Intfs...> {
public:
  TWSDLItemImpl() = default;
  explicit TWSDLItemImpl(std::string Name, std::string_view Namespace = {})
      : FName(std::move(Name)), FNamespace(InternNamespace(Namespace)) {}

  const std::string& GetName() override { return FName; }
  const std::string& GetLangName() override {
    return FExtras && !FExtras->LangName.empty() ? FExtras->LangName : FName;
  }
  void SetLangName(const std::string& Value) override {
    if (FExtras || !Value.empty()) Extras().LangName = Value;
  }
  const std::string& GetExtraText() override { return FExtras ? FExtras->ExtraText : EmptyString(); }
  WSDLItemType GetItemType() override { return wiUndefined; }
  bool IsSelected() override { return FSelected; }
  void SetSelected(bool Value) override { FSelected = Value; }
  const ArrayOfString& GetDocumentation() override {
    static const ArrayOfString None;
    return FExtras ? FExtras->Documentation : None;
  }
  void AddDocumentation(const std::string& Line) override { Extras().Documentation.push_back(Line); }
  void SetExtraText(const std::string& Value) override {
    if (FExtras || !Value.empty()) Extras().ExtraText = Value;
  }
  void SetName(const std::string& Value) override { FName = Value; }
  const std::string& GetNamespace() override { return *FNamespace; }
  void SetNamespace(const std::string& Value) override { FNamespace = InternNamespace(Value); }

protected:
  std::string FName;
  const std::string* FNamespace = &EmptyString();
  // What few items have, kept apart so that the many parts and types of a
  // large schema stay small.
  struct TExtras {
    std::string LangName;  // while empty, the language name is the name
    std::string ExtraText;
    ArrayOfString Documentation;
    std::string DefaultValue;  // parts only
  };
  std::unique_ptr<TExtras> FExtras;
  TExtras& Extras() {
    if (!FExtras) FExtras = std::make_unique<TExtras>();
    return *FExtras;
  }
  // Last, so that the small fields of derived classes share its padding.
  bool FSelected = false;
};

// A plain named item, e.g. one value of an enumeration.
class TWSDLItem : public TWSDLItemImpl<IWSDLItemNS> {
public:
  using TWSDLItemImpl::TWSDLItemImpl;
};

class TWSDLPart : public TWSDLItemImpl<IWSDLPart> {
public:
  using TWSDLItemImpl::TWSDLItemImpl;

  WSDLItemType GetItemType() override { return wiPart; }
  PartType GetPartType() override { return FPartType; }
  void SetPartType(PartType Value) override { FPartType = Value; }
  const IPtr<IWSDLType>& GetDataType() override { return FDataType; }
  void SetDataType(const IPtr<IWSDLType>& Value) override { FDataType = Value; }
  TPartFlag GetPartFlags() override { return TPartFlag::FromBits(FPartFlags); }
  void SetPartFlags(TPartFlag Value) override { FPartFlags = static_cast<uint8_t>(Value.Bits()); }
  bool GetRequired() override { return !GetPartFlags().Contains(pfOptional); }
  void SetRequired(bool Value) override {
    TPartFlag Flags = GetPartFlags();
    if (Value)
      Flags.Exclude(pfOptional);
    else
      Flags.Include(pfOptional);
    SetPartFlags(Flags);
  }
  const std::string& GetDefaultValue() override { return FExtras ? FExtras->DefaultValue : EmptyString(); }
  IPtr<IWSDLPart> Clone() override;
  void SetDefaultValue(const std::string& Value) override {
    if (FExtras || !Value.empty()) Extras().DefaultValue = Value;
  }

private:
  // The flags' bits: a byte holds every PartFlag, and with the part type it
  // fits in the padding behind the item fields.
  static_assert(pfRef < 8);
  PartType FPartType = pUnknown;
  uint8_t FPartFlags = 0;
  IPtr<IWSDLType> FDataType;
};

class TWSDLOperation : public TWSDLItemImpl<IWSDLOperation, IWSDLItemNS> {
public:
  using TWSDLItemImpl::TWSDLItemImpl;

  WSDLItemType GetItemType() override { return wiOperation; }
  const IWSDLPartArray& GetParts() override { return FParts; }
  const IWSDLPartArray& GetHeaders() override { return FHeaders; }
  const IWSDLPartArray& GetFaults() override { return FFaults; }
  bool IsOverloaded() override { return FOverloaded; }
  const std::string& GetSOAPAction() override { return FSOAPAction; }
  const std::string& GetStyle() override { return FStyle; }
  const std::string& GetInputUse() override { return FInputUse; }
  const std::string& GetInputNamespace() override { return FInputNamespace; }
  const std::string& GetOutputUse() override { return FOutputUse; }
  const std::string& GetOutputNamespace() override { return FOutputNamespace; }
  int GetReturnIndex() override;
  void SetOverloaded(bool Value) override { FOverloaded = Value; }
  TCannotUnwrap GetCannotUnwrap() override { return FCannotUnwrap; }
  void SetCannotUnwrap(TCannotUnwrap Value) override { FCannotUnwrap = Value; }
  const IPtr<IWSDLPart>& GetInputWrapper() override { return FInputWrapper; }
  const IPtr<IWSDLPart>& GetOutputWrapper() override { return FOutputWrapper; }
  void FixupParts(const IPtr<IWSDLImporter>& Importer, TTweakPartOpts Opts) override;
  void UnwrapParts(int Mode, bool UnwindRequested) override;
  UnwrapStatus GetUnwrapStatus(bool Input) override;
  void AddPart(const IPtr<IWSDLPart>& Part) override { FParts.push_back(Part); }
  void AddHeader(const IPtr<IWSDLPart>& Part) override { FHeaders.push_back(Part); }
  void AddFault(const IPtr<IWSDLPart>& Part) override { FFaults.push_back(Part); }
  void SetParts(const IWSDLPartArray& Value) override { FParts = Value; }
  void SetHeaders(const IWSDLPartArray& Value) override { FHeaders = Value; }
  void SetFaults(const IWSDLPartArray& Value) override { FFaults = Value; }
  void SetSOAPAction(const std::string& Value) override { FSOAPAction = Value; }
  void SetStyle(const std::string& Value) override { FStyle = Value; }
  void SetInputUse(const std::string& Value) override { FInputUse = Value; }
  void SetInputNamespace(const std::string& Value) override { FInputNamespace = Value; }
  void SetOutputUse(const std::string& Value) override { FOutputUse = Value; }
  void SetOutputNamespace(const std::string& Value) override { FOutputNamespace = Value; }
  void SetInputWrapper(const IPtr<IWSDLPart>& Value) override { FInputWrapper = Value; }
  void SetOutputWrapper(const IPtr<IWSDLPart>& Value) override { FOutputWrapper = Value; }

private:
  bool FOverloaded = false;
  IWSDLPartArray FParts;
  IWSDLPartArray FHeaders;
  IWSDLPartArray FFaults;
  std::string FStyle;
  std::string FInputUse;
  std::string FInputNamespace;
  std::string FOutputUse;
  std::string FOutputNamespace;
  std::string FSOAPAction;
  TCannotUnwrap FCannotUnwrap;
  IPtr<IWSDLPart> FInputWrapper;
  IPtr<IWSDLPart> FOutputWrapper;
};

class TWSDLPortType : public TWSDLItemImpl<IWSDLPortType> {
public:
  TWSDLPortType() = default;
  explicit TWSDLPortType(std::string Name, std::string_view Namespace = {})
      : TWSDLItemImpl(std::move(Name), Namespace) {}

  WSDLItemType GetItemType() override { return wiPortType; }
  void SetSelected(bool Value) override;
  int GetOperationCount() override { return static_cast<int>(FOperations.size()); }
  const IWSDLOperationArray& GetOperations() override { return FOperations; }
  TGUID GetGUID() override { return FGUID; }
  const std::string& GetBinding() override { return FBinding; }
  const std::string& GetService() override { return FService; }
  const std::string& GetPort() override { return FPort; }
  const std::string& GetURL() override { return FURL; }
  const std::string& GetStyle() override;
  const std::string& GetTransport() override { return FTransport; }
  const std::string& GetSOAPAction() override { return FSOAPAction; }
  void SetSOAPAction(const std::string& Action, bool IsList) override;
  bool HasDefaultSOAPAction() override { return (FFlags & pfDefaultSOAPAction) != 0; }
  bool HasSOAPActionList() override { return (FFlags & pfSOAPActionList) != 0; }
  uint16_t GetFlags() override { return FFlags; }
  const std::string& GetAncestor() override { return FAncestor; }
  void SetFlags(uint16_t Value) override { FFlags = Value; }
  TPortTypeFlags GetPortTypeFlags() override { return FPortTypeFlags; }
  void AddOperation(const IPtr<IWSDLOperation>& Op) override { FOperations.push_back(Op); }
  void SetGUID(const TGUID& Value) override { FGUID = Value; }
  void SetBinding(const std::string& Value) override { FBinding = Value; }
  void SetService(const std::string& Value) override { FService = Value; }
  void SetPort(const std::string& Value) override { FPort = Value; }
  void SetURL(const std::string& Value) override { FURL = Value; }
  void SetStyle(const std::string& Value) override { FStyle = Value; }
  void SetTransport(const std::string& Value) override { FTransport = Value; }
  void SetAncestor(const std::string& Value) override { FAncestor = Value; }
  void SetPortTypeFlags(TPortTypeFlags Value) override { FPortTypeFlags = Value; }

private:
  IWSDLOperationArray FOperations;
  TGUID FGUID;
  std::string FBinding;
  std::string FService;
  std::string FPort;
  std::string FURL;
  std::string FStyle;
  std::string FTransport;
  std::string FSOAPAction;
  uint16_t FFlags = 0;
  std::string FAncestor = "IInvokable";
  TPortTypeFlags FPortTypeFlags;
};

class TWSDLTypes;
class TWSDLType;
// The type as our class, or none; cheap for our class itself.
TWSDLType* AsOwnType(IWSDLType* Type);

class TWSDLType : public TWSDLItemImpl<IWSDLType> {
public:
  TWSDLType() { NoteTypeShapeChange(); }
  TWSDLType(std::string Name, std::string_view Namespace, TXMLItemInfo Info = {}, PTypeInfo TypeInfo = nullptr)
      : TWSDLItemImpl(std::move(Name), Namespace), FXMLInfo(static_cast<uint16_t>(Info.Bits())), FTypeInfo(TypeInfo) {
    NoteTypeShapeChange();
  }

  WSDLItemType GetItemType() override { return wiType; }
  // Type lists index their types by name and namespace, and their arrays and
  // aliases by base type; a change of any of these makes them rebuild.
  void SetName(const std::string& Value) override;
  void SetNamespace(const std::string& Value) override;
  void Cleanup() override;
  WSDLTypeKind GetDataKind() override { return FDataKind; }
  WSDLTypeFlag GetTypeFlag() override { return FTypeFlag; }
  PTypeInfo GetTypeInfo() override { return FTypeInfo; }
  const IWSDLItemArray& GetEnumValues() override { return FEnumValues; }
  const IPtr<IWSDLType>& GetBaseType() override { return FBaseType; }
  const IWSDLPartArray& GetMembers() override { return FMembers; }
  int GetDimensions() override { return FDimensions; }
  bool IsUsed() override;
  TXMLItemInfo GetXMLInfo() override { return TXMLItemInfo::FromBits(FXMLInfo); }
  void AddMember(const IPtr<IWSDLPart>& Member) override { FMembers.push_back(Member); }
  void SetDataKind(WSDLTypeKind Value) override;
  void SetTypeFlag(WSDLTypeFlag Value) override { FTypeFlag = Value; }
  void SetTypeInfo(PTypeInfo Value) override { FTypeInfo = Value; }
  void SetEnumValues(const IWSDLItemArray& Value) override { FEnumValues = Value; }
  void SetBaseType(const IPtr<IWSDLType>& Value) override;
  void SetMembers(const IWSDLPartArray& Value) override { FMembers = Value; }
  void SetDimensions(int Value) override { FDimensions = Value; }
  void SetUsed(bool Value) override;
  void SetXMLInfo(TXMLItemInfo Value) override { FXMLInfo = static_cast<uint16_t>(Value.Bits()); }
  TSerializationOptions GetSerializationOptions() override {
    return TSerializationOptions::FromBits(FSerializationOptions);
  }
  void SetSerializationOptions(TSerializationOptions Value) override {
    FSerializationOptions = static_cast<uint16_t>(Value.Bits());
  }
  const IPtr<IWSDLType>& GetXSWrapperType() override { return FXSWrapperType; }
  void SetXSWrapperType(const IPtr<IWSDLType>& Value) override { FXSWrapperType = Value; }
  // True when the type did not carry Mark yet, which it then does: the
  // importer's record of declared types, without a set of them.
  bool MarkDeclared(uint64_t Mark) {
    if (FDeclaredMark == Mark) return false;
    FDeclaredMark = Mark;
    return true;
  }

private:
  friend class TWSDLTypes;  // scans fields directly on large lists

  // Ordered so that what name lookups read sits next to the name, and what
  // the sort and marking read comes next; the sets are kept as their bits.
  static_assert(xtiMixed < 16 && soap::xoSimpleTypeWrapper < 16);
  WSDLTypeKind FDataKind = wtNotDefined;
  WSDLTypeFlag FTypeFlag = wfNone;
  bool FUsed = false;
  uint16_t FXMLInfo = 0;
  uint16_t FSerializationOptions = 0;
  IPtr<IWSDLType> FBaseType;
  IWSDLPartArray FMembers;
  // The position in the list that holds it first (FOwner): that list trusts
  // it while it knows all positions, others check it before use.
  uint32_t FPosHint = 0;
  int FDimensions = 0;
  // The list that holds this type (the first, if several do): told of changes
  // of kind and base so that it keeps its by-base index without rebuilding.
  TWSDLTypes* FOwner = nullptr;
  PTypeInfo FTypeInfo = nullptr;
  IWSDLItemArray FEnumValues;
  IPtr<IWSDLType> FXSWrapperType;
  uint64_t FDeclaredMark = 0;
};

inline TWSDLType* AsOwnType(IWSDLType* Type) {
  if (!Type) return nullptr;
  if (typeid(*Type) == typeid(TWSDLType)) return static_cast<TWSDLType*>(Type);
  return dynamic_cast<TWSDLType*>(Type);
}

// A stand-in type for an element or attribute whose type is declared inline:
// setting its base type sets the held part's data type.  Only the kind, the
// base type and the item operations work; every other type operation raises
// rtl::ENotImplemented "Method not implemented".
class TWSDLPartFixer : public TWSDLItemImpl<IWSDLType> {
public:
  explicit TWSDLPartFixer(const IPtr<IWSDLPart>& Part) : FPart(Part) { NoteTypeShapeChange(); }

  const IPtr<IWSDLPart>& GetPart() const { return FPart; }

  WSDLItemType GetItemType() override { return wiType; }
  WSDLTypeKind GetDataKind() override { return wtAlias; }
  void SetBaseType(const IPtr<IWSDLType>& Value) override;

  void Cleanup() override;
  WSDLTypeFlag GetTypeFlag() override;
  PTypeInfo GetTypeInfo() override;
  const IWSDLItemArray& GetEnumValues() override;
  const IPtr<IWSDLType>& GetBaseType() override;
  const IWSDLPartArray& GetMembers() override;
  int GetDimensions() override;
  bool IsUsed() override;
  TXMLItemInfo GetXMLInfo() override;
  void AddMember(const IPtr<IWSDLPart>& Member) override;
  void SetDataKind(WSDLTypeKind Value) override;
  void SetTypeFlag(WSDLTypeFlag Value) override;
  void SetTypeInfo(PTypeInfo Value) override;
  void SetEnumValues(const IWSDLItemArray& Value) override;
  void SetMembers(const IWSDLPartArray& Value) override;
  void SetDimensions(int Value) override;
  void SetUsed(bool Value) override;
  void SetXMLInfo(TXMLItemInfo Value) override;
  TSerializationOptions GetSerializationOptions() override;
  void SetSerializationOptions(TSerializationOptions Value) override;
  const IPtr<IWSDLType>& GetXSWrapperType() override;
  void SetXSWrapperType(const IPtr<IWSDLType>& Value) override;

private:
  IPtr<IWSDLPart> FPart;
};

class TWSDLTypes : public TWSDLItemImpl<IWSDLTypes, IWSDLItemNS> {
public:
  using TWSDLItemImpl::TWSDLItemImpl;
  ~TWSDLTypes() override;

  WSDLItemType GetItemType() override { return wiTypes; }
  void SetSelected(bool Value) override;
  IPtr<IWSDLType> FindType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                           TXMLItemInfo Excluded, bool Create) override;
  IPtr<IWSDLType> FindArrayType(const IPtr<IWSDLType>& ItemType, bool Inline) override;
  IPtr<IWSDLType> FindAliasType(const IPtr<IWSDLType>& BaseType, const std::string& Name,
                                const std::string& Namespace) override;
  void AddType(const IPtr<IWSDLType>& Type) override;
  IPtr<IWSDLType> NewType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Info) override;
  const IWSDLTypeArray& GetTypes() override { return FItems; }
  void Clear() override;
  int IndexOf(const IPtr<IWSDLType>& Type) override;
  void Move(int CurIndex, int NewIndex) override;
  void Exchange(int Index1, int Index2) override;
  IPtr<IWSDLType> GetType(int Index) override;

  // For the sort: true when every listed type is of our class and listed
  // here alone; each then knows its position until the list changes.
  bool PreparePositions();
  // Puts the types in the order of their old positions in Order (a
  // permutation of all positions), as the same exchanges would.
  void Reorder(const std::vector<size_t>& Order);
  // The position of Type as of PreparePositions, or -1 when not listed.
  int PositionOf(IWSDLType* Type) const {
    const TWSDLType* R = AsOwnType(Type);
    return R && R->FOwner == this ? static_cast<int>(R->FPosHint) : -1;
  }

private:
  friend class TWSDLType;  // reports its changes of kind and base

  void ReleaseAll();
  // A type keeps the position of the list that holds it first only: another
  // list's would mislead that one.
  void SetPosHint(size_t Pos) {
    if (TWSDLType* R = FRaw[Pos]; R && R->FOwner == this) R->FPosHint = static_cast<uint32_t>(Pos);
  }
  void EnsureIndex();
  void IndexType(IWSDLType* Type, TWSDLType* Raw);
  // True when the by-base index can answer: every type is ours and held by
  // this list alone, so every change of kind or base reaches us.
  bool ByBaseUsable();
  void ShapeChanged(TWSDLType* Type);

  IWSDLTypeArray FItems;
  // The same types as our own class where they are (else none), so that
  // scans need no virtual calls or reference counting.
  std::vector<TWSDLType*> FRaw;
  // Namespace and name to the types of that name, so that lookups stay cheap
  // on large schemas; rebuilt after a reorder or a rename.  An open table
  // keyed by a hash of the two, one slot to a key: a lookup builds no string
  // and touches one small slot before the type itself.  The further types of
  // a key (many aliases share a name) follow in list order in a chain, found
  // by the slot's type.
  static constexpr uint32_t NoMore = UINT32_MAX;
  // Bits of a key besides the hash.
  static constexpr uint64_t KeyOwn = 1;   // the type is of our class
  static constexpr uint64_t KeyMore = 2;  // the slot has a chain
  static constexpr uint64_t KeyFlags = KeyOwn | KeyMore;
  struct TIndexEntry {
    uint64_t Key;
    IWSDLType* Type;  // none while the slot is empty
  };
  struct TIndexMore {
    bool Own;
    IWSDLType* Type;
    uint32_t Next;
  };
  std::vector<TIndexEntry> FIndex;  // size a power of two, or empty
  std::vector<TIndexMore> FIndexMore;
  // The first and last of the chain of a slot's type.
  std::unordered_map<IWSDLType*, std::pair<uint32_t, uint32_t>> FIndexChains;
  size_t FIndexCount = 0;  // slots in use
  void InsertIndexEntry(const TIndexEntry& Entry);
  bool FIndexValid = false;
  uint64_t FIndexStamp = 0;
  // Base type to the positions of the arrays and aliases of it, and of
  // types that were so once: entries are checked on use, and the first in
  // list order is the smallest position that still matches.
  // An open table of base and position, several entries to a base.
  struct TByBaseEntry {
    IWSDLType* Base;  // none while the slot is empty
    size_t Pos;
  };
  std::vector<TByBaseEntry> FByBase;  // size a power of two, or empty
  size_t FByBaseCount = 0;
  bool FByBaseValid = false;
  void AddByBase(IWSDLType* Base, size_t Pos);
  // The smallest position listed under Base whose type Match accepts, or
  // the list's size when none.
  template <class F>
  size_t FirstByBase(IWSDLType* Base, F Match) const;
  // Every type of our class held by this list first knows its position.
  bool FPosHintsValid = true;
  size_t FForeign = 0;  // types not of our class: their changes are not seen
  size_t FShared = 0;   // types listed twice or held by another list first
};

class TWSDLPortTypes : public TWSDLItemImpl<IWSDLPortTypes, IWSDLItemNS> {
public:
  using TWSDLItemImpl::TWSDLItemImpl;

  WSDLItemType GetItemType() override { return wiPortTypes; }
  void SetSelected(bool Value) override;
  void AddPortType(const IPtr<IWSDLPortType>& PortType) override { FPortTypes.push_back(PortType); }
  const IWSDLPortTypeArray& GetPortTypes() override { return FPortTypes; }
  void Clear() override { FPortTypes.clear(); }

private:
  IWSDLPortTypeArray FPortTypes;
};

class TProcessedTracker : public com::TInterfaced<IProcessedTracker> {
public:
  bool ProcessedAlready(const std::string& Location) override;
  void AddProcessed(const std::string& Location) override { FList.push_back(Location); }
  void Clear() override { FList.clear(); }
  int GetCount() override { return static_cast<int>(FList.size()); }
  // Raises rtl::EListError for an index out of range.
  const std::string& GetItem(int Index) override;

private:
  std::vector<std::string> FList;
};

class TMIMEPart : public com::TInterfaced<IMIMEPart> {
public:
  const std::string& GetPartName() override { return FPartName; }
  void SetPartName(const std::string& Value) override { FPartName = Value; }
  const std::string& GetOperationName() override { return FOperationName; }
  void SetOperationName(const std::string& Value) override { FOperationName = Value; }
  const std::string& GetMIMEType() override { return FMIMEType; }
  void SetMIMEType(const std::string& Value) override { FMIMEType = Value; }
  ArgumentType GetArgType() override { return FArgType; }
  void SetArgType(ArgumentType Value) override { FArgType = Value; }

private:
  std::string FPartName;
  std::string FOperationName;
  std::string FMIMEType;
  ArgumentType FArgType = argIn;
};

// Convenience constructors returning the interface.
IPtr<IWSDLPart> NewWSDLPart(const std::string& Name, PartType Kind = pUnknown, const IPtr<IWSDLType>& DataType = nullptr,
                            const std::string& Namespace = {});
IPtr<IWSDLOperation> NewWSDLOperation(const std::string& Name);
IPtr<IWSDLPortType> NewWSDLPortType(const std::string& Name, const std::string& Namespace = {});
IPtr<IWSDLType> NewWSDLType(const std::string& Name, const std::string& Namespace, WSDLTypeKind Kind = wtNotDefined,
                            TXMLItemInfo Info = {});
IPtr<IWSDLTypes> NewWSDLTypes();
IPtr<IWSDLPortTypes> NewWSDLPortTypes();
IPtr<IProcessedTracker> NewProcessedTracker();

}  // namespace svcdesign
