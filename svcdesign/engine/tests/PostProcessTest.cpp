/*
 * Tests of the steps that turn imported WSDL types into a form the writers can declare. A test
 * builds a small type list in a Model, runs MungeTypes, MarkTypes or one of the two sorts over it,
 * and then inspects the same type objects, which are changed in place. Munging reads its options
 * both from the importer flags passed in and from the global generator flags, so the flags have to
 * be set before Munge is called. The sort tests depend on the order in which types enter the list,
 * and on which of them are marked used before the sort.
 */
#include <gtest/gtest.h>
#include <functional>
#include "svcdesign/engine/WSDLImpModel.h"
#include "svcdesign/engine/WSDLImpPostProcess.h"

using namespace svcdesign;

namespace {

const char* const NS = "urn:a";

// Copies the global generator flags when made and puts them back when destroyed. A test can then
// add or remove flags freely without changing what later tests start from.
struct FlagsGuard {
  TWSDLGenFlags Saved = Global_WSDLGenFlags;
  ~FlagsGuard() { Global_WSDLGenFlags = Saved; }
};

// A small model built in code; types are cleaned up at the end, as the
// importer does.
struct Model {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLPortTypes> PortTypes = NewWSDLPortTypes();
  std::vector<std::string> Warnings;
  // Ties flag changes to the life of the Model. Where a test makes a Model inside a loop, each
  // round therefore starts from the flags that were set before the test.
  FlagsGuard Guard;

  // Reaches only the types that are in the list at the end. A type made with NewWSDLType comes
  // under this once the test has passed it to AddType.
  ~Model() {
    for (const auto& T : Types->GetTypes()) T->Cleanup();
  }
  // The order of calls sets the order of the list, which the sort tests rely on. In a nested call
  // the inner type is made first, so it stands ahead of the type that uses it as a base.
  IPtr<IWSDLType> Type(const std::string& Name, WSDLTypeKind Kind, const IPtr<IWSDLType>& Base = nullptr) {
    IPtr<IWSDLType> T = Types->NewType(Name, NS, {xtiGlobal});
    T->SetDataKind(Kind);
    T->SetBaseType(Base);
    return T;
  }
  // The part starts as pUnknown, so a later pDefaultArray can only have come from the code under
  // test. DataType may be null.
  IPtr<IWSDLPart> Member(const IPtr<IWSDLType>& Owner, const std::string& Name, const IPtr<IWSDLType>& DataType,
                         TPartFlag Flags = {}) {
    IPtr<IWSDLPart> P = NewWSDLPart(Name, pUnknown, DataType);
    P->SetPartFlags(Flags);
    Owner->AddMember(P);
    return P;
  }
  // The first call makes the one port type "Svc"; later calls add their operation to that same
  // port type.
  IPtr<IWSDLOperation> Operation(const std::string& Name) {
    if (PortTypes->GetPortTypes().empty()) PortTypes->AddPortType(NewWSDLPortType("Svc", NS));
    IPtr<IWSDLOperation> Op = NewWSDLOperation(Name);
    PortTypes->GetPortTypes().front()->AddOperation(Op);
    return Op;
  }
  void Munge(TImporterFlags Flags = {}) { MungeTypes(Types, PortTypes, Flags); }
  // Warnings are gathered in the Model, so a test can require that there are none or compare their
  // exact text. A null Skip leaves no type out of the sort.
  void Sort(TSkipTypeFunc Skip = nullptr) {
    SortTypes(Types, Skip, [this](const std::string& W) { Warnings.push_back(W); });
  }
  // Gives the list as names parted by single blanks, such as "B D A", so that a whole order can be
  // compared in one check.
  std::string Order() {
    std::string S;
    for (const auto& T : Types->GetTypes()) S += (S.empty() ? "" : " ") + T->GetName();
    return S;
  }
};

std::string MemberNames(const IPtr<IWSDLType>& T) {
  std::string S;
  for (const auto& M : T->GetMembers()) S += (S.empty() ? "" : ",") + M->GetName();
  return S;
}

}  // namespace

