// The host's compilers: the compiler interface every personality's compiler
// answers (ICompiler, and ICompilerEx for a compiler that also browses
// symbols), the compiler base class TCompiler that a library-backed
// compiler derives from, and the host's compile-related state (symbols up to
// date, the MSBuild compile routines, the cache-cleared event hook, the
// current compiler).
//
// TCompiler does the work common to all such compilers: it builds the
// library's option record from the project's compiler options (through the
// virtual CopyCompOptions), runs the compile with a callback record that
// counts the messages per kind and shows them in the message view, runs the
// post-compile step after a successful compile, and tells the caller how it
// ended. What talks to the library is its sixteen virtual operations.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/dotnet/ManagedCompiler.h"
#include "platform/host/CustomProject.h"
#include "platform/rtl/Classes.h"

namespace host {

using dotnet::TKibitzResult;
using dotnet::TSourcePos;
using dotnet::TSymbol;
using dotnet::TUnitFileName;

enum TCompileMode : int {
  cmCompile = 0,
  cmMake = 1,
  cmBuild = 2,
  cmPackageMake = 3,  // a make that links with runtime packages
};

// Told when a compile ended: the mode, the project and whether it succeeded.
using TCompileDoneProc = std::function<void(TCompileMode mode, struct ICustomProject* project, bool succeeded)>;
// Called per source line by GetSrcLines; its result goes back to the library.
using TSrcLineProc = int (*)(void* data, const std::string& line);

// Host texts of the compile road.
inline constexpr const char* _sCompilerOutput = "Build";
inline constexpr const char* _sCancelBackgroundCompile =
    "A background compile is running. Stop it and wait until it has ended?";
inline constexpr const char* _sErrorReadingSymbols = "Error reading symbol file";
inline constexpr const char* _sErrorWritingSymbols = "Error writing symbol file";
// The extension of a compiled package's library.
inline constexpr const char* PackageLibraryExt = ".dll";

// The operations in slot order.
struct ICompiler : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{DBB59DFF-FA99-11D2-ABFE-00C04FB16FB3}");
  virtual bool CheckBackgroundCompile() = 0;
  virtual void Clear() = 0;
  virtual void ClearUnitCache() = 0;
  virtual void ClearPackageCache() = 0;
  virtual void ClearErrors() = 0;
  virtual bool Compile(const std::string& fileName, ICustomProject* project, TCompileMode mode, bool showProgress,
                       bool clearMessages, TCompileDoneProc done) = 0;
  virtual bool CompileAndResetCaches(const std::string& fileName, ICustomProject* project, TCompileMode mode,
                                     bool showProgress, bool clearMessages, TCompileDoneProc done) = 0;
  virtual void CopyCompOptions(TCompilerOptions& options, dotnet::TCompOptions& record, TCompileMode mode,
                               ICustomProject* project) = 0;
  virtual void DisableBackgroundCompiling() = 0;
  virtual void EnableBackgroundCompiling() = 0;
  virtual bool IsCompiling() = 0;
  virtual int GetErrorCount(int kind) = 0;
  virtual std::string GetCompiledName() = 0;
  virtual int GetLibraryFlag() = 0;
  virtual com::IPtr<ICustomProject> GetProject() = 0;
  virtual TSymbol GetUnitSymbol(const std::string& unitName, TCompilerOptions& options) = 0;
  virtual TSymbol GetActiveUnitSymbol(const std::string& unitName) = 0;
  virtual int GetCompResult() = 0;
  virtual double GetFloatValue() = 0;
  virtual void IncErrorCount(int kind) = 0;
  virtual bool IsCompileSource(const std::string& fileName) = 0;
  virtual void LoadCompState(const std::string& fileName, const std::string& compiledName) = 0;
  virtual void SaveCompState(const std::string& fileName) = 0;
  virtual int NewCompState() = 0;
  virtual void SetCompState(int state) = 0;
  virtual void ClearCompState(int state) = 0;
  virtual void ClearAllStates() = 0;
  virtual void ReservedA() = 0;
  virtual bool ShouldCompile(const std::string& fileName, ICustomProject* project) = 0;
  virtual void GetSrcLines(const TSourcePos& position, TSrcLineProc proc, void* data) = 0;
  virtual int GetFileCount() = 0;
  virtual int GetFileIndex(const std::string& fileName) = 0;
  virtual void GetFileName(int index, std::string& name) = 0;
  virtual void Lock() = 0;
  virtual void UnLock() = 0;
  virtual void ReservedB() = 0;
};

