/*
 * Holds the importer's model in memory: parts, operations, port types and the types they refer to,
 * along with the lists that own them. An operation first judges whether its messages can be
 * unwrapped, then replaces wrapper parts by their members, and last picks a return value and
 * merges repeated parts. The type list keeps its items and a parallel array of plain pointers in
 * step, and answers lookups from two hash indexes, one by name and namespace, one by base type.
 * Types report back to keep those indexes right: a rename raises a global counter that the lists
 * compare with, and a new kind or base type is passed to the owning list. Moving types drops the
 * indexes, and the next lookup that needs one rebuilds it.
 */
#include "svcdesign/engine/WSDLImpModel.h"
#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include "platform/rtl/SysUtils.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/WSDLImpConst.h"

namespace svcdesign {

namespace {

// Comparing the sizes first keeps std::equal from reading past the end of B.
bool SameTextAscii(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
           // The cast matters: tolower is undefined for the negative values a plain char can have.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Being noreturn, it can be the whole body of a method that must return a value or a reference.
[[noreturn]] void NotImplemented() { throw rtl::ENotImplemented(SMethodNotImplemented); }

// Follows a type along its alias chain, calling Visit on every type of the
// chain including the last; returns the last.  A ring of aliases ends at the
// first revisit.
template <class F>
IPtr<IWSDLType> WalkAliasChain(const IPtr<IWSDLType>& Type, F Visit) {
  // For a ring A -> B -> A, Visit sees A and B once each and the result is A, itself an alias. A
  // null start gives null without a visit, and an alias without a base is its own end.
  std::unordered_set<IWSDLType*> Seen;
  IPtr<IWSDLType> Cur = Type;
  while (Cur && Seen.insert(Cur.get()).second) {
    Visit(Cur);
    if (Cur->GetDataKind() != wtAlias) break;
    IPtr<IWSDLType> Base = Cur->GetBaseType();
    if (!Base) break;
    Cur = Base;
  }
  return Cur;
}

// List order decides between several parts of the kind; null means there is none.
IPtr<IWSDLPart> FirstPartOf(const IWSDLPartArray& Parts, PartType Kind) {
  for (const auto& P : Parts)
    if (P->GetPartType() == Kind) return P;
  return nullptr;
}

}  // namespace

// Gives one shared, permanent string per namespace text, so a type stores just a pointer. The
// set's elements do not move when it rehashes, which keeps pointers handed out earlier valid.
const std::string* InternNamespace(std::string_view Namespace) {
  if (Namespace.empty()) return &EmptyString();
  // Items are mostly made one schema at a time: the last text answers most.
  thread_local const std::string* Last = nullptr;
  // No lock is needed for this test: Last belongs to the thread, and strings in the pool are
  // neither changed nor erased.
  if (Last && *Last == Namespace) return Last;
  struct THash {
    using is_transparent = void;
    // A string_view hashes like the std::string of the same text, so the pool can be searched
    // without building a string first.
    size_t operator()(std::string_view S) const { return std::hash<std::string_view>{}(S); }
  };
  static std::mutex Lock;
  // Never freed: items may be released during static destruction.
  static auto* Pool = new std::unordered_set<std::string, THash, std::equal_to<>>;
  std::lock_guard<std::mutex> Guard(Lock);
  auto It = Pool->find(Namespace);
  if (It == Pool->end()) It = Pool->emplace(Namespace).first;
  Last = &*It;
  return Last;
}

// ---- TWSDLPart ----

IPtr<IWSDLPart> TWSDLPart::Clone() {
  // P gives access to the class's own fields while Result holds the new object from the start.
  auto* P = new TWSDLPart(FName);
  IPtr<IWSDLPart> Result(P);
  P->FNamespace = FNamespace;
  // The default value stays with the original.
  if (FExtras &&
      (!FExtras->LangName.empty() || !FExtras->ExtraText.empty() || !FExtras->Documentation.empty())) {
    P->Extras().LangName = FExtras->LangName;
    P->Extras().ExtraText = FExtras->ExtraText;
    P->Extras().Documentation = FExtras->Documentation;
  }
  P->FSelected = FSelected;
  P->FPartType = FPartType;
  // The clone refers to the same type object as the original. FixupParts relies on that when it
  // compares data types by identity to find repeated members.
  P->FDataType = FDataType;
  P->FPartFlags = FPartFlags;
  return Result;
}

// ---- TWSDLOperation ----

int TWSDLOperation::GetReturnIndex() {
  // Yields the position of the first return part, or -1 for none; FixupParts tests the sign to see
  // whether a return is still to be chosen.
  for (size_t i = 0; i < FParts.size(); ++i)
    if (FParts[i]->GetPartType() == pReturn) return static_cast<int>(i);
  return -1;
}

// Judges one direction at a time. Anything but literal, non-rpc use with at least one part needs
// no unwrapping. The tests then run from the message inward to the wrapper's members, and the
// first that fails supplies the reason. Reasons add up in FCannotUnwrap, as nothing in this method
// clears it.
UnwrapStatus TWSDLOperation::GetUnwrapStatus(bool Input) {
  const PartType Kind = Input ? pIn : pOut;
  const std::string& Use = Input ? FInputUse : FOutputUse;
  IWSDLPartArray Parts;
  for (const auto& P : FParts)
    if (P->GetPartType() == Kind) Parts.push_back(P);
  if (!SameTextAscii(Use, "literal") || SameTextAscii(FStyle, "rpc") || Parts.empty()) return usNotReq;

  auto Cannot = [&](CannotUnwrap Reason) {
    FCannotUnwrap.Include(Reason);
    return usCannot;
  };
  if (Parts.size() > 1)
    return Cannot(Input ? cuInputMessageHasMoreThanOnePart : cuOutputMessageHasMoreThanOnePart);
  // The element flag and the name are read from the type the part names, before aliases are
  // unwound; the kind and the members come from the type at the end.
  IPtr<IWSDLType> W = Parts[0]->GetDataType();
  if (!W || !W->GetXMLInfo().Contains(xtiElement))
    return Cannot(Input ? cuInputPartRefersToTypeNotElement : cuOutputPartRefersToTypeNotElement);
  // The comparison is case-sensitive and applies to the request alone; a response wrapper may have
  // another name.
  if (Input && FName != W->GetName()) return Cannot(cuInputWrapperElementNotSameAsOperationName);
  IPtr<IWSDLType> WU = UnwindType(W);
  if (WU->GetDataKind() != wtClass)
    return Cannot(Input ? cuInputPartNotAComplexType : cuOutputPartNotAComplexType);
  if (!WU->GetSerializationOptions().Empty()) return Cannot(cuTypeNeedsSpecialSerialization);
  if (!Input) {
    IWSDLPartArray Members = WU->GetMembers();
    // A response with a single member cannot have two strictly out members, so the comparison with
    // the request is skipped.
    if (Members.size() > 1) {
      IWSDLPartArray InMembers;
      if (IPtr<IWSDLPart> InPart = FirstPartOf(FParts, pIn))
        if (IPtr<IWSDLType> InType = InPart->GetDataType()) InMembers = UnwindType(InType)->GetMembers();
      auto TypeName = [](const IPtr<IWSDLPart>& P) {
        IPtr<IWSDLType> T = P->GetDataType();
        return T ? T->GetName() : std::string();
      };
      auto TypeNamespace = [](const IPtr<IWSDLPart>& P) {
        IPtr<IWSDLType> T = P->GetDataType();
        return T ? T->GetNamespace() : std::string();
      };
      // A response member counts as strictly out unless the request has one with the same name,
      // type name and type namespace. With request {a} and response {a, b, c} the count is 2,
      // which is refused unless wfAllowOutParameters is set; with response {a, b} it is 1 and
      // passes.
      int StrictlyOut = 0;
      for (const auto& M : Members) {
        bool InInput = std::any_of(InMembers.begin(), InMembers.end(), [&](const IPtr<IWSDLPart>& I) {
          return I->GetName() == M->GetName() && TypeName(I) == TypeName(M) && TypeNamespace(I) == TypeNamespace(M);
        });
        if (!InInput) ++StrictlyOut;
      }
      if (StrictlyOut > 1 && !Global_WSDLGenFlags.Contains(wfAllowOutParameters))
        return Cannot(cuMoreThanOneStrictlyOutMembersWereFound);
    }
  }
  return usCan;
}

// Mode 1 replaces the wrappers by their members, mode 2 keeps the parts and marks their types as
// literal parameters, and other values change nothing. In both modes each type along the alias
// chain gets wfLiteralParam.
void TWSDLOperation::UnwrapParts(int Mode, bool UnwindRequested) {
  auto MarkLiteral = [](const IPtr<IWSDLType>& T) { T->SetTypeFlag(wfLiteralParam); };
  if (Mode == 1) {
    IPtr<IWSDLPart> I = FirstPartOf(FParts, pIn);
    IPtr<IWSDLPart> O = FirstPartOf(FParts, pOut);
    IWSDLPartArray NewParts;
    // Collects clones of the wrapper's members, so giving them a direction leaves the members of
    // the type itself as they were. Attributes are passed over.
    auto Unwrap = [&](const IPtr<IWSDLPart>& Wrapper, PartType Kind) {
      if (!Wrapper) return;
      IPtr<IWSDLType> Final = WalkAliasChain(Wrapper->GetDataType(), MarkLiteral);
      if (!Final) return;
      for (const auto& M : Final->GetMembers()) {
        if (M->GetPartType() == pAttribute) continue;
        IPtr<IWSDLPart> C = M->Clone();
        C->SetPartType(Kind);
        NewParts.push_back(C);
      }
    };
    Unwrap(I, pIn);
    Unwrap(O, pOut);
    // The wrappers are kept aside because FParts is about to be replaced and will no longer hold
    // them; either may be null.
    FInputWrapper = I;
    FOutputWrapper = O;
    FParts = NewParts;
  } else if (Mode == 2) {
    for (PartType Kind : {pIn, pOut}) {
      IPtr<IWSDLPart> P = FirstPartOf(FParts, Kind);
      if (!P) continue;
      IPtr<IWSDLType> Final = WalkAliasChain(P->GetDataType(), MarkLiteral);
      if (!Final) continue;
      // The options come back by value, so they are changed in a copy and stored again. They go on
      // the last type of the chain alone, unlike the flag, which marks the whole chain.
      TSerializationOptions Opts = Final->GetSerializationOptions();
      Opts.Include(xoLiteralParam);
      if (!UnwindRequested) Opts.Include(xoHolderClass);
      Final->SetSerializationOptions(Opts);
    }
  }
}

// Settles the return value and the directions after unwrapping. The order of steps matters: a part
// with a known return name goes before a lone out part, and merging can leave a lone out part
// where there were several.
void TWSDLOperation::FixupParts(const IPtr<IWSDLImporter>& /*Importer*/, TTweakPartOpts Opts) {
  auto OneOutIsReturn = [this] {
    // Does nothing once a return exists, so calling it a second time cannot displace an earlier
    // choice.
    if (GetReturnIndex() >= 0 || !Global_WSDLGenFlags.Contains(wfOneOutIsReturn)) return;
    IPtr<IWSDLPart> Only;
    int Outs = 0;
    for (const auto& P : FParts)
      if (P->GetPartType() == pOut) {
        ++Outs;
        Only = P;
      }
    if (Outs == 1) Only->SetPartType(pReturn);
  };

  // 1. A part named like one of the default return names.
  if (GetReturnIndex() < 0) {
    std::vector<std::string> Names;
    std::string Cur;
    // The added ";" closes the last name. A text such as "a;b/c" yields a, b and c; empty names
    // are dropped, and blanks are not trimmed.
    for (char c : DefaultReturnParamNames + ";") {
      if (c == ';' || c == ',' || c == '/' || c == ':') {
        if (!Cur.empty()) Names.push_back(Cur);
        Cur.clear();
      } else {
        Cur += c;
      }
    }
    bool Found = false;
    // The order of the parts decides, not that of the names: the first out part that matches any
    // name becomes the return, and the search stops.
    for (const auto& P : FParts) {
      if (P->GetPartType() != pOut) continue;
      for (const auto& N : Names)
        if (SameTextAscii(P->GetName(), N)) {
          P->SetPartType(pReturn);
          Found = true;
          break;
        }
      if (Found) break;
    }
  }
  // 2. A lone out part.
  OneOutIsReturn();
  // 3. Unwrapped requests and responses repeat members: merge them.  A
  // response member that already became the return merges like any out
  // member, so the value is kept as an in/out parameter instead of vanishing.
  if (Opts.Contains(tpUnwrapped)) {
    IWSDLPartArray Kept;
    for (const auto& P : FParts) {
      IPtr<IWSDLPart> Same;
      for (const auto& K : Kept)
        if (K->GetName() == P->GetName() && K->GetDataType() == P->GetDataType()) {
          Same = K;
          break;
        }
      if (!Same) {
        Kept.push_back(P);
        continue;
      }
      PartType A = Same->GetPartType(), B = P->GetPartType();
      auto IsOut = [](PartType T) { return T == pOut || T == pReturn; };
      // Only a pair of opposite directions becomes in/out. A repeat in the same direction is
      // dropped without changing the part that was kept.
      if ((A == pIn && IsOut(B)) || (IsOut(A) && B == pIn)) Same->SetPartType(pInOut);
    }
    if (Kept.size() < FParts.size()) FParts = Kept;
  }
  // 4. Once more, after the merge.
  OneOutIsReturn();
}

// ---- TWSDLPortType ----

void TWSDLPortType::SetSelected(bool Value) {
  // Overwrites whatever was selected on the single operations.
  FSelected = Value;
  for (const auto& Op : FOperations) Op->SetSelected(Value);
}

// The port type's own style wins; without one, the first operation speaks for the whole port type.
const std::string& TWSDLPortType::GetStyle() {
  if (FStyle.empty() && !FOperations.empty()) return FOperations.front()->GetStyle();
  return FStyle;
}

void TWSDLPortType::SetSOAPAction(const std::string& Action, bool IsList) {
  FSOAPAction = Action;
  // Flags are only added, so calls with both values of IsList leave both flags set.
  FFlags |= IsList ? pfSOAPActionList : pfDefaultSOAPAction;
}

// ---- TWSDLType ----

namespace {
// Count renames of types, so that type lists know when their name indexes
// are stale.
std::atomic<uint64_t> gTypeRenames{0};

bool IsArrayOrAlias(WSDLTypeKind Kind) { return Kind == wtArray || Kind == wtAlias; }

// The types met on a walk along base types: chains are short, so a few are
// kept in a plain array and only long chains use a hash set.
class TSeenTypes {
public:
  // A non-empty FSet means the array is no longer in use. The 17th different type copies the
  // sixteen pointers into the set and then goes in itself.
  bool Insert(IWSDLType* T) {
    if (FSet.empty()) {
      for (size_t i = 0; i < FCount; ++i)
        if (FFew[i] == T) return false;
      if (FCount < std::size(FFew)) {
        FFew[FCount++] = T;
        return true;
      }
      FSet.insert(FFew, FFew + FCount);
    }
    return FSet.insert(T).second;
  }

private:
  // Left uninitialised on purpose of the count below: just the first FCount entries are ever read.
  IWSDLType* FFew[16];
  size_t FCount = 0;
  std::unordered_set<IWSDLType*> FSet;
};

// The steps are not symmetric, so swapping name and namespace normally gives another hash. Storing
// and searching must both use this function, or lookups would miss.
uint64_t IndexHash(std::string_view Namespace, std::string_view Name) {
  uint64_t H = std::hash<std::string_view>{}(Name);
  H ^= std::hash<std::string_view>{}(Namespace) + 0x9e3779b97f4a7c15ULL + (H << 6) + (H >> 2);
  return H;
}
}  // namespace

// The early return is more than a shortcut: the counter is global, so each real rename makes the
// name index of every type list stale.
void TWSDLType::SetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  ++gTypeRenames;
}

void TWSDLType::SetNamespace(const std::string& Value) {
  if (Value == *FNamespace) return;
  FNamespace = InternNamespace(Value);
  ++gTypeRenames;
}

void TWSDLType::SetDataKind(WSDLTypeKind Value) {
  if (Value == FDataKind) return;
  FDataKind = Value;
  NoteTypeShapeChange();
  // Called after the new value is stored, because ShapeChanged reads it. A type becomes findable
  // by base once both its kind and its base are set, in whichever order that happens.
  if (FOwner) FOwner->ShapeChanged(this);
}

void TWSDLType::SetBaseType(const IPtr<IWSDLType>& Value) {
  if (Value == FBaseType) return;
  FBaseType = Value;
  NoteTypeShapeChange();
  if (FOwner) FOwner->ShapeChanged(this);
}

// Cuts the links to other types but keeps the member parts. The owner is not told: an old entry in
// its base index does no harm, since lookups check kind and base again.
void TWSDLType::Cleanup() {
  for (const auto& M : FMembers) M->SetDataType(nullptr);
  FDataKind = wtNotDefined;
  FBaseType = nullptr;
  FXSWrapperType = nullptr;
  NoteTypeShapeChange();
}

bool TWSDLType::IsUsed() {
  if (FUsed) return true;  // what the walk below answers at once, without its set
  // Walk the chain of classes and their bases; the first type that is used
  // (or is a fault or header type) makes the whole chain used.  A chain that
  // comes back to a type already visited answers false.
  TSeenTypes Seen;
  // Plain pointers are enough for the walk, as each type is held by the one before it.
  IWSDLType* Cur = this;
  for (;;) {
    if (!Seen.Insert(Cur)) return false;
    TWSDLType* T = AsOwnType(Cur);
    if (!T) {
      if (!Cur->IsUsed()) return false;
      break;
    }
    if (T->FUsed) break;
    // A fault or header type counts as used even if nothing has marked it yet, so it is marked on
    // the way.
    if (T->FTypeFlag == wfFault || T->FTypeFlag == wfHeader) {
      T->SetUsed(true);
      break;
    }
    // Only a class passes the question on to its base; an unused array or alias stops the walk
    // with false.
    if (T->FDataKind != wtClass || !T->FBaseType) return false;
    Cur = T->FBaseType.get();
  }
  // Marks the type that was asked, which also spreads to the bases between it and the used one.
  // The next call then returns at once.
  SetUsed(true);
  return true;
}

// Clearing the flag affects this type alone; setting it spreads.
void TWSDLType::SetUsed(bool Value) {
  if (FUsed == Value) return;
  FUsed = Value;
  if (!Value) return;
  // Marking spreads to bases and member types at any depth; an explicit work
  // list keeps deep schemas off the stack, and the flag, stored first, ends
  // cycles.  Nothing is released while marking, so plain pointers do.
  std::vector<IWSDLType*> Work;
  auto Push = [&Work](TWSDLType* T) {
    if (T->FBaseType) Work.push_back(T->FBaseType.get());
    for (const auto& M : T->FMembers)
      if (IWSDLType* D = M->GetDataType().get()) Work.push_back(D);
  };
  Push(this);
  while (!Work.empty()) {
    IWSDLType* Next = Work.back();
    Work.pop_back();
    TWSDLType* T = AsOwnType(Next);
    if (!T) {
      // An object that is not a TWSDLType offers no fields to push, so its own SetUsed is left to
      // spread the mark.
      Next->SetUsed(true);
      continue;
    }
    if (T->FUsed) continue;
    T->FUsed = true;
    Push(T);
  }
}

// ---- TWSDLPartFixer ----

void TWSDLPartFixer::SetBaseType(const IPtr<IWSDLType>& Value) {
  // Setting the "base type" of a fixer really sets the data type of its part. Code that fills in a
  // type's base through IWSDLType can thus fill in a part in the same way.
  if (FPart) FPart->SetDataType(Value);
}

// The unsupported methods throw instead of returning an empty answer, so treating a fixer as a
// real type shows up at once.
void TWSDLPartFixer::Cleanup() { NotImplemented(); }
WSDLTypeFlag TWSDLPartFixer::GetTypeFlag() { NotImplemented(); }
PTypeInfo TWSDLPartFixer::GetTypeInfo() { NotImplemented(); }
const IWSDLItemArray& TWSDLPartFixer::GetEnumValues() { NotImplemented(); }
const IPtr<IWSDLType>& TWSDLPartFixer::GetBaseType() { NotImplemented(); }
const IWSDLPartArray& TWSDLPartFixer::GetMembers() { NotImplemented(); }
int TWSDLPartFixer::GetDimensions() { NotImplemented(); }
bool TWSDLPartFixer::IsUsed() { NotImplemented(); }
TXMLItemInfo TWSDLPartFixer::GetXMLInfo() { NotImplemented(); }
void TWSDLPartFixer::AddMember(const IPtr<IWSDLPart>&) { NotImplemented(); }
void TWSDLPartFixer::SetDataKind(WSDLTypeKind) { NotImplemented(); }
void TWSDLPartFixer::SetTypeFlag(WSDLTypeFlag) { NotImplemented(); }
void TWSDLPartFixer::SetTypeInfo(PTypeInfo) { NotImplemented(); }
void TWSDLPartFixer::SetEnumValues(const IWSDLItemArray&) { NotImplemented(); }
void TWSDLPartFixer::SetMembers(const IWSDLPartArray&) { NotImplemented(); }
void TWSDLPartFixer::SetDimensions(int) { NotImplemented(); }
void TWSDLPartFixer::SetUsed(bool) { NotImplemented(); }
void TWSDLPartFixer::SetXMLInfo(TXMLItemInfo) { NotImplemented(); }
TSerializationOptions TWSDLPartFixer::GetSerializationOptions() { NotImplemented(); }
void TWSDLPartFixer::SetSerializationOptions(TSerializationOptions) { NotImplemented(); }
const IPtr<IWSDLType>& TWSDLPartFixer::GetXSWrapperType() { NotImplemented(); }
void TWSDLPartFixer::SetXSWrapperType(const IPtr<IWSDLType>&) { NotImplemented(); }

// ---- TWSDLTypes ----

TWSDLTypes::~TWSDLTypes() { ReleaseAll(); }

void TWSDLTypes::ReleaseAll() {
  // The local array keeps the types alive until the function ends, so FRaw stays valid in the
  // loop. Clearing FOwner matters for types that others still hold: they would otherwise report
  // later changes to a list that is gone.
  IWSDLTypeArray Items;
  Items.swap(FItems);
  for (TWSDLType* R : FRaw)
    if (R && R->FOwner == this) R->FOwner = nullptr;
  FRaw.clear();
}

void TWSDLTypes::SetSelected(bool Value) {
  FSelected = Value;
  for (const auto& T : FItems) T->SetSelected(Value);
}

void TWSDLTypes::EnsureIndex() {
  // Read before the rebuild, so the index is stamped with the state it started from.
  const uint64_t Stamp = gTypeRenames.load();
  if (FIndexValid && FIndexStamp == Stamp) return;
  // The size is a power of two, because slots are found with a mask, and at least twice the item
  // count: 100 types give 256 slots.
  size_t Size = 64;
  while (Size < FItems.size() * 2) Size *= 2;
  FIndex.assign(Size, TIndexEntry{0, nullptr});
  FIndexMore.clear();
  FIndexChains.clear();
  FIndexCount = 0;
  // Types go in by list order, which lets the first of several with the same name win a lookup.
  for (size_t i = 0; i < FItems.size(); ++i) IndexType(FItems[i].get(), FRaw[i]);
  FIndexValid = true;
  FIndexStamp = Stamp;
}

// Each hash value has one slot. Further types with the same value go to a linked chain in
// FIndexMore, ordered as they were added, and KeyMore on the slot tells FindType to look there.
void TWSDLTypes::IndexType(IWSDLType* Type, TWSDLType* Raw) {
  const uint64_t H =
      (Raw ? IndexHash(*Raw->FNamespace, Raw->FName) : IndexHash(Type->GetNamespace(), Type->GetName())) & ~KeyFlags;
  const size_t Mask = FIndex.size() - 1;
  for (size_t i = static_cast<size_t>(H >> 2) & Mask; FIndex[i].Type; i = (i + 1) & Mask) {
    TIndexEntry& E = FIndex[i];
    // The flag bits are masked off on both sides, so a slot compares equal whichever flags it
    // carries.
    if ((E.Key & ~KeyFlags) != H) continue;
    const uint32_t M = static_cast<uint32_t>(FIndexMore.size());
    FIndexMore.push_back({Raw != nullptr, Type, NoMore});
    // The pair holds the first and last link of the chain. It is keyed by the slot's type rather
    // than the slot's number, so it still holds after the table grows.
    auto& Chain = FIndexChains.try_emplace(E.Type, NoMore, NoMore).first->second;
    if (Chain.first == NoMore)
      Chain.first = M;
    else
      FIndexMore[Chain.second].Next = M;
    Chain.second = M;
    E.Key |= KeyMore;
    return;
  }
  // Keeps the table at most half full: with 64 slots the 33rd key doubles it. This also guarantees
  // the empty slot at which the probing loops end.
  if ((FIndexCount + 1) * 2 > FIndex.size()) {
    // One slot to a key, so the slots move over in any order.
    std::vector<TIndexEntry> Old(FIndex.size() * 2, TIndexEntry{0, nullptr});
    Old.swap(FIndex);
    FIndexCount = 0;
    for (const TIndexEntry& E : Old)
      if (E.Type) InsertIndexEntry(E);
  }
  InsertIndexEntry({H | (Raw ? KeyOwn : 0), Type});
}

// Neither checks for an equal key nor makes room; IndexType has done both before calling.
void TWSDLTypes::InsertIndexEntry(const TIndexEntry& Entry) {
  const size_t Mask = FIndex.size() - 1;
  size_t i = static_cast<size_t>(Entry.Key >> 2) & Mask;
  while (FIndex[i].Type) i = (i + 1) & Mask;
  FIndex[i] = Entry;
  ++FIndexCount;
}

namespace {
// Aligned addresses share their low bits, so the value is multiplied and its upper half folded in
// before the mask picks a slot.
size_t PointerSlot(const void* P, size_t Mask) {
  uint64_t H = reinterpret_cast<uintptr_t>(P) * 0x9e3779b97f4a7c15ULL;
  return static_cast<size_t>(H ^ (H >> 32)) & Mask;
}
}  // namespace

// A base takes one entry for each array or alias built on it. Entries are not removed one by one,
// so some may be out of date and readers must check them.
void TWSDLTypes::AddByBase(IWSDLType* Base, size_t Pos) {
  if ((FByBaseCount + 1) * 2 > FByBase.size()) {
    std::vector<TByBaseEntry> Old(std::max<size_t>(64, FByBase.size() * 2), TByBaseEntry{nullptr, 0});
    Old.swap(FByBase);
    FByBaseCount = 0;
    for (const TByBaseEntry& E : Old)
      if (E.Base) AddByBase(E.Base, E.Pos);
  }
  const size_t Mask = FByBase.size() - 1;
  size_t i = PointerSlot(Base, Mask);
  while (FByBase[i].Base) i = (i + 1) & Mask;
  FByBase[i] = {Base, Pos};
  ++FByBaseCount;
}

template <class F>
size_t TWSDLTypes::FirstByBase(IWSDLType* Base, F Match) const {
  // The item count stands for "not found". The smallest position is sought because entries can
  // arrive out of list order, and the result must be the one a scan from the front would give.
  size_t Best = FItems.size();
  if (FByBase.empty()) return Best;
  const size_t Mask = FByBase.size() - 1;
  for (size_t i = PointerSlot(Base, Mask); FByBase[i].Base; i = (i + 1) & Mask) {
    const TByBaseEntry& E = FByBase[i];
    if (E.Base == Base && E.Pos < Best && Match(FRaw[E.Pos])) Best = E.Pos;
  }
  return Best;
}

bool TWSDLTypes::ByBaseUsable() {
  // A foreign type does not report changes, and a shared one reports them to its first owner, so
  // with either in the list callers scan instead.
  if (FForeign > 0 || FShared > 0) return false;
  if (FByBaseValid) return true;
  FByBase.clear();
  FByBaseCount = 0;
  for (size_t i = 0; i < FRaw.size(); ++i) {
    // ShapeChanged uses these hints to enter a type without searching for it.
    FRaw[i]->FPosHint = static_cast<uint32_t>(i);
    if (IsArrayOrAlias(FRaw[i]->FDataKind) && FRaw[i]->FBaseType) AddByBase(FRaw[i]->FBaseType.get(), i);
  }
  FPosHintsValid = true;
  FByBaseValid = true;
  return true;
}

// While the index is valid no type has moved, so a type's position hint is
// its position.
void TWSDLTypes::ShapeChanged(TWSDLType* Type) {
  if (!FByBaseValid || !IsArrayOrAlias(Type->FDataKind) || !Type->FBaseType) return;
  const size_t Pos = Type->FPosHint;
  // If the hint does not lead back to the type, its position is unknown and the index is dropped
  // for a later rebuild.
  if (Pos < FRaw.size() && FRaw[Pos] == Type)
    AddByBase(Type->FBaseType.get(), Pos);
  else
    FByBaseValid = false;
}

void TWSDLTypes::AddType(const IPtr<IWSDLType>& Type) {
  if (!Type) return;
  TWSDLType* R = AsOwnType(Type.get());
  FItems.push_back(Type);
  // FItems and FRaw must stay the same length; if the second push throws, the first is undone.
  try {
    FRaw.push_back(R);
  } catch (...) {
    FItems.pop_back();
    throw;
  }
  if (!R) {
    ++FForeign;
  } else if (R->FOwner) {
    // The type already has an owner, another list or this one if it is added twice, and keeps it.
    ++FShared;
  } else {
    R->FOwner = this;
    R->FPosHint = static_cast<uint32_t>(FItems.size() - 1);
    if (FByBaseValid && IsArrayOrAlias(R->FDataKind) && R->FBaseType)
      AddByBase(R->FBaseType.get(), FItems.size() - 1);
  }
  // A current index is extended in place, so adding many types between lookups does not cause a
  // rebuild each time.
  if (FIndexValid && FIndexStamp == gTypeRenames.load())
    IndexType(Type.get(), R);
  else
    FIndexValid = false;
}

// The indexes hold plain pointers, so they are emptied before the types are released. Hints are
// valid for an empty list, and AddType keeps them so.
void TWSDLTypes::Clear() {
  FForeign = 0;
  FShared = 0;
  FByBase.clear();
  FByBaseCount = 0;
  FByBaseValid = false;
  FIndex.clear();
  FIndexMore.clear();
  FIndexChains.clear();
  FIndexCount = 0;
  FIndexValid = false;
  FPosHintsValid = true;
  ReleaseAll();
}

// Returns the first type in list order with this name and namespace whose flags include all of
// Required and none of Excluded. With Create, a miss makes a new type that has Required as its
// flags.
IPtr<IWSDLType> TWSDLTypes::FindType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                                     TXMLItemInfo Excluded, bool Create) {
  EnsureIndex();
  const uint64_t H = IndexHash(Namespace, Name) & ~KeyFlags;
  auto Matches = [&](bool Own, IWSDLType* T) {
    TXMLItemInfo Info;
    if (Own) {
      // The cast is covered by KeyOwn or Own, which are set only for entries that came with a
      // TWSDLType pointer.
      const TWSDLType* R = static_cast<const TWSDLType*>(T);
      if (R->FName != Name || *R->FNamespace != Namespace) return false;
      Info = TXMLItemInfo::FromBits(R->FXMLInfo);
    } else {
      if (T->GetName() != Name || T->GetNamespace() != Namespace) return false;
      Info = T->GetXMLInfo();
    }
    return Required <= Info && (Info * Excluded).Empty();
  };
  const size_t Mask = FIndex.size() - 1;
  for (size_t i = static_cast<size_t>(H >> 2) & Mask; FIndex[i].Type; i = (i + 1) & Mask) {
    const TIndexEntry& E = FIndex[i];
    if ((E.Key & ~KeyFlags) != H) continue;
    // The one slot of this key.
    if (Matches(E.Key & KeyOwn, E.Type)) return IPtr<IWSDLType>(E.Type);
    if (E.Key & KeyMore)
      for (uint32_t M = FIndexChains.find(E.Type)->second.first; M != NoMore; M = FIndexMore[M].Next)
        if (Matches(FIndexMore[M].Own, FIndexMore[M].Type)) return IPtr<IWSDLType>(FIndexMore[M].Type);
    // A hash value has no second slot, so probing further could not find a match.
    break;
  }
  return Create ? NewType(Name, Namespace, Required) : nullptr;
}

