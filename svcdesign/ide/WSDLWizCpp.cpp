/*
 * Turns a finished run of the import dialog into a module of the active project. Execute picks a
 * writer for the dialog's importer and wraps it in a module creator, which the host then calls
 * back for file names and text. Both texts come out of that one writer, whose buffer is emptied
 * after each, so neither runs into the other.
 */
#include "svcdesign/ide/WSDLWizCpp.h"
#include <memory>
#include "platform/host/Projects.h"
#include "svcdesign/engine/WSDLPasWriter.h"
#include "svcdesign/ide/WSDLBindForm.h"
#include "svcdesign/ide/soapdesconst.h"

namespace svcdesign {

TWSDLImportWizard::TWSDLImportWizard(const std::string& APersonality) : TGenericWizard(APersonality) {
  Name = sWSDLImpWizName;
  Author = sWizardAuthor;
  Comment = sWSDLImpWizComment;
  IconName = sWSDLImpWizIcon;
  ID = sWSDLImpWizID;
  Page = sWebServicesPage;
}

void TWSDLImportWizard::Execute() {
  auto dlg = std::make_unique<TWSDLBindingDlg>(nullptr);
  dlg->SetPersonality(Personality);
  dlg->Execute();
  // A cancelled dialog, or one that imported nothing, leaves the project untouched.
  if (!dlg->Finished() || !dlg->Importer()) return;
  // The language of the preview is the language of the module.
  std::unique_ptr<TWSDLWriter> writer = CreateImportWriter(dlg->Importer(), dlg->UsePascal(), dlg->FixedUnitName());
  com::IPtr<host::IIdeModuleServices> services;
  if (com::Supports(host::VarnelIDEServices, services)) {
    com::IPtr<TWSDLModuleCreator> creator(new TWSDLModuleCreator(writer.get()));
    // Asked with the writer's own unit name, so a preview made for another language or name comes
    // back nil and the creator writes the text afresh.
    creator->WrittenIntf = dlg->PreviewedIntf(dlg->UsePascal(), writer->UnitName());
    com::IPtr<host::IOTAModule> module = services->CreateModule(creator.get());
    // A Pascal unit that could not take its name says why in the message
    // view; the C++ pair keeps its name.
    if (auto* pas = dynamic_cast<TWSDLPasWriter*>(writer.get()); module && pas && !pas->UnitNameNote().empty()) {
      com::IPtr<host::IIdeMessageServices> messages;
      if (com::Supports(host::VarnelIDEServices, messages)) messages->AddTitleMessage(pas->UnitNameNote());
    }
    if (module) {
      if (com::IPtr<host::IOTAEditor> editor = module->PrimaryEditor()) editor->Show();
      module->Activate();
    }
  }
  // The writer goes first, while the dialog that supplied its importer is still alive.
  writer.reset();
  dlg.reset();
}

TWSDLModuleCreator::TWSDLModuleCreator(TWSDLWriter* AWriter)
    : Writer(AWriter), ProjectFileName(ActiveProjectFileName()) {}

std::string TWSDLModuleCreator::GetImplFileName() {
  return TGenCreator::PlaceFile(Writer->UnitName() + Writer->SourceExt(), ProjectFileName);
}

std::string TWSDLModuleCreator::GetIntfFileName() {
  return TGenCreator::PlaceFile(Writer->UnitName() + Writer->IntfExt(), ProjectFileName);
}

namespace {

// The writer's text so far, handed over; the writer is left empty.
com::IPtr<host::IOTAFile> TakeText(TWSDLWriter& Writer) { return host::StringToIOTAFile(Writer.TakeData()); }

}  // namespace

// With a separate source, the implementation is that source and NewIntfSource supplies the header.
// Without one, the interface text is the whole unit and goes out here.
com::IPtr<host::IOTAFile> TWSDLModuleCreator::NewImplSource() {
  if (Writer->HasSource()) {
    Writer->WriteSource();
    return TakeText(*Writer);
  }
  if (WrittenIntf) return host::StringToIOTAFile(WrittenIntf);
  Writer->WriteIntf();
  return TakeText(*Writer);
}

com::IPtr<host::IOTAFile> TWSDLModuleCreator::NewIntfSource() {
  // Nil because the single file comes from NewImplSource.
  if (!Writer->HasSource()) return nullptr;
  if (WrittenIntf) return host::StringToIOTAFile(WrittenIntf);
  Writer->WriteIntf();
  return TakeText(*Writer);
}

void Register() {
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    com::IPtr<host::IOTAWizard> wizard((new TWSDLImportWizard(personality))->AsWizard());
    host::RegisterPackageWizard(wizard);
  }
}

}  // namespace svcdesign
