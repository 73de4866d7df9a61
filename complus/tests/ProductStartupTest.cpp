// The start-up component of the two packages against the host's main menu:
// one install item however many packages start, just before the renamed
// separator, and gone again when the component that added it is freed.
#include "complus/ProductStartup.h"
#include "complus/tests/ComPlusTestHost.h"
#include "platform/host/IdeIntf.h"

using namespace complustest;

namespace {

class TStartup : public TComPlusHost {
protected:
  vcl::TMenuItem& RunMenu() { return *host::VarnelIDE->GetMainMenuItem("RunMenu"); }
  int InstallItems() {
    int n = 0;
    for (int i = 0; i < RunMenu().Count(); ++i)
      if (RunMenu().Items(i)->Action && RunMenu().Items(i)->Action->Name == "InstallMTSObjectsAction") ++n;
    return n;
  }
  std::string Names() {
    std::string s;
    for (int i = 0; i < RunMenu().Count(); ++i) s += (i ? "," : "") + RunMenu().Items(i)->Name;
    return s;
  }
};

const char* const kPlainRunMenu = "RunRunItem,RunParametersItem,RunParametersSeparator,RunRegisterItem,RunUnregisterItem";

}  // namespace

TEST_F(TStartup, WithoutTransactionServerSupportNothingIsMade) {
  EXPECT_EQ(complus::NewProductStartup("sbMTSInstallObjects"), nullptr);
  comwiz::SetMTSPlatform(true);
  std::unique_ptr<complus::TProductStartup> s(complus::NewProductStartup("sbMTSInstallObjects"));
  EXPECT_TRUE(s);
}

TEST_F(TStartup, TwoPackagesAddOneItemBeforeTheRenamedSeparator) {
  complus::TProductStartup first(nullptr, "sbMTSInstallObjects"), second(nullptr, "sbMTSInstallObjects");
  first.MainFormCreated(nullptr);
  second.MainFormCreated(nullptr);
  EXPECT_EQ(InstallItems(), 1);
  // The new item has no name of its own.
  EXPECT_EQ(Names(), "RunRunItem,RunParametersItem,,sbMTSInstallObjects,RunRegisterItem,RunUnregisterItem");
  vcl::TMenuItem* item = first.InstallItem();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->MenuIndex() + 1, host::VarnelIDE->GetMainMenuItem("sbMTSInstallObjects")->MenuIndex());
  EXPECT_EQ(item->Owner(), host::VarnelIDE->MenuOwner());
  EXPECT_EQ(item->Caption, "Install &MTS Objects...");
  EXPECT_TRUE(first.CommandModule());
  // The second one found no separator and kept no command module.
  EXPECT_FALSE(second.CommandModule());
  EXPECT_FALSE(second.InstallItem());
}

TEST_F(TStartup, FreeingTheComponentTakesTheItemOutAndRestoresTheSeparator) {
  {
    complus::TProductStartup s(nullptr, "sbMTSInstallObjects");
    s.MainFormCreated(nullptr);
    ASSERT_EQ(InstallItems(), 1);
  }
  EXPECT_EQ(InstallItems(), 0);
  EXPECT_EQ(Names(), kPlainRunMenu);
  // A second start, as after loading the package again, adds it again.
  complus::TProductStartup again(nullptr, "sbMTSInstallObjects");
  again.MainFormCreated(nullptr);
  EXPECT_EQ(InstallItems(), 1);
}

TEST_F(TStartup, TheItemRunsTheInstallCommandUntilItsModuleGoes) {
  OpenProject("PasServer");
  comwiz::TTypeLibrary lib = *Library();
  lib.CoClasses.push_back({"Orders", "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C02}", "IOrders",
                           "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C03}", "IAppServer", "", "ciMultiInstance",
                           "tmApartment", "Requires", false, "", ""});
  lib.CoClasses.push_back({"Plain", "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C04}", "IPlain",
                           "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C05}", "IAppServer", "", "ciMultiInstance",
                           "tmApartment", "", false, "", ""});
  comwiz::SaveTypeLibrary(Project.get(), lib);
  complus::TProductStartup s(nullptr, "sbMTSInstallObjects");
  s.MainFormCreated(nullptr);
  host::VarnelIDE->RunMenuCommand("Run|Install MTS Objects...");
  EXPECT_EQ(comwiz::MtsCatalogue(), std::vector<std::string>{"Project1.Orders"});
  // Freeing the command module takes the action away from the item.
  delete s.CommandModule();
  ASSERT_TRUE(s.InstallItem());
  EXPECT_EQ(s.InstallItem()->Action, nullptr);
  EXPECT_THROW(host::VarnelIDE->RunMenuCommand("Run|Install MTS Objects..."), host::EToolsAPIError);
}

TEST_F(TStartup, AFailedInsertUndoesTheRenameAndLeavesNoCommandModule) {
  // A separator of that name outside the menu: it is found, but nothing can
  // be placed beside it.
  delete host::VarnelIDE->GetMainMenuItem("RunParametersSeparator");
  auto* loose = new vcl::TMenuItem(host::VarnelIDE->MenuOwner());
  loose->Name = "RunParametersSeparator";
  size_t owned = host::VarnelIDE->MenuOwner()->ComponentCount();
  complus::TProductStartup s(nullptr, "sbMTSInstallObjects");
  EXPECT_THROW(s.MainFormCreated(nullptr), host::EToolsAPIError);
  // The new item was freed again.
  EXPECT_EQ(host::VarnelIDE->MenuOwner()->ComponentCount(), owned);
  EXPECT_EQ(loose->Name, "RunParametersSeparator");
  EXPECT_FALSE(s.CommandModule());
  EXPECT_FALSE(s.InstallItem());
  EXPECT_EQ(InstallItems(), 0);
}

// Both built packages through the host's loader: the item comes with the
// main form, once, and goes with the package that added it.
TEST_F(TStartup, LoadingBothPackagesAddsOneItemAndUnloadingRemovesIt) {
  for (bool mts : {true, false}) {
    SCOPED_TRACE(mts ? "transaction server" : "no transaction server");
    comwiz::SetMTSPlatform(mts);
    if (!LoadPackages({"cppcomplus", "ovcomplus"})) GTEST_SKIP() << "the multi-tier packages are not built";
    host::RaiseMainFormCreated();
    EXPECT_EQ(InstallItems(), mts ? 1 : 0);
    EXPECT_EQ(Names(), mts ? "RunRunItem,RunParametersItem,,sbMTSInstallObjects,RunRegisterItem,RunUnregisterItem"
                           : kPlainRunMenu);
    // The wizards are there either way.
    EXPECT_EQ(host::Gallery().Wizards().size(), 6u);
    host::RaiseMainFormDestroyed();
    // The first package loaded added the item; its unload takes it away.
    Loader->Unload(*Loader->Find("cppcomplus"));
    EXPECT_EQ(InstallItems(), 0);
    EXPECT_EQ(Names(), kPlainRunMenu);
    EXPECT_EQ(host::Gallery().Wizards().size(), 3u);
    Loader->UnloadAll();
    EXPECT_TRUE(host::Gallery().Wizards().empty());
    // Loaded again, the package adds the item again.
    ASSERT_TRUE(LoadPackages({"ovcomplus"}));
    host::RaiseMainFormCreated();
    EXPECT_EQ(InstallItems(), mts ? 1 : 0);
    Loader->UnloadAll();
  }
}
