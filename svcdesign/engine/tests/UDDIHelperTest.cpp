// UDDI inquiry routines and the result cache: with an in-process registry
// for the exact requests and frees, and with the loopback registry.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/soap/SOAPHTTPClient.h"
#include "testsupport/UDDITestRegistry.h"
#include "svcdesign/engine/UDDIHlprDesign.h"

using namespace svcdesign;

namespace {

// Counts destroyed Counted objects over the whole process. The fixture sets it to zero before a
// test, so tests can compare it with exact totals.
int gFreed = 0;

// Result objects that count their frees.
template <class T>
struct Counted : T {
  // The override compiles only if T has a virtual destructor, which is also what makes the count
  // work when the object is deleted through a pointer to T.
  ~Counted() override { ++gFreed; }
};

// Without overview or bag the matching pointer stays null, as in an answer that lacks the element.
// The bag holds exactly one reference, and an empty url is replaced by one made from the key.
std::unique_ptr<soap::TModel> MakeTModel(const std::string& key, bool overview, bool bag, const std::string& refKey,
                                         const std::string& refValue, const std::string& url = {}) {
  auto t = std::make_unique<soap::TModel>();
  t->tModelKey = key;
  if (overview) {
    t->overviewDoc = std::make_unique<soap::OverviewDoc>();
    t->overviewDoc->overviewURL = url.empty() ? "http://x/" + key + ".wsdl" : url;
  }
  if (bag) {
    t->categoryBag = std::make_unique<soap::TOwnedList<soap::KeyedReference>>();
    auto r = std::make_unique<soap::KeyedReference>();
    r->tModelKey = refKey;
    r->keyValue = refValue;
    t->categoryBag->push_back(std::move(r));
  }
  return t;
}

// An empty accessPoint leaves the pointer null rather than making an empty element. The list of
// tModel keys is created even when there are no keys.
std::unique_ptr<soap::BindingTemplate> MakeTemplate(const std::string& key, const std::string& accessPoint,
                                                    std::vector<std::string> tModelKeys) {
  auto t = std::make_unique<soap::BindingTemplate>();
  t->bindingKey = key;
  if (!accessPoint.empty()) {
    t->accessPoint = std::make_unique<soap::AccessPoint>();
    t->accessPoint->Text = accessPoint;
  }
  t->tModelInstanceDetails = std::make_unique<soap::TOwnedList<soap::TModelInstanceInfo>>();
  for (auto& k : tModelKeys) {
    auto i = std::make_unique<soap::TModelInstanceInfo>();
    i->tModelKey = k;
    t->tModelInstanceDetails->push_back(std::move(i));
  }
  return t;
}

// Records each request and answers from the maps.
class TFakeInquire : public com::TInterfaced<soap::InquireSoap> {
public:
  // One entry per request: the method, the version text and, for the get requests, the keys. Its
  // length and order show which requests were sent and which were spared.
  std::vector<std::string> Log;
  // Copies of the fields that tests look at, because the request itself belongs to the caller and
  // may be gone when the test checks it.
  std::unique_ptr<soap::FindBusiness> LastFindBusiness;
  std::unique_ptr<soap::FindService> LastFindService;
  // tModel key -> what the registry holds for it.
  std::map<std::string, std::function<std::unique_ptr<soap::TModel>()>> TModels;
  // Holds functions rather than finished objects: the caller becomes owner of what it receives, so
  // a repeated request needs a new object.
  std::map<std::string, std::function<std::unique_ptr<soap::BindingDetail>()>> Bindings;

