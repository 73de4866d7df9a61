// The host's global compiler lock and its file-cache update bracket.
//
// Every call into the managed compiler library that reads or changes its
// state is made under the lock; the background compile thread takes the same
// lock. The lock is recursive: a compile takes it and the compiler base, inside,
// takes it again. The file-cache bracket marks that the editor buffers the
// compiler reads must not change underneath it; it nests. Both are released
// in a finally block (use the guards) so that an exception leaves them
// balanced. CompilerKibbitzing tells the host that code insight compiles.
#pragma once
#include <atomic>

namespace host {

void Lock();
void UnLock();
// How often the calling thread holds the lock (0: not at all).
int CompilerLockDepth();
// How often any thread holds it (tests check that it balances).
int CompilerLockCount();

void BeginFileCacheUpdates();
void EndFileCacheUpdates();
int FileCacheUpdateDepth();

// True while code insight runs a compile.
extern std::atomic<bool> CompilerKibbitzing;

struct TCompilerLockGuard {
  TCompilerLockGuard() { Lock(); }
  ~TCompilerLockGuard() { UnLock(); }
  TCompilerLockGuard(const TCompilerLockGuard&) = delete;
  TCompilerLockGuard& operator=(const TCompilerLockGuard&) = delete;
};

struct TFileCacheBracket {
  TFileCacheBracket() { BeginFileCacheUpdates(); }
  ~TFileCacheBracket() { EndFileCacheUpdates(); }
  TFileCacheBracket(const TFileCacheBracket&) = delete;
  TFileCacheBracket& operator=(const TFileCacheBracket&) = delete;
};

}  // namespace host
