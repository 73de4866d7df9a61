// The working stand-in of the managed compiler library: compiles with Free
// Pascal (fpc, found on PATH). A compile runs fpc over the option record's
// main source with its unit folders and output folder, in the main source's
// folder, and turns fpc's "file(line,col) Kind: text" lines into the
// library's messages. Browsing, code insight and compiler states have nothing
// behind them here and answer "not found" or empty.
#include <cstring>
#include <regex>
#include "platform/dotnet/ManagedCompiler.h"
#include "platform/host/ConsoleProcess.h"

using namespace dotnet;

namespace occfpc {
namespace {

// Turns the library's compile calls into runs of Free Pascal and gives empty answers to browsing
// and code insight. An option record becomes arguments in OptionArgs, while the command-line entry
// splits a ready text; both end in RunFpc, which starts the process and hands its output lines to
// ParseLine. That function sends recognised lines to the callback and notes whether an error was
// among them, which decides whether RunFpc has to report the exit code itself. The class has no
// fields, so compiles share nothing in memory.
std::string Str(const char* t) { return t ? std::string(t) : std::string(); }

int KindOf(const std::string& word) {
  if (rtl::SameText(word, "Warning")) return mkWarning;
  if (rtl::SameText(word, "Error")) return mkError;
  if (rtl::SameText(word, "Fatal")) return mkFatal;
  // Plain kinds do not count as failure: ParseLine compares with >= mkError and so relies on the
  // error and fatal kinds being the highest.
  return mkPlain;  // Note, Hint
}

void Send(const TCompileCallbacks* cb, int kind, const std::string& file, int line, int col, const std::string& text) {
  if (cb && cb->Message) cb->Message(cb->Data, kind, file.c_str(), line, col, text.c_str());
}

// One line of fpc's output as a message; false when it is none.
bool ParseLine(const std::string& line, const std::string& folder, const TCompileCallbacks* cb, bool& failed) {
  static const std::regex withPos(R"(^(.*)\((\d+)(?:,(\d+))?\) (Hint|Note|Warning|Error|Fatal): (.*)$)");
  static const std::regex withoutPos(R"(^(Warning|Error|Fatal): (.*)$)");
  std::smatch m;
  if (std::regex_match(line, m, withPos)) {
    std::string file = m[1].str();
    // fpc runs in the main source's folder, so a relative name is completed from there before the
    // host sees it.
    if (!file.empty() && file[0] != '/') file = rtl::IncludeTrailingPathDelimiter(folder) + file;
    int kind = KindOf(m[4].str());
    failed |= kind >= mkError;
    Send(cb, kind, file, std::stoi(m[2].str()), m[3].matched ? std::stoi(m[3].str()) : 0, m[5].str());
    return true;
  }
  // Hints and notes without a position do not match and are dropped, as are banner and progress
  // lines.
  if (std::regex_match(line, m, withoutPos)) {
    int kind = KindOf(m[1].str());
    failed |= kind >= mkError;
    Send(cb, kind, "", 0, 0, m[2].str());
    return true;
  }
  return false;
}

void RunFpc(std::vector<std::string> args, const std::string& mainSource, const TCompileCallbacks* cb) {
  // Cancelling is asked for once, before the process starts; a yes ends the call without a
  // message.
  if (cb && cb->QueryCancel && cb->QueryCancel(cb->Data)) return;
  std::string folder = rtl::ExtractFileDir(rtl::ExpandFileName(mainSource));
  std::string cmd = "fpc";
  for (const std::string& a : args) cmd += " " + host::QuoteFileName(a);
  cmd += " " + host::QuoteFileName(mainSource);
  host::TConsoleProcess p;
  p.CommandLine = cmd;
  p.CurrentDirectory = folder;
  bool failed = false;
  p.OnOutputLine = [&](const std::string& line, bool) { ParseLine(line, folder, cb, failed); };
  p.Run();
  // The exit code is reported just when no error line was sent. A failed run thus yields an error
  // in any case, and an ordinary syntax error is not followed by a second, vaguer one.
  if (p.State() == host::psNotStarted) {
    Send(cb, mkFatal, "", 0, 0, "Free Pascal (fpc) could not be started: " + p.StartError());
  } else if (p.State() != host::psSucceeded && !failed) {
    Send(cb, mkFatal, "", 0, 0, "fpc ended with exit code " + std::to_string(p.ExitCode()));
  }
}

std::vector<std::string> OptionArgs(const TCompOptions* o) {
  // -Mdelphi selects the Delphi language mode; -vewnh turns on the errors, warnings, notes and
  // hints that ParseLine reads.
  std::vector<std::string> args = {"-Mdelphi", "-vewnh"};
  std::string out = Str(o->OutputDir);
  std::string unitOut = Str(o->UnitOutputDir);
  // Units go beside the program when no folder of their own is named. Both folders are created
  // before fpc has to write into them.
  if (unitOut.empty()) unitOut = out;
  if (!out.empty()) {
    rtl::ForceDirectories(out);
    args.push_back("-FE" + out);
  }
  if (!unitOut.empty()) {
    rtl::ForceDirectories(unitOut);
    args.push_back("-FU" + unitOut);
  }
  // Blank pieces are skipped, so "a;;b" gives -Fua and -Fub.
  for (const std::string& d : rtl::SplitString(Str(o->UnitDirs), ";"))
    if (!d.empty()) args.push_back("-Fu" + d);
  for (const std::string& d : rtl::SplitString(Str(o->Defines), ";"))
    if (!d.empty()) args.push_back("-d" + d);
  if (!Str(o->OutputFile).empty()) args.push_back("-o" + Str(o->OutputFile));
  if (o->BuildAll) args.push_back("-B");
  return args;
}

// The newest time of the Pascal sources in a folder (-1 when none).
double NewestSource(const std::string& dir) {
  double newest = -1;
  for (const char* mask : {"*.pas", "*.pp", "*.inc", "*.dpr", "*.opr"}) {
    rtl::TSearchRec rec;
    // FindFirst and FindNext answer 0 while there is a match, and subfolders are not entered. The
    // starting -1 lies below real file times, so a folder without sources cannot win the
    // comparison in CompilerShouldCompile.
    for (int rc = rtl::FindFirst(rtl::IncludeTrailingPathDelimiter(dir) + mask, rtl::faAnyFile, rec); rc == 0;
         rc = rtl::FindNext(rec))
      newest = std::max(newest, rec.Time);
    rtl::FindClose(rec);
  }
  return newest;
}

class TOccFpc : public IOccLibrary {
public:
  void OccInitialize() override {}
  void CompilerInit(const TCompOptions*) override {}
  void CompilerDone() override {}
  void CompilerCompile(const TCompOptions* o, const TCompileCallbacks* cb) override {
    // A missing record or source is told as a fatal message, the same way as a failed compile, and
    // no process is started.
    if (!o || Str(o->MainSource).empty()) {
      Send(cb, mkFatal, "", 0, 0, "No main source to compile");
      return;
    }
    RunFpc(OptionArgs(o), Str(o->MainSource), cb);
  }
  // The first text holds fpc's options, the second the main source.
  void CompilerCompileCmdLine(const char* first, const char* second, const TCompileCallbacks* cb, int32_t) override {
    // A program name is put in front so that the splitter sees a whole command line, and is
    // removed again because RunFpc adds its own.
    std::vector<std::string> args = host::SplitCommandLine("fpc " + Str(first));
    args.erase(args.begin());
    RunFpc(args, Str(second), cb);
  }
  // Answers 1 when the program is missing or older than a source in the main folder or a unit
  // folder. Without an output file the name is derived: /p/app.dpr with output folder /p/bin gives
  // /p/bin/app. Equal times count as up to date.
  uint32_t CompilerShouldCompile(const TCompOptions* o) override {
    if (!o) return 1;
    std::string main = Str(o->MainSource);
    std::string target = Str(o->OutputFile);
    if (target.empty()) {
      std::string out = Str(o->OutputDir);
      if (out.empty()) out = rtl::ExtractFileDir(main);
      target = rtl::IncludeTrailingPathDelimiter(out) + rtl::ChangeFileExt(rtl::ExtractFileName(main), "");
    }
    double built = rtl::FileAge(target);
    if (built < 0) return 1;
    double newest = std::max(rtl::FileAge(main), NewestSource(rtl::ExtractFileDir(main)));
    for (const std::string& d : rtl::SplitString(Str(o->UnitDirs), ";"))
      if (!d.empty()) newest = std::max(newest, NewestSource(d));
    return newest > built ? 1 : 0;
  }
  void ClearUnitCache() override {}
  void ClearPackageCache() override {}
  void FreeCompile() override {}
  void SetCompState(int32_t) override {}
  void UISetDebugDir(const char*) override {}
  TSymbol CompilerGetUnit(const TCompOptions*, const char*) override { return nullptr; }
  int32_t GetSrcLines(int32_t, int32_t, int32_t, TSrcLineProc) override { return 0; }
  void KibitzCompiler(const TCompOptions*, const TUnitFileName*, int32_t, const char*, int32_t, int32_t, int32_t,
                      TKibitzResult* result) override {
    if (result) *result = TKibitzResult{0, nullptr, 0, 0};
  }
  // The first byte is the length, so a zero makes an empty text whatever follows it.
  void BrowserGetSymbolText(TSymbol, uint8_t* buffer, uint16_t) override { buffer[0] = 0; }
  int32_t BrowserGetSymbolDocumentation(TSymbol, char*) override { return 0; }
  int32_t BrowserGetSymbolPath(TSymbol, char* buffer, int32_t size) override {
    if (size > 0) buffer[0] = 0;
    return 0;
  }
  TSymbol BrowserFindSymbol(const char*, TSymbol, uint16_t) override { return nullptr; }
  int32_t BrowserFindSymSource(const char*, const TSourcePos*) override { return 0; }
  int32_t BrowserGetObjType(TSymbol, uint16_t) override { return 0; }
  int32_t BrowserGetTypeCode(TSymbol) override { return 0; }
  TSymbol BrowserGetResultType(TSymbol) override { return nullptr; }
  TSymbol BrowserGetTypeSymbol(TSymbol) override { return nullptr; }
  int32_t BrowserGetImplementedInterfaces(TSymbol, TSymbol*) override { return 0; }
  TSymbol BrowserGetAncestor(TSymbol) override { return nullptr; }
  void ClearAllStates() override {}
  void ClearCompState(int32_t) override {}
  int32_t NewCompState() override { return 0; }
  // No symbol state files: reading fails, writing has nothing to write.
  int32_t LoadCompState(const char*) override { return 1; }
  int32_t SaveCompState(const char*) override { return 0; }
  int32_t UIGetPackagesUsed(const char*, const char**) override { return 0; }
  int32_t GetFileCount() override { return 0; }
  // 0 would name the first file, so not found has to be negative.
  int32_t GetFileIndex(const char*) override { return -1; }
  const char* GetFileName(int32_t) override { return nullptr; }
  int32_t KibitzGetValidSymbols(intptr_t, intptr_t, intptr_t, intptr_t) override { return 0; }
  int32_t KibitzGetOverloads(intptr_t, intptr_t, intptr_t) override { return 0; }
  int32_t BrowserFindDeclaration(intptr_t, intptr_t, intptr_t) override { return 0; }
  int32_t BrowserGetReferences(intptr_t, intptr_t) override { return 0; }
  int32_t BrowserGetSymbols(intptr_t, intptr_t, intptr_t) override { return 0; }
  int32_t BrowserGetSymbolFlags(TSymbol) override { return 0; }
  void BrowserGetDefaultValue(TSymbol, intptr_t, int32_t, char* buffer) override { buffer[0] = 0; }
  int32_t BrowserGetOverloads(intptr_t, intptr_t, intptr_t) override { return 0; }
  int32_t BrowserGetCallingConvention(TSymbol) override { return 0; }
  int32_t BrowserGetSymbolNameOffset() override { return 0; }
};

}  // namespace
}  // namespace occfpc

OCC_LIBRARY_ENTRY { return new occfpc::TOccFpc(); }
