// The built package as the host loads it: the wizards of both personalities
// reach the gallery, the component registrations reach the design registry,
// and unloading takes the editors away again.
#include "platform/host/PackageLoader.h"
#include "svcdesign/ide/tests/SoapWizTestSupport.h"

using namespace soapwiztest;

namespace {
const std::string kPackage = std::string(SUITE_BINARY_DIR) + "/packages/svcdesign.so";
}

TEST_F(THostFixture, PackageRegistersTheServerWizardsAndEditors) {
  if (!fs::exists(kPackage)) GTEST_SKIP() << "the svcdesign package is not built: " << kPackage;
  host::TPackageLoader loader;
  loader.Load(kPackage);
  for (const char* id : {"Varnel.NewSoapModule.", "Varnel.SOAPDMWizard.", "Varnel.SOAPInterfaceWizard."})
    for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
      auto item = host::Gallery().Find(std::string(id) + personality);
      EXPECT_EQ(item.Personality, personality);
      EXPECT_EQ(item.Package, "svcdesign");
      EXPECT_NE(item.Glyph, 0u) << id << " has no icon";
    }
  auto& reg = host::DesignRegistry();
  EXPECT_EQ(reg.PaletteClasses("WebServices").size(), 8u);
  EXPECT_TRUE(reg.FindPropertyEditor("string", "THTTPRIO", "WSDLLocation"));
  EXPECT_EQ(reg.DemandLoadStates, std::vector<int>{2});
  ASSERT_EQ(reg.CustomModules.size(), 1u);
  loader.UnloadAll();
  EXPECT_TRUE(reg.PropertyEditors.empty());
  EXPECT_TRUE(reg.SelectionEditors.empty());
}
