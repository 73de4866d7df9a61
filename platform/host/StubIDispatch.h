// The host's base for objects that answer dual interfaces to managed code:
// the late-bound IDispatch members (unused, our contracts bind early) and
// the safecall convention, by which every method a managed caller reaches
// runs its body through Stub and so returns a failing HRESULT for any
// exception instead of letting it cross the boundary.
#pragma once
#include "platform/com/ActiveX.h"
#include "platform/com/ComObj.h"

namespace host {

template <class... Intfs>
class TStubIDispatch : public com::TAutoIntfObject<Intfs...> {
protected:
  template <class F>
  static com::HRESULT Stub(F&& body) noexcept {
    return com::SafeCall(std::forward<F>(body));
  }
};

}  // namespace host
