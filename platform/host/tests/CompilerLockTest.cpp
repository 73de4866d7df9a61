/*
 * Checks the compiler lock's nesting across two threads, then a background compile that sends
 * calls to the thread waiting for it. The first test works by lock depth, the second by a wait
 * loop that runs sent calls until the done event ends it.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "platform/host/CompileThread.h"
#include "platform/host/CompilerLock.h"

namespace {

TEST(CompilerLock, IsRecursiveAndSerialisesThreads) {
  {
    host::TCompilerLockGuard outer;
    host::TCompilerLockGuard inner;
    EXPECT_EQ(host::CompilerLockDepth(), 2);
    std::atomic<int> otherDepth{-1};
    std::atomic<bool> otherGotIt{false};
    std::thread t([&] {
      // Read before taking the lock: 0 here while the main thread may hold 2 shows that depth is
      // counted per thread.
      otherDepth = host::CompilerLockDepth();
      host::TCompilerLockGuard g;
      otherGotIt = true;
    });
    // The other thread cannot pass while this one holds the lock.
    EXPECT_FALSE(otherGotIt);
    host::UnLock();
    host::Lock();
    EXPECT_EQ(host::CompilerLockDepth(), 2);
    // Depth must fall from 2 to 0 before the join, or the other thread would wait for the lock and
    // the join would hang.
    host::UnLock();
    host::UnLock();
    t.join();
    // Takes back the two levels which the inner and outer guards will release at the end of the
    // block.
    host::Lock();
    host::Lock();
    EXPECT_TRUE(otherGotIt);
    EXPECT_EQ(otherDepth, 0);
  }
  EXPECT_EQ(host::CompilerLockCount(), 0);
  host::UnLock();  // unbalanced: ignored
  EXPECT_EQ(host::CompilerLockDepth(), 0);
  {
    host::TFileCacheBracket a;
    host::TFileCacheBracket b;
    EXPECT_EQ(host::FileCacheUpdateDepth(), 2);
  }
  host::EndFileCacheUpdates();
  EXPECT_EQ(host::FileCacheUpdateDepth(), 0);
}

TEST(CompileThread, TheUserInterfaceThreadDeliversSentMessagesWhileItWaits) {
  host::SetMainThread();
  int delivered = 0;
  std::unique_ptr<host::TCompileThread> t = host::StartBackgroundCompile([&] {
    host::SendToMainThread([&] { ++delivered; });
    host::SendToMainThread([&] { ++delivered; });
  });
  ASSERT_TRUE(t);
  // Only one background compile at a time.
  EXPECT_FALSE(host::StartBackgroundCompile([] {}));
  int woken = 0;
  for (;;) {
    host::TWaitResult r = host::WaitForSingleObjectOrSentMessage(host::CompileDoneEvent());
    if (r != host::wrSentMessage) break;
    ++woken;
    host::ProcessSentMessages();
  }
  t->WaitFor();
  EXPECT_EQ(delivered, 2);
  // One wake may serve both sent calls, so the test asks for at least one, not two.
  EXPECT_GE(woken, 1);
  EXPECT_EQ(host::CompileThread.load(), nullptr);
  EXPECT_TRUE(host::CompileDoneEvent().IsSet());
  t.reset();

  host::DisableBackgroundCompiling = 1;
  EXPECT_FALSE(host::StartBackgroundCompile([] {}));
  host::DisableBackgroundCompiling = 0;
}

}  // namespace
