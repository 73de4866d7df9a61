/*
 * Checks how modules are made from template files and how a free file name is picked. The fixture
 * writes three small templates, points the services at their folder and opens a Pascal project;
 * each test then calls the creator code and compares its answers or what the services recorded.
 * Names depend on the modules created so far, so the order of calls within a test matters.
 */
#include "svcdesign/ide/WebServiceCrtrs.h"
#include "svcdesign/ide/tests/SoapWizTestSupport.h"

using namespace soapwiztest;
using namespace svcdesign::WebServiceCrtrs;

namespace {

class WebServiceCrtrsTest : public THostFixture {
protected:
  void SetUp() override {
    THostFixture::SetUp();
    Templates = Dir / "templates";
    WriteFile(Templates / "Note.pas", "unit {{Name}};\r\n");
    WriteFile(Templates / "cpp" / "Note.H", "// {{Name}} header\r\n");
    WriteFile(Templates / "cpp" / "Note.cpp", "// {{Name}} source\r\n");
    Services->TemplateDirectory = Templates.string();
    OpenProject(host::PascalPersonality);
    Filter = host::CoExpertFilter();
    // Fills the {{Name}} mark, so "unit {{Name}};" comes out as "unit Notes;".
    Filter->SetVariable("Name", "Notes");
  }
  fs::path Templates;
  com::IPtr<host::IExpertFilter> Filter;
};

}  // namespace

TEST_F(WebServiceCrtrsTest, UniqueFileNameSkipsOpenModulesInAnyCase) {
  EXPECT_EQ(GetUniqueFileName("Unit", ".pas"), "Unit1.pas");
  // Created in capitals on purpose: a comparison that minds case would offer Unit1.pas again.
  CreateModules(Filter, "Note.pas", (Dir / "UNIT1.PAS").string(), "", "");
  EXPECT_EQ(GetUniqueFileName("Unit", ".pas"), "Unit2.pas");
  EXPECT_EQ(GetUniqueFileName("Unit", ".cpp"), "Unit1.cpp");
}

TEST_F(WebServiceCrtrsTest, EmptyInterfaceTemplateMakesOneFile) {
  // The empty template name decides: a name for the interface file alone creates nothing.
  CreateModules(Filter, "Note.pas", (Dir / "Notes.pas").string(), "", "ignored.h");
  ASSERT_EQ(CreatedNames(), std::vector<std::string>{"Notes.pas"});
  EXPECT_EQ(Created("Notes.pas"), "unit Notes;\r\n");
  EXPECT_EQ(Services->CreatedModules[0].CreatorType, "Unit");
  EXPECT_TRUE(Services->Calls.empty());  // the new module is not used further
}

TEST_F(WebServiceCrtrsTest, CppTemplatesInAnyCaseComeFromTheCppFolder) {
  CreateModules(Filter, "Note.cpp", (Dir / "Notes.cpp").string(), "Note.H", (Dir / "Notes.h").string());
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"Notes.cpp", "Notes.h"}));
  EXPECT_EQ(Created("Notes.cpp"), "// Notes source\r\n");
  EXPECT_EQ(Created("Notes.h"), "// Notes header\r\n");
  EXPECT_EQ(TWebServiceModuleCreator::TemplateDirFor("x.PAS"), Templates.string() + "/");
}

TEST_F(WebServiceCrtrsTest, CreatorAnswers) {
  // Without template names both source getters must answer with nothing instead of trying to load
  // a file.
  com::IPtr<TWebServiceModuleCreator> c(new TWebServiceModuleCreator(Filter, "", "Rel.pas", "", ""));
  EXPECT_EQ(c->GetImplFileName(), rtl::ExpandFileName("Rel.pas"));  // against the current folder
  EXPECT_FALSE(c->NewImplSource());
  EXPECT_FALSE(c->NewIntfSource());
  EXPECT_FALSE(c->NewFormFile());
  EXPECT_FALSE(c->GetShowForm());
  EXPECT_TRUE(c->GetShowSource());
  EXPECT_EQ(c->GetOwner().get(), Services->ActiveProject.get());
}
