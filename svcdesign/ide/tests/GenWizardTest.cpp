// The wizard and creator bases, the template folders and the package entry.
#include "platform/host/Icons.h"
#include "svcdesign/ide/GenWizard.h"
#include "svcdesign/ide/WSDLWizCpp.h"
#include "svcdesign/ide/soapdesconst.h"
#include "svcdesign/ide/tests/IdeTestSupport.h"

using namespace idetest;

namespace {

// Exercises a wizard object through the interfaces the host queries, a creator through the file
// names and sources it hands out, and the package through its entries in the gallery. The tests
// start from the base fixture's new host, with a Pascal project active and the importer globals
// initialised. The template folder outlives a single call, so its test resets that state before
// and after its own steps. The package test loads the linked package first, looks its gallery
// items up, and then unloads it.
class GenWizardTest : public THostTest {};

TEST_F(GenWizardTest, OneWizardClassAnswersOneIdPerPersonality) {
  // The expected ID is a common prefix plus the personality given to the constructor, so two rows
  // are needed to show that it is not a constant of the class.
  struct {
    const char* Personality;
    const char* IDString;
  } cases[] = {
      {"Orvane.Personality", "Varnel.WSDLWizard.Orvane.Personality"},
      {"NimbrelPlusPlus.Personality", "Varnel.WSDLWizard.NimbrelPlusPlus.Personality"},
  };
  for (auto& c : cases) {
    com::IPtr<host::IOTAWizard> w((new TWSDLImportWizard(c.Personality))->AsWizard());
    EXPECT_EQ(w->GetIDString(), c.IDString);
    EXPECT_EQ(w->GetName(), "WSDL Importer");
    EXPECT_EQ(w->GetState(), 1);
    auto g3 = com::QueryIntf<host::IToolsGalleryWizard3>(w);
    ASSERT_TRUE(g3);
    EXPECT_EQ(g3->GetPersonality(), c.Personality);
    EXPECT_EQ(g3->GetPage(), "WebServices");
    EXPECT_EQ(g3->GetAuthor(), "Quintor");
    EXPECT_EQ(g3->GetComment(), "Creates a Client Proxy from a WSDL Document");
    EXPECT_EQ(g3->GetDesigner(), "ofm");
    EXPECT_FALSE(g3->GetGalleryCategory());
  }
}

TEST_F(GenWizardTest, AnswersTheModuleWizardFacesAndNotTheProjectWizard) {
  com::IPtr<host::IOTAWizard> w((new TWSDLImportWizard(host::PascalPersonality))->AsWizard());
  EXPECT_TRUE(com::Supports(w, host::IOTANotifier::IID));
  EXPECT_TRUE(com::Supports(w, host::IToolsGalleryWizard::IID));
  EXPECT_TRUE(com::Supports(w, host::IToolsGalleryWizard2::IID));
  EXPECT_TRUE(com::Supports(w, host::IToolsModuleWizard::IID));
  EXPECT_FALSE(com::Supports(w, host::IToolsProjectWizard::IID));
  auto g = com::QueryIntf<IGenericWizard>(w);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetGenericWizard()->ID, "Varnel.WSDLWizard");
}

TEST_F(GenWizardTest, GlyphComesFromThePackageResourcesOrIsNone) {
  TWSDLImportWizard* raw = new TWSDLImportWizard(host::CppPersonality);
  // The test goes on using raw for members that the interface does not offer; this reference keeps
  // the object alive until the end.
  com::IPtr<host::IOTAWizard> keep(raw->AsWizard());
  host::HICON icon = raw->GetGlyph();
  EXPECT_NE(icon, 0u);
  host::TIconInfo info;
  ASSERT_TRUE(host::GetIconInfo(icon, info));
  EXPECT_EQ(info.Package, "svcdesign");
  // A lookup that succeeded before must not be remembered: the changed name has to give 0, not the
  // earlier handle.
  raw->IconName = "NOSUCHICON";
  EXPECT_EQ(raw->GetGlyph(), 0u);
}

// Each wizard's icon is a Windows icon file whose pictures lie inside it.
TEST_F(GenWizardTest, EveryWizardIconIsARealIcon) {
  // Icon files store the low byte first. The casts to unsigned char keep bytes from 0x80 upward
  // from being sign-extended; the bytes 0x16 0x01 give 0x0116, which is 278.
  auto u16 = [](std::string_view b, size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8); };
  auto u32 = [&](std::string_view b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; };
  for (const char* name : {"WSDLIMPORTCPP", "SOAPDATAMODULE", "INVOKABLEWIZARD", "NEWSOAPICON"}) {
    SCOPED_TRACE(name);
    host::TIconInfo info;
    ASSERT_TRUE(host::GetIconInfo(host::LoadPackageIcon(rtl::resources::svcdesign(), name), info));
    const rtl::TResourceEntry* res = rtl::FindResource(*rtl::resources::svcdesign(), info.ResourceName);
    ASSERT_NE(res, nullptr);
    std::string_view b = res->Bytes();
    // 22 is the 6-byte header plus one 16-byte directory entry, the least an icon with a single
    // picture needs. Stopping here keeps the header reads below inside the data.
    ASSERT_GE(b.size(), 22u);
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 1u) << "not an icon";
    unsigned count = u16(b, 4);
    ASSERT_GE(count, 1u);
    // The loop reads directory entries by index, so the whole directory must be there first; with
    // two pictures it ends at 6 + 32 = 38.
    ASSERT_GE(b.size(), 6 + 16 * count);
    for (unsigned i = 0; i < count; ++i) {
      size_t e = 6 + 16 * i;
      unsigned size = u32(b, e + 8), offset = u32(b, e + 12);
      // The sum is formed in size_t, so where that is 64 bits wide a huge offset cannot wrap round
      // and pass. Together with the minimum of 40 bytes, this keeps the two header reads below in
      // range.
      ASSERT_LE(static_cast<size_t>(offset) + size, b.size());
      ASSERT_GE(size, 40u);
      EXPECT_EQ(u32(b, offset), 40u) << "a picture without its bitmap header";
      // The directory has one byte for the width and writes 256 as 0, while the bitmap header
      // holds the full number.
      EXPECT_EQ(u32(b, offset + 4), b[e] ? static_cast<unsigned char>(b[e]) : 256u) << "width";
    }
  }
}

