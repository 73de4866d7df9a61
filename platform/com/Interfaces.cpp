#include "platform/com/Interfaces.h"
#include <algorithm>

namespace com::detail {

namespace {
// The objects forwarding a query on this thread, innermost last.
std::vector<const void*>& ForwardingObjects() {
  thread_local std::vector<const void*> objects;
  return objects;
}
}  // namespace

bool EnterForwarding(const void* self) {
  auto& objects = ForwardingObjects();
  if (std::find(objects.begin(), objects.end(), self) != objects.end()) return false;
  objects.push_back(self);
  return true;
}

void LeaveForwarding(const void* self) {
  auto& objects = ForwardingObjects();
  auto it = std::find(objects.begin(), objects.end(), self);
  if (it != objects.end()) objects.erase(it);
}

}  // namespace com::detail
