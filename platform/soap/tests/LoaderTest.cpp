#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/soap/Locations.h"
#include "platform/soap/StreamLoader.h"
#include "testsupport/LoopbackHttpServer.h"

using namespace soap;
using soaptest::LoopbackHttpServer;

TEST(Locations, ResolveLocationTable) {
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::string base, ref, expected;
  };
  const Case cases[] = {
      // RFC 3986 normal and dot-segment cases.
      {"http://h/a/b/c.wsdl", "d.xsd", "http://h/a/b/d.xsd"},
      {"http://h/a/b/c.wsdl", "./d.xsd", "http://h/a/b/d.xsd"},
      {"http://h/a/b/c.wsdl", "../d.xsd", "http://h/a/d.xsd"},
      {"http://h/a/b/c.wsdl", "../../../../d.xsd", "http://h/d.xsd"},
      {"http://h/a/b/c.wsdl", "/x/./y/../d.xsd", "http://h/x/d.xsd"},
      {"http://h/a/b/c.wsdl", "//other/d.xsd", "http://other/d.xsd"},
      {"http://h/a/b/c.wsdl", "?wsdl=2", "http://h/a/b/c.wsdl?wsdl=2"},
      {"http://h/a/b/c.wsdl?wsdl", "d.xsd?x=1#frag", "http://h/a/b/d.xsd?x=1"},
      {"http://h:8080/svc/Stock.asmx?WSDL", "types\\t.xsd", "http://h:8080/svc/types/t.xsd"},
      {"HTTP://H:80/a/c.wsdl", "d.xsd", "http://h/a/d.xsd"},
      {"https://h:443/a/", "d.xsd", "https://h/a/d.xsd"},
      // Absolute references stand (normalised).
      {"http://h/a/c.wsdl", "https://o/p/../q.xsd", "https://o/q.xsd"},
      {"/dir/c.wsdl", "http://o/q.xsd", "http://o/q.xsd"},
      // Local-looking references under a URL base are left for the loader to refuse.
      {"http://h/a/c.wsdl", "file:///etc/passwd", "file:///etc/passwd"},
      {"http://h/a/c.wsdl", "C:\\secret.xsd", "C:\\secret.xsd"},
      // Files: both separators, dot segments, absolute references, file URLs.
      {"/w/x/main.wsdl", "types.xsd", "/w/x/types.xsd"},
      {"/w/x/main.wsdl", "..\\common\\t.xsd", "/w/common/t.xsd"},
      {"C:\\w\\x\\main.wsdl", "sub/t.xsd", "C:/w/x/sub/t.xsd"},
      {"/w/x/main.wsdl", "/abs/t.xsd", "/abs/t.xsd"},
      {"/w/x/main.wsdl", "file:///abs/t%20u.xsd", "/abs/t u.xsd"},
      {"file:///w/x/main.wsdl", "t.xsd", "/w/x/t.xsd"},
      {"main.wsdl", "t.xsd", cwd + "/t.xsd"},
      {"", "sub/./t.xsd", cwd + "/sub/t.xsd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveLocation(c.base, c.ref), c.expected) << "base=" << c.base << " ref=" << c.ref;
}

// A resolved location written back into a document resolves to itself, so a
// second walk over the same document reports the same spelling.
TEST(Locations, ResolvingIsIdempotent) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/a/b/c.wsdl", "../d.xsd"},     {"http://h:8080/a/c.wsdl?wsdl", "x/./y.xsd?q=1"},
      {"/w/x/main.wsdl", "..\\t.xsd"},         {"/w/x/main.wsdl", "file:///abs/t.xsd"},
      {"http://h/a/c.wsdl", "HTTP://O:80/q.xsd"},
  };
  for (const auto& [base, ref] : cases) {
    std::string once = ResolveLocation(base, ref);
    EXPECT_EQ(ResolveLocation(base, once), once) << base << " + " << ref;
  }
}

