// The Visual Basic personality's registration: its traits, the start-up
// component and the save filter of its source files.
#pragma once
#include "basiclang/VBProject.h"
#include "basiclang/VBConst.h"
#include "dotnetlang/LangOpenHandler.h"
#include "dotnetlang/LangTraits.h"

namespace basiclang {

class TVBPersonalityTraits : public dotnetlang::TLangPersonalityTraits {
public:
  TVBPersonalityTraits() : TLangPersonalityTraits(VBLanguage) {}

protected:
  bool IsOwnProjectObject(rtl::TObject* object) override;
};

// Opens the language's project files.
class TVBModuleHandler : public dotnetlang::TLangProjectOpenHandler<TVBProject> {
public:
  TVBModuleHandler() : TLangProjectOpenHandler(VBLanguage) {}
};

namespace VBReg {
void Initialization();
void Finalization();
void IDERegister();
// The start-up component while the package is registered (tests).
dotnetlang::TProductStartup* ProductStartup();
}  // namespace VBReg

}  // namespace basiclang
