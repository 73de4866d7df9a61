// Managed objects of the design assembly shown to the host: component and
// event infos, selections, classes, design objects, the persistent that
// stands for a deleted item, and activatable objects. Each forwards to its
// managed object's contract positions.
#pragma once
#include "formbridge/BridgeIntf.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

namespace cd = host::ComponentDesigner;

// An event's signature as the host reads it. Nothing is cached, so every getter is a fresh managed
// call and follows changes on the managed side.
class TEventInfoStub : public com::TInterfaced<cd::IEventInfo> {
public:
  // The stub takes its own reference, so callers may pass a pointer borrowed from a local that
  // releases its own afterwards. The other stubs here are built the same way.
  explicit TEventInfoStub(IInteropEventInfo* managed) : FManaged(managed) {}
  // Borrowed: the pointer is good while the stub lives, and a caller that keeps it longer needs
  // its own reference.
  IInteropEventInfo* ManagedInfo() const { return FManaged.get(); }
  int32_t GetMethodKind() override;
  int32_t GetParamCount() override;
  std::string GetParamName(int32_t index) override;
  std::string GetParamType(int32_t index) override;
  uint8_t GetParamFlags(int32_t index) override;
  std::string GetResultType() override;

private:
  com::IPtr<IInteropEventInfo> FManaged;
};

// A managed class as the host's class description. InheritsFrom goes by class name, and
// GetParentClass returns another stub of this type or null.
class TInteropClass : public com::TInterfaced<cd::IDesignClass> {
public:
  explicit TInteropClass(IInteropClass* managed) : FManaged(managed) {}
  bool InheritsFrom(const std::string& className) override;
  std::string GetClassName() override;
  std::string GetUnitName() override;
  com::IPtr<cd::IDesignClass> GetParentClass() override;

private:
  com::IPtr<IInteropClass> FManaged;
};

// A managed design object as a class-library persistent, for one notification.
class TDesignPersistent : public rtl::TPersistent {
public:
  explicit TDesignPersistent(IInteropDesignObject* managed) : FManaged(managed) {}
  // Lets TInteropDesignObject::EqualsPersistent get back from a persistent to the managed object
  // it stands for.
  IInteropDesignObject* ManagedObject() const { return FManaged.get(); }
  std::string ClassName() const override { return "TDesignPersistent"; }
  // The managed object's name path (its position 7), "" when it has none.
  std::string GetNamePath() const override;

private:
  com::IPtr<IInteropDesignObject> FManaged;
};

// Answers two interfaces: the host's design object, and IManagedDesignObject, through which Equals
// reaches the managed object behind another stub. Without the second, two stubs could not be
// compared.
class TInteropDesignObject : public com::TInterfaced<IManagedDesignObject, cd::IDesignObject> {
public:
  explicit TInteropDesignObject(IInteropDesignObject* managed) : FManaged(managed) {}
  IInteropDesignObject* GetManagedDesignObject() override { return FManaged.get(); }
  bool EqualsPersistent(rtl::TPersistent* persistent) override;
  bool Equals(cd::IDesignObject* other) override;
  com::IPtr<cd::IDesignClass> GetClassType() override;
  std::string GetClassName() override;
  int32_t GetComponentIndex() override;
  std::string GetComponentName() override;
  bool GetIsComponent() override;
  std::string GetNamePath() override;

private:
  // The shared end of Equals and EqualsPersistent, once either has found the other side's managed
  // object.
  bool SameAs(IInteropDesignObject* other);
  com::IPtr<IInteropDesignObject> FManaged;
};

// A read-only view of the managed selection: items and count are forwarded, while adding and
// asking for a root are answered here without a managed call.
class TDesignerSelectionsStub : public com::TInterfaced<IManagedSelections, cd::IDesignerSelections> {
public:
  explicit TDesignerSelectionsStub(IInteropDesignerSelections* managed) : FManaged(managed) {}
  IInteropDesignerSelections* GetManagedSelections() override { return FManaged.get(); }
  // Adds nothing; -1 is no valid index, so the caller can tell.
  int32_t Add(IInterface*) override { return -1; }
  bool Equals(cd::IDesignerSelections* other) override;
  com::IPtr<IInterface> GetRoot() override { return nullptr; }
  com::IPtr<cd::IDesignObject> GetItem(int32_t index) override;
  int32_t GetCount() override;

private:
  com::IPtr<IInteropDesignerSelections> FManaged;
};

// A component info over its managed counterpart. Property names, values and event infos are
// fetched by index, and the design object and children come back as new stubs. Apart from
// GetComponentName, the forwarding methods need a managed object.
class TCompInfoStub : public com::TInterfaced<cd::IComponentInfo> {
public:
  explicit TCompInfoStub(IInteropCompInfo* managed) : FManaged(managed) {}
  IInteropCompInfo* ManagedInfo() const { return FManaged.get(); }
  void SetFocusIndex(int32_t index) override;
  std::string GetClassName() override;
  int32_t GetPropertyCount() override;
  // A constant; the managed info is not asked.
  int32_t GetFlags() override { return 0; }
  com::IPtr<cd::IEventInfo> GetEventInfo(int32_t index) override;
  std::string GetPropertyName(int32_t index) override;
  std::string GetPropertyValue(int32_t index) override;
  com::IPtr<cd::IDesignObject> GetDesignObject() override;
  std::string GetComponentName() override;
  int32_t GetChildCount() override;
  com::IPtr<cd::IComponentInfo> GetChild(int32_t index) override;

private:
  com::IPtr<IInteropCompInfo> FManaged;
};

// Holds the managed object as a plain IInterface and looks for its activation interface only when
// Activate runs, so an object without one can still be wrapped.
class TInteropActivatable : public com::TInterfaced<IManagedActivatable, cd::IActivatable> {
public:
  explicit TInteropActivatable(IInterface* managed) : FManaged(managed) {}
  // Borrowed from the stub, without a reference added for the caller.
  IInterface* GetManagedObject() override { return FManaged.get(); }
  // The managed object's first method (IActivatable), when there is an object.
  void Activate() override;

private:
  com::IPtr<IInterface> FManaged;
};

}  // namespace formbridge
