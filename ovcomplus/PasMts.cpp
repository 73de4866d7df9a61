/*
 * Generates the source unit of a Pascal transactional object from the first template in GSources.
 * The wizard collects the answers, GetUnitCreator passes them to a creator, and the creator's
 * GetSource fills the template. Initialize has to load the templates first, and Finalize empties
 * them and deletes the start-up component.
 */
#include "ovcomplus/PasMts.h"
#include "ovcomplus/PasEntReg.h"

namespace ovcomplus {

namespace {
std::vector<std::string> GSources;
complus::TProductStartup* GProductStartup = nullptr;
}  // namespace

com::IPtr<host::IOTAFile> TPascalMTSAutoObjectCreator::GetSource() {
  CreateCodeGenStrings();
  if (GSources.empty()) return nullptr;
  return host::StringToIOTAFile(comwiz::FormatSource(GSources[0],
                                                   {FUnitName, FCoClassName, FInstancingText, FTypeLibUnit,
                                                    FThreadingModel, FInterfaceList, FClassBody, FImplText},
                                                   7));
}

TPascalNewMTSAutoObject::TPascalNewMTSAutoObject() { SetIdentity(*this, kMTSAutoObject); }

com::IPtr<host::IToolsModuleCreator> TPascalNewMTSAutoObject::GetUnitCreator() {
  return com::IPtr<host::IToolsModuleCreator>(new TPascalMTSAutoObjectCreator(
      Data.UnitName, Data.CoClassName, Data.Instancing, Data.ThreadingModel, Data.Option));
}

// Overrides the instancing after the base has accepted the answers, so a choice of Single Instance
// still ends up as ciMultiInstance.
bool TPascalNewMTSAutoObject::CollectData() {
  if (!comwiz::TNewMTSAutoObject::CollectData()) return false;
  Data.Instancing = comwiz::ClassInstancingName(comwiz::ciMultiInstance);
  return true;
}

namespace PasMts {
void Initialize() { GSources = comwiz::InitModuleSources(sPasMtsResource, 1); }

void IDERegister() {
  GProductStartup = complus::NewProductStartup(sMTSInstallObjects);
}

void Finalize() {
  delete GProductStartup;
  // Nulled so that ProductStartup does not hand out the deleted object.
  GProductStartup = nullptr;
  GSources.clear();
}

complus::TProductStartup* ProductStartup() { return GProductStartup; }
const std::vector<std::string>& Sources() { return GSources; }
}  // namespace PasMts

}  // namespace ovcomplus
