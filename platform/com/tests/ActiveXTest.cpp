#include <gtest/gtest.h>
#include "platform/com/ActiveX.h"

using namespace com;

TEST(ActiveX, BStrRoundTripsUtf8AndKeepsEmbeddedNuls) {
  const std::string texts[] = {"", "plain", "Gr\xC3\xBC\xC3\x9F" "e", "\xF0\x9F\x98\x80 x", std::string("a\0b", 3)};
  for (const std::string& t : texts) {
    WideString w(t);
    EXPECT_EQ(w.ToString(), t);
  }
  EXPECT_EQ(WideString("\xF0\x9F\x98\x80").Length(), 2u);  // a surrogate pair
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(OleStrToString(nullptr), "");
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  BSTR b = SysAllocString(u"abc");
  EXPECT_EQ(SysStringLen(b), 3u);
  WideString copy = WideString::Attach(b);
  WideString other(copy);
  EXPECT_NE(other.c_bstr(), copy.c_bstr());
  EXPECT_EQ(other.ToString(), "abc");
}

TEST(ActiveX, MalformedUtf8BecomesReplacementCharacters) {
  struct Case { std::string in; std::u16string out; };
  const Case cases[] = {
      {"\xC0\xAF", u"\uFFFD\uFFFD"},        // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"a\xE2\x82", u"a\uFFFD\uFFFD"},       // cut short
      {"\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_TRUE(FromVariantBool(1));
  EXPECT_EQ(ToVariantBool(true), VARIANT_TRUE);
}
