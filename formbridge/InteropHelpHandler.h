// Routes the design assembly's help requests to the host's help system.
#pragma once
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

class TInteropHelpHandler : public host::TStubIDispatch<IInteropHandleHelp> {
public:
  // Command 1 shows the help of context `data` (handled); other commands are
  // not handled; without a help system nothing is shown.
  HRESULT HandleHelp(uint16_t command, int32_t data, VARIANT_BOOL* handled) override;
};

}  // namespace formbridge
