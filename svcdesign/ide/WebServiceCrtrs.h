// Module creation from template files for other packages: a module whose
// sources a caller-prepared template filter expands, and a file name that no
// open module uses yet.
#pragma once
#include <string>
#include "platform/host/ExpertFilter.h"
#include "platform/host/ToolsAPI.h"

namespace svcdesign::WebServiceCrtrs {

class TWebServiceModuleCreator : public com::TInterfaced<host::IToolsModuleCreator> {
public:
  TWebServiceModuleCreator(com::IPtr<host::IExpertFilter> AFilter, std::string AImplTemplate,
                           std::string AImplFileName, std::string AIntfTemplate, std::string AIntfFileName);

  com::IPtr<host::IExpertFilter> Filter;
  std::string ImplTemplate;
  std::string ImplFileName;
  std::string IntfTemplate;
  std::string IntfFileName;

  // IToolsCreator
  std::string GetCreatorType() override { return "Unit"; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return {}; }
  com::IPtr<host::IOTAProject> GetOwner() override { return host::GetActiveProject(); }
  bool GetUnnamed() override { return true; }
  // IToolsModuleCreator
  std::string GetAncestorName() override { return {}; }
  std::string GetImplFileName() override;
  std::string GetIntfFileName() override;
  std::string GetFormName() override { return {}; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return false; }
  bool GetShowSource() override { return true; }
  com::IPtr<host::IOTAFile> NewFormFile() override { return nullptr; }
  // The expansion of the template; none when the template name is empty.
  com::IPtr<host::IOTAFile> NewImplSource() override { return Expand(ImplTemplate); }
  com::IPtr<host::IOTAFile> NewIntfSource() override { return Expand(IntfTemplate); }
  void FormCreated(com::IInterface*) override {}

  // C++ templates (".cpp", ".h" in any case) come from the C++ template folder.
  static std::string TemplateDirFor(const std::string& templateName);

private:
  com::IPtr<host::IOTAFile> Expand(const std::string& templateName);
};

// Creates the module in the active project; the new module is not used further.
void CreateModules(const com::IPtr<host::IExpertFilter>& Filter, const std::string& ImplTemplate,
                   const std::string& ImplFileName, const std::string& IntfTemplate,
                   const std::string& IntfFileName);

// Prefix + N + Ext for the smallest N from 1 that no open module's file name
// (its name part, without regard to case) uses.
std::string GetUniqueFileName(const std::string& Prefix, const std::string& Ext);

}  // namespace svcdesign::WebServiceCrtrs
