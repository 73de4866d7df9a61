// The host's main-form events. A package adds its handlers from its
// registration procedures (the host's main form does not exist yet then);
// idehost raises MainFormCreated once every package is registered, and
// MainFormDestroyed before it unloads them. Tests raise them through the
// same functions.
#pragma once
#include "platform/host/Events.h"

namespace host {

TEvent& MainFormCreated();
TEvent& MainFormDestroyed();

// Raises the event with the application as the sender.
void RaiseMainFormCreated();
void RaiseMainFormDestroyed();

}  // namespace host
