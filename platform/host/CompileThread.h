// The host's background compile: its thread, the event it signals when it
// ends, its cancel flag, the counter that holds background compiles off, and
// the queue of messages that other threads send to the user-interface thread.
//
// A thread that needs the user-interface thread (the background compile
// asking the editor for a buffer, say) sends it a message and waits for it
// to be delivered; the user-interface thread delivers pending messages while
// it waits for something (WaitForSingleObjectOrSentMessage), so the two
// cannot dead-lock.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace host {

enum TWaitResult { wrSignaled, wrSentMessage, wrFailed };
class TSimpleEvent;
// Waits until the event is set or a message is sent to the user-interface
// thread; does not deliver the message (ProcessSentMessages does).
TWaitResult WaitForSingleObjectOrSentMessage(TSimpleEvent& event);

// A manual-reset event. Events share one wake-up with the sent-message
// queue, so that a wait can end on either.
class TSimpleEvent {
public:
  void SetEvent();
  void ResetEvent();
  bool IsSet();
  void WaitFor();

private:
  friend TWaitResult WaitForSingleObjectOrSentMessage(TSimpleEvent& event);
  bool FSet = false;
};


// Sends `message` to the user-interface thread and waits until it ran there.
// From the user-interface thread itself it runs at once.
void SendToMainThread(std::function<void()> message);
// Delivers the messages sent so far (on the user-interface thread).
void ProcessSentMessages();
// Makes the calling thread the user-interface thread (the host program and
// the test host call it once).
void SetMainThread();
bool IsMainThread();

// The running background compile, or nullptr.
class TCompileThread;
extern std::atomic<TCompileThread*> CompileThread;
// Signalled when the background compile ends (reset when one starts).
TSimpleEvent& CompileDoneEvent();
// Raised (set to -1) to make the background compile stop early; the compile
// resets it to 0 when it starts.
extern std::atomic<int> CancelPrepare;
// Background compiles start only while this is 0.
extern int DisableBackgroundCompiling;

// A background compile: `body` runs on a thread of its own. CompileThread
// points at it from the start until the body returned; then the done event
// is set. Destruction waits for the thread.
class TCompileThread {
public:
  explicit TCompileThread(std::function<void()> body);
  ~TCompileThread();
  TCompileThread(const TCompileThread&) = delete;
  TCompileThread& operator=(const TCompileThread&) = delete;
  void WaitFor();

private:
  std::thread FThread;
};

// Starts a background compile unless one runs or they are disabled; answers
// the thread (owned by the caller) or nullptr.
std::unique_ptr<TCompileThread> StartBackgroundCompile(std::function<void()> body);

}  // namespace host
