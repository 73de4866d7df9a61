// Runs a program for a test: no shell in between, its output captured in
// memory files (so neither stream can fill a pipe and stall the child), safe
// to call from several threads at once.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct TRunResult {
  bool Started = false;
  int Status = -1;  // the exit code; 128 + the signal when the child was killed
  std::string Out;  // standard output, and standard error too when merged
  std::string Err;
};

struct TRunOptions {
  std::string WorkDir;               // "" keeps the caller's folder
  std::string Input = "/dev/null";   // standard input
  bool MergeErr = false;             // standard error into Out
};

namespace detail {
inline std::string ReadBack(int fd) {
  std::string text;
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) < 0) return text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) text.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  return text;
}
}  // namespace detail

// argv[0] is a path, or a name looked up on PATH.
inline TRunResult RunProgram(const std::vector<std::string>& argv, const TRunOptions& opts = {}) {
  TRunResult r;
  if (argv.empty()) return r;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int out = ::memfd_create("run-out", MFD_CLOEXEC);
  const int err = opts.MergeErr ? out : ::memfd_create("run-err", MFD_CLOEXEC);
  if (out >= 0 && err >= 0) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, opts.Input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out, 1);
    posix_spawn_file_actions_adddup2(&fa, err, 2);
    if (!opts.WorkDir.empty()) posix_spawn_file_actions_addchdir_np(&fa, opts.WorkDir.c_str());
    pid_t pid = 0;
    // glibc reports a program that cannot be executed here, not as exit code 127
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) == 0) {
      r.Started = true;
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      r.Out = detail::ReadBack(out);
      if (!opts.MergeErr) r.Err = detail::ReadBack(err);
    }
    posix_spawn_file_actions_destroy(&fa);
  }
  if (err >= 0 && err != out) ::close(err);
  if (out >= 0) ::close(out);
  return r;
}

}  // namespace testsupport
