/*
 * Creates the region provider, holding a counted reference before the module is given its pointer
 * twice.
 */
#include "basiclang/VBModuleRegions.h"

namespace basiclang {

com::IPtr<TVBModuleRegions> TVBModuleRegions::Create(host::TSourceModule& module) {
  com::IPtr<TVBModuleRegions> r(new TVBModuleRegions(module));
  module.AddModuleHandler(r.get());
  module.AddNotifier(r.get());
  return r;
}

}  // namespace basiclang
