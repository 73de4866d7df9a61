// The host's managed side as the .NET personalities reach it: the managed
// component and command services offered by the services object, the
// managed view of a module, a project's interop peer, a project's references
// through its automation face, and the tools-API project creator. Operations
// return HRESULTs as at the host's COM boundary; callers check them with
// com::OleCheck.
#pragma once
#include <string>
#include "platform/com/ComObj.h"
#include "platform/host/ToolsAPI.h"

namespace host {

// A command the managed side offers.
struct IManagedCommand : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E21}");
  virtual com::HRESULT Invoke() = 0;
};

struct IManagedCommandService : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E22}");
  // *item is nil when there is no command of that name.
  virtual com::HRESULT GetItem(const std::string& name, IManagedCommand** item) = 0;
};

// A module as the managed side sees it.
struct IManagedOTAModule : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E23}");
  virtual com::HRESULT GetFileName(std::string& fileName) = 0;
};

struct IManagedComponentService : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E24}");
  // The source text registered for a component name.
  virtual com::HRESULT GetComponentSource(const std::string& name, std::string& text) = 0;
  // Every registered .NET component, ';'-separated full names.
  virtual com::HRESULT GetRegisteredComponents(std::string& names) = 0;
  virtual com::HRESULT PackageInstalled(IManagedOTAModule* module, const std::string& baseComponentName) = 0;
};

// A project's peer in the managed side.
struct IInteropNetProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E25}");
  // The text the peer holds under a name.
  virtual com::HRESULT GetNamedValue(const std::string& name, std::string& value) = 0;
  // The resolution of references; a peer that does not resolve answers
  // E_NOTIMPL. Each answers whether it succeeded in `ok`.
  // The folder of a .NET Framework version ("1.1", "2.0").
  virtual com::HRESULT GetFrameworkDirectory(const std::string& version, std::string& dir) {
    (void)version;
    dir.clear();
    return com::E_NOTIMPL;
  }
  // The file a reference stands for, with two texts of the assembly.
  virtual com::HRESULT ResolveAssembly(const std::string& path, bool upgrade, const std::string& assemblyName,
                                       std::string& resolved, std::string& text1, std::string& text2, bool& ok) {
    (void)path, (void)upgrade, (void)assemblyName, (void)resolved, (void)text1, (void)text2;
    ok = false;
    return com::E_NOTIMPL;
  }
  // The interop wrapper of a COM type library (the three identity texts).
  virtual com::HRESULT ImportTypeLibrary(const std::string& id1, const std::string& id2, const std::string& id3,
                                         std::string& wrapperName, std::string& wrapperPath, bool& notCopied,
                                         bool flag, bool& ok) {
    (void)id1, (void)id2, (void)id3, (void)wrapperName, (void)wrapperPath, (void)flag;
    notCopied = false;
    ok = false;
    return com::E_NOTIMPL;
  }
  virtual com::HRESULT ImportActiveXControl(const std::string& id1, const std::string& id2, const std::string& id3,
                                            std::string& wrapperName, std::string& wrapperPath, bool flag, bool& ok) {
    (void)id1, (void)id2, (void)id3, (void)wrapperName, (void)wrapperPath, (void)flag;
    ok = false;
    return com::E_NOTIMPL;
  }
  virtual com::HRESULT IsNotCopiedLocally(const std::string& path, bool& notCopied) {
    (void)path;
    notCopied = false;
    return com::E_NOTIMPL;
  }
  // Whether the managed Pascal compiler made the assembly, and its package.
  virtual com::HRESULT GetOrvaneAssemblyInfo(const std::string& path, std::string& packageName, bool& isOrvane) {
    (void)path;
    packageName.clear();
    isOrvane = false;
    return com::E_NOTIMPL;
  }
};

struct IInteropProjectProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{936399DA-26FE-45CB-9058-4CF04F66648C}");
  virtual com::IPtr<IInteropNetProject> GetInteropProject() = 0;
};

// A project's references.
struct IOTAReference : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E26}");
  virtual std::string GetName() = 0;
};

struct IOTAReferences : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E27}");
  virtual com::HRESULT Add(const std::string& name, IOTAReference** reference) = 0;
};

struct IDotNetProjectAutomation : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E28}");
  virtual com::HRESULT Get_References(IOTAReferences** references) = 0;
};

// A creator of a project (the tools API's older face).
struct IToolsProjectCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6EDB9B9D-F57A-11D1-AB23-00C04FB16FB3}");
  virtual std::string GetFileName() = 0;
};

// The managed wrapper of a module (nil for none).
com::IPtr<IManagedOTAModule> CreateNetOtaModule(IOTAModule* module);

// The component a package editor is adding (the package state publishes it);
// "" when none.
extern std::string BaseComponentName;

// The services object's face T; EInvalidCast when it does not answer it.
template <class T>
com::IPtr<T> ServicesAs() {
  com::IPtr<T> r;
  if (!com::Supports(VarnelIDEServices, r)) throw rtl::EInvalidCast("Interface not supported");
  return r;
}

}  // namespace host
