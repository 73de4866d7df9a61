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

// A project's peer in the managed side. Every operation answers a COM
// result; `success` tells whether the peer could do what was asked.
struct IInteropNetProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E25}");
  // The text the peer holds under a name.
  virtual com::HRESULT GetNamedValue(const std::string& name, std::string& value) = 0;
  // The folder of a framework version ("1.1", "2.0"), with no trailing delimiter.
  virtual com::HRESULT GetFrameworkDirectory(const std::string& version, std::string& directory) = 0;
  // Finds an assembly: the path when it names one, else the assembly name in
  // the framework folder. text1/text2: the assembly's full name and version.
  virtual com::HRESULT ResolveAssembly(const std::string& path, bool upgrade, const std::string& assemblyName,
                                       std::string& resolvedPath, std::string& text1, std::string& text2,
                                       bool& success) = 0;
  // Makes (or finds) the interop wrapper of a COM type library identified by
  // three texts (type library id or file, version, locale). `flag` is the
  // caller's option word.
  virtual com::HRESULT ImportTypeLibrary(const std::string& id1, const std::string& id2, const std::string& id3,
                                         int flag, std::string& wrapperName, std::string& wrapperPath,
                                         bool& notCopied, bool& success) = 0;
  // The same for an ActiveX control's wrapper.
  virtual com::HRESULT ImportActiveXControl(const std::string& id1, const std::string& id2, const std::string& id3,
                                            int flag, std::string& wrapperName, std::string& wrapperPath,
                                            bool& success) = 0;
  // Whether an assembly is one the framework provides (not copied locally).
  virtual com::HRESULT IsNotCopiedLocally(const std::string& path, bool& notCopied) = 0;
  // Whether the managed Pascal compiler produced the assembly, and its package name.
  virtual com::HRESULT GetOrvaneAssemblyInfo(const std::string& path, std::string& packageName, bool& isOrvane) = 0;
  // A failure result when the file is no assembly.
  virtual com::HRESULT CheckAssembly(const std::string& path) = 0;
  // The project's references changed.
  virtual com::HRESULT ReferencesChanged() = 0;
};

// An object of the managed side that must be let go explicitly.
struct IInteropDisposable : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{805D7A98-D4AF-3F0F-967F-E5CF45312D2C}");
  virtual com::HRESULT Dispose() = 0;
};

struct IInteropProjectProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{936399DA-26FE-45CB-9058-4CF04F66648C}");
  virtual com::IPtr<IInteropNetProject> GetInteropProject() = 0;
};

// One reference of a project.
struct IOTAReference : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E26}");
  virtual std::string GetName() = 0;
  virtual std::string GetFileName() = 0;
};

// A project's references, in the nine operations' order. An answer of nil
// with S_OK means "none".
struct IOTAReferences : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6100CC1A-E0D4-4600-A889-5C510E8BC9EA}");
  virtual com::HRESULT Add(const std::string& name, IOTAReference** reference) = 0;
  virtual com::HRESULT AddCom(const std::string& id1, const std::string& id2, const std::string& id3,
                              IOTAReference** reference) = 0;
  virtual com::HRESULT AddAx(const std::string& id1, const std::string& id2, const std::string& id3,
                             IOTAReference** reference) = 0;
  virtual com::HRESULT AddProject(IManagedOTAModule* project, IOTAReference** reference) = 0;
  virtual com::HRESULT Contains(const std::string& name, bool& found) = 0;
  virtual com::HRESULT Remove(IOTAReference* reference) = 0;
  virtual com::HRESULT Count(int& count) = 0;
  virtual com::HRESULT Item(int index, IOTAReference** reference) = 0;
  virtual com::HRESULT Get_Project(IManagedOTAModule** project) = 0;
};

struct IDotNetProjectAutomation : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7E063121-7FCB-406D-AF70-E07D618D88C8}");
  virtual com::HRESULT Get_References(IOTAReferences** references) = 0;
  // The project's licence and configuration providers (nil when none).
  virtual com::HRESULT Get_LicenseProvider(com::IInterface** provider) = 0;
  virtual com::HRESULT Get_ConfigurationProvider(com::IInterface** provider) = 0;
};

// The managed side's host object: makes a project's peer.
struct IManagedHost : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E29}");
  virtual com::HRESULT CreateProject(IManagedOTAModule* module, IInteropNetProject** project) = 0;
  virtual com::HRESULT GetRuntimeDirectory(std::string& directory) = 0;
};

// The host's interop manager: its host object is nil while the managed side
// is not running (InteropHost.h starts the stand-in).
struct TInteropHostManager {
  com::IPtr<IManagedHost> HostObject;
};
TInteropHostManager& InteropHostManager();

// A creator of a project (the tools API's older face).
struct IToolsProjectCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6EDB9B9D-F57A-11D1-AB23-00C04FB16FB3}");
  virtual std::string GetFileName() = 0;
};

// The managed wrapper of a module: its own face when it has one, else a
// wrapper around it (nil for none).
com::IPtr<IManagedOTAModule> CreateNetOtaModule(IOTAModule* module);
// The module a managed wrapper stands for (nil when it is none of ours).
com::IPtr<IOTAModule> NetOtaModuleToOTAModule(IManagedOTAModule* module);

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