// Adds without looking first, so callers search beforehand or accept a second type of the same
// name.
IPtr<IWSDLType> TWSDLTypes::NewType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Info) {
  PTypeInfo TI = soap::XSDToTypeInfo(Namespace, Name);
  IPtr<IWSDLType> Result(new TWSDLType(Name, Namespace, Info, TI));
  AddType(Result);
  if (Global_WSDLGenFlags.Contains(wfUseXSTypeForSimpleNillable) && TI && !TI->IsClass() &&
      Namespace == soap::XMLSchemaNameSpace && Info.Contains(xtiGlobal)) {
    if (const soap::TRemRegEntry* E = soap::RemClassRegistry().FindXSWrapper(Namespace, Name)) {
      // The wrapper has the same name and namespace and differs by xtiForNillable. It is added
      // after the plain type, so a lookup that does not ask for that flag meets the plain type
      // first.
      IPtr<IWSDLType> Wrapper(new TWSDLType(Name, Namespace, Info + xtiForNillable, E->ClassType));
      AddType(Wrapper);
      Result->SetXSWrapperType(Wrapper);
    }
  }
  return Result;
}

// Tries an array already built on this very item type, then, for a global item type, one with the
// made-up name, and creates one last. An item type Order gives Array_Of_Order in the same
// namespace.
IPtr<IWSDLType> TWSDLTypes::FindArrayType(const IPtr<IWSDLType>& ItemType, bool Inline) {
  if (!ItemType) return nullptr;
  const bool Indexed = ByBaseUsable();
  if (Indexed) {
    const size_t Best = FirstByBase(ItemType.get(), [&](const TWSDLType* R) {
      return R->FDataKind == wtArray && R->FBaseType.get() == ItemType.get() &&
             (!Inline || TSerializationOptions::FromBits(R->FSerializationOptions).Contains(xoInlineArrays));
    });
    if (Best < FItems.size()) return FItems[Best];
  } else {
    for (const auto& T : FItems) {
      if (T->GetDataKind() != wtArray || T->GetBaseType() != ItemType) continue;
      if (Inline && !T->GetSerializationOptions().Contains(xoInlineArrays)) continue;
      return T;
    }
  }
  const std::string Name = "Array_Of_" + ItemType->GetName();
  const std::string Namespace = ItemType->GetNamespace();
  IPtr<IWSDLType> Result;
  if (ItemType->GetXMLInfo().Contains(xtiGlobal)) {
    const TXMLItemInfo Required{xtiGlobal, xtiFakeUnboundedType};
    const TXMLItemInfo Excluded{xtiElement, xtiComplex, xtiSimple};
    if (IPtr<IWSDLType> Found = FindType(Name, Namespace, Required, Excluded, false)) {
      if (Inline) {
        TSerializationOptions Opts = Found->GetSerializationOptions();
        // Reached when a plain array exists but an inline one is wanted: the first search passes
        // it over, the search by name finds it, and the option is added to that same type.
        if (!Opts.Contains(xoInlineArrays)) Found->SetSerializationOptions(Opts + xoInlineArrays);
      }
      return Found;
    }
    // What FindType would make, the lookup having just failed.
    Result = NewType(Name, Namespace, Required);
  } else {
    // No search by name for an item type that is not global: two different ones with equal names
    // each get their own array.
    Result = NewType(Name, Namespace, TXMLItemInfo{xtiFakeUnboundedType});
  }
  Result->SetDataKind(wtArray);
  Result->SetBaseType(ItemType);
  Result->SetDimensions(1);
  if (Inline) Result->SetSerializationOptions(TSerializationOptions{xoInlineArrays});
  return Result;
}

