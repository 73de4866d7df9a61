// Name lookups on lists large enough for their index to grow several times,
// with many types of one name: each answer is the one a scan of the list in
// its order gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "svcdesign/engine/WSDLImpModel.h"
#include "svcdesign/engine/WSDLImpPostProcess.h"

using namespace svcdesign;

namespace {

// A type of a class derived from ours, which the list indexes like any other.
class TDerivedType : public TWSDLType {
public:
  TDerivedType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Info)
      : TWSDLType(Name, Namespace, Info) {}
};

IPtr<IWSDLType> ScanFor(const IPtr<IWSDLTypes>& Types, const std::string& Name, const std::string& Namespace,
                        TXMLItemInfo Required, TXMLItemInfo Excluded) {
  for (const IPtr<IWSDLType>& T : Types->GetTypes()) {
    if (T->GetName() != Name || T->GetNamespace() != Namespace) continue;
    const TXMLItemInfo Info = T->GetXMLInfo();
    if (Required <= Info && (Info * Excluded).Empty()) return T;
  }
  return nullptr;
}

struct TQuery {
  std::string Name, Namespace;
  TXMLItemInfo Required, Excluded;
};

void ExpectAsScan(const IPtr<IWSDLTypes>& Types, const std::vector<TQuery>& Queries, const char* When) {
  for (const TQuery& Q : Queries)
    EXPECT_EQ(Types->FindType(Q.Name, Q.Namespace, Q.Required, Q.Excluded, false),
              ScanFor(Types, Q.Name, Q.Namespace, Q.Required, Q.Excluded))
        << When << ": " << Q.Name << " in " << Q.Namespace;
}

}  // namespace

TEST(ModelIndex, LargeListsAnswerAsAScanInListOrder) {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  const TXMLItemInfo Infos[] = {{xtiGlobal}, {xtiGlobal, xtiElement}, {xtiComplex}, {xtiGlobal, xtiSimple}};
  std::vector<TQuery> Queries;
  std::vector<IPtr<IWSDLType>> Held;
  // Lookups between additions, so that the index is in use while it grows.
  for (int i = 0; i < 3000; ++i) {
    const TXMLItemInfo Info = Infos[i % 4];
    // A third share the name "item", in two namespaces.
    const std::string Name = i % 3 == 0 ? "item" : "T" + std::to_string(i % 1000);
    const std::string Namespace = i % 2 ? "urn:a" : "urn:b";
    IPtr<IWSDLType> T = i % 7 == 0 ? IPtr<IWSDLType>(new TDerivedType(Name, Namespace, Info))
                                   : IPtr<IWSDLType>(new TWSDLType(Name, Namespace, Info));
    Types->AddType(T);
    Held.push_back(T);
    if (i % 97 == 0) {
      for (const TXMLItemInfo& R : Infos) {
        EXPECT_EQ(Types->FindType("item", Namespace, R, {xtiElement}, false),
                  ScanFor(Types, "item", Namespace, R, {xtiElement}))
            << "after " << i;
        EXPECT_EQ(Types->FindType(Name, Namespace, R, {}, false), ScanFor(Types, Name, Namespace, R, {}))
            << "after " << i;
      }
    }
  }
  for (const char* N : {"item", "T1", "T500", "T999", "missing"})
    for (const char* NS : {"urn:a", "urn:b", "urn:c"})
      for (const TXMLItemInfo& R : Infos) {
        Queries.push_back({N, NS, R, {}});
        Queries.push_back({N, NS, R, {xtiElement}});
        Queries.push_back({N, NS, {}, R});
      }
  ExpectAsScan(Types, Queries, "built");

  // A reorder makes the list rebuild its index in the new order.
  Types->Exchange(0, 2999);
  Types->Move(5, 2000);
  ExpectAsScan(Types, Queries, "reordered");

  // A type that takes the name shared by many is found among them in order.
  Held[1]->SetName("item");
  ExpectAsScan(Types, Queries, "renamed");

  // Created types go behind all others of their name.
  IPtr<IWSDLType> Made = Types->FindType("item", "urn:a", {xtiFakeAliasType}, {}, true);
  EXPECT_EQ(Types->GetTypes().back(), Made);
  EXPECT_EQ(Types->FindType("item", "urn:a", {xtiFakeAliasType}, {}, false), Made);
  ExpectAsScan(Types, Queries, "after a creation");

  for (const IPtr<IWSDLType>& T : Types->GetTypes()) T->Cleanup();
}

// Reordering a second list that also holds a type must not mislead the
// positions the first list keeps for its own sort.
TEST(ModelIndex, SortOfAListIgnoresPositionsInAnotherList) {
  auto Build = [](const IPtr<IWSDLTypes>& L) {
    IPtr<IWSDLType> Record = L->NewType("Record", "urn:a", {xtiGlobal});
    Record->SetDataKind(wtClass);
    Record->SetUsed(true);
    IPtr<IWSDLType> Code = L->NewType("Code", "urn:a", {xtiGlobal});
    Code->SetDataKind(wtAlias);
    Code->SetUsed(true);
    IPtr<IWSDLType> Note = L->NewType("Note", "urn:a", {xtiGlobal});
    Note->SetDataKind(wtAlias);
    Note->SetUsed(true);
    Record->AddMember(NewWSDLPart("code", pUnknown, Code));
    return Code;
  };
  IPtr<IWSDLTypes> First = NewWSDLTypes();
  IPtr<IWSDLTypes> Plain = NewWSDLTypes();
  IPtr<IWSDLType> Code = Build(First);
  Build(Plain);
  IPtr<IWSDLTypes> Other = NewWSDLTypes();
  Other->AddType(Code);
  for (int i = 0; i < 5; ++i) Other->NewType("Filler" + std::to_string(i), "urn:b", {});
  Other->Exchange(0, 5);
  Other->Move(5, 2);
  EXPECT_GE(Other->IndexOf(Code), 0);

  SortTypes(First, nullptr, nullptr);
  SortTypesStepwise(Plain, nullptr, nullptr);
  std::string A, B;
  for (const IPtr<IWSDLType>& T : First->GetTypes()) A += T->GetName() + " ";
  for (const IPtr<IWSDLType>& T : Plain->GetTypes()) B += T->GetName() + " ";
  EXPECT_EQ(A, B);
  EXPECT_EQ(A, "Code Record Note ");

  for (const auto& L : {First, Plain, Other})
    for (const IPtr<IWSDLType>& T : L->GetTypes()) T->Cleanup();
}
