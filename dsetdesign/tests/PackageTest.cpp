#include <gtest/gtest.h>
#include "platform/host/DBDesign.h"
#include "platform/host/PackageLoader.h"

// The package as the host loads it: what Register hands the host goes when
// the package unloads, and loading it again works.
TEST(DSetDesignPackage, RegistrationsLastAsLongAsThePackage) {
  rtl::ResetRegistries();
  std::string file = std::string(SUITE_BINARY_DIR) + "/packages/dsetdesign.so";
  for (int round = 0; round < 2; ++round) {
    host::TPackageLoader loader;
    loader.Load(file);
    EXPECT_EQ(host::ComponentEditors().Count(), 1u);
    EXPECT_EQ(host::SprigTypes().Count(), 3u);
    EXPECT_EQ(host::ActionRegistrations().Count(), 1u);
    EXPECT_EQ(host::DesignRegistry().PropertyEditors.size(), 7u);
    EXPECT_EQ(host::DesignRegistry().PaletteClasses("Data Access"),
              (std::vector<std::string>{"TClientDataSet", "TDataSetProvider"}));
    loader.UnloadAll();
    EXPECT_TRUE(host::ComponentEditors().Empty());
    EXPECT_TRUE(host::SprigTypes().Empty());
    EXPECT_TRUE(host::ActionRegistrations().Empty());
    EXPECT_TRUE(host::PropertyCategories().Empty());
    EXPECT_TRUE(host::DesignRegistry().PropertyEditors.empty());
    EXPECT_TRUE(host::DesignRegistry().PaletteCalls.empty());
  }
}
