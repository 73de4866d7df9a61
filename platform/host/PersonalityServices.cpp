#include "platform/host/PersonalityServices.h"
#include "platform/host/Compiler.h"
#include "platform/host/PersonalityTraits.h"
#include "platform/host/ToolsAPI.h"

namespace host {
namespace {

struct TTraitEntry {
  std::string Personality;
  rtl::TGUID TraitId;
  com::IPtr<com::IInterface> Trait;
};

class TPersonalityServices : public com::TInterfaced<IOTAPersonalityServices> {
public:
  bool RegisterPersonality(const std::string& id) override {
    if (id.empty() || PersonalityRegistered(id)) return false;
    FPersonalities.push_back(id);
    return true;
  }
  bool UnRegisterPersonality(const std::string& id) override {
    for (auto it = FPersonalities.begin(); it != FPersonalities.end(); ++it)
      if (rtl::SameText(*it, id)) {
        FPersonalities.erase(it);
        std::vector<TTraitEntry> gone;
        for (auto t = FTraits.begin(); t != FTraits.end();)
          if (rtl::SameText(t->Personality, id)) {
            gone.push_back(std::move(*t));
            t = FTraits.erase(t);
          } else {
            ++t;
          }
        return true;
      }
    return false;
  }
  bool PersonalityRegistered(const std::string& id) override {
    for (const std::string& p : FPersonalities)
      if (rtl::SameText(p, id)) return true;
    return false;
  }
  int GetPersonalityCount() override { return static_cast<int>(FPersonalities.size()); }
  std::string GetPersonality(int index) override {
    return index >= 0 && index < GetPersonalityCount() ? FPersonalities[static_cast<size_t>(index)] : std::string();
  }
  void AddPersonalityTrait(const std::string& id, const rtl::TGUID& traitId, com::IInterface* trait) override {
    if (trait) FTraits.push_back({id, traitId, trait});
  }
  bool RemovePersonalityTrait(const std::string& id, const rtl::TGUID& traitId) override {
    for (auto it = FTraits.rbegin(); it != FTraits.rend(); ++it)
      if (rtl::SameText(it->Personality, id) && it->TraitId == traitId) {
        TTraitEntry gone = std::move(*it);
        FTraits.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  com::IPtr<com::IInterface> GetTrait(const std::string& id, const rtl::TGUID& traitId) override {
    std::vector<TTraitEntry> traits = FTraits;  // a trait may register more while answering
    for (auto it = traits.rbegin(); it != traits.rend(); ++it)
      if (rtl::SameText(it->Personality, id) && it->TraitId == traitId) {
        void* p = nullptr;
        if (it->Trait->QueryInterface(traitId, &p) == com::S_OK && p)
          return com::IPtr<com::IInterface>::Attach(static_cast<com::IInterface*>(p));
      }
    // Not registered under its own id: any trait of the personality that answers it.
    for (auto it = traits.rbegin(); it != traits.rend(); ++it)
      if (rtl::SameText(it->Personality, id)) {
        void* p = nullptr;
        if (it->Trait->QueryInterface(traitId, &p) == com::S_OK && p)
          return com::IPtr<com::IInterface>::Attach(static_cast<com::IInterface*>(p));
      }
    return nullptr;
  }
  std::vector<rtl::TGUID> GetTraitIds(const std::string& id) override {
    std::vector<rtl::TGUID> ids;
    for (const TTraitEntry& t : FTraits)
      if (rtl::SameText(t.Personality, id)) ids.push_back(t.TraitId);
    return ids;
  }

private:
  std::vector<std::string> FPersonalities;
  std::vector<TTraitEntry> FTraits;
};

com::IPtr<IOTAPersonalityServices>& Standalone() {
  static com::IPtr<IOTAPersonalityServices> s;
  return s;
}

}  // namespace

void InitPersonalityServices() {
  if (!Standalone()) Standalone() = new TPersonalityServices();
}

com::IPtr<IOTAPersonalityServices> PersonalityServices() {
  com::IPtr<IOTAPersonalityServices> s;
  if (com::Supports(VarnelIDEServices, s)) return s;
  InitPersonalityServices();
  return Standalone();
}

com::IPtr<ICompiler> Compiler(const std::string& personality) {
  std::string id = personality;
  if (id.empty()) {
    com::IPtr<IOTAProject> active = GetActiveProject();
    if (!active) return nullptr;
    id = active->GetPersonality();
  }
  com::IPtr<ICompilerTrait> trait = GetPersonalityTrait<ICompilerTrait>(id);
  return trait ? trait->GetCompiler() : nullptr;
}

}  // namespace host
