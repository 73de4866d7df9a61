/*
 * Provides an action that enters the active project's transactional CoClasses into a process-wide
 * catalogue, alongside an on/off flag for platform support. Each run of the action loads the
 * project's type library afresh, picks the CoClasses that carry a transaction model and reports
 * them in the message view. Nothing here removes catalogue entries, so they build up across runs
 * and projects.
 */
#include "platform/comwiz/MtsSupport.h"
#include <algorithm>
#include "platform/host/MessageServices.h"
#include "platform/comwiz/TypeLibrary.h"
#include "platform/vcl/Dialogs.h"

namespace comwiz {

namespace {
bool GMTSPlatform = false;
}

bool IsMTSPlatform() { return GMTSPlatform; }
void SetMTSPlatform(bool on) { GMTSPlatform = on; }

std::vector<std::string>& MtsCatalogue() {
  static std::vector<std::string> catalogue;
  return catalogue;
}

TMtsCommands::TMtsCommands(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
  Name = "MtsCommands";
  FInstallObjects = new vcl::TAction(this);
  FInstallObjects->Name = "InstallMTSObjectsAction";
  FInstallObjects->Caption = "Install &MTS Objects...";
  FInstallObjects->Hint = "Installs the transactional objects of the active project";
  FInstallObjects->OnExecute = [this](rtl::TObject*) { InstallObjectsExecute(); };
  // Tests just for an active project; one without a type library is caught when the action runs.
  FInstallObjects->OnUpdate = [this](rtl::TObject*) { FInstallObjects->Enabled = TypeLibActiveProject() != nullptr; };
}

void TMtsCommands::InstallObjectsExecute() {
  com::IPtr<host::IOTAProject> project = TypeLibActiveProject();
  std::unique_ptr<TTypeLibrary> lib = project ? TypeLibraryOf(project.get()) : nullptr;
  if (!lib) {
    vcl::MessageDlg("The active project has no type library, so it has no transactional objects to install.",
                    vcl::mtInformation, {vcl::mbOK}, 0);
    return;
  }
  int count = 0;
  for (const TCoClassInfo& c : lib->CoClasses) {
    if (c.TransactionModel.empty()) continue;
    std::string entry = lib->Name + "." + c.Name;
    auto& cat = MtsCatalogue();
    // Case is ignored, so "Bank.Account" and "bank.account" share one entry.
    if (std::find_if(cat.begin(), cat.end(), [&](const std::string& e) { return rtl::SameText(e, entry); }) ==
        cat.end())
      cat.push_back(entry);
    com::IPtr<host::IOTAMessageServices> view;
    if (com::Supports(host::VarnelIDEServices, view))
      view->AddTitleMessage("Installed " + entry + " (" + c.TransactionModel + ")", nullptr);
    // Entries already in the catalogue count too, so a repeated run does not report that there is
    // nothing to install.
    ++count;
  }
  if (count == 0)
    vcl::MessageDlg("The project " + project->GetFileName() + " has no transactional objects to install.",
                    vcl::mtInformation, {vcl::mbOK}, 0);
}

}  // namespace comwiz
