/*
 * Tests a registry emulation that keeps each root key in its own INI file inside a settings
 * folder. The folder is a process-wide setting, so the fixture points it at a temporary directory
 * before a test opens a registry and clears it afterwards. A TRegistry object holds a root and an
 * open key, and value calls act on that key. Key and value names ignore case, and paths are
 * relative to the open key unless they start with a backslash.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Registry.h"

using namespace rtl;

namespace {

std::string Joined(const TStrings& l) {
  std::string r;
  for (int i = 0; i < l.Count(); ++i) {
    if (i) r += '|';
    r += l[i];
  }
  return r;
}

class Registry : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = CreateUniqueDir({}, "rtl-reg");
    // This has to come before a test creates a TRegistry, or the test would read and write the
    // real settings of the user.
    SetSettingsFolder(FDir + "/settings");
  }
  void TearDown() override {
    SetSettingsFolder("");
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      // RegistryFileName builds its path from the folder currently set, so the test folder must be
      // in force while the files to delete are named.
      SetSettingsFolder(FDir + "/settings");
      DeleteFile(RegistryFileName(root));
    }
    SetSettingsFolder("");
    // The inner folder goes first, since its parent can only be removed once it is empty.
    RemoveDir(FDir + "/settings");
    RemoveDir(FDir);
  }
  std::string FDir;
};

TEST_F(Registry, ValuesPersistAcrossInstances) {
  {
    // The block ends the life of this object, so the one created below has to get the values from
    // disk.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vendor\\Product", true));
    reg.WriteString("InstallDir", "/opt/tool/");
    reg.WriteInteger("Count", 12);
    reg.WriteBool("Enabled", true);
  }
  TRegistry reg;
  // With false as the second argument a missing key is not created, and the call answers false.
  EXPECT_FALSE(reg.OpenKey("Software\\Vendor\\Other", false));
  ASSERT_TRUE(reg.OpenKeyReadOnly("software\\VENDOR\\product"));
  EXPECT_EQ(reg.ReadString("installdir"), "/opt/tool/");
  EXPECT_EQ(reg.ReadInteger("COUNT"), 12);
  EXPECT_TRUE(reg.ReadBool("Enabled"));
  EXPECT_EQ(reg.ReadString("missing"), "");
  EXPECT_TRUE(reg.ValueExists("Count"));
  EXPECT_FALSE(reg.ValueExists("missing"));
  TStringList names;
  reg.GetValueNames(names);
  EXPECT_EQ(Joined(names), "InstallDir|Count|Enabled");
  EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);  // read-only open
  try {
    reg.ReadInteger("InstallDir");
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, "Invalid data type for 'InstallDir'");
  }
  // A missing integer raises, unlike a missing string, which reads as empty.
  EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);
}

TEST_F(Registry, RootsAreSeparateFiles) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Pennick", true));
  reg.WriteString("InstallDir", "/hklm");
  TRegistry user;
  EXPECT_EQ(user.RootKey(), HKEY_CURRENT_USER);
  // The key was created under the other root, so it must not show up here.
  EXPECT_FALSE(user.KeyExists("SOFTWARE\\Pennick"));
  EXPECT_TRUE(FileExists(RegistryFileName(HKEY_LOCAL_MACHINE)));
}

TEST_F(Registry, KeysRelativeToTheOpenKey) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\App", true));
  ASSERT_TRUE(reg.OpenKey("Library .NET", true));  // relative: Software\App\Library .NET
  EXPECT_EQ(reg.CurrentPath(), "Software\\App\\Library .NET");
  reg.WriteString("Path", "a;b");
  ASSERT_TRUE(reg.OpenKey("\\Software\\App\\Sub\\Deep", true));
  // With no key open, the paths below that lack a leading backslash start at the root.
  reg.CloseKey();
  EXPECT_TRUE(reg.KeyExists("Software\\App\\Sub"));  // a parent of a written key exists
  ASSERT_TRUE(reg.OpenKey("Software\\App", false));
  TStringList keys;
  reg.GetKeyNames(keys);
  // Only direct children are listed: Deep lies one level lower and does not appear, and Sub is
  // there although no value was written to it.
  EXPECT_EQ(Joined(keys), "Library .NET|Sub");
  EXPECT_TRUE(reg.HasSubKeys());
}

TEST_F(Registry, DeleteKeyTakesSubkeysAndDeleteValueOnlyOne) {
  TRegistry reg;
  reg.OpenKey("\\A\\B\\C", true);
  reg.WriteString("v", "1");
  reg.OpenKey("\\A\\Bx", true);
  reg.WriteString("keep", "1");
  reg.WriteString("drop", "2");
  EXPECT_TRUE(reg.DeleteValue("DROP"));
  // The result tells whether something was removed, so repeating the call answers false.
  EXPECT_FALSE(reg.DeleteValue("drop"));
  EXPECT_TRUE(reg.ValueExists("keep"));
  reg.CloseKey();
  EXPECT_TRUE(reg.DeleteKey("a\\b"));
  EXPECT_FALSE(reg.KeyExists("A\\B\\C"));
  EXPECT_TRUE(reg.KeyExists("A\\Bx"));  // a sibling whose name starts alike stays
  EXPECT_FALSE(reg.DeleteKey("A\\B"));
  // An empty name is refused, so it cannot wipe the whole root.
  EXPECT_FALSE(reg.DeleteKey(""));
}

TEST(RegistryFolder, DefaultsToEnvironmentThenHome) {
  // Drops any folder set by hand, so that the environment variable, or else the home folder,
  // decides.
  SetSettingsFolder("");
  std::string env = GetEnvironmentVariable("IDESUITE_SETTINGS");
  if (env.empty())
    EXPECT_TRUE(EndsStr("/.config/idesuite", SettingsFolder()));
  else
    EXPECT_EQ(SettingsFolder(), ExcludeTrailingPathDelimiter(env));
  SetSettingsFolder("/tmp/x/");
  EXPECT_EQ(SettingsFolder(), "/tmp/x");
  EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), "/tmp/x/HKEY_CURRENT_USER.ini");
  // Undoes the global override so that later tests do not use /tmp/x.
  SetSettingsFolder("");
}

}  // namespace
