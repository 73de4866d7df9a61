// The contract-checking fake of the managed compiler library, for tests.
//
// It keeps a log of the entry points called, answers what its script says,
// reports the scripted messages through the callback record of a compile,
// and at every entry checks what the callers promise: the host's compiler
// lock held where the callers take it, the file-cache bracket around a
// compile (inside the lock) and around code insight (with the code-insight
// flag raised), NUL-terminated UTF-8 texts, the option record's size, the
// count-then-fill protocols, and CompilerInit only on the first use. A broken
// promise is recorded in Violations, never raised.
//
// A test loads the fake with dotnet::LoadCompilerLibrary and reaches its
// state through the exported OccFakeState (dotnet::CompilerLibrarySymbol).
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/dotnet/ManagedCompiler.h"

namespace occfake {

struct TScriptedMessage {
  int Kind = 0;  // 0 plain, 1 warning, 2 error, 3 fatal
  std::string FileName;
  int Line = 0;
  int Column = 0;
  std::string Text;
};

struct TOccFakeState {
  // ---- the script
  std::vector<TScriptedMessage> CompileMessages;
  bool ShouldCompile = true;
  int NewCompStateResult = 1;
  int LoadCompStateResult = 0;
  int SaveCompStateResult = 0;
  std::vector<std::string> PackagesUsed;
  std::string SymbolText;           // what BrowserGetSymbolText fills in
  std::string SymbolDocumentation;  // empty: size 0
  std::string SymbolPath;           // empty: not found
  std::string DefaultValue;
  std::vector<std::string> SourceLines;  // what GetSrcLines hands out
  std::vector<std::string> Files;        // the last compile's file table
  dotnet::TSymbol UnitSymbol = nullptr;  // CompilerGetUnit's answer
  int ImplementedInterfaceCount = 0;
  // The entry point that raises (rtl::Exception) instead of answering.
  std::string ThrowFrom;
  // Runs inside CompilerCompile, after the messages (tests look at the
  // host's state there).
  std::function<void()> DuringCompile;

  // ---- what the fake saw
  std::vector<std::string> Calls;       // entry point names, in order
  std::vector<std::string> Violations;  // broken promises
  bool Initialized = false;             // between CompilerInit and CompilerDone
  int InitCount = 0;                    // CompilerInit calls
  int DoneCount = 0;                    // CompilerDone calls
  // The texts of the last option record seen by a compile.
  std::string LastMainSource, LastOutputDir, LastUnitDirs, LastPackages;
  bool LastUsePackages = false, LastImplicitBuild = false;
  std::vector<std::string> CmdLineArgs;  // the two texts and the flag of the last command-line compile
  std::string LastStateFile;            // of LoadCompState / SaveCompState
  std::string LastText;                 // the last text argument of any other entry

  // Back to a fresh library (script and record).
  void Reset() { *this = TOccFakeState(); }
  int CallCount(const std::string& name) const {
    int n = 0;
    for (const std::string& c : Calls) n += c == name;
    return n;
  }
};

using TOccFakeStateProc = TOccFakeState* (*)();
inline constexpr const char* OccFakeStateName = "OccFakeState";

}  // namespace occfake
