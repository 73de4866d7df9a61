/*
 * Wraps a managed property so that the inspector can use it through plain strings. Each call goes
 * straight to the managed object, with nothing cached, and a failing HRESULT becomes an exception
 * in OleCheck. ManagedProperty undoes the wrapping by testing for the wrapper's own class.
 */
#include "platform/host/DotNetPropInsp.h"

namespace host {

namespace {

class TInteropPropertyEditor : public com::TInterfaced<IProperty> {
public:
  explicit TInteropPropertyEditor(IInteropProperty* property) : FProperty(property) {}
  std::string GetName() override { return Text(&IInteropProperty::GetName); }
  std::string GetTypeName() override { return Text(&IInteropProperty::GetTypeName); }
  std::string GetValue() override { return Text(&IInteropProperty::GetValue); }
  void SetValue(const std::string& value) override {
    com::WideString w(value);
    com::OleCheck(FProperty->SetValue(w.c_bstr()));
  }
  int32_t GetAttributes() override {
    int32_t a = 0;
    com::OleCheck(FProperty->GetAttributes(&a));
    return a;
  }
  std::vector<std::string> GetValues() override {
    com::TSafeArrayHolder values;
    com::OleCheck(FProperty->GetValues(values.put()));
    return com::SafeArrayToStrings(values.get());
  }
  IInteropProperty* Managed() const { return FProperty.get(); }

private:
  // The three text getters share one signature, so a member pointer picks the one to call; the
  // WideString receives the BSTR and frees it, also when OleCheck raises.
  std::string Text(HRESULT (IInteropProperty::*get)(BSTR*)) {
    com::WideString s;
    com::OleCheck((FProperty.get()->*get)(s.put()));
    return s.str();
  }
  com::IPtr<IInteropProperty> FProperty;
};

}  // namespace

com::IPtr<IProperty> InteropPropToProp(IInteropProperty* property) {
  if (!property) return nullptr;
  return com::IPtr<IProperty>(new TInteropPropertyEditor(property));
}

IInteropProperty* ManagedProperty(IProperty* property) {
  // The cast gives null for nil and for foreign properties; the pointer returned is borrowed from
  // the wrapper.
  auto* editor = dynamic_cast<TInteropPropertyEditor*>(property);
  return editor ? editor->Managed() : nullptr;
}

}  // namespace host
