/*
 * Keeps two registries, one of personality ids and one of traits, tied together only by comparing
 * id text. A trait can therefore be added before its personality is registered. Compiler() shows
 * the full path: it settles on an id, goes through the services object to GetTrait, and asks the
 * trait it gets for the compiler.
 */
#include "platform/host/PersonalityServices.h"
#include "platform/host/Compiler.h"
#include "platform/host/PersonalityTraits.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {
namespace {

struct TTraitEntry {
  std::string Personality;
  rtl::TGUID TraitId;
  com::IPtr<com::IInterface> Trait;
};

// What the packages registered, released with them when they unload.
rtl::TScopedRegistry<std::string>& Personalities() {
  static rtl::TScopedRegistry<std::string> r;
  return r;
}
rtl::TScopedRegistry<TTraitEntry>& Traits() {
  static rtl::TScopedRegistry<TTraitEntry> r;
  return r;
}

// A successful QueryInterface hands over a counted reference, so Attach takes it as it is;
// counting it again would leak the object.
com::IPtr<com::IInterface> Query(const com::IPtr<com::IInterface>& trait, const rtl::TGUID& iid) {
  void* p = nullptr;
  if (trait->QueryInterface(iid, &p) == com::S_OK && p)
    return com::IPtr<com::IInterface>::Attach(static_cast<com::IInterface*>(p));
  return nullptr;
}

}  // namespace

bool TPersonalityServices::RegisterPersonality(const std::string& id) {
  if (id.empty() || PersonalityRegistered(id)) return false;
  Personalities().Add(id);
  return true;
}
bool TPersonalityServices::UnRegisterPersonality(const std::string& id) {
  bool found = Personalities().RemoveIf([&](const auto& e) { return rtl::SameText(e.Item, id); }) > 0;
  // Traits are dropped only when the id itself was registered; otherwise the call leaves both
  // registries alone.
  if (found) Traits().RemoveIf([&](const auto& e) { return rtl::SameText(e.Item.Personality, id); });
  return found;
}
bool TPersonalityServices::PersonalityRegistered(const std::string& id) {
  for (const auto& e : Personalities())
    if (rtl::SameText(e.Item, id)) return true;
  return false;
}
int TPersonalityServices::GetPersonalityCount() { return static_cast<int>(Personalities().Count()); }
std::string TPersonalityServices::GetPersonality(int index) {
  // An index out of range, negative ones included, gives an empty string.
  return index >= 0 && index < GetPersonalityCount() ? Personalities().Entries()[static_cast<size_t>(index)].Item
                                                     : std::string();
}
void TPersonalityServices::AddPersonalityTrait(const std::string& id, const rtl::TGUID& traitId,
                                               com::IInterface* trait) {
  // A null trait is ignored. A second trait under the same GUID is added beside the first, not
  // over it.
  if (trait) Traits().Add({id, traitId, trait});
}
bool TPersonalityServices::RemovePersonalityTrait(const std::string& id, const rtl::TGUID& traitId) {
  int last = 0;
  // The loop runs to the end so that the newest match wins, and 0 means no match. With entries 4
  // and 9 under one GUID, 9 is removed and 4 answers again.
  for (const auto& e : Traits())
    if (rtl::SameText(e.Item.Personality, id) && e.Item.TraitId == traitId) last = e.Id;
  return last && Traits().Remove(last);
}
com::IPtr<com::IInterface> TPersonalityServices::GetTrait(const std::string& id, const rtl::TGUID& traitId) {
  // A copy: a trait may register more while answering.
  std::vector<TTraitEntry> traits = Traits().Snapshot();
  // Searches backwards so that the latest registration answers first. An entry that refuses the
  // interface is passed over for an older one, and only then are the personality's other traits
  // tried.
  for (auto it = traits.rbegin(); it != traits.rend(); ++it)
    if (rtl::SameText(it->Personality, id) && it->TraitId == traitId)
      if (auto face = Query(it->Trait, traitId)) return face;
  // Not registered under its own id: any trait of the personality that answers it.
  for (auto it = traits.rbegin(); it != traits.rend(); ++it)
    if (rtl::SameText(it->Personality, id))
      if (auto face = Query(it->Trait, traitId)) return face;
  return nullptr;
}
std::vector<rtl::TGUID> TPersonalityServices::GetTraitIds(const std::string& id) {
  std::vector<rtl::TGUID> ids;
  // A GUID registered twice is listed twice.
  for (const auto& e : Traits())
    if (rtl::SameText(e.Item.Personality, id)) ids.push_back(e.Item.TraitId);
  return ids;
}

void InitPersonalityServices() {}

com::IPtr<IOTAPersonalityServices> PersonalityServices() {
  return com::QueryIntf<IOTAPersonalityServices>(VarnelIDEServices);
}

com::IPtr<ICompiler> Compiler(const std::string& personality) {
  std::string id = personality;
  // An empty id means the active project's personality; without an active project there is no
  // compiler.
  if (id.empty()) {
    com::IPtr<IOTAProject> active = GetActiveProject();
    if (!active) return nullptr;
    id = active->GetPersonality();
  }
  com::IPtr<ICompilerTrait> trait = GetPersonalityTrait<ICompilerTrait>(id);
  return trait ? trait->GetCompiler() : nullptr;
}

}  // namespace host
