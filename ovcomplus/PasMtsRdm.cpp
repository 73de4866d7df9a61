/*
 * Generates the source unit of a Pascal transactional data module from the second template in
 * GSources, which is this unit's own copy and not the one in PasMts. The wizard's answers go
 * unchanged through GetUnitCreator into the creator, whose GetSource adds the name of the type
 * library's unit. Initialize must have loaded the templates by then.
 */
#include "ovcomplus/PasMtsRdm.h"
#include "ovcomplus/PasEntReg.h"
#include "platform/comwiz/TypeLibrary.h"

namespace ovcomplus {

namespace {
std::vector<std::string> GSources;
}

TPascalMTSRemoteDataModuleCreator::TPascalMTSRemoteDataModuleCreator(const std::string& unitName,
                                                                     const std::string& coClassName,
                                                                     const std::string& instancing,
                                                                     const std::string& threadingModel)
    : comwiz::TPascalCoClassCreator(unitName, coClassName, threadingModel), FInstancing(instancing) {}

com::IPtr<host::IOTAFile> TPascalMTSRemoteDataModuleCreator::GetSource() {
  com::IPtr<host::IOTAFile> source;
  com::IPtr<host::IOTAProject> project = comwiz::TypeLibActiveProject();
  if (!project) return source;
  std::unique_ptr<comwiz::TTypeLibrary> lib = comwiz::TypeLibraryOf(project.get());
  // The second template is read below, so one loaded template is not enough.
  if (!lib || GSources.size() < 2) return source;
  // The values fill %0 to %4 in this order: Orders becomes %1, ciSingleInstance %2 and tmBoth %4.
  source = host::StringToIOTAFile(comwiz::FormatSource(
      GSources[1], {FUnitName, FCoClassName, FInstancing, lib->UnitName(), FThreadingModel}, 4));
  return source;
}

TPascalNewMTSRemoteDataModule::TPascalNewMTSRemoteDataModule() { SetIdentity(*this, kMTSRemoteDataModule); }

com::IPtr<host::IToolsModuleCreator> TPascalNewMTSRemoteDataModule::GetUnitCreator() {
  return com::IPtr<host::IToolsModuleCreator>(
      new TPascalMTSRemoteDataModuleCreator(Data.UnitName, Data.CoClassName, Data.Instancing, Data.ThreadingModel));
}

namespace PasMtsRdm {
void Initialize() { GSources = comwiz::InitModuleSources(sPasMtsResource, 1); }
void Finalize() { GSources.clear(); }
const std::vector<std::string>& Sources() { return GSources; }
}  // namespace PasMtsRdm

}  // namespace ovcomplus
