/*
 * Manages a project's configuration file and licensed-controls file as editor modules, and offers
 * their contents through provider interfaces. Each request looks for the project's entry, then for
 * an open module, then for the file on disk, and makes a new module only when these fail. Getting
 * a module can therefore create one, so calls that merely read or save check for the entry first.
 * A notifier on the project brings saves and renames back to this object, and a second notifier on
 * each opened or made module controls whether it may be saved.
 */
#include "ovmanaged/OrvaneDotNetProjectFiles.h"
#include "platform/host/Services.h"

namespace ovmanaged {

namespace {

// The first three characters of the file part, compared as file names.
bool NameBegins(const std::string& fileName, const char* prefix) {
  std::string name = rtl::ExtractFileName(fileName);
  // A shorter name never matches, and a prefix must have exactly three characters to match at all:
  // "App.config" gives "App", which is then compared with "app" under the file-name rules.
  return name.size() >= 3 && rtl::SameFileName(name.substr(0, 3), prefix);
}

void Warn(const std::string& text) {
  if (host::THostServices* h = host::IDEServices())
    h->AddMessage(host::mkWarning, text, {}, nullptr);
}

}  // namespace

bool IsConfigurationEntry(const host::TCustomFileEntry* entry) {
  return entry && entry->ContainerId == ConfigurationContainerId;
}

// ---- notifiers

void TOrvaneDotNetProjectNotifier::AfterSave() {
  // Without a handler the event is dropped.
  if (FHandler) FHandler->ProjectSaved();
}

void TOrvaneDotNetProjectNotifier::ModuleRenamed(const std::string& newName) {
  if (FHandler) FHandler->ProjectRenamed(newName);
}

// Registers itself with the module; the returned index is what Destroyed needs to unregister.
TOrvaneDotNetSubModuleNotifier::TOrvaneDotNetSubModuleNotifier(host::TSourceModule* module) : FModule(module) {
  com::IPtr<host::IOTAModuleNotifiers> notifiers = com::QueryIntf<host::IOTAModuleNotifiers>(module->GetModuleIntf());
  if (notifiers) FIndex = notifiers->AddNotifier(host::Face<host::IOTANotifier>(this).get());
}

void TOrvaneDotNetSubModuleNotifier::Destroyed() {
  // Held while it unregisters: the module's reference may be the last.
  com::IPtr<com::IInterface> self(AsInterface());
  if (FIndex != -1 && FModule) {
    com::IPtr<host::IOTAModuleNotifiers> notifiers =
        com::QueryIntf<host::IOTAModuleNotifiers>(FModule->GetModuleIntf());
    if (notifiers) notifiers->RemoveNotifier(FIndex);
  }
  // After this a repeated call does nothing, and AllowSave no longer looks at the module.
  FIndex = -1;
  FModule = nullptr;
}

// Refuses a save while the module is still marked as a new file. Once the module is gone, nothing
// is refused.
bool TOrvaneDotNetSubModuleNotifier::AllowSave() { return !(FModule && FModule->NewFile); }

// ---- the files

TOrvaneDotNetProjectFiles::TOrvaneDotNetProjectFiles(host::IOTAProject* project)
    : FProject(project), FNotifier(new TOrvaneDotNetProjectNotifier(this)) {}

TOrvaneDotNetProjectFiles::~TOrvaneDotNetProjectFiles() {
  // Unregisters before Forget, so the project no longer calls the notifier when its link to this
  // object is cut.
  Detach();
  FNotifier->Forget();
}

void TOrvaneDotNetProjectFiles::Attach() {
  com::IPtr<host::IOTAModuleNotifiers> notifiers;
  // An index of -1 means not attached, so a second Attach does not register the notifier twice.
  if (FNotifierIndex == -1 && com::Supports(FProject, notifiers))
    FNotifierIndex = notifiers->AddNotifier(host::Face<host::IOTANotifier>(FNotifier.get()).get());
}

void TOrvaneDotNetProjectFiles::Detach() {
  com::IPtr<host::IOTAModuleNotifiers> notifiers;
  if (FNotifierIndex != -1 && com::Supports(FProject, notifiers)) notifiers->RemoveNotifier(FNotifierIndex);
  FNotifierIndex = -1;
}

std::string TOrvaneDotNetProjectFiles::ProjectDir() { return rtl::ExtractFilePath(FProject->GetFileName()); }

host::TDocModule* TOrvaneDotNetProjectFiles::ProjectModule() { return host::ProjectDocModule(FProject); }

bool TOrvaneDotNetProjectFiles::ProjectNewFile() { return ProjectModule()->NewFile; }

host::TCustomFileEntry* TOrvaneDotNetProjectFiles::GetConfigurationEntry() {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!com::Supports(FProject, files)) return nullptr;
  for (int i = 0, n = files->GetFileEntryCount(); i < n; ++i) {
    host::TCustomFileEntry* e = files->GetFileEntry(i);
    // The container alone is not enough: app.config and web.config qualify, but settings.config in
    // the same container is passed over. The first match in entry order is taken.
    if (IsConfigurationEntry(e) && (NameBegins(e->FileName, "app") || NameBegins(e->FileName, "web"))) return e;
  }
  return nullptr;
}