TEST(Locations, OriginsAndUserInfo) {
  EXPECT_EQ(URLOrigin("http://H:80/x"), "http://h:80");
  EXPECT_EQ(URLOrigin("https://user:pw@h/x"), "https://h:443");
  EXPECT_EQ(URLOrigin("http://[::1]:81/x"), "http://[::1]:81");
  EXPECT_EQ(URLOrigin("/local/file"), "");
  EXPECT_EQ(URLOrigin("http://h:99999/x"), "");
  EXPECT_EQ(StripUserInfo("http://user:pw@h/x?q"), "http://h/x?q");
  EXPECT_TRUE(IsLocalLocation("C:\\x"));
  EXPECT_TRUE(IsLocalLocation("file:///x"));
  EXPECT_FALSE(IsLocalLocation("ftp://x/y"));
}

namespace {

class LoaderServers : public ::testing::Test {
protected:
  void SetUp() override {
    user.Start();
    other.Start();
    user.Serve("/a.wsdl", "<a/>");
    user.Serve("/b.xsd", "<b/>");
    other.Serve("/c.xsd", "<c/>");
    user.Redirect("/to-other", other.URL("/c.xsd"));
    other.Redirect("/back-home", user.URL("/b.xsd"));
    loader = new TStreamLoader();
    loader->SetUserName("alice");
    loader->SetPassword("secret");
    loader->SetTimeout(5000);
  }
  void TearDown() override {
    user.Stop();
    other.Stop();
  }
  static std::string AuthOf(const LoopbackHttpServer& s, const std::string& path) {
    for (const auto& r : s.Requests())
      if (r.Path == path) return r.Authorization;
    return "<no request>";
  }

  LoopbackHttpServer user, other;
  PStreamLoader loader;
};

}  // namespace