  std::unique_ptr<soap::BusinessList> find_business(const soap::FindBusiness& r) override {
    Log.push_back("find_business " + r.generic);
    LastFindBusiness = std::make_unique<soap::FindBusiness>();
    LastFindBusiness->maxRows = r.maxRows;
    LastFindBusiness->name = r.name;
    LastFindBusiness->findQualifiers = r.findQualifiers;
    LastFindBusiness->discoveryURLs = r.discoveryURLs;
    return std::make_unique<soap::BusinessList>();
  }
  std::unique_ptr<soap::ServiceList> find_service(const soap::FindService& r) override {
    Log.push_back("find_service " + r.generic);
    LastFindService = std::make_unique<soap::FindService>();
    LastFindService->businessKey = r.businessKey;
    LastFindService->maxRows = r.maxRows;
    LastFindService->name = r.name;
    LastFindService->findQualifiers = r.findQualifiers;
    return std::make_unique<soap::ServiceList>();
  }
  std::unique_ptr<soap::BusinessDetail> get_businessDetail(const soap::GetBusinessDetail& r) override {
    Log.push_back("get_businessDetail " + Keys(r));
    return std::make_unique<soap::BusinessDetail>();
  }
  std::unique_ptr<soap::ServiceDetail> get_serviceDetail(const soap::GetServiceDetail& r) override {
    Log.push_back("get_serviceDetail " + Keys(r));
    return std::make_unique<soap::ServiceDetail>();
  }
  std::unique_ptr<soap::BindingDetail> get_bindingDetail(const soap::GetBindingDetail& r) override {
    Log.push_back("get_bindingDetail " + Keys(r));
    // Answers for the first key only. An unknown key gives a detail without templates, not an
    // error, so tests can cover the empty answer.
    auto it = Bindings.find(r.keys.at(0));
    return it == Bindings.end() ? std::make_unique<soap::BindingDetail>() : it->second();
  }
  std::unique_ptr<soap::TModelDetail> get_tModelDetail(const soap::GetTModelDetail& r) override {
    Log.push_back("get_tModelDetail " + Keys(r));
    // The detail is a Counted one, so a test can see that the code under test frees it. For an
    // unknown key it holds no tModel.
    auto d = std::make_unique<Counted<soap::TModelDetail>>();
    if (auto it = TModels.find(r.keys.at(0)); it != TModels.end()) d->tModel.push_back(it->second());
    return d;
  }

private:
  static std::string Keys(const soap::TUDDIKeysRequest& r) {
    std::string s = r.generic;
    for (auto& k : r.keys) s += " " + k;
    return s;
  }
};

class UDDIHelperTest : public ::testing::Test {
protected:
  void SetUp() override { gFreed = 0; }
  // Declared before Client, which is initialised from it; as members are destroyed in reverse
  // order, it also outlives Client.
  com::IPtr<TFakeInquire> Fake{new TFakeInquire};
  TInquiryClient Client{Fake.get()};
};

// Makes a detail with one service per key, in the order given. An empty list gives a detail that
// has no services at all.
std::unique_ptr<soap::ServiceDetail> ServiceDetailWith(std::vector<std::string> keys) {
  auto d = std::make_unique<Counted<soap::ServiceDetail>>();
  for (auto& k : keys) {
    auto s = std::make_unique<soap::BusinessService>();
    s->serviceKey = k;
    d->businessService.push_back(std::move(s));
  }
  return d;
}

}  // namespace

TEST_F(UDDIHelperTest, CacheOwnsAndFreesWhatItHolds) {
  {
    com::IPtr<IUDDIResultCache> cache = GetUDDIResultCache();
    EXPECT_EQ(cache->GetBusinessList(), nullptr);
    cache->SetBusinessList(std::make_unique<Counted<soap::BusinessList>>());
    cache->SetBusinessList(std::make_unique<Counted<soap::BusinessList>>());
    EXPECT_EQ(gFreed, 1);  // the replaced list
    cache->SetBusinessDetail(std::make_unique<Counted<soap::BusinessDetail>>());
    cache->SetBusinessDetail(std::make_unique<Counted<soap::BusinessDetail>>());
    EXPECT_EQ(gFreed, 2);
    cache->AddServiceDetail(ServiceDetailWith({"S1"}));
    cache->AddTModelDetail(std::make_unique<Counted<soap::TModelDetail>>());
    cache->Clear();
    // Two objects were freed by being replaced. Clear adds the current list, the current business
    // detail, the service detail and the tModel detail, which makes 2 + 4 = 6.
    EXPECT_EQ(gFreed, 6);
    EXPECT_EQ(cache->GetBusinessList(), nullptr);
    EXPECT_EQ(cache->GetBusinessDetail(), nullptr);
    EXPECT_EQ(cache->FindServiceDetail("S1"), nullptr);
    // Filling the cache again shows that it is usable after Clear, and leaves two objects for its
    // destruction to free, 6 + 2 = 8.
    cache->SetBusinessList(std::make_unique<Counted<soap::BusinessList>>());
    cache->AddServiceDetail(ServiceDetailWith({"S2"}));
  }
  EXPECT_EQ(gFreed, 8);  // destruction frees the rest
}

