/*
 * Holds wizards as interface references in a scoped registry, whose index serves both to answer
 * AddWizard and to remove the wizard again.
 */
#include "platform/host/WizardServices.h"

namespace host {

int TWizardServices::AddWizard(IOTAWizard* wizard) {
  if (!wizard) throw EToolsAPIError("AddWizard needs a wizard");
  return FWizards.Add(com::IPtr<IOTAWizard>(wizard));
}

void TWizardServices::RemoveWizard(int index) { FWizards.Remove(index); }

std::vector<std::string> TWizardServices::WizardIDs() const {
  std::vector<std::string> ids;
  for (const auto& e : FWizards) ids.push_back(e.Item->GetIDString());
  return ids;
}

}  // namespace host
