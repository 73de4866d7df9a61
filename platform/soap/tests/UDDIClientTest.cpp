// The UDDI inquiry client against the loopback registry.
#include <gtest/gtest.h>

#include "platform/soap/SOAPHTTPClient.h"
#include "testsupport/UDDITestRegistry.h"
#include "platform/xml/XMLDoc.h"

using namespace soap;
using soaptest::UDDITestRegistry;

namespace {

// Gives the client the same limit for connecting, sending and receiving, so a registry that stops
// answering fails the test instead of hanging it.
com::IPtr<THTTPRIO> ClientFor(const std::string& url) {
  com::IPtr<THTTPRIO> rio(new THTTPRIO);
  rio->SetURL(url);
  rio->HTTPWebNode.ConnectTimeout = rio->HTTPWebNode.SendTimeout = rio->HTTPWebNode.ReceiveTimeout = 5000;
  return rio;
}

// The request element of an envelope.
xml::TXMLNode* RequestOf(xml::TXMLDocument& doc) {
  // The result points into doc, so the document has to outlive it. Null means no Body or an empty
  // one; a document element must exist.
  xml::TXMLNode* body = doc.DocumentElement()->FindChildElement("Body");
  return body ? body->FirstChildElement() : nullptr;
}

}  // namespace

TEST(UDDIEnvelope, FindQualifiersAreSentOnlyWhenAskedForAndInOrder) {
  struct Case {
    std::vector<std::string> Qualifiers;
    std::string Expected;  // the findQualifier texts joined by ","; "-" for no element
  } cases[] = {
      {{}, "-"},
      {{"exactNameMatch"}, "exactNameMatch"},
      {{"caseSensitiveMatch"}, "caseSensitiveMatch"},
      {{"exactNameMatch", "caseSensitiveMatch"}, "exactNameMatch,caseSensitiveMatch"},
  };
  // No URL is set: BuildEnvelope works in memory, and parsing its result back shows what would be
  // sent.
  THTTPRIO rio;
  for (const auto& c : cases) {
    FindBusiness fb;
    fb.maxRows = 20;
    // The markup characters check escaping: the parsed name has to equal this text again.
    fb.name = "Acme <&>";
    fb.findQualifiers = c.Qualifiers;
    auto doc = xml::LoadXMLData(rio.BuildEnvelope(fb));
    xml::TXMLNode* req = RequestOf(*doc);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->LocalName(), "find_business");
    EXPECT_EQ(req->NamespaceURI(), "urn:uddi-org:api");
    EXPECT_EQ(req->GetAttribute("generic"), "1.0");
    EXPECT_EQ(req->GetAttribute("maxRows"), "20");
    EXPECT_EQ(req->FindChildElement("name")->Text(), "Acme <&>");
    xml::TXMLNode* q = req->FindChildElement("findQualifiers");
    // Starts as "-" so that a missing findQualifiers element differs from one that is present but
    // empty, which would leave "".
    std::string got = "-";
    if (q) {
      got.clear();
      // The comma is put before every text but the first, so two qualifiers give
      // "exactNameMatch,caseSensitiveMatch" and a wrong order shows up in the comparison.
      for (auto* f : q->ChildElementsNamed("findQualifier")) got += (got.empty() ? "" : ",") + f->Text();
      // UDDI puts the qualifiers before the name
      EXPECT_EQ(req->FirstChildElement(), q);
    }
    EXPECT_EQ(got, c.Expected);
  }
}

TEST(UDDIEnvelope, DiscoveryURLsAndKeys) {
  THTTPRIO rio;
  FindBusiness fb;
  fb.discoveryURLs = {"http://a.example/1", "http://b.example/2"};
  auto doc = xml::LoadXMLData(rio.BuildEnvelope(fb));
  xml::TXMLNode* req = RequestOf(*doc);
  // maxRows was left unset, and GetAttribute gives an empty string for an absent attribute.
  EXPECT_EQ(req->GetAttribute("maxRows"), "");  // 0 is not sent
  auto urls = req->FindChildElement("discoveryURLs")->ChildElementsNamed("discoveryURL");
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[1]->Text(), "http://b.example/2");

  GetTModelDetail tm;
  tm.keys = {"uuid:1"};
  doc = xml::LoadXMLData(rio.BuildEnvelope(tm));
  // The earlier req belonged to the first document, so it is fetched again once doc holds the
  // second.
  req = RequestOf(*doc);
  EXPECT_EQ(req->LocalName(), "get_tModelDetail");
  EXPECT_EQ(req->GetAttribute("generic"), "1.0");
  ASSERT_EQ(req->ChildElementsNamed("tModelKey").size(), 1u);
  EXPECT_EQ(req->FindChildElement("tModelKey")->Text(), "uuid:1");
}

