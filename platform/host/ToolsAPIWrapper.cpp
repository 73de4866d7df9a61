/*
 * Wraps a native module in a COM object that implements IDispatch itself and takes the module as
 * its delegate. The dispatch part is a stub: it reports zero type infos and answers E_NOTIMPL to
 * name lookup and Invoke, so late-bound calls get nowhere.
 */
#include "platform/com/ActiveX.h"
#include "platform/host/FormEditorIntf.h"

namespace host {

namespace {

// A native module seen from managed code: a dual object whose other faces
// are the module's own.
class TInteropModule : public com::TForwardingInterfaced<com::IDispatch> {
public:
  explicit TInteropModule(IOTAModule* module) { AddDelegate(module); }
  com::HRESULT GetTypeInfoCount(uint32_t* count) override {
    if (count) *count = 0;
    return com::S_OK;
  }
  com::HRESULT GetTypeInfo(uint32_t, uint32_t, void** info) override {
    if (info) *info = nullptr;
    return com::E_NOTIMPL;
  }
  com::HRESULT GetIDsOfNames(const rtl::TGUID&, com::OLECHAR**, uint32_t, uint32_t, int32_t*) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT Invoke(int32_t, const rtl::TGUID&, uint32_t, uint16_t, void*, com::VARIANT*, void*, uint32_t*) override {
    return com::E_NOTIMPL;
  }
};

}  // namespace

com::IPtr<com::IInterface> CreateInteropModule(IOTAModule* module) {
  // A null module gives a null result, so no wrapper is made without a delegate.
  if (!module) return nullptr;
  com::IPtr<TInteropModule> m(new TInteropModule(module));
  return com::IPtr<com::IInterface>(m->AsInterface());
}

}  // namespace host
