/*
 * Answers the host's designer interfaces by calling a managed object and converting what comes
 * back: BSTR to std::string, VARIANT_BOOL to bool, a managed interface to a new stub. The HRESULT
 * of a managed call goes through OleCheck, so a failure leaves as an exception and not as a value.
 * Returned objects are wrapped anew on every call, so two stubs can stand for one managed object.
 * Comparing stub pointers therefore proves nothing; the Equals methods unwrap the other side and
 * let the managed objects decide.
 */
#include "formbridge/InfoStubs.h"

namespace formbridge {

namespace {
// Values out of managed calls.
template <class I>
std::string Text(I* managed, HRESULT (I::*get)(BSTR*)) {
  // The local owns the BSTR that the getter writes, so leaving through a raise in OleCheck does
  // not leak it.
  com::WideString s;
  com::OleCheck((managed->*get)(s.put()));
  return s.str();
}
// The index is passed on unchecked; the managed object decides what an index out of range gives.
template <class I>
std::string TextAt(I* managed, HRESULT (I::*get)(int32_t, BSTR*), int32_t index) {
  com::WideString s;
  com::OleCheck((managed->*get)(index, s.put()));
  return s.str();
}
template <class I>
int32_t Int(I* managed, HRESULT (I::*get)(int32_t*)) {
  int32_t v = 0;
  com::OleCheck((managed->*get)(&v));
  return v;
}
}  // namespace

int32_t TEventInfoStub::GetMethodKind() { return Int<IInteropEventInfo>(FManaged.get(), &IInteropEventInfo::Method1); }
int32_t TEventInfoStub::GetParamCount() { return Int<IInteropEventInfo>(FManaged.get(), &IInteropEventInfo::Method2); }
std::string TEventInfoStub::GetParamName(int32_t index) {
  return TextAt<IInteropEventInfo>(FManaged.get(), &IInteropEventInfo::Method3, index);
}
std::string TEventInfoStub::GetParamType(int32_t index) {
  return TextAt<IInteropEventInfo>(FManaged.get(), &IInteropEventInfo::Method4, index);
}
uint8_t TEventInfoStub::GetParamFlags(int32_t index) {
  int32_t v = 0;
  com::OleCheck(FManaged->Method5(index, &v));
  // Only the low six bits reach the host: 0x45 becomes 0x05, and -1 becomes 0x3F.
  return uint8_t(v & 0x3F);
}
std::string TEventInfoStub::GetResultType() { return Text<IInteropEventInfo>(FManaged.get(), &IInteropEventInfo::Method6); }

bool TInteropClass::InheritsFrom(const std::string& className) {
  com::WideString name(className);
  VARIANT_BOOL r = com::VARIANT_FALSE;
  com::OleCheck(FManaged->Method1(name.c_bstr(), &r));
  // Compared with zero, not with 1, because VARIANT_TRUE is -1.
  return r != 0;
}
std::string TInteropClass::GetClassName() { return Text<IInteropClass>(FManaged.get(), &IInteropClass::GetClassName); }
std::string TInteropClass::GetUnitName() { return Text<IInteropClass>(FManaged.get(), &IInteropClass::Method4); }
// A null parent with a success code is a normal answer and becomes null, so a walk up the chain
// can end on it.
com::IPtr<cd::IDesignClass> TInteropClass::GetParentClass() {
  com::IPtr<IInteropClass> parent;
  com::OleCheck(FManaged->GetParentClass(parent.out()));
  if (!parent) return nullptr;
  return com::IPtr<cd::IDesignClass>(new TInteropClass(parent.get()));
}

std::string TDesignPersistent::GetNamePath() const {
  // Without a managed object the path is empty and no call is made; with one, a failing call still
  // raises.
  if (!FManaged) return {};
  return Text<IInteropDesignObject>(FManaged.get(), &IInteropDesignObject::Method7);
}

// Null equals nothing and is not passed to the managed side, which otherwise decides equality
// itself.
bool TInteropDesignObject::SameAs(IInteropDesignObject* other) {
  if (!other) return false;
  VARIANT_BOOL r = com::VARIANT_FALSE;
  com::OleCheck(FManaged->Equals(other, &r));
  return r != 0;
}
bool TInteropDesignObject::EqualsPersistent(rtl::TPersistent* persistent) {
  // The cast gives null both for a null persistent and for one of another class, so either
  // compares as false.
  auto* p = dynamic_cast<TDesignPersistent*>(persistent);
  return p && SameAs(p->ManagedObject());
}
bool TInteropDesignObject::Equals(cd::IDesignObject* other) {
  // The other object must answer IManagedDesignObject to be comparable. This reference keeps it
  // alive while its borrowed managed pointer is in use.
  com::IPtr<IManagedDesignObject> m;
  return com::Supports(other, m) && SameAs(m->GetManagedDesignObject());
}
com::IPtr<cd::IDesignClass> TInteropDesignObject::GetClassType() {
  com::IPtr<IInteropClass> cls;
  com::OleCheck(FManaged->GetClass(cls.out()));
  if (!cls) return nullptr;
  return com::IPtr<cd::IDesignClass>(new TInteropClass(cls.get()));
}
std::string TInteropDesignObject::GetClassName() { return Text<IInteropDesignObject>(FManaged.get(), &IInteropDesignObject::Method3); }
int32_t TInteropDesignObject::GetComponentIndex() { return Int<IInteropDesignObject>(FManaged.get(), &IInteropDesignObject::Method4); }
std::string TInteropDesignObject::GetComponentName() { return Text<IInteropDesignObject>(FManaged.get(), &IInteropDesignObject::Method5); }
bool TInteropDesignObject::GetIsComponent() {
  VARIANT_BOOL r = com::VARIANT_FALSE;
  com::OleCheck(FManaged->Method6(&r));
  return r != 0;
}
std::string TInteropDesignObject::GetNamePath() { return Text<IInteropDesignObject>(FManaged.get(), &IInteropDesignObject::Method7); }

bool TDesignerSelectionsStub::Equals(cd::IDesignerSelections* other) {
  com::IPtr<IManagedSelections> m;
  // Selections that cannot name a managed counterpart are unequal, without a managed call.
  if (!com::Supports(other, m)) return false;
  VARIANT_BOOL r = com::VARIANT_FALSE;
  com::OleCheck(FManaged->Equals(m->GetManagedSelections(), &r));
  return r != 0;
}
com::IPtr<cd::IDesignObject> TDesignerSelectionsStub::GetItem(int32_t index) {
  com::IPtr<IInteropDesignObject> item;
  com::OleCheck(FManaged->GetItem(index, item.out()));
  // A missing item becomes null instead of a stub around nothing, whose methods would call through
  // a null pointer.
  if (!item) return nullptr;
  return com::IPtr<cd::IDesignObject>(new TInteropDesignObject(item.get()));
}
int32_t TDesignerSelectionsStub::GetCount() { return Int<IInteropDesignerSelections>(FManaged.get(), &IInteropDesignerSelections::GetCount); }

void TCompInfoStub::SetFocusIndex(int32_t index) { com::OleCheck(FManaged->Method1(index)); }
std::string TCompInfoStub::GetClassName() { return Text<IInteropCompInfo>(FManaged.get(), &IInteropCompInfo::GetName); }
int32_t TCompInfoStub::GetPropertyCount() { return Int<IInteropCompInfo>(FManaged.get(), &IInteropCompInfo::Method3); }
com::IPtr<cd::IEventInfo> TCompInfoStub::GetEventInfo(int32_t index) {
  com::IPtr<IInteropEventInfo> info;
  com::OleCheck(FManaged->GetEventInfo(index, info.out()));
  if (!info) return nullptr;
  return com::IPtr<cd::IEventInfo>(new TEventInfoStub(info.get()));
}
std::string TCompInfoStub::GetPropertyName(int32_t index) {
  return TextAt<IInteropCompInfo>(FManaged.get(), &IInteropCompInfo::Method5, index);
}
std::string TCompInfoStub::GetPropertyValue(int32_t index) {
  return TextAt<IInteropCompInfo>(FManaged.get(), &IInteropCompInfo::Method6, index);
}
com::IPtr<cd::IDesignObject> TCompInfoStub::GetDesignObject() {
  com::IPtr<IInteropDesignObject> o;
  com::OleCheck(FManaged->GetDesignObject(o.out()));
  if (!o) return nullptr;
  return com::IPtr<cd::IDesignObject>(new TInteropDesignObject(o.get()));
}
std::string TCompInfoStub::GetComponentName() {
  // A stub without a managed object has an empty component name.
  if (!FManaged) return {};
  return Text<IInteropCompInfo>(FManaged.get(), &IInteropCompInfo::GetComponentName);
}
int32_t TCompInfoStub::GetChildCount() { return Int<IInteropCompInfo>(FManaged.get(), &IInteropCompInfo::Method9); }
// Children are component infos themselves, so the host can walk the tree by calling GetChildCount
// and GetChild on each result.
com::IPtr<cd::IComponentInfo> TCompInfoStub::GetChild(int32_t index) {
  com::IPtr<IInteropCompInfo> child;
  com::OleCheck(FManaged->GetChild(index, child.out()));
  if (!child) return nullptr;
  return com::IPtr<cd::IComponentInfo>(new TCompInfoStub(child.get()));
}

void TInteropActivatable::Activate() {
  // The qualification matters: inside this class the bare name would find the host's IActivatable,
  // which is a base. An object that does not answer the bridge's interface is passed over
  // silently, while a failing Activate raises.
  com::IPtr<formbridge::IActivatable> a;
  if (com::Supports(FManaged, a)) com::OleCheck(a->Activate());
}

}  // namespace formbridge
