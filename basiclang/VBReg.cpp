/*
 * Registers the Visual Basic personality with the host and takes its objects down again.
 * Initialization and Finalization are counted, while IDERegister sets up the traits, gallery,
 * start-up component and save filter. The highlighter is added later, when the start-up component
 * calls back.
 */
#include "basiclang/VBReg.h"
#include "basiclang/VBCreators.h"
#include "basiclang/VBGallery.h"
#include "basiclang/VBHighlighter.h"
#include "basiclang/VBProject.h"
#include "platform/host/LanguageSupport.h"

namespace basiclang {

bool TVBPersonalityTraits::IsOwnProjectObject(rtl::TObject* object) {
  return dynamic_cast<TVBProject*>(object) != nullptr;
}

namespace VBReg {

namespace {
dotnetlang::TProductStartup* gStartup = nullptr;
TVBModuleHandler* gModuleHandler = nullptr;
int gUnitCount = 0;

void MainFormCreated() { AddHighlighter(); }
}  // namespace

dotnetlang::TProductStartup* ProductStartup() { return gStartup; }

void Initialization() {
  if (gUnitCount++ != 0) return;
  gModuleHandler = new TVBModuleHandler();
  host::RegisterOpenHandler(gModuleHandler);
}

void Finalization() {
  // After two Initialization calls the first Finalization only lowers the count from 2 to 1; the
  // second releases. A call at zero does nothing.
  if (gUnitCount == 0 || --gUnitCount != 0) return;
  ReleaseTemplateFilter();
  host::UnregisterOpenHandler(gModuleHandler);
  delete gModuleHandler;
  gModuleHandler = nullptr;
  delete gStartup;
  gStartup = nullptr;
}

void IDERegister() {
  com::IPtr<TVBPersonalityTraits> traits(new TVBPersonalityTraits());
  dotnetlang::RegisterLanguagePersonality(VBLanguage, traits.get(), true);
  RegisterGallery();
  // A repeated registration replaces the earlier component instead of leaking it.
  delete gStartup;
  gStartup = new dotnetlang::TProductStartup(VBLanguage, &MainFormCreated);
  host::RegisterSourceModuleSaveFilter(sVBSourceFilter);
}

}  // namespace VBReg

}  // namespace basiclang
