/*
 * Follows two wizards from registration to release through the host's services object. Both are
 * added inside a registration scope, which ties them to a package name; one is then removed by its
 * index and the other goes when that package is released. A counter of living objects shows when
 * the last reference is dropped.
 */
#include <gtest/gtest.h>
#include "platform/host/HostServices.h"
#include "platform/rtl/RegistrationScope.h"

using namespace host;

namespace {

class TMenuWizard : public com::TInterfaced<IOTAWizard> {
public:
  // The counter belongs to the test and must outlive the wizards, since the destructor writes to
  // it.
  TMenuWizard(std::string id, int* alive) : FId(std::move(id)), FAlive(alive) { ++*FAlive; }
  ~TMenuWizard() override { --*FAlive; }
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
  std::string GetIDString() override { return FId; }
  std::string GetName() override { return FId; }
  int GetState() override { return 0; }
  void Execute() override {}

private:
  std::string FId;
  int* FAlive;
};

}  // namespace

// Wizards are held under their index until removed or until their package unloads.
TEST(WizardServicesTest, WizardsLastUntilRemovedOrTheirPackageUnloads) {
  rtl::ResetRegistries();
  com::IPtr<THostServices> services(new THostServices);
  SetIDEServices(services.get());
  com::IPtr<IOTAWizardRegistry> registry;
  ASSERT_TRUE(com::Supports(VarnelIDEServices, registry));
  int alive = 0;
  int a = 0, b = 0;
  {
    rtl::TRegistrationScope scope("ToolPackage");
    // The temporary IPtr lets go at the end of the statement, so the count of 2 below shows that
    // the registry holds its own references.
    a = registry->AddWizard(com::IPtr<IOTAWizard>(new TMenuWizard("A", &alive)).get());
    b = registry->AddWizard(com::IPtr<IOTAWizard>(new TMenuWizard("B", &alive)).get());
  }
  EXPECT_NE(a, b);
  EXPECT_EQ(services->WizardIDs(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(alive, 2);
  registry->RemoveWizard(a);
  registry->RemoveWizard(a);  // gone already: nothing happens
  EXPECT_EQ(services->WizardIDs(), std::vector<std::string>{"B"});
  EXPECT_EQ(alive, 1);
  rtl::ReleasePackageRegistrations("ToolPackage");
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(services->WizardCount(), 0u);
  // The index went with the package, so this late removal must do nothing.
  registry->RemoveWizard(b);
  EXPECT_THROW(registry->AddWizard(nullptr), EToolsAPIError);
  registry = nullptr;
  SetIDEServices(nullptr);
}