TEST(PostProcessPureCollection, ArrayOrClassByNamesAndWriterFlags) {
  // A pure collection is a class whose single member is unbounded. SameNames tells whether that
  // member is called like its own type, "Item", or "entry"; BecomesArray is the expected outcome.
  struct Case {
    const char* What;
    bool SameNames;
    TImporterFlags Flags;
    bool MapArraysToClasses;
    bool HasBase;
    bool BecomesArray;
  };
  const Case Cases[] = {
      {"same names, Pascal writer", true, {ifWriterHasOutParams}, false, false, true},
      {"same names, C++ writer", true, {ifWriterHasWeakAliases}, false, false, true},
      {"names differ, Pascal writer", false, {ifWriterHasOutParams}, false, false, true},
      {"names differ, C++ writer", false, {ifWriterHasWeakAliases}, false, false, false},
      {"arrays mapped to classes", true, {}, true, false, false},
      {"collection with a base", true, {}, false, true, false},
  };
  for (const auto& C : Cases) {
    Model M;
    // Keep the element alias an alias (step 2 would make an alias of a class a class).
    Global_WSDLGenFlags -= wfStrongClassAliases;
    // The flag is set or cleared explicitly in both branches, so no case depends on what the
    // global default happens to be.
    if (C.MapArraysToClasses)
      Global_WSDLGenFlags += wfMapArraysToClasses;
    else
      Global_WSDLGenFlags -= wfMapArraysToClasses;
    IPtr<IWSDLType> Item = M.Type("Item", wtClass);
    IPtr<IWSDLType> List = M.Type("ItemList", wtClass, C.HasBase ? M.Type("Base", wtClass) : nullptr);
    IPtr<IWSDLPart> Elem = M.Member(List, C.SameNames ? "Item" : "entry", Item, {pfUnbounded});
    M.Munge(C.Flags);
    if (!C.BecomesArray) {
      EXPECT_EQ(List->GetDataKind(), wtClass) << C.What;
      // A collection that stays a class keeps its member, but the member's part type still changes
      // from pUnknown to pDefaultArray.
      EXPECT_EQ(Elem->GetPartType(), pDefaultArray) << C.What;
      ASSERT_EQ(List->GetMembers().size(), 1u) << C.What;
      continue;
    }
    EXPECT_EQ(List->GetDataKind(), wtArray) << C.What;
    EXPECT_EQ(List->GetDimensions(), 1) << C.What;
    // The element is now expressed by the array's base type, so the member has to be gone or it
    // would be declared twice.
    EXPECT_TRUE(List->GetMembers().empty()) << C.What;
    IPtr<IWSDLType> ArrayOf = List->GetBaseType();
    if (C.SameNames) {
      // Member "Item" of type "Item" needs no extra name: the array is built directly on the item
      // type.
      EXPECT_EQ(ArrayOf, Item) << C.What;
    } else {
      // An alias named after the element, in the collection's namespace.
      ASSERT_TRUE(ArrayOf) << C.What;
      // Here ItemList becomes an array of "entry", and "entry" is an alias of Item, so the element
      // name from the schema is not lost.
      EXPECT_EQ(ArrayOf->GetName(), "entry");
      EXPECT_EQ(ArrayOf->GetDataKind(), wtAlias);
      EXPECT_EQ(ArrayOf->GetBaseType(), Item);
    }
  }
}

// An unbounded member without a data type gives nothing to build an array on. The class, its
// member and the part type must come through munging unchanged, with no null base followed.
TEST(PostProcessPureCollection, MemberWithoutTypeIsLeftAlone) {
  Model M;
  IPtr<IWSDLType> List = M.Type("List", wtClass);
  IPtr<IWSDLPart> Elem = M.Member(List, "entry", nullptr, {pfUnbounded});
  M.Munge();
  EXPECT_EQ(List->GetDataKind(), wtClass);
  EXPECT_EQ(List->GetMembers().size(), 1u);
  EXPECT_EQ(Elem->GetPartType(), pUnknown);
  EXPECT_EQ(Elem->GetDataType(), nullptr);
}

