// A Visual Basic module's folding regions, answered from the code model.
// It takes the same lock as its C# twin: a query and the module's going
// may meet.
#pragma once
#include "dotnetlang/LangModuleRegions.h"

namespace basiclang {

class TVBModuleRegions : public host::TModuleNotifierObject<host::IModuleRegionsProvider> {
public:
  // Installs itself as a handler and a notifier of the module.
  static com::IPtr<TVBModuleRegions> Create(host::TSourceModule& module);
  void Destroyed() override { FLink.Forget(); }
  host::TOTARegions GetOTARegions(const std::string& fileName) override { return FLink.Regions(fileName); }

private:
  explicit TVBModuleRegions(host::TSourceModule& module) : FLink(module) {}
  dotnetlang::TCodeModelLink FLink;
};

}  // namespace basiclang
