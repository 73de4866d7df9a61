#include "svcdesign/engine/WSDLImpPostProcess.h"
#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/WSDLImpConst.h"
#include "svcdesign/engine/WSDLImpModel.h"

namespace svcdesign {

namespace {

bool IsKind(const IPtr<IWSDLType>& T, WSDLTypeKind Kind) { return T && T->GetDataKind() == Kind; }

// Step 1 of MungeTypes: a pure collection becomes an array of its element
// type (or of an alias named after the element) unless it has to stay a class.
void MungePureCollections(const IPtr<IWSDLTypes>& Types, TImporterFlags ImporterFlags) {
  // Aliases made on the way are appended, and not visited.
  const size_t Count = Types->GetTypes().size();
  for (size_t k = 0; k < Count; ++k) {
    const IPtr<IWSDLType> T = Types->GetTypes()[k];
    if (!IsPureCollection(T)) continue;
    IPtr<IWSDLPart> M = T->GetMembers().front();
    IPtr<IWSDLType> I = M->GetDataType();
    // A member whose type never resolved gives no array to make.
    if (!I) continue;
    const bool NamesDiffer = M->GetName() != I->GetName();
    if (Global_WSDLGenFlags.Contains(wfMapArraysToClasses) || T->GetBaseType() ||
        (ImporterFlags.Contains(ifWriterHasWeakAliases) && NamesDiffer)) {
      M->SetPartType(pDefaultArray);
      continue;
    }
    if (NamesDiffer) I = Types->FindAliasType(I, M->GetName(), T->GetNamespace());
    T->SetDataKind(wtArray);
    T->SetBaseType(I);
    T->SetDimensions(1);
    T->SetMembers({});
  }
}

// Step 2: aliases of classes become classes, in whole passes until nothing
// changes (an alias of an alias of a class changes in the next pass).
void MungeClassAliases(const IPtr<IWSDLTypes>& Types) {
  bool Changed = true;
  while (Changed) {
    Changed = false;
    for (const auto& T : Types->GetTypes()) {
      if (!IsKind(T, wtAlias)) continue;
      IPtr<IWSDLType> Base = T->GetBaseType();
      if (!IsKind(Base, wtClass)) continue;
      T->SetDataKind(wtClass);
      Changed = true;
      const WSDLTypeFlag Flag = T->GetTypeFlag();
      if (Flag != wfFault && Flag != wfHeader) continue;

      // The chain of classes below T.  B ends as the last class without a
      // base or as the first type that is not a class.  A base chain that
      // comes back to a type already seen ends there, as if it had no base.
      IWSDLTypeArray Chain;
      std::unordered_set<IWSDLType*> Seen{T.get()};
      IPtr<IWSDLType> B = Base;
      while (IsKind(B, wtClass)) {
        Chain.push_back(B);
        Seen.insert(B.get());
        IPtr<IWSDLType> Next = B->GetBaseType();
        if (!Next || Seen.count(Next.get())) break;
        B = Next;
      }
      if (Flag == wfHeader && B->GetTypeFlag() == wfNone) B->SetTypeFlag(wfHeader);
      if (Flag == wfFault) {
        // Flattened: the root class's members first, the nearest base's last.
        std::string Names;
        for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
          if (!Names.empty()) Names += ", ";
          Names += (*It)->GetName();
          // The chain never holds T (it is seen first), so its lists are not T's.
          for (const auto& M : (*It)->GetMembers()) T->AddMember(M->Clone());
        }
        T->SetBaseType(nullptr);
        T->AddDocumentation(rtl::Format(SBaseTypes, {Names}));
      }
    }
  }
}

// Step 3: an unbounded member or part gets an array type.
void ArrayOfUnbounded(const IPtr<IWSDLTypes>& Types, const IPtr<IWSDLPart>& Part, bool Inline) {
  if (!Part->GetPartFlags().Contains(pfUnbounded)) return;
  IPtr<IWSDLType> D = Part->GetDataType();
  if (!D || D->GetXMLInfo().Contains(xtiFakeUnboundedType)) return;
  IPtr<IWSDLType> A = Types->FindArrayType(D, Inline);
  A->SetUsed(D->IsUsed());
  Part->SetDataType(A);
}

}  // namespace

