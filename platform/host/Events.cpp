#include "platform/host/Events.h"
#include <vector>

namespace host {

int TEvent::Add(TEventHandler handler) { return FHandlers.Add(std::move(handler)); }

bool TEvent::Remove(int id) { return FHandlers.Remove(id); }

void TEvent::Raise(rtl::TObject* sender) {
  std::vector<int> ids;
  for (const auto& e : FHandlers) ids.push_back(e.Id);
  for (int id : ids) {
    TEventHandler* h = FHandlers.Find(id);
    if (!h || !*h) continue;
    // A copy: the handler may remove itself while it runs.
    TEventHandler call = *h;
    call(sender);
  }
}

}  // namespace host