TEST(PostProcessClassAliases, ChainOfAliasesBecomesClassesOnlyWithOption) {
  for (bool Strong : {true, false}) {
    Model M;
    if (Strong)
      Global_WSDLGenFlags += wfStrongClassAliases;
    else
      Global_WSDLGenFlags -= wfStrongClassAliases;
    // Listed before what they alias, so the outer alias changes a pass later.
    IPtr<IWSDLType> A = M.Type("A", wtAlias);
    IPtr<IWSDLType> B = M.Type("B", wtAlias);
    IPtr<IWSDLType> C = M.Type("C", wtClass);
    // The bases are attached after the three types exist, which is what allows the list order A,
    // B, C although A needs B and B needs C.
    A->SetBaseType(B);
    B->SetBaseType(C);
    // An alias of something that is not a class has to stay an alias with the option on as well as
    // off.
    IPtr<IWSDLType> ToSimple = M.Type("S", wtAlias, M.Type("string", wtNotDefined));
    M.Munge();
    const WSDLTypeKind Expected = Strong ? wtClass : wtAlias;
    EXPECT_EQ(A->GetDataKind(), Expected);
    EXPECT_EQ(B->GetDataKind(), Expected);
    EXPECT_EQ(A->GetBaseType(), B);  // the base stays
    EXPECT_EQ(ToSimple->GetDataKind(), wtAlias);
  }
}

TEST(PostProcessClassAliases, FaultAliasIsFlattenedRootMembersFirst) {
  Model M;
  Global_WSDLGenFlags += wfStrongClassAliases;
  IPtr<IWSDLType> Str = M.Type("string", wtNotDefined);
  IPtr<IWSDLType> D = M.Type("D", wtClass);
  // F will alias E, which derives from D. Flattening has to collect from both levels, starting at
  // the root: d1 and d2 from D, then e1 from E.
  IPtr<IWSDLType> E = M.Type("E", wtClass, D);
  M.Member(D, "d1", Str);
  M.Member(D, "d2", Str);
  M.Member(E, "e1", Str);
  IPtr<IWSDLType> F = M.Type("F", wtAlias, E);
  F->SetTypeFlag(wfFault);
  M.Munge();
  EXPECT_EQ(F->GetDataKind(), wtClass);
  // The members now sit in F itself. A base left in place would bring d1, d2 and e1 in a second
  // time.
  EXPECT_EQ(F->GetBaseType(), nullptr);
  EXPECT_EQ(MemberNames(F), "d1,d2,e1");
  // The dropped base chain survives only as this documentation line, written in the same
  // root-first order as the members.
  EXPECT_EQ(F->GetDocumentation(), ArrayOfString{"Base Types: D, E"});
  // Copies, not the base classes' own parts.
  EXPECT_NE(F->GetMembers()[0], D->GetMembers()[0]);
  // Flattening must not take the parts away from D, which is still a class in its own right.
  EXPECT_EQ(MemberNames(D), "d1,d2");
}

TEST(PostProcessClassAliases, FaultAliasOverBaseCycleEnds) {
  Model M;
  Global_WSDLGenFlags += wfStrongClassAliases;
  IPtr<IWSDLType> Str = M.Type("string", wtNotDefined);
  IPtr<IWSDLType> D = M.Type("D", wtClass);
  IPtr<IWSDLType> E = M.Type("E", wtClass, D);
  // Closes the ring E, D, E. Starting at E the walk meets D and then E again, where it has to
  // stop; read root first that gives D, E and the members "d1,e1".
  D->SetBaseType(E);
  M.Member(D, "d1", Str);
  M.Member(E, "e1", Str);
  IPtr<IWSDLType> F = M.Type("F", wtAlias, E);
  F->SetTypeFlag(wfFault);
  M.Munge();
  // The walk stops at the revisit, as if D had no base.
  EXPECT_EQ(F->GetDataKind(), wtClass);
  EXPECT_EQ(MemberNames(F), "d1,e1");
  EXPECT_EQ(F->GetDocumentation(), ArrayOfString{"Base Types: D, E"});
}

TEST(PostProcessClassAliases, HeaderAliasPassesHeaderFlagToRoot) {
  struct Case {
    WSDLTypeFlag RootFlag;
    WSDLTypeFlag Expected;
  };
  // The root takes wfHeader only when it has no flag yet. A root already marked wfLiteralParam
  // keeps that mark, since a type holds a single flag value here.
  for (const Case C : {Case{wfNone, wfHeader}, Case{wfLiteralParam, wfLiteralParam}}) {
    Model M;
    Global_WSDLGenFlags += wfStrongClassAliases;
    IPtr<IWSDLType> Root = M.Type("C", wtClass);
    Root->SetTypeFlag(C.RootFlag);
    IPtr<IWSDLType> H = M.Type("H", wtAlias, Root);
    H->SetTypeFlag(wfHeader);
    M.Munge();
    EXPECT_EQ(H->GetDataKind(), wtClass);
    EXPECT_EQ(H->GetBaseType(), Root);  // headers are not flattened
    EXPECT_EQ(Root->GetTypeFlag(), C.Expected);
  }
}

