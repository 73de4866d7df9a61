// The C# compiler trait.
#pragma once
#include "dotnetlang/LangTraits.h"

namespace sharplang {

class TCsCompilerTrait : public dotnetlang::TLangCompilerTrait {};

namespace CSCompIntf {
// Adds the compiler trait to the personality.
void IDERegister();
}  // namespace CSCompIntf

}  // namespace sharplang
