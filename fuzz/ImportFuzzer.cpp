// Feeds arbitrary bytes to the WSDL import as the main document.
//
// The document's location is an http URL on a closed loopback port, so every
// import it names resolves to a URL that fails at once: the run reads no local
// file and reaches no other host.
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/WSDLImporter.h"

using namespace svcdesign;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rtl::TStringStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    IPtr<IWSDLImporter> imp =
        ImportWSDL("http://127.0.0.1:9/fuzz/doc.wsdl", &stream, nullptr, {ifWriterHasOutParams}, "Out", "", "", "",
                   1000, nullptr);
    for (const auto& t : imp->GetTypes()) (void)t->IsUsed();
  } catch (const rtl::Exception&) {
    // Refused documents are fine; only crashes, hangs and leaks count.
  }
  return 0;
}