bool IsPureCollection(const IPtr<IWSDLType>& Type) {
  if (!IsKind(Type, wtClass)) return false;
  const IWSDLPartArray& Members = Type->GetMembers();
  return Members.size() == 1 && Members.front()->GetPartFlags().Contains(pfUnbounded);
}

void MungeTypes(const IPtr<IWSDLTypes>& Types, const IPtr<IWSDLPortTypes>& PortTypes, TImporterFlags ImporterFlags) {
  if (!Types) return;
  MungePureCollections(Types, ImporterFlags);
  if (Global_WSDLGenFlags.Contains(wfStrongClassAliases)) MungeClassAliases(Types);
  // Array types made on the way are appended, and not visited.
  const size_t Count = Types->GetTypes().size();
  for (size_t k = 0; k < Count; ++k) {
    const IPtr<IWSDLType> T = Types->GetTypes()[k];
    if (!IsKind(T, wtClass)) continue;
    for (const auto& M : T->GetMembers()) ArrayOfUnbounded(Types, M, false);
  }
  if (!PortTypes) return;
  for (const auto& PT : PortTypes->GetPortTypes())
    for (const auto& Op : PT->GetOperations())
      for (const auto& P : Op->GetParts()) ArrayOfUnbounded(Types, P, true);
}

void MarkTypes(const IPtr<IWSDLPortTypes>& PortTypes) {
  if (!PortTypes) return;
  auto Mark = [](const IWSDLPartArray& Parts) {
    for (const auto& P : Parts)
      if (IPtr<IWSDLType> D = P->GetDataType()) D->SetUsed(true);
  };
  for (const auto& PT : PortTypes->GetPortTypes())
    for (const auto& Op : PT->GetOperations()) {
      Mark(Op->GetParts());
      Mark(Op->GetHeaders());
      Mark(Op->GetFaults());
    }
}

namespace {

// A class that extends itself, directly or through others, can be written in
// no language: the class whose base closes the loop loses its base, with a
// warning. Each type's base chain is walked once.
void BreakDerivationCycles(const IWSDLTypeArray& Types, const TAddWarningFunc& AddWarning) {
  enum : char { Unseen, OnPath, Done };
  std::unordered_map<IWSDLType*, char> State;
  State.reserve(Types.size() * 2);
  std::vector<IWSDLType*> Path;
  for (const IPtr<IWSDLType>& Start : Types) {
    Path.clear();
    IWSDLType* T = Start.get();
    while (T && T->GetDataKind() == wtClass && State[T] == Unseen) {
      State[T] = OnPath;
      Path.push_back(T);
      T = T->GetBaseType().get();
    }
    if (T && T->GetDataKind() == wtClass && State[T] == OnPath) {
      IWSDLType* Last = Path.back();
      if (AddWarning) AddWarning(rtl::Format(SCircularDerivation, {Last->GetLangName(), T->GetLangName()}));
      Last->SetBaseType(nullptr);
    }
    for (IWSDLType* P : Path) State[P] = Done;
  }
}

// When the moves at one position run out, the sort follows the furthest
// dependency from the type there until it meets a type that needs nothing
// still unplaced: that one can be placed at once. Answers it, or None when
// the walk comes back to a type it has passed (a real cycle).
template <class TNode, class TFurthest, class TIsSink>
TNode FindPlaceable(TNode Start, TNode None, size_t Count, TFurthest Furthest, TIsSink IsSink) {
  std::unordered_set<TNode> Seen;
  for (TNode X = Start; Seen.size() <= Count; ) {
    if (IsSink(X)) return X;
    const TNode D = Furthest(X);
    if (D == None) return X;
    if (!Seen.insert(D).second) return None;
    X = D;
  }
  return None;
}

}  // namespace

