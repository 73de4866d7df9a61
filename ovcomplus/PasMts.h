// The Pascal transactional automation object (creator and wizard), and the
// package's start-up: IDERegister makes the start-up component on a
// transaction-server platform.
#pragma once
#include <string>
#include <vector>
#include "complus/ProductStartup.h"
#include "platform/comwiz/ComCreators.h"
#include "platform/comwiz/ComWizards.h"

namespace ovcomplus {

class TPascalMTSAutoObjectCreator : public comwiz::TPascalAutomationCreator {
public:
  using comwiz::TPascalAutomationCreator::TPascalAutomationCreator;
  // The first template of the "PASMTS" resource, formatted with the
  // automation creator's code strings.
  com::IPtr<host::IOTAFile> GetSource() override;
};

class TPascalNewMTSAutoObject : public comwiz::TNewMTSAutoObject {
public:
  TPascalNewMTSAutoObject();

protected:
  com::IPtr<host::IToolsModuleCreator> GetUnitCreator() override;
  // Transactional objects are always made with multiple instancing.
  bool CollectData() override;
};

namespace PasMts {
void Initialize();
void IDERegister();
void Finalize();
complus::TProductStartup* ProductStartup();
const std::vector<std::string>& Sources();
}  // namespace PasMts

}  // namespace ovcomplus
