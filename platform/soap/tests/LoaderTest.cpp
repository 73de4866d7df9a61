/*
 * Drives TStreamLoader against loopback HTTP servers and fixture files to pin down what it loads,
 * to whom it sends credentials and which limits stop it. Load takes a location and, optionally,
 * the location of the document that refers to it, and most rules depend on that pair. The tests
 * judge the outcome by the returned text, by the exception type and message, or by the requests
 * the servers recorded. The loader keeps state between loads (document count, spent time, failed
 * locations), so the order of loads within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/soap/Locations.h"
#include "platform/soap/StreamLoader.h"
#include "testsupport/LoopbackHttpServer.h"

using namespace soap;
using soaptest::LoopbackHttpServer;

namespace {

// Two servers on the loopback address: "user" plays the host the user named, "other" a foreign
// one. They differ by port, so the credential tests also need the loader to tell ports apart.
class LoaderServers : public ::testing::Test {
protected:
  void SetUp() override {
    user.Start();
    other.Start();
    user.Serve("/a.wsdl", "<a/>");
    user.Serve("/b.xsd", "<b/>");
    other.Serve("/c.xsd", "<c/>");
    // The redirects cross: one leaves the user's server, the other leads back to it.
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
  // Gives the Authorization header of the first recorded request for the path. The marker text
  // keeps "not asked at all" apart from "", which means asked without credentials; an expected ""
  // therefore also proves that the request arrived.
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
  // No user location is set here: the load without a referring document is the one that ties the
  // credentials to its host. The next two name it as their referrer, and only the one on the same
  // server may carry them.
  EXPECT_EQ(loader->Load(user.URL("/a.wsdl")), "<a/>");
  EXPECT_EQ(loader->Load(user.URL("/b.xsd"), user.URL("/a.wsdl")), "<b/>");
  EXPECT_EQ(loader->Load(other.URL("/c.xsd"), user.URL("/a.wsdl")), "<c/>");
  // "alice:secret" in base64.
  EXPECT_EQ(AuthOf(user, "/a.wsdl"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(AuthOf(user, "/b.xsd"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(AuthOf(other, "/c.xsd"), "");
}

TEST_F(LoaderServers, RedirectsKeepTheCredentialRule) {
  // Names the user's host up front, because the first load below already has a referring document.
  loader->SetUserLocation(user.URL("/a.wsdl"));
  EXPECT_EQ(loader->Load(user.URL("/to-other"), user.URL("/a.wsdl")), "<c/>");
  EXPECT_EQ(AuthOf(user, "/to-other"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(AuthOf(other, "/c.xsd"), "");
  // Starts on the foreign server, which must see no credentials even though its redirect ends on
  // the user's own server.
  EXPECT_EQ(loader->Load(other.URL("/back-home"), user.URL("/a.wsdl")), "<b/>");
  EXPECT_EQ(AuthOf(other, "/back-home"), "");
}

TEST_F(LoaderServers, RedirectLoopsAndNonHttpTargetsAreRefused) {
  // This path redirects to itself, so the load ends only if the loader itself gives up.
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
  // Three spellings of one file: a plain path, a file URL, and that URL resolved against the
  // network document. Each has to be refused, or a remote document could pick the spelling that
  // slips through.
  for (const std::string& ref : {local, "file://" + local, ResolveLocation(user.URL("/a.wsdl"), "file://" + local)}) {
    try {
      loader->Load(ref, user.URL("/a.wsdl"));
      FAIL() << "read " << ref;
    } catch (const EStreamLoaderError& e) {
      EXPECT_NE(e.Message.find("Refused to read the local file"), std::string::npos) << e.Message;
      // The message also has to name the document that made the reference.
      EXPECT_NE(e.Message.find(user.URL("/a.wsdl")), std::string::npos) << e.Message;
    }
  }
}

TEST_F(LoaderServers, ErrorsNameTheLocationWithoutUserInfo) {
  // The user info is part of the URL itself; the message must show the same address without it.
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
  // A fresh loader is needed because a loader remembers a failed location and would repeat the old
  // error. The cap is inclusive: 10000 bytes pass a cap of 10000.
  PStreamLoader fresh(new TStreamLoader());
  fresh->MaxResponseSize = 10000;
  EXPECT_EQ(fresh->Load(user.URL("/big.xsd")).size(), 10000u);
}

TEST(Loader, DocumentCapStopsTheImport) {
  const std::string local = std::string(SUITE_FIXTURES) + "/loader/local.xsd";
  PStreamLoader loader(new TStreamLoader());
  loader->MaxDocuments = 3;
  // Loads of the same file count each time: three fill the cap of 3 and the fourth is refused.
  for (int i = 0; i < 3; ++i) loader->Load(local);
  try {
    loader->Load(local);
    FAIL() << "cap not enforced";
  } catch (const EDocumentLimitError& e) {
    EXPECT_NE(e.Message.find("at most 3 documents"), std::string::npos) << e.Message;
  }
  // Resetting the count is enough to load the same file again, so the refusal was not remembered
  // as a failure of that location.
  loader->ResetDocumentCount();
  EXPECT_NO_THROW(loader->Load(local));
}

TEST(Loader, FilesMissingOrOfAnotherCase) {
  PStreamLoader loader(new TStreamLoader());
  const std::string dir = std::string(SUITE_FIXTURES) + "/loader/";
  // The fixture is named local.xsd, so on a case-sensitive file system this needs a lookup that
  // ignores case.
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
    // The path alone is about 2000 bytes, past the 1024-byte request bound, and is answered with
    // status 400.
    loader->Load(server.URL("/" + std::string(2000, 'a')));
    FAIL() << "oversized request served";
  } catch (const EStreamLoaderError& e) {
    EXPECT_NE(e.Message.find("400"), std::string::npos) << e.Message;
  }
  EXPECT_EQ(loader->Load(server.URL("/x")), "x");
  // The oversized request used up one of the two allowed and the load above the other, so this
  // third one fails.
  EXPECT_THROW(loader->Load(server.URL("/x")), EStreamLoaderError);  // over the count
  server.Stop();
  EXPECT_EQ(server.Requests().size(), 1u);  // the oversized one is not recorded
}

TEST(Loader, ProxyCredentialsGoToTheProxyAndUserCredentialsToTheUserHost) {
  // The loopback server plays the proxy: the targets are never resolved.
  LoopbackHttpServer proxy;
  proxy.Start();
  // A client sends a proxy the whole target URL, so these entries are keyed by absolute URL and
  // not by path.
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
  // The second host differs from the one the user named: the proxy still gets its own credentials,
  // the target gets none.
  EXPECT_EQ(reqs[1].Authorization, "");
}

TEST_F(LoaderServers, AFailedLocationIsNotAskedAgain) {
  std::string first, second;
  try {
    loader->Load(user.URL("/gone.xsd"));
  } catch (const EStreamLoaderError& e) {
    first = e.Message;
  }
  try {
    // Same location with another referring document: the remembered failure goes by location and
    // comes back with the same text.
    loader->Load(user.URL("/gone.xsd"), user.URL("/a.wsdl"));
  } catch (const EStreamLoaderError& e) {
    second = e.Message;
  }
  EXPECT_NE(first.find("404"), std::string::npos) << first;
  EXPECT_EQ(second, first);
  // Counts matching requests; the second failure must not have reached the server.
  int asked = 0;
  for (const auto& r : user.Requests()) asked += r.Path == "/gone.xsd";
  EXPECT_EQ(asked, 1);
}

TEST(Loader, TheLoadsOfOneImportHaveABoundOnTheirTime) {
  soaptest::TSilentPort silent;
  PStreamLoader loader(new TStreamLoader());
  loader->SetTimeout(50);
  // With 50 ms a request, four time-outs spend the 200 ms and the fifth load is refused, which
  // gives loads == 5. The limit of 8 leaves some slack.
  loader->MaxTotalTime = 200;
  int loads = 0;
  std::string stop;
  for (; loads < 40 && stop.empty(); ++loads) {
    try {
      // Each load uses a new path, since a repeated one would fail from memory without spending
      // time.
      loader->Load(silent.URL("/d" + std::to_string(loads) + ".xsd"));
    } catch (const ETotalTimeError& e) {
      stop = e.Message;
    } catch (const EStreamLoaderError&) {
      // this request timed out
    }
  }
  // Each request waits out at least its time-out, so a handful of them spend
  // the bound; then the loader refuses at once.
  EXPECT_LE(loads, 8);
  EXPECT_NE(stop.find("took longer than 200 ms altogether"), std::string::npos) << stop;
  // The loader keeps the error text, and further loads are refused with the same exception type.
  EXPECT_EQ(loader->TotalTimeError(), stop);
  EXPECT_THROW(loader->Load(silent.URL("/later.xsd")), ETotalTimeError);
}