void SortTypesStepwise(const IPtr<IWSDLTypes>& Types, const TSkipTypeFunc& SkipType, const TAddWarningFunc& AddWarning) {
  if (!Types) return;
  const int N = static_cast<int>(Types->GetTypes().size());
  if (N < 2) return;
  BreakDerivationCycles(Types->GetTypes(), AddWarning);

  // 1. Unused types go to the end.
  for (int i = 0; i <= N - 2; ++i)
    if (!Types->GetType(i)->IsUsed()) Types->Move(i, N - 1);

  // 2. Move each type behind what it needs; give up on a position after more
  // than N moves (a dependency cycle).
  int i = 0, c = 0, a = -1;
  IPtr<IWSDLType> Anchor;
  // The furthest position of what the type at P needs that is not placed
  // yet; -1 for none.
  auto Furthest = [&](int P) {
    IPtr<IWSDLType> T = Types->GetType(P);
    int d = -1;
    auto Need = [&](const IPtr<IWSDLType>& D) {
      if (!D) return;
      const int Q = Types->IndexOf(D);
      if (Q >= i && Q != P) d = std::max(d, Q);
    };
    switch (T->GetDataKind()) {
      case wtAlias: Need(T->GetBaseType()); break;
      case wtArray:
        if (IPtr<IWSDLType> B = T->GetBaseType(); B && B->GetDataKind() != wtClass) Need(B);
        break;
      case wtClass:
        for (const auto& M : T->GetMembers()) {
          IPtr<IWSDLType> D = M->GetDataType();
          if (D && D->GetDataKind() != wtClass) Need(D);
        }
        Need(T->GetBaseType());
        break;
      default: break;
    }
    return d;
  };
  while (i < N) {
    if (c > N) {
      // A long chain declared the wrong way round, or a cycle.
      const int P = FindPlaceable(i, -1, static_cast<size_t>(N), Furthest,
                                  [&](int X) { return SkipType && SkipType(Types->GetType(X)); });
      if (P >= 0)
        Types->Move(P, i);
      else if (AddWarning)
        AddWarning(rtl::Format(SUnableToSortType, {Anchor->GetLangName()}));
      ++i;
      if (i >= N) break;
    }
    if (i > a) {
      a = i;
      c = 0;
      Anchor = Types->GetType(i);
    }
    IPtr<IWSDLType> T = Types->GetType(i);
    if (SkipType && SkipType(T)) {
      ++i;
      continue;
    }
    const int d = Furthest(i);
    if (d > i)
      Types->Move(i, d);
    else
      ++i;
    ++c;
  }
}


namespace {

// The sort below replays the stepwise sort on a linked list.  Positions
// before the current one never change again, and a move always takes the
// current type to just behind its furthest dependency, so a list with order
// labels answers "is it further on" and "put it behind that one" in constant
// time, where the list of types needed a shift and a position scan.
class TSortList {
public:
  explicit TSortList(size_t Count) : FNext(Count, None), FPrev(Count, None), FLabel(Count, 0), FPlaced(Count, 0) {}

  static constexpr size_t None = static_cast<size_t>(-1);

  // Builds the list in the given order.
  void Assign(const std::vector<size_t>& Order) {
    FHead = None;
    size_t Last = None;
    for (size_t Node : Order) {
      FPrev[Node] = Last;
      FNext[Node] = None;
      if (Last == None)
        FHead = Node;
      else
        FNext[Last] = Node;
      Last = Node;
    }
    FTail = Last;
    Relabel();
  }
  size_t Head() const { return FHead; }
  bool Placed(size_t Node) const { return FPlaced[Node] != 0; }
  uint64_t Label(size_t Node) const { return FLabel[Node]; }

