// The managed Pascal project's application configuration file ("app.config",
// or a "web*.config") and licensed-controls file ("licenses.licx"), as the
// project's module handler serves them to the host's managed tools API: it
// finds their project entries, opens or makes their modules on demand,
// watches each with a sub-module notifier, saves them after the project is
// saved and moves new ones along when the project is first saved under the
// name the user chooses.
//
// The module handler holds one TOrvaneDotNetProjectFiles for its project,
// answers the two provider interfaces through it, and registers its project
// notifier with the project's module interface (Attach) until Destroyed
// (Detach).
#pragma once
#include <string>
#include "platform/host/Creators.h"
#include "platform/host/CustomProject.h"
#include "platform/host/ProjectProviders.h"

namespace ovmanaged {

inline constexpr const char* ConfigurationContainerId = "ConfigurationCompiler";
inline constexpr const char* LicXContainerId = "LicXCompiler";

// Whether the entry is a configuration entry (its container id,
// case-sensitive).
bool IsConfigurationEntry(const host::TCustomFileEntry* entry);

class TOrvaneDotNetProjectFiles;

// Told of the project's saves and renames.
class TOrvaneDotNetProjectNotifier : public host::TNotifierObject<host::IModuleNotifierEx> {
public:
  explicit TOrvaneDotNetProjectNotifier(TOrvaneDotNetProjectFiles* handler) : FHandler(handler) {}
  void AfterSave() override;
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const std::string& newName) override;
  bool AllowSave() override { return true; }
  int GetOverwriteFileNameCount() override { return 0; }
  std::string GetOverwriteFileName(int) override { return {}; }
  void SetSaveFileName(const std::string&) override {}
  // The handler is gone: nothing more is done.
  void Forget() { FHandler = nullptr; }

private:
  TOrvaneDotNetProjectFiles* FHandler;  // not owned
};

// Watches one configuration or licence module: refuses to save it while it
// is new and unsaved, and unregisters itself when the module goes.
class TOrvaneDotNetSubModuleNotifier : public host::TNotifierObject<host::IModuleNotifierEx> {
public:
  // Registers itself with the module.
  explicit TOrvaneDotNetSubModuleNotifier(host::TSourceModule* module);
  void Destroyed() override;
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const std::string&) override {}
  bool AllowSave() override;
  int GetOverwriteFileNameCount() override { return 0; }
  std::string GetOverwriteFileName(int) override { return {}; }
  void SetSaveFileName(const std::string&) override {}
  int Index() const { return FIndex; }

private:
  host::TSourceModule* FModule;  // cleared on Destroyed
  int FIndex = -1;
};

class TOrvaneDotNetProjectFiles
    : public com::TInterfaced<host::IOTAProjectConfigurationProvider, host::IOTAProjectLicenseProvider> {
public:
  // The project is not owned: the handler lives with it.
  explicit TOrvaneDotNetProjectFiles(host::IOTAProject* project);
  ~TOrvaneDotNetProjectFiles() override;

  // Registers the project notifier with the project's module interface
  // (when it takes notifiers); Detach undoes it.
  void Attach();
  void Detach();
  TOrvaneDotNetProjectNotifier* ProjectNotifier() { return FNotifier.get(); }

  // The first configuration entry whose file name begins with "app" or
  // "web"; nil when none.
  host::TCustomFileEntry* GetConfigurationEntry();
  host::TCustomFileEntry* GetLicenseEntry();
  // "app.config" in the project's folder, else the first free "app%d.config".
  std::string GetNewConfigurationFileName();
  host::TSourceModule* GetConfigurationModule();
  host::TSourceModule* GetLicenseModule();

  // What the project notifier does.
  void ProjectSaved();
  void ProjectRenamed(const std::string& newProjectFile);

  // IOTAProjectConfigurationProvider
  com::HRESULT Get_ConfigurationProvider(host::IOTAProjectConfigurationProvider** provider) override;
  com::HRESULT ReadProjectConfigData(std::string& text) override;
  com::HRESULT WriteProjectConfigData(const std::string& text) override;
  // IOTAProjectLicenseProvider
  com::HRESULT Get_LicenseProvider(host::IOTAProjectLicenseProvider** provider) override;
  com::HRESULT AddLicensedControl(const std::string& name) override;
  com::HRESULT Clear() override;
  com::HRESULT Get_LicensedControlCount(int& count) override;
  com::HRESULT Get_Item(int index, std::string& name) override;

private:
  std::string ProjectDir();
  bool ProjectNewFile();
  host::TDocModule* ProjectModule();
  // An open module of the file as a source module (EInvalidCast for a
  // module of another kind); nil when none is open.
  static host::TSourceModule* OpenModuleOf(const std::string& fileName);
  host::TSourceModule* Watch(host::TSourceModule* module);
  // Moves a new module into the new project folder, to the first free name.
  void MoveModule(host::TSourceModule* module, host::TCustomFileEntry* entry, const std::string& newProjectFile,
                  const char* pattern);

  host::IOTAProject* FProject;
  com::IPtr<TOrvaneDotNetProjectNotifier> FNotifier;
  int FNotifierIndex = -1;
  // The modules made without an entry, until the project lists them.
  std::string FMadeConfiguration, FMadeLicence;
};

}  // namespace ovmanaged
