#include "svcdesign/engine/WSDLImpPostProcess.h"
#include <algorithm>
#include <unordered_set>
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/WSDLImpConst.h"

namespace svcdesign {

namespace {

bool IsKind(const IPtr<IWSDLType>& T, WSDLTypeKind Kind) { return T && T->GetDataKind() == Kind; }

// Step 1 of MungeTypes: a pure collection becomes an array of its element
// type (or of an alias named after the element) unless it has to stay a class.
void MungePureCollections(const IPtr<IWSDLTypes>& Types, TImporterFlags ImporterFlags) {
  for (const auto& T : Types->GetTypes()) {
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
  IWSDLPartArray Members = Type->GetMembers();
  return Members.size() == 1 && Members.front()->GetPartFlags().Contains(pfUnbounded);
}

void MungeTypes(const IPtr<IWSDLTypes>& Types, const IPtr<IWSDLPortTypes>& PortTypes, TImporterFlags ImporterFlags) {
  if (!Types) return;
  MungePureCollections(Types, ImporterFlags);
  if (Global_WSDLGenFlags.Contains(wfStrongClassAliases)) MungeClassAliases(Types);
  for (const auto& T : Types->GetTypes()) {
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

void SortTypes(const IPtr<IWSDLTypes>& Types, const TSkipTypeFunc& SkipType, const TAddWarningFunc& AddWarning) {
  if (!Types) return;
  const int N = static_cast<int>(Types->GetTypes().size());
  if (N < 2) return;

  // 1. Unused types go to the end.
  for (int i = 0; i <= N - 2; ++i)
    if (!Types->GetType(i)->IsUsed()) Types->Move(i, N - 1);

  // 2. Move each type behind what it needs; give up on a position after more
  // than N moves (a dependency cycle).
  int i = 0, c = 0, a = -1;
  IPtr<IWSDLType> Anchor;
  while (i < N) {
    if (c > N) {
      if (AddWarning) AddWarning(rtl::Format(SUnableToSortType, {Anchor->GetLangName()}));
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
    int d = -1;
    switch (T->GetDataKind()) {
      case wtAlias:
        if (IPtr<IWSDLType> B = T->GetBaseType()) d = Types->IndexOf(B);
        break;
      case wtArray:
        if (IPtr<IWSDLType> B = T->GetBaseType(); B && B->GetDataKind() != wtClass) d = Types->IndexOf(B);
        break;
      case wtClass: {
        d = i;
        for (const auto& M : T->GetMembers()) {
          IPtr<IWSDLType> D = M->GetDataType();
          if (D && D->GetDataKind() != wtClass) d = std::max(d, Types->IndexOf(D));
        }
        if (IPtr<IWSDLType> B = T->GetBaseType()) d = std::max(d, Types->IndexOf(B));
        break;
      }
      default:
        break;
    }
    if (d > i)
      Types->Move(i, d);
    else
      ++i;
    ++c;
  }
}

}  // namespace svcdesign
