// The import driver: names, the walk over imports, trackers, warnings, errors.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <set>
#include "platform/soap/WSDLItems.h"
#include "svcdesign/engine/WSDLPasWriter.h"
#include "svcdesign/engine/tests/ImportTestSupport.h"

using namespace importtest;

namespace {

TEST(ImportNames, ValidIdentAndOutFileName) {
  const struct {
    const char* In;
    const char* Ident;
  } idents[] = {{"", "_"}, {"1abc", "_1abc"}, {"Stock-Quote.x", "Stock_Quote_x"}, {"-a", "_a"}, {"_ok9", "_ok9"},
                {"a b", "a_b"},
                // One "_" per character, not per UTF-8 byte.
                {"\xC3\xA9t\xC3\xA9", "_t_"}, {"Stra\xC3\x9F" "e", "Stra_e"}, {"\xE2\x82\xAC" "1", "_1"},
                {"a\xF0\x9F\x98\x80" "b", "a_b"}};
  // A leading digit gets an extra "_" in front and is kept, as in "_1abc", while a leading "-" is
  // itself replaced, so "-a" gives "_a" and not "__a".
  for (const auto& c : idents) EXPECT_EQ(GetValidIdent(c.In), c.Ident) << c.In;

  const struct {
    const char* Location;
    const char* Name;
  } names[] = {{"http://h/svc/Stock.asmx?WSDL", "Stock"},
               {"http://h/svc/Stock/", "Stock"},
               {"c:\\wsdl\\Stock.wsdl", "Stock"},
               {"http://h/a/b.wsdl", "b"},
               {"Plain", "Plain"},
               {"/", ""},
               {"http://h/x#frag", "x"}};
  // The name is the last path segment without query, fragment, closing slash and extension. Both
  // "/" and "\" separate segments, and a location that is just "/" gives an empty name, not an
  // error.
  for (const auto& c : names) EXPECT_EQ(GetNameFromLocation(c.Location), c.Name) << c.Location;
  EXPECT_EQ(GetOutFileName("http://h/a/b.wsdl"), "b");
  // The output name must also be an identifier: "1-stock" is what the location gives, then the
  // digit gets its "_" and the "-" becomes one.
  EXPECT_EQ(GetOutFileName("http://h/svc/1-stock.wsdl"), "_1_stock");
}

// One import of walk/main.wsdl serves all tests of this suite. They share Run, so a test must not
// change the importer or the log, or its result would depend on the order in which the tests run.
class ImportWalkTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Run = new TImportRun(RunImport(Fixture("walk/main.wsdl"))); }
  static void TearDownTestSuite() {
    delete Run;
    Run = nullptr;
  }
  static TImportRun* Run;
};
TImportRun* ImportWalkTest::Run = nullptr;

TEST_F(ImportWalkTest, EveryDocumentIsReadOnceAndCyclesEnd) {
  IPtr<IProcessedTracker> list = Run->Imp->GetImportList();
  std::vector<std::string> items;
  for (int i = 0; i < list->GetCount(); ++i) items.push_back(list->GetItem(i));
  // A set drops duplicates, so equal sizes prove that no location occurs twice, including
  // locations that the list of names below does not mention.
  std::set<std::string> unique(items.begin(), items.end());
  EXPECT_EQ(unique.size(), items.size()) << "a location is listed twice";
  for (const char* file : {"main.wsdl", "part2.wsdl", "inc/cham.xsd", "other.xsd", "back.xsd", "plain.xsd", "direct.xsd"})
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [&](const std::string& s) {
                              // The length is tested first because the subtraction is unsigned:
                              // for a location shorter than the file name it would wrap to a huge
                              // position, and compare would throw std::out_of_range.
                              return s.size() >= strlen(file) && s.compare(s.size() - strlen(file), std::string::npos, file) == 0;
                            }),
              1)
        << file;
  // Second sightings are reported as skipped.
  EXPECT_TRUE(HasLine(Run->Lines, "(Skip) : " + Fixture("walk/main.wsdl")));
  // part2.wsdl is named by a WSDL import, so its announcement comes from the walk over documents;
  // the .xsd lines below come from the walk over schemas.
  EXPECT_TRUE(HasLine(Run->Lines, "Import : " + Fixture("walk/part2.wsdl")));
  EXPECT_TRUE(Contains(Run->Lines, "(Skip) : " + Fixture("walk/inc/cham.xsd")));
  EXPECT_TRUE(Contains(Run->Lines, "(Skip) : " + Fixture("walk/other.xsd")));
  // std::count compares whole elements, and the logged lines keep their line ending, so the text
  // needs the "\r\n" to match. The count of 1 shows that the skipped second sighting adds no
  // further "Import" line.
  EXPECT_EQ(std::count(Run->Lines.begin(), Run->Lines.end(), "Import : " + Fixture("walk/other.xsd") + "\r\n"), 1);
}