IPtr<IWSDLType> TWSDLTypes::FindAliasType(const IPtr<IWSDLType>& BaseType, const std::string& Name,
                                          const std::string& Namespace) {
  const bool Indexed = ByBaseUsable();
  if (Indexed) {
    const size_t Best = FirstByBase(BaseType.get(), [&](const TWSDLType* R) {
      return R->FDataKind == wtAlias && R->FBaseType.get() == BaseType.get() && R->FName == Name;
    });
    if (Best < FItems.size()) return FItems[Best];
  } else {
    for (const auto& T : FItems)
      if (T->GetDataKind() == wtAlias && T->GetBaseType() == BaseType && T->GetName() == Name) return T;
  }
  // The namespace plays a part only in making a new alias; the search above goes by base type and
  // name.
  IPtr<IWSDLType> Result = NewType(Name, Namespace, TXMLItemInfo{xtiFakeAliasType});
  Result->SetDataKind(wtAlias);
  Result->SetBaseType(BaseType);
  return Result;
}

int TWSDLTypes::IndexOf(const IPtr<IWSDLType>& Type) {
  IWSDLType* P = Type.get();
  if (!P) return -1;
  // Sorting asks for positions after every move, which shifts types by one:
  // try the last known position and its neighbours before scanning.
  TWSDLType* R = AsOwnType(P);
  if (R) {
    const size_t H = R->FPosHint;
    // For a hint of 0, H - 1 wraps to a huge value, which the size test rejects.
    for (size_t C : {H, H - 1, H + 1})
      if (C < FItems.size() && FItems[C].get() == P) {
        // The hint belongs to the owning list; another list sharing the type may read it but must
        // not overwrite it.
        if (R->FOwner == this) R->FPosHint = static_cast<uint32_t>(C);
        return static_cast<int>(C);
      }
  }
  auto It = std::find_if(FItems.begin(), FItems.end(), [P](const IPtr<IWSDLType>& T) { return T.get() == P; });
  if (It == FItems.end()) return -1;
  const size_t Pos = static_cast<size_t>(It - FItems.begin());
  if (R && R->FOwner == this) R->FPosHint = static_cast<uint32_t>(Pos);
  return static_cast<int>(Pos);
}

