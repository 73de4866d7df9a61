// What tells the C# and the Visual Basic personality apart, as data: their
// identifiers, extensions, filters, texts and settings keys. The shared code
// of the two packages reads everything language-specific from here.
#pragma once

namespace dotnetlang {

inline constexpr const char* DefaultPersonality = "Default.Personality";
inline constexpr const char* DotNetFrameworkSection = "DotNetFramework";
inline constexpr const char* DebuggerId = "QuintorDotNetDebugger";

struct TLanguageInfo {
  const char* Personality;        // "CSharp.Personality"
  const char* EditorTypeId;       // "Varnel.EditOptions.C#"
  const char* EditorExtensions;   // "cs"
  const char* ProjectExt;         // ".csproj"
  const char* SourceExt;          // ".cs"
  const char* DefaultExt;         // "cs"
  const char* SearchMask;         // "*.cs"
  const char* TargetsImport;      // "$(MSBuildBinPath)\Microsoft.CSharp.targets"
  const char* ContainerId;        // the build tool's container id
  const char* TaskHostName;       // "Csc"
  const char* DisplayName;        // "Saffrane"
  const char* BitmapName;         // "CSHARPADDIN16"
  const char* CodeProvider;       // "CS"
  const char* CompilerKey;        // settings key of the compiler's path
  const char* CompilerExe;        // "csc.exe"
  const char* LineComment;        // "//"
  const char* DocComment;         // "///"
  const char* SourceFilter;       // "C# Files (*.cs)|*.cs"
  const char* ProjectFilter;      // "Visual Studio Project (*.csproj)|*.csproj"
  const char* MessagePrefix;      // "C#"
  const char* NotFoundMessage;    // exit status 2 of the compiler
  const char* FindCaption;        // the find-compiler dialog
  const char* FindLabel;
};

}  // namespace dotnetlang
