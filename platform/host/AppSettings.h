// The host's own settings file ("IdeHost.ini" in the settings folder of the
// environment services) and
// the environment options the tools read from it.
//
//   [DotNetFramework]  CSharpCompiler=...   the C# compiler (al.exe lives beside it)
//   [Environment]      ShowCommandLine=1    echo tool command lines to the message view
#pragma once
#include <memory>
#include <string>
#include "platform/host/EnvironmentOptions.h"
#include "platform/rtl/IniFiles.h"

namespace host {

inline constexpr const char* AppIniFileName = "IdeHost.ini";

// The settings file, read afresh (a missing file reads as empty).
std::unique_ptr<rtl::TMemIniFile> AppIniFile();

// Reads the environment options the settings file holds again (they are
// read when EnvironmentOptions() is first asked; the host and tests may
// change them).
void ReloadEnvironmentOptions();

}  // namespace host