host::TCustomFileEntry* TOrvaneDotNetProjectFiles::GetLicenseEntry() {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!com::Supports(FProject, files)) return nullptr;
  for (int i = 0, n = files->GetFileEntryCount(); i < n; ++i) {
    host::TCustomFileEntry* e = files->GetFileEntry(i);
    if (e && e->ContainerId == LicXContainerId) return e;
  }
  return nullptr;
}

std::string TOrvaneDotNetProjectFiles::GetNewConfigurationFileName() {
  std::string name = ProjectDir() + "app.config";
  // The search ignores case, so an existing App.Config also counts as taken and leads to a
  // numbered name from the app%d.config pattern.
  if (rtl::FileExists(rtl::FindFileNoCase(name))) name = host::UniqueProjectName(ProjectDir() + "app%d.config", "");
  return name;
}

host::TSourceModule* TOrvaneDotNetProjectFiles::OpenModuleOf(const std::string& fileName) {
  host::TDocModule* open = host::FindDocModule(fileName);
  if (!open) return nullptr;
  auto* source = dynamic_cast<host::TSourceModule*>(open);
  // A file open as another kind of module is an error. Answering null would tell the caller it is
  // not open, and a second module would be made for it.
  if (!source) throw rtl::EInvalidCast("Invalid class typecast");
  return source;
}

host::TSourceModule* TOrvaneDotNetProjectFiles::Watch(host::TSourceModule* module) {
  // The pointer is not kept here: the notifier registers itself in its constructor and unregisters
  // in Destroyed. Modules found already open do not pass through here, so they get no second
  // notifier.
  new TOrvaneDotNetSubModuleNotifier(module);
  return module;
}

host::TSourceModule* TOrvaneDotNetProjectFiles::GetConfigurationModule() {
  std::string name;
  if (host::TCustomFileEntry* entry = GetConfigurationEntry()) {
    if (host::TSourceModule* open = OpenModuleOf(entry->FileName)) return open;
    if (rtl::FileExists(rtl::FindFileNoCase(entry->FileName)))
      return Watch(host::TSourceModule::OpenFile(entry->FileName, true, false, nullptr));
    // The project lists a file that is neither open nor on disk; the new module takes the listed
    // name, so the entry stays valid.
    name = entry->FileName;
  } else {
    // A module made by an earlier call may not be an entry of the project yet.
    if (host::TSourceModule* open = FMadeConfiguration.empty() ? nullptr : OpenModuleOf(FMadeConfiguration))
      return open;
    name = GetNewConfigurationFileName();
  }
  com::IPtr<host::ISourceCreator> creator(new host::TConfigSourceCreator(name, {}, ProjectNewFile()));
  host::TSourceModule* m = Watch(new host::TSourceModule(creator.get(), ProjectModule(), {}));
  // Remembered so that the next call finds this module even while the project has no entry for it,
  // instead of making another.
  FMadeConfiguration = m->FileName;
  return m;
}

