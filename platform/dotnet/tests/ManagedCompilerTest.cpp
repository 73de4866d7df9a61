/*
 * Tests how the compiler library is loaded, replaced and unloaded, how framework tools are found,
 * and which culture a resource file name yields. The loaded library and the framework folder
 * outlive a single test, so the tests that set them unload the library and set the folder back to
 * an empty string at their end.
 */
#include <gtest/gtest.h>
#include "platform/dotnet/Framework.h"
#include "platform/dotnet/ManagedCompiler.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace {

const std::string StandIns = std::string(SUITE_BINARY_DIR) + "/stand-ins/";

TEST(ManagedCompiler, LoadsAndReplacesTheLibraryAndRefusesOtherFiles) {
  // Holds only if nothing earlier in the process left a library loaded.
  EXPECT_FALSE(dotnet::CompilerLibraryLoaded());
  EXPECT_THROW(dotnet::OccLibrary(), dotnet::EOccLibraryError);

  dotnet::LoadCompilerLibrary(StandIns + "occ120il-fake.so");
  EXPECT_TRUE(dotnet::CompilerLibraryLoaded());
  EXPECT_NE(dotnet::CompilerLibrarySymbol("OccFakeState"), nullptr);
  dotnet::LoadCompilerLibrary(StandIns + "occ120il.so");
  EXPECT_EQ(dotnet::CompilerLibraryFileName(), StandIns + "occ120il.so");
  EXPECT_EQ(dotnet::CompilerLibrarySymbol("OccFakeState"), nullptr);
  EXPECT_EQ(dotnet::OccLibrary().LoadCompState("x"), 1);

  // A missing file and a shared object without the entry table keep the
  // loaded library and say which file failed.
  try {
    dotnet::LoadCompilerLibrary(StandIns + "missing.so");
    FAIL();
  } catch (const dotnet::EOccLibraryError& e) {
    EXPECT_NE(e.Message.find("missing.so"), std::string::npos);
  }
  EXPECT_THROW(dotnet::LoadCompilerLibrary(std::string(SUITE_BINARY_DIR) + "/platform/libplatform.so"),
               dotnet::EOccLibraryError);
  EXPECT_TRUE(dotnet::CompilerLibraryLoaded());
  dotnet::UnloadCompilerLibrary();
  EXPECT_FALSE(dotnet::CompilerLibraryLoaded());
}

TEST(Framework, TheBuiltFolderHoldsTheAssemblyLinkerLauncher) {
  const std::string built = std::string(SUITE_BINARY_DIR) + "/framework";
  dotnet::SetFrameworkDirectory(built + "/");
  // The trailing slash given above is dropped.
  EXPECT_EQ(dotnet::FrameworkDirectory(), built);
  EXPECT_EQ(dotnet::FindFrameworkTool("al.exe"), built + "/al.exe");
  EXPECT_EQ(dotnet::FindFrameworkTool(built + "/al.exe"), built + "/al.exe");
  EXPECT_EQ(dotnet::FindFrameworkTool("no-such-tool.exe"), "");
  EXPECT_EQ(dotnet::FindFrameworkTool(built + "/no-such-tool.exe"), "");
  // The al.exe of the built folder is a text launcher that hands its arguments on to al.
  EXPECT_NE(rtl::LoadFileToString(built + "/al.exe").find("exec al \"$@\""), std::string::npos);
  dotnet::SetFrameworkDirectory("");
}

}  // namespace

#include "platform/dotnet/ResourceCulture.h"
namespace {
TEST(ResourceCulture, TheCultureIsTheMiddlePartOfTheName) {
  // "de-" fails on its empty second tag, "d1" on the digit in its language, and "Designer" is
  // longer than three letters. In ".de.resx" the only dot left is at position 0, so there is no
  // base name.
  struct {
    const char* Name;
    const char* Culture;
  } cases[] = {{"/p/Form1.resx", ""},           {"/p/Form1.de.resx", "de"},   {"Form1.de-DE.resx", "de-DE"},
               {"a\\b\\Form1.fr.resx", "fr"},   {"Form1.Designer.resx", ""}, {".de.resx", ""},
               {"Form1.zh-Hant-TW.resx", "zh-Hant-TW"}, {"Form1.de-.resx", ""}, {"Form1.d1.resx", ""}};
  for (const auto& c : cases) EXPECT_EQ(dotnet::GetCountry(c.Name), c.Culture) << c.Name;
}
}  // namespace
