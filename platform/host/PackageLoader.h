// Loads package shared objects and runs their units' procedures in order.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/host/Package.h"
#include "platform/rtl/SysUtils.h"

namespace host {

// A package that could not be loaded, initialized, registered or finalized;
// the message names the file (or package) and the unit.
class EPackageError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// One loaded package. Owned by the loader.
class TPackage {
public:
  const std::string& FileName() const { return FFileName; }
  const std::string& Name() const { return FName; }
  const TPackageInfo& Info() const { return *FInfo; }
  // The unit of that name (case-insensitive), or nullptr.
  const TPackageUnit* FindUnit(const std::string& unitName) const;

private:
  friend class TPackageLoader;
  std::string FFileName;
  std::string FName;
  void* FHandle = nullptr;
  const TPackageInfo* FInfo = nullptr;
};

class TPackageLoader {
public:
  TPackageLoader() = default;
  TPackageLoader(const TPackageLoader&) = delete;
  TPackageLoader& operator=(const TPackageLoader&) = delete;
  // Unloads what is still loaded, newest first; failures there are dropped.
  ~TPackageLoader();

  // Opens the file, registers its resources, runs every unit's
  // initialization in order and then the registration procedures (per unit
  // in order: Register, then IDERegister), all inside the package's
  // registration scope. A package that lists a unit name twice is refused
  // before any of its code runs. On any failure what it registered is
  // released, the units that were initialized are finalized in reverse
  // order, the file is closed again and EPackageError tells which unit failed.
  TPackage& Load(const std::string& fileName);
  // The same for a package linked into the program (a test's): its units run
  // in the same order, and Unload runs its finalizations; nothing is opened.
  TPackage& LoadLinked(const TPackageInfo* info);
  // Releases everything registered under the package (every registry, see
  // rtl/RegistrationScope.h), runs the finalizations in reverse unit order
  // (all of them, even after one fails), releases what they registered,
  // unregisters the resources and closes the file; then raises EPackageError
  // if a finalization failed.
  void Unload(TPackage& package);
  // Unloads every package, newest first; raises the first failure after all.
  void UnloadAll();

  const std::vector<std::unique_ptr<TPackage>>& Packages() const { return FPackages; }
  // The loaded package of that name (case-insensitive), or nullptr.
  TPackage* Find(const std::string& name) const;

private:
  TPackage& Install(const std::string& fileName, void* handle, const TPackageInfo* info);
  std::vector<std::unique_ptr<TPackage>> FPackages;
};

// The package files of a folder (*.so), sorted by name.
std::vector<std::string> PackageFilesIn(const std::string& folder);

}  // namespace host
