#include "svcdesign/engine/WSDLModelIntf.h"
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace svcdesign {

namespace {

std::atomic<uint64_t> gShapeChanges{0};

// What UnwindType found, per type, while no type changed: a chain of
// thousands of aliases is walked once, not once per alias in it.
struct TUnwound {
  uint64_t Changes = ~uint64_t{0};
  std::unordered_map<IWSDLType*, IWSDLType*> Found;
};

}  // namespace

void NoteTypeShapeChange() { gShapeChanges.fetch_add(1, std::memory_order_relaxed); }

IPtr<IWSDLType> UnwindType(const IPtr<IWSDLType>& Type, bool OnlyToClass) {
  if (!Type) return Type;
  if (OnlyToClass) {
    if (Type->GetDataKind() == wtAlias) {
      IPtr<IWSDLType> Base = Type->GetBaseType();
      if (Base && Base->GetDataKind() == wtClass) return Base;
    }
    return Type;
  }
  if (Type->GetDataKind() != wtAlias) return Type;
  thread_local TUnwound Memo;
  if (const uint64_t Now = gShapeChanges.load(std::memory_order_relaxed); Memo.Changes != Now) {
    Memo.Found.clear();
    Memo.Changes = Now;
  }
  if (auto it = Memo.Found.find(Type.get()); it != Memo.Found.end()) return IPtr<IWSDLType>(it->second);
  // Follow base types while the type is an alias. Schemas from outside can
  // make aliases refer to each other in a ring: stop at the first revisit.
  std::vector<IWSDLType*> Path;
  std::unordered_map<IWSDLType*, size_t> Seen;
  IWSDLType* Cur = Type.get();
  IWSDLType* Known = nullptr;  // what a remembered type on the way led to
  bool Ring = false;
  while (Cur->GetDataKind() == wtAlias) {
    if (Seen.count(Cur)) {
      Ring = true;
      break;
    }
    if (Cur != Type.get())
      if (auto it = Memo.Found.find(Cur); it != Memo.Found.end()) {
        Known = it->second;
        break;
      }
    Seen.emplace(Cur, Path.size());
    Path.push_back(Cur);
    IWSDLType* Base = Cur->GetBaseType().get();
    if (!Base) break;
    Cur = Base;
  }
  IWSDLType* Result = Known ? Known : Cur;
  // From a type in the ring the walk comes back to that type itself; from a
  // type before it, to where the ring begins.
  const size_t RingStart = Ring ? Seen[Cur] : Path.size();
  for (size_t i = 0; i < Path.size(); ++i) Memo.Found[Path[i]] = i < RingStart ? Result : Path[i];
  return IPtr<IWSDLType>(Memo.Found[Type.get()]);
}

}  // namespace svcdesign
