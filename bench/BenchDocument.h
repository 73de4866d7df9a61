// Writes large, realistic WSDL documents for the import benchmark.
#pragma once
#include <string>

namespace bench {

// A document/literal service with about Types complex types: records whose
// members refer to each other (forward and backward, some unbounded), a few
// derived records, enumerations, pure collections, and wrapped operations
// (one per five types) spread over port types of at most 100 operations.
std::string MakeBenchWSDL(int Types);

}  // namespace bench
