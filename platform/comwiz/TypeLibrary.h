// The type-library support of COM server projects: the project's type
// library with its CoClasses, the type-library unit the host writes from it,
// and the two calls the COM wizards make at their end.
//
// A COM server project (an ActiveX library) lists its type library among its
// modules: a file "<Library>.tlb" beside the project file. The file is XML of
// our own, as the binary libraries of the original platform do not exist here:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <TypeLibrary Name="Project1" GUID="{...}" Version="1.0">
//     <CoClass Name="Orders" GUID="{...}" Interface="IOrders" InterfaceGUID="{...}"
//              Parent="IAppServer" Description="..." Instancing="ciMultiInstance"
//              Threading="tmApartment" Transaction="" EventSupport="False"
//              File="OrdersUnit.pas"/>
//     <Object CoClass="Orders" Unit="OrdersUnit"/>
//   </TypeLibrary>
//
// "File" is the CoClass information of the file that implements the CoClass
// (UpdateFileCoClassInfo); an "Object" entry is a COM object the server's
// class table creates (AddComObjectToProject). The library's unit,
// "<Library>_TLB" (a .pas unit, or a .h and .cpp pair for C++), declares the
// interfaces and the GUID constants; the host rewrites it, never the user.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"

namespace comwiz {

class ETypeLibraryError : public host::EToolsAPIError {
public:
  using host::EToolsAPIError::EToolsAPIError;
};

struct TCoClassInfo {
  std::string Name;
  std::string GUID;
  std::string InterfaceName;
  std::string InterfaceGUID;
  std::string ParentInterface;  // "IAppServer", "IDispatch", ...
  std::string Description;
  std::string Instancing;       // "ciMultiInstance", ...
  std::string ThreadingModel;   // "tmApartment", ...
  std::string TransactionModel; // empty for an object outside the transaction server
  bool EventSupport = false;    // an events interface "I<Name>Events" goes with it
  std::string EventsGUID;       // that interface's, when EventSupport
  std::string FileName;         // the implementing file, relative to the project; empty when not known
};

struct TComObjectEntry {
  std::string CoClass;
  std::string UnitName;
};

class TTypeLibrary {
public:
  std::string Name;  // the library's name, which its unit's name starts with
  std::string GUID;
  std::string Version = "1.0";
  std::string FileName;  // full native name of the .tlb file
  std::vector<TCoClassInfo> CoClasses;
  std::vector<TComObjectEntry> Objects;

  // Reads a library file (ETypeLibraryError naming it when unreadable).
  static std::unique_ptr<TTypeLibrary> Load(const std::string& fileName);
  std::string ToXML() const;

  TCoClassInfo* FindCoClass(const std::string& name);
  // The unit the host writes from the library: "<Name>_TLB".
  std::string UnitName() const { return Name + "_TLB"; }

  // The library's unit: Pascal, or the C++ header and source.
  std::string PascalUnitText() const;
  std::string CppHeaderText() const;
  std::string CppSourceText() const;
};

// The type-library file a project lists (the first module ending in ".tlb"),
// or "" for a project without one.
std::string TypeLibraryFileOf(host::IOTAProject* project);
// The project's library, read from disk; nullptr without one.
std::unique_ptr<TTypeLibrary> TypeLibraryOf(host::IOTAProject* project);
// Writes the library file and its unit(s) for the project's personality,
// through the host's undoable file writes.
void SaveTypeLibrary(host::IOTAProject* project, const TTypeLibrary& library);

// The type-library support's active project: the host's, or none.
com::IPtr<host::IOTAProject> TypeLibActiveProject();

// Adds a COM object to the project's server: an "Object" entry for the
// CoClass, created by the unit. Raises ETypeLibraryError when the project
// has no type library or the library has no such CoClass.
void AddComObjectToProject(host::IOTAProject* project, const std::string& coClassName, const std::string& unitName);
// Records the CoClass information of the file that implements the CoClass:
// the unit's file among the project's modules. Raises ETypeLibraryError as
// above.
void UpdateFileCoClassInfo(host::IOTAProject* project, const std::string& unitName, const std::string& coClassName);

}  // namespace comwiz
