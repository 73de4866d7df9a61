// The host's window messages: a message sent to a window is handled at
// once; a posted one waits in the queue until the host pumps it
// (ProcessMessages, which idehost and tests call). Windows are the handle
// ids of the widget layer (Widgets.h); a message for a window that is gone
// is dropped. Every message is recorded.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace host {

using HWND = int32_t;  // 0 is no window

struct TMessage {
  HWND Window = 0;
  uint32_t Msg = 0;
  int64_t WParam = 0;
  int64_t LParam = 0;
  bool Posted = false;
};

using TWindowProc = std::function<int64_t(const TMessage& message)>;

class TMessageQueue {
public:
  // The window's handler (replacing an earlier one).
  void SetWindowProc(HWND window, TWindowProc proc);
  void RemoveWindow(HWND window);
  bool HasWindow(HWND window) const { return FWindows.count(window) != 0; }
  // Handles the message now; 0 for a window without a handler.
  int64_t SendMessage(HWND window, uint32_t msg, int64_t wParam = 0, int64_t lParam = 0);
  // Queues the message; false for a window without a handler.
  bool PostMessage(HWND window, uint32_t msg, int64_t wParam = 0, int64_t lParam = 0);
  // Handles what is queued, in order, also what handlers post meanwhile;
  // answers how many it handled.
  size_t ProcessMessages();
  size_t Pending() const { return FQueue.size(); }
  // Every message sent or posted, in the order it was handled.
  std::vector<TMessage> Handled;
  void Clear();

private:
  std::map<HWND, TWindowProc> FWindows;
  std::deque<TMessage> FQueue;
};

TMessageQueue& MessageQueue();

}  // namespace host
