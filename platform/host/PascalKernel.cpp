/*
 * Holds process-wide state that the language personalities share with the host, and converts
 * modules to and from their managed interface. Personality ids, project imports and environment
 * variables are matched without regard to case. Project imports sit in a scoped registry and leave
 * with their package, while personality ids and variables stay until they are removed explicitly.
 * The remaining functions are small path, counter and flag helpers over the same state.
 */
#include "platform/host/PascalKernel.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

namespace {
std::vector<std::string>& CommonIds() {
  static std::vector<std::string> ids;
  return ids;
}
std::vector<std::string>& CreatedDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}
// Released with the package that registered them (their callbacks are its code).
rtl::TScopedRegistry<TProjectImport>& Imports() {
  static rtl::TScopedRegistry<TProjectImport> imports;
  return imports;
}
int gOccInits = 0;
bool gDotNetSupport = false;
int gToggles = 0;
}  // namespace

std::string BaseComponentName;
std::function<void(rtl::TStrings& list)> GetDotNetComponents;

namespace {
// Marks the wrapper made below, so that NetOtaModuleToOTAModule can recognize it and get the
// original module back.
struct INetOtaModuleWrapper : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D0E2B51-3C84-4A9F-8E61-5B2A9C0D4E2A}");
  virtual com::IPtr<IOTAModule> Wrapped() = 0;
};

class TNetOtaModule : public com::TInterfaced<IManagedOTAModule, INetOtaModuleWrapper> {
public:
  explicit TNetOtaModule(IOTAModule* module) : FModule(module) {}
  com::HRESULT GetFileName(std::string& fileName) override {
    fileName = FModule->GetFileName();
    return com::S_OK;
  }
  com::IPtr<IOTAModule> Wrapped() override { return FModule; }

private:
  com::IPtr<IOTAModule> FModule;
};
}  // namespace

com::IPtr<IManagedOTAModule> CreateNetOtaModule(IOTAModule* module) {
  if (!module) return nullptr;
  // The module's own managed face when it has one.
  if (auto own = com::QueryIntf<IManagedOTAModule>(module)) return own;
  // A new wrapper is made on each such call, so two results for one module are different objects;
  // compare the unwrapped modules instead.
  return com::IPtr<IManagedOTAModule>(new TNetOtaModule(module));
}

com::IPtr<IOTAModule> NetOtaModuleToOTAModule(IManagedOTAModule* module) {
  if (!module) return nullptr;
  // The wrapper does not implement IOTAModule itself, so it must be asked for its module first. A
  // managed module offering neither interface gives null.
  if (auto w = com::QueryIntf<INetOtaModuleWrapper>(module)) return w->Wrapped();
  return com::QueryIntf<IOTAModule>(module);
}

// Repeated registrations are not counted: after two calls for one personality, a single
// CommonUnregister removes it.
void CommonRegister(const std::string& personality) {
  if (!CommonRegistered(personality)) CommonIds().push_back(personality);
}
void CommonUnregister(const std::string& personality) {
  auto& ids = CommonIds();
  for (auto it = ids.begin(); it != ids.end(); ++it)
    if (rtl::SameText(*it, personality)) {
      ids.erase(it);
      // The erase invalidates the iterator, so the loop must stop here; CommonRegister keeps ids
      // unique, so no second match is left.
      return;
    }
}
bool CommonRegistered(const std::string& personality) {
  for (const std::string& id : CommonIds())
    if (rtl::SameText(id, personality)) return true;
  return false;
}

void CommonCreateDirectories(const std::string& personality, bool shared, int kind) {
  std::string root = shared ? ExpandRootMacro(RootMacro()) : rtl::SettingsFolder();
  // Kind 2 selects Repository and other values select Templates. With personality "P" and root
  // "/r", kind 2 gives "/r/P/Repository". A shared folder lies under the expanded root macro,
  // otherwise under the settings folder.
  std::string dir = rtl::IncludeTrailingPathDelimiter(root) + personality + (kind == 2 ? "/Repository" : "/Templates");
  rtl::ForceDirectories(dir);
  // Recorded on each call, so a repeated request appears twice in the list.
  CreatedDirs().push_back(dir);
}
std::vector<std::string> CreatedPersonalityDirectories() { return CreatedDirs(); }

