// Ids for pointer-sized values that cross a contract as 32-bit integers
// (window handles, object references, bitmap handles): the table hands out
// a small positive id per object and finds the object again by it, so a
// 64-bit pointer is never truncated and a stale id finds nothing.
#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace com {

using THandleId = int32_t;

class THandleTable {
public:
  // The id of the object, made on first use; 0 for nil.
  THandleId IdOf(const void* object);
  // The object of an id, nil for 0 or an id that was removed.
  void* Find(THandleId id) const;
  // Forgets the object (its id is never handed out again).
  void Remove(const void* object);
  bool Contains(const void* object) const;

private:
  mutable std::mutex FLock;
  std::unordered_map<const void*, THandleId> FIds;
  std::unordered_map<THandleId, const void*> FObjects;
  THandleId FNext = 1;
};

// The process's one table.
THandleTable& Handles();

}  // namespace com
