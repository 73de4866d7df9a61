// The C++ remote data module wizard.
#pragma once
#include "platform/comwiz/ComWizards.h"

namespace cppcomplus {

class TCppNewRemoteDataModule : public comwiz::TNewRemoteDataModule {
public:
  TCppNewRemoteDataModule();

protected:
  com::IPtr<host::IToolsModuleCreator> GetUnitCreator() override;
  // The object joins the server's object map, and the type library learns
  // which file implements the CoClass.
  void EndWizard() override;
};

}  // namespace cppcomplus
