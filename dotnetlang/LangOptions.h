// The part of the compiler switches the C# and Visual Basic option sets
// share: the switches of the inherited options, in the compilers' order.
#pragma once
#include <string>
#include "platform/host/DotNetOptions.h"
#include "platform/rtl/SysUtils.h"

namespace dotnetlang {

// An option value that cannot be put on a compiler's command line.
class EOptionValueError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// How the two languages write their defines.
struct TDefineForm {
  const char* Prefix;     // "QVN" or "QVN=True"
  const char* Separator;  // what joins the prefix and the project's defines
};
inline constexpr TDefineForm CSharpDefines = {"QVN", ";"};
inline constexpr TDefineForm BasicDefines = {"QVN=True", ","};

// The switches of the inherited options (target type to platform target),
// every part after the first beginning with a space. The project's values
// land on a command line: a value holding a line break or a double quote is
// refused (EOptionValueError naming it), one holding blanks is quoted.
std::string InheritedSwitches(host::TDotNetOptions& options, const TDefineForm& defines);

// The value as one argument text: quoted when it holds blanks.
std::string SwitchValue(const std::string& value, const char* what);

}  // namespace dotnetlang
