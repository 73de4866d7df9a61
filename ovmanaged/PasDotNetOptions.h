// The managed Pascal library options: search paths and output folders of
// the managed compiler, kept under the registry key "Library .NET" as an
// add-in of the host's environment options, with the event raised when the
// library search path changes.
#pragma once
#include <string>
#include "platform/host/EnvironmentOptions.h"

namespace ovmanaged {

inline constexpr const char* LibraryOptionsKey = "Library .NET";

class TPasDotNetEnvOptions : public host::TAddInOptions {
public:
  TPasDotNetEnvOptions();

  void DataModuleCreate() override;
  void DataModuleDestroy() override;
  void LoadOptions() override;
  bool GetIsModified() override;
  void CustomizeDialog(host::TEnvironmentOptionsDialog& dialog) override;
  void SendModified() override;

  void DotNetLibraryPathChange(host::TPropField& field);
  void MiscOptionsChanged(host::TPropField& field);

  host::TRegPropSet LibraryOpts;
  // The seven fields by their component names.
  host::TPropField& DotNetLibraryPath;
  host::TPropField& DotNetPackageOPLOutput;
  host::TPropField& PackageOCPILOutput;
  host::TPropField& DotNetBrowsingPath;
  host::TPropField& DotNetPackageSearchPath;
  host::TPropField& DotNetNamespaceSearchPath;
  host::TPropField& DebugOCUILPath;

  bool PathChanged = false;
  bool OtherChanged = false;
};

// The instance while registered, else nil.
extern TPasDotNetEnvOptions* PasDotNetEnvOptions;
// Raised with the option set as sender; exists while registered.
extern host::TEvent* EvLibraryOptionsChanged;

void RegisterPasDotNetEnvironmentOptions();
void UnRegisterPasDotNetEnvironmentOptions();

// The option field of the option-field trait's index (0 search path, 1
// package output, 2 OCPIL output, 3 namespace prefixes, 4 debug path, 5
// browsing path, 6 package search path); nullptr for another index or
// while the options are not registered.
host::TPropField* OptionFieldOfIndex(int index);

}  // namespace ovmanaged
