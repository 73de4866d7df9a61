/*
 * Exercises the in-memory WSDL model: parts, types and their list, operations, port types and a
 * few helpers beside them. The tests build small object graphs, mostly through the NewWSDL
 * factories and the NewType and Find methods of a type list, and check what the interfaces answer
 * afterwards. Two globals are shared: Global_WSDLGenFlags, which steers how NewType works, so a
 * test that changes it holds a FlagsGuard, and gLiveTypes, which counts objects in the cleanup
 * test. Objects are held by counted references, so a test that links types into a ring ends by
 * calling Cleanup on them to break it.
 */
#include <gtest/gtest.h>
#include "platform/rtl/SysUtils.h"
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/WSDLImpConst.h"
#include "svcdesign/engine/WSDLImpModel.h"

using namespace svcdesign;

namespace {

const std::string XS(soap::XMLSchemaNameSpace);

// Restores the package-wide options after a test changes them.
struct FlagsGuard {
  // Taken when the guard is constructed, so the guard has to be declared before the test touches
  // the options.
  TWSDLGenFlags Saved = Global_WSDLGenFlags;
  // Runs on every way out of the test, also when a failed ASSERT returns early, so later tests do
  // not inherit the change.
  ~FlagsGuard() { Global_WSDLGenFlags = Saved; }
};

// Counts live model objects through their destructors.
int gLiveTypes = 0;
// The count returns to zero only when the last reference to each object is gone, which makes a
// leaked reference ring visible.
class TCountedType : public TWSDLType {
public:
  TCountedType(const std::string& Name) : TWSDLType(Name, "urn:t") { ++gLiveTypes; }
  ~TCountedType() override { --gLiveTypes; }
};

}  // namespace

// The language name answers the XML name until it is set. After that the two are separate:
// "Order_" goes to generated code while "order" stays the name in the document.
TEST(ModelItem, LangNameFallsBackToXmlName) {
  IPtr<IWSDLPart> P = NewWSDLPart("order");
  EXPECT_EQ(P->GetLangName(), "order");
  P->SetLangName("Order_");
  EXPECT_EQ(P->GetLangName(), "Order_");
  EXPECT_EQ(P->GetName(), "order");
}

TEST(ModelItem, ItemTypesAndInterfaceQueries) {
  struct Case {
    IPtr<IWSDLItem> Item;
    WSDLItemType Expected;
  };
  // Kept in a variable of its own because the end of the test compares against this very object.
  IPtr<IWSDLOperation> Op = NewWSDLOperation("op");
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLPortTypes> PortTypes = NewWSDLPortTypes();
  Case Cases[] = {
      {IPtr<IWSDLItem>(new TWSDLItem("x")), wiUndefined},
      {NewWSDLPart("p"), wiPart},
      {Op, wiOperation},
      {NewWSDLPortType("pt"), wiPortType},
      {NewWSDLType("t", "urn:t"), wiType},
      {Types, wiTypes},
      {PortTypes, wiPortTypes},
  };
  for (auto& C : Cases) {
    EXPECT_EQ(C.Item->GetItemType(), C.Expected);
    // Every model object answers the namespace interface.
    IPtr<IWSDLItemNS> NS;
    // ASSERT rather than EXPECT, because NS is dereferenced on the next line.
    ASSERT_TRUE(com::Supports(C.Item, NS)) << C.Expected;
    NS->SetNamespace("urn:x");
    EXPECT_EQ(NS->GetNamespace(), "urn:x");
  }
  IPtr<IWSDLOperation> Back;
  // Index 2 is the operation's row, so reordering the table breaks this check. The query from the
  // base interface must lead back to the same object, not to a copy.
  EXPECT_TRUE(com::Supports(Cases[2].Item, Back));
  EXPECT_EQ(Back, Op);
}

// Required has no state of its own here: it is the absence of pfOptional. Starting from
// {pfNillable}, SetRequired(false) gives {pfNillable, pfOptional}, and SetRequired(true) takes
// only pfOptional out again, leaving the other flags alone.
TEST(ModelPart, RequiredMirrorsOptionalFlag) {
  IPtr<IWSDLPart> P = NewWSDLPart("p");
  EXPECT_TRUE(P->GetRequired());
  P->SetPartFlags({pfNillable});
  P->SetRequired(false);
  EXPECT_EQ(P->GetPartFlags(), (TPartFlag{pfNillable, pfOptional}));
  P->SetRequired(true);
  EXPECT_EQ(P->GetPartFlags(), TPartFlag{pfNillable});
}

