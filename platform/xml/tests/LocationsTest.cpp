#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xml/Locations.h"

using namespace xml;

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
      {"http://h/a/svc.asmx?wsdl=a/b", "x.xsd", "http://h/a/x.xsd"},
      // An inline schema's location stands for its document.
      {"http://h/a/b.wsdl>1", "x.xsd?q", "http://h/a/x.xsd?q"},
      {"/dir/a.wsdl>0", "sub/x.xsd", "/dir/sub/x.xsd"},
      // Local-looking references and other schemes under a URL base are left
      // for the loader to refuse, never fetched from the same server.
      {"http://h/a/c.wsdl", "file:///etc/passwd", "file:///etc/passwd"},
      {"http://h/a/c.wsdl", "file:/etc/hostname", "file:/etc/hostname"},
      {"http://h/a/c.wsdl", "C:\\secret.xsd", "C:\\secret.xsd"},
      {"http://h/a/c.wsdl", "C:/x.xsd", "C:/x.xsd"},
      {"http://h/a/c.wsdl", "\\\\host\\share\\x.xsd", "\\\\host\\share\\x.xsd"},
      {"http://h/a/c.wsdl", "ftp://h/x.xsd", "ftp://h/x.xsd"},
      {"/w/x/main.wsdl", "ftp://h/x.xsd", "ftp://h/x.xsd"},
      // Files: both separators, dot segments, absolute references, file URLs.
      {"/w/x/main.wsdl", "types.xsd", "/w/x/types.xsd"},
      {"/w/x/main.wsdl", "..\\common\\t.xsd", "/w/common/t.xsd"},
      {"C:\\w\\x\\main.wsdl", "sub/t.xsd", "C:/w/x/sub/t.xsd"},
      {"/w/x/main.wsdl", "/abs/t.xsd", "/abs/t.xsd"},
      {"/w/x/main.wsdl", "file:///abs/t%20u.xsd", "/abs/t u.xsd"},
      {"file:///w/x/main.wsdl", "t.xsd", "/w/x/t.xsd"},
      {"main.wsdl", "t.xsd", cwd + "/t.xsd"},
      {"c:\\dir\\a.wsdl", "sub\\x.xsd", "c:/dir/sub/x.xsd"},
      {"/dir/sub/a.xsd", "../x.xsd", "/dir/x.xsd"},
      {"/d/./e/a.xsd", "./x.xsd", "/d/e/x.xsd"},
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
