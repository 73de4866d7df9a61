/*
 * Keeps two lists in scoped registries: add-in assemblies with the path found at registration, and
 * extension objects under a number. The listing functions hand out copies, so a caller may
 * register or remove entries while going through one.
 */
#include "platform/host/InteropApp.h"
#include <sys/stat.h>
#include "platform/host/DotNetUtils.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/SysUtils.h"

namespace host {

namespace {
rtl::TScopedRegistry<TIDEAddIn>& AddIns() {
  static rtl::TScopedRegistry<TIDEAddIn> r;
  return r;
}

struct TExtension {
  int Index;
  com::IPtr<com::IInterface> Object;
};
rtl::TScopedRegistry<TExtension>& Extensions() {
  static rtl::TScopedRegistry<TExtension> r;
  return r;
}
int NextExtensionIndex = 0;
}  // namespace

void RegisterIDEAddIn(const std::string& assemblyName) {
  // The return address lies in the calling code and tells AssemblyFolders whose folder to search.
  // It must be taken here, in a function that is not inlined.
  const void* caller = __builtin_extract_return_addr(__builtin_return_address(0));
  TIDEAddIn addIn{assemblyName, {}};
  // Only a plain file name is searched for. "sub/A.dll", ".." and "" are still registered, with an
  // empty Path.
  bool bare = !assemblyName.empty() && assemblyName.find('/') == std::string::npos &&
              assemblyName.find('\\') == std::string::npos && assemblyName != "..";
  if (bare)
    for (const std::string& folder : AssemblyFolders(caller)) {
      std::string path = rtl::IncludeTrailingPathDelimiter(folder) + assemblyName;
      struct stat st;
      if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        addIn.Path = path;
        break;
      }
    }
  AddIns().Add(addIn);
}

std::vector<TIDEAddIn> IDEAddIns() {
  std::vector<TIDEAddIn> r;
  for (const auto& e : AddIns()) r.push_back(e.Item);
  return r;
}

int AddOTAExtension(com::IInterface* extension) {
  if (!extension) return -1;
  // Numbers are not reused after a removal, so an old index can't remove a newer extension.
  int index = NextExtensionIndex++;
  Extensions().Add({index, com::IPtr<com::IInterface>(extension)});
  return index;
}

void RemoveOTAExtension(int index) {
  Extensions().RemoveIf([&](const auto& e) { return e.Item.Index == index; });
}

std::vector<com::IPtr<com::IInterface>> OTAExtensions() {
  std::vector<com::IPtr<com::IInterface>> r;
  for (const auto& e : Extensions()) r.push_back(e.Item.Object);
  return r;
}

}  // namespace host