TEST(ModelPart, CloneCopiesAllButDefaultValueAndIsIndependent) {
  IPtr<IWSDLType> T = NewWSDLType("int", XS);
  IPtr<IWSDLPart> P = NewWSDLPart("count", pInOut, T, "urn:ns");
  P->SetLangName("Count_");
  P->SetExtraText("extra");
  P->SetPartFlags({pfOptional, pfUnbounded});
  P->SetSelected(true);
  P->AddDocumentation("line 1");
  P->SetDefaultValue("42");

  IPtr<IWSDLPart> C = P->Clone();
  ASSERT_NE(C, P);
  EXPECT_EQ(C->GetName(), "count");
  EXPECT_EQ(C->GetLangName(), "Count_");
  EXPECT_EQ(C->GetExtraText(), "extra");
  EXPECT_EQ(C->GetNamespace(), "urn:ns");
  EXPECT_EQ(C->GetPartType(), pInOut);
  // The data type is shared, not cloned: both parts refer to the same type object.
  EXPECT_EQ(C->GetDataType(), T);
  EXPECT_EQ(C->GetPartFlags(), (TPartFlag{pfOptional, pfUnbounded}));
  EXPECT_TRUE(C->IsSelected());
  EXPECT_EQ(C->GetDocumentation(), ArrayOfString{"line 1"});
  // The "42" set on the source is the one value here that does not travel with the clone.
  EXPECT_EQ(C->GetDefaultValue(), "");

  // Changes to the clone must not show in the source. The documentation needs its own list for
  // that: the clone now has two lines, the source still one.
  C->SetName("other");
  C->SetPartType(pOut);
  C->AddDocumentation("line 2");
  EXPECT_EQ(P->GetName(), "count");
  EXPECT_EQ(P->GetPartType(), pInOut);
  EXPECT_EQ(P->GetDocumentation().size(), 1u);
}

// Both types share name and namespace, so only the XML info tells them apart. With nothing
// required the first in the list, Elem, wins; requiring xtiComplex or excluding xtiElement passes
// over it to Complex; requiring xtiSimple matches neither.
TEST(ModelTypes, FindTypeMatchesNameNamespaceAndXmlInfo) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> Elem = Types->NewType("Order", "urn:a", {xtiGlobal, xtiElement});
  IPtr<IWSDLType> Complex = Types->NewType("Order", "urn:a", {xtiGlobal, xtiComplex});
  struct Case {
    const char* Name;
    const char* NS;
    TXMLItemInfo Required, Excluded;
    IWSDLType* Expected;
  };
  const Case Cases[] = {
      {"Order", "urn:a", {}, {}, Elem.get()},
      {"Order", "urn:a", {xtiComplex}, {}, Complex.get()},
      {"Order", "urn:a", {xtiGlobal}, {xtiElement}, Complex.get()},
      {"Order", "urn:a", {xtiSimple}, {}, nullptr},
      {"order", "urn:a", {}, {}, nullptr},  // names compare with case
      {"Order", "urn:b", {}, {}, nullptr},
  };
  // The last argument is false, so a miss answers null instead of creating a type.
  for (const auto& C : Cases)
    EXPECT_EQ(Types->FindType(C.Name, C.NS, C.Required, C.Excluded, false).get(), C.Expected)
        << C.Name << " " << C.NS;
  // Still the two types made above: the lookups that missed added nothing to the list.
  EXPECT_EQ(Types->GetTypes().size(), 2u);
}

// With the last argument true a miss adds a type to the list and returns it, so a reference can be
// resolved before its definition has been read.
TEST(ModelTypes, FindTypeCreatesPlaceholderOncePerNamespace) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> A = Types->FindType("Item", "urn:a", {xtiGlobal}, {}, true);
  ASSERT_TRUE(A);
  // The undefined kind marks the type as a placeholder. Its XML info is the required set passed to
  // the lookup, and it carries no runtime type info.
  EXPECT_EQ(A->GetDataKind(), wtNotDefined);
  EXPECT_EQ(A->GetXMLInfo(), TXMLItemInfo{xtiGlobal});
  EXPECT_EQ(A->GetTypeInfo(), nullptr);
  // Completing the placeholder keeps it the answer.
  A->SetDataKind(wtClass);
  // The lookup goes by name, namespace and XML info, not by kind, so a completed placeholder is
  // found again and no duplicate arises even though creation is allowed.
  EXPECT_EQ(Types->FindType("Item", "urn:a", {}, {}, true), A);
  // Same name, other namespace: a second type.
  IPtr<IWSDLType> B = Types->FindType("Item", "urn:b", {}, {}, true);
  EXPECT_NE(A, B);
  EXPECT_EQ(Types->GetTypes().size(), 2u);
}

