/*
 * Loads packages, runs their unit procedures and takes them down again. Load opens a file and
 * LoadLinked takes a description already in the program; both go through Install, which checks the
 * description, initializes the units and then registers them. The package name ties it together:
 * registrations made while the scope is open are released by that name. Code must stay mapped
 * until its registrations are released and its finalizations have run, so closing the file comes
 * last.
 */
#include "platform/host/PackageLoader.h"
#include "platform/rtl/RegistrationScope.h"
#include <dlfcn.h>
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace host {

namespace {
// Sizes are compared first because std::equal reads as many characters from b as a has. The casts
// keep negative char values away from tolower, where they are undefined.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string UnitName(const TPackageUnit& u, size_t index) {
  // A unit without a name is reported by its position, such as "#2" for the third.
  return u.Name && *u.Name ? std::string(u.Name) : "#" + std::to_string(index);
}

// Runs the finalizations of units [0, count) newest first; every one runs.
// Answers the first failure's text, or "".
std::string FinalizeUnits(const TPackageInfo& info, size_t count) {
  std::string first;
  // The decrement happens in the test, so a count of 3 visits 2, 1, 0 and a count of 0 visits
  // nothing.
  for (size_t i = count; i-- > 0;) {
    const TPackageUnit& u = info.Units[i];
    if (!u.Finalization) continue;
    try {
      u.Finalization();
    } catch (...) {
      if (first.empty()) first = "finalization of unit " + UnitName(u, i) + " failed: " + Describe(std::current_exception());
    }
  }
  return first;
}

std::string DlError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}
}  // namespace

// Unnamed units are skipped. The result points into the package's own table and must not be kept
// past its unload.
const TPackageUnit* TPackage::FindUnit(const std::string& unitName) const {
  for (size_t i = 0; i < FInfo->UnitCount; ++i)
    if (FInfo->Units[i].Name && SameName(FInfo->Units[i].Name, unitName)) return &FInfo->Units[i];
  return nullptr;
}

TPackageLoader::~TPackageLoader() {
  // An exception leaving a destructor would end the program.
  try {
    UnloadAll();
  } catch (...) {
  }
}

TPackage& TPackageLoader::Load(const std::string& fileName) {
  // Clears an older error, so that DlError reports the one from dlopen.
  dlerror();
  void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw EPackageError("Cannot load package " + fileName + ": " + DlError());
  // Drops the reference dlopen took while building the exception. When the object was already
  // loaded, the earlier package's own reference keeps it open.
  auto fail = [&](const std::string& why) -> EPackageError {
    dlclose(handle);
    return EPackageError("Cannot load package " + fileName + ": " + why);
  };
  // The same object opened twice gives the same handle; its units must not run twice.
  for (const auto& p : FPackages)
    if (p->FHandle == handle) throw fail("it is already loaded as " + p->FFileName);

  dlerror();
  auto entry = reinterpret_cast<TPackageEntry>(dlsym(handle, PackageEntryName));
  if (!entry) throw fail(std::string("no ") + PackageEntryName + " entry point");
  const TPackageInfo* info = nullptr;
  try {
    info = entry();
  } catch (...) {
    throw fail(std::string(PackageEntryName) + " failed: " + Describe(std::current_exception()));
  }
  if (!info) throw fail(std::string(PackageEntryName) + " answered no package description");
  try {
    // Install never closes the handle. By the time its exception arrives here it has undone its
    // work, so no package procedure still has to run from the file.
    return Install(fileName, handle, info);
  } catch (const EPackageError&) {
    dlclose(handle);
    throw;
  }
}

// The null handle makes Unload skip dlclose. The description is kept by pointer and must outlive
// the loaded package.
TPackage& TPackageLoader::LoadLinked(const TPackageInfo* info) {
  if (!info) throw EPackageError("Cannot load a linked package: no package description");
  std::string name = info->Name && *info->Name ? info->Name : "linked";
  return Install("(linked) " + name, nullptr, info);
}

