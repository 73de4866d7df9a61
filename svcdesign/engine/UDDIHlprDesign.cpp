#include "svcdesign/engine/UDDIHlprDesign.h"

namespace svcdesign {

com::IPtr<IImportBindingInfo> GetImportBindingInfo() { return com::IPtr<IImportBindingInfo>(new TImportBindingInfo); }

}  // namespace svcdesign
