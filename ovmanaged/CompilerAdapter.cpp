/*
 * Gives the host one front for the managed Pascal compiler. Compiles, error counts and unit
 * symbols go to the compiler object behind Comp(), while saved states, file tables and symbol
 * browsing go to the compiler library behind Lib(), each of those calls under TCompilerLockGuard.
 * A successful CompileAndResetCaches sets CachesStale, and the next plain Compile empties the unit
 * and package caches before it starts. CompiledName links the two sides: loading a state sets it,
 * and GetPackagesUsed derives its lookup name from it.
 */
#include "ovmanaged/CompilerAdapter.h"
#include <cstring>
#include <memory>
#include "ovmanaged/DotNetComDebug.h"
#include "platform/host/CompileThread.h"
#include "platform/host/CompilerLock.h"
#include "platform/vcl/Dialogs.h"

namespace ovmanaged {

using host::TCompilerLockGuard;

namespace {
dotnet::IOccLibrary& Lib() { return dotnet::OccLibrary(); }
}  // namespace

TCompilerAdapter::TCompilerAdapter() : FCompiler(std::make_unique<TPasDotNetCompiler>()) {
  // The lambda holds a bare pointer to this adapter, so the registration must end before the
  // adapter does.
  host::RegisterMSBuildCompile(MSBuildCompileId, [this](const std::string& first, const std::string& second,
                                                        bool flag) { return MSBuildCompile(first, second, flag); });
}

TCompilerAdapter::~TCompilerAdapter() {
  // First, so that no build can call back into an adapter whose compiler is already gone.
  host::UnRegisterMSBuildCompile(MSBuildCompileId);
  FCompiler.reset();
}

// Each use of the compiler goes through here, so a call after it is freed throws instead of
// following a null pointer.
TPasDotNetCompiler& TCompilerAdapter::Comp() {
  if (!FCompiler) throw rtl::EInvalidOperation("The managed Pascal compiler has been freed");
  return *FCompiler;
}

bool TCompilerAdapter::MSBuildCompile(const std::string& first, const std::string& second, bool flag) {
  host::TFileCacheBracket bracket;
  Comp().Clear();
  Comp().CompileCmdLine(first, second, flag);
  host::MessageCallBack = nullptr;
  // Success is read from the counts, not from CompileCmdLine: one error or fatal message fails the
  // build, while warnings alone do not.
  return Comp().GetErrorCount(dotnet::mkFatal) == 0 && Comp().GetErrorCount(dotnet::mkError) == 0;
}

// Returns true when the caller may go on: at once if nothing is compiling, or after the user
// agrees to cancel and the running compile is over. Declining returns false and leaves the compile
// running.
bool TCompilerAdapter::CheckBackgroundCompile() {
  if (!host::CompileThread.load()) return true;
  if (vcl::MessageDlg(host::_sCancelBackgroundCompile, vcl::mtConfirmation, vcl::mbOKCancel, 0) != vcl::mrOk)
    return false;
  for (;;) {
    if (host::WaitForSingleObjectOrSentMessage(host::CompileDoneEvent()) != host::wrSentMessage) return true;
    // A message from the compile thread: ask it to stop, and deliver the
    // message so that it is not left waiting on this thread.
    host::CancelPrepare.exchange(-1);
    host::ProcessSentMessages();
  }
}

void TCompilerAdapter::Clear() { Comp().Clear(); }

void TCompilerAdapter::ClearUnitCache() {
  {
    // The inner scope ends this lock before the event is raised. Inside Compile the outer lock is
    // still held, so a handler may run under it.
    TCompilerLockGuard lock;
    Lib().ClearUnitCache();
  }
  if (host::EvCacheCleared) host::EvCacheCleared(AsInterface());
}

void TCompilerAdapter::ClearPackageCache() {
  {
    TCompilerLockGuard lock;
    Lib().ClearPackageCache();
  }
  if (host::EvCacheCleared) host::EvCacheCleared(AsInterface());
}

void TCompilerAdapter::ClearErrors() { Comp().ClearErrors(); }

bool TCompilerAdapter::Compile(const std::string& fileName, host::ICustomProject* project, host::TCompileMode mode,
                               bool showProgress, bool clearMessages, host::TCompileDoneProc done) {
  bool result;
  {
    TCompilerLockGuard lock;
    // The two calls below take the lock again, so it must allow nesting on one thread. Both caches
    // are emptied here, which makes the package check in the other branch unnecessary.
    if (CachesStale) {
      ClearUnitCache();
      ClearPackageCache();
      CachesStale = false;
    } else if (project && (project->GetFlags() & host::pfPackagesChanged)) {
      com::IPtr<host::IProjectUnitList> units;
      int kind = com::Supports(project, units) ? units->GetProjectKind() : host::pkApplication;
      host::TProjectOptions* options = project->GetProjectOptions();
      bool usePackages = options && options->GetBool("UsePackages");
      // With changed packages, an application that doesn't use packages has the package cache
      // emptied; a pkLibrary project, or one with UsePackages on, keeps it.
      if (kind != host::pkLibrary && !usePackages) ClearPackageCache();
    }
    result = Comp().Compile(fileName, project, mode, showProgress, false, clearMessages, done);
  }
  if (result) host::CopyLocalReferenceAssemblies(project);
  return result;
}

bool TCompilerAdapter::CompileAndResetCaches(const std::string& fileName, host::ICustomProject* project,
                                             host::TCompileMode mode, bool showProgress, bool clearMessages,
                                             host::TCompileDoneProc done) {
  // Lowered first so that this compile keeps the caches. A success raises it again: the next
  // Compile then empties both caches once and lowers it. After a failure it stays down.
  CachesStale = false;
  bool result = Compile(fileName, project, mode, showProgress, clearMessages, std::move(done));
  CachesStale = result;
  return result;
}

void TCompilerAdapter::CopyCompOptions(host::TCompilerOptions& options, dotnet::TCompOptions& record,
                                       host::TCompileMode mode, host::ICustomProject* project) {
  Comp().CopyCompOptions(options, record, mode, project);
}

void TCompilerAdapter::DisableBackgroundCompiling() { ++host::DisableBackgroundCompiling; }

void TCompilerAdapter::EnableBackgroundCompiling() {
  // The counter nests: two Disable calls need two Enable calls. Extra Enable calls stop at zero,
  // so they can't cancel out a later Disable.
  if (host::DisableBackgroundCompiling > 0) --host::DisableBackgroundCompiling;
}

bool TCompilerAdapter::IsCompiling() { return host::CompileThread.load() != nullptr; }
int TCompilerAdapter::GetErrorCount(int kind) { return Comp().GetErrorCount(kind); }
std::string TCompilerAdapter::GetCompiledName() { return Comp().CompiledName; }
int TCompilerAdapter::GetLibraryFlag() { return Comp().GetLibraryFlag(); }
com::IPtr<host::ICustomProject> TCompilerAdapter::GetProject() { return Comp().Project; }

host::TSymbol TCompilerAdapter::GetUnitSymbol(const std::string& unitName, host::TCompilerOptions& options) {
  return Comp().GetUnitSymbol(unitName, options);
}

// Asks the compiler that the host returns, which need not be this adapter, and gives null when
// there is no project or compiler.
host::TSymbol TCompilerAdapter::GetActiveUnitSymbol(const std::string& unitName) {
  com::IPtr<host::ICustomProject> project = com::QueryIntf<host::ICustomProject>(host::GetActiveProject());
  if (!project) return nullptr;
  com::IPtr<host::ICompiler> current = host::Compiler("");
  if (!current) return nullptr;
  host::TCompilerOptions options = project->GetCompilerOptions();
  return current->GetUnitSymbol(unitName, options);
}

int TCompilerAdapter::GetCompResult() { return Comp().GetCompResult(); }
void TCompilerAdapter::IncErrorCount(int kind) { Comp().IncErrorCount(kind); }
bool TCompilerAdapter::IsCompileSource(const std::string& fileName) { return Comp().IsCompileSource(fileName); }

void TCompilerAdapter::LoadCompState(const std::string& fileName, const std::string& compiledName) {
  TCompilerLockGuard lock;
  // Nonzero means failure; throwing here leaves CompiledName and the up-to-date flag as they were.
  if (Lib().LoadCompState(fileName.c_str()) != 0) throw EReadingSymbols(host::_sErrorReadingSymbols);
  Comp().CompiledName = compiledName;
  host::SymbolsUpToDate = true;
  // Last, so that whoever is notified finds the new name and flag in place.
  host::NotifySymbolsLoaded();
}

void TCompilerAdapter::SaveCompState(const std::string& fileName) {
  TCompilerLockGuard lock;
  if (!host::SymbolsUpToDate && Lib().SaveCompState(fileName.c_str()) != 0)
    throw rtl::Exception(host::_sErrorWritingSymbols);
  host::SymbolsUpToDate = true;
}

int TCompilerAdapter::NewCompState() {
  TCompilerLockGuard lock;
  return Lib().NewCompState();
}

void TCompilerAdapter::SetCompState(int state) {
  if (host::CompileThread.load()) return;
  TCompilerLockGuard lock;
  Lib().SetCompState(state);
}

void TCompilerAdapter::ClearCompState(int state) {
  TCompilerLockGuard lock;
  Lib().ClearCompState(state);
}

void TCompilerAdapter::ClearAllStates() {
  TCompilerLockGuard lock;
  Lib().ClearAllStates();
}

bool TCompilerAdapter::ShouldCompile(const std::string& fileName, host::ICustomProject* project) {
  return Comp().ShouldCompile(fileName, project);
}

void TCompilerAdapter::GetSrcLines(const host::TSourcePos& position, host::TSrcLineProc proc, void* data) {
  TCompilerLockGuard lock;
  CompilerGetSrcLines(position, proc, data);
}

int TCompilerAdapter::GetFileCount() {
  TCompilerLockGuard lock;
  return Lib().GetFileCount();
}

int TCompilerAdapter::GetFileIndex(const std::string& fileName) {
  TCompilerLockGuard lock;
  return Lib().GetFileIndex(fileName.c_str());
}

void TCompilerAdapter::GetFileName(int index, std::string& name) {
  TCompilerLockGuard lock;
  const char* text = Lib().GetFileName(index);
  name = text ? text : "";
}

void TCompilerAdapter::Lock() { host::Lock(); }
void TCompilerAdapter::UnLock() { host::UnLock(); }

// ---- ICompilerEx

void TCompilerAdapter::GetPackagesUsed(rtl::TStrings& list) {
  list.Clear();
  // The library is asked by bare name: App.exe gives App.
  std::string name = rtl::ChangeFileExt(rtl::ExtractFileName(Comp().CompiledName), "");
  TCompilerLockGuard lock;
  // The first call, without a table, returns the count and the second fills the table. One lock
  // spans both, so the count still fits. With zero or less the list stays empty, as it was cleared
  // above.
  int32_t count = Lib().UIGetPackagesUsed(name.c_str(), nullptr);
  if (count <= 0) return;
  // The trailing parentheses zero the entries, so one that the library leaves unfilled reads as
  // null and becomes empty text before the extension is added.
  std::unique_ptr<const char*[]> table(new const char*[static_cast<size_t>(count)]());
  Lib().UIGetPackagesUsed(name.c_str(), table.get());
  for (int32_t i = 0; i < count; ++i)
    list.Add(rtl::ChangeFileExt(table[i] ? table[i] : "", host::PackageLibraryExt));
}

int TCompilerAdapter::GetCallingConvention(host::TSymbol symbol) {
  TCompilerLockGuard lock;
  return Lib().BrowserGetCallingConvention(symbol);
}

void TCompilerAdapter::GetDefaultValue(host::TSymbol symbol, intptr_t second, std::string& text) {
  text.clear();
  char buffer[dotnet::DefaultValueBufferSize] = {};
  TCompilerLockGuard lock;
  // The library gets one byte less than the buffer holds, so the last byte stays zero and strnlen
  // finds an end within the array even when the text fills it.
  Lib().BrowserGetDefaultValue(symbol, second, dotnet::DefaultValueBufferSize - 1, buffer);
  text.assign(buffer, strnlen(buffer, dotnet::DefaultValueBufferSize - 1));
}

void TCompilerAdapter::Kibitz(const dotnet::TCompOptions& options, const std::vector<host::TUnitFileName>& units,
                              const std::string& source, int line, int column, int flag,
                              host::TKibitzResult& result) {
  host::TFileCacheBracket bracket;
  CompilerKibitz(options, units, source, line, column, flag, result);
}

int TCompilerAdapter::KibitzGetValidSymbols(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  TCompilerLockGuard lock;
  return Lib().KibitzGetValidSymbols(a, b, c, d);
}

int TCompilerAdapter::KibitzGetOverloads(intptr_t a, intptr_t b, intptr_t c) {
  TCompilerLockGuard lock;
  return Lib().KibitzGetOverloads(a, b, c);
}

int TCompilerAdapter::GetObjectType(host::TSymbol symbol, uint16_t flags) {
  TCompilerLockGuard lock;
  // The namespace is needed: inside the class the bare name means this method, which would call
  // itself without end. The same holds for the other calls written this way below.
  return ovmanaged::GetObjectType(symbol, flags);
}

int TCompilerAdapter::GetSymbolFlags(host::TSymbol symbol) {
  TCompilerLockGuard lock;
  return Lib().BrowserGetSymbolFlags(symbol);
}

int TCompilerAdapter::GetSymbols(intptr_t a, intptr_t b, intptr_t c) {
  TCompilerLockGuard lock;
  return Lib().BrowserGetSymbols(a, b, c);
}

void TCompilerAdapter::GetSymbolText(host::TSymbol symbol, std::string& text, uint16_t flags) {
  TCompilerLockGuard lock;
  ovmanaged::GetSymbolText(symbol, text, flags);
}

void TCompilerAdapter::GetSymbolDocumentation(host::TSymbol symbol, std::string& text) {
  TCompilerLockGuard lock;
  CompGetSymbolDocumentation(symbol, text);
}

std::string TCompilerAdapter::GetSymbolPath(host::TSymbol symbol) {
  TCompilerLockGuard lock;
  return CompGetSymbolPath(symbol);
}

host::TSymbol TCompilerAdapter::GetTypeSymbol(host::TSymbol symbol) {
  TCompilerLockGuard lock;
  return ovmanaged::GetTypeSymbol(symbol);
}

int TCompilerAdapter::FindDeclaration(intptr_t a, intptr_t b, intptr_t c) {
  TCompilerLockGuard lock;
  // The arguments are rotated: a call with (1, 2, 3) reaches the library as (3, 1, 2).
  return Lib().BrowserFindDeclaration(c, a, b);
}

host::TSymbol TCompilerAdapter::FindSymbol(const std::string& name, host::TSymbol symbol, uint16_t flags) {
  TCompilerLockGuard lock;
  return ovmanaged::FindSymbol(name, symbol, flags);
}

int TCompilerAdapter::FindSymSource(const std::string& name, const host::TSourcePos& position) {
  TCompilerLockGuard lock;
  return Lib().BrowserFindSymSource(name.c_str(), &position);
}

int TCompilerAdapter::GetOverloads(intptr_t a, intptr_t b, intptr_t c) {
  TCompilerLockGuard lock;
  return Lib().BrowserGetOverloads(a, b, c);
}

int TCompilerAdapter::GetReferences(intptr_t a, intptr_t b) {
  TCompilerLockGuard lock;
  return Lib().BrowserGetReferences(a, b);
}

int TCompilerAdapter::GetImplementedInterfaces(host::TSymbol symbol, host::TSymbol* table) {
  TCompilerLockGuard lock;
  return ovmanaged::GetImplementedInterfaces(symbol, table);
}

int TCompilerAdapter::GetSymbolNameOffset() {
  TCompilerLockGuard lock;
  return Lib().BrowserGetSymbolNameOffset();
}

host::TSymbol TCompilerAdapter::GetAncestor(host::TSymbol symbol) {
  TCompilerLockGuard lock;
  return ovmanaged::GetAncestor(symbol);
}

}  // namespace ovmanaged
