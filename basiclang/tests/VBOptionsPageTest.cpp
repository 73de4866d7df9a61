// The Visual Basic compiler page stores the warning switch it loaded.
#include <gtest/gtest.h>
#include "basiclang/VBOptions.h"
#include "basiclang/VBOptionsPage.h"

namespace {

TEST(VBOptionsPage, StoresTheWarningSwitchItLoaded) {
  // Both values run, so a page that ignored its options and used one fixed state would fail.
  for (bool warning : {true, false}) {
    basiclang::TVBOptions source(nullptr), target(nullptr);
    source.SetWarning(warning);
    // The target starts with the opposite value, so the last check passes only if storing really
    // writes it.
    target.SetWarning(!warning);
    basiclang::TVBCompilerOptionsPage page(nullptr);
    page.Broadcast(host::pmLoadOptions, &source, nullptr);
    EXPECT_EQ(page.cbShowWarnings->Checked(), warning);
    page.Broadcast(host::pmStoreOptions, &target, nullptr);
    EXPECT_EQ(target.Warning, warning);
  }
}

}  // namespace
