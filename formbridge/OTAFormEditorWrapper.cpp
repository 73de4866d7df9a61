/*
 * Presents the design assembly's form editor and components through the host's tools interfaces.
 * Calls go down to the managed object, and component results come back wrapped by
 * TOTAComponentWrapper::Wrap. Property values cross between a VARIANT and an untyped buffer, whose
 * layout follows from the property's type kind, so the kind must be known before a buffer is
 * touched. Events go the other way: the form editor wrapper registers itself with the managed
 * editor and passes what it hears to the host's notifiers, until Destroyed ends the registration.
 */
#include "formbridge/OTAFormEditorWrapper.h"
#include <cstring>
#include "platform/rtl/RawTypes.h"
#include "platform/rtl/SysUtils.h"

namespace formbridge {

using com::OleCheck;
using com::OleVariant;
using rtl::TTypeKind;

namespace {

// The value as another variant type; false when it has no such form.
bool ChangeType(const VARIANT& value, com::VARTYPE vt, OleVariant& out) {
  return com::Succeeded(com::VariantChangeType(out.put(), &value, vt));
}

bool WideOf(const VARIANT& value, std::u16string& out) {
  OleVariant s;
  if (!ChangeType(value, com::VT_BSTR, s)) return false;
  // The length is taken from the BSTR, so embedded nulls survive. A null BSTR is a valid empty
  // string of length 0, and the literal gives assign a pointer it may use.
  out.assign(s.v().bstrVal ? s.v().bstrVal : u"", com::SysStringLen(s.v().bstrVal));
  return true;
}

OleVariant WideVariant(const std::u16string& s) {
  OleVariant r;
  VARIANT* v = r.put();
  v->vt = com::VT_BSTR;
  // Allocated with an explicit length to keep embedded nulls; the variant owns the string from
  // here on.
  v->bstrVal = com::SysAllocStringLen(s.data(), uint32_t(s.size()));
  return r;
}

// Character 0 travels as an empty string, which VariantToPropBuffer turns back into 0.
OleVariant CharVariant(char16_t c) { return WideVariant(c ? std::u16string(1, c) : std::u16string()); }

// A value counts only when the assembly both reports success and fills the variant.
bool Wanted(VARIANT_BOOL ok, const OleVariant& value) { return com::FromVariantBool(ok) && !value.IsEmpty(); }

}  // namespace

// Writes a managed value in the layout of the property's kind. The buffer must suit that kind, and
// for strings and variants it must already hold a live object, since those are assigned and not
// constructed. A failed type change returns false before anything is written, and so does an
// unlisted kind.
bool VariantToPropBuffer(const VARIANT& value, int typeKind, void* buffer) {
  OleVariant v;
  switch (typeKind) {
    case rtl::tkInteger:
    // A set is handled as a 32-bit mask, the same four bytes as an integer.
    case rtl::tkSet: {
      if (!ChangeType(value, com::VT_I4, v)) return false;
      int32_t n = v.v().lVal;
      std::memcpy(buffer, &n, sizeof n);
      return true;
    }
    case rtl::tkEnumeration: {
      // A Boolean is the enumeration False, True.
      if (value.vt == com::VT_BOOL) {
        *static_cast<uint8_t*>(buffer) = value.boolVal ? 1 : 0;
        return true;
      }
      // Booleans were taken out above because VARIANT_TRUE is -1 and would not convert to ordinal
      // 1. Other values must fit a byte: 3 is stored as 3, while 300 overflows and returns false.
      if (!ChangeType(value, com::VT_UI1, v)) return false;
      *static_cast<uint8_t*>(buffer) = v.v().bVal;
      return true;
    }
    case rtl::tkChar:
    case rtl::tkWChar: {
      std::u16string s;
      if (!WideOf(value, s)) return false;
      // Only the first UTF-16 unit is used: "AB" gives 'A', and an empty string gives 0. Both
      // character kinds take two bytes in the buffer.
      char16_t c = s.empty() ? u'\0' : s[0];
      std::memcpy(buffer, &c, sizeof c);
      return true;
    }
    case rtl::tkFloat: {
      if (!ChangeType(value, com::VT_R8, v)) return false;
      // The value passes through a double, so it carries no more than a double's precision.
      rtl::DoubleToExtended(v.v().dblVal, static_cast<uint8_t*>(buffer));
      return true;
    }
    case rtl::tkString: {
      if (!ChangeType(value, com::VT_BSTR, v)) return false;
      // The text arrives as UTF-8 and is stored as ANSI, so characters outside the ANSI code page
      // do not survive.
      rtl::WriteShortString(rtl::Utf8ToAnsi(com::OleStrToString(v.v().bstrVal)), static_cast<uint8_t*>(buffer));
      return true;
    }
    case rtl::tkLString: {
      if (!ChangeType(value, com::VT_BSTR, v)) return false;
      *static_cast<std::string*>(buffer) = rtl::Utf8ToAnsi(com::OleStrToString(v.v().bstrVal));
      return true;
    }
    // A method property travels as text, so its buffer is a std::u16string just like a wide
    // string's and not a method pointer.
    case rtl::tkWString:
    case rtl::tkMethod: {
      std::u16string s;
      if (!WideOf(value, s)) return false;
      *static_cast<std::u16string*>(buffer) = std::move(s);
      return true;
    }
    case rtl::tkVariant:
      // VariantCopy clears its destination first, so the buffer must hold an initialised VARIANT.
      return com::Succeeded(com::VariantCopy(static_cast<VARIANT*>(buffer), &value));
    case rtl::tkInt64: {
      if (!ChangeType(value, com::VT_I8, v)) return false;
      int64_t n = v.v().llVal;
      std::memcpy(buffer, &n, sizeof n);
      return true;
    }
    default:
      return false;
  }
}

// The reverse of VariantToPropBuffer, with the same layouts; a change to one needs the same change
// in the other. An unlisted kind returns false and leaves the value as it was.
bool PropBufferToVariant(const void* buffer, int typeKind, OleVariant& value) {
  switch (typeKind) {
    case rtl::tkInteger:
    case rtl::tkSet: {
      int32_t n;
      // Copied bytewise because the caller's buffer is untyped and need not be aligned for an
      // integer.
      std::memcpy(&n, buffer, sizeof n);
      value = OleVariant::I4(n);
      return true;
    }
    case rtl::tkEnumeration: {
      VARIANT* v = value.put();
      // Booleans leave as a byte of 0 or 1 too, since the kind alone does not tell them from other
      // enumerations.
      v->vt = com::VT_UI1;
      v->bVal = *static_cast<const uint8_t*>(buffer);
      return true;
    }
    case rtl::tkChar:
    case rtl::tkWChar: {
      char16_t c;
      std::memcpy(&c, buffer, sizeof c);
      value = CharVariant(c);
      return true;
    }
    case rtl::tkFloat:
      value = OleVariant::R8(rtl::ExtendedToDouble(static_cast<const uint8_t*>(buffer)));
      return true;
    case rtl::tkString:
      value = OleVariant::Str(rtl::AnsiToUtf8(rtl::ReadShortString(static_cast<const uint8_t*>(buffer))));
      return true;
    case rtl::tkLString:
      value = OleVariant::Str(rtl::AnsiToUtf8(*static_cast<const std::string*>(buffer)));
      return true;
    case rtl::tkWString:
    case rtl::tkMethod:
      value = WideVariant(*static_cast<const std::u16string*>(buffer));
      return true;
    case rtl::tkVariant:
      value = OleVariant(*static_cast<const VARIANT*>(buffer));
      return true;
    case rtl::tkInt64: {
      int64_t n;
      std::memcpy(&n, buffer, sizeof n);
      value = OleVariant::I8(n);
      return true;
    }
    default:
      return false;
  }
}

// ---- TOTAComponentWrapper

TOTAComponentWrapper::TOTAComponentWrapper(com::IPtr<mtlb::IOTAComponent> component)
    : FComponent(std::move(component)) {}

// Null stays null, so callers can wrap an optional result without testing it first.
com::IPtr<host::IOTAComponent> TOTAComponentWrapper::Wrap(mtlb::IOTAComponent* component) {
  if (!component) return nullptr;
  return com::IPtr<host::IOTAComponent>(new TOTAComponentWrapper(component));
}

// Called by the assembly for each child while GetChildren runs. The host's callback gets the child
// wrapped and may clear the flag to stop the enumeration.
HRESULT TOTAComponentWrapper::GetChild(VARIANT param, mtlb::IOTAComponent* component, VARIANT_BOOL* continueEnum) {
  return com::SafeCall([&] {
    bool go = true;
    // The first test covers a call outside GetChildren, the second an empty callback; in both
    // cases the enumeration simply goes on.
    if (FCallback && *FCallback) {
      com::IPtr<host::IOTAComponent> child = Wrap(component);
      OleVariant n;
      // The parameter was sent as VT_I4; if it comes back as something not convertible to that, 0
      // is used.
      int32_t p = ChangeType(param, com::VT_I4, n) ? n.v().lVal : 0;
      (*FCallback)(p, child.get(), go);
    }
    if (continueEnum) *continueEnum = com::ToVariantBool(go);
  });
}

std::string TOTAComponentWrapper::GetComponentType() {
  com::WideString s;
  OleCheck(FComponent->GetComponentType(s.put()));
  return s.str();
}

com::IPtr<IInterface> TOTAComponentWrapper::GetComponentHandle() {
  // A flag and not a null test, because null is a valid answer that should not be asked for again.
  // If the call fails, the flag stays unset and the next call tries once more.
  if (!FHandleAsked) {
    IInterface* h = nullptr;
    OleCheck(FComponent->GetComponentHandle(&h));
    // Attach takes over the reference the call returned, without adding another.
    FHandle = com::IPtr<IInterface>::Attach(h);
    FHandleAsked = true;
  }
  return FHandle;
}

com::IPtr<host::IOTAComponent> TOTAComponentWrapper::GetParent() {
  com::IPtr<mtlb::IOTAComponent> p;
  OleCheck(FComponent->GetParent(reinterpret_cast<mtlb::IOTAComponent**>(p.put())));
  return Wrap(p.get());
}

bool TOTAComponentWrapper::IsTControl() {
  VARIANT_BOOL b = com::VARIANT_FALSE;
  OleCheck(FComponent->IsTControl(&b));
  return com::FromVariantBool(b);
}

int TOTAComponentWrapper::GetPropCount() {
  int32_t n = 0;
  OleCheck(FComponent->GetPropCount(&n));
  return n;
}

std::string TOTAComponentWrapper::GetPropName(int index) {
  com::WideString s;
  OleCheck(FComponent->GetPropName(index, s.put()));
  return s.str();
}

int32_t TOTAComponentWrapper::ManagedKind(int index) {
  int32_t k = 0;
  OleCheck(FComponent->GetPropType(index, &k));
  // The managed type number is translated here, so the reported type and the buffer conversions
  // agree on one kind.
  return PropTypeKind(k);
}

int32_t TOTAComponentWrapper::ManagedKind(const std::string& name) {
  int32_t k = 0;
  OleCheck(FComponent->GetPropTypeByName(com::WideString(name).c_bstr(), &k));
  return PropTypeKind(k);
}

rtl::TTypeKind TOTAComponentWrapper::GetPropType(int index) { return TTypeKind(ManagedKind(index)); }

rtl::TTypeKind TOTAComponentWrapper::GetPropTypeByName(const std::string& name) {
  return TTypeKind(ManagedKind(name));
}

// Both reads write the property's own layout, so a buffer made for the
// property is never overrun whatever variant type the assembly answers.
bool TOTAComponentWrapper::GetPropValue(int index, void* value) {
  OleVariant v;
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->GetPropValue(index, v.put(), &ok));
  // The kind is asked for only once there is a value to convert. False can mean no value, an
  // unknown kind or a failed conversion.
  return Wanted(ok, v) && VariantToPropBuffer(v.v(), ManagedKind(index), value);
}

