// Feeds arbitrary bytes to the WSDL import as the main document.
//
// The document's location is an http URL, so the loader reads no local file
// for it, and every request goes through a "proxy" on a closed loopback port:
// whatever host a document names, nothing leaves the machine.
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
        ImportWSDL("http://127.0.0.1:9/fuzz/doc.wsdl", &stream, nullptr, {ifWriterHasOutParams}, "Out",
                   "http://127.0.0.1:9", "", "", 1000, nullptr);
    for (const auto& t : imp->GetTypes()) (void)t->IsUsed();
  } catch (const rtl::Exception&) {
    // Refused documents are fine; only crashes, hangs and leaks count.
  }
  return 0;
}
