// The basiclang package: its units in dependency order.
#include "basiclang/VBBuildTool.h"
#include "basiclang/VBCompIntf.h"
#include "basiclang/VBOptionsPage.h"
#include "basiclang/VBHighlighter.h"
#include "basiclang/VBProject.h"
#include "basiclang/VBReg.h"
#include "platform/host/Package.h"

RTL_DECLARE_RESOURCE_TABLE(basiclang)

IDE_PACKAGE_ENTRY {
  using namespace basiclang;
  // The first callback slot is empty for VBHighlighter, which has only RemoveHighlighter in the
  // second. That call may run without a registration before it, because it tests the stored index
  // for -1 first.
  static const host::TPackageUnit units[] = {
      {"VBHighlighter", nullptr, RemoveHighlighter, nullptr, nullptr, nullptr},
      {"VBReg", VBReg::Initialization, VBReg::Finalization, nullptr, VBReg::IDERegister, nullptr},
      {"VBBuildTool", VBBuildTool::Initialization, VBBuildTool::Finalization, nullptr, nullptr, nullptr},
      {"VBOptionsPage", VBOptionsPage::Initialization, VBOptionsPage::Finalization, nullptr, nullptr, nullptr},
      {"VBCompIntf", nullptr, nullptr, nullptr, VBCompIntf::IDERegister, nullptr},
      {"VBProject", nullptr, nullptr, nullptr, VBProject::IDERegister, nullptr},
  };
  // The info object is static because its address is returned and must stay valid after this
  // function ends.
  static const host::TPackageInfo info = host::MakePackageInfo("basiclang", units, rtl::resources::basiclang());
  return &info;
}
