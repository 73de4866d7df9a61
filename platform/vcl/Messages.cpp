/*
 * Delivers messages to window procedures, either at once through SendMessage or later through a
 * first-in, first-out queue that PumpPostedMessages empties. One static TMessageQueue holds the
 * procedures and the queue, and is itself a component so that the windows' free notifications
 * reach it. A window needs a procedure before it can be posted to, and losing it drops what was
 * still waiting.
 */
#include "platform/vcl/Messages.h"
#include <deque>
#include <map>

namespace vcl {

namespace {

// Watches the windows so that a freed one loses its procedure and its queue.
class TMessageQueue : public TComponent {
public:
  TMessageQueue() : TComponent(nullptr) {}
  ~TMessageQueue() override {
    // Windows still registered may outlive the queue and must not notify it afterwards.
    for (auto& [w, p] : Procs) RemoveFreeNotification(w);
  }
  struct TPosted {
    TComponent* Window;
    TMessage Message;
  };
  std::map<TComponent*, TWndMethod> Procs;
  std::deque<TPosted> Queue;

protected:
  void Notification(TComponent* c, TOperation op) override {
    if (op != opRemove) return;
    Procs.erase(c);
    for (auto it = Queue.begin(); it != Queue.end();)
      it = it->Window == c ? Queue.erase(it) : it + 1;
  }
};

TMessageQueue& Queue() {
  static TMessageQueue q;
  return q;
}

}  // namespace

void SetWindowProc(TComponent* window, TWndMethod proc) {
  if (!window) return;
  TMessageQueue& q = Queue();
  if (proc) {
    // Asked for once per window, so replacing a procedure does not register a second time.
    if (!q.Procs.count(window)) q.FreeNotification(window);
    q.Procs[window] = std::move(proc);
  } else if (q.Procs.erase(window)) {
    q.RemoveFreeNotification(window);
    for (auto it = q.Queue.begin(); it != q.Queue.end();)
      it = it->Window == window ? q.Queue.erase(it) : it + 1;
  }
}

bool PostMessage(TComponent* window, unsigned msg, intptr_t wParam, intptr_t lParam) {
  TMessageQueue& q = Queue();
  if (!window || !q.Procs.count(window)) return false;
  q.Queue.push_back({window, TMessage{msg, wParam, lParam, 0}});
  return true;
}

intptr_t SendMessage(TComponent* window, unsigned msg, intptr_t wParam, intptr_t lParam) {
  TMessageQueue& q = Queue();
  auto it = q.Procs.find(window);
  if (it == q.Procs.end()) return 0;
  TMessage m{msg, wParam, lParam, 0};
  TWndMethod proc = it->second;  // the handler may replace it
  proc(m);
  return m.Result;
}

int PumpPostedMessages() {
  TMessageQueue& q = Queue();
  int handled = 0;
  // A handler that keeps posting to itself must not hang the host.
  constexpr int MaxPerPump = 100000;
  while (!q.Queue.empty() && handled < MaxPerPump) {
    TMessageQueue::TPosted p = q.Queue.front();
    // Taken off before the handler runs, since the handler may post more or free a window, and
    // both change the queue.
    q.Queue.pop_front();
    auto it = q.Procs.find(p.Window);
    if (it == q.Procs.end()) continue;
    TWndMethod proc = it->second;
    ++handled;
    DispatchEvent([&] { proc(p.Message); });
  }
  return handled;
}

size_t PostedMessageCount() { return Queue().Queue.size(); }

}  // namespace vcl
