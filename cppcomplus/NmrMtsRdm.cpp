/*
 * Offers the transactional variant of the remote data module: the wizard turns the user's answers
 * into a creator that reuses the rdmobject templates and differs by its ancestor and the filter
 * values its constructor sets.
 */
#include "cppcomplus/NmrMtsRdm.h"
#include "cppcomplus/CppEntReg.h"

namespace cppcomplus {

TCppMTSRemoteDataModuleCreator::TCppMTSRemoteDataModuleCreator(
    const std::string& unitName, const std::string& coClassName, const std::string& instancing,
    const std::string& threadingModel, const std::string& description, bool option,
    const std::string& eventsInterface, bool objectMapEntry)
    : TCppRemoteDataModuleCreator(unitName, coClassName, instancing, threadingModel, description, option,
                                  eventsInterface, objectMapEntry) {
  // FALSETRUE[1] is TRUE and FALSETRUE[0] is FALSE. The plain remote data module leaves all three
  // unset, so the templates can tell the two apart.
  FFilter->SetVariable("ObjectControl", comwiz::FALSETRUE[1]);
  FFilter->SetVariable("CanBePooled", comwiz::FALSETRUE[0]);
  FFilter->SetVariable("MTSObject", comwiz::FALSETRUE[1]);
}

TCppNewMTSRemoteDataModule::TCppNewMTSRemoteDataModule() { SetIdentity(*this, kMTSRemoteDataModule); }

com::IPtr<host::IToolsModuleCreator> TCppNewMTSRemoteDataModule::GetUnitCreator() {
  return com::IPtr<host::IToolsModuleCreator>(new TCppMTSRemoteDataModuleCreator(
      Data.UnitName, Data.CoClassName, Data.Instancing, Data.ThreadingModel, Data.Description, Data.Option, "", true));
}

}  // namespace cppcomplus
