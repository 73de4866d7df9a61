/*
 * Checks how WSDL documents are turned into Pascal units. GenerateUnits hands one TWSDLUnitCreator
 * per unit to a callback and takes back the name the unit was given. The type units come before
 * the main unit, because the main unit's uses clause is built from the returned names. Some tests
 * let the host create real modules and read their text back by file name, while others look at the
 * creator inside the callback and create nothing. The rest cover identifiers, literals and the
 * import dialog.
 */
#include "svcdesign/ide/WebServImp.h"
#include "svcdesign/ide/tests/SoapWizTestSupport.h"

using namespace soapwiztest;
using namespace svcdesign::WebServImp;

namespace {

const std::string kQuotes = std::string(SUITE_FIXTURES) + "/soapwiz/Quotes.wsdl";

class WebServImpTest : public THostFixture {
protected:
  // The host fixture has to be up before Initialize and the project. TearDown goes the other way,
  // so that Finalize still finds the host in place.
  void SetUp() override {
    THostFixture::SetUp();
    Initialize();
    OpenProject(host::PascalPersonality);
  }
  void TearDown() override {
    Finalize();
    THostFixture::TearDown();
  }
  // A callback that has the host create each unit, as a package would.
  TUnitCallback CreatingCallback() {
    // The lambda keeps a pointer to the fixture, so it must not be used after the test. It returns
    // the bare unit name, for example Unit1 for a file Unit1.pas, which is the form a uses clause
    // needs.
    return [this](const std::string& fileName, TWSDLUnitCreator* creator) {
      EXPECT_EQ(fileName, kQuotes);
      Order.push_back(creator->UnitIndex);
      com::IPtr<host::IIdeModuleServices> services;
      EXPECT_TRUE(com::Supports(host::VarnelIDEServices, services));
      com::IPtr<host::IOTAModule> m = services->CreateModule(creator);
      return rtl::ChangeFileExt(rtl::ExtractFileName(m->GetFileName()), "");
    };
  }
  std::vector<int> Order;
};

}  // namespace

TEST_F(WebServImpTest, UnitsPerNamespaceLastFirstThenTheMainUnit) {
  GenerateUnits(kQuotes, CreatingCallback());
  // The index runs down while the host numbers its files up: index 2 becomes Unit1, index 1
  // becomes Unit2, and the main unit, index 0, becomes Unit3.
  EXPECT_EQ(Order, (std::vector<int>{2, 1, 0}));
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"Unit1.pas", "Unit2.pas", "Unit3.pas"}));
  ExpectText("WebServImp/Unit1.pas", Created("Unit1.pas"));
  ExpectText("WebServImp/Unit2.pas", Created("Unit2.pas"));
  ExpectText("WebServImp/Unit3.pas", Created("Unit3.pas"));
  EXPECT_NE(Created("Unit3.pas").find("uses Types, XSBuiltIns, Unit1, Unit2;"), std::string::npos);
  // CompilePascal returns an empty string when it has nothing to report, so any message shows up
  // in the failed comparison.
  EXPECT_EQ(CompilePascal({{"Unit1", Created("Unit1.pas")},
                           {"Unit2", Created("Unit2.pas")},
                           {"Unit3", Created("Unit3.pas")}},
                          "webservimp-quotes"),
            "");
}

TEST_F(WebServImpTest, TextFromTheDocumentIsEscapedInLiterals) {
  GenerateUnits(kQuotes, CreatingCallback());
  std::string main = Created("Unit3.pas"), types = Created("Unit2.pas");
  EXPECT_NE(main.find("'urn:o''brien:quotes'"), std::string::npos);
  EXPECT_NE(types.find("RemClassRegistry.RegisterXSClass(Point,'urn:o''brien:types','Point','');"),
            std::string::npos);
  // The doubled form o''brien does not contain o'brien, so this finds only a quote that was left
  // single.
  EXPECT_EQ(main.find("o'brien"), std::string::npos);
  EXPECT_EQ(types.find("o'brien"), std::string::npos);
  EXPECT_EQ(PascalQuoted("a'b"), "'a''b'");
  // A control character closes the literal, is written as a number and opens the literal again.
  // That leaves an empty pair of quotes between #13 and #10.
  EXPECT_EQ(PascalQuoted("line\r\nnext"), "'line'#13''#10'next'");
}

