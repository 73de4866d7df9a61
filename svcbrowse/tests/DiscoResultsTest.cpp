/*
 * Checks how discovery results files are read, built and rejected. A file object gives access to
 * its list of results, and each result wraps one entry with a reference type, a URL and a file
 * name. Changes made through these objects go into the document behind them, which is what gets
 * saved and loaded again.
 */
#include <gtest/gtest.h>
#include "svcbrowse/DiscoResultsIntf.h"
#include "testsupport/TestHost.h"

namespace svcbrowse::test {
namespace {

TEST(DiscoResultsTest, ReadsResultsInDocumentOrderWithAbsentAttributesEmpty) {
  auto file = LoadDiscoResultsFile(SUITE_FIXTURES "/results-mono.discomap");
  auto results = file->GetResults();
  ASSERT_EQ(results->GetCount(), 3);
  EXPECT_EQ(results->GetDiscoveryClientResult(0)->GetReferenceType(), SchemaReferenceType);
  EXPECT_EQ(results->GetDiscoveryClientResult(0)->GetFilename(), "CalcTypes.xsd");
  EXPECT_EQ(results->GetDiscoveryClientResult(1)->GetReferenceType(), ContractReferenceType);
  EXPECT_EQ(results->GetDiscoveryClientResult(1)->GetUrl(), "http://127.0.0.1:18765/Calc.wsdl");
  EXPECT_EQ(results->GetDiscoveryClientResult(2)->GetReferenceType(), "");
  EXPECT_EQ(results->GetDiscoveryClientResult(2)->GetFilename(), "");
  // An index equal to the count gives a null result and does not raise.
  EXPECT_FALSE(results->GetDiscoveryClientResult(3));
}

TEST(DiscoResultsTest, NewResultsRoundTripThroughAFile) {
  testsupport::TTempFolder dir;
  auto file = NewDiscoResultsFile();
  EXPECT_EQ(file->GetResults()->GetCount(), 0);
  auto a = file->GetResults()->Add();
  a->SetReferenceType(ContractReferenceType);
  // The ampersand and the quotes must be escaped in the saved attribute and restored on loading.
  a->SetUrl("http://h/a?wsdl&x=\"1\"");
  a->SetFilename("a.wsdl");
  // Inserted after the other entry was added, yet placed before it, so the reloaded order shows
  // that the position is kept.
  auto first = file->GetResults()->Insert(0);
  first->SetFilename("first.xsd");
  file->Document().SaveToFile(dir / "results.discomap");

  auto back = LoadDiscoResultsFile(dir / "results.discomap")->GetResults();
  ASSERT_EQ(back->GetCount(), 2);
  EXPECT_EQ(back->GetDiscoveryClientResult(0)->GetFilename(), "first.xsd");
  EXPECT_EQ(back->GetDiscoveryClientResult(1)->GetUrl(), "http://h/a?wsdl&x=\"1\"");
  EXPECT_EQ(back->GetDiscoveryClientResult(1)->GetReferenceType(), ContractReferenceType);
}

TEST(DiscoResultsTest, MalformedOrForeignFilesRaise) {
  testsupport::TTempFolder dir;
  // Truncated XML, another root element, an empty file, and a root with the right local name but
  // in a foreign namespace.
  for (const char* text : {"<DiscoveryClientResultsFile><Results>", "<definitions/>", "",
                           "<x:DiscoveryClientResultsFile xmlns:x=\"urn:x\"/>"}) {
    SCOPED_TRACE(text);
    testsupport::WriteFile(dir / "results.discomap", text);
    EXPECT_THROW(LoadDiscoResultsFile(dir / "results.discomap"), rtl::Exception);
  }
  EXPECT_THROW(LoadDiscoResultsFile(dir / "missing.discomap"), rtl::Exception);
}

}  // namespace
}  // namespace svcbrowse::test
