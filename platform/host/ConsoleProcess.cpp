/*
 * Runs a command text as a child process through posix_spawn and blocks until it ends. Run splits
 * the text into arguments, finds the program file, gives the child two pipes and passes what
 * arrives through one line splitter per stream to the result lists and the callback; waitpid then
 * gives the exit code. Each return path of Run adds one record to a process-wide log guarded by a
 * mutex. The functions at the end cut text for the command-line echo and write response files.
 */
#include "platform/host/ConsoleProcess.h"
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include "platform/dotnet/Framework.h"

extern char** environ;

namespace host {

// Blank text gives no arguments. Quotes may start or end inside an argument: x "a b"c y gives x, a
// bc and y.
std::vector<std::string> SplitCommandLine(std::string_view s) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = s.size();
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (i < n && isBlank(s[i])) ++i;
  if (i >= n) return args;
  // The program name: no backslash rules.
  std::string prog;
  if (s[i] == '"') {
    ++i;
    while (i < n && s[i] != '"') prog += s[i++];
    // Without a closing quote the name takes the rest of the text. What follows the quote directly
    // starts the next argument: "a"b gives a and b.
    if (i < n) ++i;
  } else {
    while (i < n && !isBlank(s[i])) prog += s[i++];
  }
  args.push_back(prog);
  for (;;) {
    while (i < n && isBlank(s[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !isBlank(s[i]))) {
      if (s[i] == '\\') {
        size_t b = 0;
        while (i < n && s[i] == '\\') ++b, ++i;
        if (i < n && s[i] == '"') {
          // Three backslashes and a quote give one backslash and a literal quote. With two, the
          // quote stays at i and the next pass reads it as a quote of its own.
          arg.append(b / 2, '\\');
          if (b % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(b, '\\');
        }
      } else if (s[i] == '"') {
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += s[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

std::string QuoteFileName(std::string_view name) {
  std::string r = "\"";
  size_t backslashes = 0;
  for (char c : name) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      r.append(backslashes * 2 + 1, '\\');
    } else {
      r.append(backslashes, '\\');
    }
    backslashes = 0;
    r += c;
  }
  r.append(backslashes * 2, '\\');
  r += '"';
  return r;
}

namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
// Hands out the shared vector itself, so callers hold LogMutex while they use it.
std::vector<TProcessRecord>& Log() {
  static std::vector<TProcessRecord> log;
  return log;
}

// Gives the first runnable match, or an empty string when there is none. A name with a folder is
// tried in that place alone, without the search path.
std::string FindProgram(const std::string& name, const std::string& searchPath, const std::string& cwd) {
  std::string native = rtl::StringReplace(name, "\\", "/", {rtl::rfReplaceAll});
  auto runnable = [](const std::string& f) { return rtl::FileExists(f) && ::access(f.c_str(), X_OK) == 0; };
  // As on Windows, a program named without an extension is also found as <name>.exe.
  auto find = [&](const std::string& f) -> std::string {
    if (runnable(f)) return f;
    if (rtl::ExtractFileExt(f).empty() && runnable(f + ".exe")) return f + ".exe";
    return {};
  };
  if (native.find('/') != std::string::npos) {
    // A relative name counts from the folder the tool runs in.
    if (native[0] != '/' && !cwd.empty()) native = rtl::IncludeTrailingPathDelimiter(cwd) + native;
    return find(native);
  }
  for (const std::string& dir : rtl::SplitString(searchPath, ":")) {
    if (dir.empty()) continue;
    std::string candidate = find(rtl::IncludeTrailingPathDelimiter(dir) + native);
    if (!candidate.empty()) return candidate;
  }
  return {};
}

// Splits what arrives on one stream into lines.
struct TLineSplitter {
  // The unfinished last line, kept until a later read completes it. A CR waits here too, so a CR
  // LF cut apart by two reads still ends one line.
  std::string Pending;
  template <class F>
  void Feed(const char* data, size_t len, F&& emit) {
    Pending.append(data, len);
    size_t start = 0;
    for (size_t p; (p = Pending.find('\n', start)) != std::string::npos; start = p + 1) {
      size_t end = p;
      if (end > start && Pending[end - 1] == '\r') --end;
      emit(Pending.substr(start, end - start));
    }
    Pending.erase(0, start);
  }
  template <class F>
  void Flush(F&& emit) {
    // A last line without LF is still delivered, while output that ended in LF adds no empty line.
    if (!Pending.empty() && Pending.back() == '\r') Pending.pop_back();
    if (!Pending.empty()) emit(Pending);
    Pending.clear();
  }
};

}  // namespace

TConsoleProcess::TConsoleProcess() : SearchPath(dotnet::ToolSearchPath()) {}

void TConsoleProcess::Run() {
  FState = psNotStarted;
  FExitCode = -1;
  FStartError.clear();
  FProgramFile.clear();
  FOutput.clear();
  FErrors.clear();
  // Copies the state at the moment of the call, so FState and FExitCode must be set before it.
  auto record = [this] {
    std::lock_guard<std::mutex> g(LogMutex());
    Log().push_back({CommandLine, CurrentDirectory.empty() ? rtl::GetCurrentDir() : CurrentDirectory, FState,
                     FExitCode});
  };

  std::vector<std::string> args = SplitCommandLine(CommandLine);
  if (args.empty() || args[0].empty()) {
    FStartError = "No program to run";
    record();
    return;
  }
  if (!CurrentDirectory.empty() && !rtl::DirectoryExists(CurrentDirectory)) {
    FStartError = "The folder " + CurrentDirectory + " does not exist";
    record();
    return;
  }
  FProgramFile = FindProgram(args[0], SearchPath, CurrentDirectory);
  if (FProgramFile.empty()) {
    FStartError = args[0] + " was not found";
    record();
    return;
  }

  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the pipe ends out of the child, apart from the copies dup2 makes as 1 and
  // 2. A stray write end in another process would hold back the end of the stream.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    FStartError = rtl::SysErrorMessage(errno);
    record();
    return;
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    FStartError = rtl::SysErrorMessage(errno);
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    record();
    return;
  }
  // The pointers lead into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&fa, errPipe[1], 2);
  if (!CurrentDirectory.empty()) posix_spawn_file_actions_addchdir_np(&fa, CurrentDirectory.c_str());
  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, FProgramFile.c_str(), &fa, nullptr, argv.data(), environ);
  // The host's own write ends must close after the spawn, or the read loop would not see the
  // streams end.
  posix_spawn_file_actions_destroy(&fa);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (rc != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    FStartError = FProgramFile + ": " + rtl::SysErrorMessage(rc);
    record();
    return;
  }

  TLineSplitter split[2];
  auto emit = [this](bool isError) {
    return [this, isError](const std::string& line) {
      (isError ? FErrors : FOutput).push_back(line);
      if (OnOutputLine) OnOutputLine(line, isError);
    };
  };
  // Both pipes are watched together: reading one to its end first could leave the tool blocked on
  // the other once that is full.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  char buf[4096];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int k = 0; k < 2; ++k) {
      // A hang-up is read as well, since data may still wait in the pipe; a read of 0 marks the
      // real end.
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = ::read(fds[k].fd, buf, sizeof buf);
      if (got > 0) {
        split[k].Feed(buf, static_cast<size_t>(got), emit(k == 1));
      } else if (got == 0 || errno != EINTR) {
        split[k].Flush(emit(k == 1));
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  for (int k = 0; k < 2; ++k)
    if (fds[k].fd >= 0) ::close(fds[k].fd);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A tool killed by signal 9 gives 137.
  FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FState = FExitCode == 0 ? psSucceeded : psFailed;
  record();
}

std::vector<TProcessRecord> ProcessLog() {
  std::lock_guard<std::mutex> g(LogMutex());
  return Log();
}

void ClearProcessLog() {
  std::lock_guard<std::mutex> g(LogMutex());
  Log().clear();
}

// ---- response files

std::vector<std::string> EchoParts(const std::string& text, bool quotesJoin) {
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  for (char c : text) {
    if (c == '\n') continue;
    // The quotes stay in the part: a "b c" gives a and "b c" when joined, else a, "b and c".
    if (c == '"' && quotesJoin) quoted = !quoted;
    if ((c == ' ' || c == '\r') && !quoted) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

void WriteResponseFile(const std::string& fileName, const std::string& text) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // Tested after close, which flushes, so that a late write error is caught too.
  if (!out) throw rtl::EInOutError("Cannot write the response file " + fileName);
}

// For /p/App.idproj and the culture de, the file goes into /p/ with the prefix App.de. before the
// unique part.
std::string NewResponseFileName(const std::string& projectFile, const std::string& culture) {
  std::string base = rtl::ExtractFileName(rtl::ChangeFileExt(projectFile, ""));
  std::string prefix = base + (culture.empty() ? "" : "." + culture) + ".";
  return rtl::CreateUniqueFile(rtl::ExtractFilePath(projectFile), prefix, ".rsp");
}

}  // namespace host
