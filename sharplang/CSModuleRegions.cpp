/*
 * Makes the regions object and installs it on the module before returning it.
 */
#include "sharplang/CSModuleRegions.h"

namespace sharplang {

com::IPtr<TCSModuleRegions> TCSModuleRegions::Create(host::TSourceModule& module) {
  com::IPtr<TCSModuleRegions> r(new TCSModuleRegions(module));
  module.AddModuleHandler(r.get());
  return r;
}

}  // namespace sharplang
