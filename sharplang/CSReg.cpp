/*
 * Connects the C# personality to the host. Initialization and Finalization are counted: the first
 * call installs the open handler, project extension and gauntlet member, and the last matching one
 * removes the two handlers and the startup object. IDERegister adds the personality, gallery,
 * startup object and save filter.
 */
#include "sharplang/CSReg.h"
#include "platform/host/LanguageSupport.h"
#include "platform/host/PascalKernel.h"
#include "sharplang/CSEditorServices.h"
#include "sharplang/CSGallery.h"
#include "sharplang/CSPartialClasses.h"
#include "sharplang/CSProject.h"

namespace sharplang {

bool TCSharpPersonalityTraits::IsOwnProjectObject(rtl::TObject* object) {
  return dynamic_cast<TCSProject*>(object) != nullptr;
}

namespace CSReg {

namespace {
dotnetlang::TProductStartup* gStartup = nullptr;
TVSModuleHandler* gModuleHandler = nullptr;
int gUnitCount = 0;

void MainFormCreated() { CSharpCFileHandler::RegisterHandler(); }
}  // namespace

dotnetlang::TProductStartup* ProductStartup() { return gStartup; }

void Initialization() {
  if (gUnitCount++ != 0) return;
  gModuleHandler = new TVSModuleHandler();
  host::RegisterOpenHandler(gModuleHandler);
  host::RegisterProjectExtension(CSharpLanguage.ProjectExt);
  AddCsGauntletHandler();
}

void Finalization() {
  // The zero test keeps an unmatched call from making the count negative.
  if (gUnitCount == 0 || --gUnitCount != 0) return;
  RemoveCsGauntletHandler();
  // Unregistered before deletion, because the host was given this raw pointer.
  host::UnregisterOpenHandler(gModuleHandler);
  delete gModuleHandler;
  gModuleHandler = nullptr;
  delete gStartup;
  gStartup = nullptr;
}

void IDERegister() {
  host::RegisterDotNetProjectSupport(true);
  com::IPtr<TCSharpPersonalityTraits> traits(new TCSharpPersonalityTraits());
  dotnetlang::RegisterLanguagePersonality(CSharpLanguage, traits.get(), false);
  RegisterGallery();
  // A repeated registration replaces the earlier startup object; deleting null is harmless.
  delete gStartup;
  gStartup = new dotnetlang::TProductStartup(CSharpLanguage, &MainFormCreated);
  host::RegisterSourceModuleSaveFilter(sCSharpSourceFilter);
}

}  // namespace CSReg

}  // namespace sharplang
