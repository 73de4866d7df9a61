// The C# build tool: compiles a C# project by running csc.exe with the
// project's switches and files in a response file, links one satellite
// assembly per culture of its resources with al.exe, and turns the tools'
// output into messages of the message view.
#pragma once
#include <string>
#include <vector>
#include "dotnetlang/LangBuildTool.h"
#include "platform/host/CustomProject.h"

namespace sharplang {

inline constexpr const char* sCSharpCommandLine = "C# Command Line for \"%s\"";
inline constexpr const char* sResponseFileContents = "Response File Contents";
inline constexpr const char* sLocationOfSymbol = "(Location of symbol related to previous";

// One tool run of a build: run 0 the compiler, the others al.exe.
struct TCsRun {
  std::string Culture;       // "" for the compiler's run
  std::string ResponseText;  // CR LF line breaks
  std::string ResponseFile;  // made by WriteResponseFiles
  std::string CommandLine;
  std::string OutputDir;     // the satellite's folder (al.exe runs)
};

class TCsCompilerTool : public dotnetlang::TLangCompilerTool {
public:
  TCsCompilerTool();

  bool Compile(const std::string& fileName, int value, host::ICustomProject* project) override;
  void ParseOutput(const std::vector<std::string>& lines, host::ICustomProject* project) override;

  // The runs of a build of the project: their response texts (the output
  // folders made), without files or command lines yet.
  std::vector<TCsRun> BuildResponseTexts(host::ICustomProject* project, const std::string& switches);
  // Writes each run's response file (a name no other file has) and sets its
  // command line.
  void WriteResponseFiles(std::vector<TCsRun>& runs, const std::string& projectFile);
};

namespace CSBuildTool {
void Initialization();
void Finalization();
// The package's tool while it is loaded.
TCsCompilerTool* Tool();
}  // namespace CSBuildTool

}  // namespace sharplang
