// Registration of the Pascal multi-tier wizards: the start-up callback of the
// host's automation-wizard support puts the three wizards into a wizard list
// that keeps them registered until the package unloads.
#pragma once
#include "complus/ProductStartup.h"

namespace ovcomplus {

// The wizards' identities in the gallery. The remote data modules' category
// is the host's own spelling.
inline constexpr complus::TWizardIdentity kRemoteDataModule = {
    "Varnel.Orvane.RemoteDataModule", "Varnel.Orvan.Multitier", comwiz::SMultitierWizardPage, "NEWREMOTEDATA",
    comwiz::SRemoteDataModuleWizardName, comwiz::SRemoteDataModuleWizardDescription};
inline constexpr complus::TWizardIdentity kMTSRemoteDataModule = {
    "Varnel.Orvane.MTSDataModule", "Varnel.Orvan.Multitier", comwiz::SMultitierWizardPage, "NEWMTSREMOTEDATA",
    comwiz::SMTSDataModuleWizardName, comwiz::SMTSDataModuleWizardDescription};
inline constexpr complus::TWizardIdentity kMTSAutoObject = {
    "Varnel.Orvane.MTSAutoObject", "Varnel.Orvane.ActiveX", nullptr, "NEWMTSAUTO", comwiz::SMTSAutoObjectWizardName,
    comwiz::SMTSAutoObjectWizardDescription};

// The package's string table.
inline constexpr const char* sMTSInstallObjects = "sbMTSInstallObjects";
inline constexpr const char* sPasMtsResource = "PasMts";

// The identity, the Pascal personality and the package's own resources.
void SetIdentity(comwiz::TComObjectWizard& wizard, const complus::TWizardIdentity& identity);

namespace PasEntReg {
void Initialize();
void Finalize();
comwiz::TWizardList* WizardList();
}  // namespace PasEntReg

}  // namespace ovcomplus
