#include "platform/soap/SchemaLoader.h"

#include "platform/soap/Locations.h"

namespace soap {

xml::TXMLParseOptions DocumentParseOptions() {
  xml::TXMLParseOptions opts;
  opts.AllowUndeclaredPrefixes = true;
  return opts;
}

xml::PXMLDocument TStreamSchemaLoader::LoadSchema(const std::string& location, const std::string& referrer) {
  std::string bytes = FLoader->Load(location, referrer);
  return xml::LoadXMLData(bytes, StripUserInfo(location), DocumentParseOptions());
}

}  // namespace soap
