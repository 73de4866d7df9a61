// SortTypes against the stepwise sort it replaces: on random models (cycles,
// self references, types outside the list, skipped and unused types) both
// give the same order, the same warnings and leave the same types used.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "svcdesign/engine/WSDLImpModel.h"
#include "svcdesign/engine/WSDLImpPostProcess.h"

using namespace svcdesign;

namespace {

// What one type of a random model is made of; indexes point into the
// recipe, and -1 is nothing.  Indexes at or past Listed are types that
// exist but are not in the list.
struct TTypeRecipe {
  WSDLTypeKind Kind;
  WSDLTypeFlag Flag;
  int Base;
  std::vector<int> Members;
  bool Used;
};

struct TRecipe {
  int Listed = 0;
  std::vector<TTypeRecipe> Types;
  std::vector<int> Duplicates;  // listed once more at the end
};

TRecipe RandomRecipe(std::mt19937& Rng, int Count) {
  TRecipe R;
  R.Listed = Count;
  const int Extra = static_cast<int>(Rng() % 3);
  const int All = Count + Extra;
  auto Pick = [&](int Percent) -> int { return static_cast<int>(Rng() % 100) < Percent ? static_cast<int>(Rng() % All) : -1; };
  const WSDLTypeKind Kinds[] = {wtClass, wtClass, wtClass, wtAlias, wtArray, wtEnumeration, wtNotDefined};
  for (int k = 0; k < All; ++k) {
    TTypeRecipe T;
    T.Kind = Kinds[Rng() % std::size(Kinds)];
    const int F = static_cast<int>(Rng() % 20);
    T.Flag = F == 0 ? wfFault : F == 1 ? wfHeader : wfNone;
    T.Base = T.Kind == wtClass ? Pick(30) : (T.Kind == wtAlias || T.Kind == wtArray) ? Pick(90) : -1;
    if (T.Kind == wtClass)
      for (int m = static_cast<int>(Rng() % 5); m > 0; --m) T.Members.push_back(Pick(85));
    T.Used = Rng() % 3 == 0;
    R.Types.push_back(T);
  }
  return R;
}

struct TBuilt {
  IPtr<IWSDLTypes> Types = NewWSDLTypes();
  std::vector<IPtr<IWSDLType>> All;
  std::vector<std::string> Warnings;

  explicit TBuilt(const TRecipe& R) {
    for (size_t k = 0; k < R.Types.size(); ++k)
      All.push_back(NewWSDLType("T" + std::to_string(k), "urn:a", R.Types[k].Kind, {xtiGlobal}));
    for (size_t k = 0; k < R.Types.size(); ++k) {
      const TTypeRecipe& T = R.Types[k];
      All[k]->SetTypeFlag(T.Flag);
      if (T.Base >= 0) All[k]->SetBaseType(All[T.Base]);
      for (size_t m = 0; m < T.Members.size(); ++m)
        All[k]->AddMember(NewWSDLPart("m" + std::to_string(m), pUnknown,
                                      T.Members[m] >= 0 ? All[T.Members[m]] : nullptr));
    }
    for (int k = 0; k < R.Listed; ++k) Types->AddType(All[k]);
    for (int d : R.Duplicates) Types->AddType(All[d]);
    // Marking spreads, so it comes after every link is made.
    for (size_t k = 0; k < R.Types.size(); ++k)
      if (R.Types[k].Used) All[k]->SetUsed(true);
  }
  ~TBuilt() {
    for (const auto& T : All) T->Cleanup();
  }
  std::string Order() {
    std::string S;
    for (const auto& T : Types->GetTypes()) S += T->GetName() + " ";
    return S;
  }
  std::string UsedSet() {
    std::string S;
    for (const auto& T : All) S += T->IsUsed() ? '1' : '0';
    return S;
  }
};

using TSorter = void (*)(const IPtr<IWSDLTypes>&, const TSkipTypeFunc&, const TAddWarningFunc&);

// The ways the importer's SkipType can answer: nothing skipped, unused types
// skipped (asking IsUsed, which can mark types used on the way), or a fixed choice.
TSkipTypeFunc SkipFor(int Mode) {
  switch (Mode) {
    case 1:
      return [](const IPtr<IWSDLType>& T) { return !T->IsUsed(); };
    case 2:
      return [](const IPtr<IWSDLType>& T) { return T->GetName().size() % 3 == 0; };
    default:
      return nullptr;
  }
}

void SortWith(TBuilt& B, TSorter Sort, int SkipMode) {
  Sort(B.Types, SkipFor(SkipMode), [&B](const std::string& W) { B.Warnings.push_back(W); });
}

void ExpectSame(const TRecipe& R, int SkipMode, const std::string& What) {
  TBuilt Fast(R), Slow(R);
  SortWith(Fast, SortTypes, SkipMode);
  SortWith(Slow, SortTypesStepwise, SkipMode);
  ASSERT_EQ(Slow.Order(), Fast.Order()) << What;
  ASSERT_EQ(Slow.Warnings, Fast.Warnings) << What;
  ASSERT_EQ(Slow.UsedSet(), Fast.UsedSet()) << What;
}

}  // namespace

