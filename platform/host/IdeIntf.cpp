/*
 * Holds the main form's two events, each made on first use, and raises them with vcl::Application
 * as the argument.
 */
#include "platform/host/IdeIntf.h"
#include "platform/vcl/Forms.h"

namespace host {

TEvent& MainFormCreated() {
  static TEvent event;
  return event;
}

TEvent& MainFormDestroyed() {
  static TEvent event;
  return event;
}

void RaiseMainFormCreated() { MainFormCreated().Raise(vcl::Application); }

void RaiseMainFormDestroyed() { MainFormDestroyed().Raise(vcl::Application); }

}  // namespace host
