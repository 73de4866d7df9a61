// Apart from the bridge's other units: the managed host's declarations and
// the design contract's name the same interface each their own way.
#include "platform/host/ManagedHost.h"

namespace formbridge {

com::IPtr<com::IInterface> NetOtaModuleOf(host::IOTAModule* module) {
  com::IPtr<host::IManagedOTAModule> m = host::CreateNetOtaModule(module);
  return m ? com::IPtr<com::IInterface>(static_cast<com::IInterface*>(m.get())) : nullptr;
}

}  // namespace formbridge