TEST(UDDIClient, InvalidAddressesAreRefusedAndKeepTheOldURL) {
  THTTPRIO rio;
  rio.SetURL("http://127.0.0.1:1/inquire");
  // Covers empty and blank text, unsupported schemes, a bare word without a scheme and a scheme
  // without a host.
  for (const char* bad : {"", "   ", "ftp://host/x", "registry", "http://", "file:///etc/passwd"}) {
    EXPECT_THROW(rio.SetURL(bad), ESOAPInvalidURL) << bad;
    // SetURL has to check an address before storing it, so that a refused one leaves the client
    // usable with its old URL.
    EXPECT_EQ(rio.URL(), "http://127.0.0.1:1/inquire");
  }
}

// Each test gets a registry object of its own, so recorded requests and prepared answers do not
// carry over between tests.
class UDDIRegistryTest : public ::testing::Test {
protected:
  void SetUp() override { Registry.Start(); }
  void TearDown() override { Registry.Stop(); }
  UDDITestRegistry Registry;
};

TEST_F(UDDIRegistryTest, FindAndDetailsRoundTrip) {
  auto rio = ClientFor(Registry.URL());
  rio->HTTPWebNode.UseUTF8InHeader = true;
  FindBusiness fb;
  fb.name = "acme";
  auto list = rio->find_business(fb);
  ASSERT_EQ(list->businessInfos.size(), 2u);
  EXPECT_FALSE(list->truncated);
  EXPECT_EQ(list->businessInfos[0]->name, "Acme Widgets");
  EXPECT_EQ(list->businessInfos[1]->name, "Acme Gadgets & Co");
  ASSERT_EQ(list->businessInfos[0]->serviceInfos.size(), 2u);
  EXPECT_EQ(list->businessInfos[0]->serviceInfos[1]->serviceKey, "S-0002");

  // Two businesses match, as seen above, so a limit of one row has to set the truncated flag.
  fb.maxRows = 1;
  EXPECT_TRUE(rio->find_business(fb)->truncated);

  GetServiceDetail sd;
  sd.keys = {"S-0001"};
  auto svc = rio->get_serviceDetail(sd);
  ASSERT_EQ(svc->businessService.size(), 1u);
  // A reference into svc: it must not be used after svc is assigned again further down.
  const auto& templates = *svc->businessService[0]->bindingTemplates;
  ASSERT_EQ(templates.size(), 2u);
  EXPECT_EQ(templates[0]->accessPoint->Text, Registry.Base() + "/orders");
  // An access point is optional and stays null when absent; this template names a hosting
  // redirector instead.
  EXPECT_EQ(templates[1]->accessPoint, nullptr);
  EXPECT_EQ(templates[1]->hostingRedirector, "T-0001");
  EXPECT_EQ((*templates[0]->tModelInstanceDetails)[0]->tModelKey, "uuid:M-0001");

  sd.keys = {"S-0002"};
  svc = rio->get_serviceDetail(sd);
  // An element that is present without children gives an empty list, not null, so callers can tell
  // it from a missing one. Code that reads bindingTemplates has to check for null before using it.
  ASSERT_NE(svc->businessService[0]->bindingTemplates, nullptr);  // present, and empty
  EXPECT_TRUE(svc->businessService[0]->bindingTemplates->empty());

  GetTModelDetail td;
  td.keys = {"uuid:M-0003"};
  auto tm = rio->get_tModelDetail(td);
  ASSERT_EQ(tm->tModel.size(), 1u);
  EXPECT_EQ(tm->tModel[0]->overviewDoc->overviewURL, Registry.Base() + "/wsdl/quotes.wsdl");
  EXPECT_EQ((*tm->tModel[0]->categoryBag)[0]->keyValue, "wsdlSpec");

  GetBusinessDetail bd;
  bd.keys = {"B-0001"};
  auto be = rio->get_businessDetail(bd);
  ASSERT_EQ(be->businessEntity.size(), 1u);
  EXPECT_EQ(be->businessEntity[0]->authorizedName, "Ann Admin");
  EXPECT_EQ(be->businessEntity[0]->description, "Widgets for everyone");

  auto reqs = Registry.Requests();
  // Stops here when nothing was recorded, since the checks below index the first request.
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs[0].UserAgent, "Varnel SOAP 1.1");
  // The header carries two quote characters, an empty action in quotes, and is not left out.
  EXPECT_EQ(reqs[0].SOAPAction, "\"\"");
  EXPECT_EQ(reqs[0].ContentType, "text/xml; charset=\"utf-8\"");
  // One entry per call in call order: both find_business calls and both get_serviceDetail calls
  // reach the registry, so a repeated operation is not answered from a cache.
  EXPECT_EQ(Registry.Operations(),
            (std::vector<std::string>{"find_business", "find_business", "get_serviceDetail", "get_serviceDetail",
                                      "get_tModelDetail", "get_businessDetail"}));
}

