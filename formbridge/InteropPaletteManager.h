// The bridge's side of the design assembly's palette manager: it creates
// the assembly's manager (which loads the assembly) and answers the
// assembly's component registrations.
#pragma once
#include <string>
#include <vector>
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

class TInteropComponentPaletteManager : public host::TStubIDispatch<IInteropComponentPaletteManager> {
public:
  // Creates the assembly's palette manager from "Varnel.Studio.Vcl.Design.dll",
  // hands it this object and hooks the main form's destruction; raises when
  // the assembly is missing or refuses.
  static com::IPtr<TInteropComponentPaletteManager> Create();
  ~TInteropComponentPaletteManager() override;

  IInteropDotNetComponentPaletteManager* ManagedManager() const { return FManaged.get(); }
  // The components the assembly registered: s1..s5 of each registration.
  struct TRegistration {
    std::vector<std::string> Strings;
  };
  const std::vector<TRegistration>& Registered() const { return FRegistered; }

  HRESULT Method1(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5, VARIANT* result) override;
  HRESULT ComponentRegistered(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5) override;
  HRESULT ComponentUnregistered(BSTR s1, BSTR s2, BSTR s3) override;

  // The main form is destroyed: the assembly's manager is disposed and released.
  void ShutDown();

private:
  TInteropComponentPaletteManager() = default;
  com::IPtr<IInteropDotNetComponentPaletteManager> FManaged;
  std::vector<TRegistration> FRegistered;
  int FMainFormDestroyedHandler = 0;
};

}  // namespace formbridge