// Invalid bytes are replaced one by one, so the two UTF-8 bytes of an accented letter give two
// underscores. Reserved words are matched without regard to case and get an underscore at the end;
// a leading digit gets one in front, and an empty name becomes a single underscore.
TEST_F(WebServImpTest, NamesBecomeValidIdentifiers) {
  TWebServImp imp;
  struct Case {
    const char *In, *Out;
  } cases[] = {
      {"my-type", "my_type"}, {"begin", "begin_"}, {"Type", "Type_"},   {"stdcall", "stdcall_"},
      {"1abc", "_1abc"},      {"", "_"},           {"a.b c", "a_b_c"},  {"caf\xc3\xa9", "caf__"},
      {"plain", "plain"},     {"div", "div_"},
  };
  for (const Case& c : cases) EXPECT_EQ(imp.ValidateName(c.In), c.Out) << c.In;
  imp.AutoValidate = false;
  EXPECT_EQ(imp.ValidateName("my-type"), "my-type");
}

TEST_F(WebServImpTest, ArgumentsAndResults) {
  GenerateUnits(kQuotes, CreatingCallback());
  std::string main = Created("Unit3.pas");
  for (const char* line : {
           "    function getQuote(const symbol: WideString): Double;  stdcall;\r\n",
           "    procedure swap(var a: Integer; var b: Integer);  stdcall;\r\n",
           "    procedure split(const text: WideString; out first: WideString; out second: WideString);  stdcall;\r\n",
           "    function my_count(const _1st: Point): Integer;  stdcall;\r\n",
           "    procedure find(const color: Color; out points: PointArray; out total: Integer);  stdcall; overload;\r\n",
           "    procedure find(const name_: WideString; out points: PointArray; out total: Integer);  stdcall; "
           "overload;\r\n",
           "    procedure ping;  stdcall;\r\n",
       })
    EXPECT_NE(main.find(line), std::string::npos) << line;
  EXPECT_NE(main.find("InvRegistry.RegisterInterface(TypeInfo(Quote_Service), 'urn:o''brien:quotes', 'UTF-8',"
                      "'','Quote-Service');"),
            std::string::npos);
  // A name changed to suit Pascal is registered together with its original. Messages must carry
  // the name from the document, and my-count cannot be recovered from my_count.
  EXPECT_NE(main.find("  InvRegistry.RegisterExternalMethName(TypeInfo(Quote_Service),'my_count','my-count');"),
            std::string::npos);
  EXPECT_NE(main.find("  InvRegistry.RegisterExternalParamName(TypeInfo(Quote_Service),'my_count','_1st','1st');"),
            std::string::npos);
}

TEST_F(WebServImpTest, OneOutAsFunctionOnlyWithExactlyOneOut) {
  std::string withOption, without;
  // The returned lambda holds a reference to the string, which must outlive the GenerateUnits
  // call. Only the main unit is kept, since the type units contain no methods.
  auto keep = [&](std::string& into) {
    return [&into](const std::string&, TWSDLUnitCreator* c) {
      if (!c->IsTypeUnit) into = c->Types;
      return std::string("U") + std::to_string(c->UnitIndex);
    };
  };
  // The two runs differ only in the first flag, so any difference in the signatures comes from it.
  GenerateUnits(kQuotes, keep(withOption), true, false, true, "TRemotable");
  GenerateUnits(kQuotes, keep(without), false, false, true, "TRemotable");
  EXPECT_NE(withOption.find("function my_count(const _1st: Point): Integer;"), std::string::npos);
  EXPECT_NE(without.find("procedure my_count(const _1st: Point; out n: Integer);"), std::string::npos);
  // A part named return is the result either way; two outs stay outs either way.
  EXPECT_NE(without.find("function getQuote(const symbol: string): Double;"), std::string::npos);
  EXPECT_NE(withOption.find("out first: string; out second: string"), std::string::npos);
}

