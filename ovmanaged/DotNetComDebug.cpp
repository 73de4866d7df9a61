/*
 * Wraps the compiler library's symbol browsing, line enumeration and code insight, turning its raw
 * buffers into strings. The Comp* text functions go straight to the library, while the plain
 * lookups run CheckActive first and then pass their arguments on. An enumeration parks its
 * caller's callback and data in file-wide variables, which ForwardLine reads back for each line,
 * so two enumerations must not overlap.
 */
#include "ovmanaged/DotNetComDebug.h"
#include <cstring>
#include <memory>
#include "ovmanaged/DotNetCompiler.h"
#include "platform/host/CompilerLock.h"

namespace ovmanaged {
namespace {

int gUnitCount = 0;
// The enumeration's caller, while it runs.
TLineProc gLineProc = nullptr;
void* gLineData = nullptr;

// The library's callback carries no data pointer, so the caller's one comes from gLineData. With
// no enumeration running it answers 0, and a null line reaches the caller as an empty string.
int32_t ForwardLine(const char* line) {
  if (!gLineProc) return 0;
  return gLineProc(gLineData, line ? std::string(line) : std::string());
}

void CheckActive() {
  if (CheckCompilerActive) CheckCompilerActive();
}

dotnet::IOccLibrary& Lib() { return dotnet::OccLibrary(); }

}  // namespace

int CompilerGetSrcLines(const dotnet::TSourcePos& position, TLineProc proc, void* data) {
  gLineProc = proc;
  gLineData = data;
  // Clears both variables on return and on an exception, so a late callback can't reach data the
  // caller has already released.
  struct TForget {
    ~TForget() {
      gLineProc = nullptr;
      gLineData = nullptr;
    }
  } forget;
  return Lib().GetSrcLines(position.FileIndex, position.Line, position.Column, &ForwardLine);
}

void CompGetSymbolText(TSymbol symbol, std::string& text, uint16_t flags) {
  uint8_t buffer[dotnet::SymbolTextBufferSize] = {};
  Lib().BrowserGetSymbolText(symbol, buffer, flags);
  // The first byte is the length and the characters follow it: 3, 'F', 'o', 'o' gives "Foo". Since
  // the buffer starts zeroed, a call that writes nothing gives an empty text.
  text.assign(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

void CompGetSymbolDocumentation(TSymbol symbol, std::string& text) {
  text.clear();
  // A null buffer asks only for the size; the second call then fills a zeroed block of exactly
  // that many bytes.
  int32_t size = Lib().BrowserGetSymbolDocumentation(symbol, nullptr);
  if (size < 1) return;
  std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(size)]());
  Lib().BrowserGetSymbolDocumentation(symbol, buffer.get());
  // The text may or may not end in a NUL within the size.
  text.assign(buffer.get(), strnlen(buffer.get(), static_cast<size_t>(size)));
}

std::string CompGetSymbolPath(TSymbol symbol) {
  char buffer[dotnet::SymbolPathBufferSize];
  if (Lib().BrowserGetSymbolPath(symbol, buffer, dotnet::SymbolPathBufferSize) == 0) return {};
  // The buffer isn't initialised, so it is read only after a nonzero result. A path without a NUL
  // is cut at the buffer size less one.
  return std::string(buffer, strnlen(buffer, dotnet::SymbolPathBufferSize - 1));
}

TSymbol FindSymbol(const std::string& name, TSymbol symbol, uint16_t flags) {
  CheckActive();
  return Lib().BrowserFindSymbol(name.c_str(), symbol, flags);
}

int FindSymbolAt(const std::string& name, const dotnet::TSourcePos& position) {
  CheckActive();
  return Lib().BrowserFindSymSource(name.c_str(), &position);
}

TSymbol CompilerGetUnit(const dotnet::TCompOptions& options, const std::string& unitName) {
  CheckActive();
  // Under the lock like every other library call: the background compile
  // thread uses the library at the same time.
  host::TCompilerLockGuard lock;
  return Lib().CompilerGetUnit(&options, unitName.c_str());
}

void GetSymbolText(TSymbol symbol, std::string& text, uint16_t flags) {
  CheckActive();
  CompGetSymbolText(symbol, text, flags);
}

int GetTypeCode(TSymbol symbol) {
  CheckActive();
  return Lib().BrowserGetTypeCode(symbol);
}

int GetObjectType(TSymbol symbol, uint16_t flags) {
  CheckActive();
  return Lib().BrowserGetObjType(symbol, flags);
}

TSymbol GetResultType(TSymbol symbol) {
  CheckActive();
  return Lib().BrowserGetResultType(symbol);
}

TSymbol GetTypeSymbol(TSymbol symbol) {
  CheckActive();
  return Lib().BrowserGetTypeSymbol(symbol);
}

int GetImplementedInterfaces(TSymbol symbol, TSymbol* table) {
  CheckActive();
  return Lib().BrowserGetImplementedInterfaces(symbol, table);
}

TSymbol GetAncestor(TSymbol symbol) {
  CheckActive();
  return Lib().BrowserGetAncestor(symbol);
}

void CompilerKibitz(const dotnet::TCompOptions& options, const std::vector<dotnet::TUnitFileName>& units,
                    const std::string& source, int line, int column, int flag, dotnet::TKibitzResult& result) {
  host::CompilerKibbitzing = true;
  // Lowers the flag on an exception too. It is set and cleared, not counted, so a nested call
  // would lower it while the outer one still runs.
  struct TLower {
    ~TLower() { host::CompilerKibbitzing = false; }
  } lower;
  Lib().KibitzCompiler(&options, units.data(), static_cast<int32_t>(units.size()), source.c_str(), line, column,
                       flag, &result);
}

void DotNetComDebugInit() { ++gUnitCount; }
void DotNetComDebugDone() {
  if (gUnitCount > 0) --gUnitCount;
}

}  // namespace ovmanaged
