// The COM-wizard support's own pieces: the type library file and its units,
// the two end-of-wizard calls, source templates from resources, and the
// free notifications that keep menu items and actions apart.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "platform/comwiz/ComCreators.h"
#include "platform/comwiz/TypeLibrary.h"
#include "platform/host/HostServices.h"
#include "platform/host/Projects.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"

namespace fs = std::filesystem;

namespace {

// Builds a small COM server project on disk and checks what the type-library support writes for it
// and reads back. The fixture gives each of its tests a fresh temporary directory and a registered
// host service object. MakeProject then saves a library with one CoClass into that directory, and
// the tests compare the resulting files through Read or load the library again with TypeLibraryOf.
// The three tests outside the fixture need neither directory nor host, as they work on source
// templates registered in memory and on menu components.
class TTypeLib : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/comwiztest-XXXXXX";
    // mkdtemp overwrites the X's in place, so the template has to be a writable array and not a
    // pointer to a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Root = tmpl;
    Services = new host::THostServices();
    // SaveTypeLibrary writes through the host, so the services must be registered before a test
    // calls MakeProject.
    host::SetIDEServices(Services.get());
  }
  void TearDown() override {
    // The registration is cleared before the fixture drops its reference, so the host is not left
    // with a pointer to an object this release may destroy.
    host::SetIDEServices(nullptr);
    Services = nullptr;
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup does not turn a passed
    // test into a failed one.
    fs::remove_all(Root, ec);
  }
  // A project of the personality listing a library with one CoClass.
  com::IPtr<host::TProject> MakeProject(const std::string& personality) {
    com::IPtr<host::TProject> p(new host::TProject(Root + "/Server.idproj", personality));
    p->AddModule("Server.tlb");
    // Two modules share the unit name OrdersUnit, and their order matters: the end-of-wizard test
    // expects the first one to be recorded. Neither file exists on disk.
    p->AddModule("OrdersUnit.pas");
    p->AddModule("OrdersUnit.cpp");
    comwiz::TTypeLibrary lib;
    lib.Name = "Server";
    lib.GUID = "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C01}";
    lib.FileName = Root + "/Server.tlb";
    comwiz::TCoClassInfo c;
    c.Name = "Orders";
    c.GUID = "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C02}";
    c.InterfaceName = "IOrders";
    c.InterfaceGUID = "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C03}";
    c.ParentInterface = "IAppServer";
    // Each odd character has a job: the ampersand and quotes need XML escaping, the line break
    // must survive an attribute, and the brace would end a Pascal comment.
    c.Description = "Orders & \"lines\"\r\nsecond line }";
    c.EventSupport = true;
    c.EventsGUID = "{5A1C2E40-7B3D-4C19-9E21-0D4F6A8B1C04}";
    lib.CoClasses.push_back(c);
    comwiz::SaveTypeLibrary(p.get(), lib);
    return p;
  }
  std::string Read(const std::string& name) {
    // Binary mode keeps the CR LF pairs that the expectations spell out. A missing file reads as
    // an empty string.
    std::ifstream in(Root + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Root;
  com::IPtr<host::THostServices> Services;
};

}  // namespace

TEST_F(TTypeLib, ALibrarySavedAndReadBackIsTheSame) {
  auto p = MakeProject(host::PascalPersonality);
  auto lib = comwiz::TypeLibraryOf(p.get());
  ASSERT_TRUE(lib);
  ASSERT_EQ(lib->CoClasses.size(), 1u);
  EXPECT_EQ(lib->CoClasses[0].Description, "Orders & \"lines\"\r\nsecond line }");
  EXPECT_TRUE(lib->CoClasses[0].EventSupport);
  // Writing the loaded library again must give the same bytes, which also covers the fields not
  // compared one by one.
  EXPECT_EQ(lib->ToXML(), Read("Server.tlb"));
  // The Pascal unit: the description cannot leave its comment.
  std::string unit = Read("Server_TLB.pas");
  // CR and LF each become a space, hence the two spaces, and the closing brace becomes a
  // parenthesis.
  EXPECT_NE(unit.find("  // Orders & \"lines\"  second line )\r\n"), std::string::npos) << unit;
  EXPECT_NE(unit.find("  IOrdersEvents = interface(IDispatch)\r\n"), std::string::npos);
  EXPECT_NE(unit.find("uses ActiveX, Classes, Midas;"), std::string::npos);
  EXPECT_FALSE(fs::exists(Root + "/Server_TLB.h"));
}

TEST_F(TTypeLib, TheCppUnitsSpellTheGUIDsAsInitializers) {
  auto p = MakeProject(host::CppPersonality);
  std::string cpp = Read("Server_TLB.cpp");
  // The first three GUID groups stay whole numbers; the last two, 9E21 and 0D4F6A8B1C02, are split
  // into eight bytes.
  EXPECT_NE(cpp.find("const GUID CLSID_Orders = {0x5A1C2E40, 0x7B3D, 0x4C19, {0x9E, 0x21, 0x0D, 0x4F, 0x6A, 0x8B, "
                     "0x1C, 0x02}};"),
            std::string::npos)
      << cpp;
  EXPECT_NE(Read("Server_TLB.h").find("struct IOrders : public IAppServer {};"), std::string::npos);
  // The files were written through the host, so a failed gesture undoes them.
  EXPECT_EQ(Services->WrittenFiles().size(), 3u);
}

