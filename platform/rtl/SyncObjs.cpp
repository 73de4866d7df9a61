/*
 * Implements an event as a flag under a mutex: setting it wakes waiters, and a wait checks the
 * flag first, so an earlier set is not lost.
 */
#include "platform/rtl/SyncObjs.h"

#include <chrono>

namespace rtl {

void TEvent::SetEvent() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FSignaled = true;
  }
  if (FManualReset)
    FCond.notify_all();
  else
    FCond.notify_one();
}

void TEvent::ResetEvent() {
  std::lock_guard<std::mutex> lock(FMutex);
  FSignaled = false;
}

TWaitResult TEvent::WaitFor(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(FMutex);
  auto ready = [this] { return FSignaled; };
  if (timeoutMs == INFINITE)
    FCond.wait(lock, ready);
  else if (!FCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
    return wrTimeout;
  // Cleared under the lock, so one set releases one waiter.
  if (!FManualReset) FSignaled = false;
  return wrSignaled;
}

}  // namespace rtl