TEST_F(UDDIHelperTest, CacheFindsServiceDetailsByTheirFirstServiceOnly) {
  com::IPtr<IUDDIResultCache> cache = GetUDDIResultCache();
  // Put in first on purpose: every later search has to step over a detail whose list of services
  // is empty before it can look at a first key.
  cache->AddServiceDetail(ServiceDetailWith({}));
  cache->AddServiceDetail(ServiceDetailWith({"S1", "S2"}));
  // Has the same first key as the detail before it but only one service, so the number of services
  // tells which of the two was returned.
  auto second = ServiceDetailWith({"S1"});
  cache->AddServiceDetail(std::move(second));
  soap::ServiceDetail* found = cache->FindServiceDetail("S1");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->businessService.size(), 2u);  // the first one added
  // S2 is in the cache, but as the second service of its detail, and only the first one is
  // compared. The comparison is also case sensitive, as the next check shows.
  EXPECT_EQ(cache->FindServiceDetail("S2"), nullptr);
  EXPECT_EQ(cache->FindServiceDetail("s1"), nullptr);
  EXPECT_EQ(cache->FindServiceDetail(""), nullptr);  // a detail without services never matches

  auto td = std::make_unique<soap::TModelDetail>();
  td->tModel.push_back(MakeTModel("uuid:A", false, false, "", ""));
  td->tModel.push_back(MakeTModel("uuid:B", false, false, "", ""));
  // The pointer stays good after the move because the cache takes over the object itself.
  // Comparing addresses then proves that a search returns the held object, not a copy.
  soap::TModelDetail* raw = td.get();
  cache->AddTModelDetail(std::move(td));
  EXPECT_EQ(cache->FindTModelDetail("uuid:B"), raw);  // any tModel of the detail
  EXPECT_EQ(cache->FindTModelDetail("uuid:C"), nullptr);
}

TEST_F(UDDIHelperTest, FindRequestsCarryTheQualifiersInOrder) {
  struct Case {
    bool Exact, CaseSensitive;
    std::vector<std::string> Expected;
  } cases[] = {{false, false, {}},
               {true, false, {"exactNameMatch"}},
               {false, true, {"caseSensitiveMatch"}},
               {true, true, {"exactNameMatch", "caseSensitiveMatch"}}};
  for (const auto& c : cases) {
    // The same four combinations go through both find requests. No qualifier is sent for an option
    // that is off, and the exact match comes before the case option when both are on.
    FindBus(Client, 50, "Acme", c.Exact, c.CaseSensitive);
    EXPECT_EQ(Fake->LastFindBusiness->findQualifiers, c.Expected);
    EXPECT_EQ(Fake->LastFindBusiness->maxRows, 50);
    EXPECT_EQ(Fake->LastFindBusiness->name, "Acme");
    FindSvc(Client, 10, "Quotes", c.Exact, c.CaseSensitive);
    EXPECT_EQ(Fake->LastFindService->findQualifiers, c.Expected);
    EXPECT_EQ(Fake->LastFindService->businessKey, "");
  }
  // This overload searches by discovery URLs instead of a name; their order has to be kept in the
  // request.
  rtl::TStringList urls{"http://a/1", "http://b/2"};
  FindBus(Client, 5, urls);
  EXPECT_EQ(Fake->LastFindBusiness->discoveryURLs, (std::vector<std::string>{"http://a/1", "http://b/2"}));
  EXPECT_EQ(Fake->Log.front(), "find_business 1.0");

  soap::BusinessInfo info;
  info.businessKey = "B-9";
  GetBusDetail(Client, info);
  GetSvcDetail(Client, "S-9");
  // The two get calls above were the last requests, so they are the final two entries of the log,
  // in call order.
  EXPECT_EQ(Fake->Log[Fake->Log.size() - 2], "get_businessDetail 1.0 B-9");
  EXPECT_EQ(Fake->Log.back(), "get_serviceDetail 1.0 S-9");
}

