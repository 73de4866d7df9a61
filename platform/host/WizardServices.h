// The host's wizard registry: wizards a package adds outside the gallery
// (menu wizards, tool add-ins), each under the index AddWizard answers. A
// wizard belongs to the registering package and is released when that
// package unloads, if the package did not remove it first. A unit of
// THostServices (Services.h).
#pragma once
#include <string>
#include <vector>
#include "platform/host/ServiceUnit.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

struct IOTAWizardRegistry : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B90}");
  // Answers the wizard's index; raises EToolsAPIError for nil.
  virtual int AddWizard(IOTAWizard* wizard) = 0;
  // An index that is not there (removed already, or released) is ignored.
  virtual void RemoveWizard(int index) = 0;
};

class TWizardServices : public THostServiceUnit<IOTAWizardRegistry> {
public:
  int AddWizard(IOTAWizard* wizard) override;
  void RemoveWizard(int index) override;

  // The ID strings of the wizards held now, oldest first.
  std::vector<std::string> WizardIDs() const;
  size_t WizardCount() const { return FWizards.Count(); }

protected:
  TWizardServices() = default;
  ~TWizardServices() = default;

private:
  rtl::TScopedRegistry<com::IPtr<IOTAWizard>> FWizards;
};

}  // namespace host