// The checks come before the first side effect, so those failures need no undo; later ones go
// through undo.
TPackage& TPackageLoader::Install(const std::string& fileName, void* handle, const TPackageInfo* info) {
  auto fail = [&](const std::string& why) -> EPackageError {
    return EPackageError("Cannot load package " + fileName + ": " + why);
  };
  if (info->Version != PackageInfoVersion)
    throw fail("it was built for package layout " + std::to_string(info->Version) + ", the host has " +
               std::to_string(PackageInfoVersion));
  if (info->UnitCount > 0 && !info->Units) throw fail("its unit list is missing");
  // A unit listed twice would be initialized and finalized twice.
  for (size_t i = 0; i < info->UnitCount; ++i)
    for (size_t j = 0; j < i; ++j)
      if (info->Units[i].Name && info->Units[j].Name && *info->Units[i].Name &&
          SameName(info->Units[i].Name, info->Units[j].Name))
        throw fail("its unit " + std::string(info->Units[i].Name) + " is listed twice");
  std::string name = info->Name && *info->Name ? info->Name : std::filesystem::path(fileName).stem().string();
  // Registrations are released by name, so with two packages of one name, unloading one would
  // release the other's too.
  if (Find(name)) throw fail("a package named " + name + " is already loaded");

  auto pkg = std::make_unique<TPackage>();
  pkg->FFileName = fileName;
  pkg->FName = name;
  pkg->FHandle = handle;
  pkg->FInfo = info;

  // Resources first: initializations may already read them.
  if (info->Resources) rtl::RegisterResources(info->Resources);
  // Everything its units register from here on belongs to it.
  rtl::TRegistrationScope scope(name);
  // Takes back a partial load. If unit 2 fails to initialize, initialized is 2 and units 1 and 0
  // are finalized. The second release catches what those finalizations registered. Their own
  // failures are dropped in favour of the original reason.
  auto undo = [&](size_t initialized, const std::string& why) -> EPackageError {
    // What it registered dies before its code goes.
    rtl::ReleasePackageRegistrations(name);
    FinalizeUnits(*info, initialized);
    rtl::ReleasePackageRegistrations(name);
    if (info->Resources) rtl::UnregisterResources(info->Resources);
    return fail(why);
  };

  for (size_t i = 0; i < info->UnitCount; ++i) {
    const TPackageUnit& u = info->Units[i];
    if (!u.Initialization) continue;
    try {
      u.Initialization();
    } catch (...) {
      // The failing unit is not finalized: its initialization never completed.
      throw undo(i, "initialization of unit " + UnitName(u, i) + " failed: " + Describe(std::current_exception()));
    }
  }
  // A second pass, so a registration procedure can rely on all units being initialized. For the
  // same reason a failure here finalizes the whole list.
  for (size_t i = 0; i < info->UnitCount; ++i) {
    const TPackageUnit& u = info->Units[i];
    const std::pair<TUnitProc, const char*> procs[] = {{u.Register, "Register"}, {u.IDERegister, "IDERegister"}};
    for (const auto& [proc, procName] : procs) {
      if (!proc) continue;
      try {
        proc();
      } catch (...) {
        throw undo(info->UnitCount, UnitName(u, i) + "." + procName + " failed: " + Describe(std::current_exception()));
      }
    }
  }
  // Find and Packages show the package only from here on, not while its procedures run. The
  // returned reference survives growth of the vector, because the vector holds pointers.
  FPackages.push_back(std::move(pkg));
  return *FPackages.back();
}

void TPackageLoader::Unload(TPackage& package) {
  auto it = std::find_if(FPackages.begin(), FPackages.end(), [&](const auto& p) { return p.get() == &package; });
  if (it == FPackages.end()) throw EPackageError("Package " + package.Name() + " is not loaded by this loader");
  // Taken off the list before anything can fail, so a package whose finalization throws is still
  // gone afterwards. The local pointer keeps it alive until the end, and the caller's reference is
  // dead on return.
  std::unique_ptr<TPackage> pkg = std::move(*it);
  FPackages.erase(it);
  std::string failure;
  {
    // The scope is reopened so that registrations made by a finalization carry this package's name
    // and the second release finds them.
    rtl::TRegistrationScope scope(pkg->FName);
    rtl::ReleasePackageRegistrations(pkg->FName);
    failure = FinalizeUnits(*pkg->FInfo, pkg->FInfo->UnitCount);
    // What a finalization registered on its way out goes too.
    rtl::ReleasePackageRegistrations(pkg->FName);
  }
  if (pkg->FInfo->Resources) rtl::UnregisterResources(pkg->FInfo->Resources);
  std::string closeError;
  if (pkg->FHandle && dlclose(pkg->FHandle) != 0) closeError = DlError();
  // Errors wait until the teardown is complete. A finalization failure takes precedence over a
  // failed close.
  if (!failure.empty()) throw EPackageError("Package " + pkg->FName + " (" + pkg->FFileName + "): " + failure);
  if (!closeError.empty()) throw EPackageError("Cannot unload package " + pkg->FFileName + ": " + closeError);
}

void TPackageLoader::UnloadAll() {
  std::string first;
  // The loop ends even when Unload throws, because Unload removes the entry first.
  while (!FPackages.empty()) {
    try {
      Unload(*FPackages.back());
    } catch (const std::exception& e) {
      if (first.empty()) first = e.what();
    }
  }
  if (!first.empty()) throw EPackageError(first);
}

TPackage* TPackageLoader::Find(const std::string& name) const {
  for (const auto& p : FPackages)
    if (SameName(p->FName, name)) return p.get();
  return nullptr;
}

std::vector<std::string> PackageFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // With an error code, an unreadable folder gives an empty range instead of an exception, and the
  // check after the loop reports it. An entry whose status cannot be read is skipped.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code fec;
    if (e.is_regular_file(fec) && e.path().extension() == ".so") files.push_back(e.path().string());
  }
  if (ec) throw EPackageError("Cannot read package folder " + folder + ": " + ec.message());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace host
