// A C# module's errors and folding regions, answered from the code model.
#pragma once
#include "dotnetlang/LangModuleRegions.h"

namespace sharplang {

class TCSModuleRegions
    : public host::TModuleNotifierObject<host::IModuleErrorsProvider, host::IModuleRegionsProvider> {
public:
  // Installs itself as a handler of the module.
  static com::IPtr<TCSModuleRegions> Create(host::TSourceModule& module);
  void Destroyed() override { FLink.Forget(); }
  host::TOTAErrors GetErrors(const std::string& fileName) override { return FLink.Errors(fileName, true); }
  host::TOTARegions GetOTARegions(const std::string& fileName) override { return FLink.Regions(fileName); }

private:
  explicit TCSModuleRegions(host::TSourceModule& module) : FLink(module) {}
  dotnetlang::TCodeModelLink FLink;
};

}  // namespace sharplang