TEST_F(UDDIHelperTest, WSDLTModelRules) {
  const std::string other = "uuid:OTHER";
  // A tModel counts as WSDL when it has both an overview document and a category bag with a
  // fitting reference. The reference fits by the key of the types taxonomy, whatever its value, or
  // by the value "wsdlSpec" under any key.
  struct Case {
    const char* Why;
    std::vector<std::function<std::unique_ptr<soap::TModel>()>> TModels;
    std::string Expected;  // key of the tModel found, "" for none
  } cases[] = {
      {"types taxonomy with any value",
       {[] { return MakeTModel("t1", true, true, UDDITypesTModelKey, "anything"); }}, "t1"},
      {"types taxonomy key in another case",
       {[] { return MakeTModel("t1", true, true, "UUID:c1acf26d-9672-4404-9d70-39b756e62ab4", "x"); }}, "t1"},
      {"wsdlSpec in any taxonomy", {[&] { return MakeTModel("t2", true, true, other, "wsdlSpec"); }}, "t2"},
      {"neither", {[&] { return MakeTModel("t3", true, true, other, "xmlSpec"); }}, ""},
      {"no overview doc", {[&] { return MakeTModel("t4", false, true, other, "wsdlSpec"); }}, ""},
      {"no category bag", {[&] { return MakeTModel("t5", true, false, "", ""); }}, ""},
      {"two WSDL tModels: the later",
       {[&] { return MakeTModel("a", true, true, other, "wsdlSpec"); },
        [&] { return MakeTModel("b", true, true, UDDITypesTModelKey, "wsdlSpec"); },
        [&] { return MakeTModel("c", true, true, other, "xmlSpec"); }},
       "b"},
  };
  for (const auto& c : cases) {
    soap::TModelDetail d;
    // Order matters in the last case: a and b both fit, c does not, and the later of the two
    // fitting ones is returned.
    for (auto& make : c.TModels) d.tModel.push_back(make());
    soap::TModel* t = GetTModelOfWSDL(&d);
    EXPECT_EQ(t ? t->tModelKey : "", c.Expected) << c.Why;
  }
  EXPECT_EQ(GetTModelOfWSDL(static_cast<soap::TModelDetail*>(nullptr)), nullptr);
}

TEST_F(UDDIHelperTest, GetWSDLTriesTheTModelsInOrderAndFreesEachDetail) {
  Fake->TModels["plain"] = [] { return MakeTModel("plain", true, true, "uuid:OTHER", "xmlSpec"); };
  Fake->TModels["wsdl"] = [] { return MakeTModel("wsdl", true, true, UDDITypesTModelKey, "", "http://h/svc.wsdl"); };
  Fake->TModels["wsdl2"] = [] { return MakeTModel("wsdl2", true, true, UDDITypesTModelKey, "", "http://h/2.wsdl"); };

  std::string loc = "unchanged";
  // The cast selects the overload for a single template. A null template and one without tModel
  // details both give false before any request is sent, and leave loc alone.
  EXPECT_FALSE(GetWSDL(Client, static_cast<const soap::BindingTemplate*>(nullptr), loc));
  soap::BindingTemplate bare;
  EXPECT_FALSE(GetWSDL(Client, &bare, loc));
  EXPECT_EQ(loc, "unchanged");
  EXPECT_TRUE(Fake->Log.empty());

  // The first key leads to a tModel that is not WSDL, the second to one that is. The search ends
  // there, so "wsdl2" must not appear in the log.
  auto t = MakeTemplate("T1", "", {"plain", "wsdl", "wsdl2"});
  EXPECT_TRUE(GetWSDL(Client, t.get(), loc));
  EXPECT_EQ(loc, "http://h/svc.wsdl");
  EXPECT_EQ(Fake->Log, (std::vector<std::string>{"get_tModelDetail 1.0 plain", "get_tModelDetail 1.0 wsdl"}));
  // Both details are freed, the one that was passed over and the one the location was read from.
  EXPECT_EQ(gFreed, 2);

  // Covers two kinds of miss, a tModel of another sort and a detail with no tModel. Each costs a
  // request whose result has to be freed, which takes the count from 2 to 4.
  auto none = MakeTemplate("T2", "", {"plain", "unknown"});
  EXPECT_FALSE(GetWSDL(Client, none.get(), loc));
  EXPECT_EQ(gFreed, 4);

  // over a binding detail: the location starts empty, templates in order
  soap::BindingDetail bd;
  bd.bindingTemplate.push_back(MakeTemplate("T2", "", {"plain"}));
  bd.bindingTemplate.push_back(MakeTemplate("T3", "", {"wsdl2"}));
  EXPECT_TRUE(GetWSDL(Client, &bd, loc));
  EXPECT_EQ(loc, "http://h/2.wsdl");
  // Leaves only the template without WSDL. Unlike the overload for one template, this one clears
  // loc first, so the location found a moment ago does not remain after a failure.
  bd.bindingTemplate.pop_back();
  EXPECT_FALSE(GetWSDL(Client, &bd, loc));
  EXPECT_EQ(loc, "");
}