struct ICompilerEx : ICompiler {
  using Base = ICompiler;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3A972EC0-9F0E-11D1-A9BF-00A024E3867F}");
  virtual void GetPackagesUsed(rtl::TStrings& list) = 0;
  virtual int GetCallingConvention(TSymbol symbol) = 0;
  virtual void GetDefaultValue(TSymbol symbol, intptr_t second, std::string& text) = 0;
  virtual void Kibitz(const dotnet::TCompOptions& options, const std::vector<TUnitFileName>& units,
                      const std::string& source, int line, int column, int flag, TKibitzResult& result) = 0;
  virtual int KibitzGetValidSymbols(intptr_t a, intptr_t b, intptr_t c, intptr_t d) = 0;
  virtual int KibitzGetOverloads(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual int GetObjectType(TSymbol symbol, uint16_t flags) = 0;
  virtual int GetSymbolFlags(TSymbol symbol) = 0;
  virtual int GetSymbols(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual void GetSymbolText(TSymbol symbol, std::string& text, uint16_t flags) = 0;
  virtual void GetSymbolDocumentation(TSymbol symbol, std::string& text) = 0;
  virtual std::string GetSymbolPath(TSymbol symbol) = 0;
  virtual TSymbol GetTypeSymbol(TSymbol symbol) = 0;
  virtual int FindDeclaration(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual TSymbol FindSymbol(const std::string& name, TSymbol symbol, uint16_t flags) = 0;
  virtual int FindSymSource(const std::string& name, const TSourcePos& position) = 0;
  virtual int GetOverloads(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual int GetReferences(intptr_t a, intptr_t b) = 0;
  virtual int GetImplementedInterfaces(TSymbol symbol, TSymbol* table) = 0;
  virtual int GetSymbolNameOffset() = 0;
  virtual TSymbol GetAncestor(TSymbol symbol) = 0;
};

// A compiler that follows a project: the host tells it which one.
struct ISetProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5E0C4A1B-7F23-4D98-B6A1-3C2E9F0D7B14}");
  // None forgets the project followed so far.
  virtual void SetProject(IOTAProject* project) = 0;
};

// One message a compile reported.
struct TCompilerMessage {
  int Kind = 0;  // dotnet::TMsgKind
  std::string FileName;
  int Line = 0;
  int Column = 0;
  std::string Text;
};

// Shows the message in the message view as a compiler line of its kind
// (0 plain is a hint there).
void ShowCompilerMessage(const TCompilerMessage& m);

// The compiler base of a library-backed compiler.
class TCompiler : public rtl::TObject {
public:
  TCompiler();
  ~TCompiler() override;

  // Forgets the last compile: its messages, counts, result and project.
  void Clear();
  // Zeroes the message counts.
  void ClearErrors();
  // Compiles the project (its main source when fileName is empty): the
  // options record from SetDefaultOptions and CopyCompOptions, then
  // CompilerCompile, then OtherPostCompile when no error or fatal message
  // was counted; then `done` (may be empty). True when it succeeded.
  // `background` must be false: this base compiles on the calling thread.
  bool Compile(const std::string& fileName, ICustomProject* project, TCompileMode mode, bool showProgress,
               bool background, bool clearMessages, const TCompileDoneProc& done);
  // The command-line compile an MSBuild build asks for.
  bool CompileCmdLine(const std::string& first, const std::string& second, bool flag);
  int GetErrorCount(int kind) const;
  void IncErrorCount(int kind);
  int GetLibraryFlag();
  int GetCompResult() const { return FCompResult; }
  bool IsCompileSource(const std::string& fileName);
  bool ShouldCompile(const std::string& fileName, ICustomProject* project);
  TSymbol GetUnitSymbol(const std::string& unitName, TCompilerOptions& options);

  // Copies the options into the library's record (the texts are kept by
  // this object until the next copy).
  virtual void CopyCompOptions(TCompilerOptions& options, dotnet::TCompOptions& record, TCompileMode mode,
                               ICustomProject* project);

  // ---- the library-facing operations, in slot order
  virtual void CompilerClearPackageCache() = 0;
  virtual void CompilerClearUnitCache() = 0;
  virtual void CompilerCompile() = 0;
  virtual void CompilerCompileCmdLine(const std::string& first, const std::string& second, bool flag) = 0;
  virtual void CompilerDoneCompiler() = 0;
  virtual void CompilerFreeCompile() = 0;
  virtual TSymbol CompilerGetUnit(const std::string& unitName) = 0;
  virtual TSymbol CompilerGetUnitSymbol(const std::string& unitName) = 0;
  virtual void CompilerInitCompiler(const dotnet::TCompOptions& options) = 0;
  virtual void CompilerSetCompState(int state) = 0;
  virtual bool CompilerShouldCompile() = 0;
  virtual void CompilerUISetDebugDir(const std::string& dir) = 0;
  virtual bool OtherPostCompile(TCompileMode mode, ICustomProject* project) = 0;
  virtual void SetDefaultOptions() = 0;
  virtual std::string GetPersonality() = 0;

  // ---- state
  dotnet::TCompOptions Options{};            // the option record
  dotnet::TCompileCallbacks Callbacks{};     // handed to every compile
  std::string CompiledName;
  com::IPtr<ICustomProject> Project;         // the project being compiled
  std::vector<TCompilerMessage> Messages;    // of the last compile, in order

protected:
  // Initialises the library once for this compiler (CompilerInitCompiler);
  // the subclass's destructor calls ShutDown.
  void EnsureInitialized();
  void ShutDown();
  // The main source and output file the next record names.
  void TakeTargets(const std::string& fileName, ICustomProject* project);

private:
  static void MessageThunk(void* data, int32_t kind, const char* fileName, int32_t line, int32_t column,
                           const char* text);
  static uint8_t QueryCancelThunk(void* data);
  std::array<int, 4> FErrorCounts{};
  int FCompResult = 0;
  bool FInitialized = false;
  // The texts the record points at.
  std::string FMainSource, FOutputFile, FOutputDir, FUnitOutputDir, FUnitDirs, FDefines, FPackages;
};

// Sent after a compiler cleared a cache, with the compiler as sender (when set).
extern std::function<void(com::IInterface* sender)> EvCacheCleared;

// The compiler of a personality (its compiler trait's answer); with an empty
// personality, that of the active project's personality. None when there is
// no such personality, trait or project.
com::IPtr<ICompiler> Compiler(const std::string& personality);

// True once the symbols of the last compile are saved or loaded.
extern bool SymbolsUpToDate;
// How often the host's IDE object was told that a symbol file was loaded.
extern int SymbolsLoadedNotifications;
// Told by LoadCompState after a symbol file was loaded.
void NotifySymbolsLoaded();

// The routine an MSBuild build calls to compile a project of a personality.
using TMSBuildCompileProc = std::function<bool(const std::string& first, const std::string& second, bool flag)>;
void RegisterMSBuildCompile(const std::string& id, TMSBuildCompileProc proc);
void UnRegisterMSBuildCompile(const std::string& id);
// Whether a routine is registered under the id; MSBuildCompile runs it
// (false when there is none).
bool MSBuildCompileRegistered(const std::string& id);
bool MSBuildCompile(const std::string& id, const std::string& first, const std::string& second, bool flag);
// Where an MSBuild build's task wants the compiler's messages; cleared by
// the compile routines when they end.
extern std::function<void(const TCompilerMessage&)> MessageCallBack;

// Copies the project's assemblies marked CopyLocal into its output folder.
void CopyLocalReferenceAssemblies(ICustomProject* project);
// How often it ran (tests).
extern int CopyLocalReferenceAssembliesCalls;

// Makes sure a .NET tool can be found (the framework folder, then PATH).
bool GetNewCompiler(const std::string& toolName);

}  // namespace host
