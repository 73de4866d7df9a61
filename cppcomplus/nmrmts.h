// The C++ transactional automation object (creator and wizard), and the
// package's start-up: IDERegister makes the start-up component on a
// transaction-server platform.
#pragma once
#include "complus/ProductStartup.h"
#include "platform/comwiz/ComCreators.h"
#include "platform/comwiz/ComWizards.h"

namespace cppcomplus {

class TCppMTSAutoObjectCreator : public comwiz::TCppAutoObjectCreator {
public:
  TCppMTSAutoObjectCreator(const std::string& unitName, const std::string& coClassName, const std::string& instancing,
                           const std::string& threadingModel, const std::string& description, bool option,
                           bool objectControl, bool pooling);
  com::IPtr<host::IOTAFile> GetSource() override;
  com::IPtr<host::IOTAFile> GetInterfaceSource() override;

private:
  bool FObjectControl;
  bool FPooling;
};

class TCppNewMTSAutoObject : public comwiz::TNewMTSAutoObject {
public:
  TCppNewMTSAutoObject();

protected:
  com::IPtr<host::IToolsModuleCreator> GetUnitCreator() override;
  // The object joins the server's object map.
  void EndWizard() override;
};

namespace nmrmts {
void IDERegister();
void Finalize();
// The start-up component, or nullptr.
complus::TProductStartup* ProductStartup();
}  // namespace nmrmts

}  // namespace cppcomplus
