// The managed compiler library: the in-process compiler of the managed Pascal
// personality, reached only through the 44 entry points of IOccLibrary.
//
// The library is a shared object loaded by absolute path at start-up
// (LoadCompilerLibrary); it exports one C function, OccCreateLibrary, that
// answers its entry table. Every text that crosses to the library is UTF-8
// and NUL-terminated; texts it answers are UTF-8 and stay owned by it.
// Records are plain C layouts so that the library does not depend on the
// host's classes.
//
// Entry points whose arguments the caller passes through unchanged (symbol
// lists, overloads, references) take opaque intptr_t values: their meaning
// is the library's.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/rtl/SysUtils.h"

namespace dotnet {

// An opaque symbol handle of the library; nullptr is none.
using TSymbol = void*;

// Message kinds as the library reports them.
enum TMsgKind : int32_t { mkPlain = 0, mkWarning = 1, mkError = 2, mkFatal = 3 };

struct TSourcePos {
  int32_t FileIndex;
  int32_t Line;
  int32_t Column;
};

// The compiler option record (filled by the host's compiler base).
struct TCompOptions {
  uint32_t Size = sizeof(TCompOptions);  // the library checks it
  const char* MainSource = nullptr;     // the project's main source file
  const char* OutputFile = nullptr;     // the program or library to make (full name)
  const char* OutputDir = nullptr;      // where the compiled program or library goes
  const char* UnitOutputDir = nullptr;  // compiled units; empty: OutputDir
  const char* UnitDirs = nullptr;       // unit search path, ';'-separated
  const char* Defines = nullptr;        // conditional symbols, ';'-separated
  const char* Packages = nullptr;       // packages and assemblies used, ';'-separated
  uint8_t UsePackages = 0;
  uint8_t ImplicitBuild = 0;
  uint8_t BuildAll = 0;                 // compile every unit, not only the changed ones
  int32_t Mode = 0;                     // the host's compile mode
};

// How the library reports back during a compile. Any member may be nil.
struct TCompileCallbacks {
  void* Data;
  // One compiler message; fileName may be empty, line and column 0.
  void (*Message)(void* data, int32_t kind, const char* fileName, int32_t line, int32_t column,
                  const char* text);
  // The file being compiled and the lines compiled so far.
  void (*Progress)(void* data, const char* fileName, int32_t lines);
  // Non-zero: stop the compile at the next chance.
  uint8_t (*QueryCancel)(void* data);
};

// Code insight's answer.
struct TKibitzResult {
  int32_t Kind;
  TSymbol Symbol;
  int32_t Count;
  int32_t Flags;
};

// One unit of the unit file names passed to code insight.
struct TUnitFileName {
  const char* UnitName;
  const char* FileName;
};

// Called by GetSrcLines for each line; its result is handed back to the library.
using TSrcLineProc = int32_t (*)(const char* line);

// Sizes the callers' buffers have; the library writes no more.
inline constexpr int SymbolTextBufferSize = 256;     // length-prefixed
inline constexpr int SymbolPathBufferSize = 1024;
inline constexpr int DefaultValueBufferSize = 256;   // passed with 255
inline constexpr int ImplementedInterfacesSize = 16380;

class IOccLibrary {
public:
  virtual ~IOccLibrary() = default;

