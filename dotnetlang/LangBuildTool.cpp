/*
 * Finds a language's compiler, runs it and turns its output into messages. LocateCompiler stores
 * the path it settles on under the language's key, and CompilerPath reads that same key. RunTool
 * passes each output stream to ReadOutput, which shows the lines and hands them to the language's
 * ParseOutput; what that finds comes back through AddMessage, which also keeps the compiler's
 * counts. The message service may be absent, and then counting goes on without display.
 */
#include "dotnetlang/LangBuildTool.h"
#include <cstdlib>
#include "platform/dotnet/Framework.h"
#include "platform/host/AppSettings.h"
#include "platform/host/Compiler.h"
#include "platform/host/FindCompiler.h"
#include "platform/rtl/SysUtils.h"

namespace dotnetlang {

namespace {

// Kind 0, like any value outside 1 to 3, is shown as a hint.
host::TMessageKind ViewKind(int kind) {
  switch (kind) {
    case 1: return host::mkWarning;
    case 2: return host::mkError;
    case 3: return host::mkFatal;
    default: return host::mkHint;
  }
}

}  // namespace

int NumberOr0(const std::string& text) { return rtl::StrToIntDef(rtl::Trim(text), 0); }

bool TLangCompilerTool::CompiledOnce() {
  // The first call after ResetCompile answers false and later ones true, until the next reset.
  if (FCompiled) return true;
  FCompiled = true;
  return false;
}

com::IPtr<host::IOTAMessageServices> TLangCompilerTool::MessageServices() {
  if (!FServices) FServices = com::QueryIntf<host::IOTAMessageServices>(host::VarnelIDEServices);
  return FServices;
}

std::string TLangCompilerTool::CompilerPath(const char* defaultName) {
  // Unlike LocateCompiler, this does not check that the file exists.
  std::string path = host::AppIniFile()->ReadString(DotNetFrameworkSection, Info.CompilerKey, "");
  return path.empty() ? defaultName : path;
}

bool TLangCompilerTool::LocateCompiler(bool tryRuntimeFolder) {
  auto ini = host::AppIniFile();
  std::string setting = ini->ReadString(DotNetFrameworkSection, Info.CompilerKey, "");
  // A stored path whose file is gone does not count as known, but it stays as the first value of
  // tried.
  if (!setting.empty() && rtl::FileExists(setting)) return true;
  std::string tried = setting;
  auto store = [&](const std::string& path) {
    ini->WriteString(DotNetFrameworkSection, Info.CompilerKey, path);
    ini->UpdateFile();
    return true;
  };
  if (tryRuntimeFolder) {
    std::string candidate = rtl::IncludeTrailingPathDelimiter(dotnet::FrameworkDirectory()) + Info.CompilerExe;
    if (rtl::FileExists(candidate)) return store(candidate);
    tried = candidate;
  }
  // The search path's folders are ':'-separated here.
  const char* path = std::getenv("PATH");
  for (const std::string& dir : rtl::SplitString(path ? path : "", ":")) {
    if (dir.empty()) continue;
    std::string candidate = rtl::IncludeTrailingPathDelimiter(dir) + Info.CompilerExe;
    if (rtl::FileExists(candidate)) return store(candidate);
    tried = candidate;
  }
  if (tried.empty()) tried = Info.CompilerExe;
  // The dialog is given the last path tried, or the bare file name when there was none. When it
  // answers false, the setting stays as it was.
  if (!host::ExecuteFindCompiler(Info.FindCaption, Info.FindLabel, tried)) return false;
  return store(tried);
}

bool TLangCompilerTool::RunTool(host::TProgressProcess& process, const std::string& workDir,
                                host::ICustomProject* project) {
  process.CurrentDirectory = workDir;
  process.Run();
  bool ok = process.State() == host::psSucceeded;
  // A tool that never started is reported as fatal, kind 3. One that ran and failed gets no
  // message here, only those parsed from its output.
  if (process.State() == host::psNotStarted) AddToolFailure(Info.NotFoundMessage, 3);
  com::IPtr<host::IOTAMessageGroup> group;
  if (auto view = MessageServices()) group = view->AddMessageGroup(host::_sCompilerOutput);
  std::vector<std::string> out = process.OutputLines(), err = process.ErrorLines();
  ReadOutput(out, group.get(), project);
  ReadOutput(err, group.get(), project);
  return ok;
}

void TLangCompilerTool::ReadOutput(std::vector<std::string>& lines, host::IOTAMessageGroup* group,
                                   host::ICustomProject* project) {
  // The flag is local, so each stream is judged on its own: standard output turning to UTF-8 does
  // not affect the error stream.
  bool utf8 = false;
  auto view = MessageServices();
  for (std::string& line : lines) {
    if (!utf8 && rtl::IsValidUTF8(line)) utf8 = true;
    // Before the first UTF-8 line the stream is taken as ANSI; after it,
    // as UTF-8 (bad sequences shown as replacement characters).
    line = utf8 ? rtl::Utf16ToUtf8(rtl::Utf8ToUtf16(line)) : rtl::AnsiToUtf8(line);
    if (view) {
      host::TMessageRef ref = 0;
      view->AddToolMessage("", line, "", 0, 0, 0, ref, group);
    }
  }
  // The lines were decoded in place even without a view, since the parser reads the same vector.
  ParseOutput(lines, project);
}

host::TMessageRef TLangCompilerTool::AddMessage(const TParsedMessage& m, host::TMessageRef parent) {
  host::TMessageRef ref = 0;
  if (auto view = MessageServices())
    view->AddCodedCompilerMessage(m.FileName, m.Text, Info.MessagePrefix, ViewKind(m.Kind), m.Line, m.Column, parent,
                                  ref, m.Code);
  // An error followed by two child lines raises the count by one, not three.
  if (!m.Child)
    if (com::IPtr<host::ICompiler> compiler = host::Compiler(Info.Personality)) compiler->IncErrorCount(m.Kind);
  return ref;
}

void TLangCompilerTool::AddToolFailure(const std::string& text, int kind, bool count) {
  if (auto view = MessageServices()) {
    host::TMessageRef ref = 0;
    view->AddCodedCompilerMessage("", text, Info.MessagePrefix, ViewKind(kind), 0, 0, 0, ref, "");
  }
  if (!count) return;
  if (com::IPtr<host::ICompiler> compiler = host::Compiler(Info.Personality)) compiler->IncErrorCount(kind);
}

host::TMessageRef TLangCompilerTool::AddTitle(const std::string& text, host::TMessageRef parent) {
  host::TMessageRef ref = 0;
  if (auto view = MessageServices()) view->AddToolMessage("", text, "", 0, 0, parent, ref, nullptr);
  return ref;
}

}  // namespace dotnetlang