TEST(ModelTypes, NewTypeTakesRuntimeTypeInfo) {
  FlagsGuard G;
  // With this option on, the global "int" would bring a wrapper type along, and both the null
  // wrapper and the count of two below would fail.
  Global_WSDLGenFlags -= wfUseXSTypeForSimpleNillable;
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> Int = Types->NewType("int", XS, {xtiGlobal});
  ASSERT_NE(Int->GetTypeInfo(), nullptr);
  EXPECT_FALSE(Int->GetTypeInfo()->IsClass());
  EXPECT_EQ(Int->GetXSWrapperType(), nullptr);
  // The returned pointer is dropped at once, yet the type stays in the list, as the count on the
  // next line shows. A name the runtime does not know simply has no type info.
  EXPECT_EQ(Types->NewType("Unknown", "urn:a", {})->GetTypeInfo(), nullptr);
  EXPECT_EQ(Types->GetTypes().size(), 2u);
}

// All the conditions must hold together: the option is on, the type is global, it lies in the XML
// Schema namespace, and the runtime knows it as something other than a class. Each row after the
// first breaks one of them.
TEST(ModelTypes, NewTypeAddsNillableWrapperOnlyForGlobalXsSimpleTypes) {
  FlagsGuard G;
  Global_WSDLGenFlags += wfUseXSTypeForSimpleNillable;
  struct Case {
    const char* Name;
    std::string NS;
    TXMLItemInfo Info;
    bool Wrapped;
  };
  const Case Cases[] = {
      {"int", XS, {xtiGlobal}, true},
      {"int", XS, {}, false},                  // not global
      {"dateTime", XS, {xtiGlobal}, false},    // the runtime type is a class
      {"int", "urn:a", {xtiGlobal}, false},    // not the XML Schema namespace
      {"nosuch", XS, {xtiGlobal}, false},      // unknown to the runtime
  };
  for (const auto& C : Cases) {
    // A new list for each row, so the size checks see only what this one call added.
    IPtr<IWSDLTypes> Types = NewWSDLTypes();
    IPtr<IWSDLType> T = Types->NewType(C.Name, C.NS, C.Info);
    IPtr<IWSDLType> W = T->GetXSWrapperType();
    // Stops the test on a mismatch, since the checks below dereference W whenever the row expects
    // a wrapper.
    ASSERT_EQ(bool(W), C.Wrapped) << C.Name << " " << C.NS;
    if (!W) {
      EXPECT_EQ(Types->GetTypes().size(), 1u);
      continue;
    }
    // The wrapper goes into the same list, directly after the type it belongs to.
    EXPECT_EQ(Types->GetTypes(), (IWSDLTypeArray{T, W}));
    EXPECT_EQ(W->GetName(), C.Name);
    EXPECT_EQ(W->GetNamespace(), C.NS);
    // Type and wrapper have the same name and namespace, so xtiForNillable is what tells them
    // apart: {xtiGlobal} on the type becomes {xtiGlobal, xtiForNillable} on the wrapper.
    EXPECT_EQ(W->GetXMLInfo(), C.Info + xtiForNillable);
    ASSERT_NE(W->GetTypeInfo(), nullptr);
    EXPECT_TRUE(W->GetTypeInfo()->IsClass());
    EXPECT_TRUE(W->GetTypeInfo()->InheritsFrom("TRemotableXS"));
  }
}

// When no array of the item exists, one is made: the name is "Array_Of_" plus the item's name, the
// namespace is the item's, and the item becomes the base type.
TEST(ModelTypes, FindArrayTypeReusesOrMakesArrays) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> Item = Types->NewType("Item", "urn:a", {xtiGlobal, xtiComplex});
  IPtr<IWSDLType> Arr = Types->FindArrayType(Item, false);
  EXPECT_EQ(Arr->GetName(), "Array_Of_Item");
  EXPECT_EQ(Arr->GetNamespace(), "urn:a");
  EXPECT_EQ(Arr->GetDataKind(), wtArray);
  EXPECT_EQ(Arr->GetBaseType(), Item);
  EXPECT_EQ(Arr->GetDimensions(), 1);
  // The array is global because its item is, but the item's xtiComplex is not taken over.
  // xtiFakeUnboundedType marks it as made up by the model.
  EXPECT_EQ(Arr->GetXMLInfo(), (TXMLItemInfo{xtiGlobal, xtiFakeUnboundedType}));
  EXPECT_TRUE(Arr->GetSerializationOptions().Empty());
  EXPECT_EQ(Types->FindArrayType(Item, false), Arr);
  // A global item type: the named array becomes inline and is reused.
  EXPECT_EQ(Types->FindArrayType(Item, true), Arr);
  // The option is set on the existing object, so everyone who already holds this array sees it
  // turn inline.
  EXPECT_TRUE(Arr->GetSerializationOptions().Contains(xoInlineArrays));
  // Only the item and one array, after four requests.
  EXPECT_EQ(Types->GetTypes().size(), 2u);
}