bool TOTAComponentWrapper::GetPropValueByName(const std::string& name, void* value) {
  OleVariant v;
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->GetPropValueByName(com::WideString(name).c_bstr(), v.put(), &ok));
  return Wanted(ok, v) && VariantToPropBuffer(v.v(), ManagedKind(name), value);
}

bool TOTAComponentWrapper::SetProp(int index, const void* value) {
  OleVariant v;
  // The kind comes first here, because without it the buffer cannot be read. An unsupported kind
  // returns false and the managed setter is not called.
  if (!PropBufferToVariant(value, ManagedKind(index), v)) return false;
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->SetProp(index, v.v(), &ok));
  return com::FromVariantBool(ok);
}

bool TOTAComponentWrapper::SetPropByName(const std::string& name, const void* value) {
  OleVariant v;
  if (!PropBufferToVariant(value, ManagedKind(name), v)) return false;
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->SetPropByName(com::WideString(name).c_bstr(), v.v(), &ok));
  return com::FromVariantBool(ok);
}

// Enumerates through this object: the assembly calls GetChild back during the managed call, and
// GetChild finds the host's callback in FCallback. There is one slot, so a wrapper serves one
// enumeration at a time.
bool TOTAComponentWrapper::GetChildren(int32_t param, const host::TOTAGetChildCallback& proc) {
  FCallback = &proc;
  // Clears the slot on every way out, a raise from OleCheck included. The callback belongs to the
  // caller and must not be reachable after the return.
  struct TClear {
    const host::TOTAGetChildCallback*& F;
    ~TClear() { F = nullptr; }
  } clear{FCallback};
  OleVariant p = OleVariant::I4(param);
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->GetChildren(p.v(), static_cast<mtlb::IOTAGetChildCallback*>(this), &ok));
  return com::FromVariantBool(ok);
}