TEST_F(ImportWalkTest, IncludedSchemaTakesTheNamespaceAndImportedDoesNot) {
  EXPECT_TRUE(TypeNamed(Run->Imp, "Cham", "urn:main"));
  EXPECT_TRUE(TypeNamed(Run->Imp, "Other", "urn:other"));
  EXPECT_TRUE(TypeNamed(Run->Imp, "Back", "urn:back"));
  // The lookup gives no namespace; that it is empty is checked on the type that was found.
  IPtr<IWSDLType> plain = TypeNamed(Run->Imp, "Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetNamespace(), "");
  EXPECT_EQ(plain->GetDataKind(), wtClass);
  // The imported WSDL document's own types arrive too, and so does a schema
  // named by a WSDL import.
  EXPECT_TRUE(TypeNamed(Run->Imp, "Extra", "urn:main"));
  EXPECT_TRUE(TypeNamed(Run->Imp, "Direct", "urn:direct"));
}

TEST_F(ImportWalkTest, ATypeDeclaredAgainKeepsItsFirstMembers) {
  EXPECT_EQ(CountTypesNamed(Run->Imp, "Holder"), 1);
  IPtr<IWSDLType> holder = TypeNamed(Run->Imp, "Holder", "urn:main");
  ASSERT_TRUE(holder);
  std::vector<std::string> names;
  for (const auto& m : holder->GetMembers()) names.push_back(m->GetName());
  // The expected members are those of the first declaration, in their order. Members merged in
  // from the second one would lengthen the list, and a replacement would change it; the repeat
  // leaves its trace in a warning that names the type.
  EXPECT_EQ(names, (std::vector<std::string>{"c", "o"}));
  EXPECT_TRUE(Contains(Run->Warnings(), "'Holder'"));
}

TEST_F(ImportWalkTest, AnUnreadableSchemaIsAWarningNotAFailure) {
  EXPECT_TRUE(Contains(Run->Warnings(), "missing.xsd"));
  // The failure goes to two places: one entry in the warning list, and an error line in the log
  // with an indented "> " line of detail. A second attempt at the same file must not add a second
  // warning.
  EXPECT_EQ(CountContaining(Run->Warnings(), "missing.xsd"), 1);
  EXPECT_TRUE(Contains(Run->Lines, "*Error*: " + Fixture("walk/missing.xsd")));
  EXPECT_TRUE(Contains(Run->Lines, "       > "));
}

TEST_F(ImportWalkTest, DefinitionNameFallsBackToTheLocation) { EXPECT_EQ(Run->Imp->GetDefName(), "main"); }

TEST_F(ImportWalkTest, WithoutPortTypesNoTypeIsSkipped) {
  // This is the condition the test rests on: if the fixture gained a port type, the loop would no
  // longer test a document made of types alone.
  ASSERT_TRUE(Run->Imp->GetPortTypes().empty());
  for (const auto& t : Run->Imp->GetTypes()) EXPECT_FALSE(Run->Imp->SkipType(t, false)) << t->GetName();
}

TEST(ImportDriver, QuietModeSilencesOnlyTheDocumentAnnouncements) {
  // The flags are set before RunImport because the import reads them as it goes.
  TFlagsGuard flags(Default_WSDLGenFlags + wfQuietMode);
  TImportRun run = RunImport(Fixture("walk/main.wsdl"));
  // These two lines are the ones that EveryDocumentIsReadOnceAndCyclesEnd expects to find without
  // quiet mode, so a change to their wording must be made in both tests, or this one would pass
  // for the wrong reason.
  EXPECT_FALSE(HasLine(run.Lines, "Import : " + Fixture("walk/part2.wsdl")));
  EXPECT_FALSE(HasLine(run.Lines, "(Skip) : " + Fixture("walk/main.wsdl")));
  // The schema walk still reports.
  EXPECT_TRUE(Contains(run.Lines, "Import : " + Fixture("walk/main.wsdl") + ">0"));
  EXPECT_TRUE(Contains(run.Lines, "(Skip) : " + Fixture("walk/inc/cham.xsd")));
}

TEST(ImportDriver, ARelativeLocationResolvesItsImportsOnce) {
  // The current folder belongs to the whole process. The destructor puts it back on every way out
  // of the test, an exception from RunImport included; otherwise later tests would run in the walk
  // folder.
  struct TCwd {
    std::filesystem::path Saved = std::filesystem::current_path();
    ~TCwd() { std::filesystem::current_path(Saved); }
  } cwd;
  std::filesystem::current_path(Fixture("walk"));
  // The three spellings name one file as seen from the folder set above, so types, warnings and
  // counts must be the same for each. References inside the document are relative to the document,
  // and its folder may be joined to them only once.
  for (const char* loc : {"main.wsdl", "./main.wsdl", "../walk/main.wsdl"}) {
    TImportRun run = RunImport(loc);
    for (const char* name : {"Cham", "Other", "Back", "Plain", "Direct", "Extra"})
      EXPECT_TRUE(TypeNamed(run.Imp, name)) << loc << " " << name;
    // Only the schema that really is missing fails.
    EXPECT_EQ(CountContaining(run.Warnings(), "Unable to read"), 1) << loc << ::testing::PrintToString(run.Warnings());
    EXPECT_EQ(CountTypesNamed(run.Imp, "Holder"), 1) << loc;
  }
}

TEST(ImportDriver, TheDocumentCapEndsTheImportWithAWarning) {
  // The importer is built by hand because the cap has to be set after construction and before
  // Import; RunImport does both in one step.
  IPtr<IWSDLImporter> imp(new TWSDLImporter(nullptr, {ifWriterHasOutParams}));
  imp->GetWSDLItems()->StreamLoader()->MaxDocuments = 3;
  imp->Import(Fixture("walk/main.wsdl"), nullptr);
  EXPECT_TRUE(Contains(imp->GetWarningList()->ToVector(), "at most 3 documents"));
  // The bound is one above the cap of 3, which leaves room in the list for the location at which
  // the import stopped.
  EXPECT_LE(imp->GetImportList()->GetCount(), 4);
  // What was read before the cap is in the model.
  EXPECT_TRUE(TypeNamed(imp, "Holder", "urn:main"));
}

TEST(ImportDriver, TheSampleImports) {
  TFlagsGuard flags(Default_WSDLGenFlags);
  TImportRun run = RunImport(std::string(SUITE_SOURCE_DIR) + "/samples/StockQuote.wsdl");
  IPtr<IWSDLPortType> pt = PortTypeNamed(run.Imp, "StockQuoteSoap");
  ASSERT_TRUE(pt);
  EXPECT_TRUE(pt->GetPortTypeFlags().Contains(ptfWasUnwrapped));
  IPtr<IWSDLOperation> op = OperationNamed(pt, "GetQuote");
  ASSERT_TRUE(op);
  // The size is asserted, not just expected, because the lines below index into the list; on a
  // mismatch the test ends before it reads past the end.
  ASSERT_EQ(op->GetParts().size(), 2u);
  EXPECT_EQ(op->GetParts()[1]->GetPartType(), pReturn);
  EXPECT_EQ(op->GetParts()[1]->GetDataType()->GetName(), "Quote");
  ASSERT_EQ(op->GetHeaders().size(), 1u);
  EXPECT_EQ(op->GetHeaders()[0]->GetDataType()->GetTypeFlag(), wfHeader);
  ASSERT_EQ(op->GetFaults().size(), 1u);
  EXPECT_EQ(op->GetFaults()[0]->GetDataType()->GetTypeFlag(), wfFault);
  EXPECT_EQ(TypeNamed(run.Imp, "Exchange")->GetDataKind(), wtEnumeration);
  // An unbounded member of an unwrapped request is a parameter of an inline array type.
  IPtr<IWSDLOperation> many = OperationNamed(pt, "GetQuotes");
  ASSERT_TRUE(many);
  IPtr<IWSDLPart> symbols = PartNamed(many->GetParts(), "symbol");
  ASSERT_TRUE(symbols);
  EXPECT_EQ(symbols->GetDataType()->GetDataKind(), wtArray);
  // With inline arrays the items stand directly in the request as repeated elements, without an
  // element around them. Losing this option would change the message on the wire though the
  // parameter type looked the same.
  EXPECT_TRUE(symbols->GetDataType()->GetSerializationOptions().Contains(soap::xoInlineArrays));
  EXPECT_TRUE(run.Warnings().empty());
}

TEST(ImportDriver, ADocumentWithoutDefinitionsIsRefusedByName) {
  const std::string loc = Fixture("nodefinition.xml");
  try {
    RunImport(loc);
    // FAIL records the failure and returns from the test; it throws no rtl::Exception, so the
    // handler below sees nothing but errors of the import itself.
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "*Error*: '" + loc +
                             "' - Missing <definition> node of namespace \"http://schemas.xmlsoap.org/wsdl/\"");
  }
}

TEST(ImportDriver, LoadFailuresNameTheDocument) {
  const std::string loc = Fixture("no-such-file.wsdl");
  try {
    RunImport(loc);
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    // The search is for the file name alone, so the wording of the message may change as long as
    // it still names the document.
    EXPECT_NE(e.Message.find("no-such-file.wsdl"), std::string::npos) << e.Message;
  }
}

}  // namespace


namespace {

TEST(ImportDriver, AnUnreadableSchemaIsNamedInTheGeneratedUnit) {
  TFlagsGuard flags(Default_WSDLGenFlags);
  TImportRun run = RunImport(Fixture("walk/main.wsdl"));
  TWSDLPasWriter w(run.Imp, "Walk");
  w.WriteIntf();
  const std::string unit = w.DataToString();
  const size_t at = unit.find("Unable to read");
  ASSERT_NE(at, std::string::npos);
  // The search starts at the position of "Unable to read", so the file name must follow the
  // message; a mention of missing.xsd earlier in the unit does not count.
  EXPECT_NE(unit.find("missing.xsd", at), std::string::npos);
}

}  // namespace
