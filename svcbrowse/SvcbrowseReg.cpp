/*
 * Connects the package to the host and disconnects it again. IDERegister sets up the start-up
 * component, the creator and the entry kinds, and the main-form event later makes the start-up
 * component build the command module and insert its menu item. The file-level variables keep the
 * pointer, index and ids that SvcbrowseRegFinalization needs to undo this.
 */
#include "svcbrowse/SvcbrowseReg.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/IdeMenus.h"
#include "platform/host/InteropApp.h"
#include "platform/rtl/RegistrationScope.h"
#include "svcbrowse/SoapProject.h"
#include "svcbrowse/SvcbrowseCmds.h"
#include "svcbrowse/WebRefEntries.h"

namespace svcbrowse {

namespace {
TProductStartup* ProductStartup = nullptr;
// -1 means not registered; 0 is a valid index.
int ExtensionIndex = -1;
std::vector<int> EntryKinds;
}  // namespace

TProductStartup::TProductStartup(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
  FHandler = host::MainFormCreated().Add([this](rtl::TObject* s) { MainFormCreated(s); });
}

TProductStartup::~TProductStartup() {
  host::MainFormCreated().Remove(FHandler);
  if (SvcbrowseCommands) {
    // Withdrawn first, so the delete below does not come back through Notification.
    RemoveFreeNotification(SvcbrowseCommands);
    delete SvcbrowseCommands;
  }
}

void TProductStartup::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  // Freed by someone else: nothing left to free.
  if (Operation == vcl::opRemove && AComponent == SvcbrowseCommands) SvcbrowseCommands = nullptr;
}

void TProductStartup::MainFormCreated(rtl::TObject*) {
  rtl::TRegistrationScope scope("svcbrowse");
  auto* commands = new TSvcbrowseCommands(nullptr);
  // Without this request, a module freed elsewhere would be deleted a second time by the
  // destructor.
  FreeNotification(commands);
  try {
    com::IPtr<host::IIdeMenuServices> menus;
    if (!host::VarnelIDE || !com::Supports(host::VarnelIDEServices, menus))
      throw host::EToolsAPIError("The host has no main menu for \"Add Web Reference...\"");
    host::VarnelIDE->InsertMenuItem(commands->mnuAddWebReference, "ProjectRemoveItem", host::mpAfter);
  } catch (...) {
    // On failure the module goes too, and its destructor clears SvcbrowseCommands, so no
    // half-installed command remains.
    RemoveFreeNotification(commands);
    delete commands;
    throw;
  }
}

void IDERegister() {
  ProductStartup = new TProductStartup(nullptr);
  WebRefCreator = new TWebRefCreator;
  // This is the global pointer's own reference; finalization gives it back with Release.
  WebRefCreator->AddRef();
  ExtensionIndex = host::AddOTAExtension(static_cast<IWebRefCreator*>(WebRefCreator));
  EntryKinds.push_back(host::RegisterFileEntryKind("WebReferenceFolder", [](const std::string& f) {
    return std::unique_ptr<host::TCustomFileEntry>(new TWebReferenceFolderEntry(f, WebRefItemType(f)));
  }));
  EntryKinds.push_back(host::RegisterFileEntryKind("WebReferenceWsdl", [](const std::string& f) {
    return std::unique_ptr<host::TCustomFileEntry>(new TWebRefWsdlDocEntry(f));
  }));
  EntryKinds.push_back(host::RegisterFileEntryKind("WebReferenceDisco", [](const std::string& f) {
    return std::unique_ptr<host::TCustomFileEntry>(new TWebRefDiscoDocEntry(f));
  }));
}

void SvcbrowseRegFinalization() {
  // The menu command goes before the creator it calls.
  delete ProductStartup;
  ProductStartup = nullptr;
  if (ExtensionIndex >= 0) host::RemoveOTAExtension(ExtensionIndex);
  ExtensionIndex = -1;
  if (WebRefCreator) {
    TWebRefCreator* c = WebRefCreator;
    WebRefCreator = nullptr;
    c->Release();
  }
  for (int id : EntryKinds) host::UnregisterFileEntryKind(id);
  EntryKinds.clear();
}

}  // namespace svcbrowse
