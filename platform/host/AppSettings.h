// The host's own settings file ("IdeHost.ini" in the settings folder) and
// the environment options the tools read from it.
//
//   [DotNetFramework]  CSharpCompiler=...   the C# compiler (al.exe lives beside it)
//   [Environment]      ShowCommandLine=1    echo tool command lines to the message view
#pragma once
#include <memory>
#include <string>
#include "platform/rtl/IniFiles.h"

namespace host {

inline constexpr const char* AppIniFileName = "IdeHost.ini";

// The settings file, read afresh (a missing file reads as empty).
std::unique_ptr<rtl::TMemIniFile> AppIniFile();

struct TEnvironmentOptions {
  // Tools echo their command lines and response files to the message view.
  bool ShowCommandLine = false;
};
// The options as the settings file gives them when first asked; the host
// and tests may change them.
TEnvironmentOptions& EnvironmentOptions();
// Reads them from the settings file again.
void ReloadEnvironmentOptions();

}  // namespace host
