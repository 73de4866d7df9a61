#include "svcdesign/engine/WSDLModelIntf.h"
#include <unordered_set>

namespace svcdesign {

IPtr<IWSDLType> UnwindType(const IPtr<IWSDLType>& Type, bool OnlyToClass) {
  if (!Type) return Type;
  if (OnlyToClass) {
    if (Type->GetDataKind() == wtAlias) {
      IPtr<IWSDLType> Base = Type->GetBaseType();
      if (Base && Base->GetDataKind() == wtClass) return Base;
    }
    return Type;
  }
  // Schemas from outside can make aliases refer to each other in a ring;
  // stop at the first revisit.
  std::unordered_set<IWSDLType*> Seen;
  IPtr<IWSDLType> Cur = Type;
  while (Cur->GetDataKind() == wtAlias && Seen.insert(Cur.get()).second) {
    IPtr<IWSDLType> Base = Cur->GetBaseType();
    if (!Base) break;
    Cur = Base;
  }
  return Cur;
}

}  // namespace svcdesign
