// The C++ transactional remote data module: its creator (the remote data
// module's templates with the transaction-server values set) and wizard.
#pragma once
#include "cppcomplus/CppEntCrtrs.h"
#include "platform/comwiz/ComWizards.h"

namespace cppcomplus {

class TCppMTSRemoteDataModuleCreator : public TCppRemoteDataModuleCreator {
public:
  TCppMTSRemoteDataModuleCreator(const std::string& unitName, const std::string& coClassName,
                                 const std::string& instancing, const std::string& threadingModel,
                                 const std::string& description, bool option, const std::string& eventsInterface,
                                 bool objectMapEntry);
  std::string GetAncestorName() override { return "MTSDataModule"; }
};

class TCppNewMTSRemoteDataModule : public comwiz::TNewMTSRemoteDataModule {
public:
  TCppNewMTSRemoteDataModule();

protected:
  com::IPtr<host::IToolsModuleCreator> GetUnitCreator() override;
  std::string GetParentInterface() override { return "IAppServer"; }
};

}  // namespace cppcomplus
