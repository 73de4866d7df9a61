/*
 * Runs a compile on its own thread and lets other threads hand work to the main thread and wait
 * for it. One mutex and one condition variable serve both the event flags and the message queue,
 * so a single wait can end on either. SetMainThread must come first, because SendToMainThread
 * compares thread ids to choose between a direct call and the queue.
 */
#include "platform/host/CompileThread.h"
#include <condition_variable>
#include <deque>
#include <mutex>

namespace host {
namespace {

std::mutex& SyncMutex() {
  static std::mutex m;
  return m;
}
std::condition_variable& SyncCond() {
  static std::condition_variable c;
  return c;
}

struct TSentMessage {
  std::function<void()> Body;
  bool Done = false;
};
std::deque<TSentMessage*>& Queue() {
  static std::deque<TSentMessage*> q;
  return q;
}

std::atomic<std::thread::id>& MainThreadId() {
  static std::atomic<std::thread::id> id{};
  return id;
}

}  // namespace

std::atomic<TCompileThread*> CompileThread{nullptr};
std::atomic<int> CancelPrepare{0};
int DisableBackgroundCompiling = 0;

void TSimpleEvent::SetEvent() {
  {
    std::lock_guard<std::mutex> g(SyncMutex());
    FSet = true;
  }
  SyncCond().notify_all();
}

void TSimpleEvent::ResetEvent() {
  std::lock_guard<std::mutex> g(SyncMutex());
  FSet = false;
}

bool TSimpleEvent::IsSet() {
  std::lock_guard<std::mutex> g(SyncMutex());
  return FSet;
}

void TSimpleEvent::WaitFor() {
  std::unique_lock<std::mutex> g(SyncMutex());
  SyncCond().wait(g, [this] { return FSet; });
}

TSimpleEvent& CompileDoneEvent() {
  static TSimpleEvent e;
  return e;
}

void SetMainThread() { MainThreadId() = std::this_thread::get_id(); }
bool IsMainThread() { return MainThreadId().load() == std::this_thread::get_id(); }

void SendToMainThread(std::function<void()> body) {
  if (IsMainThread()) {
    body();
    return;
  }
  // The queue holds a pointer into this stack frame, which stays valid because the sender blocks
  // until Done is set.
  TSentMessage msg{std::move(body)};
  std::unique_lock<std::mutex> g(SyncMutex());
  Queue().push_back(&msg);
  SyncCond().notify_all();
  SyncCond().wait(g, [&] { return msg.Done; });
}

void ProcessSentMessages() {
  for (;;) {
    TSentMessage* msg;
    {
      std::lock_guard<std::mutex> g(SyncMutex());
      if (Queue().empty()) return;
      msg = Queue().front();
      Queue().pop_front();
    }
    // Runs without the mutex, so the body may set events or send messages itself.
    msg->Body();
    {
      std::lock_guard<std::mutex> g(SyncMutex());
      msg->Done = true;
    }
    // The sender may already have returned, so msg must not be touched from here on.
    SyncCond().notify_all();
  }
}

TWaitResult WaitForSingleObjectOrSentMessage(TSimpleEvent& event) {
  std::unique_lock<std::mutex> g(SyncMutex());
  // The event's flag is read under the same mutex that SetEvent takes.
  SyncCond().wait(g, [&] { return event.FSet || !Queue().empty(); });
  // The event wins when both are ready; the messages stay queued.
  return event.FSet ? wrSignaled : wrSentMessage;
}

TCompileThread::TCompileThread(std::function<void()> body) {
  // Reset before the thread starts; otherwise a quick body could signal first and the signal would
  // be lost.
  CompileDoneEvent().ResetEvent();
  CancelPrepare = 0;
  CompileThread = this;
  FThread = std::thread([this, body = std::move(body)] {
    try {
      body();
    } catch (...) {
      // A failed background compile only ends early.
    }
    TCompileThread* self = this;
    // Cleared before the event is set, so a woken waiter no longer sees this compile as running.
    // The exchange leaves a pointer to another compile alone.
    CompileThread.compare_exchange_strong(self, nullptr);
    CompileDoneEvent().SetEvent();
  });
}

TCompileThread::~TCompileThread() {
  WaitFor();
  TCompileThread* self = this;
  CompileThread.compare_exchange_strong(self, nullptr);
}

void TCompileThread::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

std::unique_ptr<TCompileThread> StartBackgroundCompile(std::function<void()> body) {
  if (CompileThread.load() || DisableBackgroundCompiling > 0) return nullptr;
  return std::make_unique<TCompileThread>(std::move(body));
}

}  // namespace host
