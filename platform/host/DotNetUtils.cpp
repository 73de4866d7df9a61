/*
 * Works out from a code address which folders may supply an assembly, then creates the COM object
 * from there. CreateComObjectFromAssembly takes its own return address as that address, so its
 * result depends on which module calls it.
 */
#include "platform/host/DotNetUtils.h"
#include <dlfcn.h>
#include <unistd.h>
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/SysUtils.h"

namespace host {

std::vector<std::string> AssemblyFolders(const void* address) {
  std::vector<std::string> folders{GetHostExeFolder()};
  Dl_info info{};
  if (address && ::dladdr(address, &info) && info.dli_fname && info.dli_fname[0]) {
    std::string owner = info.dli_fname;
    if (owner[0] != '/') {
      // The program itself is named as it was started.
      char buf[4096];
      ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
      // readlink adds no terminator, so the length comes from n; on failure the owner stays empty
      // and just the host's folder is searched.
      owner = n > 0 ? std::string(buf, size_t(n)) : std::string();
    }
    std::string folder = rtl::ExtractFileDir(owner);
    if (!folder.empty() && !rtl::SameFileName(folder, folders.front())) folders.push_back(folder);
  }
  return folders;
}

// Inlined, the return address would be that of the caller's caller, perhaps in another package.
__attribute__((noinline)) com::IPtr<com::IInterface> CreateComObjectFromAssembly(const rtl::TGUID& clsid,
                                                                                const std::string& assemblyName) {
  // The caller's code tells which package asks.
  const void* caller = __builtin_extract_return_addr(__builtin_return_address(0));
  return com::CreateComObjectFromAssemblyIn(clsid, assemblyName, AssemblyFolders(caller));
}

}  // namespace host
