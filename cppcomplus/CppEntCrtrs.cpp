/*
 * Expands the rdmobject source and header templates for one unit name, both through the same
 * filter and its values.
 */
#include "cppcomplus/CppEntCrtrs.h"

namespace cppcomplus {

com::IPtr<host::IOTAFile> TCppRemoteDataModuleCreator::GetSource() {
  return host::StringToIOTAFile(FilterExpertFile("rdmobject.cpp", FUnitName, ".cpp"));
}

com::IPtr<host::IOTAFile> TCppRemoteDataModuleCreator::GetInterfaceSource() {
  return host::StringToIOTAFile(FilterExpertFile("rdmobject.h", FUnitName, ".h"));
}

}  // namespace cppcomplus
