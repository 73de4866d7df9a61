/*
 * Registers a table of embedded files, finds them by relative name whatever the case or separator,
 * and unregisters it again. Lookups are expected to fail both before registration and after
 * removal.
 */
#include <gtest/gtest.h>
#include "platform/rtl/Resources.h"

RTL_DECLARE_RESOURCE_TABLE(hosttests)

TEST(Resources, EmbeddedFilesAreFoundByRelativeNameIgnoringCase) {
  const rtl::TResourceTable* table = rtl::resources::hosttests();
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->Package, "hosttests");
  EXPECT_EQ(rtl::FindResource("templates/Unit.PAS"), nullptr);  // not registered yet
  rtl::RegisterResources(table);
  rtl::RegisterResources(table);  // once is enough
  struct Case { const char* name; const char* text; };
  const Case found[] = {
      {"templates/Unit.PAS", "unit %s;\r\n"},
      {"TEMPLATES/unit.pas", "unit %s;\r\n"},
      {"templates\\Unit.pas", "unit %s;\r\n"},
      {"./templates/Unit.pas", "unit %s;\r\n"},
  };
  for (const Case& c : found) EXPECT_EQ(rtl::LoadResourceString(c.name), c.text) << c.name;
  // The explicit length of 4 matters: the data holds a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(rtl::LoadResourceString("binary.bin"), std::string("a\0\377b", 4));
  for (const char* missing : {"Unit.pas", "templates", ".hidden", "templates/Unit.pas.bak", ""}) {
    EXPECT_EQ(rtl::FindResource(missing), nullptr) << missing;
  }
  EXPECT_THROW(rtl::LoadResourceString("nothing.txt"), rtl::EResNotFound);
  // The prefix ignores case, but names come back as they were stored.
  EXPECT_EQ(rtl::ResourceNames("Templates/"), std::vector<std::string>{"templates/Unit.PAS"});
  // Still two names, although the table was registered twice.
  EXPECT_EQ(rtl::ResourceNames().size(), 2u);
  rtl::UnregisterResources(table);
  EXPECT_EQ(rtl::FindResource("binary.bin"), nullptr);
}
