/*
 * Checks the automation types by round trips and by ownership: strings, variants and string arrays
 * go in, come back equal, and their copies must not share storage. Reference counts and lock
 * results show whether what was taken is given back. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>
#include "platform/com/ActiveX.h"
#include "platform/com/Interfaces.h"

using namespace com;

TEST(ActiveX, BStrRoundTripsUtf8AndKeepsEmbeddedNuls) {
  // The last text needs its explicit length, since a plain literal would end at the NUL. The
  // literals are split before "e" because it is a hex digit and would be read into the \x9F
  // escape.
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
  // Attach takes over b, so the test must not free it as well.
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
  // A lone high surrogate has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_TRUE(FromVariantBool(1));
  EXPECT_EQ(ToVariantBool(true), VARIANT_TRUE);
}

namespace {
struct IThing : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0004-4000-8000-000000000001}");
};
class TThing : public TInterfaced<IThing> {};
}  // namespace

TEST(ActiveX, VariantCopiesOwnTheirStringAndReference) {
  IPtr<IThing> thing(new TThing);
  auto* obj = static_cast<TThing*>(thing.get());
  {
    OleVariant text("Gr\xC3\xBC\xC3\x9F" "e");
    OleVariant copy(text);
    EXPECT_NE(copy.Value().bstrVal, text.Value().bstrVal);
    EXPECT_EQ(copy.ToString(), text.ToString());
    OleVariant unk;
    unk.Value().vt = VT_UNKNOWN;
    unk.Value().punkVal = thing.get();
    // The variant was filled by hand, so the reference its destructor releases has to be added by
    // hand too.
    thing->AddRef();
    OleVariant unk2 = unk;
    // One reference each for thing, unk and unk2.
    EXPECT_EQ(obj->RefCount(), 3u);
    copy = OleVariant(7);  // frees the string copy
    EXPECT_EQ(copy.Type(), VT_I4);
    EXPECT_EQ(OleVariant(true).Value().boolVal, VARIANT_TRUE);
  }
  EXPECT_EQ(obj->RefCount(), 1u);
}

TEST(ActiveX, SafeArrayOfStringsKeepsBoundsAndRefusesDestroyWhileLocked) {
  SAFEARRAY* a = StringsToSafeArray({"one", "", "dr\xC3\xAA"});
  int32_t lo = -1, hi = -1;
  ASSERT_EQ(SafeArrayGetLBound(a, 1, &lo), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(a, 1, &hi), S_OK);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 2);
  // Dimensions count from 1, so a one-dimensional array has no dimension 2.
  EXPECT_EQ(SafeArrayGetUBound(a, 2, &hi), DISP_E_BADINDEX);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(a, &data), S_OK);
  EXPECT_EQ(OleStrToString(static_cast<BSTR*>(data)[2]), "dr\xC3\xAA");
  EXPECT_NE(SafeArrayDestroy(a), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(a), E_UNEXPECTED);
  // Reading locks and unlocks the array itself; a lock left behind would make the destroy below
  // fail.
  EXPECT_EQ(SafeArrayToStrings(a), (std::vector<std::string>{"one", "", "dr\xC3\xAA"}));
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
  SAFEARRAY* empty = SafeArrayCreateVector(VT_BSTR, 0, 0);
  EXPECT_EQ(SafeArrayGetUBound(empty, 1, &hi), S_OK);
  // The upper bound is lower bound plus count minus 1, here 0 + 0 - 1.
  EXPECT_EQ(hi, -1);
  SafeArrayDestroy(empty);
}
