/*
 * Keeps the process-wide list of project factories and the personality's compiler, and maps kind
 * texts to project classes. Both globals are made on first use and released by
 * OrvaneDotNetProjectDone. Registration creates the list, while a lookup never does. The class
 * functions are pure and depend only on their arguments.
 */
#include "ovmanaged/OrvaneDotNetProject.h"
#include "ovmanaged/PasDotNetComIntf.h"
#include "platform/host/PersonalityServices.h"
#include "platform/host/PersonalityTraits.h"
#include "platform/rtl/SysUtils.h"

namespace ovmanaged {

namespace {
TOrvaneDotNetProjectFactories* gFactories = nullptr;
}

TOrvaneDotNetProjectFactories::~TOrvaneDotNetProjectFactories() {
  while (!FList.empty()) {
    // Copied because the pair holding the name is erased during the call. The front entry is the
    // first of its name, so each pass removes exactly that one.
    const std::string name = FList.front().first;
    RemoveFactory(name);
  }
}

void TOrvaneDotNetProjectFactories::AddFactory(const std::string& name,
                                               std::unique_ptr<TOrvaneDotNetProjectFactory> factory) {
  FList.emplace_back(name, std::move(factory));
}

void TOrvaneDotNetProjectFactories::RemoveFactory(const std::string& name) {
  for (auto it = FList.begin(); it != FList.end(); ++it)
    if (rtl::SameText(it->first, name)) {
      // Out of the list first: a factory's destructor may look at it.
      std::unique_ptr<TOrvaneDotNetProjectFactory> gone = std::move(it->second);
      FList.erase(it);
      return;
    }
}

TOrvaneDotNetProjectFactory* TOrvaneDotNetProjectFactories::Find(const std::string& kind) const {
  for (const auto& [name, factory] : FList)
    if (rtl::SameText(name, kind)) return factory.get();
  return nullptr;
}

TOrvaneDotNetProjectFactories& OrvaneDotNetProjectFactories() {
  if (!gFactories) gFactories = new TOrvaneDotNetProjectFactories();
  return *gFactories;
}

TOrvaneDotNetProjectFactory* LookupProjectFactory(const std::string& kind) {
  if (!gFactories || kind.empty()) return nullptr;
  return gFactories->Find(kind);
}

namespace {
com::IPtr<host::ICompiler> gCompiler;

host::ICompiler* PersonalityCompiler() {
  // Only a compiler that was found is kept; while the trait or its compiler is absent, each call
  // asks again.
  if (!gCompiler)
    if (auto trait = host::GetPersonalityTrait<host::ICompilerTrait>(OrvaneDotNetPersonality))
      gCompiler = trait->GetCompiler();
  return gCompiler.get();
}
}  // namespace

void ClearUnitCache() {
  if (host::ICompiler* c = PersonalityCompiler()) c->ClearUnitCache();
}

void ClearPackageCache() {
  if (host::ICompiler* c = PersonalityCompiler()) c->ClearPackageCache();
}

void OrvaneDotNetProjectDone() {
  // The pointer is cleared only after the delete, so a factory's destructor can still look up the
  // others.
  delete gFactories;
  gFactories = nullptr;
  gCompiler = nullptr;
}

// The kind decides before the extension: "Library" with Tools.opk gives pcLibrary, while an empty
// kind with Tools.OPK gives pcPackage.
TOrvaneDotNetProjectClass MSBuildProjectClass(const std::string& kind, const std::string& mainSource) {
  if (rtl::SameText(kind, "Package")) return pcPackage;
  if (rtl::SameText(kind, "VCLApplication")) return pcVCLForm;
  if (rtl::SameText(kind, "Library")) return pcLibrary;
  const std::string ext = rtl::ExtractFileExt(mainSource);
  return rtl::SameText(ext, ".opk") || rtl::SameText(ext, ".opkw") ? pcPackage : pcWinForm;
}

TOrvaneDotNetProjectClass XMLProjectClass(const std::string& kind, bool mainSourceIsProgram) {
  // Here the main source decides first, so even the kind "Library" gives a package without a
  // program.
  if (!mainSourceIsProgram) return pcPackage;
  if (rtl::SameText(kind, "VCLApplication")) return pcVCLForm;
  if (rtl::SameText(kind, "Library")) return pcLibrary;
  return pcWinForm;
}

std::string ConstructorKindText(const std::string& kind) {
  return rtl::SameText(kind, "VCLApplication") || rtl::SameText(kind, "Library") ? kind : std::string();
}

bool IsOldPersonalityVersion(const std::string& version) { return version == "1.0" || version == "2.0"; }

}  // namespace ovmanaged
