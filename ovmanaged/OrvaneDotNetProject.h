// Managed Pascal projects: the factories other code registers for project
// kinds, the choice of project class by kind and main source, and the
// personality versions that need an upgrade.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "platform/com/Interfaces.h"

namespace ovmanaged {

inline constexpr const char* OrvaneDotNetPersonalityVersion = "3.0";

// Makes the project objects of one kind (descendants come from other code).
class TOrvaneDotNetProjectFactory : public rtl::TObject {
public:
  // FileName, ExtraName, Kind, Document, ExFlag, ProjectFile.
  virtual com::IPtr<com::IInterface> OpenProject(const std::string& fileName, const std::string& extraName,
                                                 const std::string& kind, com::IInterface* document, bool exFlag,
                                                 com::IInterface* projectFile) = 0;
  virtual com::IPtr<com::IInterface> CreateProject(com::IInterface* creator, const std::string& kind) = 0;
};

// Kind names with their factories, in the order added; the list owns them.
class TOrvaneDotNetProjectFactories : public rtl::TObject {
public:
  ~TOrvaneDotNetProjectFactories() override;
  // A second factory of a name is appended too, and found only once the
  // first is removed.
  void AddFactory(const std::string& name, std::unique_ptr<TOrvaneDotNetProjectFactory> factory);
  // Frees the factory of the first entry of that name; nothing when absent.
  void RemoveFactory(const std::string& name);
  // The factory of the first entry whose name equals `kind` (SameText).
  TOrvaneDotNetProjectFactory* Find(const std::string& kind) const;
  int Count() const { return static_cast<int>(FList.size()); }

private:
  std::vector<std::pair<std::string, std::unique_ptr<TOrvaneDotNetProjectFactory>>> FList;
};

// The list, created on the first call.
TOrvaneDotNetProjectFactories& OrvaneDotNetProjectFactories();
// Nil when the list was never made or the kind is empty.
TOrvaneDotNetProjectFactory* LookupProjectFactory(const std::string& kind);
// The unit's finalization: frees the list and its factories.
void OrvaneDotNetProjectDone();

// The project classes of the kind table.
enum TOrvaneDotNetProjectClass { pcWinForm, pcVCLForm, pcLibrary, pcPackage };

// The class for an MSBuild project of that kind: "Package", "VCLApplication"
// and "Library" (any case) give theirs; any other kind a package project when
// the MainSource property ends in ".opk"/".opkw", else a WinForms project.
TOrvaneDotNetProjectClass MSBuildProjectClass(const std::string& kind, const std::string& mainSource);
// The class for an older XML project: with a program main source (".opr"),
// the VCL or library class by kind, else WinForms; without one, a package.
TOrvaneDotNetProjectClass XMLProjectClass(const std::string& kind, bool mainSourceIsProgram);
// The kind text handed to the host's project constructors: the kind itself
// for "VCLApplication" and "Library", else empty.
std::string ConstructorKindText(const std::string& kind);

// Clear the personality compiler's unit and package caches (the compiler
// is fetched through its trait once and kept until the unit's
// finalization); nothing without a compiler.
void ClearUnitCache();
void ClearPackageCache();

// Exactly "1.0" and "2.0".
bool IsOldPersonalityVersion(const std::string& version);

}  // namespace ovmanaged