int TOTAComponentWrapper::GetControlCount() {
  int32_t n = 0;
  OleCheck(FComponent->GetControlCount(&n));
  return n;
}

com::IPtr<host::IOTAComponent> TOTAComponentWrapper::GetControl(int index) {
  com::IPtr<mtlb::IOTAComponent> c;
  OleCheck(FComponent->GetControl(index, reinterpret_cast<mtlb::IOTAComponent**>(c.put())));
  return Wrap(c.get());
}

int TOTAComponentWrapper::GetComponentCount() {
  int32_t n = 0;
  OleCheck(FComponent->GetComponentCount(&n));
  return n;
}

com::IPtr<host::IOTAComponent> TOTAComponentWrapper::GetComponent(int index) {
  com::IPtr<mtlb::IOTAComponent> c;
  OleCheck(FComponent->GetComponent(index, reinterpret_cast<mtlb::IOTAComponent**>(c.put())));
  return Wrap(c.get());
}

bool TOTAComponentWrapper::Select(bool addToSelection) {
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->Select(com::ToVariantBool(addToSelection), &ok));
  return com::FromVariantBool(ok);
}

bool TOTAComponentWrapper::Focus(bool addToSelection) {
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->Focus(com::ToVariantBool(addToSelection), &ok));
  return com::FromVariantBool(ok);
}

