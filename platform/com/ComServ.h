// Class registration for CoCreateInstance: the stand-in of the system's
// class registry, filled by whoever provides a class (a test's fake, a
// stand-in library), emptied again by it.
#pragma once
#include <functional>
#include "platform/com/Interfaces.h"

namespace com {

// Makes a new object of the class; answers nil when it cannot.
using TClassCreator = std::function<IPtr<IInterface>()>;

// Registers (or replaces) the class; an empty creator unregisters it.
void RegisterComClass(const TGUID& clsid, TClassCreator creator);
void UnregisterComClass(const TGUID& clsid);

// Creates an object of the class and queries it for `iid`:
// REGDB_E_CLASSNOTREG for an unknown class, E_NOINTERFACE when the object
// lacks the interface (obj nil then), E_FAIL when the creator answers nil,
// and the safecall result when the creator raises.
HRESULT CoCreateInstance(const TGUID& clsid, IInterface* outer, const TGUID& iid, void** obj);

// Raises for a failing creation result (OleCheck).
void OleCheckCreate(HRESULT hr);

// The same, raising: EOleSysError/EOleException for a failure.
template <class T>
IPtr<T> CreateComObject(const TGUID& clsid) {
  IPtr<T> r;
  OleCheckCreate(CoCreateInstance(clsid, nullptr, T::IID, r.put()));
  return r;
}

}  // namespace com
