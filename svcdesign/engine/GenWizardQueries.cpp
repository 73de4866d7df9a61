/*
 * Answers two questions by asking the host afresh on each call, and answers false when the host
 * offers no environment service or has no active project.
 */
#include "svcdesign/engine/GenWizardQueries.h"
#include <cctype>
#include "platform/host/HostServices.h"

namespace svcdesign {

namespace {
// The name part of a path; the host may hand over either separator.
std::string NamePart(const std::string& path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

bool SameAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

bool IsTavixProject() {
  com::IPtr<host::IIdeEnvironmentServices> env;
  if (!com::Supports(host::VarnelIDEServices, env)) return false;
  return SameAscii(env->GetActiveDesignerType(), "tfm");
}

bool FileExistInActiveProject(const std::string& fileName) {
  com::IPtr<host::IOTAProject> project = host::GetActiveProject();
  if (!project) return false;
  for (int i = 0, n = project->GetModuleCount(); i < n; ++i) {
    com::IPtr<host::IOTAModuleInfo> m = project->GetModule(i);
    // Only the module's path is cut, so fileName must be a bare name: "src/Unit1.cpp" matches
    // "unit1.CPP" but not "src/Unit1.cpp".
    if (m && SameAscii(NamePart(m->GetFileName()), fileName)) return true;
  }
  return false;
}

}  // namespace svcdesign
