/*
 * Creates the compiler trait and adds it to the Visual Basic personality, after initialising the
 * personality services that this call goes through.
 */
#include "basiclang/VBCompIntf.h"
#include "basiclang/VBConst.h"
#include "platform/host/PersonalityServices.h"

namespace basiclang::VBCompIntf {

void IDERegister() {
  host::InitPersonalityServices();
  com::IPtr<TVBCompilerTrait> trait(new TVBCompilerTrait());
  host::PersonalityServices()->AddPersonalityTrait(VBPersonality, host::ICompilerTrait::IID, trait->AsInterface());
}

}  // namespace basiclang::VBCompIntf
