// Interface information helpers: the C++ spelling of run-time type names.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace soap {

// The C++ name of a predefined run-time type ("string" -> "UnicodeString",
// "Integer" -> "int", "Int64" -> "__int64", ...), compared without regard to
// case; "" when the type has no other spelling (classes, dynamic arrays and
// other named types keep their run-time name).
std::string OtherTypeName(std::string_view runtimeName);

// The whole mapping, run-time name -> C++ name, in a fixed order.
const std::vector<std::pair<std::string, std::string>>& OtherTypeNames();

}  // namespace soap
