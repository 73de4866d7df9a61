// Document locations, as the loader and the WSDL model use them. The rules
// live with the schema model (platform/xml/Locations.h), so that schemas and
// WSDL documents resolve references one way.
#pragma once
#include "platform/xml/Locations.h"

namespace soap {

using xml::FileURLToPath;
using xml::HasURIScheme;
using xml::IsFileURL;
using xml::IsHttpURL;
using xml::IsLocalLocation;
using xml::NormalizeFilePath;
using xml::RemoveDotSegments;
using xml::ResolveLocation;
using xml::SplitURL;
using xml::StripUserInfo;
using xml::TURLParts;
using xml::URLOrigin;

}  // namespace soap