TEST_F(LoaderServers, CredentialsGoOnlyToTheNamedHost) {
  EXPECT_EQ(loader->Load(user.URL("/a.wsdl")), "<a/>");
  EXPECT_EQ(loader->Load(user.URL("/b.xsd"), user.URL("/a.wsdl")), "<b/>");
  EXPECT_EQ(loader->Load(other.URL("/c.xsd"), user.URL("/a.wsdl")), "<c/>");
  // "alice:secret" in base64.
  EXPECT_EQ(AuthOf(user, "/a.wsdl"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(AuthOf(user, "/b.xsd"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(AuthOf(other, "/c.xsd"), "");
}

TEST_F(LoaderServers, RedirectsKeepTheCredentialRule) {
  loader->SetUserLocation(user.URL("/a.wsdl"));
  EXPECT_EQ(loader->Load(user.URL("/to-other"), user.URL("/a.wsdl")), "<c/>");
  EXPECT_EQ(AuthOf(user, "/to-other"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(AuthOf(other, "/c.xsd"), "");
  EXPECT_EQ(loader->Load(other.URL("/back-home"), user.URL("/a.wsdl")), "<b/>");
  EXPECT_EQ(AuthOf(other, "/back-home"), "");
}

TEST_F(LoaderServers, RedirectLoopsAndNonHttpTargetsAreRefused) {
  user.Redirect("/loop", user.URL("/loop"));
  user.Redirect("/to-file", "file:///etc/passwd");
  EXPECT_THROW(loader->Load(user.URL("/loop")), EStreamLoaderError);
  try {
    loader->Load(user.URL("/to-file"));
    FAIL() << "redirect to a file was followed";
  } catch (const EStreamLoaderError& e) {
    EXPECT_NE(e.Message.find("not http(s)"), std::string::npos) << e.Message;
  }
}

TEST_F(LoaderServers, NetworkDocumentsCannotNameLocalFiles) {
  const std::string local = std::string(SUITE_FIXTURES) + "/loader/local.xsd";
  // The same file is fine when a local document or the user names it.
  EXPECT_NE(loader->Load(local, "/some/local/main.wsdl").find("local"), std::string::npos);
  for (const std::string& ref : {local, "file://" + local, ResolveLocation(user.URL("/a.wsdl"), "file://" + local)}) {
    try {
      loader->Load(ref, user.URL("/a.wsdl"));
      FAIL() << "read " << ref;
    } catch (const EStreamLoaderError& e) {
      EXPECT_NE(e.Message.find("Refused to read the local file"), std::string::npos) << e.Message;
      EXPECT_NE(e.Message.find(user.URL("/a.wsdl")), std::string::npos) << e.Message;
    }
  }
}

TEST_F(LoaderServers, ErrorsNameTheLocationWithoutUserInfo) {
  std::string url = "http://bob:pw@127.0.0.1:" + std::to_string(user.Port()) + "/missing.xsd";
  try {
    loader->Load(url);
    FAIL();
  } catch (const EStreamLoaderError& e) {
    EXPECT_NE(e.Message.find(user.URL("/missing.xsd")), std::string::npos) << e.Message;
    EXPECT_NE(e.Message.find("404"), std::string::npos) << e.Message;
    EXPECT_EQ(e.Message.find("bob"), std::string::npos) << e.Message;
  }
}

TEST_F(LoaderServers, ResponseSizeIsBounded) {
  user.Serve("/big.xsd", std::string(10000, 'x'));
  loader->MaxResponseSize = 4096;
  EXPECT_THROW(loader->Load(user.URL("/big.xsd")), EStreamLoaderError);
  loader->MaxResponseSize = 10000;
  EXPECT_EQ(loader->Load(user.URL("/big.xsd")).size(), 10000u);
}

TEST(Loader, DocumentCapStopsTheImport) {
  const std::string local = std::string(SUITE_FIXTURES) + "/loader/local.xsd";
  PStreamLoader loader(new TStreamLoader());
  loader->MaxDocuments = 3;
  for (int i = 0; i < 3; ++i) loader->Load(local);
  try {
    loader->Load(local);
    FAIL() << "cap not enforced";
  } catch (const EDocumentLimitError& e) {
    EXPECT_NE(e.Message.find("at most 3 documents"), std::string::npos) << e.Message;
  }
  loader->ResetDocumentCount();
  EXPECT_NO_THROW(loader->Load(local));
}

TEST(Loader, FilesMissingOrOfAnotherCase) {
  PStreamLoader loader(new TStreamLoader());
  const std::string dir = std::string(SUITE_FIXTURES) + "/loader/";
  EXPECT_NE(loader->Load(dir + "LOCAL.XSD").find("local"), std::string::npos);
  try {
    loader->Load(dir + "nope.xsd");
    FAIL();
  } catch (const EStreamLoaderError& e) {
    EXPECT_NE(e.Message.find("nope.xsd"), std::string::npos);
  }
  EXPECT_THROW(loader->Load("ftp://h/x.xsd"), EStreamLoaderError);
}

TEST(LoopbackServer, BoundsRequestSizeAndCount) {
  LoopbackHttpServer server(/*maxRequests=*/2, /*maxRequestBytes=*/1024);
  server.Start();
  server.Serve("/x", "x");
  PStreamLoader loader(new TStreamLoader());
  loader->SetTimeout(5000);
  try {
    loader->Load(server.URL("/" + std::string(2000, 'a')));
    FAIL() << "oversized request served";
  } catch (const EStreamLoaderError& e) {
    EXPECT_NE(e.Message.find("400"), std::string::npos) << e.Message;
  }
  EXPECT_EQ(loader->Load(server.URL("/x")), "x");
  EXPECT_THROW(loader->Load(server.URL("/x")), EStreamLoaderError);  // over the count
  server.Stop();
  EXPECT_EQ(server.Requests().size(), 1u);  // the oversized one is not recorded
}

TEST(Loader, ProxyCredentialsGoToTheProxyAndUserCredentialsToTheUserHost) {
  // The loopback server plays the proxy: the targets are never resolved.
  LoopbackHttpServer proxy;
  proxy.Start();
  proxy.Serve("http://service.invalid/x.wsdl", "<x/>");
  proxy.Serve("http://elsewhere.invalid/y.xsd", "<y/>");
  PStreamLoader loader(new TStreamLoader());
  loader->SetProxy(proxy.URL(""));
  loader->ProxyUserName = "p";
  loader->ProxyPassword = "q";
  loader->SetUserName("alice");
  loader->SetPassword("secret");
  loader->SetTimeout(5000);
  EXPECT_EQ(loader->Load("http://service.invalid/x.wsdl"), "<x/>");
  EXPECT_EQ(loader->Load("http://elsewhere.invalid/y.xsd", "http://service.invalid/x.wsdl"), "<y/>");
  proxy.Stop();
  auto reqs = proxy.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].ProxyAuthorization, "Basic cDpx");  // "p:q"
  EXPECT_EQ(reqs[0].Authorization, "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(reqs[1].ProxyAuthorization, "Basic cDpx");
  EXPECT_EQ(reqs[1].Authorization, "");
}
