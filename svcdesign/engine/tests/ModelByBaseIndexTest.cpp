// Array and alias lookups by base type stay right while types change kind
// and base after the list has indexed them.
#include <gtest/gtest.h>

#include "svcdesign/engine/WSDLImpModel.h"

using namespace svcdesign;

namespace {

struct TList {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  ~TList() {
    for (const auto& T : Types->GetTypes()) T->Cleanup();
  }
  IPtr<IWSDLType> Add(const std::string& Name, WSDLTypeKind Kind, const IPtr<IWSDLType>& Base = nullptr) {
    IPtr<IWSDLType> T = Types->NewType(Name, "urn:a", {});
    T->SetDataKind(Kind);
    T->SetBaseType(Base);
    return T;
  }
  size_t Count() { return Types->GetTypes().size(); }
};

}  // namespace

TEST(ModelByBaseIndex, ChangesAfterIndexingAreSeen) {
  TList L;
  IPtr<IWSDLType> Item = L.Add("Item", wtClass);
  IPtr<IWSDLType> Other = L.Add("Other", wtClass);
  IPtr<IWSDLType> Late = L.Add("Late", wtArray, Item);
  IPtr<IWSDLType> Early = L.Add("Early", wtClass);  // becomes an array below
  L.Types->Move(3, 1);                               // Early before Late
  ASSERT_EQ(L.Types->FindArrayType(Item, false), Late);  // index built here

  // A type that becomes an array of Item, earlier in the list, is the one found.
  Early->SetDataKind(wtArray);
  Early->SetBaseType(Item);
  EXPECT_EQ(L.Types->FindArrayType(Item, false), Early);

  // An array moved to another base is found there and no longer under Item.
  Early->SetBaseType(Other);
  EXPECT_EQ(L.Types->FindArrayType(Other, false), Early);
  EXPECT_EQ(L.Types->FindArrayType(Item, false), Late);
  Late->SetDataKind(wtClass);
  const size_t Before = L.Count();
  IPtr<IWSDLType> Made = L.Types->FindArrayType(Item, false);
  EXPECT_NE(Made, Late);
  EXPECT_EQ(L.Count(), Before + 1);

  // Aliases likewise, by base and name.
  IPtr<IWSDLType> Alias = L.Add("item", wtClass);
  Alias->SetDataKind(wtAlias);
  Alias->SetBaseType(Item);
  EXPECT_EQ(L.Types->FindAliasType(Item, "item", "urn:a"), Alias);
  Alias->SetBaseType(Other);
  EXPECT_EQ(L.Types->FindAliasType(Other, "item", "urn:a"), Alias);
  EXPECT_NE(L.Types->FindAliasType(Item, "item", "urn:a"), Alias);
}

TEST(ModelByBaseIndex, TypeHeldByTwoListsIsSeenByBoth) {
  TList A, B;
  IPtr<IWSDLType> Item = A.Add("Item", wtClass);
  IPtr<IWSDLType> Arr = A.Add("Arr", wtClass);
  B.Types->AddType(Item);
  B.Types->AddType(Arr);
  ASSERT_NE(A.Types->FindArrayType(Item, false), Arr);
  ASSERT_NE(B.Types->FindArrayType(Item, false), Arr);
  Arr->SetDataKind(wtArray);
  Arr->SetBaseType(Item);
  EXPECT_EQ(A.Types->FindArrayType(Item, false), Arr);
  EXPECT_EQ(B.Types->FindArrayType(Item, false), Arr);
}

TEST(ModelByBaseIndex, TypeOutlivingItsListChangesSafely) {
  IPtr<IWSDLType> Kept;
  IPtr<IWSDLType> Item;
  {
    IPtr<IWSDLTypes> Types = NewWSDLTypes();
    Item = Types->NewType("Item", "urn:a", {});
    Kept = Types->NewType("Kept", "urn:a", {});
    Types->FindArrayType(Item, false);
    for (const auto& T : Types->GetTypes())
      if (T != Kept && T != Item) T->Cleanup();
  }
  // The list is gone; a change must not reach it.
  Kept->SetDataKind(wtArray);
  Kept->SetBaseType(Item);
  IPtr<IWSDLTypes> Again = NewWSDLTypes();
  Again->AddType(Item);
  Again->AddType(Kept);
  EXPECT_EQ(Again->FindArrayType(Item, false), Kept);
  Kept->Cleanup();
}
