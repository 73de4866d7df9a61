#include "platform/soap/SchemaLoader.h"

#include <climits>

#include "platform/soap/Locations.h"

namespace soap {

xml::TXMLParseOptions DocumentParseOptions() {
  xml::TXMLParseOptions opts;
  opts.AllowUndeclaredPrefixes = true;
  // The loader bounds what servers send; a local file the user chose is
  // parsed whatever its size, up to what the parser itself takes.
  opts.MaxDocumentSize = static_cast<size_t>(INT_MAX);
  return opts;
}

xml::PXMLDocument TStreamSchemaLoader::LoadSchema(const std::string& location, const std::string& referrer) {
  std::string bytes = FLoader->Load(location, referrer);
  return xml::LoadXMLData(bytes, StripUserInfo(location), DocumentParseOptions());
}

}  // namespace soap
