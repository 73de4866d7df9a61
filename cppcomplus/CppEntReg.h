// Registration of the C++ multi-tier wizards: the start-up callback of the
// host's automation-wizard support puts the three wizards into a wizard list
// that keeps them registered until the package unloads.
#pragma once
#include "complus/ProductStartup.h"

namespace cppcomplus {

// The wizards' identities in the gallery.
inline constexpr complus::TWizardIdentity kRemoteDataModule = {
    "Varnel.Nimbrel.RemoteDataModule", "Varnel.Nimbrel.Multitier", comwiz::SMultitierWizardPage, "NEWREMOTEDATA",
    comwiz::SRemoteDataModuleWizardName, comwiz::SRemoteDataModuleWizardDescription};
inline constexpr complus::TWizardIdentity kMTSRemoteDataModule = {
    "Varnel.Nimbrel.MTSDataModule", "Varnel.Nimbrel.Multitier", comwiz::SMultitierWizardPage, "NEWMTSREMOTEDATA",
    comwiz::SMTSDataModuleWizardName, comwiz::SMTSDataModuleWizardDescription};
inline constexpr complus::TWizardIdentity kMTSAutoObject = {
    "Varnel.Nimbrel.MTSAutoObject", "Varnel.Nimbrel.ActiveX", nullptr, "NEWMTSAUTO",
    comwiz::SMTSAutoObjectWizardName, comwiz::SMTSAutoObjectWizardDescription};

// The identity, the C++ personality and the package's own resources.
void SetIdentity(comwiz::TComObjectWizard& wizard, const complus::TWizardIdentity& identity);

namespace CppEntReg {
void Initialize();
void Finalize();
// The wizard list, while the package is loaded.
comwiz::TWizardList* WizardList();
}  // namespace CppEntReg

}  // namespace cppcomplus
