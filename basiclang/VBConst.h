// The Visual Basic personality's identity and texts.
#pragma once
#include "dotnetlang/LangInfo.h"

namespace basiclang {

// The gallery, the build tool and the trait registration share this string, so they must keep
// using the same constant.
inline constexpr const char* VBPersonality = "VB.Personality";
// File entries with this container id become source arguments of the compiler's command line.
inline constexpr const char* VBContainerId = "VBTool";
inline constexpr const char* sVBSourceFilter = "BASIC Files (*.vb)|*.vb";
inline constexpr const char* sVBProjectFilter = "Visual Basic Project (*.vbproj)|*.vbproj";

// The values are matched to the fields by position, so their order must follow TLanguageInfo's
// declaration.
inline constexpr dotnetlang::TLanguageInfo VBLanguage = {
    VBPersonality,
    "Varnel.EditOptions.VisualBasic",
    "vb;vbs",
    ".vbproj",
    ".vb",
    "vb",
    "*.vb",
    "$(MSBuildBinPath)\\Microsoft.VisualBasic.targets",
    VBContainerId,
    "Vbc",
    "Calvenor",
    "VBADDIN",
    "VB",
    "VBCompiler",
    "vbc.exe",
    "'",
    "'''",
    sVBSourceFilter,
    sVBProjectFilter,
    "Visual Basic",
    "VBC.exe not found in search path.",
    "Could not locate vbc.exe",
    "vbc.exe location:",
};

}  // namespace basiclang
