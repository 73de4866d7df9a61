/*
 * Holds the installed services object and answers questions about it. SetIDEServices sets two
 * references together: GServices with the concrete type, and the public VarnelIDEServices as a
 * plain interface. IDEServices answers the object only while both still mean the same one.
 */
#include "platform/host/HostServices.h"
#include <filesystem>
#include <system_error>

namespace host {

namespace {
class TModuleInfo : public com::TInterfaced<IOTAModuleInfo> {
public:
  explicit TModuleInfo(std::string fileName) : FFileName(std::move(fileName)) {}
  std::string GetFileName() override { return FFileName; }

private:
  std::string FFileName;
};

com::IPtr<THostServices> GServices;
}  // namespace

com::IPtr<com::IInterface> VarnelIDEServices;

com::IPtr<IOTAModuleInfo> TProject::GetModule(int index) {
  if (index < 0 || index >= GetModuleCount()) return nullptr;
  return com::IPtr<IOTAModuleInfo>(new TModuleInfo(ModuleFileNames[static_cast<size_t>(index)]));
}

void SetIDEServices(THostServices* services) {
  GServices = services;
  VarnelIDEServices = services ? services->AsInterface() : nullptr;
}

THostServices* IDEServices() {
  // Once other code clears or replaces the public variable, the concrete object no longer counts
  // as installed.
  if (!GServices || VarnelIDEServices.get() != GServices->AsInterface()) return nullptr;
  return GServices.get();
}

com::IPtr<IOTAProject> GetActiveProject() {
  com::IPtr<IOTAModuleServices> ms;
  // Asks the public variable, so a replacement object that supports module services is used too.
  if (!com::Supports(VarnelIDEServices, ms)) return nullptr;
  return ms->GetActiveProject();
}

std::string GetHostExeFolder() {
  if (THostServices* s = IDEServices(); s && !s->ExeFolder.empty()) {
    // "/opt/host//" becomes "/opt/host", while a lone "/" stays.
    std::string f = s->ExeFolder;
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    return f;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

}  // namespace host
