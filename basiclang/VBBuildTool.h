// The Visual Basic build tool: compiles a Visual Basic project by running
// vbc.exe with the project's switches and files on its command line, turns
// the compiler's output into messages of the message view, and copies the
// references marked to be copied into the output folder.
#pragma once
#include <string>
#include <vector>
#include "dotnetlang/LangBuildTool.h"
#include "platform/host/CustomProject.h"

namespace basiclang {

inline constexpr const char* sVBCommandLine = "Visual Basic Command Line";
inline constexpr const char* sOutputDirNotValid = "Output directory for the project not valid.";
inline constexpr const char* sCouldNotCopyReference =
    "Could not copy the referenced assembly \"%s\" to the output directory.";

class TVBCompilerTool : public dotnetlang::TLangCompilerTool {
public:
  TVBCompilerTool();

  bool Compile(const std::string& fileName, int value, host::ICustomProject* project) override;
  void ParseOutput(const std::vector<std::string>& lines, host::ICustomProject* project) override;

  // The compiler's command line for the project (the output folder made).
  std::string CommandLine(host::ICustomProject* project, const std::string& switches);
  // Copies the references marked to be copied into the output folder;
  // false when there is no output folder.
  bool CopyLocalReferences(host::ICustomProject* project);
};

namespace VBBuildTool {
void Initialization();
void Finalization();
TVBCompilerTool* Tool();
}  // namespace VBBuildTool

}  // namespace basiclang