namespace {
void CheckIndex(int Index, size_t Count) {
  // The sign is tested first, since a negative index would turn into a large one when cast.
  if (Index < 0 || static_cast<size_t>(Index) >= Count)
    throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
}
}  // namespace

void TWSDLTypes::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex, FItems.size());
  CheckIndex(NewIndex, FItems.size());
  // Both arrays get the same rotation. In A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1
  // gives A D B C.
  auto Shift = [&](auto& V) {
    auto From = V.begin() + CurIndex, To = V.begin() + NewIndex;
    if (CurIndex < NewIndex)
      std::rotate(From, From + 1, To + 1);
    else
      std::rotate(To, From, From + 1);
  };
  Shift(FItems);
  Shift(FRaw);
  SetPosHint(static_cast<size_t>(NewIndex));
  FPosHintsValid = false;  // the types in between moved by one
  FByBaseValid = false;
  // No name has changed, but the order among types with equal names may have, and the index must
  // return the first.
  FIndexValid = false;
}

void TWSDLTypes::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, FItems.size());
  CheckIndex(Index2, FItems.size());
  std::swap(FItems[Index1], FItems[Index2]);
  std::swap(FRaw[Index1], FRaw[Index2]);
  // Only two types change places and both hints are set again, so FPosHintsValid can stay as it
  // is.
  SetPosHint(static_cast<size_t>(Index1));
  SetPosHint(static_cast<size_t>(Index2));
  FByBaseValid = false;
  FIndexValid = false;
}

