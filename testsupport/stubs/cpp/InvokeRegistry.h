// Stand-in of the SOAP runtime's invocation registry for syntax checks.
#pragma once
#include <string>
#include <vector>
#include "Classes.h"

#define INTERFACE_ID(guid)

class IInvokable {
public:
  virtual ~IInvokable() = default;
};

class TInvokableClass : public TObject {};

class TRemotable : public TPersistent {};

using TCreateInstanceProc = void (*)(TObject*& obj);

class TInvokableClassRegistry {
public:
  template <class T>
  void RegisterInvokableClass(TCreateInstanceProc) {}
  template <class I>
  void RegisterInterface() {}
};

inline TInvokableClassRegistry* InvRegistry() {
  static TInvokableClassRegistry registry;
  return &registry;
}

// Runs a registration when the module is loaded.
struct InvokableRegistration {
  explicit InvokableRegistration(void (*proc)()) { proc(); }
};