TEST_F(WebServImpTest, UsesClauseNamesTheReturnedUnitsAndGUIDLinesCanBeAbsent) {
  std::vector<std::string> uses;
  std::string main;
  GenerateUnits(
      kQuotes,
      [&](const std::string&, TWSDLUnitCreator* c) {
        uses.push_back(c->UsesClause);
        if (!c->IsTypeUnit) main = c->NewModuleSource("Main");
        // Index 2 is handed over first, which is why OtherTypes precedes QuoteTypes in the clause.
        // The name returned for the main unit is not used in any clause.
        return std::string(c->UnitIndex == 2 ? "OtherTypes" : "QuoteTypes");
      },
      true, true, false, "", false);
  EXPECT_EQ(uses, (std::vector<std::string>{"", "", "uses Types, XSBuiltIns, OtherTypes, QuoteTypes"}));
  EXPECT_TRUE(GUIDsIn(main).empty());
  // Without the namespace from the WSDL the interface registers an empty one.
  EXPECT_NE(main.find("TypeInfo(Quote_Service), '', 'UTF-8',"), std::string::npos);
}

TEST_F(WebServImpTest, DocumentWithoutTypesUsesTheShortClause) {
  std::vector<std::string> seen;
  GenerateUnits(std::string(SUITE_FIXTURES) + "/soapwiz/Shop.wsdl", [&](const std::string&, TWSDLUnitCreator* c) {
    seen.push_back(c->UsesClause);
    return std::string("X");
  });
  // The callback runs once, for the main unit alone, and the clause ends after the two standard
  // units with no trailing comma.
  EXPECT_EQ(seen, std::vector<std::string>{"uses Types, XSBuiltIns"});
}

TEST_F(WebServImpTest, UnreadableDocumentRaises) {
  EXPECT_ANY_THROW(GenerateUnits((Dir / "missing.wsdl").string(), {}));
}

TEST_F(WebServImpTest, DialogEnablesGenerateAndRestoresTheBaseClass) {
  TWSDLImporter dlg(nullptr);
  EXPECT_EQ(dlg.Caption, "Web Services Import");
  EXPECT_FALSE(dlg.GenerateButton().Enabled);
  // The button follows the text of the edit field in both directions, whether it is typed or comes
  // from the file dialog.
  vcl::RunFormCommand(dlg, "set WSDLSource = " + kQuotes);
  EXPECT_TRUE(dlg.GenerateButton().Enabled);
  vcl::RunFormCommand(dlg, "set WSDLSource = ");
  EXPECT_FALSE(dlg.GenerateButton().Enabled);
  Driver->AnswerFile("/data/picked.wsdl");
  vcl::RunFormCommand(dlg, "press BrowseButton");
  EXPECT_EQ(dlg.WSDLSource().Text(), "/data/picked.wsdl");
  EXPECT_TRUE(dlg.GenerateButton().Enabled);
  dlg.Edit1().SetText("");
  // Leaving the field blank restores TRemotable, so generation has a base class to work with.
  dlg.Edit1Exit();
  EXPECT_EQ(dlg.Edit1().Text(), "TRemotable");
  EXPECT_TRUE(dlg.Control<vcl::TRadioButton>("ImportAsWideString").Checked());
  EXPECT_TRUE(dlg.Control<vcl::TRadioButton>("FromWSDL").Checked());
  vcl::Application->HelpLog.clear();
  vcl::RunFormCommand(dlg, "press HelpButton");
  EXPECT_EQ(vcl::Application->HelpLog, std::vector<int>{12300});
  vcl::RunFormCommand(dlg, "press GenerateButton");
  // The dialog only reports the decision through Generate and mrOk.
  EXPECT_TRUE(dlg.Generate);
  EXPECT_EQ(dlg.ModalResult, vcl::mrOk);
}
