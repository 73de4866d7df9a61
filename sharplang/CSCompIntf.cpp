/*
 * Initialises the host's personality services before asking for them, then registers one new
 * compiler trait there under the C# personality.
 */
#include "sharplang/CSCompIntf.h"
#include "platform/host/PersonalityServices.h"
#include "sharplang/CSConst.h"

namespace sharplang::CSCompIntf {

void IDERegister() {
  host::InitPersonalityServices();
  com::IPtr<TCsCompilerTrait> trait(new TCsCompilerTrait());
  host::PersonalityServices()->AddPersonalityTrait(CSharpPersonality, host::ICompilerTrait::IID, trait->AsInterface());
}

}  // namespace sharplang::CSCompIntf