bool TOTAComponentWrapper::Delete() {
  VARIANT_BOOL ok = com::VARIANT_FALSE;
  OleCheck(FComponent->Delete(&ok));
  return com::FromVariantBool(ok);
}

// ---- TOTAFormEditorWrapper

TOTAFormEditorWrapper::TOTAFormEditorWrapper(com::IPtr<mtlb::IOTAFormEditor> formEditor,
                                             com::IPtr<host::IOTAModule> module)
    : FFormEditor(std::move(formEditor)), FModule(std::move(module)) {
  // The result is not checked: FEditor stays null when the interface is missing, and the methods
  // that use it then fall back to a default.
  com::Supports(FFormEditor, FEditor);
  com::IPtr<IInternalFormEditor> internal;
  if (com::Supports(FFormEditor, internal))
    OleCheck(internal->SetFormEditorNotifier(static_cast<IInternalFormEditorNotifier*>(this)));
}

TOTAFormEditorWrapper::~TOTAFormEditorWrapper() = default;

// A copy of the live notifiers, with removed slots left out. Callers loop over the copy because a
// notifier may add or remove others while it is being told, which could reallocate FNotifiers
// under the loop.
std::vector<com::IPtr<host::IOTANotifier>> TOTAFormEditorWrapper::Notifiers() const {
  std::vector<com::IPtr<host::IOTANotifier>> r;
  for (const auto& n : FNotifiers)
    if (n) r.push_back(n);
  return r;
}

HRESULT TOTAFormEditorWrapper::Modified() {
  return com::SafeCall([&] {
    // An exception from one notifier ends the round, so the ones after it are not told.
    for (const auto& n : Notifiers()) n->Modified();
  });
}

