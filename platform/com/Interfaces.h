// Reference-counted, GUID-identified interfaces in the host's model.
//
// An interface is a struct deriving from IInterface (or another interface,
// named as `Base`) with pure virtual methods and a `static constexpr TGUID IID`.
// A class answers queries for the interfaces it lists in TInterfaced<...>.
#pragma once
#include <atomic>
#include <cstdint>
#include <utility>
#include <type_traits>
#include <tuple>
#include <vector>
#include "platform/rtl/System.h"
#include "platform/com/HResult.h"

namespace com {

using rtl::TGUID;

struct IInterface {
  static constexpr TGUID IID = rtl::MakeGUID("{00000000-0000-0000-C000-000000000046}");
  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  ~IInterface() = default;
};

// Holds one reference to an interface.
template <class T>
class IPtr {
public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  IPtr(T* p) : FPtr(p) {
    if (FPtr) FPtr->AddRef();
  }
  IPtr(const IPtr& o) : IPtr(o.FPtr) {}
  IPtr(IPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  IPtr(const IPtr<U>& o) : IPtr(static_cast<T*>(o.get())) {}
  ~IPtr() { reset(); }

  IPtr& operator=(const IPtr& o) {
    IPtr(o).swap(*this);
    return *this;
  }
  IPtr& operator=(IPtr&& o) noexcept {
    IPtr(std::move(o)).swap(*this);
    return *this;
  }
  IPtr& operator=(T* p) {
    IPtr(p).swap(*this);
    return *this;
  }
  IPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  void reset() {
    if (T* p = std::exchange(FPtr, nullptr)) p->Release();
  }
  void swap(IPtr& o) noexcept { std::swap(FPtr, o.FPtr); }
  T* get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  T& operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  // For out parameters that receive an already added reference.
  void** put() {
    reset();
    return reinterpret_cast<void**>(&FPtr);
  }
  // The same, typed, for out parameters of contract methods (T**).
  T** out() {
    reset();
    return &FPtr;
  }
  // Takes over a reference without adding one.
  static IPtr Attach(T* p) {
    IPtr r;
    r.FPtr = p;
    return r;
  }
  T* Detach() { return std::exchange(FPtr, nullptr); }

  friend bool operator==(const IPtr& a, const IPtr& b) { return a.FPtr == b.FPtr; }
  friend bool operator==(const IPtr& a, std::nullptr_t) { return a.FPtr == nullptr; }

private:
  T* FPtr = nullptr;
};

// The interface query: true and `out` set when `obj` answers T.
template <class T, class S>
bool Supports(S* obj, IPtr<T>& out) {
  out.reset();
  if (!obj) return false;
  void* p = nullptr;
  if (obj->QueryInterface(T::IID, &p) != S_OK || !p) return false;
  out = IPtr<T>::Attach(static_cast<T*>(p));
  return true;
}
template <class T, class S>
bool Supports(const IPtr<S>& obj, IPtr<T>& out) {
  return Supports(obj.get(), out);
}
template <class S>
bool Supports(S* obj, const TGUID& iid) {
  if (!obj) return false;
  void* p = nullptr;
  if (obj->QueryInterface(iid, &p) != S_OK || !p) return false;
  static_cast<IInterface*>(p)->Release();
  return true;
}
template <class S>
bool Supports(const IPtr<S>& obj, const TGUID& iid) {
  return Supports(obj.get(), iid);
}
// The query as an expression; empty when the object does not answer T.
template <class T, class S>
IPtr<T> QueryIntf(S* obj) {
  IPtr<T> r;
  Supports(obj, r);
  return r;
}
template <class T, class S>
IPtr<T> QueryIntf(const IPtr<S>& obj) {
  return QueryIntf<T>(obj.get());
}

namespace detail {
template <class I>
concept HasBase = requires { typename I::Base; };

// Finds `iid` in I or its chain of bases; returns the pointer as that interface.
template <class I>
void* FindInChain(I* p, const TGUID& iid) {
  if (iid == I::IID) return static_cast<void*>(p);
  if constexpr (HasBase<I>) {
    return FindInChain<typename I::Base>(static_cast<typename I::Base*>(p), iid);
  } else {
    return nullptr;
  }
}
}  // namespace detail

// The reference-counted root: created with no references, freed on the last Release.
class TInterfacedObject : public rtl::TObject {
public:
  uint32_t RefCount() const { return FRefCount.load(); }

protected:
  uint32_t DoAddRef() { return ++FRefCount; }
  uint32_t DoRelease() {
    uint32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
  }
  // Called for an interface the class does not list; override to forward
  // queries to an inner or outer object.
  virtual HRESULT QueryUnknownInterface(const TGUID& /*iid*/, void** obj) {
    *obj = nullptr;
    return E_NOINTERFACE;
  }

private:
  std::atomic<uint32_t> FRefCount{0};
};

// A class implementing the listed interfaces (and their bases).
template <class... Intfs>
class TInterfaced : public TInterfacedObject, public Intfs... {
public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (!obj) return E_POINTER;
    void* p = FindOwnInterface(iid);
    if (!p) return QueryUnknownInterface(iid, obj);
    *obj = p;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return DoAddRef(); }
  uint32_t Release() override { return DoRelease(); }

