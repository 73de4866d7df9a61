/*
 * Runs the gallery against a wizard package loaded from a shared library. Each fixture case starts
 * with an emptied gallery, into which SetUp loads the package, and then reads the result through
 * Items, Find, Wizards or Execute. The gallery outlives a single case, so what one case registers
 * has to be taken out before the next. The case that runs an item also installs a services object
 * and a scripted UI driver around the call.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "platform/host/Gallery.h"
#include "platform/host/HostServices.h"
#include "platform/host/Icons.h"
#include "platform/host/PackageLoader.h"
#include "platform/vcl/UIDriver.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
const std::string kWizardPackage = std::string(SUITE_BINARY_DIR) + "/test-packages/wizards/testpkg_wizard.so";

// Implements IOTAWizard and no gallery interface, which is why it counts in Wizards() but not in
// Items().
class TPlainWizard : public TNotifierObject<IOTAWizard> {
public:
  explicit TPlainWizard(std::string id) : FId(std::move(id)) {}
  std::string GetIDString() override { return FId; }
  std::string GetName() override { return "Menu Thing"; }
  int GetState() override { return wsEnabled; }
  void Execute() override {}
  std::string FId;
};

class GalleryTest : public ::testing::Test {
protected:
  void SetUp() override {
    Gallery().Clear();
    FLoader.Load(kWizardPackage);
  }
  // Unloading takes out the package's own wizards; Clear then drops those a test registered
  // itself, such as "Host.Own".
  void TearDown() override {
    FLoader.UnloadAll();
    Gallery().Clear();
  }
  static std::vector<std::string> Ids(const std::vector<TGalleryItem>& items) {
    std::vector<std::string> r;
    for (auto& i : items) r.push_back(i.IDString);
    return r;
  }
  TPackageLoader FLoader;
};
}  // namespace

// The note wizard shows up for every personality asked, even an unknown one, while the two unit
// wizards show up under their own only. That makes 1 + 2 = 3 items without a filter. Personality
// names match without regard to case.
TEST_F(GalleryTest, ItemsAreListedPerPersonality) {
  EXPECT_EQ(Ids(Gallery().Items("orvane.personality")),
            (std::vector<std::string>{"Test.NoteWizard", "Test.UnitWizard.Orvane.Personality"}));
  EXPECT_EQ(Ids(Gallery().Items("NimbrelPlusPlus.Personality")),
            (std::vector<std::string>{"Test.NoteWizard", "Test.UnitWizard.NimbrelPlusPlus.Personality"}));
  EXPECT_EQ(Ids(Gallery().Items("Other.Personality")), (std::vector<std::string>{"Test.NoteWizard"}));
  EXPECT_EQ(Gallery().Items().size(), 3u);
  EXPECT_EQ(Gallery().Personalities(),
            (std::vector<std::string>{"NimbrelPlusPlus.Personality", "Orvane.Personality"}));
  EXPECT_EQ(Gallery().Pages("Orvane.Personality"), (std::vector<std::string>{"Tests"}));

  // Both unit wizards are named "Test Unit"; the personality narrows the search to one.
  TGalleryItem unit = Gallery().Find("Test Unit", "Orvane.Personality");
  EXPECT_EQ(unit.Kind, gkModule);
  EXPECT_EQ(unit.Designer, "ofm");
  EXPECT_EQ(unit.Author, "Host Tests");
  EXPECT_EQ(unit.Package, "testpkg_wizard");
  TIconInfo icon;
  ASSERT_TRUE(GetIconInfo(unit.Glyph, icon));
  EXPECT_EQ(icon.ResourceName, "icons/TESTUNIT.ico");
  EXPECT_EQ(unit.Glyph, Gallery().Find("Test.UnitWizard.NimbrelPlusPlus.Personality").Glyph);
  EXPECT_EQ(Gallery().Find("test note").Glyph, 0u);  // its icon is missing
  EXPECT_EQ(Gallery().Find("test note").State, 0);   // listed whatever its state
}

TEST_F(GalleryTest, FindByIdOrNameAndClearErrors) {
  EXPECT_EQ(Gallery().Find("test.unitwizard.orvane.personality").Personality, "Orvane.Personality");
  // Returns the error text, or "(found)" when nothing was thrown. That text contains none of the
  // expected fragments, so a lookup that succeeds by mistake fails the checks below.
  auto message = [](const std::string& what, const std::string& personality) {
    try {
      Gallery().Find(what, personality);
    } catch (const EToolsAPIError& e) {
      return e.Message;
    }
    return std::string("(found)");
  };
  EXPECT_NE(message("Test Unit", "").find("ambiguous"), std::string::npos);
  EXPECT_NE(message("No Such", "Orvane.Personality").find("No gallery item \"No Such\""), std::string::npos);
  // The name exists, but not for this personality, so the answer is "not found" and not
  // "ambiguous".
  EXPECT_NE(message("Test Unit", "Other.Personality").find("No gallery item"), std::string::npos);
}

TEST_F(GalleryTest, DuplicateIdsAreRefusedAndPlainWizardsAreNotListed) {
  // Differs from the package's "Test.NoteWizard" in case only, which is enough to be a duplicate.
  EXPECT_THROW(RegisterPackageWizard(Face<IOTAWizard>(new TPlainWizard("TEST.NOTEWIZARD"))), EToolsAPIError);
  RegisterPackageWizard(Face<IOTAWizard>(new TPlainWizard("Test.Menu")));
  // Three wizards from the package plus "Test.Menu"; the refused one left no entry.
  EXPECT_EQ(Gallery().Wizards().size(), 4u);
  EXPECT_EQ(Gallery().Items().size(), 3u);
  EXPECT_THROW(Gallery().Find("Test.Menu"), EToolsAPIError);
}

TEST_F(GalleryTest, UnloadReleasesThePackagesWizards) {
  RegisterPackageWizard(Face<IOTAWizard>(new TPlainWizard("Host.Own")));
  FLoader.UnloadAll();
  ASSERT_EQ(Gallery().Wizards().size(), 1u);
  EXPECT_EQ(Gallery().Wizards()[0].IDString, "Host.Own");
}

TEST_F(GalleryTest, RunningAnItemAnswersItsDialogAndCreatesTheUnit) {
  // The process id keeps parallel runs apart, and the removal clears what an earlier run with the
  // same id left.
  fs::path dir = fs::temp_directory_path() / ("hostgal-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  com::IPtr<THostServices> services(new THostServices);
  services->ActiveProject = TProject::Create((dir / "App.idproj").string(), CppPersonality).get();
  SetIDEServices(services.get());
  auto driver = std::make_shared<vcl::TScriptedUIDriver>();
  driver->LoadScript("form TNewUnitDlg\n  set UnitName = Stock\n  press OKButton\nend\n");
  // Must be in place before Execute, because the dialog opens and is answered inside that call.
  vcl::SetUIDriver(driver);

  Gallery().Execute("Test Unit", "NimbrelPlusPlus.Personality");

  // The globals are reset before the assertions, since a failing ASSERT leaves the test at once.
  // The local pointers keep both objects readable.
  vcl::SetUIDriver(nullptr);
  SetIDEServices(nullptr);
  EXPECT_TRUE(driver->Finished());
  ASSERT_EQ(services->CreatedModules.size(), 1u);
  EXPECT_EQ(services->CreatedModules[0].Files.size(), 2u);
  EXPECT_EQ(ReadTextFile((dir / "Stock.h").string()), "#pragma once\r\n");
  EXPECT_EQ(services->Calls, (std::vector<std::string>{"PrimaryEditor " + (dir / "Stock.cpp").string(),
                                                        "Show " + (dir / "Stock.cpp").string(),
                                                        "Activate " + (dir / "Stock.cpp").string()}));
  fs::remove_all(dir);
}