// Follows the same order as GetConfigurationModule: the open module, the file on disk, then a new
// module under the listed name or a free one.
host::TSourceModule* TOrvaneDotNetProjectFiles::GetLicenseModule() {
  std::string name;
  if (host::TCustomFileEntry* entry = GetLicenseEntry()) {
    if (host::TSourceModule* open = OpenModuleOf(entry->FileName)) return open;
    if (rtl::FileExists(rtl::FindFileNoCase(entry->FileName)))
      return Watch(host::TSourceModule::OpenFile(entry->FileName, true, false, nullptr));
    // The project lists a licence file that is gone: a new one is made, and
    // the user is told.
    name = entry->FileName;
    Warn("The licensed-controls file " + name + " does not exist; a new one is made");
  } else {
    if (host::TSourceModule* open = FMadeLicence.empty() ? nullptr : OpenModuleOf(FMadeLicence)) return open;
    name = ProjectDir() + "licenses.licx";
    if (rtl::FileExists(rtl::FindFileNoCase(name)))
      name = host::UniqueProjectName(ProjectDir() + "licenses%d.licx", "");
  }
  com::IPtr<host::ISourceCreator> creator(new host::TLicxSourceCreator(name, {}, ProjectNewFile()));
  host::TSourceModule* m = Watch(new host::TSourceModule(creator.get(), ProjectModule(), {}));
  FMadeLicence = m->FileName;
  return m;
}

// ---- saves and renames of the project

void TOrvaneDotNetProjectFiles::ProjectSaved() {
  // The entry is checked first because GetConfigurationModule would otherwise make a file for a
  // project that has none. The licence file below is treated alike.
  if (GetConfigurationEntry()) {
    host::TSourceModule* m = GetConfigurationModule();
    if (m->GetModified()) m->Save(false, true);
  }
  if (GetLicenseEntry()) {
    host::TSourceModule* m = GetLicenseModule();
    if (m->GetModified()) m->Save(false, true);
  }
}

void TOrvaneDotNetProjectFiles::MoveModule(host::TSourceModule* module, host::TCustomFileEntry* entry,
                                           const std::string& newProjectFile, const char* pattern) {
  // Only a module still marked as new is renamed; an existing file stays where it is.
  if (!module->NewFile) return;
  std::string dir = rtl::ExtractFilePath(newProjectFile);
  std::string target = dir + rtl::ExtractFileName(entry->FileName);
  // Looks for a free name in the new folder. With the pattern app%d.config and app.config already
  // there, it tries app1.config, then app2.config, and so on.
  for (int i = 1; rtl::FileExists(rtl::FindFileNoCase(target)); ++i) target = dir + rtl::Format(pattern, {i});
  module->Rename(target);
  module->Modified();
}

void TOrvaneDotNetProjectFiles::ProjectRenamed(const std::string& newProjectFile) {
  std::string newDir = rtl::ExtractFilePath(newProjectFile);
  // A configuration file whose name begins with "web" is left alone by a rename.
  if (host::TCustomFileEntry* entry = GetConfigurationEntry(); entry && NameBegins(entry->FileName, "app")) {
    host::TSourceModule* m = GetConfigurationModule();
    if (rtl::SameFileName(rtl::ExtractFilePath(entry->FileName), newDir))
      MoveModule(m, entry, newProjectFile, "app%d.config");
    else
      m->NewFile = false;
  }
  if (host::TCustomFileEntry* entry = GetLicenseEntry()) {
    host::TSourceModule* m = GetLicenseModule();
    if (rtl::SameFileName(rtl::ExtractFilePath(entry->FileName), newDir))
      m->NewFile = false;
    else
      MoveModule(m, entry, newProjectFile, "licenses%d.licx");
  }
}