TEST(PostProcessSortEquivalence, RandomModels) {
  std::mt19937 Rng(20240611);
  int WithWarnings = 0;
  for (int Round = 0; Round < 3000; ++Round) {
    const int Count = 2 + static_cast<int>(Rng() % (Round % 10 == 0 ? 120 : 14));
    const TRecipe R = RandomRecipe(Rng, Count);
    const int SkipMode = Round % 3;
    ExpectSame(R, SkipMode, "round " + std::to_string(Round));
    if (HasFailure()) return;
    TBuilt Probe(R);
    SortWith(Probe, SortTypesStepwise, SkipMode);
    if (!Probe.Warnings.empty()) ++WithWarnings;
  }
  // The rounds must also reach the give-up path of dependency cycles.
  EXPECT_GT(WithWarnings, 50);
}

TEST(PostProcessSortEquivalence, HandPickedShapes) {
  auto Alias = [](int Base) { return TTypeRecipe{wtAlias, wfNone, Base, {}, true}; };
  auto Class = [](int Base, std::vector<int> Members, bool Used = true) {
    return TTypeRecipe{wtClass, wfNone, Base, std::move(Members), Used};
  };
  struct TCase {
    const char* What;
    std::vector<TTypeRecipe> Types;
  };
  const TCase Cases[] = {
      // A chain listed backwards: many moves at one position, more than N.
      {"alias chain backwards", {Alias(1), Alias(2), Alias(3), Alias(4), Alias(5), Alias(6), Alias(7), Alias(-1)}},
      {"alias ring", {Alias(1), Alias(2), Alias(0), Class(-1, {0, 2})}},
      {"self alias and self base", {Alias(0), Class(1, {0})}},
      {"all unused", {Class(-1, {}, false), Class(-1, {}, false), Class(-1, {}, false), Class(-1, {}, false)}},
      {"class needs later aliases", {Class(-1, {1, 2, 3}), Alias(-1), Alias(1), Alias(2)}},
      {"base after derived", {Class(1, {}), Class(2, {}), Class(-1, {})}},
  };
  for (const TCase& C : Cases) {
    TRecipe R;
    R.Types = C.Types;
    R.Listed = static_cast<int>(C.Types.size());
    for (int SkipMode = 0; SkipMode < 3; ++SkipMode) ExpectSame(R, SkipMode, C.What);
  }
}

TEST(PostProcessSortEquivalence, TypeListedTwice) {
  TRecipe R;
  R.Types = {{wtAlias, wfNone, 2, {}, true}, {wtClass, wfNone, -1, {0}, true}, {wtEnumeration, wfNone, -1, {}, true}};
  R.Listed = 3;
  R.Duplicates = {0, 2};
  ExpectSame(R, 0, "duplicates");
}

// A large model in an order that made the stepwise sort shift the list on
// every move: the result is still the stepwise one.
TEST(PostProcessSortEquivalence, LargeModel) {
  std::mt19937 Rng(7);
  TRecipe R;
  R.Listed = 3000;
  for (int k = 0; k < R.Listed; ++k) {
    if (k % 4 == 0)
      R.Types.push_back({wtAlias, wfNone, static_cast<int>((k * 7 + 3) % R.Listed), {}, Rng() % 2 == 0});
    else
      R.Types.push_back({wtClass, wfNone, k % 10 == 9 ? k / 2 : -1,
                         {static_cast<int>(Rng() % R.Listed), static_cast<int>(Rng() % R.Listed)}, Rng() % 4 != 0});
  }
  ExpectSame(R, 1, "large");
}
