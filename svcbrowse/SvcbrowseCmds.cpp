/*
 * Builds the command module in code, without a form resource: the action, its list, the node
 * images, and a menu item that takes its behaviour from the action. The constructor publishes the
 * module through the global SvcbrowseCommands as its last step, and the destructor withdraws it.
 * Executing the action hands the active project to WebRefCreator, while updating it looks at the
 * same active project to decide visibility.
 */
#include "svcbrowse/SvcbrowseCmds.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/ToolsAPI.h"
#include "svcbrowse/SoapProject.h"

namespace svcbrowse {

TSvcbrowseCommands* SvcbrowseCommands = nullptr;

TSvcbrowseCommands::TSvcbrowseCommands(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
  Name = "SvcbrowseCommands";
  SvcbrowseActions = new vcl::TActionList(this);
  SvcbrowseActions->Name = "SvcbrowseActions";
  actnAddWebReference = new vcl::TAction(this);
  actnAddWebReference->Name = "actnAddWebReference";
  actnAddWebReference->Category = "Project";
  actnAddWebReference->Caption = "Add Web Reference...";
  actnAddWebReference->Hint = "Add a reference to a web service";
  actnAddWebReference->OnExecute = [this](rtl::TObject*) { actnAddWebReferenceExecute(); };
  actnAddWebReference->OnUpdate = [this](rtl::TObject*) { actnAddWebReferenceUpdate(); };
  SvcbrowseActions->Actions.push_back(actnAddWebReference);
  // The folder, map and document images of the tree nodes.
  SvcbrowseProjManImages = new vcl::TImageList(this);
  SvcbrowseProjManImages->Name = "SvcbrowseProjManImages";
  SvcbrowseProjManImages->Count = 5;
  SvcbrowseMenuItems = new vcl::TPopupMenu(this);
  SvcbrowseMenuItems->Name = "SvcbrowseMenuItems";
  mnuAddWebReference = new vcl::TMenuItem(this);
  mnuAddWebReference->Name = "mnuAddWebReference";
  mnuAddWebReference->SetAction(actnAddWebReference);
  SvcbrowseCommands = this;
}

TSvcbrowseCommands::~TSvcbrowseCommands() {
  // A module that is not the published one leaves the global alone, so its end does not hide the
  // current one.
  if (SvcbrowseCommands == this) SvcbrowseCommands = nullptr;
}

void TSvcbrowseCommands::actnAddWebReferenceExecute() {
  // WebRefCreator is null before registration and again after finalization; the command then does
  // nothing.
  if (WebRefCreator) WebRefCreator->AddWebReference(host::GetActiveProject().get());
}

void TSvcbrowseCommands::actnAddWebReferenceUpdate() {
  com::IPtr<host::IDotNetProjectAutomation> automation;
  actnAddWebReference->Visible = com::Supports(host::GetActiveProject(), automation);
}

}  // namespace svcbrowse
