// The Pascal remote data module wizard, on the host's own creator.
#pragma once
#include "platform/comwiz/ComWizards.h"

namespace ovcomplus {

class TPascalNewRemoteDataModule : public comwiz::TNewRemoteDataModule {
public:
  TPascalNewRemoteDataModule();

protected:
  com::IPtr<host::IToolsModuleCreator> GetUnitCreator() override;
  // The type library learns which file implements the CoClass.
  void EndWizard() override;
};

}  // namespace ovcomplus