IPtr<IWSDLType> TWSDLTypes::GetType(int Index) {
  CheckIndex(Index, FItems.size());
  return FItems[Index];
}

// True means that each type's FPosHint equals its index in the list; false means that foreign or
// shared types rule this out.
bool TWSDLTypes::PreparePositions() {
  if (FForeign > 0 || FShared > 0) return false;
  if (!FPosHintsValid) {
    for (size_t i = 0; i < FRaw.size(); ++i) FRaw[i]->FPosHint = static_cast<uint32_t>(i);
    FPosHintsValid = true;
  }
  return true;
}

// Order[p] is the old index of the type that goes to position p: A B C with {2, 0, 1} becomes C A
// B. Each index must occur exactly once, because the items are moved out of the old array.
void TWSDLTypes::Reorder(const std::vector<size_t>& Order) {
  if (Order.size() != FItems.size()) throw rtl::EListError("List reorder of a different size");
  IWSDLTypeArray Items(FItems.size());
  std::vector<TWSDLType*> Raw(FRaw.size());
  for (size_t p = 0; p < Order.size(); ++p) {
    CheckIndex(static_cast<int>(Order[p]), FItems.size());
    Items[p] = std::move(FItems[Order[p]]);
    Raw[p] = FRaw[Order[p]];
  }
  FItems.swap(Items);
  FRaw.swap(Raw);
  for (size_t p = 0; p < FRaw.size(); ++p)
    SetPosHint(p);
  FByBaseValid = false;
  FIndexValid = false;
}