TEST(PostProcessUnbounded, MembersGetArraysAndPartsInlineArrays) {
  Model M;
  IPtr<IWSDLType> Item = M.Type("Item", wtClass);
  IPtr<IWSDLType> Order = M.Type("Order", wtClass);
  // The second member keeps Order from being a pure collection, which munging could turn into an
  // array as a whole instead of giving "line" an array type.
  M.Member(Order, "id", M.Type("int", wtNotDefined));
  IPtr<IWSDLPart> Lines = M.Member(Order, "line", Item, {pfUnbounded});
  // Marked by hand, because Munge is what runs here and the test wants to see the mark copied to
  // the array made from Item.
  Item->SetUsed(true);
  IPtr<IWSDLOperation> Op = M.Operation("Put");
  IPtr<IWSDLPart> Param = NewWSDLPart("items", pIn, Item);
  Param->SetPartFlags({pfUnbounded});
  Op->AddPart(Param);
  M.Munge();

  IPtr<IWSDLType> Arr = Lines->GetDataType();
  // Asserted first: if the member still pointed at Item, the checks below would be looking at the
  // wrong type.
  ASSERT_NE(Arr, Item);
  EXPECT_EQ(Arr->GetDataKind(), wtArray);
  EXPECT_EQ(Arr->GetBaseType(), Item);
  EXPECT_TRUE(Arr->IsUsed());  // the item type's use carries over
  IPtr<IWSDLType> Inl = Param->GetDataType();
  // The member and the parameter share one array of Item rather than getting two equal ones. The
  // inline option is therefore set on the type that the member uses as well.
  EXPECT_EQ(Inl, Arr);  // the global array, made inline
  EXPECT_TRUE(Inl->GetSerializationOptions().Contains(xoInlineArrays));
}

TEST(PostProcessMark, UseSpreadsFromOperationsOnly) {
  Model M;
  IPtr<IWSDLType> Base = M.Type("Base", wtClass);
  IPtr<IWSDLType> Req = M.Type("Req", wtClass, Base);
  IPtr<IWSDLType> Inner = M.Type("Inner", wtClass);
  M.Member(Req, "inner", Inner);
  IPtr<IWSDLType> Hdr = M.Type("Hdr", wtClass);
  IPtr<IWSDLType> Lonely = M.Type("Lonely", wtClass);
  IPtr<IWSDLOperation> Op = M.Operation("Do");
  Op->AddPart(NewWSDLPart("req", pIn, Req));
  Op->AddHeader(NewWSDLPart("hdr", pIn, Hdr));
  // Marking starts at the operation's parts and headers and follows base types and member types.
  // From Req it gets to Base and Inner, from the header to Hdr; nothing refers to Lonely.
  MarkTypes(M.PortTypes);
  for (const auto& T : {Base, Req, Inner, Hdr}) EXPECT_TRUE(T->IsUsed()) << T->GetName();
  EXPECT_FALSE(Lonely->IsUsed());
}

