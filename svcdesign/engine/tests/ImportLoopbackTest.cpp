// Imports over HTTP from a loopback server: relative imports resolve against
// the document that names them, the credentials reach only the named host, a
// network document cannot make the importer read local files, and an import
// that fails is a warning.
#include <gtest/gtest.h>
#include "testsupport/LoopbackHttpServer.h"
#include "svcdesign/engine/tests/ImportTestSupport.h"

using namespace importtest;

namespace {

// Both arguments go into the text as they are, without escaping, so the body must be well-formed
// XML and may use the xs prefix declared here.
std::string Schema(const std::string& tns, const std::string& body) {
  return "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + tns +
         "\">" + body + "</xs:schema>";
}

// Gives a class with a single int member, enough for a test to tell by the type's name which
// document was loaded. The text relies on the xs prefix of the schema it is put into.
std::string ClassOf(const std::string& name) {
  return "<xs:complexType name=\"" + name + "\"><xs:sequence><xs:element name=\"v\" type=\"xs:int\"/></xs:sequence>"
         "</xs:complexType>";
}

// Two servers stand for two hosts. Home serves main.wsdl, which names part.wsdl and types.xsd, a
// gone.xsd that is not served, and one local file in two spellings; part.wsdl leads on to
// shared.xsd on Home and remote.xsd on Other.
class ImportLoopbackTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both servers start before the documents are put together, because the text of part.wsdl
    // contains a URL taken from Other.
    Home.Start();
    Other.Start();
    // The file exists and can be read, so when its type is absent from the model the cause is the
    // refusal and not a missing file.
    const std::string localFile = Fixture("walk/plain.xsd");
    Home.Serve("/svc/main.wsdl",
               "<?xml version=\"1.0\"?>"
               "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:main\">"
               "<wsdl:import namespace=\"urn:part\" location=\"sub/part.wsdl\"/>"
               "<wsdl:types><xs:schema targetNamespace=\"urn:main\">"
               "<xs:import namespace=\"urn:types\" schemaLocation=\"types.xsd\"/>"
               "<xs:import namespace=\"urn:gone\" schemaLocation=\"gone.xsd\"/>"
               "<xs:import schemaLocation=\"" + localFile + "\"/>"
               "<xs:import schemaLocation=\"file://" + localFile + "\"/>"
               "</xs:schema></wsdl:types></wsdl:definitions>");
    Home.Serve("/svc/types.xsd", Schema("urn:types", ClassOf("Main")));
    // This document lies one folder deeper, so its "../shared.xsd" means /svc/shared.xsd. Resolved
    // against main.wsdl instead, it would become /shared.xsd, which is not served.
    Home.Serve("/svc/sub/part.wsdl",
               "<?xml version=\"1.0\"?>"
               "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:part\">"
               "<wsdl:types><xs:schema targetNamespace=\"urn:part\">"
               "<xs:import namespace=\"urn:shared\" schemaLocation=\"../shared.xsd\"/>"
               "<xs:import namespace=\"urn:remote\" schemaLocation=\"" + Other.URL("/remote.xsd") + "\"/>"
               "</xs:schema></wsdl:types></wsdl:definitions>");
    Home.Serve("/svc/shared.xsd", Schema("urn:shared", ClassOf("Shared")));
    Other.Serve("/remote.xsd", Schema("urn:remote", ClassOf("Remote")));
  }
  void TearDown() override {
    Home.Stop();
    Other.Stop();
  }
  soaptest::LoopbackHttpServer Home, Other;
};

