// The C++ remote data module creator: the remote data module templates
// expanded through the host's C++ automation-object creator.
#pragma once
#include "platform/comwiz/ComCreators.h"

namespace cppcomplus {

class TCppRemoteDataModuleCreator : public comwiz::TCppAutoObjectCreator {
public:
  using comwiz::TCppAutoObjectCreator::TCppAutoObjectCreator;
  com::IPtr<host::IOTAFile> GetSource() override;
  com::IPtr<host::IOTAFile> GetInterfaceSource() override;
  std::string GetFormName() override { return FFormName; }
  std::string GetAncestorName() override { return "CRemoteDataModule"; }
};

}  // namespace cppcomplus
