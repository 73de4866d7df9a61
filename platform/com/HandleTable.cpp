/*
 * Hands out ids by keeping two maps in step under one lock, object to id and id to object, and by
 * counting up so that a removed id is not used again.
 */
#include "platform/com/HandleTable.h"
#include <stdexcept>

namespace com {

THandleId THandleTable::IdOf(const void* object) {
  if (!object) return 0;
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FIds.find(object);
  if (it != FIds.end()) return it->second;
  // INT32_MAX itself is not handed out, because stepping FNext past it would overflow a signed
  // integer.
  if (FNext == INT32_MAX) throw std::overflow_error("The handle table is full");
  THandleId id = FNext++;
  FIds.emplace(object, id);
  FObjects.emplace(id, object);
  return id;
}

void* THandleTable::Find(THandleId id) const {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FObjects.find(id);
  return it == FObjects.end() ? nullptr : const_cast<void*>(it->second);
}

void THandleTable::Remove(const void* object) {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FIds.find(object);
  if (it == FIds.end()) return;
  FObjects.erase(it->second);
  FIds.erase(it);
}

bool THandleTable::Contains(const void* object) const {
  std::lock_guard<std::mutex> guard(FLock);
  return FIds.count(object) != 0;
}

THandleTable& Handles() {
  static THandleTable t;
  return t;
}

}  // namespace com
