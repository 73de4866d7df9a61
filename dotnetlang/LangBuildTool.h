// The part of the C# and Visual Basic build tools that is the same for both:
// finding the compiler, running a tool through the host's console process,
// reading its output into the message view (UTF-8 or ANSI per stream) and
// adding the messages the language's parser finds, counted per kind on the
// personality's compiler.
#pragma once
#include <string>
#include <vector>
#include "dotnetlang/LangInfo.h"
#include "platform/host/CompileTools.h"
#include "platform/host/ConsoleProcess.h"
#include "platform/host/MessageServices.h"
#include "platform/host/OpenHandlers.h"

namespace dotnetlang {

// One message a compiler's output gave.
struct TParsedMessage {
  std::string FileName;  // "" for none
  std::string Text;
  std::string Code;
  int Kind = 2;  // 0 plain, 1 warning, 2 error, 3 fatal
  int Line = 0, Column = 0;
  // A line about the message before it: added under it and not counted.
  bool Child = false;
};

class TLangCompilerTool : public com::TInterfaced<host::ICompileToolTag1, host::ICompileToolTag2,
                                                  host::ICompileToolReset, host::ICompileToolFlags,
                                                  host::ICompileTool> {
public:
  explicit TLangCompilerTool(const TLanguageInfo& info) : Info(info) {}
  const TLanguageInfo& Info;

  // ICompileToolReset
  void ResetCompile() override { FCompiled = false; }
  // ICompileToolFlags
  bool GetCompilesProject() override { return true; }
  bool GetCompilesFiles() override { return false; }
  bool GetNeedsDesigner() override { return false; }
  bool GetRunsInBackground() override { return false; }
  // ICompileTool
  bool CanCompile() override { return true; }

  // Whether the compile-once flag was set already; sets it.
  bool CompiledOnce();
  // Whether a compiler path is known (the setting, the runtime folder when
  // `tryRuntimeFolder`, PATH, then the find-compiler dialog), storing what
  // it found in the setting.
  bool LocateCompiler(bool tryRuntimeFolder);
  // The setting, or the compiler's bare name when it is empty.
  std::string CompilerPath(const char* defaultName);

  // Runs the process in `workDir` (never changing the host's own current
  // folder), reads both output streams into the compiler-output group and
  // parses them; true when the tool ran and exited with 0. A tool that could
  // not be started adds the language's not-found message.
  bool RunTool(host::TProgressProcess& process, const std::string& workDir, host::ICustomProject* project);
  // The output reader over one stream's lines: each decoded (UTF-8 from the
  // first valid UTF-8 line on, ANSI before) and stored back as UTF-8, added
  // as a tool line, then the whole stream parsed.
  void ReadOutput(std::vector<std::string>& lines, host::IOTAMessageGroup* group, host::ICustomProject* project);
  // The language's message parser over one stream, adding what it finds
  // through AddMessage.
  virtual void ParseOutput(const std::vector<std::string>& lines, host::ICustomProject* project) = 0;
  // Adds a message under `parent` (0: none); a message that is no child is
  // counted on the personality's compiler. Answers its reference.
  virtual host::TMessageRef AddMessage(const TParsedMessage& message, host::TMessageRef parent);
  // A message of the tool's own (kind 3 for the not-found text), counted
  // on the personality's compiler when `count`.
  void AddToolFailure(const std::string& text, int kind, bool count = true);
  // A tool line (the command-line echo) under `parent`; answers its reference.
  host::TMessageRef AddTitle(const std::string& text, host::TMessageRef parent = 0);

  com::IPtr<host::IOTAMessageServices> MessageServices();

private:
  bool FCompiled = false;
  com::IPtr<host::IOTAMessageServices> FServices;
};

// A number of an output line, 0 when it is none.
int NumberOr0(const std::string& text);

// The build-tool unit of a personality: one tool, registered for the
// personality while the unit is initialized (counted, as units may be
// initialized more than once).
template <class TTool>
class TBuildToolUnit {
public:
  explicit TBuildToolUnit(const char* personality) : FPersonality(personality) {}
  TTool* Tool() const { return FTool.get(); }
  void Initialization() {
    if (FCount++ != 0) return;
    FTool = new TTool();
    FToolId = host::RegisterBuildTool(FPersonality, FTool->AsInterface());
  }
  void Finalization() {
    if (FCount == 0 || --FCount != 0) return;
    host::UnregisterBuildTool(FToolId);
    FTool = nullptr;
  }

private:
  const char* FPersonality;
  com::IPtr<TTool> FTool;
  int FToolId = 0;
  int FCount = 0;
};

}  // namespace dotnetlang