HRESULT TOTAFormEditorWrapper::FormSaving() {
  return com::SafeCall([&] {
    for (const auto& n : Notifiers())
      if (auto f = com::QueryIntf<host::IOTAFormNotifier>(n)) f->FormSaving();
  });
}

HRESULT TOTAFormEditorWrapper::FormActivated() {
  return com::SafeCall([&] {
    for (const auto& n : Notifiers())
      if (auto f = com::QueryIntf<host::IOTAFormNotifier>(n)) f->FormActivated();
  });
}

HRESULT TOTAFormEditorWrapper::Destroyed() {
  return com::SafeCall([&] {
    com::IPtr<TOTAFormEditorWrapper> self(this);  // the assembly may drop its reference below
    // The notifiers are told first, while the managed editor still knows this wrapper; only then
    // is the registration taken back.
    for (const auto& n : Notifiers()) n->Destroyed();
    com::IPtr<IInternalFormEditor> internal;
    if (com::Supports(FFormEditor, internal)) OleCheck(internal->SetFormEditorNotifier(nullptr));
  });
}

HRESULT TOTAFormEditorWrapper::ComponentRenamed(IInterface* component, BSTR oldName, BSTR newName) {
  return com::SafeCall([&] {
    std::vector<com::IPtr<host::IOTANotifier>> notifiers = Notifiers();
    // Nobody listening means no wrapper is built and no handle is asked for.
    if (notifiers.empty()) return;
    com::IPtr<host::IOTAComponent> wrapper = TOTAComponentWrapper::Wrap(com::QueryIntf<mtlb::IOTAComponent>(component).get());
    // The host's notifiers expect the component's handle, not the wrapper. It is null when the
    // component does not answer the managed interface.
    com::IPtr<IInterface> handle = wrapper ? wrapper->GetComponentHandle() : nullptr;
    std::string oldText = com::OleStrToString(oldName), newText = com::OleStrToString(newName);
    // Runs from the newest notifier to the oldest, unlike the other events, which go in order of
    // registration.
    for (auto it = notifiers.rbegin(); it != notifiers.rend(); ++it)
      if (auto f = com::QueryIntf<host::IOTAFormNotifier>(*it)) f->ComponentRenamed(handle.get(), oldText, newText);
  });
}

int TOTAFormEditorWrapper::AddNotifier(host::IOTANotifier* notifier) {
  // The index returned is the slot's position and serves as the key for RemoveNotifier. Slots are
  // not reused.
  FNotifiers.emplace_back(notifier);
  return int(FNotifiers.size()) - 1;
}

void TOTAFormEditorWrapper::RemoveNotifier(int index) {
  // The slot is emptied and not erased, so later indexes stay valid: with notifiers 0, 1 and 2,
  // removing 1 leaves 2 in place and the next one added gets 3. An index out of range or already
  // removed does nothing.
  if (index >= 0 && index < int(FNotifiers.size())) FNotifiers[size_t(index)] = nullptr;
}

std::string TOTAFormEditorWrapper::GetFileName() {
  if (!FEditor) return {};
  com::WideString s;
  OleCheck(FEditor->GetFileName(s.put()));
  return s.str();
}

bool TOTAFormEditorWrapper::GetModified() {
  if (!FEditor) return false;
  VARIANT_BOOL b = com::VARIANT_FALSE;
  OleCheck(FEditor->GetModified(&b));
  return com::FromVariantBool(b);
}

bool TOTAFormEditorWrapper::Show() {
  // A form editor without the editor interface shows nothing, yet the answer is still true; only a
  // failing call raises.
  if (FEditor) OleCheck(FEditor->Show());
  return true;
}

void TOTAFormEditorWrapper::MarkModified() {
  if (FEditor) OleCheck(FEditor->MarkModified());
}

namespace {
// Runs a managed call that returns a component through an out pointer, checks it and wraps the
// result. A success that leaves the pointer null gives null, for instance when FindComponent is
// answered with no component.
template <class Call>
com::IPtr<host::IOTAComponent> WrappedResult(Call&& call) {
  com::IPtr<mtlb::IOTAComponent> c;
  OleCheck(call(reinterpret_cast<mtlb::IOTAComponent**>(c.put())));
  return TOTAComponentWrapper::Wrap(c.get());
}
}  // namespace

