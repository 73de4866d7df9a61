/*
 * Tests how a WSDL document is loaded, queried and followed through its imports. Walk runs the
 * import walk and keeps what the callbacks report as TSighting records; Announcements checks that
 * these come in pairs and turns them into short strings to compare with an expected list. Imported
 * documents are read during the walk, so a test that asks about them has to load, then walk, then
 * query. Most input comes from fixture files; one test uses two loopback servers, and two build
 * their document in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/Classes.h"
#include "platform/soap/Locations.h"
#include "platform/soap/WSDLItems.h"
#include "testsupport/LoopbackHttpServer.h"

using namespace soap;
using soaptest::LoopbackHttpServer;

namespace {

const std::string kFixtures = SUITE_FIXTURES;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One callback of the walk. Either WSDL or Schema is set, which tells the kind of document
// reached. The pointers are borrowed from the TWSDLItems that was walked, so use them only while
// it lives.
struct TSighting {
  TImportNotification Notification;
  TWSDLItems* WSDL;
  xml::TXMLSchemaDef* Schema;
  std::string Location;
};

// With errors given, a reference that fails is noted as "location: message". Without it onError
// stays empty, and a failure such as the document cap leaves as an exception.
std::vector<TSighting> Walk(TWSDLItems& items, std::vector<std::string>* errors = nullptr) {
  std::vector<TSighting> seen;
  TImportErrorCallback onError;
  if (errors) onError = [errors](const std::string& loc, const std::string& msg) { errors->push_back(loc + ": " + msg); };
  items.IterateImports(
      [&](TImportNotification n, TWSDLItems* w, xml::TXMLSchemaDef* s, const std::string& loc) {
        seen.push_back({n, w, s, loc});
      },
      onError);
  return seen;
}

// "W <location>" / "S <location>" for each announcement, after checking that
// every announcement is followed by its after-read with the same objects.
std::vector<std::string> Announcements(const std::vector<TSighting>& seen) {
  std::vector<std::string> r;
  // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void. The
  // loop therefore still runs on an odd count, and its i + 1 test keeps it inside the vector.
  EXPECT_EQ(seen.size() % 2, 0u);
  for (size_t i = 0; i + 1 < seen.size(); i += 2) {
    EXPECT_EQ(seen[i].Notification, inAnnounce);
    EXPECT_EQ(seen[i + 1].Notification, inAfterRead);
    EXPECT_EQ(seen[i].WSDL, seen[i + 1].WSDL);
    EXPECT_EQ(seen[i].Schema, seen[i + 1].Schema);
    EXPECT_EQ(seen[i].Location, seen[i + 1].Location);
    EXPECT_TRUE((seen[i].WSDL != nullptr) != (seen[i].Schema != nullptr));
    r.push_back((seen[i].WSDL ? "W " : "S ") + seen[i].Location);
  }
  return r;
}

}  // namespace

// The fixtures import each other in circles and spell one file in several ways, so the list checks
// order, cycles and spelling at once. A reference to a document already read is still announced,
// but its own imports are not followed again.
TEST(WSDLItems, ImportWalkFollowsRelativeImportsOnceAndEndsOnCycles) {
  const std::string d = kFixtures + "/walk";
  TWSDLItems items;
  items.LoadFromLocation(d + "/main.wsdl");
  auto seen = Walk(items);
  const std::vector<std::string> expected = {
      "W " + d + "/abstract/portTypes.wsdl",
      "W " + d + "/main.wsdl",      // the cycle back to the main document: reported, not walked
      "S " + d + "/xsd/b.xsd",      // a wsdl:import of a schema is a schema
      "S " + d + "/xsd/A.xsd",      // b imports "A.xsd": the first spelling of a.xsd
      "S " + d + "/xsd/b.xsd",      // a imports b again
      "S " + d + "/xsd/c.xsd",      // a includes c
      "S " + d + "/xsd/A.xsd",      // "../xsd/a.xsd" from the abstract document: same location
      "S " + d + "/xsd/A.xsd",      // "xsd/./a.xsd" from the main document's types
  };
  // The eight announcements stand for five documents: portTypes, main and c once each, b twice and
  // A three times.
  EXPECT_EQ(Announcements(seen), expected);
  // main, portTypes, b, a, c: each read once.
  EXPECT_EQ(items.StreamLoader()->DocumentCount(), 5);

  // What the walk loaded is in the schema set under the reported spellings.
  ASSERT_NE(items.SchemaSet()->FindSchema(d + "/xsd/A.xsd"), nullptr);
  EXPECT_EQ(items.SchemaSet()->FindSchema(d + "/xsd/A.xsd")->TargetNamespace(), "urn:walk:a");
  // The chameleon include took the including schema's namespace.
  for (const TSighting& s : seen) {
    if (s.Schema && s.Location == d + "/xsd/c.xsd") {
      EXPECT_EQ(s.Schema->TargetNamespace(), "urn:walk:a");
    }
  }

  // A second walk reports the same spellings.
  EXPECT_EQ(Announcements(Walk(items)), expected);
}

TEST(WSDLItems, ImportedDocumentsAnswerAcrossDocuments) {
  const std::string d = kFixtures + "/walk";
  TWSDLItems items;
  items.LoadFromLocation(d + "/main.wsdl");
  // The walk has to come before the queries, since it reads the imported document. portTypes.wsdl
  // is the first import announced, so seen[0] holds it.
  auto seen = Walk(items);
  ASSERT_FALSE(seen.empty());
  TWSDLItems* abstractDoc = seen[0].WSDL;
  ASSERT_NE(abstractDoc, nullptr);
  EXPECT_TRUE(abstractDoc->IsImported());
  EXPECT_EQ(abstractDoc->Root(), &items);
  EXPECT_EQ(items.AllDocuments().size(), 2u);

  // FindPortType looks only in the document it is called on, unlike FindMessage and the binding
  // lookups below, which reach across documents.
  EXPECT_EQ(items.FindPortType("WalkPT"), nullptr);
  const TWSDLPortType* pt = abstractDoc->FindPortType("WalkPT");
  ASSERT_NE(pt, nullptr);
  EXPECT_EQ(pt->Namespace, "urn:walk");
  // The port type lives in the imported document, its binding and service in the main one.
  auto bindings = items.GetBindingsOfPortType(pt->Namespace, pt->Name);
  ASSERT_EQ(bindings.size(), 1u);
  EXPECT_EQ(bindings[0]->Name, "WalkBinding");
  // Asked through the imported document although the binding is in the main one, so these lookups
  // are not limited to the document they are called on.
  EXPECT_EQ(abstractDoc->GetSoapBindingStyle("WalkBinding"), "document");
  EXPECT_EQ(abstractDoc->GetSoapAction("WalkBinding", "Ping"), "urn:ping");
  std::string service, port;
  ASSERT_TRUE(abstractDoc->GetServiceAndPort("WalkBinding", service, port));
  EXPECT_EQ(abstractDoc->GetSoapAddress(service, port), "http://example.invalid/walk");
  // The main document finds the imported document's messages.
  ASSERT_NE(items.FindMessage("tns:PingIn"), nullptr);
  EXPECT_EQ(items.FindMessage("PingIn")->Parts[0].Name, "in");
  // Another namespace for the port type finds nothing.
  EXPECT_TRUE(items.GetBindingsOfPortType("urn:other", "WalkPT").empty());
}

TEST(WSDLItems, DefinitionMessagesAndPortTypes) {
  TWSDLItems items;
  items.LoadFromLocation(kFixtures + "/stock.wsdl");
  ASSERT_NE(items.GetWSDLDefinition(), nullptr);
  EXPECT_EQ(items.DefinitionName(), "Stock");
  EXPECT_EQ(items.TargetNamespace(), "urn:stock");
  EXPECT_EQ(items.Encoding(), "ISO-8859-1");
  EXPECT_EQ(items.Version(), "1.0");
  ASSERT_EQ(items.Schemas().size(), 2u);
  EXPECT_EQ(items.Schemas()[1]->TargetNamespace(), "urn:stock:2");

  const TWSDLMessage* m = items.FindMessage("GetQuote2In");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Parts.size(), 2u);
  // A type reference keeps the namespace its prefix stands for, so names can be compared between
  // documents that use different prefixes.
  EXPECT_EQ(m->Parts[1].Type.Name, "date");
  EXPECT_EQ(m->Parts[1].Type.Namespace, "http://www.w3.org/2001/XMLSchema");
  EXPECT_EQ(items.FindMessage("AuthHeader")->Parts[0].Element.Namespace, "urn:stock");
  EXPECT_EQ(TWSDLItems::NamespaceAt(m->Parts[0].Node, "tns"), "urn:stock");
  EXPECT_EQ(items.FindMessage("Nope"), nullptr);

  ASSERT_EQ(items.PortTypes().size(), 1u);
  const TWSDLPortType& pt = items.PortTypes()[0];
  ASSERT_EQ(pt.Operations.size(), 3u);
  EXPECT_EQ(pt.Operations[0].Input.Message.Name, "GetQuoteIn");
  ASSERT_EQ(pt.Operations[0].Faults.size(), 1u);
  EXPECT_EQ(pt.Operations[0].Faults[0].Name, "bad");
  EXPECT_EQ(pt.Operations[0].Faults[0].Message.Name, "QuoteFault");
  // An operation without an output still has an Output record, so callers have to test Present
  // before they use the message.
  EXPECT_TRUE(pt.Operations[2].Input.Present);
  EXPECT_FALSE(pt.Operations[2].Output.Present);  // one-way
}

TEST(WSDLItems, BindingsOperationsHeadersAndServices) {
  TWSDLItems items;
  items.LoadFromLocation(kFixtures + "/stock.wsdl");
  auto bindings = items.GetBindingsOfPortType("urn:stock", "StockPT");
  // One port type can have a SOAP and a plain HTTP binding, and both are returned. A caller that
  // wants SOAP has to test IsSOAP.
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[0]->Name, "StockHttp");
  EXPECT_TRUE(bindings[0]->IsHTTP);
  EXPECT_FALSE(bindings[0]->IsSOAP);
  EXPECT_EQ(bindings[1]->Name, "StockBinding");
  EXPECT_EQ(items.GetSoapBindingStyle("StockBinding"), "rpc");
  EXPECT_EQ(items.GetSoapBindingTransport("tns:StockBinding"), SSoapHTTPTransport);
  EXPECT_EQ(items.GetSoapBindingStyle("StockHttp"), "");

  // Overloads by index.
  struct OpCase {
    int index;
    const char* action;
    const char* style;
    const char* inUse;
    const char* inNs;
    const char* outUse;
  };
  // Row 0 expects an empty style although the binding's own is rpc: GetSoapOperationStyle gives
  // what the operation itself states, and falling back to the binding is left to the caller. Row 1
  // sets document for itself.
  const OpCase ops[] = {{0, "urn:GetQuote#0", "", "encoded", "urn:stock:body", "encoded"},
                        {1, "urn:GetQuote#1", "document", "literal", "", "literal"}};
  for (const OpCase& c : ops) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(items.GetSoapAction("StockBinding", "GetQuote", c.index), c.action);
    EXPECT_EQ(items.GetSoapOperationStyle("StockBinding", "GetQuote", c.index), c.style);
    EXPECT_EQ(items.GetSoapBodyUse("StockBinding", "GetQuote", c.index, true), c.inUse);
    EXPECT_EQ(items.GetSoapBodyNamespace("StockBinding", "GetQuote", c.index, true), c.inNs);
    EXPECT_EQ(items.GetSoapBodyUse("StockBinding", "GetQuote", c.index, false), c.outUse);
  }
  // GetQuote has the overloads 0 and 1, so index 2 is the first one past the end and gives null.
  EXPECT_EQ(items.FindBindingOperation("StockBinding", "GetQuote", 2), nullptr);
  EXPECT_EQ(items.GetSoapAction("", "GetQuote", 0), "");

  // Headers belong to one overload and one direction: overload 0 has two on input and none on
  // output, while overload 1 has one on output.
  auto in = items.GetSoapHeaders("StockBinding", "GetQuote", 0, true);
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].Message.Name, "AuthHeader");
  EXPECT_EQ(in[0].PartName, "auth");
  ASSERT_NE(in[0].PartNode, nullptr);
  EXPECT_EQ(in[0].PartNode->GetAttribute("element"), "tns:Auth");
  EXPECT_TRUE(in[0].Required);
  EXPECT_FALSE(in[1].Required);
  EXPECT_EQ(in[1].Namespace, "urn:hdr");
  EXPECT_TRUE(items.GetSoapHeaders("StockBinding", "GetQuote", 0, false).empty());
  auto out1 = items.GetSoapHeaders("StockBinding", "GetQuote", 1, false);
  ASSERT_EQ(out1.size(), 1u);
  EXPECT_EQ(out1[0].PartName, "auth");
  EXPECT_TRUE(items.GetSoapHeaders("", "GetQuote", 0, true).empty());

  // MIME: the body inside a MIME part is the operation's body too.
  EXPECT_EQ(items.GetSoapBodyUse("StockBinding", "Upload", 0, true), "literal");
  auto mime = items.GetMIMEParts("StockBinding");
  ASSERT_EQ(mime.size(), 1u);
  EXPECT_EQ(mime[0].OperationName, "UploadMsg");
  EXPECT_EQ(mime[0].PartName, "file");
  EXPECT_EQ(mime[0].MIMEType, "application/octet-stream");
  EXPECT_TRUE(mime[0].Input);

  std::string service, port;
  ASSERT_TRUE(items.GetServiceAndPort("StockBinding", service, port));
  EXPECT_EQ(service, "StockService");
  EXPECT_EQ(port, "StockPort");
  EXPECT_EQ(items.GetSoapAddress(service, port), "http://example.invalid/stock");
  EXPECT_EQ(items.GetSoapAddress("StockService", "StockHttpPort"), "http://example.invalid/http");
  EXPECT_FALSE(items.GetServiceAndPort("NoSuchBinding", service, port));
}

TEST(WSDLItems, LoadFailuresNameTheLocation) {
  const std::pair<std::string, std::string> cases[] = {
      {kFixtures + "/missing.wsdl", "missing.wsdl"},
      {kFixtures + "/broken.wsdl", "broken.wsdl"},
  };
  for (const auto& [loc, fragment] : cases) {
    TWSDLItems items;
    try {
      items.LoadFromLocation(loc);
      // By default FAIL returns from the test and does not throw, so the catch below cannot
      // swallow it. Reaching this line means that the load succeeded.
      FAIL() << loc;
    } catch (const rtl::Exception& e) {
      EXPECT_NE(e.Message.find(fragment), std::string::npos) << e.Message;
    }
  }
  // A document that is XML but not WSDL loads without a definition.
  TWSDLItems items;
  items.LoadFromLocation(kFixtures + "/noDefinitions.xml");
  EXPECT_EQ(items.GetWSDLDefinition(), nullptr);
  EXPECT_EQ(items.DefinitionName(), "");
}

TEST(WSDLItems, StreamLoadsResolveImportsAgainstTheFileName) {
  TWSDLItems items;
  // A stream has no location of its own. The name set here serves as the base for relative
  // imports, so it has to be in place before they are resolved.
  items.SetFileName(kFixtures + "/walk/main.wsdl");
  std::istringstream in(ReadFile(kFixtures + "/walk/main.wsdl"));
  items.LoadFromStream(in);
  auto a = Announcements(Walk(items));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0], "W " + kFixtures + "/walk/abstract/portTypes.wsdl");
}

namespace {

// The test fills in the placeholders. Of the five imports, part.wsdl, far.xsd and x.xsd can be
// read, and the two that lead to local files are refused. Replacing %LOCAL% leaves %LOCALPATH%
// alone, because the closing percent sign is part of the pattern.
const char* kNetMain = R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" targetNamespace="urn:n"
    xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <import namespace="urn:n" location="sub/../part.wsdl"/>
  <import namespace="urn:n" location="%OTHER%/far.xsd"/>
  <import namespace="urn:n" location="%LOCAL%"/>
  <types><xs:schema targetNamespace="urn:n:t">
    <xs:import namespace="urn:n:x" schemaLocation="xsd/x.xsd"/>
    <xs:import namespace="urn:n:y" schemaLocation="%LOCALPATH%"/>
  </xs:schema></types>
</definitions>)";

std::string Replace(std::string s, const std::string& what, const std::string& with) {
  // Each round searches from the start again, so with must not contain what, or the loop would not
  // end.
  for (size_t p; (p = s.find(what)) != std::string::npos;) s.replace(p, what.size(), with);
  return s;
}

}  // namespace

// Both servers run on this machine and differ by port, which is enough for other to count as
// foreign when credentials are sent.
TEST(WSDLItems, NetworkImportsKeepCredentialsHomeAndNeverReadLocalFiles) {
  LoopbackHttpServer home, other;
  home.Start();
  other.Start();
  const std::string local = "file://" + kFixtures + "/loader/local.xsd";
  home.Serve("/svc/main.wsdl", Replace(Replace(Replace(kNetMain, "%OTHER%", other.URL("")), "%LOCALPATH%",
                                               "C:\\secret\\x.xsd"),
                                       "%LOCAL%", local));
  home.Serve("/svc/part.wsdl", R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"/>)");
  home.Serve("/svc/xsd/x.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"/>)");
  other.Serve("/far.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"/>)");

  TWSDLItems items;
  items.StreamLoader()->SetUserName("alice");
  items.StreamLoader()->SetPassword("secret");
  items.StreamLoader()->SetTimeout(5000);
  items.LoadFromLocation(home.URL("/svc/main.wsdl"));
  std::vector<std::string> errors;
  // errors has to be passed here: the refusal of the file URL is then collected, and the walk goes
  // on to the schema imports after it.
  auto a = Announcements(Walk(items, &errors));
  home.Stop();
  other.Stop();

  const std::vector<std::string> expected = {"W " + home.URL("/svc/part.wsdl"), "S " + other.URL("/far.xsd"),
                                             "S " + home.URL("/svc/xsd/x.xsd")};
  EXPECT_EQ(a, expected);
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  // The refusals come in walk order: first the file URL of the wsdl:import, then the Windows path
  // in the schema. Neither is in the list above, so a refused reference is not announced.
  EXPECT_NE(errors[0].find("Refused to read the local file"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("C:\\secret\\x.xsd"), std::string::npos) << errors[1];

  for (const auto& r : home.Requests()) EXPECT_EQ(r.Authorization, "Basic YWxpY2U6c2VjcmV0") << r.Path;
  // ASSERT, because the next line indexes the list. The one request without a login shows that the
  // credentials used for home are not passed on.
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0].Authorization, "");
}

TEST(WSDLItems, DocumentCapStopsTheWalk) {
  const std::string d = kFixtures + "/walk";
  TWSDLItems items;
  items.StreamLoader()->MaxDocuments = 3;  // main, portTypes, b
  items.LoadFromLocation(d + "/main.wsdl");
  std::vector<std::string> errors;
  auto a = Announcements(Walk(items, &errors));
  // The cap counts the main document too, so the walk fails when b asks for A.xsd as the fourth.
  // It ends there, which is why there is one error and not one for each later reference.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("at most 3 documents"), std::string::npos) << errors[0];
  EXPECT_EQ(items.StreamLoader()->DocumentCount(), 3);
  // Without an error callback the cap raises.
  TWSDLItems again;
  again.StreamLoader()->MaxDocuments = 2;
  again.LoadFromLocation(d + "/main.wsdl");
  // The empty argument is the visitor, so documents are read even when nobody listens. The third
  // document exceeds the cap of 2.
  EXPECT_THROW(again.IterateImports({}), EDocumentLimitError);
}

TEST(WSDLItems, RelativeFileNamesWalkTheSameDocuments) {
  // The working directory belongs to the whole process. It is put back before the first ASSERT,
  // because a failed one leaves the test at once and later tests would run in the wrong directory.
  // The walk has to be finished by then.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(kFixtures);
  TWSDLItems items;
  items.LoadFromLocation("walk/main.wsdl");
  auto a = Announcements(Walk(items));
  const int count = items.StreamLoader()->DocumentCount();
  std::filesystem::current_path(cwd);
  ASSERT_EQ(a.size(), 8u);
  // References resolve to one absolute spelling; the main document seen
  // again keeps the spelling the user typed.
  EXPECT_EQ(a[0], "W " + kFixtures + "/walk/abstract/portTypes.wsdl");
  EXPECT_EQ(a[1], "W walk/main.wsdl");
  EXPECT_EQ(count, 5);
}

TEST(WSDLItems, RtlStreamsWithTheEncodingTakenFromTheContent) {
  // UTF-16LE with a byte order mark.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><definitions name=\"K\xC3\xA4se\" "
      "xmlns=\"http://schemas.xmlsoap.org/wsdl/\"/>";
  // FF FE is the little-endian mark. An ASCII character becomes its byte and a zero, so '<' gives
  // 3C 00; the pair C3 A4 becomes E4 00, and the extra ++i steps over A4. The zeros are added as
  // single chars, since a literal would end at them.
  std::string utf16 = "\xFF\xFE";
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xC3) {  // the one two-byte character: U+00E4
      utf16 += '\xE4';
      utf16 += '\0';
      ++i;
      continue;
    }
    utf16 += static_cast<char>(c);
    utf16 += '\0';
  }
  rtl::TStringStream stream(utf16);
  TWSDLItems items;
  items.SetFileName("mem.wsdl");
  items.LoadFromStream(stream);
  ASSERT_NE(items.GetWSDLDefinition(), nullptr);
  EXPECT_EQ(items.DefinitionName(), "K\xC3\xA4se");
  EXPECT_EQ(items.Encoding(), "UTF-16");
  EXPECT_EQ(items.FileName(), "mem.wsdl");
}

// Unprefixed references under the WSDL default namespace mean this document's names.
TEST(WSDLItems, UnprefixedReferencesUnderTheWSDLDefaultNamespace) {
  TWSDLItems items;
  items.LoadFromLocation(kFixtures + "/sloppy.wsdl");
  const TWSDLPortType* pt = items.FindPortType("PT");
  ASSERT_NE(pt, nullptr);
  // By the rules for qualified names an unprefixed reference takes the default namespace, here the
  // WSDL one, so a strict lookup would find no message.
  ASSERT_NE(items.FindMessage(pt->Operations[0].Input.Message), nullptr);
  auto bindings = items.GetBindingsOfPortType(pt->Namespace, pt->Name);
  ASSERT_EQ(bindings.size(), 1u);  // not the one bound to urn:other
  EXPECT_EQ(bindings[0]->Name, "B");
  std::string service, port;
  EXPECT_TRUE(items.GetServiceAndPort("B", service, port));
}

// Extension elements with prefixes the document never declares (common in
// published WSDL) are read past, not a reason to refuse the document.
TEST(WSDLItems, UndeclaredExtensionPrefixesAreReadPast) {
  TWSDLItems items;
  // wsp, wsu and xsd have no declaration. xsd occurs only inside an attribute value, where an XML
  // parser does not check prefixes, so the other two are the real test.
  items.LoadFromXML(
      "<definitions name='P' targetNamespace='urn:p' xmlns='http://schemas.xmlsoap.org/wsdl/' xmlns:tns='urn:p'>"
      "<wsp:Policy wsu:Id='x'/>"
      "<message name='In'><part name='a' type='xsd:string'/></message>"
      "<portType name='PT'><operation name='Op'><input message='tns:In'/></operation></portType>"
      "</definitions>");
  ASSERT_NE(items.GetWSDLDefinition(), nullptr);
  // The port type comes after the Policy element, so finding it shows that reading went on beyond
  // the undeclared prefixes.
  ASSERT_EQ(items.PortTypes().size(), 1u);
  EXPECT_EQ(items.PortTypes()[0].Operations[0].Input.Message.Name, "In");
}
