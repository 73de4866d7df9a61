/*
 * Verifies that registered items are owned by the package whose scope was open when they were
 * added, and are destroyed when that package is released. Scopes nest and set a shared current
 * package name, which Add reads; entries made with no scope open belong to the host. Probe items
 * log their destruction, so the tests can see what a release destroyed and in which order, even
 * when a destructor changes the registries.
 */
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/rtl/RegistrationScope.h"

namespace {

// An item that reports its destruction, and may register more from its destructor.
struct TProbe {
  // The log is shared so that it lives as long as any probe that may still write to it.
  std::shared_ptr<std::vector<std::string>> Gone;
  std::string Name;
  std::function<void()> OnGone;
  TProbe(std::shared_ptr<std::vector<std::string>> gone, std::string name, std::function<void()> onGone = {})
      : Gone(std::move(gone)), Name(std::move(name)), OnGone(std::move(onGone)) {}
  TProbe(TProbe&& o) noexcept = default;
  TProbe& operator=(TProbe&&) noexcept = default;
  // Moving from a probe empties its Gone pointer, so only the object that finally holds the item
  // reports, and moves inside the registry leave no false entries.
  ~TProbe() {
    if (Gone && !Name.empty()) {
      Gone->push_back(Name);
      if (OnGone) OnGone();
    }
  }
};

}  // namespace

TEST(RegistrationScope, EntriesBelongToThePackageWhoseScopeIsOpenAndGoWithIt) {
  auto gone = std::make_shared<std::vector<std::string>>();
  rtl::TScopedRegistry<TProbe> registry;
  registry.Add(TProbe(gone, "host"));
  int aId = 0;
  {
    rtl::TRegistrationScope a("PkgA");
    EXPECT_EQ(rtl::RegisteringPackage(), "PkgA");
    aId = registry.Add(TProbe(gone, "a1"));
    {
      rtl::TRegistrationScope b("PkgB");
      registry.Add(TProbe(gone, "b1"));
    }
    EXPECT_EQ(rtl::RegisteringPackage(), "PkgA");
    registry.Add(TProbe(gone, "a2"));
  }
  EXPECT_EQ(rtl::RegisteringPackage(), "");
  ASSERT_EQ(registry.Count(), 4u);
  // Entries stay in the order they were added: host, a1, b1, a2.
  EXPECT_EQ(registry.Entries()[2].Package, "PkgB");

  // Emptied so that the comparison below sees only what the release destroys.
  gone->clear();
  rtl::ReleasePackageRegistrations("pkga");  // names ignore case
  EXPECT_EQ(*gone, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_FALSE(registry.Remove(aId));
  ASSERT_EQ(registry.Count(), 2u);
  // The host's own entries are never released by name.
  rtl::ReleasePackageRegistrations("");
  EXPECT_EQ(registry.Count(), 2u);
  EXPECT_EQ(registry.Entries()[0].Item.Name, "host");
}

TEST(RegistrationScope, AReleasedItemMayRegisterAgainAndRegistriesMayDieDuringTheRelease) {
  auto gone = std::make_shared<std::vector<std::string>>();
  rtl::TScopedRegistry<TProbe> outer;
  auto inner = std::make_unique<rtl::TScopedRegistry<TProbe>>();
  {
    rtl::TRegistrationScope scope("Pkg");
    inner->Add(TProbe(gone, "inner"));
    // Releasing this one destroys the inner registry and registers a host entry.
    outer.Add(TProbe(gone, "outer", [&] {
      // This destroys a registry while the release is still running, so the release must not go on
      // using a registry that has gone.
      inner.reset();
      // The empty package name makes this a host entry, so the release in progress must leave it
      // in place.
      outer.AddFor({}, TProbe(gone, "late"));
    }));
  }
  rtl::ReleasePackageRegistrations("Pkg");
  EXPECT_EQ(inner, nullptr);
  ASSERT_EQ(outer.Count(), 1u);
  EXPECT_EQ(outer.Entries()[0].Item.Name, "late");
  outer.Reset();
  EXPECT_TRUE(outer.Empty());
}

TEST(RegistrationScope, IdsAreNeverReusedAndFindAnswersTheLiveItem) {
  rtl::TScopedRegistry<std::string> r;
  int a = r.Add("a");
  int b = r.Add("b");
  EXPECT_TRUE(r.Remove(a));
  int c = r.Add("c");
  // An old id must not come to mean a new item; otherwise a late Remove with a stale id would take
  // out somebody else's entry.
  EXPECT_NE(c, a);
  EXPECT_EQ(r.Find(a), nullptr);
  ASSERT_NE(r.Find(b), nullptr);
  EXPECT_EQ(*r.Find(c), "c");
  EXPECT_EQ(r.Snapshot(), (std::vector<std::string>{"b", "c"}));
}
