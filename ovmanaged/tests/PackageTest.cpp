// Loading the ovmanaged package registers the personality and its traits;
// unloading it leaves nothing behind, and it loads again.
#include <gtest/gtest.h>
#include <filesystem>
#include "OccFakeFixture.h"
#include "ovmanaged/CompilerAdapter.h"
#include "platform/host/Compiler.h"
#include "platform/host/HostServices.h"
#include "platform/host/IdeIntf.h"
#include "platform/rtl/Registry.h"
#include "platform/host/PackageLoader.h"
#include "platform/host/ObjectRepository.h"
#include "platform/host/PascalKernel.h"
#include "platform/host/Personalities.h"
#include "platform/host/PersonalityServices.h"
#include "platform/host/PersonalityTraits.h"

namespace {

const char* Id = "OrvaneDotNet.Personality";

// Adds a settings folder under the test host's root to the fake compiler fixture. The base SetUp
// runs first because it creates Host, and TearDown goes in the reverse order, dropping the
// settings folder before Host is destroyed.
class PackageLoad : public OccFakeTest {
protected:
  void SetUp() override {
    OccFakeTest::SetUp();
    Settings = Host->Root / "rtlsettings";
    rtl::SetSettingsFolder(Settings);
  }
  void TearDown() override {
    rtl::SetSettingsFolder("");
    OccFakeTest::TearDown();
  }
  std::string Settings;
};

TEST_F(PackageLoad, RegistersThePersonalityAndItsTraitsAndTakesThemAlongWhenItGoes) {
  host::TPackageLoader& loader = Host->Loader;
  // The second round runs in the same process, so a registration that outlived the first unload,
  // or one that cannot be made twice, shows up here.
  for (int round = 0; round < 2; ++round) {
    host::TPackage& pkg = loader.Load(std::string(SUITE_BINARY_DIR) + "/packages/ovmanaged.so");
    auto ps = host::PersonalityServices();
    ASSERT_TRUE(ps);
    EXPECT_TRUE(ps->PersonalityRegistered(Id));
    ASSERT_TRUE(host::FindPersonality(Id));
    EXPECT_EQ(host::FindPersonality(Id)->SourceExt, ".pas");
    auto creator = host::GalleryManager().FindCreator("OrvaneDotNetProjectRepositoryCreator");
    ASSERT_TRUE(creator);
    auto item = creator->CreateItem("MyProject");
    EXPECT_EQ(item->GetName(), "MyProject");
    EXPECT_EQ(item->GetCreatorId(), "OrvaneDotNetProjectRepositoryCreator");
    EXPECT_EQ(item->GetPersonality(), "Orvane.Personality");
    EXPECT_EQ(item->GetCategory(), "Varnel.Orvane.NET.New");
    item = nullptr;
    auto ids = ps->GetTraitIds(Id);
    // An ASSERT, since the lines below index up to 19 and a shorter list would be read past its
    // end.
    ASSERT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids[0], host::IFileExtensionTrait::IID);
    EXPECT_EQ(ids[1], host::ICompilerTrait::IID);
    EXPECT_EQ(ids[6], rtl::MakeGUID("{7CB95445-9D98-491B-8304-7A0E27606910}"));
    EXPECT_EQ(ids[19], host::IOptionsPageFilterTrait::IID);
    // The unanswered id gives no trait; the module-creator trait is found
    // though it is not registered under its own id.
    EXPECT_FALSE(ps->GetTrait(Id, ids[6]));
    EXPECT_TRUE(host::GetPersonalityTrait<host::IModuleCreatorTrait>(Id));
    auto compiler = host::Compiler(Id);
    ASSERT_TRUE(compiler);
    // Asking twice gives the same object, so a personality has one shared compiler rather than a
    // new one for each request.
    EXPECT_EQ(compiler.get(), host::Compiler(Id).get());
    EXPECT_TRUE(host::MSBuildCompileRegistered("OCCIL"));
    EXPECT_TRUE(host::CommonRegistered(Id));
    EXPECT_TRUE(host::FindProjectImport(Id));
    EXPECT_EQ(host::EnvironmentList().Value("ORVANE"), host::ExpandRootMacro("$(IDE)"));
    // The fake library is loaded once by the fixture and keeps counting across both rounds: 1
    // after the first load and 2 after the second, so each load initialises it exactly once.
    EXPECT_EQ(Fake->CallCount("OccInitialize"), round + 1);
    // The main form's life: the start-up work, then its undoing.
    host::RaiseMainFormCreated();
    EXPECT_TRUE(host::GetDotNetComponents);
    auto dirs = host::CreatedPersonalityDirectories();
    ASSERT_GE(dirs.size(), 2u);
    EXPECT_TRUE(rtl::DirectoryExists(dirs.back()));
    // A borrowed pointer into the object that compiler holds; it is valid only until compiler is
    // cleared below.
    auto* adapter = dynamic_cast<ovmanaged::TCompilerAdapter*>(compiler.get());
    ASSERT_TRUE(adapter);
    EXPECT_TRUE(adapter->Compiler());
    host::RaiseMainFormDestroyed();
    // The adapter itself lives on, held by compiler, but has given up its inner compiler. Code
    // that keeps an adapter past this point must expect null from Compiler().
    EXPECT_FALSE(adapter->Compiler());
    EXPECT_FALSE(host::FindProjectImport(Id));
    EXPECT_FALSE(host::CommonRegistered(Id));
    EXPECT_FALSE(host::GetDotNetComponents);
    // The personality and its traits stay until the package goes.
    EXPECT_TRUE(ps->PersonalityRegistered(Id));
    // The adapter's code belongs to the package, so the last reference held here has to go before
    // the package is unloaded.
    compiler = nullptr;

    loader.Unload(pkg);
    // A handler left in either list would point into code that is no longer loaded, and the next
    // round's main form event would call it.
    EXPECT_EQ(host::MainFormCreated().Count(), 0u);
    EXPECT_EQ(host::MainFormDestroyed().Count(), 0u);
    EXPECT_FALSE(ps->PersonalityRegistered(Id));
    EXPECT_FALSE(host::FindPersonality(Id));
    EXPECT_TRUE(ps->GetTraitIds(Id).empty());
    EXPECT_FALSE(host::Compiler(Id));
    EXPECT_FALSE(host::MSBuildCompileRegistered("OCCIL"));
    EXPECT_FALSE(host::FindProjectImport(Id));
    EXPECT_EQ(host::GalleryManager().CreatorCount(), 0u);
  }
}

}  // namespace
