/*
 * Hands the three Pascal wizards to one list that the host's start-up callback fills, so
 * WizardList returns null until that callback has run and again after Finalize.
 */
#include "ovcomplus/PasEntReg.h"
#include "ovcomplus/PasMts.h"
#include "ovcomplus/PasMtsRdm.h"
#include "ovcomplus/PasRDM.h"
#include "platform/host/Projects.h"

RTL_DECLARE_RESOURCE_TABLE(ovcomplus)

namespace ovcomplus {

namespace {
com::IPtr<comwiz::TWizardList> GWizardList;

void StartupCallback() {
  // The order here is the order in which the gallery lists the wizards.
  complus::FillWizardList(GWizardList, {new TPascalNewRemoteDataModule, new TPascalNewMTSAutoObject, new TPascalNewMTSRemoteDataModule});
}
}  // namespace

void SetIdentity(comwiz::TComObjectWizard& wizard, const complus::TWizardIdentity& identity) {
  complus::SetWizardIdentity(wizard, identity, host::PascalPersonality, rtl::resources::ovcomplus());
}

namespace PasEntReg {
void Initialize() { comwiz::RegisterStartupCallback(StartupCallback); }
void Finalize() { GWizardList = nullptr; }
comwiz::TWizardList* WizardList() { return GWizardList.get(); }
}  // namespace PasEntReg

}  // namespace ovcomplus
