/*
 * Drives a compiler that reports through C-style callbacks and judges success by the error counts
 * its messages leave. Compile clears the old state, picks the source and output, fills the option
 * record, initializes the compiler if needed and then runs it; MessageThunk meanwhile counts,
 * stores and forwards what it reports. Beside this stand a registry of MSBuild routines, looked up
 * by id, and a helper that copies referenced assemblies to the output folder.
 */
#include "platform/host/Compiler.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/dotnet/Framework.h"
#include "platform/host/MessageServices.h"
#include "platform/host/ToolsAPI.h"

namespace host {

std::function<void(com::IInterface* sender)> EvCacheCleared;
bool SymbolsUpToDate = false;
int SymbolsLoadedNotifications = 0;
std::function<void(const TCompilerMessage&)> MessageCallBack;
int CopyLocalReferenceAssembliesCalls = 0;

void NotifySymbolsLoaded() { ++SymbolsLoadedNotifications; }

// ---- the compiler base

TCompiler::TCompiler() {
  Options.Size = sizeof(Options);
  // MessageThunk casts this pointer back to the object, so the object must stay at its address
  // while the compiler holds the callbacks.
  Callbacks.Data = this;
  Callbacks.Message = &TCompiler::MessageThunk;
  Callbacks.QueryCancel = &TCompiler::QueryCancelThunk;
}

TCompiler::~TCompiler() = default;

void TCompiler::MessageThunk(void* data, int32_t kind, const char* fileName, int32_t line, int32_t column,
                             const char* text) {
  auto* self = static_cast<TCompiler*>(data);
  // A kind outside 0 to 3 becomes 0, so 7 is counted as 0. Null texts become empty, since a
  // std::string must not be built from a null pointer.
  TCompilerMessage m{kind < 0 || kind > 3 ? 0 : kind, fileName ? fileName : "", line, column, text ? text : ""};
  self->IncErrorCount(m.Kind);
  self->Messages.push_back(m);
  // The count and the list are updated first, so the callback already finds this message in them.
  if (MessageCallBack) MessageCallBack(m);
  ShowCompilerMessage(m);
}

static TMessageKind MessageViewKind(int kind) {
  switch (kind) {
    case dotnet::mkWarning: return mkWarning;
    case dotnet::mkError: return mkError;
    case dotnet::mkFatal: return mkFatal;
    default: return mkHint;
  }
}

void ShowCompilerMessage(const TCompilerMessage& m) {
  com::IPtr<IOTAMessageServices> view;
  // Without message services the message is not shown, but MessageThunk has counted and stored it
  // already.
  if (!com::Supports(VarnelIDEServices, view)) return;
  TMessageRef ref = 0;
  view->AddCompilerMessage(m.FileName, m.Text, "", MessageViewKind(m.Kind), m.Line, m.Column, 0, ref, 0);
}

uint8_t TCompiler::QueryCancelThunk(void*) { return 0; }

void TCompiler::Clear() {
  ClearErrors();
  Messages.clear();
  FCompResult = 0;
  Project = nullptr;
}

void TCompiler::ClearErrors() { FErrorCounts.fill(0); }

int TCompiler::GetErrorCount(int kind) const {
  // Kinds outside 0 to 3 answer 0 instead of indexing past the counts.
  return kind >= 0 && kind < 4 ? FErrorCounts[static_cast<size_t>(kind)] : 0;
}

void TCompiler::IncErrorCount(int kind) {
  if (kind >= 0 && kind < 4) ++FErrorCounts[static_cast<size_t>(kind)];
}

int TCompiler::GetLibraryFlag() {
  com::IPtr<IProjectUnitList> units;
  if (!com::Supports(Project, units)) return 0;
  int kind = units->GetProjectKind();
  return kind == pkLibrary || kind == pkPackage ? 1 : 0;
}

bool TCompiler::IsCompileSource(const std::string& fileName) {
  std::string ext = rtl::ExtractFileExt(fileName);
  return rtl::AnsiMatchText(ext, {".pas", ".pp", ".opr", ".dpr", ".opk"});
}

// Must run before CopyCompOptions, which puts pointers to these two strings into the record.
void TCompiler::TakeTargets(const std::string& fileName, ICustomProject* project) {
  // The project's main source unless the caller names the file.
  FMainSource = !fileName.empty() ? fileName : project ? project->GetMainSource() : std::string();
  com::IPtr<ICustomProjectGroupProject> files;
  FOutputFile = project && com::Supports(project, files) ? files->GetOutputFile() : std::string();
}

void TCompiler::EnsureInitialized() {
  if (FInitialized) return;
  // Takes the record as it stands, so Compile and ShouldCompile fill it before they get here.
  CompilerInitCompiler(Options);
  FInitialized = true;
}

void TCompiler::ShutDown() {
  if (!FInitialized) return;
  // Cleared before the call, so a nested or repeated ShutDown does nothing and the next compile
  // initializes again.
  FInitialized = false;
  CompilerDoneCompiler();
}

void TCompiler::CopyCompOptions(TCompilerOptions& options, dotnet::TCompOptions& record, TCompileMode mode,
                                ICustomProject* /*project*/) {
  // The record holds bare character pointers, and the options passed in may be a caller's local.
  // These member copies keep the pointers valid until the next call replaces them.
  FOutputDir = options.OutputDir;
  FUnitOutputDir = options.UnitOutputDir;
  FUnitDirs = options.GetUnitDir();
  FDefines = options.Defines;
  FPackages = options.Packages;
  record.Size = sizeof(record);
  record.MainSource = FMainSource.c_str();
  record.OutputFile = FOutputFile.c_str();
  record.OutputDir = FOutputDir.c_str();
  record.UnitOutputDir = FUnitOutputDir.c_str();
  record.UnitDirs = FUnitDirs.c_str();
  record.Defines = FDefines.c_str();
  record.Packages = FPackages.c_str();
  record.UsePackages = options.UsePackages;
  record.ImplicitBuild = options.ImplicitBuild;
  // Build mode forces a full build even when the project's option is off.
  record.BuildAll = options.BuildAll || mode == cmBuild;
  record.Mode = mode;
}

bool TCompiler::Compile(const std::string& fileName, ICustomProject* project, TCompileMode mode, bool /*showProgress*/,
                        bool background, bool /*clearMessages*/, const TCompileDoneProc& done) {
  // Refused before anything is cleared, so the results of the last compile survive.
  if (background) throw rtl::EInvalidOperation("The compiler base compiles only on the calling thread");
  Clear();
  Project = project;
  TCompilerOptions options = project ? project->GetCompilerOptions() : TCompilerOptions();
  // Comes before the copying, so the project's values win over defaults for the same fields.
  SetDefaultOptions();
  TakeTargets(fileName, project);
  CopyCompOptions(options, Options, mode, project);
  EnsureInitialized();
  CompilerCompile();
  // Warnings and hints do not fail a compile.
  bool ok = GetErrorCount(dotnet::mkError) == 0 && GetErrorCount(dotnet::mkFatal) == 0;
  if (ok) {
    CompiledName = FOutputFile;
    // The follow-up step runs only after a clean compile and can still turn the answer to false.
    // After a failure CompiledName keeps its earlier value.
    ok = OtherPostCompile(mode, project);
  }
  FCompResult = ok ? 0 : 1;
  if (done) done(mode, project, ok);
  return ok;
}

bool TCompiler::CompileCmdLine(const std::string& first, const std::string& second, bool flag) {
  // Unlike Clear, this leaves Project as it was.
  ClearErrors();
  Messages.clear();
  EnsureInitialized();
  CompilerCompileCmdLine(first, second, flag);
  bool ok = GetErrorCount(dotnet::mkError) == 0 && GetErrorCount(dotnet::mkFatal) == 0;
  FCompResult = ok ? 0 : 1;
  return ok;
}

bool TCompiler::ShouldCompile(const std::string& fileName, ICustomProject* project) {
  Project = project;
  TCompilerOptions options = project ? project->GetCompilerOptions() : TCompilerOptions();
  SetDefaultOptions();
  TakeTargets(fileName, project);
  // The same preparation as in Compile, but in make mode and without clearing the messages or
  // error counts.
  CopyCompOptions(options, Options, cmMake, project);
  EnsureInitialized();
  return CompilerShouldCompile();
}

TSymbol TCompiler::GetUnitSymbol(const std::string& unitName, TCompilerOptions& options) {
  // No project is involved here, and the main source and output file are those of the last
  // TakeTargets call.
  CopyCompOptions(options, Options, cmCompile, nullptr);
  TSymbol s = CompilerGetUnitSymbol(unitName);
  // An empty symbol answer falls back to asking for the unit itself.
  return s ? s : CompilerGetUnit(unitName);
}

// ---- MSBuild compile routines

namespace {
struct TMSBuildRoutine {
  std::string Id;
  TMSBuildCompileProc Proc;
};
// Released with the package that registered them.
rtl::TScopedRegistry<TMSBuildRoutine>& MSBuildRoutines() {
  static rtl::TScopedRegistry<TMSBuildRoutine> r;
  return r;
}
}  // namespace

void RegisterMSBuildCompile(const std::string& id, TMSBuildCompileProc proc) {
  // Removing the old entry first lets a new routine replace it, so an id has one routine at a
  // time.
  UnRegisterMSBuildCompile(id);
  MSBuildRoutines().Add({id, std::move(proc)});
}
void UnRegisterMSBuildCompile(const std::string& id) {
  MSBuildRoutines().RemoveIf([&](const auto& e) { return rtl::SameText(e.Item.Id, id); });
}
bool MSBuildCompileRegistered(const std::string& id) {
  for (const auto& e : MSBuildRoutines())
    if (rtl::SameText(e.Item.Id, id)) return true;
  return false;
}
bool MSBuildCompile(const std::string& id, const std::string& first, const std::string& second, bool flag) {
  TMSBuildCompileProc proc;  // a copy: the routine may unregister itself
  for (const auto& e : MSBuildRoutines())
    if (rtl::SameText(e.Item.Id, id)) proc = e.Item.Proc;
  // An unknown id or an empty routine answers false.
  return proc ? proc(first, second, flag) : false;
}

// ---- helpers

void CopyLocalReferenceAssemblies(ICustomProject* project) {
  // Counted before the checks, so calls without a project count too.
  ++CopyLocalReferenceAssembliesCalls;
  com::IPtr<ICustomProjectGroupProject> files;
  if (!project || !com::Supports(project, files)) return;
  // The path keeps its trailing delimiter, so the name can be appended: "/p/bin/App.exe" gives
  // "/p/bin/" and then "/p/bin/Lib.dll".
  std::string outDir = rtl::ExtractFilePath(files->GetOutputFile());
  for (int i = 0; i < files->GetFileEntryCount(); ++i) {
    // Other kinds of file entry give a null pointer here and are passed over.
    auto* a = dynamic_cast<TAssemblyFileEntry*>(files->GetFileEntry(i));
    if (!a || !a->CopyLocal || !rtl::FileExists(a->FileName)) continue;
    std::string target = outDir + rtl::ExtractFileName(a->FileName);
    // An assembly that already lies in the output folder is not copied onto itself.
    if (!rtl::SameFileName(target, a->FileName)) rtl::CopyFile(a->FileName, target, false);
  }
}

// Creates nothing; it only tells whether the tool can be found.
bool GetNewCompiler(const std::string& toolName) { return !dotnet::FindFrameworkTool(toolName).empty(); }

}  // namespace host