TEST_F(ImportLoopbackTest, RelativeImportsLoadAndCredentialsStayWithTheNamedHost) {
  TImportRun run = RunImport(Home.URL("/svc/main.wsdl"), {ifWriterHasOutParams}, "alice", "secret");
  for (const char* name : {"Main", "Shared", "Remote"}) EXPECT_TRUE(TypeNamed(run.Imp, name)) << name;

  // Without this check an empty request list would let the loop below pass without testing
  // anything. The same holds for the list of Other.
  ASSERT_FALSE(Home.Requests().empty());
  for (const auto& r : Home.Requests()) {
    EXPECT_FALSE(r.Authorization.empty()) << r.Path;
    // The ".." of a relative import must be worked out before the request is sent, not left to the
    // server.
    EXPECT_EQ(r.Path.find(".."), std::string::npos) << r.Path;
  }
  ASSERT_FALSE(Other.Requests().empty());
  // Other is reached through a reference inside a document of Home, so the user name and password
  // given for Home must not travel with that request.
  for (const auto& r : Other.Requests()) EXPECT_EQ(r.Authorization, "") << r.Path;
  // Each document is fetched once.
  int mainFetches = 0;
  // The count is for shared.xsd, which part.wsdl names by a relative path.
  for (const auto& r : Home.Requests())
    if (r.Path == "/svc/shared.xsd") ++mainFetches;
  EXPECT_EQ(mainFetches, 1);
}

TEST_F(ImportLoopbackTest, FailingAndLocalImportsAreWarnings) {
  TImportRun run = RunImport(Home.URL("/svc/main.wsdl"));
  std::vector<std::string> w = run.Warnings();
  EXPECT_TRUE(Contains(w, "gone.xsd"));
  // A network document naming a local file does not get it read.
  EXPECT_FALSE(TypeNamed(run.Imp, "Plain"));
  // The file is named twice, as a plain path and as a file: URL. At least one warning is required;
  // whether the two give one or two is left open.
  EXPECT_GE(CountContaining(w, "plain.xsd"), 1);
  // The rest of the import went on.
  EXPECT_TRUE(TypeNamed(run.Imp, "Main"));
}

TEST_F(ImportLoopbackTest, APasswordInTheLocationIsNotEchoed) {
  std::string url = Home.URL("/svc/main.wsdl");
  // The position two past "//" is the start of the host, where a URL carries its user part. The
  // import must still succeed with it, while the log, the warnings, the file name and the import
  // list must not repeat the password.
  url.insert(url.find("//") + 2, "alice:secret@");
  TImportRun run = RunImport(url);
  EXPECT_TRUE(TypeNamed(run.Imp, "Main"));
  EXPECT_FALSE(Contains(run.Lines, "secret"));
  EXPECT_FALSE(Contains(run.Warnings(), "secret"));
  EXPECT_EQ(run.Imp->GetFileName().find("secret"), std::string::npos);
  IPtr<IProcessedTracker> list = run.Imp->GetImportList();
  for (int i = 0; i < list->GetCount(); ++i) EXPECT_EQ(list->GetItem(i).find("secret"), std::string::npos);
}

TEST(ImportLoopback, ALocationInAnotherCaseIsProcessedAlready) {
  soaptest::LoopbackHttpServer server;
  server.Start();
  const std::string doc =
      "<?xml version=\"1.0\"?>"
      "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:case\">"
      "<wsdl:import namespace=\"urn:case\" location=\"Self.WSDL\"/>"
      "<wsdl:types><xs:schema targetNamespace=\"urn:case\">" +
      ClassOf("Once") + "</xs:schema></wsdl:types></wsdl:definitions>";
  server.Serve("/svc/self.wsdl", doc);
  // The same text is served under both spellings, so a comparison that minds case would find the
  // second document, load it and read the declaration of Once again, instead of failing on a
  // missing file.
  server.Serve("/svc/Self.WSDL", doc);
  TImportRun run = RunImport(server.URL("/svc/self.wsdl"));
  EXPECT_EQ(CountTypesNamed(run.Imp, "Once"), 1);
  // The one skip is the document's import of itself under the other spelling.
  EXPECT_EQ(CountContaining(run.Lines, "(Skip) : "), 1) << ::testing::PrintToString(run.Lines);
  ASSERT_TRUE(TypeNamed(run.Imp, "Once"));
  // One member is what ClassOf declares; a second pass that added to the existing type would give
  // 2 while the type count stayed at 1.
  EXPECT_EQ(TypeNamed(run.Imp, "Once")->GetMembers().size(), 1u);
  server.Stop();
}

}  // namespace
