// Multicast events of the host (the main form's creation and destruction,
// ...): handlers are added and removed by the id Add answers. A handler
// belongs to the package whose registration scope was open when it was
// added and is dropped when that package unloads, so a package that forgets
// to remove its handler is never called after its code is gone.
#pragma once
#include <functional>
#include <vector>
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/System.h"

namespace host {

// Handlers are added and removed by the id Add answers and called in the
// order they were added. A handler may add or remove handlers: one removed
// meanwhile is not called, one added is called from the next raise on.
// What a handler raises passes through.
template <class... Args>
class TEventOf {
public:
  using THandler = std::function<void(Args...)>;
  int Add(THandler handler) { return FHandlers.Add(std::move(handler)); }
  bool Remove(int id) { return FHandlers.Remove(id); }
  void Raise(Args... args) {
    std::vector<int> ids;
    for (const auto& e : FHandlers) ids.push_back(e.Id);
    for (int id : ids) {
      THandler* h = FHandlers.Find(id);
      if (!h || !*h) continue;
      // A copy: the handler may remove itself while it runs.
      THandler call = *h;
      call(args...);
    }
  }
  size_t Count() const { return FHandlers.Count(); }
  void Clear() { FHandlers.Reset(); }

private:
  rtl::TScopedRegistry<THandler> FHandlers;
};

using TEventHandler = std::function<void(rtl::TObject* sender)>;

// An event whose handlers get the sender only.
class TEvent : public TEventOf<rtl::TObject*> {
public:
  void Raise(rtl::TObject* sender = nullptr) { TEventOf::Raise(sender); }
};

}  // namespace host
