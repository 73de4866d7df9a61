// The managed Pascal personality's compiler: the host's compiler base over
// the managed compiler library. Every library call is made under the host's
// compiler lock (a compile also inside the file-cache bracket); the
// project's assembly references become the compiler's packages and unit
// folders; after a compile, one satellite resource assembly per culture of
// the project's localised resources is linked with al.exe.
#pragma once
#include <string>
#include "platform/host/Compiler.h"
#include "platform/rtl/Classes.h"

namespace ovmanaged {

inline constexpr const char* OrvaneDotNetPersonality = "OrvaneDotNet.Personality";

// Texts of the satellite step.
inline constexpr const char* sAlExeCommandLine = "Al.exe Command Line";
inline constexpr const char* sResponseFileContents = "Response File Contents";
inline constexpr const char* sAlExeNotFound = "Al.exe not found in search path.";
inline constexpr const char* sAlExePrefix = "Al.exe";

class TPasDotNetCompiler : public host::TCompiler {
public:
  TPasDotNetCompiler() = default;
  ~TPasDotNetCompiler() override;

  void CompilerClearPackageCache() override;
  void CompilerClearUnitCache() override;
  void CompilerCompile() override;
  void CompilerCompileCmdLine(const std::string& first, const std::string& second, bool flag) override;
  void CompilerDoneCompiler() override;
  void CompilerFreeCompile() override;
  host::TSymbol CompilerGetUnit(const std::string& unitName) override;
  host::TSymbol CompilerGetUnitSymbol(const std::string& unitName) override;
  void CompilerInitCompiler(const dotnet::TCompOptions& options) override;
  void CompilerSetCompState(int state) override;
  bool CompilerShouldCompile() override;
  void CompilerUISetDebugDir(const std::string& dir) override;
  // The satellite step; the mode is not used.
  bool OtherPostCompile(host::TCompileMode mode, host::ICustomProject* project) override;
  void SetDefaultOptions() override;
  std::string GetPersonality() override { return OrvaneDotNetPersonality; }
  void CopyCompOptions(host::TCompilerOptions& options, dotnet::TCompOptions& record, host::TCompileMode mode,
                       host::ICustomProject* project) override;

  // Fills the three lists (index 0 the neutral culture, then each culture in
  // the order its first resource file comes) and writes the response files,
  // whose names it adds as it writes them.
  void GetCommandLine(host::ICustomProject* project, rtl::TStrings& responses, rtl::TStrings& responseFiles,
                      rtl::TStrings& commandLines);
};

// The unit's initialization and finalization.
void PasDotNetComIntfInit();
void PasDotNetComIntfDone();

}  // namespace ovmanaged
