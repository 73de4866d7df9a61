/*
 * Adds an install command to the host's main menu when the main form appears, and undoes that on
 * destruction. The separator's name serves as the lock between components: the one that finds it
 * under its first name renames it and inserts the item, while a later one finds nothing and drops
 * its command module. Free notifications clear the pointers to module, item and separator, as
 * their owners may free them first. Separate helpers fill a wizard list and copy a table row into
 * a wizard.
 */
#include "complus/ProductStartup.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/IdeMenus.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Forms.h"

namespace complus {

TProductStartup::TProductStartup(vcl::TComponent* AOwner, std::string installName)
    : vcl::TComponent(AOwner), FInstallName(std::move(installName)), FPackage(rtl::RegisteringPackage()) {
  Name = "ProductStartup";
  // The handler captures this, so its number is kept for the destructor to remove it.
  FHandler = host::MainFormCreated().Add([this](rtl::TObject* sender) { MainFormCreated(sender); });
}

TProductStartup::~TProductStartup() {
  host::MainFormCreated().Remove(FHandler);
  // The item goes before the command module, whose action it shows.
  delete FItem;
  // The old name comes back only if the separator still bears ours; a name given by someone else
  // since then stays.
  if (FRenamed && rtl::SameText(FRenamed->Name, FInstallName)) FRenamed->Name = SRunParametersSeparator;
  if (FRenamed) RemoveFreeNotification(FRenamed);
  FRenamed = nullptr;
  FreeCommands();
}

void TProductStartup::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  if (AComponent == FCommands) FCommands = nullptr;
  if (AComponent == FItem) FItem = nullptr;
  if (AComponent == FRenamed) FRenamed = nullptr;
}

void TProductStartup::FreeCommands() {
  delete FCommands;  // its notification forgets it
  FCommands = nullptr;
}

void TProductStartup::MainFormCreated(rtl::TObject*) {
  // Once the module exists, a repeated event adds nothing.
  if (FCommands || !host::VarnelIDE) return;
  FCommands = new comwiz::TMtsCommands(vcl::Application);
  FCommands->FreeNotification(this);
  try {
    vcl::TMenuItem* separator = host::VarnelIDE->GetMainMenuItem(SRunParametersSeparator);
    if (!separator) {
      // The twin package has been here first.
      FreeCommands();
      return;
    }
    // Renamed before the insert, because InsertMenuItem is given the new name as its reference
    // point.
    separator->Name = FInstallName;
    auto* item = new vcl::TMenuItem(host::VarnelIDE->MenuOwner());
    try {
      item->SetAction(FCommands->InstallObjectsAction());
      item->Caption = FCommands->InstallObjectsAction()->Caption;
      item->Hint = FCommands->InstallObjectsAction()->Hint;
      // The event can come long after registration, so the package name saved by the constructor
      // is put in force again.
      rtl::TRegistrationScope scope(FPackage);
      host::VarnelIDE->InsertMenuItem(item, FInstallName, host::mpBefore);
    } catch (...) {
      delete item;
      // Without the item the separator keeps its name, so a later try still finds it.
      separator->Name = SRunParametersSeparator;
      throw;
    }
    // Set only after the insert succeeded, so a failure leaves both pointers null for the
    // destructor.
    FItem = item;
    FItem->FreeNotification(this);
    FRenamed = separator;
    FRenamed->FreeNotification(this);
  } catch (...) {
    FreeCommands();
    throw;
  }
}

TProductStartup* NewProductStartup(const std::string& installName) {
  return comwiz::IsMTSPlatform() ? new TProductStartup(nullptr, installName) : nullptr;
}

void FillWizardList(com::IPtr<comwiz::TWizardList>& list, std::initializer_list<comwiz::TComObjectWizard*> wizards) {
  // Held at once, so that a failing registration frees the rest too.
  std::vector<com::IPtr<comwiz::TComObjectWizard>> held(wizards.begin(), wizards.end());
  list = nullptr;
  list = new comwiz::TWizardList;
  for (auto& w : held) list->Add(host::Face<host::IOTAWizard>(w).get());
}

void SetWizardIdentity(comwiz::TComObjectWizard& wizard, const TWizardIdentity& identity, const char* personality,
                       const rtl::TResourceTable* moduleInstance) {
  wizard.ID = identity.ID;
  wizard.Category = identity.Category;
  wizard.Page = identity.Page ? identity.Page : "";
  wizard.IconName = identity.IconName;
  wizard.Name = identity.Name;
  wizard.Description = identity.Description;
  wizard.Personality = personality;
  wizard.ModuleInstance = moduleInstance;
}

}  // namespace complus
