/*
 * Answers a managed help request by passing its context number to the host's help system, with the
 * outcome reported through an optional flag.
 */
#include "formbridge/InteropHelpHandler.h"
#include "platform/host/HelpSystem.h"

namespace formbridge {

HRESULT TInteropHelpHandler::HandleHelp(uint16_t command, int32_t data, VARIANT_BOOL* handled) {
  if (handled) *handled = com::VARIANT_FALSE;
  return Stub([&] {
    com::IPtr<host::IHelpSystem> help;
    if (!host::GetHelpSystem(help) || command != 1) return;
    help->ShowContextHelp(data, "");
    // Set after the help call, so a raise leaves the flag false.
    if (handled) *handled = com::VARIANT_TRUE;
  });
}

}  // namespace formbridge
