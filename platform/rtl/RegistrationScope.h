// The registration scope: every registry of the host knows which package's
// code is running, tags what is registered with that package, and forgets it
// all when the package unloads, so that nothing a package handed over can
// call into its code once that code is gone.
//
// The package loader opens a TRegistrationScope around a package's unit
// initializations, registration procedures and finalizations, and on unload
// calls ReleasePackageRegistrations(name) before the finalizations run: one
// loop over every live registry. What the host itself or a test registers
// outside any package belongs to no package ("") and stays.
//
// A new kind of registration (a package's own list of traits, handlers,
// notifiers, ...) is a TScopedRegistry<T>, usually a function-local static
// or a member of an object the host owns:
//
//   struct TTraitEntry { std::string Personality; com::IPtr<ITrait> Trait; };
//   rtl::TScopedRegistry<TTraitEntry>& Traits() {
//     static rtl::TScopedRegistry<TTraitEntry> r;
//     return r;
//   }
//   int id = Traits().Add({"Orvane.Personality", trait});  // tagged with the package
//   Traits().Remove(id);                                   // explicit unregistration
//   for (auto& e : Traits()) use(e.Item);                   // oldest first
//
// A registry with state of its own derives from TPackageRegistry and
// implements ReleasePackage and Reset.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

// The package whose code the host is running ("" for none).
const std::string& RegisteringPackage();

// Makes `package` the registering package until the scope ends; scopes nest.
class TRegistrationScope {
public:
  explicit TRegistrationScope(std::string package);
  ~TRegistrationScope();
  TRegistrationScope(const TRegistrationScope&) = delete;
  TRegistrationScope& operator=(const TRegistrationScope&) = delete;

private:
  std::string FPrevious;
};

// A registry that joins the host's list for as long as it lives.
class TPackageRegistry {
public:
  TPackageRegistry();
  virtual ~TPackageRegistry();
  TPackageRegistry(const TPackageRegistry&) = delete;
  TPackageRegistry& operator=(const TPackageRegistry&) = delete;

  // Forgets what the package registered (case-insensitive name).
  virtual void ReleasePackage(const std::string& package) = 0;
  // Back to the state of a fresh host: tests call it between cases.
  virtual void Reset() = 0;
};

// Releases the package's registrations in every registry, newest registry
// first. Destructors of released entries may register or release more.
void ReleasePackageRegistrations(const std::string& package);
// Resets every registry (tests).
void ResetRegistries();
// True when the names are the same package (case-insensitive).
bool SamePackage(const std::string& a, const std::string& b);

// A list of entries, each tagged with the package that added it and an id
// (from 1, never reused by the same registry) for explicit removal.
template <class T>
class TScopedRegistry : public TPackageRegistry {
public:
  struct TEntry {
    int Id;
    std::string Package;
    T Item;
  };

  // Adds the item for the registering package; answers its id.
  int Add(T item) { return AddFor(RegisteringPackage(), std::move(item)); }
  int AddFor(const std::string& package, T item) {
    FEntries.push_back(TEntry{++FLastId, package, std::move(item)});
    return FLastId;
  }
  // Removes the entry of that id; false when there is none.
  bool Remove(int id) {
    return RemoveIf([id](const TEntry& e) { return e.Id == id; }) > 0;
  }
  // Removes every entry the predicate accepts; the removed items are
  // destroyed after the list is consistent again (their destructors may
  // call back into the registry). Answers how many went.
  template <class Pred>
  size_t RemoveIf(Pred pred) {
    std::vector<TEntry> gone;
    for (auto it = FEntries.begin(); it != FEntries.end();) {
      if (pred(static_cast<const TEntry&>(*it))) {
        gone.push_back(std::move(*it));
        it = FEntries.erase(it);
      } else {
        ++it;
      }
    }
    return gone.size();
  }
  // The item of that id, or nullptr.
  T* Find(int id) {
    for (TEntry& e : FEntries)
      if (e.Id == id) return &e.Item;
    return nullptr;
  }

  void ReleasePackage(const std::string& package) override {
    RemoveIf([&](const TEntry& e) { return SamePackage(e.Package, package); });
  }
  void Reset() override {
    std::vector<TEntry> gone;
    gone.swap(FEntries);
    gone.clear();
    OnReset();
  }

  const std::vector<TEntry>& Entries() const { return FEntries; }
  size_t Count() const { return FEntries.size(); }
  bool Empty() const { return FEntries.empty(); }
  auto begin() const { return FEntries.begin(); }
  auto end() const { return FEntries.end(); }
  // A copy of the items, for callers that call out while walking them.
  std::vector<T> Snapshot() const {
    std::vector<T> r;
    r.reserve(FEntries.size());
    for (const TEntry& e : FEntries) r.push_back(e.Item);
    return r;
  }

protected:
  // After Reset: a registry that holds the host's own entries adds them back.
  virtual void OnReset() {}

private:
  std::vector<TEntry> FEntries;
  int FLastId = 0;
};

}  // namespace rtl
