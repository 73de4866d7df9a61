/*
 * Supplies the template folders and registers help topic titles with the host. GetTemplateDir
 * fills one shared string on demand, GetCppTemplateDir builds on it at each call, and
 * DoneSoapDesConst empties it.
 */
#include "svcdesign/ide/soapdesconst.h"
#include "platform/host/HelpTopics.h"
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
  // An empty answer is not treated as final: the host is asked again on the next call.
  if (kept.empty()) {
    com::IPtr<host::IIdeEnvironmentServices> env;
    if (com::Supports(host::VarnelIDEServices, env)) kept = env->GetTemplateDirectory();
  }
  return kept;
}

std::string GetCppTemplateDir() { return GetTemplateDir() + "cpp" + rtl::PathDelim; }

void RegisterHelpTopics() {
  // Titled as the user meets them: the dialog, or the gallery item it belongs to.
  static const struct {
    int Context;
    const char* Title;
  } topics[] = {
      {6160, "WSDL Import Wizard"},        {12300, "WSDL Importer"},           {12301, "Import Options"},
      {12200, "SOAP Server Application"},  {12201, "SOAP Server Data Module"}, {12202, "SOAP Server Interface"},
      {12451, "UDDI Browser"},
  };
  for (const auto& t : topics) host::RegisterHelpTopic(t.Context, t.Title);
}

void DoneSoapDesConst() {
  KeptTemplateDir().clear();
  // Clearing alone may keep the buffer allocated; this requests its release. A later
  // GetTemplateDir would fill the string again.
  KeptTemplateDir().shrink_to_fit();
}

}  // namespace svcdesign
