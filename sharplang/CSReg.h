// The C# personality's registration: its traits, the start-up component and
// the save filter of its source files.
#pragma once
#include "dotnetlang/LangTraits.h"
#include "sharplang/CSConst.h"

namespace sharplang {

class TCSharpPersonalityTraits : public dotnetlang::TLangPersonalityTraits {
public:
  TCSharpPersonalityTraits() : TLangPersonalityTraits(CSharpLanguage) {}

protected:
  bool IsOwnProjectObject(rtl::TObject* object) override;
};

namespace CSReg {
void Initialization();
void Finalization();
void IDERegister();
// The start-up component while the package is registered (tests).
dotnetlang::TProductStartup* ProductStartup();
}  // namespace CSReg

}  // namespace sharplang