// Unlike a global item, a local one keeps its plain array untouched when an inline array is asked
// for, and a second array is made beside it.
TEST(ModelTypes, FindArrayTypeOfLocalItemMakesSecondInlineArray) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> Item = Types->NewType("Local", "urn:a", {xtiComplex});
  IPtr<IWSDLType> Plain = Types->FindArrayType(Item, false);
  EXPECT_EQ(Plain->GetXMLInfo(), TXMLItemInfo{xtiFakeUnboundedType});
  IPtr<IWSDLType> Inl = Types->FindArrayType(Item, true);
  ASSERT_NE(Inl, Plain);
  // The two arrays have the same name, so a search by name alone cannot tell them apart; the
  // inline option can.
  EXPECT_EQ(Inl->GetName(), Plain->GetName());
  EXPECT_EQ(Inl->GetSerializationOptions(), TSerializationOptions{xoInlineArrays});
  EXPECT_TRUE(Plain->GetSerializationOptions().Empty());
  // An inline request finds the inline array; a plain one takes the first.
  EXPECT_EQ(Types->FindArrayType(Item, true), Inl);
  EXPECT_EQ(Types->FindArrayType(Item, false), Plain);
  // The item, the plain array and the inline array; the two repeated requests added nothing.
  EXPECT_EQ(Types->GetTypes().size(), 3u);
}

// An alias is identified by its base type and name. The namespace passed in matters only when a
// new alias is made, so asking again with "urn:other" returns the one from "urn:a".
TEST(ModelTypes, FindAliasTypeIgnoresNamespace) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> Base = Types->NewType("string", XS, {xtiGlobal});
  IPtr<IWSDLType> A = Types->FindAliasType(Base, "name", "urn:a");
  EXPECT_EQ(A->GetDataKind(), wtAlias);
  EXPECT_EQ(A->GetBaseType(), Base);
  EXPECT_EQ(A->GetXMLInfo(), TXMLItemInfo{xtiFakeAliasType});
  EXPECT_EQ(Types->FindAliasType(Base, "name", "urn:other"), A);
  EXPECT_NE(Types->FindAliasType(Base, "title", "urn:a"), A);
  IPtr<IWSDLType> OtherBase = Types->NewType("int", XS, {xtiGlobal});
  EXPECT_NE(Types->FindAliasType(OtherBase, "name", "urn:a"), A);
}

TEST(ModelTypes, MoveExchangeIndexOf) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  std::vector<IPtr<IWSDLType>> T;
  for (const char* N : {"A", "B", "C", "D"}) T.push_back(Types->NewType(N, "urn:a", {}));
  // Joins the names in list order, read anew at each call, so one string shows the whole order.
  auto Order = [&] {
    std::string S;
    for (const auto& X : Types->GetTypes()) S += X->GetName();
    return S;
  };
  // Move takes the entry out and puts it back at the target index: A leaves "ABCD", which gives
  // "BCD", and goes in at 2, which gives "BCAD".
  Types->Move(0, 2);
  EXPECT_EQ(Order(), "BCAD");
  Types->Move(3, 0);
  EXPECT_EQ(Order(), "DBCA");
  // Exchange swaps just the two entries and shifts nothing: B at 1 and A at 3 change places,
  // turning "DBCA" into "DACB".
  Types->Exchange(1, 3);
  EXPECT_EQ(Order(), "DACB");
  EXPECT_EQ(Types->IndexOf(T[2]), 2);
  EXPECT_EQ(Types->GetType(0), T[3]);
  // Identity, not name: an equal-named stranger is absent.
  EXPECT_EQ(Types->IndexOf(NewWSDLType("A", "urn:a")), -1);
  // With four entries the valid indexes are 0 to 3, so 4 is out of range as a target too.
  EXPECT_THROW(Types->Move(0, 4), rtl::EListError);
  EXPECT_THROW(Types->GetType(-1), rtl::EListError);
}

