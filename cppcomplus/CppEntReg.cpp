/*
 * Registers a start-up callback that fills one shared list with new wizards; the list holds them
 * until Finalize drops it.
 */
#include "cppcomplus/CppEntReg.h"
#include "cppcomplus/CppEntCmd.h"
#include "cppcomplus/NmrMtsRdm.h"
#include "cppcomplus/nmrmts.h"
#include "platform/host/Projects.h"

RTL_DECLARE_RESOURCE_TABLE(cppcomplus)

namespace cppcomplus {

namespace {
com::IPtr<comwiz::TWizardList> GWizardList;

void StartupCallback() {
  // The gallery shows the wizards in this order: remote data module, transactional object,
  // transactional data module.
  complus::FillWizardList(GWizardList, {new TCppNewRemoteDataModule, new TCppNewMTSAutoObject, new TCppNewMTSRemoteDataModule});
}
}  // namespace

void SetIdentity(comwiz::TComObjectWizard& wizard, const complus::TWizardIdentity& identity) {
  complus::SetWizardIdentity(wizard, identity, host::CppPersonality, rtl::resources::cppcomplus());
}

namespace CppEntReg {
void Initialize() { comwiz::RegisterStartupCallback(StartupCallback); }
void Finalize() { GWizardList = nullptr; }
comwiz::TWizardList* WizardList() { return GWizardList.get(); }
}  // namespace CppEntReg

}  // namespace cppcomplus
