/*
 * Answers the requests of project peers from the files on disk and the registered type libraries.
 * StartInteropHost installs the managed host, whose CreateProject makes a peer for a module's file
 * name and keeps it in Projects. The interface methods of a peer first test whether it was
 * disposed, and several then log the call in Calls. A lookup that finds nothing is mostly reported
 * through an out parameter with S_OK, so callers must look at both.
 */
#include "platform/host/InteropHost.h"
#include "platform/dotnet/AssemblyIdentity.h"
#include "platform/dotnet/Framework.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

namespace {
rtl::TScopedRegistry<TTypeLibraryInfo>& TypeLibraries() {
  static rtl::TScopedRegistry<TTypeLibraryInfo> r;
  return r;
}

// Disconnected: the peer was disposed.
constexpr com::HRESULT RPC_E_DISCONNECTED = static_cast<com::HRESULT>(0x80010108);

// Turns "Lib\A.dll" into "Lib/A.dll" so that the file functions can split it. A drive prefix
// stays, so "C:\A.dll" does not become an absolute path here.
std::string Native(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

int RegisterTypeLibrary(const TTypeLibraryInfo& info) { return TypeLibraries().Add(info); }

TInteropManagedHost* StartInteropHost() {
  auto* h = new TInteropManagedHost;
  InteropHostManager().HostObject = h;
  return h;
}

void StopInteropHost() { InteropHostManager().HostObject = nullptr; }

// The out pointer is cleared before the module is looked at, so a failure leaves it null. When the
// module can't give its file name, its own result is passed on and no peer is recorded.
com::HRESULT TInteropManagedHost::CreateProject(IManagedOTAModule* module, IInteropNetProject** project) {
  if (!project) return com::E_POINTER;
  *project = nullptr;
  if (!module) return com::E_INVALIDARG;
  std::string file;
  if (com::HRESULT r = module->GetFileName(file); r != com::S_OK) return r;
  com::IPtr<TInteropNetProject> p(new TInteropNetProject(file));
  Projects.push_back(p);
  *project = p.get();
  // This reference is the caller's to release; the list keeps its own.
  p->AddRef();
  return com::S_OK;
}

com::HRESULT TInteropManagedHost::GetRuntimeDirectory(std::string& directory) {
  directory = dotnet::FrameworkDirectory();
  return com::S_OK;
}

// Returns from the method that uses it, so it stands first there: a disposed peer logs nothing and
// leaves the out parameters untouched.
#define PEER_ALIVE() \
  if (FDisposed) return RPC_E_DISCONNECTED

com::HRESULT TInteropNetProject::GetNamedValue(const std::string& name, std::string& value) {
  PEER_ALIVE();
  // An unknown name is no error: it gives an empty value and S_OK.
  value = rtl::SameText(name, "ProjectFileName") ? FProjectFileName : std::string();
  return com::S_OK;
}

com::HRESULT TInteropNetProject::GetFrameworkDirectory(const std::string& version, std::string& directory) {
  PEER_ALIVE();
  // The stand-in framework folder is the current version; older ones lie below it.
  std::string root = rtl::ExcludeTrailingPathDelimiter(dotnet::FrameworkDirectory());
  // Version "1.1" looks for the subfolder "v1.1"; when there is none, the root folder is answered.
  std::string older = root + "/v" + version;
  directory = rtl::DirectoryExists(older) ? older : root;
  return com::S_OK;
}

com::HRESULT TInteropNetProject::ResolveAssembly(const std::string& path, bool upgrade,
                                                 const std::string& assemblyName, std::string& resolvedPath,
                                                 std::string& text1, std::string& text2, bool& success) {
  PEER_ALIVE();
  Calls.push_back("ResolveAssembly " + path + (upgrade ? " upgrade" : ""));
  success = false;
  std::string native = Native(path);
  std::string framework = rtl::IncludeTrailingPathDelimiter(dotnet::FrameworkDirectory());
  std::vector<std::string> candidates;
  // Candidates in order: the path itself when absolute, its file name in the framework folder,
  // then the assembly name with ".dll" there. "C:\Lib\A.dll" doesn't start with "/", so it is
  // first tried as "A.dll" in the framework folder. The first existing file wins.
  if (!native.empty() && native[0] == '/') candidates.push_back(native);
  if (!native.empty()) candidates.push_back(framework + rtl::ExtractFileName(native));
  if (!assemblyName.empty()) candidates.push_back(framework + assemblyName + ".dll");
  for (const std::string& c : candidates) {
    std::string found = rtl::FindFileNoCase(c);
    if (!rtl::FileExists(found)) continue;
    resolvedPath = found;
    dotnet::TAssemblyIdentity id;
    if (dotnet::TryReadAssemblyIdentity(found, id)) {
      text1 = id.DisplayName();
      text2 = id.Version();
    } else {
      // A file without a readable identity still counts as resolved: "A.dll" gives the text "A"
      // and an empty version.
      text1 = rtl::ChangeFileExt(rtl::ExtractFileName(found), "");
      text2.clear();
    }
    success = true;
    break;
  }
  return com::S_OK;
}

// Works out the wrapper's name and path without writing a file. For the prefix "Interop.", the
// library file "/libs/Sheet.tlb" and a project in "/work/", the name is "Interop.Sheet" and the
// path "/work/Interop.Sheet.dll". When it answers false, name and path are left as they were.
bool TInteropNetProject::Wrapper(const std::string& prefix, const std::string& id, std::string& name,
                                 std::string& path, bool& shared) {
  std::string lib;
  shared = false;
  // The loop runs to the end, so the last matching registration decides both name and sharing.
  for (const auto& e : TypeLibraries())
    if (rtl::SameText(e.Item.Id, id)) {
      lib = e.Item.Name;
      shared = e.Item.Shared;
    }
  // Not registered by name, so the identity is tried as a file path; other extensions than the two
  // are refused.
  if (lib.empty()) {
    std::string file = rtl::FindFileNoCase(Native(id));
    std::string ext = rtl::ExtractFileExt(file);
    if (!rtl::FileExists(file) || !(rtl::SameText(ext, ".tlb") || rtl::SameText(ext, ".ocx"))) return false;
    lib = rtl::ChangeFileExt(rtl::ExtractFileName(file), "");
  }
  name = prefix + lib;
  path = rtl::ExtractFilePath(FProjectFileName) + name + ".dll";
  return true;
}

com::HRESULT TInteropNetProject::ImportTypeLibrary(const std::string& id1, const std::string& id2,
                                                   const std::string& id3, int flag, std::string& wrapperName,
                                                   std::string& wrapperPath, bool& notCopied, bool& success) {
  PEER_ALIVE();
  (void)flag;
  Calls.push_back("ImportTypeLibrary " + id1 + " " + id2 + " " + id3);
  // Only the first identity text selects the library; the other two are just logged. A shared
  // wrapper is reported as not copied.
  success = Wrapper("Interop.", id1, wrapperName, wrapperPath, notCopied);
  return com::S_OK;
}

com::HRESULT TInteropNetProject::ImportActiveXControl(const std::string& id1, const std::string& id2,
                                                      const std::string& id3, int flag, std::string& wrapperName,
                                                      std::string& wrapperPath, bool& success) {
  PEER_ALIVE();
  (void)flag;
  Calls.push_back("ImportActiveXControl " + id1 + " " + id2 + " " + id3);
  // Wrapper needs a place for this answer, but the control import has no out parameter for it.
  bool shared;
  success = Wrapper("AxInterop.", id1, wrapperName, wrapperPath, shared);
  return com::S_OK;
}

com::HRESULT TInteropNetProject::IsNotCopiedLocally(const std::string& path, bool& notCopied) {
  PEER_ALIVE();
  std::string framework = rtl::IncludeTrailingPathDelimiter(dotnet::FrameworkDirectory());
  // Compares text only; the file need not exist. The trailing delimiter keeps a sibling such as
  // "/fw2/A.dll" from matching the folder "/fw".
  notCopied = rtl::StartsText(framework, Native(path));
  return com::S_OK;
}

com::HRESULT TInteropNetProject::GetOrvaneAssemblyInfo(const std::string& path, std::string& packageName,
                                                       bool& isOrvane) {
  PEER_ALIVE();
  // The managed Pascal compiler leaves its compiled package beside the assembly.
  std::string package = rtl::FindFileNoCase(rtl::ChangeFileExt(Native(path), ".ocp"));
  // For "A.dll" the file looked for is "A.ocp", and the package name is then "A".
  isOrvane = rtl::FileExists(package);
  packageName = isOrvane ? rtl::ChangeFileExt(rtl::ExtractFileName(package), "") : std::string();
  return com::S_OK;
}

com::HRESULT TInteropNetProject::CheckAssembly(const std::string& path) {
  PEER_ALIVE();
  Calls.push_back("CheckAssembly " + path);
  dotnet::TAssemblyIdentity id;
  // The identity itself is dropped; only whether it could be read matters.
  return dotnet::TryReadAssemblyIdentity(Native(path), id) ? com::S_OK : com::E_FAIL;
}

com::HRESULT TInteropNetProject::ReferencesChanged() {
  PEER_ALIVE();
  Calls.push_back("ReferencesChanged");
  return com::S_OK;
}

com::HRESULT TInteropNetProject::Dispose() {
  PEER_ALIVE();
  // From here on the peer refuses its interface calls, a second Dispose included. The object and
  // its Calls stay readable as long as someone holds a reference.
  FDisposed = true;
  Calls.push_back("Dispose");
  return com::S_OK;
}

TInteropHostManager& InteropHostManager() {
  static TInteropHostManager m;
  return m;
}

}  // namespace host