// A type can count as used without SetUsed: a fault or header flag is enough, and a class also
// counts when a type further up its base chain does.
TEST(ModelType, IsUsedCountsFaultsHeadersAndClassesWithUsedBase) {
  IPtr<IWSDLType> Plain = NewWSDLType("Plain", "urn:a", wtClass);
  EXPECT_FALSE(Plain->IsUsed());
  for (WSDLTypeFlag F : {wfFault, wfHeader}) {
    IPtr<IWSDLType> T = NewWSDLType("F", "urn:a", wtClass);
    T->SetTypeFlag(F);
    EXPECT_TRUE(T->IsUsed());
  }
  IPtr<IWSDLType> Root = NewWSDLType("Root", "urn:a", wtClass);
  IPtr<IWSDLType> Mid = NewWSDLType("Mid", "urn:a", wtClass);
  IPtr<IWSDLType> Leaf = NewWSDLType("Leaf", "urn:a", wtClass);
  Mid->SetBaseType(Root);
  Leaf->SetBaseType(Mid);
  EXPECT_FALSE(Leaf->IsUsed());
  // Only Root is changed, yet Mid and Leaf answer differently from now on, so the answer has to
  // follow the base chain as it stands when asked.
  Root->SetTypeFlag(wfFault);
  EXPECT_TRUE(Leaf->IsUsed());
  EXPECT_TRUE(Mid->IsUsed());
  // Only classes inherit use from their base.
  IPtr<IWSDLType> Alias = NewWSDLType("Alias", "urn:a", wtAlias);
  Alias->SetBaseType(Root);
  EXPECT_FALSE(Alias->IsUsed());
}

// The walk up the base chain has to notice that it has come round, or IsUsed would never return on
// a ring like this.
TEST(ModelType, IsUsedOnBaseCycleAnswersFalse) {
  IPtr<IWSDLType> A = NewWSDLType("A", "urn:a", wtClass);
  IPtr<IWSDLType> B = NewWSDLType("B", "urn:a", wtClass);
  A->SetBaseType(B);
  B->SetBaseType(A);
  EXPECT_FALSE(A->IsUsed());
  EXPECT_FALSE(B->IsUsed());
  // Stopping on a ring must not cut the search short: A still finds the flag one step away on B.
  B->SetTypeFlag(wfHeader);
  EXPECT_TRUE(A->IsUsed());
  // A and B hold references to each other, so they would outlive the test unless Cleanup drops
  // those references.
  A->Cleanup();
  B->Cleanup();
}

TEST(ModelType, SetUsedSpreadsAndEndsOnSelfReference) {
  IPtr<IWSDLType> Node = NewWSDLType("Node", "urn:a", wtClass);
  IPtr<IWSDLType> Base = NewWSDLType("Base", "urn:a", wtClass);
  IPtr<IWSDLType> Str = NewWSDLType("string", XS);
  Node->SetBaseType(Base);
  // Node has a member of its own type, so marking it used leads straight back to Node and must end
  // there.
  Node->AddMember(NewWSDLPart("next", pUnknown, Node));
  Node->AddMember(NewWSDLPart("label", pUnknown, Str));
  // This part has no data type; spreading the mark has to pass over it.
  Node->AddMember(NewWSDLPart("untyped"));
  Node->SetUsed(true);
  EXPECT_TRUE(Node->IsUsed());
  EXPECT_TRUE(Base->IsUsed());
  EXPECT_TRUE(Str->IsUsed());
  Str->SetUsed(false);
  EXPECT_FALSE(Str->IsUsed());
  EXPECT_TRUE(Node->IsUsed());  // clearing does not spread back
  // Clears Node's own mark only. Base keeps the mark it got earlier, which is why Node still
  // counts as used.
  Node->SetUsed(false);
  EXPECT_TRUE(Node->IsUsed());  // still a class with a used base

  // Cleanup drops the base type and the members' data types and resets the kind. The member parts
  // themselves stay in the list, which is why they can still be indexed below.
  Node->Cleanup();
  EXPECT_EQ(Node->GetMembers()[0]->GetDataType(), nullptr);
  EXPECT_EQ(Node->GetMembers()[1]->GetDataType(), nullptr);
  EXPECT_EQ(Node->GetBaseType(), nullptr);
  EXPECT_EQ(Node->GetDataKind(), wtNotDefined);
}

