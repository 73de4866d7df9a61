// The stand-in of the host's managed side for project peers: one peer per
// project that resolves assembly names in the framework folder and makes
// (records) the interop wrappers of COM type libraries and ActiveX
// controls. StartInteropHost installs it as the interop manager's host
// object; without it the managed side is "not running".
//
// A type library is known when it was registered (RegisterTypeLibrary) or
// when its first identity text names an existing type library file
// (".tlb", ".ocx"): its name is then the file's stem.
#pragma once
#include <string>
#include <vector>
#include "platform/host/ManagedHost.h"

namespace host {

struct TTypeLibraryInfo {
  std::string Id;       // the first identity text (a GUID), SameText
  std::string Name;     // "Excel" gives "Interop.Excel.dll"
  bool Shared = false;  // a primary wrapper installed with the library: not copied locally
};
// Registers a type library for the registering package.
int RegisterTypeLibrary(const TTypeLibraryInfo& info);

class TInteropNetProject : public com::TInterfaced<IInteropNetProject, IInteropDisposable> {
public:
  explicit TInteropNetProject(std::string projectFileName) : FProjectFileName(std::move(projectFileName)) {}
  // What the peer was asked, one line a call ("ReferencesChanged",
  // "ImportTypeLibrary {GUID} 1.0 0", ...).
  std::vector<std::string> Calls;
  bool Disposed() const { return FDisposed; }

  com::HRESULT GetNamedValue(const std::string& name, std::string& value) override;
  com::HRESULT GetFrameworkDirectory(const std::string& version, std::string& directory) override;
  com::HRESULT ResolveAssembly(const std::string& path, bool upgrade, const std::string& assemblyName,
                               std::string& resolvedPath, std::string& text1, std::string& text2,
                               bool& success) override;
  com::HRESULT ImportTypeLibrary(const std::string& id1, const std::string& id2, const std::string& id3, int flag,
                                 std::string& wrapperName, std::string& wrapperPath, bool& notCopied,
                                 bool& success) override;
  com::HRESULT ImportActiveXControl(const std::string& id1, const std::string& id2, const std::string& id3, int flag,
                                    std::string& wrapperName, std::string& wrapperPath, bool& success) override;
  com::HRESULT IsNotCopiedLocally(const std::string& path, bool& notCopied) override;
  com::HRESULT GetOrvaneAssemblyInfo(const std::string& path, std::string& packageName, bool& isOrvane) override;
  com::HRESULT CheckAssembly(const std::string& path) override;
  com::HRESULT ReferencesChanged() override;
  com::HRESULT Dispose() override;

private:
  // The wrapper of a known type library; false when it is not known.
  bool Wrapper(const std::string& prefix, const std::string& id, std::string& name, std::string& path, bool& shared);
  std::string FProjectFileName;
  bool FDisposed = false;
};

class TInteropManagedHost : public com::TInterfaced<IManagedHost> {
public:
  com::HRESULT CreateProject(IManagedOTAModule* module, IInteropNetProject** project) override;
  com::HRESULT GetRuntimeDirectory(std::string& directory) override;
  // The peers made, in order.
  std::vector<com::IPtr<TInteropNetProject>> Projects;
};

// Installs a fresh stand-in as InteropHostManager().HostObject; answers it.
TInteropManagedHost* StartInteropHost();
void StopInteropHost();

}  // namespace host