  // The head keeps its position for good.
  size_t PlaceHead() {
    const size_t Node = FHead;
    FPlaced[Node] = 1;
    Unlink(Node);
    return Node;
  }
  // Any node keeps the next position for good; the others keep their order.
  size_t PlaceNode(size_t Node) {
    FPlaced[Node] = 1;
    Unlink(Node);
    return Node;
  }
  // Moves the head to just behind After (a node further on).
  void MoveHeadBehind(size_t After) {
    const size_t Node = FHead;
    Unlink(Node);
    const size_t Next = FNext[After];
    FPrev[Node] = After;
    FNext[Node] = Next;
    FNext[After] = Node;
    if (Next == None)
      FTail = Node;
    else
      FPrev[Next] = Node;
    const uint64_t Low = FLabel[After];
    const uint64_t High = Next == None ? UINT64_MAX : FLabel[Next];
    if (High - Low < 2) {
      Relabel();
    } else {
      FLabel[Node] = Low + (High - Low) / 2;
    }
  }

private:
  void Unlink(size_t Node) {
    const size_t P = FPrev[Node], N = FNext[Node];
    if (P == None)
      FHead = N;
    else
      FNext[P] = N;
    if (N == None)
      FTail = P;
    else
      FPrev[N] = P;
    FPrev[Node] = FNext[Node] = None;
  }
  // Spreads the labels of the nodes still in the list evenly.
  void Relabel() {
    size_t Count = 0;
    for (size_t N = FHead; N != None; N = FNext[N]) ++Count;
    const uint64_t Step = UINT64_MAX / (Count + 2);
    uint64_t L = Step;
    for (size_t N = FHead; N != None; N = FNext[N], L += Step) FLabel[N] = L;
  }

  std::vector<size_t> FNext, FPrev;
  std::vector<uint64_t> FLabel;
  std::vector<char> FPlaced;
  size_t FHead = None, FTail = None;
};

}  // namespace

