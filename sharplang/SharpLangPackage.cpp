// The sharplang package: its units in dependency order.
#include "platform/host/Package.h"
#include "sharplang/CSBuildTool.h"
#include "sharplang/CSCompIntf.h"
#include "sharplang/CSOptionsPage.h"
#include "sharplang/CSProject.h"
#include "sharplang/CSEditorServices.h"
#include "sharplang/CSReg.h"
#include "sharplang/CSharpModuleExplorer.h"

// Makes rtl::resources::sharplang() available, which the package info below takes.
RTL_DECLARE_RESOURCE_TABLE(sharplang)

IDE_PACKAGE_ENTRY {
  using namespace sharplang;
  // Each row names a unit, then its initialization and finalization, then three further hooks, of
  // which the middle one carries IDERegister. A null marks a step the unit does not have;
  // CSCompIntf, for example, only registers.
  static const host::TPackageUnit units[] = {
      {"CSBuildTool", CSBuildTool::Initialization, CSBuildTool::Finalization, nullptr, nullptr, nullptr},
      {"CSReg", CSReg::Initialization, CSReg::Finalization, nullptr, CSReg::IDERegister, nullptr},
      {"CSOptionsPage", CSOptionsPage::Initialization, CSOptionsPage::Finalization, nullptr, nullptr, nullptr},
      {"CSCompIntf", nullptr, nullptr, nullptr, CSCompIntf::IDERegister, nullptr},
      {"CSProject", nullptr, CSProject::Finalization, nullptr, CSProject::IDERegister, nullptr},
      {"CSharpModuleExplorer", nullptr, CSharpModuleExplorer::Finalization, nullptr, nullptr, nullptr},
      {"CSharpCFileHandler", nullptr, CSharpCFileHandler::Finalization, nullptr, nullptr, nullptr},
      {"CSharpTemplateScript", nullptr, CSharpTemplateScript::Finalization, nullptr, CSharpTemplateScript::IDERegister,
       nullptr},
  };
  // Both statics outlive the call, since the host receives a pointer to the info and not a copy.
  static const host::TPackageInfo info = host::MakePackageInfo("sharplang", units, rtl::resources::sharplang());
  return &info;
}
