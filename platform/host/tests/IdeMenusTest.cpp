// The host's main menu: named items, insertion beside a named item, and the
// items a package added freed when it unloads.
#include <gtest/gtest.h>
#include "platform/host/IdeMenus.h"
#include "platform/host/HostServices.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/ActnList.h"

namespace {

class TMenus : public ::testing::Test {
protected:
  // Every case gets a newly built main menu, so items added by one case cannot shift the positions
  // another expects.
  void SetUp() override { host::CreateVarnelIDE(); }
  void TearDown() override { host::DestroyVarnelIDE(); }
  // The menu's owner component owns the item from the start, so one that is never inserted, such
  // as "Orphan", still has an owner. The name is what later lookups use.
  vcl::TMenuItem* NewItem(const char* name, const char* caption) {
    auto* item = new vcl::TMenuItem(host::VarnelIDE->MenuOwner());
    item->Name = name;
    item->Caption = caption;
    return item;
  }
};

}  // namespace

TEST_F(TMenus, ItemsGoBeforeAfterOrIntoANamedItem) {
  host::TVarnelIDE& ide = *host::VarnelIDE;
  vcl::TMenuItem* tools = ide.GetMainMenuItem("ToolsMenu");
  ASSERT_TRUE(tools);
  ide.InsertMenuItem(NewItem("Before", "B"), "ToolsOptionsItem", host::mpBefore);
  ide.InsertMenuItem(NewItem("After", "A"), "ToolsOptionsItem", host::mpAfter);
  ide.InsertMenuItem(NewItem("Last", "L"), "ToolsMenu", host::mpLastChild);
  std::string names;
  for (int i = 0; i < tools->Count(); ++i) names += tools->Items(i)->Name + " ";
  // The Tools menu starts with the options item, a separator and the gallery item. Before and
  // after place an item next to the named one as a sibling, while last child appends inside it.
  EXPECT_EQ(names, "Before ToolsOptionsItem After ToolsSeparator ToolsGalleryItem Last ");
  vcl::TMenuItem* orphan = NewItem("Orphan", "O");
  EXPECT_THROW(ide.InsertMenuItem(orphan, "NoSuchItem", host::mpBefore), host::EToolsAPIError);
  // The failed lookup throws before the item is attached anywhere.
  EXPECT_EQ(orphan->Parent(), nullptr);
  EXPECT_NE(ide.DescribeMainMenu().find("  &Options... [ToolsOptionsItem]\n"), std::string::npos);
}

TEST_F(TMenus, APackagesItemsGoWhenItUnloads) {
  host::TVarnelIDE& ide = *host::VarnelIDE;
  vcl::TMenuItem* mine;
  vcl::TMenuItem* freed;
  {
    rtl::TRegistrationScope scope("somepkg");
    mine = NewItem("Mine", "Mine");
    ide.InsertMenuItem(mine, "ToolsMenu", host::mpLastChild);
    freed = NewItem("Freed", "Freed");
    ide.InsertMenuItem(freed, "ToolsMenu", host::mpLastChild);
  }
  // Inserted after the scope has closed, so it belongs to no package and stays.
  ide.InsertMenuItem(NewItem("Hosts", "Hosts"), "ToolsMenu", host::mpLastChild);
  delete freed;  // freed by its package first: not freed twice
  rtl::ReleasePackageRegistrations("SOMEPKG");
  EXPECT_EQ(ide.GetMainMenuItem("Mine"), nullptr);
  EXPECT_NE(ide.GetMainMenuItem("Hosts"), nullptr);
}

TEST_F(TMenus, CommandsRunByNameOrCaptionPath) {
  host::TVarnelIDE& ide = *host::VarnelIDE;
  int runs = 0;
  auto* action = new vcl::TAction(ide.MenuOwner());
  action->Name = "DoIt";
  // Captures a local by reference, so the action may run only while this test does.
  action->OnExecute = [&](rtl::TObject*) { ++runs; };
  vcl::TMenuItem* item = NewItem("DoItItem", "&Do It");
  item->SetAction(action);
  ide.InsertMenuItem(item, "ToolsMenu", host::mpLastChild);
  ide.RunMenuCommand("DoItItem");
  // A path joins captions with "|" and leaves out the "&" that marks the shortcut key.
  ide.RunMenuCommand("Tools|Do It");
  EXPECT_EQ(runs, 2);
  EXPECT_NE(ide.DescribeMainMenu().find("&Do It [DoItItem] -> DoIt"), std::string::npos);
  // The item follows its action: disabling the action makes the command throw, not pass silently.
  action->Enabled = false;
  EXPECT_THROW(ide.RunMenuCommand("DoItItem"), host::EToolsAPIError);
  EXPECT_THROW(ide.RunMenuCommand("Tools|Nothing"), host::EToolsAPIError);
  EXPECT_THROW(ide.RunMenuCommand("ToolsOptionsItem"), host::EToolsAPIError);  // no command behind it
}

TEST(MenuServices, TheServicesObjectHandsOutTheMainMenu) {
  com::IPtr<host::THostServices> services(new host::THostServices);
  host::SetIDEServices(services.get());
  host::CreateVarnelIDE();
  com::IPtr<host::IIdeMenuServices> menus;
  ASSERT_TRUE(com::Supports(host::VarnelIDEServices, menus));
  EXPECT_EQ(menus->GetMainMenu(), host::VarnelIDE->GetMainMenu());
  EXPECT_EQ(menus->GetMainMenu()->Owner()->FindComponent("ToolsMenu"), host::VarnelIDE->GetMainMenuItem("ToolsMenu"));
  // Released before the menu it leads to is destroyed. The services object lives on, but from then
  // on it no longer answers for the menu interface.
  menus = nullptr;
  host::DestroyVarnelIDE();
  EXPECT_FALSE(com::Supports(host::VarnelIDEServices, menus));
  host::SetIDEServices(nullptr);
}