TEST(ModelType, CleanupFreesTypesThatReferToEachOther) {
  // The counter is global, so it starts from zero here whatever ran before.
  gLiveTypes = 0;
  {
    IPtr<IWSDLTypes> Types = NewWSDLTypes();
    IPtr<IWSDLType> A(new TCountedType("A"));
    IPtr<IWSDLType> B(new TCountedType("B"));
    Types->AddType(A);
    Types->AddType(B);
    A->AddMember(NewWSDLPart("b", pUnknown, B));
    B->AddMember(NewWSDLPart("a", pUnknown, A));
    // A further reference from B to A, next to the one through B's member. Cleanup has to drop
    // this one as well, or A would survive.
    B->SetXSWrapperType(A);
    EXPECT_EQ(gLiveTypes, 2);
    // Cleanup only cuts the links between the types. The objects go when the list and the local
    // pointers are released at the end of the block, and without the cut A and B would keep each
    // other alive.
    for (const auto& T : Types->GetTypes()) T->Cleanup();
  }
  EXPECT_EQ(gLiveTypes, 0);
}

// The fixer sits in a part as its data type until the real type is known. Setting the fixer's base
// type then puts that type into the part, replacing the fixer; apart from its name and kind, the
// members tried below throw.
TEST(ModelPartFixer, SetsPartTypeAndRefusesEverythingElse) {
  IPtr<IWSDLPart> Part = NewWSDLPart("inline");
  IPtr<IWSDLType> Fixer(new TWSDLPartFixer(Part));
  Part->SetDataType(Fixer);
  EXPECT_EQ(Fixer->GetDataKind(), wtAlias);
  Fixer->SetName("x");
  EXPECT_EQ(Fixer->GetName(), "x");

  IPtr<IWSDLType> Real = NewWSDLType("Inline", "urn:a", wtClass);
  // Afterwards the part no longer refers to the fixer. The local pointer keeps it alive for the
  // checks that follow.
  Fixer->SetBaseType(Real);
  EXPECT_EQ(Part->GetDataType(), Real);

  // Written out as try and catch because the message is checked too, which EXPECT_THROW does not
  // do.
  try {
    Fixer->SetDataKind(wtClass);
    FAIL() << "expected an exception";
  } catch (const rtl::Exception& E) {
    EXPECT_EQ(E.Message, "Method not implemented");
  }
  EXPECT_THROW(Fixer->GetMembers(), rtl::Exception);
  EXPECT_THROW(Fixer->IsUsed(), rtl::Exception);
  EXPECT_THROW(Fixer->Cleanup(), rtl::Exception);
}

TEST(ModelSelection, PropagatesFromListsAndPortTypesOnly) {
  IPtr<IWSDLPortTypes> PortTypes = NewWSDLPortTypes();
  IPtr<IWSDLPortType> PT = NewWSDLPortType("Svc");
  IPtr<IWSDLOperation> Op = NewWSDLOperation("Get");
  IPtr<IWSDLPart> Part = NewWSDLPart("x", pIn);
  Op->AddPart(Part);
  PT->AddOperation(Op);
  PortTypes->AddPortType(PT);
  // The mark goes down from the list to its port types and from each port type to its operations,
  // and ends there.
  PortTypes->SetSelected(true);
  EXPECT_TRUE(PT->IsSelected());
  EXPECT_TRUE(Op->IsSelected());
  EXPECT_FALSE(Part->IsSelected());  // an operation marks only itself

  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> T = Types->NewType("T", "urn:a", {});
  IPtr<IWSDLType> Member = NewWSDLType("M", "urn:a");
  T->AddMember(NewWSDLPart("m", pUnknown, Member));
  // Selecting a type marks neither its members' types nor the list that holds it.
  T->SetSelected(true);
  EXPECT_FALSE(Member->IsSelected());
  EXPECT_FALSE(Types->IsSelected());
  // The list is already unselected, as just checked, yet the call must still reach T. An early
  // return on an unchanged value would leave T selected.
  Types->SetSelected(false);
  EXPECT_FALSE(T->IsSelected());
}