// ---- the providers

com::HRESULT TOrvaneDotNetProjectFiles::Get_ConfigurationProvider(host::IOTAProjectConfigurationProvider** provider) {
  return com::SafeCall([&] {
    *provider = static_cast<host::IOTAProjectConfigurationProvider*>(this);
    // The caller receives a counted reference and must release it.
    AddRef();
  });
}

com::HRESULT TOrvaneDotNetProjectFiles::ReadProjectConfigData(std::string& text) {
  // A project without a configuration entry reads as empty text, and reading does not create a
  // module.
  return com::SafeCall([&] { text = GetConfigurationEntry() ? GetConfigurationModule()->Buffer.GetText() : std::string(); });
}

com::HRESULT TOrvaneDotNetProjectFiles::WriteProjectConfigData(const std::string& text) {
  return com::SafeCall([&] {
    // Unlike reading, writing makes the module when the project has none.
    host::TSourceModule* m = GetConfigurationModule();
    m->Buffer.SetText(text);
    // The state is read, changed in its time alone and set again, so its other values survive.
    host::TEditBuffer::TEditorState state = m->Buffer.GetEditorState();
    state.Time = rtl::Now();
    m->Buffer.SetEditorState(state);
    m->Buffer.MarkModified();
    m->Modified();
    // An existing file is saved at once. A new one stays modified in the editor, since its
    // notifier would refuse the save.
    if (!m->NewFile) m->Save(false, true);
  });
}

com::HRESULT TOrvaneDotNetProjectFiles::Get_LicenseProvider(host::IOTAProjectLicenseProvider** provider) {
  return com::SafeCall([&] {
    *provider = static_cast<host::IOTAProjectLicenseProvider*>(this);
    AddRef();
  });
}

com::HRESULT TOrvaneDotNetProjectFiles::AddLicensedControl(const std::string& name) {
  return com::SafeCall([&] {
    host::TSourceModule* m = GetLicenseModule();
    // A control already listed is not added twice, and the module is then not marked as modified.
    if (m->Buffer.Lines.IndexOf(name) >= 0) return;
    m->Buffer.Lines.Add(name);
    m->Buffer.MarkModified();
    m->Modified();
  });
}

com::HRESULT TOrvaneDotNetProjectFiles::Clear() {
  return com::SafeCall([&] {
    // With no licence entry there is nothing to clear, and asking for the module would create one.
    if (!GetLicenseEntry()) return;
    host::TSourceModule* m = GetLicenseModule();
    m->Buffer.Lines.Clear();
    m->Buffer.MarkModified();
    m->Modified();
  });
}

com::HRESULT TOrvaneDotNetProjectFiles::Get_LicensedControlCount(int& count) {
  // Without an entry the count is 0, and no module is made to find that out.
  return com::SafeCall([&] { count = GetLicenseEntry() ? GetLicenseModule()->Buffer.Lines.Count() : 0; });
}

com::HRESULT TOrvaneDotNetProjectFiles::Get_Item(int index, std::string& name) {
  return com::SafeCall([&]() -> com::HRESULT {
    name.clear();
    // Without a licence entry any index succeeds with an empty name; the range is checked only
    // when there is a list.
    if (!GetLicenseEntry()) return com::S_OK;
    host::TSourceModule* m = GetLicenseModule();
    // Valid indexes run from 0 to the line count less one: with three lines, 2 gives the last name
    // and 3 gives E_INVALIDARG with the name left empty.
    if (index < 0 || index >= m->Buffer.Lines.Count()) return com::E_INVALIDARG;
    name = m->Buffer.Lines[index];
    return com::S_OK;
  });
}

}  // namespace ovmanaged