TEST_F(TTypeLib, TheEndOfWizardCallsRecordTheObjectAndTheFile) {
  auto p = MakeProject(host::CppPersonality);
  comwiz::AddComObjectToProject(p.get(), "Orders", "OrdersUnit");
  comwiz::AddComObjectToProject(p.get(), "orders", "OrdersUnit");  // listed once
  comwiz::UpdateFileCoClassInfo(p.get(), "OrdersUnit", "Orders");
  auto lib = comwiz::TypeLibraryOf(p.get());
  ASSERT_EQ(lib->Objects.size(), 1u);
  EXPECT_EQ(lib->Objects[0].UnitName, "OrdersUnit");
  EXPECT_EQ(lib->CoClasses[0].FileName, "OrdersUnit.pas");  // the first the project lists
  // The library exists here but has no such CoClass; further down, a project without a library and
  // a null project raise the same error type.
  EXPECT_THROW(comwiz::AddComObjectToProject(p.get(), "Missing", "OrdersUnit"), comwiz::ETypeLibraryError);
  EXPECT_THROW(comwiz::UpdateFileCoClassInfo(p.get(), "NoUnit", "Orders"), comwiz::ETypeLibraryError);
  com::IPtr<host::TProject> plain(new host::TProject(Root + "/Plain.idproj", host::PascalPersonality));
  EXPECT_THROW(comwiz::AddComObjectToProject(plain.get(), "Orders", "U"), comwiz::ETypeLibraryError);
  EXPECT_THROW(comwiz::AddComObjectToProject(nullptr, "Orders", "U"), comwiz::ETypeLibraryError);
}

TEST_F(TTypeLib, ABrokenLibraryFileIsReportedWithItsName) {
  // In turn: text that is no XML, a wrong root element, a library name starting with a digit, and
  // a CoClass with an empty name.
  for (const char* text : {"not xml", "<Other/>", "<TypeLibrary Name=\"1bad\"/>",
                           "<TypeLibrary Name=\"L\"><CoClass Name=\"\" Interface=\"I\"/></TypeLibrary>"}) {
    std::ofstream(Root + "/Bad.tlb", std::ios::binary) << text;
    try {
      comwiz::TTypeLibrary::Load(Root + "/Bad.tlb");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const comwiz::ETypeLibraryError& e) {
      EXPECT_NE(e.Message.find("Bad.tlb"), std::string::npos) << e.Message;
    }
  }
}

TEST(ModuleSources, ResourceTemplatesSplitAtTheBars) {
  static const unsigned char pair[] = "first %0:s\r\n|second %1:s\r\n|\r\n";
  static const unsigned char one[] = "only|";
  // The minus one leaves out the terminating zero of the literal, which is not part of the
  // resource text.
  static const rtl::TResourceEntry entries[] = {{"TWOSRC", pair, sizeof pair - 1}, {"ONESRC", one, sizeof one - 1}};
  static const rtl::TResourceTable table = {"comwiztests", entries, 2};
  rtl::RegisterResources(&table);
  // The lookup ignores case. The line break after a bar belongs to neither text, and the one after
  // the last bar makes no third source.
  auto t = comwiz::InitModuleSources("twosrc", 1);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], "first %0:s\r\n");
  EXPECT_EQ(t[1], "second %1:s\r\n");
  // %1:s takes the second argument, so the same text with a single argument has to fail.
  EXPECT_EQ(comwiz::FormatSource(t[1], {"a", "b"}, 1), "second b\r\n");
  EXPECT_THROW(comwiz::FormatSource(t[1], {"a"}, 1), host::EToolsAPIError);
  EXPECT_THROW(comwiz::InitModuleSources("ONESRC", 1), host::EToolsAPIError);
  EXPECT_THROW(comwiz::InitModuleSources("NOSUCH", 1), rtl::EResNotFound);
  rtl::UnregisterResources(&table);
}

TEST(FreeNotification, AMenuItemLosesItsActionWhenTheActionGoes) {
  vcl::TComponent owner(nullptr);
  auto* item = new vcl::TMenuItem(&owner);
  auto* action = new vcl::TAction(&owner);
  item->SetAction(action);
  delete action;
  EXPECT_EQ(item->Action, nullptr);
  // And the other way round: a freed item leaves the action untouched.
  auto* second = new vcl::TAction(&owner);
  item->SetAction(second);
  // The item goes first, so deleting its action afterwards must not reach back to the freed item.
  delete item;
  delete second;
  EXPECT_EQ(owner.ComponentCount(), 0u);
}

TEST(MenuItems, InsertPlacesAnItemAndIndicesFollow) {
  vcl::TMenuItem root(nullptr);
  vcl::TMenuItem a(nullptr), b(nullptr), c(nullptr);
  root.Add(&a);
  root.Add(&b);
  root.Insert(1, &c);
  EXPECT_EQ(c.MenuIndex(), 1);
  EXPECT_EQ(b.MenuIndex(), 2);
  // The order was a, c, b. Inserting an item already in the menu moves it, and an index past the
  // end is cut to the end, giving c, b, a.
  root.Insert(99, &a);  // moved to the end
  EXPECT_EQ(a.MenuIndex(), 2);
  EXPECT_EQ(root.IndexOf(&b), 1);
  root.Remove(&a);
  EXPECT_EQ(a.MenuIndex(), -1);
}
