// Feeds a set of documents that import each other to the WSDL import.
//
// The input is split at lines "----" into at most eight documents, written
// as d0.wsdl, d1.xsd ... d7.xsd into a private temporary folder; d0.wsdl is
// imported. Relative imports among them exercise the walk: cycles, includes,
// chameleon schemas, repeated declarations. Remote requests go through a
// "proxy" on a closed loopback port, so nothing leaves the machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "fuzz/PrivateFolder.h"
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/WSDLImporter.h"

using namespace svcdesign;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> docs;
  const std::string sep = "\n----\n";
  size_t start = 0;
  while (docs.size() < 7) {
    size_t p = text.find(sep, start);
    if (p == std::string::npos) break;
    docs.push_back(text.substr(start, p - start));
    start = p + sep.size();
  }
  docs.push_back(text.substr(start));

  const std::string dir = fuzzsupport::PrivateFolder();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
  for (size_t i = 0; i < docs.size(); ++i) {
    std::ofstream out(dir + "/d" + std::to_string(i) + (i == 0 ? ".wsdl" : ".xsd"), std::ios::binary);
    out << docs[i];
  }
  try {
    IPtr<IWSDLImporter> imp = ImportWSDL(dir + "/d0.wsdl", nullptr, nullptr, {ifWriterHasWeakAliases}, "Out",
                                         "http://127.0.0.1:9", "", "", 1000, nullptr);
    for (const auto& t : imp->GetTypes()) (void)t->IsUsed();
  } catch (const rtl::Exception&) {
  }
  return 0;
}