TEST_F(UDDIHelperTest, BindingkeyImportInfo) {
  Fake->TModels["wsdl"] = [] { return MakeTModel("wsdl", true, true, UDDITypesTModelKey, "", "http://h/svc.wsdl"); };
  Fake->Bindings["noap"] = [] {
    auto d = std::make_unique<soap::BindingDetail>();
    d->bindingTemplate.push_back(MakeTemplate("noap", "", {"wsdl"}));
    return d;
  };
  Fake->Bindings["ap"] = [] {
    auto d = std::make_unique<soap::BindingDetail>();
    // The key "other" is not in the fake's map, so its detail comes back empty. The import info
    // must still be delivered with the access point and no WSDL location.
    d->bindingTemplate.push_back(MakeTemplate("ap", "http://h/endpoint", {"other"}));
    return d;
  };

  com::IPtr<IImportBindingInfo> info;
  GetBindingkeyImportInfo(Client, "http://registry/inquire", "noap", info);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetAccessPoint(), "");
  EXPECT_EQ(info->GetOperator(), "http://registry/inquire");
  EXPECT_EQ(info->GetBindingKey(), "noap");
  EXPECT_EQ(info->GetWSDLLocation(), "http://h/svc.wsdl");

  GetBindingkeyImportInfo(Client, "http://registry/inquire", "ap", info);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetAccessPoint(), "http://h/endpoint");
  EXPECT_EQ(info->GetWSDLLocation(), "");  // no WSDL tModel

  // info still holds the result for "ap" at this point. A binding without templates must reset it,
  // so that a caller does not mistake the old result for the new one.
  GetBindingkeyImportInfo(Client, "http://registry/inquire", "none", info);  // no templates
  EXPECT_FALSE(info);
}

TEST(UDDIHelperLoopback, ThroughAClientMadeForTheURL) {
  // The same routines again, now through a client that they make themselves from the URL. The
  // registry has to be started before its URL is used.
  soaptest::UDDITestRegistry registry;
  registry.Start();
  com::IPtr<IImportBindingInfo> info;
  GetBindingkeyImportInfo(registry.URL(), "T-0003", info);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetAccessPoint(), registry.Base() + "/quotes");
  EXPECT_EQ(info->GetWSDLLocation(), registry.Base() + "/wsdl/quotes.wsdl");
  EXPECT_EQ(info->GetOperator(), registry.URL());
  EXPECT_EQ(info->GetBindingKey(), "T-0003");

  std::string loc;
  EXPECT_TRUE(GetWSDL(registry.URL(), "T-0001", loc));
  EXPECT_EQ(loc, registry.Base() + "/wsdl/orders.wsdl");
  // A binding whose templates lead to no WSDL gives false, not an exception, when the request
  // itself succeeds.
  EXPECT_FALSE(GetWSDL(registry.URL(), "T-0004", loc));
  auto detail = GetBindingkeyDetail(registry.URL(), "T-0002");
  ASSERT_EQ(detail->bindingTemplate.size(), 1u);
  // A template without an access point arrives as a null pointer after parsing, so callers have to
  // check it before reading the text.
  EXPECT_EQ(detail->bindingTemplate[0]->accessPoint, nullptr);

  // failures propagate unchanged
  EXPECT_THROW(GetBindingkeyDetail(registry.URL(), "T-NONE"), soap::ERemotableException);
  // A malformed URL is reported as soon as the client is made, without any request being
  // attempted.
  EXPECT_THROW(GetInquiryClient("not a url"), soap::ESOAPInvalidURL);
}
