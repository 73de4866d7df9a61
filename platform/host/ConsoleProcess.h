// Console processes of the host: outside tools (al.exe, the .NET compilers,
// the SDK tools, the obfuscator) run synchronously, without a shell.
//
// The command text is split into arguments by the Windows command-line rules
// (SplitCommandLine), the program is found along a search path (the .NET
// framework folder, then PATH) unless it is named with a folder, and it is
// started in the working folder given per process, with no standard input.
// "Could not start" (no such program, a working folder that does not exist)
// is a completion state of its own, never confused with the tool's exit code.
// Standard output and standard error come back line by line, in the order
// the tool wrote them per stream.
//
// Every process started (or refused) is recorded in ProcessLog() for tests.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/rtl/SysUtils.h"

namespace host {

// The arguments of a command text by the Windows rules: blanks and tabs
// separate arguments outside double quotes; 2n backslashes before a quote
// give n backslashes and the quote opens or closes quoting, 2n+1 give n and a
// literal quote; "" inside quotes is a literal quote; other backslashes are
// literal. The program name (the first argument) ends at the next quote when
// it starts with one, else at the first blank, with no backslash rules.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The name as one command-line argument: always in double quotes, with the
// quotes and backslashes inside escaped so that SplitCommandLine gives the
// name back unchanged.
std::string QuoteFileName(std::string_view fileName);

// How a run ended: the state the callers test, kept apart from the exit code.
enum TProcessState : int {
  psSucceeded = 0,   // ran and exited with 0
  psFailed = 1,      // ran and exited with another code, or was killed
  psNotStarted = 2,  // could not be started at all
};

class TConsoleProcess : public rtl::TObject {
public:
  TConsoleProcess();

  std::string CommandLine;
  // "" keeps the host's current folder.
  std::string CurrentDirectory;
  // Folders (':'-separated) for a program named without a folder;
  // defaults to dotnet::ToolSearchPath().
  std::string SearchPath;
  // Each line as it comes (CR LF and LF both end a line); isError for
  // standard error.
  std::function<void(const std::string& line, bool isError)> OnOutputLine;

  // Runs the command to its end. Never raises for the tool's own failure.
  void Run();

  TProcessState State() const { return FState; }
  // The tool's exit code (128 + signal when killed); -1 when not started.
  int ExitCode() const { return FExitCode; }
  // Why it could not start ("" otherwise).
  const std::string& StartError() const { return FStartError; }
  // The program actually started (full name), "" when none was found.
  const std::string& ProgramFile() const { return FProgramFile; }
  const std::vector<std::string>& OutputLines() const { return FOutput; }
  const std::vector<std::string>& ErrorLines() const { return FErrors; }

private:
  TProcessState FState = psNotStarted;
  int FExitCode = -1;
  std::string FStartError;
  std::string FProgramFile;
  std::vector<std::string> FOutput;
  std::vector<std::string> FErrors;
};

// The console process with a progress display: the file it shows while the
// tool runs (the headless host records it).
class TProgressProcess : public TConsoleProcess {
public:
  std::string DisplayFile;
};

// Response files of the .NET tools. The pieces of a command line or a
// response text as the command-line echo lists them: split at blanks (and
// CR), LF dropped; a part in double quotes stays whole when `quotesJoin`.
std::vector<std::string> EchoParts(const std::string& text, bool quotesJoin);
// Writes the text as it stands (UTF-8, which the tools read) to the file,
// made or emptied; EInOutError naming it when it cannot be written.
void WriteResponseFile(const std::string& fileName, const std::string& text);
// A response file name no other file has, beside the project file:
// <project>[.<culture>].<unique>.rsp (made empty, so that no other run
// takes it).
std::string NewResponseFileName(const std::string& projectFile, const std::string& culture);

struct TProcessRecord {
  std::string CommandLine;
  std::string CurrentDirectory;  // the folder the tool ran in
  TProcessState State = psNotStarted;
  int ExitCode = -1;
};
// The processes run so far in this host, oldest first.
std::vector<TProcessRecord> ProcessLog();
void ClearProcessLog();

}  // namespace host
