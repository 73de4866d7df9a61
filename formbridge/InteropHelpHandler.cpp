#include "formbridge/InteropHelpHandler.h"
#include "platform/vcl/Forms.h"

namespace formbridge {

HRESULT TInteropHelpHandler::HandleHelp(uint16_t command, int32_t data, VARIANT_BOOL* handled) {
  return Stub([&] {
    if (handled) *handled = com::VARIANT_FALSE;
    if (!vcl::Application) return;
    if (command == 1) {
      if (handled) *handled = com::VARIANT_TRUE;
      vcl::Application->HelpContext(data);
    }
  });
}

}  // namespace formbridge
