/*
 * Holds two process-wide facts, the package now registering and the list of live registries. A
 * scope swaps its name in and restores the previous one, so scopes must end in reverse order of
 * creation. Release and reset walk a copy of the list and check each pointer before use.
 */
#include "platform/rtl/RegistrationScope.h"
#include <algorithm>
#include <cctype>

namespace rtl {

namespace {
std::string& Current() {
  static std::string package;
  return package;
}

// Built on first use, so a registry that is itself a static object can join whatever the order of
// initialisation.
std::vector<TPackageRegistry*>& Registries() {
  static std::vector<TPackageRegistry*> list;
  return list;
}

// Compares addresses only, so it may be asked about a registry that was destroyed during the walk.
bool Live(TPackageRegistry* r) {
  auto& list = Registries();
  return std::find(list.begin(), list.end(), r) != list.end();
}
}  // namespace

const std::string& RegisteringPackage() { return Current(); }

TRegistrationScope::TRegistrationScope(std::string package) : FPrevious(std::exchange(Current(), std::move(package))) {}

TRegistrationScope::~TRegistrationScope() { Current() = std::move(FPrevious); }

TPackageRegistry::TPackageRegistry() { Registries().push_back(this); }

TPackageRegistry::~TPackageRegistry() {
  auto& list = Registries();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool SamePackage(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void ReleasePackageRegistrations(const std::string& package) {
  // Nothing the host owns is released under the empty name.
  if (package.empty()) return;
  // A copy: releasing an entry may create or destroy registries.
  std::vector<TPackageRegistry*> list = Registries();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (Live(*it)) (*it)->ReleasePackage(package);
}

void ResetRegistries() {
  std::vector<TPackageRegistry*> list = Registries();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (Live(*it)) (*it)->Reset();
}

}  // namespace rtl
