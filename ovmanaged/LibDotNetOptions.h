// The "Library - NET" page of the environment options dialog and the
// routine that copies the library options into the environment file.
#pragma once
#include <string>
#include "platform/host/EnvironmentOptions.h"

namespace ovmanaged {

// Copies the six values the command-line build reads from the registry
// into the environment file.
void SaveEnv(host::TEnvFileSaver& saver);

// The page: its combo boxes' texts, by the names of the page's controls.
class TDotNetLibraryOptions {
public:
  static constexpr const char* Caption = "Library - NET";
  static constexpr int HelpContext = 1875;
  static constexpr const char* Area = "Environment Options.Orvane Options";

  // Shows the option set's values.
  TDotNetLibraryOptions();
  std::string ecLibraryPath, ecDLLOutput, ecOCPOutput, ecBrowsing, ecNamespaceSearchPath, ecDebugOCUPath;

  // A message the dialog sends its pages; OK (command 273, first parameter
  // 1) stores the page's texts when the option set is modified.
  void DotNetLibraryOptionsBroadcast(unsigned message, uintptr_t wParam);
  // The texts into the option set's fields (what the page's bindings do as
  // the user edits).
  void ApplyToOptions();
  void SaveMSBuildOptions();
};

// The unit's initialization.
void LibDotNetOptionsInit();

}  // namespace ovmanaged