std::string GetCommonDebugFileFilter() {
  return "Executable files (*.exe;*.dll)|*.exe;*.dll|Any file (*.*)|*.*";
}

void ProjectImportRegister(const std::string& personality, const std::string& displayName,
                           TProjectPrepareProc prepare, TProjectKindProc kind) {
  // Removing the old entry first leaves one import per personality, with the latest registration
  // winning.
  ProjectImportUnRegister(personality);
  Imports().Add({personality, displayName, std::move(prepare), std::move(kind)});
}
void ProjectImportUnRegister(const std::string& personality) {
  Imports().RemoveIf([&](const auto& e) { return rtl::SameText(e.Item.Personality, personality); });
}
// The pointer refers to the registry's own entry, so it must not be kept across a registration
// change or the unload of the package that made it.
const TProjectImport* FindProjectImport(const std::string& personality) {
  for (const auto& e : Imports())
    if (rtl::SameText(e.Item.Personality, personality)) return &e.Item;
  return nullptr;
}

void PascalDotNetCompilerInit(TOccInitializeProc init) {
  // Counts calls, including those with an empty procedure.
  ++gOccInits;
  if (init) init();
}
int PascalDotNetCompilerInitCalls() { return gOccInits; }
void RegisterDotNetProjectSupport(bool enable) { gDotNetSupport = enable; }
bool DotNetProjectSupport() { return gDotNetSupport; }

std::string RootMacro() { return "$(IDE)"; }

std::string ExpandRootMacro(const std::string& path) {
  // The root is the parent of the host's program folder: with "/opt/ide/bin", "$(IDE)/lib" becomes
  // "/opt/ide/lib".
  std::string root = rtl::ExtractFileDir(GetHostExeFolder());
  return rtl::StringReplace(path, RootMacro(), root, {rtl::rfReplaceAll, rtl::rfIgnoreCase});
}

void TEnvironmentList::AddVariable(const std::string& name, const std::string& value, int updateKind,
                                   bool override) {
  for (TEnvironmentVariable& v : FVariables)
    if (rtl::SameText(v.Name, name)) {
      // Only the new call's override flag decides. If X is "a", adding "b" without override keeps
      // "a", and with override stores "b"; the flag saved with the old entry is not consulted.
      if (override) v = {name, value, updateKind, override};
      return;
    }
  FVariables.push_back({name, value, updateKind, override});
}
bool TEnvironmentList::RemoveVariable(const std::string& name) {
  for (auto it = FVariables.begin(); it != FVariables.end(); ++it)
    if (rtl::SameText(it->Name, name)) {
      FVariables.erase(it);
      return true;
    }
  return false;
}
// An unknown variable and one set to empty text give the same answer.
std::string TEnvironmentList::Value(const std::string& name) const {
  for (const TEnvironmentVariable& v : FVariables)
    if (rtl::SameText(v.Name, name)) return v.Value;
  return {};
}
TEnvironmentList& EnvironmentList() {
  static TEnvironmentList list;
  return list;
}

std::string AppendPath(const std::string& path, const std::string& more) {
  if (more.empty()) return path;
  if (path.empty()) return more;
  // Avoids a doubled separator: "a" and "a;" both become "a;b" when "b" is appended.
  return path.back() == ';' ? path + more : path + ";" + more;
}

void GetRegisteredDotNetComponents(rtl::TStrings& list) {
  // Without an installed hook the list is left as it came.
  if (GetDotNetComponents) GetDotNetComponents(list);
}

bool GetToggleFormUnitEnabled() { return false; }
std::string GetToggleFormUnitCaption() { return "Toggle Form/Unit"; }
void ToggleFormUnit() { ++gToggles; }
int ToggleFormUnitCalls() { return gToggles; }

std::string ExtractModuleName(const std::string& fileName) {
  // Only the last extension goes: "src/My.Unit.pas" gives "My.Unit".
  return rtl::ChangeFileExt(rtl::ExtractFileName(fileName), "");
}

}  // namespace host
