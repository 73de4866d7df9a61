// The contract-checking fake of the managed compiler library (see OccFake.h).
#include "stand-ins/occ120il-fake/OccFake.h"
#include <cstring>
#include "platform/host/CompilerLock.h"

using namespace dotnet;

namespace occfake {
namespace {

// Answers the compiler library's entry points from a script and records what the callers do, so
// that tests can judge the calls without a compiler. One static state object holds both script and
// record: TOccFake reads its answers there and writes calls, violations and last arguments to it.
// An entry first goes through Enter, which logs the name, checks what must be held and may raise;
// argument checks, the record and the answer follow. The library entry resets the state with each
// new object, so a test writes its script after loading, through the exported state.
TOccFakeState& State() {
  static TOccFakeState s;
  return s;
}

// The values are bits, so an entry can demand several at once: a compile passes hLock | hBracket,
// which is 3, and Enter tests each bit on its own.
enum THeld : unsigned { hNone = 0, hLock = 1, hBracket = 2, hKibitz = 4 };

class TOccFake : public IOccLibrary {
public:
  // ---- the checks at every entry

  void Enter(const char* name, unsigned held) {
    // The call is logged before the checks and before the scripted failure, so an entry that
    // raises still shows in Calls. A missing lock is noted and the entry goes on.
    TOccFakeState& s = State();
    s.Calls.push_back(name);
    if ((held & hLock) && host::CompilerLockDepth() < 1) Violate(name, "called without the compiler lock");
    if ((held & hBracket) && host::FileCacheUpdateDepth() < 1)
      Violate(name, "called outside the file-cache bracket");
    if ((held & hKibitz) && !host::CompilerKibbitzing) Violate(name, "called without the code-insight flag");
    // Leaves the entry before its arguments are looked at or its state changes: with ThrowFrom set
    // to CompilerInit, Initialized stays false and InitCount is not raised.
    if (s.ThrowFrom == name) throw rtl::Exception(std::string("The library failed in ") + name);
  }
  void Violate(const std::string& name, const std::string& what) { State().Violations.push_back(name + ": " + what); }
  // A nil text is a violation and leaves LastText as it was; a badly encoded one is a violation
  // but is still kept. With several texts the last one checked remains: CompilerGetUnit ends with
  // the unit name, after the option texts.
  void Text(const char* name, const char* text) {
    if (!text) {
      Violate(name, "nil text");
      return;
    }
    // A text without its NUL within reason reads as a broken promise too.
    size_t len = strnlen(text, 1 << 20);
    // strnlen stops at 1048576 bytes, so a result equal to that limit means that no NUL was met.
    // UTF-8 is not checked then, as the piece may end inside a character.
    if (len == (1u << 20)) Violate(name, "text not NUL-terminated");
    else if (!rtl::IsValidUTF8(std::string_view(text, len))) Violate(name, "text not UTF-8");
    State().LastText.assign(text, len);
  }
  // Option texts may be nil, so they are tested before Text, where nil counts as a violation. A
  // wrong record size is noted and the fields are still read.
  void Options(const char* name, const TCompOptions* o) {
    if (!o) {
      Violate(name, "nil option record");
      return;
    }
    if (o->Size != sizeof(TCompOptions)) Violate(name, "option record of the wrong size");
    for (const char* t : {o->MainSource, o->OutputFile, o->OutputDir, o->UnitOutputDir, o->UnitDirs, o->Defines, o->Packages})
      if (t) Text(name, t);
  }
  // Copies the texts, since the record belongs to the caller and tests read them after the
  // compile. A nil record leaves the values of the previous compile in place.
  void KeepOptions(const TCompOptions* o) {
    if (!o) return;
    TOccFakeState& s = State();
    auto str = [](const char* t) { return t ? std::string(t) : std::string(); };
    s.LastMainSource = str(o->MainSource);
    s.LastOutputDir = str(o->OutputDir);
    s.LastUnitDirs = str(o->UnitDirs);
    s.LastPackages = str(o->Packages);
    s.LastUsePackages = o->UsePackages != 0;
    s.LastImplicitBuild = o->ImplicitBuild != 0;
  }
  // Plays the script in order. The texts passed belong to CompileMessages, so the callback must
  // not change that list while the loop runs over it. A record without a Message function is
  // accepted.
  void Report(const TCompileCallbacks* cb) {
    if (!cb) {
      Violate("CompilerCompile", "nil callback record");
      return;
    }
    for (const TScriptedMessage& m : State().CompileMessages)
      if (cb->Message)
        cb->Message(cb->Data, m.Kind, m.FileName.c_str(), m.Line, m.Column, m.Text.c_str());
  }

  // ---- the entry points