TEST(ModelPortType, StyleFallbackSoapActionAndDefaults) {
  IPtr<IWSDLPortType> PT = NewWSDLPortType("Svc", "urn:a");
  EXPECT_EQ(PT->GetAncestor(), "IInvokable");
  // No style of its own and no operation to take one from, so the answer is empty.
  EXPECT_EQ(PT->GetStyle(), "");
  IPtr<IWSDLOperation> Op = NewWSDLOperation("Get");
  Op->SetStyle("document");
  PT->AddOperation(Op);
  EXPECT_EQ(PT->GetStyle(), "document");
  // A style set on the port type takes precedence over the operation's "document".
  PT->SetStyle("rpc");
  EXPECT_EQ(PT->GetStyle(), "rpc");

  // The second argument says whether the text is a list of actions: false records a single default
  // action, true a list.
  PT->SetSOAPAction("urn:a#Get", false);
  EXPECT_TRUE(PT->HasDefaultSOAPAction());
  EXPECT_FALSE(PT->HasSOAPActionList());
  IPtr<IWSDLPortType> L = NewWSDLPortType("L");
  L->SetFlags(pfDocumentStyle);
  L->SetSOAPAction("|a|b", true);
  // Setting the list adds its flag to those already there; pfDocumentStyle must survive.
  EXPECT_EQ(L->GetFlags(), pfDocumentStyle | pfSOAPActionList);
  EXPECT_EQ(L->GetSOAPAction(), "|a|b");
}

// Unwinding steps from an alias to its base until it meets something else: A2, A1, then Cls. With
// the second argument true it steps only onto a class, so A2 stays where it is while A1 still
// gives Cls.
TEST(ModelUnwind, FollowsAliasesAndStopsOnRing) {
  IPtr<IWSDLType> Cls = NewWSDLType("C", "urn:a", wtClass);
  IPtr<IWSDLType> A1 = NewWSDLType("A1", "urn:a", wtAlias);
  IPtr<IWSDLType> A2 = NewWSDLType("A2", "urn:a", wtAlias);
  A1->SetBaseType(Cls);
  A2->SetBaseType(A1);
  EXPECT_EQ(UnwindType(A2), Cls);
  EXPECT_EQ(UnwindType(A2, true), A2);  // its base is an alias, not a class
  EXPECT_EQ(UnwindType(A1, true), Cls);
  EXPECT_EQ(UnwindType(Cls), Cls);
  IPtr<IWSDLType> R1 = NewWSDLType("R1", "urn:a", wtAlias);
  IPtr<IWSDLType> R2 = NewWSDLType("R2", "urn:a", wtAlias);
  R1->SetBaseType(R2);
  R2->SetBaseType(R1);
  IPtr<IWSDLType> U = UnwindType(R1);
  // Either member of the ring will do. What matters is that the call returns at all, and with a
  // type of the ring.
  EXPECT_TRUE(U == R1 || U == R2);
  R1->Cleanup();
  R2->Cleanup();
}

TEST(ModelTracker, CaseInsensitiveAndOrdered) {
  IPtr<IProcessedTracker> T = NewProcessedTracker();
  T->AddProcessed("http://Host/A.wsdl");
  T->AddProcessed("b.xsd");
  // Case is ignored over the whole text, path and extension as well as host.
  EXPECT_TRUE(T->ProcessedAlready("http://host/a.WSDL"));
  EXPECT_FALSE(T->ProcessedAlready("c.xsd"));
  EXPECT_EQ(T->GetCount(), 2);
  // Items are numbered from zero in the order they were added, so with two of them index 2 is out
  // of range.
  EXPECT_EQ(T->GetItem(1), "b.xsd");
  EXPECT_THROW(T->GetItem(2), rtl::EListError);
  T->Clear();
  EXPECT_EQ(T->GetCount(), 0);
}

TEST(ModelMIMEPart, FieldsRoundTrip) {
  IPtr<IMIMEPart> M(new TMIMEPart);
  EXPECT_EQ(M->GetArgType(), argIn);
  M->SetPartName("img");
  M->SetOperationName("Upload");
  M->SetMIMEType("image/png");
  M->SetArgType(argOut);
  EXPECT_EQ(M->GetPartName(), "img");
  EXPECT_EQ(M->GetOperationName(), "Upload");
  EXPECT_EQ(M->GetMIMEType(), "image/png");
  EXPECT_EQ(M->GetArgType(), argOut);
}

