/*
 * Runs a .NET SDK command-line tool on a document URL and turns its outcome into messages, a
 * compile result and an exception. Execute drives the run: it checks the argument with IsToolURL,
 * builds the line through CommandLine and FindTool, runs the process and hands the captured output
 * to ProcessErrors. The message service and the current compiler may be absent; their reports are
 * then dropped and the exception alone carries a failure.
 */
#include "svcbrowse/ProxyTools.h"
#include "platform/dotnet/Framework.h"
#include "platform/host/CompIntf.h"
#include "platform/host/ConsoleProcess.h"
#include "platform/host/EnvironmentOptions.h"
#include "platform/host/MessageServices.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/WebBrowser.h"
#include "svcbrowse/SvcbrowseConst.h"

namespace svcbrowse {

namespace {

com::IPtr<host::IOTAMessageServices> MessageServices() {
  com::IPtr<host::IOTAMessageServices> s;
  com::Supports(host::VarnelIDEServices, s);
  return s;
}

host::TMessageRef ToolMessage(const std::string& fileName, const std::string& text, const std::string& prefix,
                              host::TMessageRef parent = 0) {
  host::TMessageRef ref = 0;
  if (auto s = MessageServices()) s->AddToolMessage(fileName, text, prefix, 0, 0, parent, ref, nullptr);
  return ref;
}

void SetCompileResult(int state) {
  if (host::TCurrentCompiler* c = host::CurrentCompiler()) c->CompileResult = state;
}

}  // namespace

bool IsToolURL(const std::string& url) {
  // Read as unsigned char, UTF-8 bytes from 0x80 up pass; as signed values they would fall below
  // 0x20 and be refused.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f || c == '"') return false;
  for (const char* scheme : {"http://", "https://", "file://"})
    if (rtl::StartsText(scheme, url) && url.size() > std::string_view(scheme).size()) return true;
  return false;
}

TFrameworkProxyTool::TFrameworkProxyTool(std::string toolName, std::string ext, std::string regValueName)
    : ToolName(std::move(toolName)), Ext(std::move(ext)), RegValueName(std::move(regValueName)) {}

std::string TFrameworkProxyTool::FindTool() {
  // Looked up at the first call and kept for the life of the object. The folder is joined as it
  // comes, so it must end in its delimiter.
  if (FToolPath.empty()) FToolPath = dotnet::DotNetFrameworkSDKbin() + ToolName;
  return FToolPath;
}

std::string TFrameworkProxyTool::CommandLine(const std::string& arg, const std::vector<std::string>& switches) {
  std::string line = host::QuoteFileName(FindTool()) + " " + host::QuoteFileName(arg);
  // Switches go in as they are, so a caller must already have quoted values that contain blanks.
  for (const std::string& s : switches) line += " " + s;
  return line;
}

bool TFrameworkProxyTool::ProcessErrors(const std::vector<std::string>& lines, const std::string& arg) {
  const std::string marker = "ERROR:";
  const std::string translated = rtl::AnsiUpperCase(sErrorMarker);
  for (const std::string& line : lines) {
    std::string u = rtl::AnsiUpperCase(line);
    size_t at = u.find(marker);
    size_t len = marker.size();
    if (at == std::string::npos) {
      at = u.find(translated);
      len = translated.size();
    }
    if (at == std::string::npos) continue;
    // The position was found in the upper-cased line, so the text is cut from that one: "disco
    // error: no host" matches at 6, the marker is 6 long, and " NO HOST" is reported.
    ToolMessage(arg, u.substr(at + len), sExternalToolError);
    SetCompileResult(2);
    return true;
  }
  return false;
}

bool TFrameworkProxyTool::Execute(const std::string& arg, const std::string& workDir,
                                  const std::vector<std::string>& switches) {
  // disco reads a bare local name as an option: local documents go as URLs.
  std::string url = !arg.empty() && arg[0] == '/' ? vcl::BrowserURL(arg) : arg;
  // Tested before the command line is built, so a refused argument starts no process.
  if (!IsToolURL(url)) {
    std::string text = rtl::Format(sBadToolURL, {url});
    ToolMessage(url, text, sFatalError);
    SetCompileResult(3);
    throw EProcessException(text);
  }
  host::TConsoleProcess process;
  process.CommandLine = CommandLine(url, switches);
  if (host::EnvironmentOptions().ShowCommandLine) {
    host::TMessageRef parent = ToolMessage("", rtl::Format(sCommandLine, {ToolName}), "");
    rtl::TStringList pieces;
    // The pieces are for display only, one message each under the parent; the process gets the
    // unsplit line.
    rtl::ExtractStrings(" ", "", process.CommandLine, &pieces);
    for (int i = 0; i < pieces.Count(); ++i) ToolMessage("", pieces[i], "", parent);
  }
  // The tool runs in the reference folder; the host's own folder stays as it was.
  process.CurrentDirectory = workDir;
  process.Run();
  host::TProcessState state = process.State();
  bool ok = state == host::psSucceeded;
  const std::string notFound = rtl::Format(sToolNotFound, {ToolName});
  if (state == host::psNotStarted) {
    ToolMessage("", notFound, sFatalError);
    SetCompileResult(3);
  }
  // The error stream is searched only when standard output had no error line, so at most one such
  // line is reported per run.
  bool errors = ProcessErrors(process.OutputLines(), url);
  if (!errors) errors = ProcessErrors(process.ErrorLines(), url);
  if (errors || !ok) {
    // Replaces the 2 that ProcessErrors may have set.
    SetCompileResult(3);
    std::string text;
    if (!process.ErrorLines().empty()) {
      for (const std::string& l : process.ErrorLines()) text += l + " ";
      ToolMessage(url, text, sFatalError);
    } else {
      // A tool that ran and failed without a word is still reported so; its
      // own error line (above) says what went wrong.
      ToolMessage("", notFound, sFatalError);
      text = notFound;
    }
    // An error line from a tool that still ended with success is reported above but does not
    // throw, and the caller goes on.
    if (state != host::psSucceeded) throw EProcessException(text);
  }
  return ok;
}

}  // namespace svcbrowse