// ---- TWSDLPortTypes ----

void TWSDLPortTypes::SetSelected(bool Value) {
  FSelected = Value;
  for (const auto& P : FPortTypes) P->SetSelected(Value);
}

// ---- TProcessedTracker ----

bool TProcessedTracker::ProcessedAlready(const std::string& Location) {
  // Locations that differ only in the case of ASCII letters count as the same one.
  return std::any_of(FList.begin(), FList.end(), [&](const std::string& L) { return SameTextAscii(L, Location); });
}

const std::string& TProcessedTracker::GetItem(int Index) {
  CheckIndex(Index, FList.size());
  return FList[Index];
}

// ---- constructors ----

IPtr<IWSDLPart> NewWSDLPart(const std::string& Name, PartType Kind, const IPtr<IWSDLType>& DataType,
                            const std::string& Namespace) {
  auto* P = new TWSDLPart(Name, Namespace);
  IPtr<IWSDLPart> Result(P);
  P->SetPartType(Kind);
  P->SetDataType(DataType);
  return Result;
}

IPtr<IWSDLOperation> NewWSDLOperation(const std::string& Name) {
  return IPtr<IWSDLOperation>(new TWSDLOperation(Name));
}

IPtr<IWSDLPortType> NewWSDLPortType(const std::string& Name, const std::string& Namespace) {
  return IPtr<IWSDLPortType>(new TWSDLPortType(Name, Namespace));
}

IPtr<IWSDLType> NewWSDLType(const std::string& Name, const std::string& Namespace, WSDLTypeKind Kind,
                            TXMLItemInfo Info) {
  // The new type belongs to no list yet, so setting its kind notifies nobody; AddType enters it
  // later with the values it has by then.
  IPtr<IWSDLType> Result(new TWSDLType(Name, Namespace, Info));
  Result->SetDataKind(Kind);
  return Result;
}

IPtr<IWSDLTypes> NewWSDLTypes() { return IPtr<IWSDLTypes>(new TWSDLTypes); }
IPtr<IWSDLPortTypes> NewWSDLPortTypes() { return IPtr<IWSDLPortTypes>(new TWSDLPortTypes); }
IPtr<IProcessedTracker> NewProcessedTracker() { return IPtr<IProcessedTracker>(new TProcessedTracker); }

}  // namespace svcdesign
