// The C# personality's registration: its traits, the start-up component and
// the save filter of its source files.
#pragma once
#include "sharplang/CSProject.h"
#include "dotnetlang/LangOpenHandler.h"
#include "dotnetlang/LangTraits.h"
#include "sharplang/CSConst.h"

namespace sharplang {

class TCSharpPersonalityTraits : public dotnetlang::TLangPersonalityTraits {
public:
  TCSharpPersonalityTraits() : TLangPersonalityTraits(CSharpLanguage) {}

protected:
  bool IsOwnProjectObject(rtl::TObject* object) override;
};

// Opens the language's project files.
class TVSModuleHandler : public dotnetlang::TLangProjectOpenHandler<TCSProject> {
public:
  TVSModuleHandler() : TLangProjectOpenHandler(CSharpLanguage) {}
};

namespace CSReg {
void Initialization();
void Finalization();
void IDERegister();
// The start-up component while the package is registered (tests).
dotnetlang::TProductStartup* ProductStartup();
}  // namespace CSReg

}  // namespace sharplang