TEST_F(UDDIRegistryTest, FaultsBecomeRemoteExceptionsWithTheDispositionReport) {
  auto rio = ClientFor(Registry.URL());
  GetBindingDetail bd;
  bd.keys = {"T-NONE"};
  try {
    rio->get_bindingDetail(bd);
    FAIL() << "no fault";
  } catch (const ERemotableException& e) {
    EXPECT_EQ(e.Message, "Client Error");
    EXPECT_EQ(e.FaultCode, "SOAP-ENV:Client");
    // The detail joins the error code and its text from the disposition report with a colon and a
    // space.
    EXPECT_EQ(e.FaultDetail, "E_invalidKeyPassed: Unknown bindingKey T-NONE");
  }
  // Makes the registry answer this operation with a fault, whatever the request holds.
  Registry.FaultOn("find_service", "E_tooManyOptions", "Too many options");
  FindService fs;
  fs.name = "x";
  try {
    rio->find_service(fs);
    FAIL() << "no fault";
  } catch (const ERemotableException& e) {
    EXPECT_EQ(e.FaultDetail, "E_tooManyOptions: Too many options");
  }
}

TEST_F(UDDIRegistryTest, BrokenAnswersAndTransportFailuresAreClear) {
  auto rio = ClientFor(Registry.URL());
  // Small enough for the fourth case to break it: 8192 spaces and the 4 bytes of the element make
  // 8196 bytes.
  rio->HTTPWebNode.MaxResponseSize = 4096;
  // Each case breaks the answer at a different stage: not XML, a bad status, XML that is no
  // envelope, too many bytes, and a proper envelope whose body holds a serviceList where a
  // businessList is expected. The needle shows which check reported it.
  struct Case {
    soaptest::TLoopbackResponse Response;
    std::string Needle;
  } cases[] = {
      {{200, "this is not xml", "text/xml", {}}, "is not XML"},
      {{404, "gone", "text/plain", {}}, "HTTP status 404"},
      {{200, "<a/>", "text/xml", {}}, "is not a SOAP envelope"},
      {{200, std::string(8192, ' ') + "<a/>", "text/xml", {}}, "larger than 4096 bytes"},
      {{200,
        "<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/'><e:Body><serviceList/></e:Body></e:Envelope>",
        "text/xml",
        {}},
       "holds no businessList"},
  };
  FindBusiness fb;
  fb.name = "a";
  for (const auto& c : cases) {
    // Replaces the answer prepared in the previous round, so one client meets all the failures in
    // turn and has to stay usable after each.
    Registry.RawOn("find_business", c.Response);
    try {
      rio->find_business(fb);
      ADD_FAILURE() << "no error for " << c.Needle;
    } catch (const ESOAPHTTPException& e) {
      EXPECT_NE(e.Message.find(c.Needle), std::string::npos) << e.Message;
    }
  }

  // From here on nothing listens at the address, which turns the same call into a connection
  // failure.
  Registry.Stop();
  std::string gone = Registry.URL();
  rio->SetURL(gone);
  try {
    rio->find_business(fb);
    FAIL() << "reached a stopped registry";
  } catch (const ESOAPHTTPException& e) {
    // rfind with start position 0 is a prefix test: the message has to begin with the address, and
    // any text may follow.
    EXPECT_EQ(e.Message.rfind("Cannot reach '" + gone + "'", 0), 0u) << e.Message;
  }
}

