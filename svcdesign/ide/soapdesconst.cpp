#include "svcdesign/ide/soapdesconst.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/SysUtils.h"

namespace svcdesign {

namespace {
std::string& KeptTemplateDir() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string GetTemplateDir() {
  std::string& kept = KeptTemplateDir();
  if (kept.empty()) {
    com::IPtr<host::IIdeEnvironmentServices> env;
    if (com::Supports(host::VarnelIDEServices, env)) kept = env->GetTemplateDirectory();
  }
  return kept;
}

std::string GetCppTemplateDir() { return GetTemplateDir() + "cpp" + rtl::PathDelim; }

void DoneSoapDesConst() {
  KeptTemplateDir().clear();
  KeptTemplateDir().shrink_to_fit();
}

}  // namespace svcdesign
