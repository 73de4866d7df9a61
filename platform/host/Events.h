// Multicast events of the host (the main form's creation and destruction,
// ...): handlers are added and removed by the id Add answers. A handler
// belongs to the package whose registration scope was open when it was
// added and is dropped when that package unloads, so a package that forgets
// to remove its handler is never called after its code is gone.
#pragma once
#include <functional>
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/System.h"

namespace host {

using TEventHandler = std::function<void(rtl::TObject* sender)>;

class TEvent {
public:
  // Adds a handler; answers its id (never 0).
  int Add(TEventHandler handler);
  // Removes the handler of that id; false when it is not there (removed
  // already, or released with its package).
  bool Remove(int id);
  // Calls the handlers in the order they were added. A handler may add or
  // remove handlers: one removed meanwhile is not called, one added is
  // called from the next raise on. What a handler raises passes through.
  void Raise(rtl::TObject* sender = nullptr);
  size_t Count() const { return FHandlers.Count(); }
  void Clear() { FHandlers.Reset(); }

private:
  rtl::TScopedRegistry<TEventHandler> FHandlers;
};

}  // namespace host
