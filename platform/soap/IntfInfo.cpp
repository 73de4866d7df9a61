/*
 * Looks up the C++ spelling of a run-time type name by walking a small fixed table from the top.
 */
#include "platform/soap/IntfInfo.h"

#include <strings.h>

namespace soap {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<std::pair<std::string, std::string>>& OtherTypeNames() {
  static const std::vector<std::pair<std::string, std::string>> map = {
      {"string", "UnicodeString"},
      {"UnicodeString", "UnicodeString"},
      {"AnsiString", "AnsiString"},
      {"WideString", "WideString"},
      {"Integer", "int"},
      {"Cardinal", "unsigned int"},
      {"ShortInt", "signed char"},
      {"SmallInt", "short"},
      {"Word", "unsigned short"},
      {"Byte", "unsigned char"},
      {"Int64", "__int64"},
      {"UInt64", "unsigned __int64"},
      {"Boolean", "bool"},
      {"Single", "float"},
      {"Double", "double"},
      {"Extended", "long double"},
      {"AnsiChar", "char"},
      {"Char", "WideChar"},
      {"WideChar", "WideChar"},
  };
  return map;
}

// The sizes are compared first: a view need not end in a zero, so strncasecmp must not read past
// it, and a mere prefix such as "Int" must not match "Integer".
std::string OtherTypeName(std::string_view runtimeName) {
  for (const auto& [pas, cpp] : OtherTypeNames())
    if (pas.size() == runtimeName.size() && strncasecmp(pas.c_str(), runtimeName.data(), pas.size()) == 0)
      return cpp;
  return {};
}

}  // namespace soap
