/*
 * Gives the remote data module wizard its gallery identity, builds a creator from the user's
 * answers, and on finishing ties the new object to the project.
 */
#include "cppcomplus/CppEntCmd.h"
#include "cppcomplus/CppEntCrtrs.h"
#include "cppcomplus/CppEntReg.h"
#include "platform/comwiz/TypeLibrary.h"

namespace cppcomplus {

TCppNewRemoteDataModule::TCppNewRemoteDataModule() {
  SetIdentity(*this, kRemoteDataModule);
  DialogOptions = 3;
}

com::IPtr<host::IToolsModuleCreator> TCppNewRemoteDataModule::GetUnitCreator() {
  return com::IPtr<host::IToolsModuleCreator>(new TCppRemoteDataModuleCreator(
      Data.UnitName, Data.CoClassName, Data.Instancing, Data.ThreadingModel, Data.Description, Data.Option, "", true));
}

void TCppNewRemoteDataModule::EndWizard() {
  // The base step in between shows the new unit, so the object is added before that and the
  // CoClass info is updated after it.
  comwiz::AddComObjectToProject(Data.Project.get(), Data.CoClassName, Data.UnitName);
  comwiz::TNewRemoteDataModule::EndWizard();
  comwiz::UpdateFileCoClassInfo(Data.Project.get(), Data.UnitName, Data.CoClassName);
}

}  // namespace cppcomplus
