/*
 * Dispatches window messages to the handler registered for each handle. SendMessage runs the
 * handler at once, while PostMessage queues the message for ProcessMessages. Either way the
 * message enters Handled just before its handler runs, so messages sent from inside a handler
 * follow the one that caused them.
 */
#include "platform/host/MessageQueue.h"

namespace host {

void TMessageQueue::SetWindowProc(HWND window, TWindowProc proc) {
  if (window) FWindows[window] = std::move(proc);
}

void TMessageQueue::RemoveWindow(HWND window) { FWindows.erase(window); }

int64_t TMessageQueue::SendMessage(HWND window, uint32_t msg, int64_t wParam, int64_t lParam) {
  auto it = FWindows.find(window);
  if (it == FWindows.end()) return 0;
  TMessage m{window, msg, wParam, lParam, false};
  Handled.push_back(m);
  TWindowProc proc = it->second;  // the handler may remove its window
  return proc ? proc(m) : 0;
}

bool TMessageQueue::PostMessage(HWND window, uint32_t msg, int64_t wParam, int64_t lParam) {
  if (!HasWindow(window)) return false;
  FQueue.push_back({window, msg, wParam, lParam, true});
  return true;
}

size_t TMessageQueue::ProcessMessages() {
  size_t n = 0;
  while (!FQueue.empty()) {
    TMessage m = FQueue.front();
    // Taken off the queue before the handler runs, so a handler that pumps again does not meet the
    // same message twice.
    FQueue.pop_front();
    auto it = FWindows.find(m.Window);
    if (it == FWindows.end()) continue;  // the window went meanwhile
    Handled.push_back(m);
    TWindowProc proc = it->second;
    if (proc) proc(m);
    ++n;
  }
  return n;
}

void TMessageQueue::Clear() {
  FWindows.clear();
  FQueue.clear();
  Handled.clear();
}

TMessageQueue& MessageQueue() {
  static TMessageQueue queue;
  return queue;
}

}  // namespace host
