// Synchronisation objects of the class library.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include "platform/rtl/System.h"

namespace rtl {

// Re-entrant: the owning thread may enter again, and leaves as often.
class TCriticalSection : public TObject {
public:
  void Enter() { FMutex.lock(); }
  void Leave() { FMutex.unlock(); }
  bool TryEnter() { return FMutex.try_lock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }

private:
  std::recursive_mutex FMutex;
};

// Holds a critical section for the lifetime of a scope.
class TCriticalSectionLock {
public:
  explicit TCriticalSectionLock(TCriticalSection& cs) : FCs(cs) { FCs.Enter(); }
  ~TCriticalSectionLock() { FCs.Leave(); }
  TCriticalSectionLock(const TCriticalSectionLock&) = delete;
  TCriticalSectionLock& operator=(const TCriticalSectionLock&) = delete;

private:
  TCriticalSection& FCs;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };
inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;

// A waitable event; a manual-reset one stays set until ResetEvent.
class TEvent : public TObject {
public:
  explicit TEvent(bool manualReset = true, bool initialState = false)
      : FManualReset(manualReset), FSignaled(initialState) {}
  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(uint32_t timeoutMs = INFINITE);

private:
  std::mutex FMutex;
  std::condition_variable FCond;
  bool FManualReset;
  bool FSignaled;
};

class TSimpleEvent : public TEvent {
public:
  TSimpleEvent() : TEvent(true, false) {}
};

}  // namespace rtl
