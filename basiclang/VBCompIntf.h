// The Visual Basic compiler trait.
#pragma once
#include "dotnetlang/LangTraits.h"

namespace basiclang {

class TVBCompilerTrait : public dotnetlang::TLangCompilerTrait {};

namespace VBCompIntf {
// Adds the compiler trait to the personality.
void IDERegister();
}  // namespace VBCompIntf

}  // namespace basiclang
