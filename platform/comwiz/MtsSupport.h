// The host's transaction-server support: whether this host offers it (a
// switch the host's owner sets; off unless asked for, as no transaction
// server runs here), and the command module whose action installs the
// transactional objects of the active project.
#pragma once
#include <string>
#include <vector>
#include "platform/vcl/ActnList.h"

namespace comwiz {

// The type-library utilities' test: does the platform have transaction-server support?
bool IsMTSPlatform();
void SetMTSPlatform(bool on);

// The transaction-server commands: a data module with the install-objects
// action. Running it installs the active project's transactional CoClasses
// (those with a transaction model) into the host's transaction-server
// catalogue and reports each in the message view.
class TMtsCommands : public vcl::TComponent {
public:
  explicit TMtsCommands(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TMtsCommands"; }
  vcl::TAction* InstallObjectsAction() const { return FInstallObjects; }

private:
  vcl::TAction* FInstallObjects;
  void InstallObjectsExecute();
};

// What the install command has put into the catalogue: "<library>.<CoClass>".
std::vector<std::string>& MtsCatalogue();

}  // namespace comwiz
