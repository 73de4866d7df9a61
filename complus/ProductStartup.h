// What the two multi-tier wizard packages share: the start-up component that
// adds the transaction-server install command to the main menu once the main
// form exists, and the identity of a gallery wizard as a table row.
#pragma once
#include <initializer_list>
#include <string>
#include "platform/comwiz/ComWizards.h"
#include "platform/comwiz/MtsSupport.h"
#include "platform/vcl/Menus.h"

namespace complus {

// The main-menu item the install command goes before, and the name it then gets.
inline constexpr const char* SRunParametersSeparator = "RunParametersSeparator";

// Made by IDERegister on a transaction-server platform; freed when the
// package unloads. The main form's creation adds the install-objects item
// just before the item "RunParametersSeparator", which is renamed to
// `installName` so that the twin package, loaded as well, adds none. Freeing
// the component takes the item out again and gives the separator its name
// back, so that loading the package again adds the item again.
class TProductStartup : public vcl::TComponent {
public:
  TProductStartup(vcl::TComponent* AOwner, std::string installName);
  ~TProductStartup() override;
  std::string ClassName() const override { return "TProductStartup"; }

  // The main-form-created handler.
  void MainFormCreated(rtl::TObject* Sender);

  comwiz::TMtsCommands* CommandModule() const { return FCommands; }
  vcl::TMenuItem* InstallItem() const { return FItem; }

protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
  std::string FInstallName;
  std::string FPackage;  // the package that made it, which owns the menu item
  comwiz::TMtsCommands* FCommands = nullptr;
  vcl::TMenuItem* FItem = nullptr;     // the item added
  vcl::TMenuItem* FRenamed = nullptr;  // the separator renamed
  int FHandler = 0;
  void FreeCommands();
};

// IDERegister's part: the start-up component on a transaction-server
// platform, else nullptr.
TProductStartup* NewProductStartup(const std::string& installName);

// The start-up callback's part: a new wizard list in `list` (the earlier one
// released first, which unregisters its wizards), holding the wizards in order.
void FillWizardList(com::IPtr<comwiz::TWizardList>& list, std::initializer_list<comwiz::TComObjectWizard*> wizards);

// A gallery wizard's identity, one row of the packages' wizard tables.
struct TWizardIdentity {
  const char* ID;
  const char* Category;
  const char* Page;  // nullptr: not set
  const char* IconName;
  const char* Name;
  const char* Description;
};

// Sets the identity, the personality and the module instance (the package's
// resources, where the icon is).
void SetWizardIdentity(comwiz::TComObjectWizard& wizard, const TWizardIdentity& identity, const char* personality,
                       const rtl::TResourceTable* moduleInstance);

}  // namespace complus
