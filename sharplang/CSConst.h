// The C# personality's identity and texts.
#pragma once
#include "dotnetlang/LangInfo.h"

namespace sharplang {

// The compiler trait is registered under this text and the gallery compares the current
// personality with it.
inline constexpr const char* CSharpPersonality = "CSharp.Personality";
inline constexpr const char* CSharpContainerId = "CSharpCompiler";
inline constexpr const char* sCSharpSourceFilter = "C# Files (*.cs)|*.cs";
inline constexpr const char* sCSharpProjectFilter = "Visual Studio Project (*.csproj)|*.csproj";

// The values are matched to fields by position. Nearly all are plain strings, so two swapped
// entries would still compile; a new field needs its value at the same place here.
inline constexpr dotnetlang::TLanguageInfo CSharpLanguage = {
    CSharpPersonality,
    "Varnel.EditOptions.C#",
    "cs",
    ".csproj",
    ".cs",
    "cs",
    "*.cs",
    "$(MSBuildBinPath)\\Microsoft.CSharp.targets",
    CSharpContainerId,
    "Csc",
    "Saffrane",
    "CSHARPADDIN16",
    "CS",
    "CSharpCompiler",
    "csc.exe",
    "//",
    "///",
    sCSharpSourceFilter,
    sCSharpProjectFilter,
    "C#",
    "csc.exe not found in search path.",
    "Could not find csc.exe",
    "csc.exe location:",
};

}  // namespace sharplang