  // This object as its first interface's IInterface.
  IInterface* AsInterface() { return static_cast<IInterface*>(static_cast<FirstIntf*>(this)); }

protected:
  // Answers only the listed interfaces (no forwarding, no reference added).
  void* FindOwnInterface(const TGUID& iid) {
    void* p = nullptr;
    ((p = p ? p : detail::FindInChain<Intfs>(static_cast<Intfs*>(this), iid)), ...);
    return p;
  }

private:
  using FirstIntf = std::tuple_element_t<0, std::tuple<Intfs...>>;
};

namespace detail {
// Marks `self` as forwarding a query on this thread; false when it already is,
// so that a query that comes back to the same object ends instead of looping.
bool EnterForwarding(const void* self);
void LeaveForwarding(const void* self);

class TForwardingScope {
public:
  explicit TForwardingScope(const void* self) : FSelf(self), FEntered(EnterForwarding(self)) {}
  ~TForwardingScope() {
    if (FEntered) LeaveForwarding(FSelf);
  }
  TForwardingScope(const TForwardingScope&) = delete;
  TForwardingScope& operator=(const TForwardingScope&) = delete;
  bool Entered() const { return FEntered; }

private:
  const void* FSelf;
  bool FEntered;
};
}  // namespace detail

// Answers its own interfaces and forwards every other query to its delegates
// in the order they were added (the first that answers wins). A query that
// returns to this object while it forwards (a delegate asking its outer object
// back) gets E_NOINTERFACE with `obj` untouched, so two delegates that forward
// to each other through the outer object cannot recurse.
//
// Delegates are held by reference; a delegate that also holds this object
// makes a cycle that the owner breaks with ClearDelegates.
template <class... Intfs>
class TForwardingInterfaced : public TInterfaced<Intfs...> {
public:
  void AddDelegate(IInterface* delegate) {
    if (delegate) FDelegates.emplace_back(delegate);
  }
  void RemoveDelegate(IInterface* delegate) {
    for (auto it = FDelegates.begin(); it != FDelegates.end(); ++it)
      if (it->get() == delegate) {
        FDelegates.erase(it);
        return;
      }
  }
  void ClearDelegates() {
    // Released outside the list, since a delegate's destructor may call back.
    std::vector<IPtr<IInterface>> old;
    old.swap(FDelegates);
  }
  size_t DelegateCount() const { return FDelegates.size(); }

protected:
  HRESULT QueryUnknownInterface(const TGUID& iid, void** obj) override {
    detail::TForwardingScope scope(this);
    if (!scope.Entered()) return E_NOINTERFACE;
    // A copy, so that a delegate may add or remove delegates while answering.
    std::vector<IPtr<IInterface>> delegates = FDelegates;
    for (const IPtr<IInterface>& d : delegates) {
      void* p = nullptr;
      if (d->QueryInterface(iid, &p) == S_OK && p) {
        *obj = p;
        return S_OK;
      }
    }
    *obj = nullptr;
    return E_NOINTERFACE;
  }

private:
  std::vector<IPtr<IInterface>> FDelegates;
};

// An inner object of an aggregate: it answers its own interfaces, forwards
// every other query to its controller, and its references are the
// controller's. The controller owns it (usually as a member or unique_ptr)
// and must outlive every use of it.
template <class... Intfs>
class TContained : public TInterfaced<Intfs...> {
public:
  explicit TContained(IInterface* controller) : FController(controller) {}
  uint32_t AddRef() override { return FController->AddRef(); }
  uint32_t Release() override { return FController->Release(); }
  IInterface* Controller() const { return FController; }

protected:
  HRESULT QueryUnknownInterface(const TGUID& iid, void** obj) override {
    detail::TForwardingScope scope(this);
    if (!scope.Entered()) return E_NOINTERFACE;
    return FController->QueryInterface(iid, obj);
  }

private:
  IInterface* FController;
};

}  // namespace com