  void OccInitialize() override { Enter("OccInitialize", hNone); }
  void CompilerInit(const TCompOptions* options) override {
    Enter("CompilerInit", hLock);
    Options("CompilerInit", options);
    TOccFakeState& s = State();
    // Has to precede the line that sets the flag. A second call before CompilerDone is noted and
    // still counted, so InitCount goes to 2.
    if (s.Initialized) Violate("CompilerInit", "called while the library is initialised");
    s.Initialized = true;
    ++s.InitCount;
  }
  void CompilerDone() override {
    Enter("CompilerDone", hLock);
    State().Initialized = false;
    ++State().DoneCount;
  }
  // Options are kept and messages delivered before DuringCompile runs, so that function can look
  // at both while the caller is still inside its compile.
  void CompilerCompile(const TCompOptions* options, const TCompileCallbacks* callbacks) override {
    Enter("CompilerCompile", hLock | hBracket);
    Options("CompilerCompile", options);
    KeepOptions(options);
    Report(callbacks);
    if (State().DuringCompile) State().DuringCompile();
  }
  void CompilerCompileCmdLine(const char* first, const char* second, const TCompileCallbacks* callbacks,
                              int32_t flag) override {
    Enter("CompilerCompileCmdLine", hLock);
    Text("CompilerCompileCmdLine", first);
    Text("CompilerCompileCmdLine", second);
    if (flag != 0 && flag != 1) Violate("CompilerCompileCmdLine", "flag not 0 or 1");
    State().CmdLineArgs = {first ? first : "", second ? second : "", std::to_string(flag)};
    Report(callbacks);
  }
  // A caller that tests the whole value instead of the low byte reads yes in both cases: 0xABCD00
  // for no and 0xABCD01 for yes are both non-zero.
  uint32_t CompilerShouldCompile(const TCompOptions* options) override {
    Enter("CompilerShouldCompile", hLock);
    Options("CompilerShouldCompile", options);
    // Only the low byte carries the answer: the rest is noise on purpose.
    return 0xABCD00u | (State().ShouldCompile ? 1u : 0u);
  }
  void ClearUnitCache() override { Enter("ClearUnitCache", hLock); }
  void ClearPackageCache() override { Enter("ClearPackageCache", hLock); }
  void FreeCompile() override { Enter("FreeCompile", hLock); }
  void SetCompState(int32_t) override { Enter("SetCompState", hLock); }
  void UISetDebugDir(const char* dir) override {
    Enter("UISetDebugDir", hLock);
    Text("UISetDebugDir", dir);
  }
  TSymbol CompilerGetUnit(const TCompOptions* options, const char* unitName) override {
    Enter("CompilerGetUnit", hLock);
    Options("CompilerGetUnit", options);
    Text("CompilerGetUnit", unitName);
    return State().UnitSymbol;
  }
  // The callback's last answer becomes the result, and an earlier one does not stop the loop.
  // Without lines or a callback the result is 0.
  int32_t GetSrcLines(int32_t, int32_t, int32_t, TSrcLineProc proc) override {
    Enter("GetSrcLines", hLock);
    int32_t r = 0;
    if (proc)
      for (const std::string& line : State().SourceLines) r = proc(line.c_str());
    return r;
  }
  void KibitzCompiler(const TCompOptions* options, const TUnitFileName* units, int32_t unitCount,
                      const char* source, int32_t line, int32_t, int32_t, TKibitzResult* result) override {
    // The lock is not demanded here, unlike at the two other Kibitz entries: the bracket and the
    // flag are checked instead.
    Enter("KibitzCompiler", hBracket | hKibitz);
    Options("KibitzCompiler", options);
    Text("KibitzCompiler", source);
    for (int32_t i = 0; i < unitCount && units; ++i) {
      if (units[i].UnitName) Text("KibitzCompiler", units[i].UnitName);
      if (units[i].FileName) Text("KibitzCompiler", units[i].FileName);
    }
    if (result) *result = TKibitzResult{1, nullptr, line, 0};
  }
  void BrowserGetSymbolText(TSymbol, uint8_t* buffer, uint16_t) override {
    Enter("BrowserGetSymbolText", hLock);
    // The whole buffer is written: a smaller one shows up under the sanitizer.
    std::memset(buffer, 0, SymbolTextBufferSize);
    const std::string& t = State().SymbolText;
    // The first byte holds the length and the characters follow, so one byte of the buffer is lost
    // to it and a longer text is cut.
    size_t n = std::min<size_t>(t.size(), SymbolTextBufferSize - 1);
    buffer[0] = static_cast<uint8_t>(n);
    std::memcpy(buffer + 1, t.data(), n);
  }
  int32_t BrowserGetSymbolDocumentation(TSymbol symbol, char* buffer) override {
    Enter("BrowserGetSymbolDocumentation", hLock);
    const std::string& t = State().SymbolDocumentation;
    // A nil buffer asks for the size and remembers the symbol. The fill has to name the same
    // symbol and uses the request up, so two fills need two requests. Exactly the stated number of
    // bytes is copied, with no NUL behind them.
    if (!buffer) {
      FDocAsked = symbol;
      FDocAskedValid = true;
      return static_cast<int32_t>(t.size());
    }
    if (!FDocAskedValid || FDocAsked != symbol) Violate("BrowserGetSymbolDocumentation", "filled before the size was asked");
    FDocAskedValid = false;
    std::memcpy(buffer, t.data(), t.size());
    return static_cast<int32_t>(t.size());
  }
  int32_t BrowserGetSymbolPath(TSymbol, char* buffer, int32_t size) override {
    Enter("BrowserGetSymbolPath", hLock);
    if (size != SymbolPathBufferSize) Violate("BrowserGetSymbolPath", "buffer not of 1024 bytes");
    std::memset(buffer, 'x', static_cast<size_t>(size));  // garbage past the text, as a library may leave
    const std::string& t = State().SymbolPath;
    // When nothing is found the buffer keeps its filler without a NUL, so the caller must test the
    // result before reading. Otherwise the text is cut to fit: 1500 characters in 1024 bytes keep
    // 1023, with the NUL at index 1023.
    if (t.empty()) return 0;
    size_t n = std::min<size_t>(t.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, t.data(), n);
    buffer[n] = 0;
    return 1;
  }
  TSymbol BrowserFindSymbol(const char* name, TSymbol scope, uint16_t) override {
    Enter("BrowserFindSymbol", hLock);
    Text("BrowserFindSymbol", name);
    return scope;
  }
  int32_t BrowserFindSymSource(const char* name, const TSourcePos* position) override {
    Enter("BrowserFindSymSource", hLock);
    Text("BrowserFindSymSource", name);
    return position ? position->Line : -1;
  }
  int32_t BrowserGetObjType(TSymbol, uint16_t flags) override {
    Enter("BrowserGetObjType", hLock);
    return flags;
  }
  // No lock is demanded for this query and the next one, while the other Browser entries check it.
  int32_t BrowserGetTypeCode(TSymbol) override {
    Enter("BrowserGetTypeCode", hNone);
    return 7;
  }
  TSymbol BrowserGetResultType(TSymbol symbol) override {
    Enter("BrowserGetResultType", hNone);
    return symbol;
  }
  TSymbol BrowserGetTypeSymbol(TSymbol symbol) override {
    Enter("BrowserGetTypeSymbol", hLock);
    return symbol;
  }
  int32_t BrowserGetImplementedInterfaces(TSymbol symbol, TSymbol* table) override {
    Enter("BrowserGetImplementedInterfaces", hLock);
    // Touches the last slot: a shorter table shows up under the sanitizer.
    table[ImplementedInterfacesSize - 1] = nullptr;
    // The cap lets a test script a count larger than the table without a write past its end.
    int n = std::min(State().ImplementedInterfaceCount, ImplementedInterfacesSize);
    for (int i = 0; i < n; ++i) table[i] = symbol;
    return n;
  }
  TSymbol BrowserGetAncestor(TSymbol symbol) override {
    Enter("BrowserGetAncestor", hLock);
    return symbol;
  }
  void ClearAllStates() override { Enter("ClearAllStates", hLock); }
  void ClearCompState(int32_t) override { Enter("ClearCompState", hLock); }
  int32_t NewCompState() override {
    Enter("NewCompState", hLock);
    return State().NewCompStateResult;
  }
  int32_t LoadCompState(const char* fileName) override {
    Enter("LoadCompState", hLock);
    Text("LoadCompState", fileName);
    State().LastStateFile = fileName ? fileName : "";
    return State().LoadCompStateResult;
  }
  int32_t SaveCompState(const char* fileName) override {
    Enter("SaveCompState", hLock);
    Text("SaveCompState", fileName);
    State().LastStateFile = fileName ? fileName : "";
    return State().SaveCompStateResult;
  }
  // Count first, then fill, for the same name. The fill expects a zeroed table of at least the
  // counted length and puts the marker back, which uses the request up. The pointers handed out
  // belong to PackagesUsed and go stale when that list changes.
  int32_t UIGetPackagesUsed(const char* name, const char** table) override {
    Enter("UIGetPackagesUsed", hLock);
    Text("UIGetPackagesUsed", name);
    const std::vector<std::string>& used = State().PackagesUsed;
    if (!table) {
      FPackagesAsked = name ? name : "";
      return static_cast<int32_t>(used.size());
    }
    if (FPackagesAsked != (name ? name : "")) Violate("UIGetPackagesUsed", "filled before the count was asked");
    for (size_t i = 0; i < used.size(); ++i) {
      if (table[i]) Violate("UIGetPackagesUsed", "table not zero-filled");
      table[i] = used[i].c_str();
    }
    FPackagesAsked = "\x01";
    return static_cast<int32_t>(used.size());
  }
  int32_t GetFileCount() override {
    Enter("GetFileCount", hLock);
    return static_cast<int32_t>(State().Files.size());
  }
  int32_t GetFileIndex(const char* fileName) override {
    Enter("GetFileIndex", hLock);
    Text("GetFileIndex", fileName);
    const std::vector<std::string>& f = State().Files;
    // The comparison is exact and case-sensitive, and the first match wins.
    for (size_t i = 0; i < f.size(); ++i)
      if (fileName && f[i] == fileName) return static_cast<int32_t>(i);
    return -1;
  }
  const char* GetFileName(int32_t index) override {
    Enter("GetFileName", hLock);
    const std::vector<std::string>& f = State().Files;
    return index >= 0 && static_cast<size_t>(index) < f.size() ? f[static_cast<size_t>(index)].c_str() : nullptr;
  }
  // Each argument gets its own decimal place, so swapped or dropped ones show as long as they are
  // single digits: 1, 2, 3, 4 gives 1234. The similar entries below do the same with fewer
  // arguments.
  int32_t KibitzGetValidSymbols(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
    Enter("KibitzGetValidSymbols", hLock);
    return static_cast<int32_t>(a * 1000 + b * 100 + c * 10 + d);
  }
  int32_t KibitzGetOverloads(intptr_t a, intptr_t b, intptr_t c) override {
    Enter("KibitzGetOverloads", hLock);
    return static_cast<int32_t>(a * 100 + b * 10 + c);
  }
  int32_t BrowserFindDeclaration(intptr_t a, intptr_t b, intptr_t c) override {
    Enter("BrowserFindDeclaration", hLock);
    return static_cast<int32_t>(a * 100 + b * 10 + c);
  }
  int32_t BrowserGetReferences(intptr_t a, intptr_t b) override {
    Enter("BrowserGetReferences", hLock);
    return static_cast<int32_t>(a * 10 + b);
  }
  int32_t BrowserGetSymbols(intptr_t a, intptr_t b, intptr_t c) override {
    Enter("BrowserGetSymbols", hLock);
    return static_cast<int32_t>(a * 100 + b * 10 + c);
  }
  int32_t BrowserGetSymbolFlags(TSymbol) override {
    Enter("BrowserGetSymbolFlags", hLock);
    return 0x10;
  }
  void BrowserGetDefaultValue(TSymbol, intptr_t, int32_t size, char* buffer) override {
    Enter("BrowserGetDefaultValue", hLock);
    // The caller names one byte less than the buffer holds, and all of the buffer is cleared, so a
    // text of the full 255 bytes still ends in a NUL.
    if (size != DefaultValueBufferSize - 1) Violate("BrowserGetDefaultValue", "size not 255");
    std::memset(buffer, 0, DefaultValueBufferSize);
    const std::string& t = State().DefaultValue;
    std::memcpy(buffer, t.data(), std::min<size_t>(t.size(), DefaultValueBufferSize - 1));
  }
  int32_t BrowserGetOverloads(intptr_t a, intptr_t b, intptr_t c) override {
    Enter("BrowserGetOverloads", hLock);
    return static_cast<int32_t>(a * 100 + b * 10 + c);
  }
  int32_t BrowserGetCallingConvention(TSymbol) override {
    Enter("BrowserGetCallingConvention", hLock);
    return 3;
  }
  int32_t BrowserGetSymbolNameOffset() override {
    Enter("BrowserGetSymbolNameOffset", hLock);
    return 5;
  }

private:
  TSymbol FDocAsked = nullptr;
  // Stands apart from the symbol because nil can itself be asked for; without the flag a fill for
  // nil would pass with no size request before it.
  bool FDocAskedValid = false;
  std::string FPackagesAsked = "\x01";
};

}  // namespace
}  // namespace occfake

OCC_LIBRARY_ENTRY {
  occfake::State().Reset();
  return new occfake::TOccFake();
}

// The C name and the visibility let a test find this by symbol. The address stays the same across
// resets, which assign the state in place.
extern "C" __attribute__((visibility("default"))) occfake::TOccFakeState* OccFakeState() {
  return &occfake::State();
}
