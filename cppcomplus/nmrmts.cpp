/*
 * Creates the transactional automation object's unit pair from the mtsobject templates and holds
 * the package's start-up component. The wizard builds a creator from the user's answers, and the
 * creator's constructor sets the two transaction values before either template is expanded.
 * IDERegister makes the component and Finalize destroys it, sharing one file-level pointer.
 */
#include "cppcomplus/nmrmts.h"
#include "cppcomplus/CppEntReg.h"
#include "platform/comwiz/TypeLibrary.h"

namespace cppcomplus {

TCppMTSAutoObjectCreator::TCppMTSAutoObjectCreator(const std::string& unitName, const std::string& coClassName,
                                                   const std::string& instancing, const std::string& threadingModel,
                                                   const std::string& description, bool option, bool objectControl,
                                                   bool pooling)
    : comwiz::TCppAutoObjectCreator(unitName, coClassName, instancing, threadingModel, description, option, "", true),
      FObjectControl(objectControl),
      FPooling(pooling) {
  // FalseTrue turns the flags into template text: true gives TRUE and false gives FALSE.
  FFilter->SetVariable("ObjectControl", comwiz::FalseTrue(FObjectControl));
  FFilter->SetVariable("CanBePooled", comwiz::FalseTrue(FPooling));
}

com::IPtr<host::IOTAFile> TCppMTSAutoObjectCreator::GetSource() {
  return host::StringToIOTAFile(FilterExpertFile("mtsobject.cpp", FUnitName, ".cpp"));
}

com::IPtr<host::IOTAFile> TCppMTSAutoObjectCreator::GetInterfaceSource() {
  return host::StringToIOTAFile(FilterExpertFile("mtsobject.h", FUnitName, ".h"));
}

TCppNewMTSAutoObject::TCppNewMTSAutoObject() { SetIdentity(*this, kMTSAutoObject); }

com::IPtr<host::IToolsModuleCreator> TCppNewMTSAutoObject::GetUnitCreator() {
  // The last two arguments fix object control on and pooling off, whatever the user answered.
  return com::IPtr<host::IToolsModuleCreator>(new TCppMTSAutoObjectCreator(
      Data.UnitName, Data.CoClassName, Data.Instancing, Data.ThreadingModel, Data.Description, Data.Option, true,
      false));
}

void TCppNewMTSAutoObject::EndWizard() {
  comwiz::AddComObjectToProject(Data.Project.get(), Data.CoClassName, Data.UnitName);
  comwiz::TNewMTSAutoObject::EndWizard();
}

namespace nmrmts {

namespace {
complus::TProductStartup* GProductStartup = nullptr;
}

void IDERegister() {
  GProductStartup = complus::NewProductStartup("sbMTSInstallObjects");
}

void Finalize() {
  // Deleting nullptr does nothing, so this also works when no component was made. Clearing the
  // pointer keeps ProductStartup from handing out a dead object.
  delete GProductStartup;
  GProductStartup = nullptr;
}

complus::TProductStartup* ProductStartup() { return GProductStartup; }

}  // namespace nmrmts

}  // namespace cppcomplus