TEST_F(GenWizardTest, CreatorPlacesFilesBesideTheProjectOrInTheCurrentFolder) {
  com::IPtr<TGenCreator> withProject(new TGenCreator());
  withProject->ImplFileName = "Unit7.pas";
  EXPECT_EQ(withProject->GetImplFileName(), ProjectDir + "/Unit7.pas");
  // The cast gives the address of the project's interface part, which may differ from the address
  // of the object itself.
  EXPECT_EQ(withProject->GetOwner().get(), static_cast<host::IOTAProject*>(Project.get()));

  // With no project to lie beside, files go to the current folder. The expected paths are worked
  // out from the process's own folder, because the test does not set it.
  Services->ActiveProject = nullptr;
  com::IPtr<TGenCreator> without(new TGenCreator());
  without->ImplFileName = "Unit7.pas";
  without->IntfFileName = "Unit7.h";
  EXPECT_EQ(without->ProjectFileName, "");
  EXPECT_EQ(without->GetImplFileName(), rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) + "Unit7.pas");
  EXPECT_EQ(without->GetIntfFileName(), rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) + "Unit7.h");
  EXPECT_FALSE(without->GetOwner());
}

TEST_F(GenWizardTest, CreatorTextsBecomeFilesOnlyWhereTheyMust) {
  com::IPtr<TGenCreator> c(new TGenCreator());
  // An empty implementation is still a file; an empty interface or form is none.
  ASSERT_TRUE(c->NewImplSource());
  EXPECT_EQ(c->NewImplSource()->GetSource(), "");
  EXPECT_FALSE(c->NewIntfSource());
  EXPECT_FALSE(c->NewFormFile());
  // The texts are looked at on each call, so the creator that has just given no interface or form
  // file gives both after these assignments.
  c->IntfSource = "// header\r\n";
  c->FormFileText = "object F: TForm end";
  ASSERT_TRUE(c->NewIntfSource());
  EXPECT_EQ(c->NewIntfSource()->GetSource(), "// header\r\n");
  ASSERT_TRUE(c->NewFormFile());
  auto gc = com::QueryIntf<IGenCreator>(static_cast<host::IToolsModuleCreator*>(c.get()));
  ASSERT_TRUE(gc);
  EXPECT_EQ(gc->GetGenCreator(), c.get());
}

TEST_F(GenWizardTest, TemplateFolderIsKeptOnceKnownAndAskedAgainWhileEmpty) {
  // Forgets a folder kept from earlier in the same process, so that the first question really
  // reaches the host service.
  DoneSoapDesConst();
  Services->TemplateDirectory = "";
  EXPECT_EQ(GetTemplateDir(), "");
  Services->TemplateDirectory = Root + "/tmpl";
  std::string first = GetTemplateDir();
  EXPECT_EQ(first, Root + "/tmpl/");
  Services->TemplateDirectory = Root + "/other";
  EXPECT_EQ(GetTemplateDir(), first);
  EXPECT_EQ(GetCppTemplateDir(), first + "cpp/");
  DoneSoapDesConst();
  EXPECT_EQ(GetTemplateDir(), Root + "/other/");
  // The kept path belongs to this test's root, so it must not stay behind for later tests.
  DoneSoapDesConst();
}

TEST_F(GenWizardTest, PackageEntryRegistersTheImporterForBothPersonalities) {
  const host::TPackageInfo* info = IdePackageInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->Name, "svcdesign");
  ASSERT_NE(info->Resources, nullptr);
  EXPECT_NE(rtl::FindResource(*info->Resources, "WSDLBindForm.frm"), nullptr);
  EXPECT_NE(rtl::FindResource(*info->Resources, "ImportOptDlg.frm"), nullptr);
  // The importer's start-up comes before the units that use it.
  EXPECT_STREQ(info->Units[0].Name, "WSDLImporter");
  // Its destructor unloads as well, so the registrations are taken back even when a lookup below
  // throws.
  TPackageRun package;
  package.Load();
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    host::TGalleryItem item = host::Gallery().Find("WSDL Importer", personality);
    EXPECT_EQ(item.IDString, std::string("Varnel.WSDLWizard.") + personality);
    EXPECT_EQ(item.Kind, host::gkModule);
    EXPECT_EQ(item.Page, "WebServices");
    EXPECT_EQ(item.Package, "svcdesign");
  }
  package.Unload();
  EXPECT_THROW(host::Gallery().Find("WSDL Importer", host::PascalPersonality), host::EToolsAPIError);
}

}  // namespace
