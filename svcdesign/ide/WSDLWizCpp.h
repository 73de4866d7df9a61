// The "WSDL Importer" gallery wizard and the module creator that hands the
// generated unit (or header and source pair) to the host.
#pragma once
#include <memory>
#include <string>
#include "svcdesign/engine/WSDLImpWriter.h"
#include "svcdesign/ide/GenWizard.h"

namespace svcdesign {

class TWSDLImportWizard : public TGenericWizard {
public:
  explicit TWSDLImportWizard(const std::string& APersonality);
  // Runs the import dialog and, when it finished, adds the generated module
  // to the active project.
  void Execute() override;
};

class TWSDLModuleCreator : public com::TInterfaced<host::IToolsModuleCreator> {
public:
  // The writer is not owned; it must live while the host creates the module.
  explicit TWSDLModuleCreator(TWSDLWriter* AWriter);

  TWSDLWriter* Writer;
  std::string ProjectFileName;
  // The interface text the dialog's preview already holds for this writer
  // (the Pascal unit, or the C++ header), handed over instead of writing it
  // again; nil when there is none.
  std::shared_ptr<const std::string> WrittenIntf;

  // IToolsCreator
  std::string GetCreatorType() override { return "Unit"; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return {}; }
  com::IPtr<host::IOTAProject> GetOwner() override { return host::GetActiveProject(); }
  bool GetUnnamed() override { return true; }
  // IToolsModuleCreator
  std::string GetAncestorName() override { return "WSDLModule"; }
  std::string GetImplFileName() override;
  std::string GetIntfFileName() override;
  std::string GetFormName() override { return {}; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return false; }
  bool GetShowSource() override { return true; }
  com::IPtr<host::IOTAFile> NewFormFile() override { return nullptr; }
  com::IPtr<host::IOTAFile> NewImplSource() override;
  com::IPtr<host::IOTAFile> NewIntfSource() override;
  void FormCreated(com::IInterface*) override {}
};

// Registers the wizard for the Pascal and the C++ personality.
void Register();

}  // namespace svcdesign
