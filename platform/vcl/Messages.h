// Window messages: a control (or form) that takes messages sets its window
// procedure; messages posted to it wait in the application's queue until it
// is pumped (Application->ProcessMessages, and whenever the UI driver is idle
// before and after a person's step), oldest first; sent messages are handled
// at once. Messages for a component freed meanwhile are dropped.
#pragma once
#include <cstdint>
#include <functional>
#include "platform/vcl/Controls.h"

namespace vcl {

// The first message number free for a control's own use.
constexpr unsigned WM_USER = 0x0400;

struct TMessage {
  unsigned Msg = 0;
  intptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

using TWndMethod = std::function<void(TMessage& message)>;

// Sets (or, with an empty method, removes) the window's procedure.
void SetWindowProc(TComponent* window, TWndMethod proc);
// Queues the message; false when the window takes no messages.
bool PostMessage(TComponent* window, unsigned msg, intptr_t wParam, intptr_t lParam);
// Handles the message now; answers its result (0 when the window takes none).
intptr_t SendMessage(TComponent* window, unsigned msg, intptr_t wParam, intptr_t lParam);
// Handles what is queued, including what those handlers post; answers how
// many messages were handled. A handler's exception goes to the default
// handler, as from the message loop.
int PumpPostedMessages();
// How many messages wait.
size_t PostedMessageCount();

}  // namespace vcl
