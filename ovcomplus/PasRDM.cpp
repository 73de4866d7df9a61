/*
 * Runs the remote data module wizard with the host's creator and, once the base class has ended
 * the wizard, records the unit's name against its CoClass.
 */
#include "ovcomplus/PasRDM.h"
#include "ovcomplus/PasEntReg.h"
#include "platform/comwiz/ComCreators.h"
#include "platform/comwiz/TypeLibrary.h"

namespace ovcomplus {

TPascalNewRemoteDataModule::TPascalNewRemoteDataModule() {
  SetIdentity(*this, kRemoteDataModule);
  DialogOptions = 3;
}

com::IPtr<host::IToolsModuleCreator> TPascalNewRemoteDataModule::GetUnitCreator() {
  return com::IPtr<host::IToolsModuleCreator>(
      new comwiz::TPascalRemoteDataModuleCreator(Data.UnitName, Data.CoClassName, Data.Instancing, Data.ThreadingModel));
}

void TPascalNewRemoteDataModule::EndWizard() {
  // Goes first, so the unit has been shown before the CoClass information changes.
  comwiz::TNewRemoteDataModule::EndWizard();
  comwiz::UpdateFileCoClassInfo(Data.Project.get(), Data.UnitName, Data.CoClassName);
}

}  // namespace ovcomplus
