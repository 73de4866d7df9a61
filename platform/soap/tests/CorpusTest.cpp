// Every WSDL document of the shared corpus loads, walks and answers the
// queries without a crash, a hang or an exception other than the class
// library's. Offline: URLs the documents name are refused, not fetched.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/soap/WSDLItems.h"

using namespace soap;
namespace fs = std::filesystem;

TEST(Corpus, EveryWSDLDocumentLoadsAndWalks) {
  const fs::path corpus = fs::path(SUITE_SOURCE_DIR) / ".." / "shared" / "corpus";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no shared corpus at " << corpus;
  int documents = 0, definitions = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".wsdl") continue;
    ++documents;
    SCOPED_TRACE(entry.path().string());
    TWSDLItems items;
    items.StreamLoader()->NetworkAccess = false;
    try {
      items.LoadFromLocation(entry.path().string());
    } catch (const rtl::Exception&) {
      continue;  // a malformed document is a clear error, not a crash
    }
    if (!items.GetWSDLDefinition()) continue;
    ++definitions;
    int sightings = 0;
    EXPECT_NO_THROW(items.IterateImports([&](auto, auto, auto, const std::string&) { ++sightings; },
                                         [](const std::string&, const std::string&) {}));
    for (TWSDLItems* doc : items.AllDocuments()) {
      for (const TWSDLPortType& pt : doc->PortTypes()) {
        for (const TWSDLBinding* b : items.GetBindingsOfPortType(pt.Namespace, pt.Name)) {
          std::string service, port;
          if (doc->GetServiceAndPort(b->Name, service, port)) doc->GetSoapAddress(service, port);
          doc->GetMIMEParts(b->Name);
          for (const TWSDLBindingOperation& op : b->Operations) {
            doc->GetSoapAction(b->Name, op.Name, op.OverloadIndex);
            doc->GetSoapHeaders(b->Name, op.Name, op.OverloadIndex, true);
            doc->GetSoapHeaders(b->Name, op.Name, op.OverloadIndex, false);
          }
        }
        for (const TWSDLOperation& op : pt.Operations) doc->FindMessage(op.Input.Message);
      }
    }
  }
  EXPECT_GT(documents, 0);
  EXPECT_GT(definitions, documents / 2);
}