TEST(PostProcessSort, DeclarationOrderCases) {
  // Build fills the list in an unsuitable or deliberately debatable order, and Expected is the
  // order after sorting. NewWSDLType makes a type without listing it, so it can serve as a base
  // first and be added behind its user afterwards.
  struct Case {
    const char* What;
    std::function<void(Model&)> Build;
    const char* Expected;
  };
  const Case Cases[] = {
      {"array moved after its enumeration item",
       [](Model& M) {
         // Starts as "Colors Color". The enumeration has to be declared before the array that uses
         // it.
         IPtr<IWSDLType> E = NewWSDLType("Color", NS, wtEnumeration);
         M.Type("Colors", wtArray, E);
         M.Types->AddType(E);
       },
       "Color Colors"},
      {"array of a class stays ahead",
       [](Model& M) {
         // Starts as "Items Item", the same shape as the case above, but a class as the element is
         // no reason to move the array.
         IPtr<IWSDLType> C = NewWSDLType("Item", NS, wtClass);
         M.Type("Items", wtArray, C);
         M.Types->AddType(C);
       },
       "Items Item"},
      {"alias after its base, class after its base",
       [](Model& M) {
         // Starts as "A D B". Both A and D depend on B, so B has to come out ahead of them.
         IPtr<IWSDLType> B = NewWSDLType("B", NS, wtClass);
         M.Type("A", wtAlias, B);
         M.Type("D", wtClass, B);
         M.Types->AddType(B);
       },
       "B D A"},
      {"class after the non-class types of its members",
       [](Model& M) {
         // Starts as "C Peer E". C must go behind the enumeration E; that takes it past Peer too,
         // although a member of class type alone would not move it.
         IPtr<IWSDLType> C = M.Type("C", wtClass);
         IPtr<IWSDLType> Peer = M.Type("Peer", wtClass);
         IPtr<IWSDLType> E = M.Type("E", wtEnumeration);
         C->AddMember(NewWSDLPart("e", pUnknown, E));
         C->AddMember(NewWSDLPart("peer", pUnknown, Peer));
       },
       "Peer E C"},
      {"classes that refer to each other stay",
       [](Model& M) {
         // Neither class can come after the other, so member references between classes must not
         // count as an ordering rule.
         IPtr<IWSDLType> A = M.Type("A", wtClass);
         IPtr<IWSDLType> B = M.Type("B", wtClass);
         A->AddMember(NewWSDLPart("b", pUnknown, B));
         B->AddMember(NewWSDLPart("a", pUnknown, A));
       },
       "A B"},
  };
  for (const auto& C : Cases) {
    Model M;
    C.Build(M);
    // Unused types are moved to the end, which would blur the order being tested, so the whole
    // list is marked used.
    for (const auto& T : M.Types->GetTypes()) T->SetUsed(true);
    M.Sort();
    EXPECT_EQ(M.Order(), C.Expected) << C.What;
    EXPECT_TRUE(M.Warnings.empty()) << C.What;
  }
}

TEST(PostProcessSort, UnusedTypesGoLast) {
  Model M;
  IPtr<IWSDLType> U1 = M.Type("U1", wtClass);
  IPtr<IWSDLType> A = M.Type("A", wtClass);
  IPtr<IWSDLType> U2 = M.Type("U2", wtClass);
  IPtr<IWSDLType> B = M.Type("B", wtClass);
  A->SetUsed(true);
  B->SetTypeFlag(wfFault);  // counts as used
  M.Sort();
  // Starts as "U1 A U2 B". The used ones keep their order, while the unused ones come out
  // reversed, U2 before U1.
  EXPECT_EQ(M.Order(), "A B U2 U1");
}

TEST(PostProcessSort, SkippedTypesAreNotMoved) {
  Model M;
  IPtr<IWSDLType> Base = NewWSDLType("Base", NS, wtClass);
  IPtr<IWSDLType> Alias = M.Type("Alias", wtAlias, Base);
  M.Types->AddType(Base);
  Alias->SetUsed(true);
  // Alias stands ahead of its base and would normally have to move behind it. The skip function
  // exempts it, so the list stays as it was.
  M.Sort([&](const IPtr<IWSDLType>& T) { return T == Alias; });
  EXPECT_EQ(M.Order(), "Alias Base");
}

// Classes that extend themselves cannot be written: the class that closes
// the loop loses its base, with a warning, and the rest sorts as usual.
TEST(PostProcessSort, DerivationCyclesAreBrokenWithAWarning) {
  Model M;
  IPtr<IWSDLType> A = M.Type("A", wtClass);
  IPtr<IWSDLType> B = M.Type("B", wtClass);
  IPtr<IWSDLType> Z = M.Type("Z", wtEnumeration);
  IPtr<IWSDLType> Self = M.Type("Self", wtClass);
  // A and B extend each other and Self extends itself, so both a ring of two and a ring of one are
  // covered.
  A->SetBaseType(B);
  B->SetBaseType(A);
  Self->SetBaseType(Self);
  for (const auto& T : M.Types->GetTypes()) T->SetUsed(true);
  M.Sort();
  EXPECT_EQ(M.Warnings, (std::vector<std::string>{
                            "Type 'B' cannot extend 'A', which derives from it; its base type is dropped",
                            "Type 'Self' cannot extend 'Self', which derives from it; its base type is dropped"}));
  EXPECT_EQ(A->GetBaseType(), B);
  EXPECT_FALSE(B->GetBaseType());
  EXPECT_FALSE(Self->GetBaseType());
  // A still derives from B once the ring is cut at B, so B has to move ahead of A. Z and Self keep
  // their places.
  EXPECT_EQ(M.Order(), "B A Z Self");
}

