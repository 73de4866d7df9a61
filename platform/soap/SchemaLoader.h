// The XML schema model's loader hook served by the document loader, so that
// schemas reached through includes and imports follow the same rules
// (credentials, local-file refusal, document cap) as WSDL documents.
#pragma once
#include <string>
#include "platform/soap/StreamLoader.h"
#include "platform/xml/XMLSchema.h"

namespace soap {

// How WSDL and schema documents are parsed. Documents in the wild use
// extension prefixes (policies, SOAP 1.2, MIME hints) they never declare; such
// elements and attributes fall outside every namespace the import reads, so
// they are accepted rather than refusing the whole document.
xml::TXMLParseOptions DocumentParseOptions();

class TStreamSchemaLoader : public com::TInterfaced<xml::IXMLSchemaLoader> {
public:
  explicit TStreamSchemaLoader(com::IPtr<IStreamLoader> loader) : FLoader(std::move(loader)) {}
  // Reads `location` through the document loader (with `referrer` as the
  // naming document) and parses it; loader and parse errors propagate.
  xml::PXMLDocument LoadSchema(const std::string& location, const std::string& referrer) override;

private:
  com::IPtr<IStreamLoader> FLoader;
};

}  // namespace soap