TEST_F(UDDIRegistryTest, EventsSeeRequestResponseAndConverterComplaints) {
  auto rio = ClientFor(Registry.URL());
  std::vector<std::string> log;
  // The request is passed as a changeable string before it is sent; the response handler below
  // gets a const one. The " key" suffix shows that the envelope already holds the key at this
  // point.
  rio->OnBeforeExecute = [&](const std::string& m, std::string& req) {
    log.push_back("before " + m + (req.find("B-0002") != std::string::npos ? " key" : ""));
  };
  rio->OnAfterExecute = [&](const std::string& m, const std::string& resp) {
    log.push_back("after " + m + (resp.find("promotion") != std::string::npos ? " promotion" : ""));
  };
  // The converter's events report mismatches between an answer and the expected types: elements it
  // has no member for, and members the answer did not fill.
  rio->Converter.Events.OnUnhandledNode = [&](const std::string& name, xml::TXMLNode& node) {
    log.push_back("unhandled " + name + " " + node.Text());
  };
  rio->Converter.Events.OnMemberDataNotReceived = [&](const std::string& cls, const std::string& member) {
    log.push_back("missing " + cls + "." + member);
  };
  GetBusinessDetail bd;
  bd.keys = {"B-0002"};
  rio->get_businessDetail(bd);
  // The order matters: the raw response is shown before it is converted, so the unhandled node
  // comes last. That entry is the node name "promotion" followed by its text.
  EXPECT_EQ(log, (std::vector<std::string>{"before get_businessDetail key", "after get_businessDetail promotion",
                                           "unhandled promotion not in the inquiry schema"}));

  log.clear();
  // A well-formed answer whose only serviceInfo has neither key nor name.
  Registry.RawOn("find_service",
                 {200,
                  "<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/'><e:Body>"
                  "<serviceList xmlns='urn:uddi-org:api'><serviceInfos><serviceInfo/></serviceInfos></serviceList>"
                  "</e:Body></e:Envelope>",
                  "text/xml",
                  {}});
  FindService fs;
  fs.name = "x";
  // Missing members are reported but do not fail the call: the incomplete entry is still returned.
  EXPECT_EQ(rio->find_service(fs)->serviceInfos.size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"before find_service", "after find_service", "missing serviceInfo.serviceKey",
                                           "missing serviceInfo.name"}));
}

TEST(UDDIClientCredentials, GoOnlyToTheNamedOrigin) {
  UDDITestRegistry named, other;
  named.Start();
  other.Start();
  auto rio = ClientFor(named.URL());
  // User name and password alone are not enough to send credentials; CredentialsURL has to name
  // the origin they are meant for.
  rio->HTTPWebNode.UserName = "ann";
  rio->HTTPWebNode.Password = "secret";
  FindBusiness fb;
  fb.name = "Zeta";

  rio->find_business(fb);  // no CredentialsURL: nobody gets them
  rio->HTTPWebNode.CredentialsURL = named.URL();
  rio->find_business(fb);
  // CredentialsURL still names the first registry, so moving the client to another one must not
  // take the credentials along.
  rio->SetURL(other.URL());
  rio->find_business(fb);

  auto n = named.Requests();
  // Of the three calls, the first two went to the named registry: one before CredentialsURL was
  // set and one after.
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].Authorization, "");
  EXPECT_EQ(n[1].Authorization, "Basic YW5uOnNlY3JldA==");
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0].Authorization, "");
}

TEST(UDDITestRegistryBounds, RequestCountAndSizeAreCapped) {
  UDDITestRegistry registry(soaptest::UDDIRegistryFixture(), /*maxRequests=*/2, /*maxRequestBytes=*/2048);
  registry.Start();
  auto rio = ClientFor(registry.URL());
  FindBusiness small;
  small.name = "Zeta";
  EXPECT_EQ(rio->find_business(small)->businessInfos.size(), 1u);
  FindBusiness large;
  // The name alone is 4096 bytes, twice the cap of 2048, so the request is refused with status
  // 413.
  large.name = std::string(4096, 'x');
  try {
    rio->find_business(large);
    ADD_FAILURE() << "a request over the size cap was served";
  } catch (const ESOAPHTTPException& e) {
    EXPECT_EQ(e.StatusCode, 413) << e.Message;
  }
  // The refused request counted as the second of two, so even a small one fails now.
  EXPECT_THROW(rio->find_business(small), ESOAPHTTPException);  // past the request cap
  registry.Stop();
  // Only the first request was recorded; neither the oversized one nor the one past the cap
  // appears.
  EXPECT_EQ(registry.Requests().size(), 1u);
}
