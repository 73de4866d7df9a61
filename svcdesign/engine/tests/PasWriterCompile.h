// The Pascal writer tests' compile checks (testsupport/PascalCompile.h), and
// the stub runtime's Show as a test expects it.
#pragma once
#include <string>

#include "testsupport/PascalCompile.h"

namespace paswtest {

using testsupport::CompilePascalUnit;
using testsupport::FindFpc;
using testsupport::RunPascalProgram;

// The stub runtime's Show: characters below 32, above 126 and "\\" as \\xNN.
inline std::string PascalShow(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (c < 32 || c > 126 || c == '\\') {
      r += "\\x";
      r += hex[c >> 4];
      r += hex[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

}  // namespace paswtest