  // library start and sessions
  virtual void OccInitialize() = 0;
  virtual void CompilerInit(const TCompOptions* options) = 0;
  virtual void CompilerDone() = 0;
  // compiling
  virtual void CompilerCompile(const TCompOptions* options, const TCompileCallbacks* callbacks) = 0;
  virtual void CompilerCompileCmdLine(const char* first, const char* second, const TCompileCallbacks* callbacks,
                                      int32_t flag) = 0;
  // Only the low byte counts: non-zero when the target is out of date.
  virtual uint32_t CompilerShouldCompile(const TCompOptions* options) = 0;
  virtual void ClearUnitCache() = 0;
  virtual void ClearPackageCache() = 0;
  virtual void FreeCompile() = 0;
  virtual void SetCompState(int32_t state) = 0;
  // The folder as 8-bit text (UTF-8 on this platform).
  virtual void UISetDebugDir(const char* dir) = 0;
  // symbols and code insight
  virtual TSymbol CompilerGetUnit(const TCompOptions* options, const char* unitName) = 0;
  virtual int32_t GetSrcLines(int32_t fileIndex, int32_t line, int32_t column, TSrcLineProc proc) = 0;
  virtual void KibitzCompiler(const TCompOptions* options, const TUnitFileName* units, int32_t unitCount,
                              const char* source, int32_t line, int32_t column, int32_t flag,
                              TKibitzResult* result) = 0;
  // Fills a 256-byte buffer: length byte, then at most 255 bytes of text.
  virtual void BrowserGetSymbolText(TSymbol symbol, uint8_t* buffer, uint16_t flags) = 0;
  // With a nil buffer: the size in bytes; otherwise fills that many bytes.
  virtual int32_t BrowserGetSymbolDocumentation(TSymbol symbol, char* buffer) = 0;
  // Non-zero when found; the path NUL-terminated within `size` bytes.
  virtual int32_t BrowserGetSymbolPath(TSymbol symbol, char* buffer, int32_t size) = 0;
  virtual TSymbol BrowserFindSymbol(const char* name, TSymbol scope, uint16_t flags) = 0;
  virtual int32_t BrowserFindSymSource(const char* name, const TSourcePos* position) = 0;
  virtual int32_t BrowserGetObjType(TSymbol symbol, uint16_t flags) = 0;
  virtual int32_t BrowserGetTypeCode(TSymbol symbol) = 0;
  virtual TSymbol BrowserGetResultType(TSymbol symbol) = 0;
  virtual TSymbol BrowserGetTypeSymbol(TSymbol symbol) = 0;
  // Fills a table of ImplementedInterfacesSize handles; answers how many.
  virtual int32_t BrowserGetImplementedInterfaces(TSymbol symbol, TSymbol* table) = 0;
  virtual TSymbol BrowserGetAncestor(TSymbol symbol) = 0;
  // compiler states
  virtual void ClearAllStates() = 0;
  virtual void ClearCompState(int32_t state) = 0;
  virtual int32_t NewCompState() = 0;
  virtual int32_t LoadCompState(const char* fileName) = 0;  // 0: success
  virtual int32_t SaveCompState(const char* fileName) = 0;  // 0: success
  // With a nil table: how many packages the named compile used; otherwise
  // fills that many text pointers (owned by the library).
  virtual int32_t UIGetPackagesUsed(const char* name, const char** table) = 0;
  // the last compile's files
  virtual int32_t GetFileCount() = 0;
  virtual int32_t GetFileIndex(const char* fileName) = 0;
  virtual const char* GetFileName(int32_t index) = 0;  // nil out of range
  // passed-through browsing and code insight
  virtual int32_t KibitzGetValidSymbols(intptr_t a, intptr_t b, intptr_t c, intptr_t d) = 0;
  virtual int32_t KibitzGetOverloads(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual int32_t BrowserFindDeclaration(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual int32_t BrowserGetReferences(intptr_t a, intptr_t b) = 0;
  virtual int32_t BrowserGetSymbols(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual int32_t BrowserGetSymbolFlags(TSymbol symbol) = 0;
  // Writes at most `size` bytes of text and a NUL into the buffer.
  virtual void BrowserGetDefaultValue(TSymbol symbol, intptr_t second, int32_t size, char* buffer) = 0;
  virtual int32_t BrowserGetOverloads(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual int32_t BrowserGetCallingConvention(TSymbol symbol) = 0;
  virtual int32_t BrowserGetSymbolNameOffset() = 0;
};

using TOccCreateLibrary = IOccLibrary* (*)();
inline constexpr const char* OccCreateLibraryName = "OccCreateLibrary";

// The library could not be loaded, or none is loaded.
class EOccLibraryError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// Loads the shared object (absolute path) and makes its entry table the
// current library, replacing (and unloading) the one loaded before.
IOccLibrary& LoadCompilerLibrary(const std::string& fileName);
// Unloads the current library, if any.
void UnloadCompilerLibrary();
// The current library; EOccLibraryError when none is loaded.
IOccLibrary& OccLibrary();
bool CompilerLibraryLoaded();
// The file the current library came from ("" when none).
std::string CompilerLibraryFileName();
// A symbol the current library exports besides its entry table (a stand-in's
// control face), or nullptr.
void* CompilerLibrarySymbol(const char* name);

}  // namespace dotnet

// Opens the definition of a library's entry table export.
#define OCC_LIBRARY_ENTRY \
  extern "C" __attribute__((visibility("default"))) ::dotnet::IOccLibrary* OccCreateLibrary()
