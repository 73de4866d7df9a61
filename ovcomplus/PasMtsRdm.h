// The Pascal transactional remote data module: its creator, which formats
// the second template of the package's "PASMTS" resource, and its wizard.
#pragma once
#include <string>
#include <vector>
#include "platform/comwiz/ComCreators.h"
#include "platform/comwiz/ComWizards.h"

namespace ovcomplus {

class TPascalMTSRemoteDataModuleCreator : public comwiz::TPascalCoClassCreator {
public:
  TPascalMTSRemoteDataModuleCreator(const std::string& unitName, const std::string& coClassName,
                                    const std::string& instancing, const std::string& threadingModel);
  // None without an active project that has a type library.
  com::IPtr<host::IOTAFile> GetSource() override;
  std::string GetAncestorName() override { return "MTSDataModule"; }
  std::string GetFormName() override { return FCoClassName; }

private:
  std::string FInstancing;
};

class TPascalNewMTSRemoteDataModule : public comwiz::TNewMTSRemoteDataModule {
public:
  TPascalNewMTSRemoteDataModule();

protected:
  com::IPtr<host::IToolsModuleCreator> GetUnitCreator() override;
};

namespace PasMtsRdm {
void Initialize();
void Finalize();
// The unit's template pair (empty while the package is not loaded).
const std::vector<std::string>& Sources();
}  // namespace PasMtsRdm

}  // namespace ovcomplus
