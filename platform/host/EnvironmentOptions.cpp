/*
 * Keeps option text in the current-user registry, manages the option sets that packages register,
 * and writes the environment file. Property fields are loaded and saved as a whole set, while
 * edits go through SetEditText so that a change handler can react. Add-ins share one list that
 * dialogs, deferral and unregistering work on. An environment save opens one shared saver, runs
 * the registered routines on it, then writes the file.
 */
#include "platform/host/EnvironmentOptions.h"
#include <sys/stat.h>
#include "platform/rtl/RegistrationScope.h"
#include "platform/host/AppSettings.h"
#include "platform/host/Projects.h"

namespace host {

void TPropField::SetEditText(const std::string& text) {
  // The new text is stored before the handler runs, so the handler can read it, and one that sets
  // the same text again ends here instead of recursing.
  if (text == FText) return;
  FText = text;
  if (OnChange) OnChange(*this);
}

TPropField& TRegPropSet::AddField(const std::string& name, const std::string& valueName,
                                  TPropField::TChangeHandler onChange) {
  // Fields are held by pointer, so references answered earlier stay valid when the vector grows.
  FFields.push_back(std::make_unique<TPropField>(*this, name, valueName, std::move(onChange)));
  return *FFields.back();
}

TPropField* TRegPropSet::FindField(const std::string& name) {
  for (auto& f : FFields)
    if (rtl::SameText(f->Name, name) || rtl::SameText(f->ValueName, name)) return f.get();
  return nullptr;
}

TPropField& TRegPropSet::FieldByName(const std::string& name) {
  if (TPropField* f = FindField(name)) return *f;
  throw EToolsAPIError("No option field \"" + name + "\" in \"" + KeyPath + "\"");
}

void TRegPropSet::LoadPropValues() {
  rtl::TRegistry reg(rtl::KEY_READ);
  reg.SetRootKey(rtl::HKEY_CURRENT_USER);
  // When the key cannot be opened, every field becomes empty, so text from an earlier load does
  // not linger.
  const bool open = reg.OpenKeyReadOnly(FullKeyPath());
  for (auto& f : FFields) f->FText = open && reg.ValueExists(f->ValueName) ? reg.ReadString(f->ValueName) : "";
}

void TRegPropSet::SavePropValues() {
  rtl::TRegistry reg;
  reg.SetRootKey(rtl::HKEY_CURRENT_USER);
  if (!reg.OpenKey(FullKeyPath(), true)) throw EToolsAPIError("Cannot write the registry key " + FullKeyPath());
  for (auto& f : FFields) reg.WriteString(f->ValueName, f->FText);
}

int TEnvironmentOptions::RegisterAddInOptions(TAddInOptionsFactory factory, TInstanceSetter setInstance) {
  std::unique_ptr<TAddInOptions> a = factory();
  // An entry is stored only after creating and loading succeed; if either throws, the add-in is
  // freed and the instance variable stays untouched.
  a->DataModuleCreate();
  a->LoadOptions();
  if (setInstance) setInstance(a.get());
  const int id = FNextId++;
  FAddIns.push_back({id, std::move(a), std::move(setInstance)});
  return id;
}

void TEnvironmentOptions::UnregisterAddInOptions(int id) {
  for (auto it = FAddIns.begin(); it != FAddIns.end(); ++it)
    if (it->Id == id) {
      // With the entry out of the list, a nested call such as AddInDestroyed cannot find it. The
      // add-in itself is freed when e goes out of scope, after DataModuleDestroy.
      TEntry e = std::move(*it);
      FAddIns.erase(it);
      // Nil first: code run by the destruction must not find a dying set.
      if (e.SetInstance) e.SetInstance(nullptr);
      e.AddIn->DataModuleDestroy();
      return;
    }
}

void TEnvironmentOptions::AddInDestroyed(TAddInOptions* addIn) {
  for (auto& e : FAddIns)
    if (e.AddIn.get() == addIn && e.SetInstance) e.SetInstance(nullptr);
}

void TEnvironmentOptions::EndDeferNotifications() {
  // Cleared first, so SendModified no longer sees the deferral. The index loop stays valid if an
  // add-in registers another meanwhile.
  DeferNotifications = false;
  for (size_t i = 0; i < FAddIns.size(); ++i) FAddIns[i].AddIn->SendModified();
}

TEnvironmentOptionsDialog TEnvironmentOptions::MakeDialog() {
  TEnvironmentOptionsDialog d;
  for (auto& e : FAddIns) e.AddIn->CustomizeDialog(d);
  return d;
}

TEnvironmentOptions::~TEnvironmentOptions() {
  while (!FAddIns.empty()) UnregisterAddInOptions(FAddIns.back().Id);
}

TEnvironmentOptions& EnvironmentOptions() {
  static TEnvironmentOptions options;
  static bool loaded = false;
  if (!loaded) {
    // Set before the reload, so a nested call gets the object instead of starting a second reload.
    loaded = true;
    ReloadEnvironmentOptions();
  }
  return options;
}

// ---- the environment file

namespace {
// Scoped: a package's routine goes when the package unloads, since its code
// goes with it.
rtl::TScopedRegistry<TEnvSaveProc>& EnvSaveProcs() {
  static rtl::TScopedRegistry<TEnvSaveProc> procs;
  return procs;
}
std::unique_ptr<TEnvFileSaver>& OpenSaver() {
  static std::unique_ptr<TEnvFileSaver> saver;
  return saver;
}
}  // namespace

std::string EnvironmentFileName() { return rtl::SettingsFolder() + "/environment.proj"; }

void TEnvFileSaver::SetProperty(const std::string& name, const std::string& value, const std::string& condition) {
  FFile->SetProperty(name, value, condition);
}

void TEnvFileSaver::UpdateEnvFile(const std::string& keyPath, const std::string& valueName,
                                  const std::string& propertyName) {
  rtl::TRegistry reg(rtl::KEY_READ);
  reg.SetRootKey(rtl::HKEY_CURRENT_USER);
  std::string value;
  if (reg.OpenKeyReadOnly(std::string(IDEBaseRegistryKey) + "\\" + keyPath) && reg.ValueExists(valueName))
    value = reg.ReadString(valueName);
  SetProperty(propertyName, value);
}

void RegisterEnvSave(TEnvSaveProc proc) { EnvSaveProcs().Add(std::move(proc)); }

TEnvFileSaver* BeginEnvFileSave() {
  auto& saver = OpenSaver();
  // Nested begins share one saver and are not counted: the first EndEnvFileSave writes the file
  // and closes it for all.
  if (!saver) {
    const std::string name = EnvironmentFileName();
    struct stat st;
    com::IPtr<TMSProjectFile> file =
        ::stat(name.c_str(), &st) == 0 ? TMSProjectFile::Open(name) : com::IPtr<TMSProjectFile>(new TMSProjectFile(name));
    saver = std::make_unique<TEnvFileSaver>(std::move(file));
  }
  return saver.get();
}

void EndEnvFileSave() {
  // Moving the saver out leaves none open even if Save throws, so the next begin opens the file
  // afresh.
  std::unique_ptr<TEnvFileSaver> saver = std::move(OpenSaver());
  if (!saver) return;
  ::mkdir(rtl::SettingsFolder().c_str(), 0777);
  saver->File().Save();
}

void SaveEnvironmentFile() {
  TEnvFileSaver* saver = BeginEnvFileSave();
  try {
    for (auto& proc : EnvSaveProcs().Snapshot()) proc(*saver);
  } catch (...) {
    // Properties set before a routine failed are still written, and the saver is closed, before
    // the exception goes on.
    EndEnvFileSave();
    throw;
  }
  EndEnvFileSave();
}

}  // namespace host
