#include "platform/com/ComServ.h"
#include <mutex>
#include <vector>
#include "platform/com/ComObj.h"

namespace com {

namespace {
struct TEntry {
  TGUID Clsid;
  TClassCreator Creator;
};
std::mutex gLock;
std::vector<TEntry>& Classes() {
  static std::vector<TEntry> classes;
  return classes;
}
}  // namespace

void RegisterComClass(const TGUID& clsid, TClassCreator creator) {
  if (!creator) return UnregisterComClass(clsid);
  std::lock_guard<std::mutex> g(gLock);
  for (TEntry& e : Classes())
    if (e.Clsid == clsid) {
      e.Creator = std::move(creator);
      return;
    }
  Classes().push_back({clsid, std::move(creator)});
}

void UnregisterComClass(const TGUID& clsid) {
  std::lock_guard<std::mutex> g(gLock);
  auto& c = Classes();
  for (auto it = c.begin(); it != c.end(); ++it)
    if (it->Clsid == clsid) {
      c.erase(it);
      return;
    }
}

HRESULT CoCreateInstance(const TGUID& clsid, IInterface* outer, const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  TClassCreator creator;
  {
    std::lock_guard<std::mutex> g(gLock);
    for (const TEntry& e : Classes())
      if (e.Clsid == clsid) creator = e.Creator;
  }
  if (!creator) return REGDB_E_CLASSNOTREG;
  IPtr<IInterface> made;
  HRESULT hr = SafeCall([&] { made = creator(); });
  if (Failed(hr)) return hr;
  if (!made) return E_FAIL;
  hr = made->QueryInterface(iid, obj);
  if (hr != S_OK) *obj = nullptr;
  return hr;
}

void OleCheckCreate(HRESULT hr) { OleCheck(hr); }

}  // namespace com