// Aliases of each other are a cycle no order resolves: given up with one
// warning, and sorting goes on.
TEST(PostProcessSort, AliasCycleIsGivenUpWithOneWarning) {
  Model M;
  IPtr<IWSDLType> A = M.Type("A", wtAlias);
  IPtr<IWSDLType> B = M.Type("B", wtAlias, A);
  IPtr<IWSDLType> Z = M.Type("Z", wtEnumeration);
  A->SetBaseType(B);
  for (const auto& T : M.Types->GetTypes()) T->SetUsed(true);
  M.Sort();
  ASSERT_EQ(M.Warnings.size(), 1u);
  // Which of the two aliases is named depends on where the sort enters the ring, so either text is
  // accepted.
  EXPECT_TRUE(M.Warnings[0] == "Unable to sort type 'A' due to circular reference!" ||
              M.Warnings[0] == "Unable to sort type 'B' due to circular reference!")
      << M.Warnings[0];
  EXPECT_EQ(M.Types->GetTypes().size(), 3u);
  // Z started at index 2 and must still be there: giving up on the ring neither loses types nor
  // disturbs the ones outside it.
  EXPECT_EQ(M.Types->IndexOf(Z), 2);
}

// However deep and in whatever order declared, an acyclic chain is sorted
// without a warning, by both sorts.
TEST(PostProcessSort, DeepChainsDeclaredDerivedFirstAreSorted) {
  for (int Depth : {5, 6, 12, 200}) {
    for (bool Stepwise : {false, true}) {
      Model M;
      std::vector<IPtr<IWSDLType>> Chain(static_cast<size_t>(Depth));
      // Lists the most derived class first, for example T4 T3 T2 T1 T0 at depth 5, so the sort has
      // to reverse the whole chain.
      for (int k = Depth - 1; k >= 0; --k) Chain[static_cast<size_t>(k)] = M.Type("T" + std::to_string(k), wtClass);
      for (int k = 1; k < Depth; ++k) Chain[static_cast<size_t>(k)]->SetBaseType(Chain[static_cast<size_t>(k - 1)]);
      // An alias chain too, and a class whose member needs the alias.
      IPtr<IWSDLType> E = NewWSDLType("E", NS, wtEnumeration);
      IPtr<IWSDLType> A2 = M.Type("A2", wtAlias);
      IPtr<IWSDLType> A1 = M.Type("A1", wtAlias, E);
      A2->SetBaseType(A1);
      M.Types->AddType(E);
      // Makes the last class depend on A2, and through it on A1 and E, which were listed in just
      // the opposite order from the one needed.
      M.Member(Chain.back(), "a", A2);
      for (const auto& T : M.Types->GetTypes()) T->SetUsed(true);
      if (Stepwise)
        SortTypesStepwise(M.Types, nullptr, [&](const std::string& W) { M.Warnings.push_back(W); });
      else
        M.Sort();
      // The streamed text is evaluated only when the check fails, so front() is reached only with
      // at least one warning present.
      EXPECT_TRUE(M.Warnings.empty()) << Depth << (Stepwise ? " stepwise: " : ": ") << M.Warnings.front();
      // Checks the rule itself rather than one fixed order, since several orders are valid and the
      // two sorts need not agree on one.
      for (const auto& T : M.Types->GetTypes()) {
        const int At = M.Types->IndexOf(T);
        if (T->GetBaseType() && T->GetDataKind() != wtArray) {
          EXPECT_LT(M.Types->IndexOf(T->GetBaseType()), At) << Depth << ": " << T->GetName();
        }
        for (const auto& Mb : T->GetMembers()) EXPECT_LT(M.Types->IndexOf(Mb->GetDataType()), At) << T->GetName();
      }
    }
  }
}
