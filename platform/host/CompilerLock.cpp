#include "platform/host/CompilerLock.h"
#include <mutex>

namespace host {
namespace {
std::recursive_mutex& CompilerMutex() {
  static std::recursive_mutex m;
  return m;
}
thread_local int tDepth = 0;
std::atomic<int> gCount{0};
std::atomic<int> gCacheDepth{0};
}  // namespace

std::atomic<bool> CompilerKibbitzing{false};

void Lock() {
  CompilerMutex().lock();
  ++tDepth;
  ++gCount;
}

void UnLock() {
  // An unbalanced UnLock is a bug of the caller; ignore it rather than
  // release a mutex this thread does not hold.
  if (tDepth == 0) return;
  --tDepth;
  --gCount;
  CompilerMutex().unlock();
}

int CompilerLockDepth() { return tDepth; }
int CompilerLockCount() { return gCount.load(); }

void BeginFileCacheUpdates() { ++gCacheDepth; }
void EndFileCacheUpdates() {
  int d = gCacheDepth.load();
  while (d > 0 && !gCacheDepth.compare_exchange_weak(d, d - 1)) {
  }
}
int FileCacheUpdateDepth() { return gCacheDepth.load(); }

}  // namespace host