TEST(ModelTables, DisplayTextsAndDefaultFlags) {
  // The text tables are indexed by enum value, so each table has to keep the order of its enum; a
  // value added to only one of them shifts the texts after it.
  EXPECT_STREQ(PartTypeStr[pDefaultArray], "pDefaultArray");
  EXPECT_STREQ(PartFlagStr[pfFormUnqualified], "unqualified");
  EXPECT_STREQ(WSDLTypeKindStr[wtEnumeration], "enum");
  EXPECT_STREQ(WSDLTypeFlagStr[wfLiteralParam], "Wrapper");
  EXPECT_STREQ(XMLItemInfoStr[xtiFakeUnboundedType], "fakeArray");
  EXPECT_STREQ(XMLItemInfoComment[xtiComplex], "<complexType>");
  EXPECT_STREQ(CannotUnwrapStr[cuOutputElementIsAPureCollection], "Output element is a pure collection");
  EXPECT_STREQ(WSDLGenFlagsStr[wfUseScopedEnumeration], "wfUseScopedEnumeration");
  // The default option set, flag by flag.
  const TWSDLGenFlags On{wfVerbose,           wfSkipHttpBindings,       wfOneOutIsReturn,     wfUnwindLiteralParameters,
                         wfAutoDestroyMembers, wfGenerateWarnings,       wfTypesInNamespace,   wfSkipUnusedTypes,
                         wfUseSerializerClassForAttrs, wfValidateEnumMembers, wfProcessFaults, wfProcessHeaders,
                         wfProcessRefSchemas, wfStrongClassAliases,     wfProcessOptionalNillable,
                         wfUseScopedEnumeration};
  // Set equality works both ways: an option missing from the defaults fails the test, and so does
  // an extra one.
  EXPECT_EQ(Default_WSDLGenFlags, On);
  EXPECT_EQ(DefaultReturnParamNames, "Result;Return");
}

// Names, namespaces and positions can change after a type is in the list, and FindType must answer
// by their present state. Anything it remembers between calls has to follow each of these changes.
TEST(ModelTypes, FindTypeFollowsRenamesAndReordering) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> A = Types->NewType("A", "urn:a", {xtiGlobal});
  IPtr<IWSDLType> A2 = Types->NewType("A", "urn:a", {xtiGlobal, xtiElement});
  EXPECT_EQ(Types->FindType("A", "urn:a", {}, {}, false), A);
  // The first in list order wins, also after the list was reordered.
  Types->Move(1, 0);
  EXPECT_EQ(Types->FindType("A", "urn:a", {}, {}, false), A2);
  A2->SetName("B");
  EXPECT_EQ(Types->FindType("A", "urn:a", {}, {}, false), A);
  EXPECT_EQ(Types->FindType("B", "urn:a", {}, {}, false), A2);
  A->SetNamespace("urn:b");
  EXPECT_EQ(Types->FindType("A", "urn:a", {}, {}, false), nullptr);
  EXPECT_EQ(Types->FindType("A", "urn:b", {}, {}, false), A);
  // The test still holds A and A2, so both objects live on; the list must nevertheless stop
  // finding them.
  Types->Clear();
  EXPECT_EQ(Types->FindType("A", "urn:b", {}, {}, false), nullptr);
}

TEST(ModelTypes, ArrayAndAliasLookupsSeeLaterChangesAndOrder) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  IPtr<IWSDLType> Item = Types->NewType("Item", "urn:a", {xtiGlobal});
  IPtr<IWSDLType> First = Types->FindArrayType(Item, false);
  // A collection turned into an array of Item after that lookup, placed
  // before the first array: it is now the first array of Item.
  IPtr<IWSDLType> List = Types->NewType("ItemList", "urn:a", {xtiGlobal, xtiComplex});
  List->SetDataKind(wtArray);
  List->SetBaseType(Item);
  // List is now an array of Item as well, but it stands after First, and the earliest match wins.
  EXPECT_EQ(Types->FindArrayType(Item, false), First);
  // The order goes from Item, First, List to List, Item, First.
  Types->Move(Types->IndexOf(List), 0);
  EXPECT_EQ(Types->FindArrayType(Item, false), List);
  // It stops counting once it is no longer an array.
  List->SetDataKind(wtClass);
  EXPECT_EQ(Types->FindArrayType(Item, false), First);

  IPtr<IWSDLType> Alias = Types->FindAliasType(Item, "entry", "urn:a");
  EXPECT_EQ(Types->FindAliasType(Item, "entry", "urn:b"), Alias);
  // Giving the alias another base moves it to that base for lookups: it is found under List, and
  // asking under Item makes a new alias.
  Alias->SetBaseType(List);
  EXPECT_EQ(Types->FindAliasType(List, "entry", "urn:a"), Alias);
  EXPECT_NE(Types->FindAliasType(Item, "entry", "urn:a"), Alias);
}