com::IPtr<host::IOTAComponent> TOTAFormEditorWrapper::GetRootComponent() {
  return WrappedResult([&](mtlb::IOTAComponent** out) { return FFormEditor->GetRootComponent(out); });
}

com::IPtr<host::IOTAComponent> TOTAFormEditorWrapper::FindComponent(const std::string& name) {
  com::WideString n(name);
  return WrappedResult([&](mtlb::IOTAComponent** out) { return FFormEditor->FindComponent(n.c_bstr(), out); });
}

com::IPtr<host::IOTAComponent> TOTAFormEditorWrapper::GetSelComponent(int index) {
  return WrappedResult([&](mtlb::IOTAComponent** out) { return FFormEditor->GetSelComponent(index, out); });
}

int TOTAFormEditorWrapper::GetSelCount() {
  int32_t n = 0;
  OleCheck(FFormEditor->GetSelCount(&n));
  return n;
}

com::IPtr<host::IOTAComponent> TOTAFormEditorWrapper::GetComponentFromIndex(int index) {
  return WrappedResult([&](mtlb::IOTAComponent** out) { return FFormEditor->Method11(index, out); });
}

com::IPtr<host::IOTAComponent> TOTAFormEditorWrapper::GetCurrentComponent() {
  return WrappedResult([&](mtlb::IOTAComponent** out) { return FFormEditor->Method12(out); });
}

com::IPtr<host::IOTAComponent> TOTAFormEditorWrapper::CreateComponent(host::IOTAComponent* container,
                                                                      const std::string& typeName, int x, int y,
                                                                      int width, int height) {
  com::IPtr<IManagedComponent> holder;
  // The container must answer IManagedComponent, since the assembly needs its own object as parent
  // and not the host's wrapper. Any container that does not gives null, and nothing is created.
  if (!com::Supports(container, holder)) return nullptr;
  com::IPtr<mtlb::IOTAComponent> parent = com::QueryIntf<mtlb::IOTAComponent>(holder->GetManagedComponent());
  com::WideString t(typeName);
  return WrappedResult([&](mtlb::IOTAComponent** out) {
    return FFormEditor->CreateComponent(parent.get(), t.c_bstr(), x, y, width, height, out);
  });
}

// The streams interface is optional and is looked up on each use. Without it GetFormStream returns
// null, and SetStreamValue and ResetStream do nothing.
com::IPtr<mtlb::IOTAFormEditorStreams> TOTAFormEditorWrapper::Streams() const {
  return com::QueryIntf<mtlb::IOTAFormEditorStreams>(FFormEditor);
}

com::IPtr<com::IStream> TOTAFormEditorWrapper::GetFormStream() {
  com::IPtr<com::IStream> s;
  if (auto streams = Streams()) OleCheck(streams->GetFormStream(reinterpret_cast<com::IStream**>(s.put())));
  return s;
}

void TOTAFormEditorWrapper::SetStreamValue(int value) {
  if (auto streams = Streams()) OleCheck(streams->Method2(value));
}

double TOTAFormEditorWrapper::GetTimeStamp() {
  auto streams = Streams();
  // Without streams the stamp is the current time, so two calls can give different values.
  if (!streams) return rtl::Now();
  double t = 0;
  OleCheck(streams->GetTimeStamp(&t));
  return t;
}

void TOTAFormEditorWrapper::ResetStream() {
  if (auto streams = Streams()) OleCheck(streams->Method4());
}

// Entry point for callers that know only IInterface. Returns null when the managed object is not a
// form editor; a module that does not answer the host's interface is simply not kept.
com::IPtr<IInterface> NewFormEditorWrapper(IInterface* managedFormEditor, IInterface* module) {
  com::IPtr<mtlb::IOTAFormEditor> managed;
  if (!com::Supports(managedFormEditor, managed)) return nullptr;
  com::IPtr<TOTAFormEditorWrapper> w(
      new TOTAFormEditorWrapper(managed, com::QueryIntf<host::IOTAModule>(module)));
  // The wrapper has several interface bases, so the cast picks the one whose IInterface is handed
  // out.
  return com::IPtr<IInterface>(static_cast<host::IOTAFormEditor*>(w.get()));
}

}  // namespace formbridge