void SortTypes(const IPtr<IWSDLTypes>& Types, const TSkipTypeFunc& SkipType, const TAddWarningFunc& AddWarning) {
  if (!Types) return;
  // The list itself: it does not change before the reorder at the end.
  const IWSDLTypeArray& Initial = Types->GetTypes();
  const size_t N = Initial.size();
  if (N < 2) return;
  BreakDerivationCycles(Initial, AddWarning);
  // Nodes are the initial positions.  A type listed twice makes "the
  // position of a type" ambiguous: such a list takes the stepwise sort.
  // Our own list, holding only its own types, tells each type's position
  // itself; any other list gets a map.
  auto* Own = dynamic_cast<TWSDLTypes*>(Types.get());
  const bool ByPosition = Own && Own->PreparePositions();
  std::unordered_map<IWSDLType*, size_t> NodeOf;
  if (!ByPosition) {
    NodeOf.reserve(N * 2);
    for (size_t k = 0; k < N; ++k)
      if (!NodeOf.emplace(Initial[k].get(), k).second) return SortTypesStepwise(Types, SkipType, AddWarning);
  }

  // 1. Unused types go to the end: the type at i that is unused goes behind
  // the rest, and the one that takes its place keeps position i unexamined.
  std::vector<size_t> Order;
  Order.reserve(N);
  {
    std::deque<size_t> Rest;
    for (size_t k = 0; k < N; ++k) Rest.push_back(k);
    for (size_t i = 0; i + 1 < N; ++i) {
      const size_t X = Rest.front();
      Rest.pop_front();
      if (!Initial[X]->IsUsed()) {
        Rest.push_back(X);
        Order.push_back(Rest.front());
        Rest.pop_front();
      } else {
        Order.push_back(X);
      }
    }
    Order.push_back(Rest.front());
  }

  // 2. Move each type behind what it needs; give up on a position after more
  // than N moves (a dependency cycle).
  TSortList L(N);
  L.Assign(Order);
  std::vector<size_t> Final;
  Final.reserve(N);
  // What each node needs, as nodes, gathered once: a type is looked at again
  // each time the sort comes back to it, and its members lie all over memory.
  std::vector<size_t> NeedStart(N + 1), Needs;
  Needs.reserve(N * 2);
  {
    auto Need = [&](const IPtr<IWSDLType>& D) {
      if (!D) return;
      if (ByPosition) {
        const int P = Own->PositionOf(D.get());
        if (P >= 0) Needs.push_back(static_cast<size_t>(P));
      } else if (auto It = NodeOf.find(D.get()); It != NodeOf.end()) {
        Needs.push_back(It->second);
      }
    };
    for (size_t k = 0; k < N; ++k) {
      NeedStart[k] = Needs.size();
      const IPtr<IWSDLType>& T = Initial[k];
      switch (T->GetDataKind()) {
        case wtAlias: Need(T->GetBaseType()); break;
        case wtArray:
          if (const IPtr<IWSDLType>& B = T->GetBaseType(); B && B->GetDataKind() != wtClass) Need(B);
          break;
        case wtClass:
          for (const auto& M : T->GetMembers()) {
            const IPtr<IWSDLType>& D = M->GetDataType();
            if (D && D->GetDataKind() != wtClass) Need(D);
          }
          Need(T->GetBaseType());
          break;
        default: break;
      }
    }
    NeedStart[N] = Needs.size();
  }
  // The furthest of what a node needs that is not placed yet, if any.
  auto FurthestOf = [&](size_t Of) {
    size_t Furthest = TSortList::None;
    for (size_t k = NeedStart[Of]; k < NeedStart[Of + 1]; ++k) {
      const size_t Node = Needs[k];
      if (Node == Of || L.Placed(Node)) continue;
      if (Furthest == TSortList::None || L.Label(Node) > L.Label(Furthest)) Furthest = Node;
    }
    return Furthest;
  };
  // Whether a node is skipped, asked once per node: the sort comes back to a
  // type many times.
  std::vector<char> Skip(N, 0);  // 0 not asked yet, 1 kept, 2 skipped
  auto Skipped = [&](size_t X) {
    if (!Skip[X]) Skip[X] = SkipType && SkipType(Initial[X]) ? 2 : 1;
    return Skip[X] == 2;
  };
  size_t i = 0, c = 0;
  bool AnchorSet = false;
  size_t a = 0;
  IWSDLType* Anchor = nullptr;
  while (i < N) {
    if (c > N) {
      // A long chain declared the wrong way round, or a cycle.
      const size_t P = FindPlaceable(L.Head(), TSortList::None, N, FurthestOf,
                                     Skipped);
      if (P != TSortList::None) {
        Final.push_back(L.PlaceNode(P));
      } else {
        if (AddWarning) AddWarning(rtl::Format(SUnableToSortType, {Anchor->GetLangName()}));
        Final.push_back(L.PlaceHead());
      }
      ++i;
      if (i >= N) break;
    }
    const size_t Head = L.Head();
    const IPtr<IWSDLType>& T = Initial[Head];
    if (!AnchorSet || i > a) {
      AnchorSet = true;
      a = i;
      c = 0;
      Anchor = T.get();
    }
    if (Skipped(Head)) {
      Final.push_back(L.PlaceHead());
      ++i;
      continue;
    }
    const size_t Furthest = FurthestOf(Head);
    if (Furthest != TSortList::None) {
      L.MoveHeadBehind(Furthest);
    } else {
      Final.push_back(L.PlaceHead());
      ++i;
    }
    ++c;
  }

  if (ByPosition) return Own->Reorder(Final);
  // Put the list in that order, one exchange per position.
  std::vector<size_t> At(N), Pos(N);
  for (size_t k = 0; k < N; ++k) At[k] = Pos[k] = k;
  for (size_t p = 0; p < N; ++p) {
    const size_t Want = Final[p];
    const size_t Cur = Pos[Want];
    if (Cur == p) continue;
    Types->Exchange(static_cast<int>(p), static_cast<int>(Cur));
    const size_t Displaced = At[p];
    At[Cur] = Displaced;
    Pos[Displaced] = Cur;
    At[p] = Want;
    Pos[Want] = p;
  }
}

}  // namespace svcdesign
