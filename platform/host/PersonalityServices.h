// The personality services of the host: which language personalities are
// registered, and each personality's traits, registered by trait GUID. A
// trait is any object; asking for a personality's trait queries the object
// registered under that GUID for the interface of that GUID, so a trait
// registered under the wrong identifier answers "no trait" instead of an
// object of the wrong type. A trait that is not registered under its own
// GUID is still found when one of the personality's registered traits
// answers it (one object often answers many trait interfaces).
//
// Packages reach the services through the services object
// (PersonalityServices()), and what a package registers there is released
// when it unloads.
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/ServiceUnit.h"

namespace host {

struct IOTAPersonalityServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5A2C1E47-8D3B-4F60-9C21-7E4B0A6D3F11}");
  // False when the id is empty or registered already.
  virtual bool RegisterPersonality(const std::string& id) = 0;
  // Removes the personality and its traits; false when it is not registered.
  virtual bool UnRegisterPersonality(const std::string& id) = 0;
  virtual bool PersonalityRegistered(const std::string& id) = 0;
  virtual int GetPersonalityCount() = 0;
  virtual std::string GetPersonality(int index) = 0;
  // Registers `trait` under the GUID for the personality (a later
  // registration of the same GUID replaces it while it lasts).
  virtual void AddPersonalityTrait(const std::string& id, const rtl::TGUID& traitId, com::IInterface* trait) = 0;
  virtual bool RemovePersonalityTrait(const std::string& id, const rtl::TGUID& traitId) = 0;
  // The trait's interface of that GUID (AddRef'ed), or none.
  virtual com::IPtr<com::IInterface> GetTrait(const std::string& id, const rtl::TGUID& traitId) = 0;
  // The GUIDs registered for the personality, in registration order.
  virtual std::vector<rtl::TGUID> GetTraitIds(const std::string& id) = 0;
};

// The personality services unit of the services object (Services.h). Its
// registrations live in registries of their own, so that what a package
// registered goes when the package unloads.
class TPersonalityServices : public THostServiceUnit<IOTAPersonalityServices> {
public:
  bool RegisterPersonality(const std::string& id) override;
  bool UnRegisterPersonality(const std::string& id) override;
  bool PersonalityRegistered(const std::string& id) override;
  int GetPersonalityCount() override;
  std::string GetPersonality(int index) override;
  void AddPersonalityTrait(const std::string& id, const rtl::TGUID& traitId, com::IInterface* trait) override;
  bool RemovePersonalityTrait(const std::string& id, const rtl::TGUID& traitId) override;
  com::IPtr<com::IInterface> GetTrait(const std::string& id, const rtl::TGUID& traitId) override;
  std::vector<rtl::TGUID> GetTraitIds(const std::string& id) override;

protected:
  TPersonalityServices() = default;
  ~TPersonalityServices() = default;
};

// The host's personality services (through VarnelIDEServices); none without
// a services object.
com::IPtr<IOTAPersonalityServices> PersonalityServices();

// Makes sure the personality services can be reached (the services object
// answers them; nothing to start here).
void InitPersonalityServices();

// The trait as interface T of a personality (T::IID), or none.
template <class T>
com::IPtr<T> GetPersonalityTrait(const std::string& personality) {
  com::IPtr<IOTAPersonalityServices> services = PersonalityServices();
  if (!services) return nullptr;
  return com::QueryIntf<T>(services->GetTrait(personality, T::IID));
}

}  // namespace host
