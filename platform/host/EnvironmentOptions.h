// The host's environment options as packages extend them:
//
//   TRegPropSet          named text fields kept as values of one registry key
//                        under the host's current-user key
//   TAddInOptions        an option set a package adds (RegisterAddInOptions);
//                        the host creates, loads and destroys it
//   EnvironmentOptions   the add-ins, the deferral of change notifications
//                        while the options dialog is open, and the dialog's
//                        property-sheet list
//   the environment file an MSBuild-style file of properties in the settings
//                        folder that command-line builds import; every save
//                        runs the registered save routines (RegisterEnvSave)
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/host/Events.h"
#include "platform/host/MSProjectFile.h"
#include "platform/rtl/Registry.h"

namespace host {

// The host's own registry key under HKEY_CURRENT_USER.
inline constexpr const char* IDEBaseRegistryKey = "Software\\Varnel\\IDE";

class TRegPropSet;

// One field of a property set: its component name, the registry value that
// holds it and its edit text.
class TPropField {
public:
  using TChangeHandler = std::function<void(TPropField& field)>;
  TPropField(TRegPropSet& owner, std::string name, std::string valueName, TChangeHandler onChange)
      : Owner(owner), Name(std::move(name)), ValueName(std::move(valueName)), OnChange(std::move(onChange)) {}
  std::string GetEditText() const { return FText; }
  // Calls OnChange when the text differs.
  void SetEditText(const std::string& text);

  TRegPropSet& Owner;
  const std::string Name;
  const std::string ValueName;
  TChangeHandler OnChange;

private:
  friend class TRegPropSet;
  std::string FText;
};

class TRegPropSet {
public:
  // The key path is below IDEBaseRegistryKey ("Library .NET").
  explicit TRegPropSet(std::string keyPath) : KeyPath(std::move(keyPath)) {}
  TPropField& AddField(const std::string& name, const std::string& valueName, TPropField::TChangeHandler onChange = {});
  // By component name or registry value name (SameText); nullptr when none.
  TPropField* FindField(const std::string& name);
  TPropField& FieldByName(const std::string& name);
  int Count() const { return static_cast<int>(FFields.size()); }
  TPropField& Field(int i) { return *FFields.at(i); }
  // Reads every field from the registry (a missing value reads as empty);
  // no change handler runs.
  void LoadPropValues();
  void SavePropValues();
  // The full key path under HKEY_CURRENT_USER.
  std::string FullKeyPath() const { return std::string(IDEBaseRegistryKey) + "\\" + KeyPath; }

  const std::string KeyPath;

private:
  std::vector<std::unique_ptr<TPropField>> FFields;
};

// The environment options dialog as add-ins customise it: the class names of
// the property sheets it shows, in order.
struct TEnvironmentOptionsDialog {
  std::vector<std::string> Sheets;
  void AddSheet(const std::string& sheetClassName) { Sheets.push_back(sheetClassName); }
};

// An option set a package adds to the environment options.
class TAddInOptions : public rtl::TObject {
public:
  ~TAddInOptions() override = default;
  // The host's creation and destruction steps (called by the host, not by
  // the constructor and destructor, so that overrides run).
  virtual void DataModuleCreate() {}
  virtual void DataModuleDestroy() {}
  virtual void LoadOptions() {}
  virtual bool GetIsModified() { return false; }
  virtual void CustomizeDialog(TEnvironmentOptionsDialog& dialog) { (void)dialog; }
  // The dialog closed: send what the deferred notifications held back.
  virtual void SendModified() {}
  // The event raised for a change; may be none.
  TEvent* ChangeEvent = nullptr;
};

using TAddInOptionsFactory = std::function<std::unique_ptr<TAddInOptions>()>;

class TEnvironmentOptions {
public:
  using TInstanceSetter = std::function<void(TAddInOptions* instance)>;
  // Creates the add-in, hands it to setInstance, and loads its values.
  // Answers an id for UnregisterAddInOptions.
  int RegisterAddInOptions(TAddInOptionsFactory factory, TInstanceSetter setInstance);
  // The same for a class T, stored in *instance (nil again on unregistering).
  template <class T>
  int RegisterAddInOptions(T** instance) {
    return RegisterAddInOptions([] { return std::make_unique<T>(); },
                                [instance](TAddInOptions* a) { *instance = static_cast<T*>(a); });
  }
  // Destroys the add-in and sets its instance variable to nil.
  void UnregisterAddInOptions(int id);
  // Told by an add-in that is being destroyed.
  void AddInDestroyed(TAddInOptions* addIn);
  // While true, add-ins hold their change notifications back until
  // EndDeferNotifications calls their SendModified.
  bool DeferNotifications = false;
  void BeginDeferNotifications() { DeferNotifications = true; }
  void EndDeferNotifications();
  // The dialog's sheets as every add-in customises them.
  TEnvironmentOptionsDialog MakeDialog();
  int AddInCount() const { return static_cast<int>(FAddIns.size()); }
  ~TEnvironmentOptions();

  // Tools echo their command lines and response files to the message view
  // ([Environment] ShowCommandLine of the host's settings file, AppSettings.h).
  bool ShowCommandLine = false;

  // Block completion in the editor: 0 always, 1 always with indent, 2
  // only after an opening brace.
  int BlockCompletion = 0;

  // The extensions an editor type opens ("cs"; EditorOptions.h).
  std::string GetExtensionsForTypeID(const std::string& typeId);

private:
  struct TEntry {
    int Id;
    std::unique_ptr<TAddInOptions> AddIn;
    TInstanceSetter SetInstance;
  };
  std::vector<TEntry> FAddIns;
  int FNextId = 1;
};

// The host's one environment options object (its settings-file values read
// on the first call).
TEnvironmentOptions& EnvironmentOptions();

// ---- the environment file

// Where it lives: "environment.proj" in the settings folder.
std::string EnvironmentFileName();

// The file open for saving.
class TEnvFileSaver {
public:
  explicit TEnvFileSaver(com::IPtr<TMSProjectFile> file) : FFile(std::move(file)) {}
  void SetProperty(const std::string& name, const std::string& value, const std::string& condition = {});
  // Copies the registry value `valueName` of the key below the host's key
  // into the property (a missing value gives an empty property).
  void UpdateEnvFile(const std::string& keyPath, const std::string& valueName, const std::string& propertyName);
  TMSProjectFile& File() { return *FFile; }

private:
  com::IPtr<TMSProjectFile> FFile;
};

using TEnvSaveProc = std::function<void(TEnvFileSaver& saver)>;
// A save routine lasts as long as the package that registered it.
void RegisterEnvSave(TEnvSaveProc proc);
// Opens the file (made when missing) for saving; EndEnvFileSave writes it.
TEnvFileSaver* BeginEnvFileSave();
void EndEnvFileSave();
// The host's save of the environment file: every registered routine, then
// the write.
void SaveEnvironmentFile();

}  // namespace host
