/*
 * Pins the text helpers with literal inputs and results: comparison, one-based searching and
 * copying, quoting, number conversion, Unicode conversion and wrapping. The tests share no state,
 * so they can run in any order. Accented and other non-ASCII text is written as byte escapes,
 * which keeps the results independent of the encoding the source is saved in. Where a table of
 * cases is used, the row's input or label is streamed into the failure message to tell which row
 * broke.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

using namespace rtl;

namespace {

TEST(Strings, CompareAndSameText) {
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_FALSE(SameText("Hello", "Hell"));
  // Case is ignored, so the third letters decide: c sorts before d.
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareStr("abc", "ABC"), 0);  // lower case sorts after upper case byte-wise
  EXPECT_EQ(CompareText("abc", "ab"), 1);
  // SameText folds ASCII only; AnsiSameText folds accented letters too.
  EXPECT_FALSE(SameText("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
  EXPECT_TRUE(AnsiSameText("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
  EXPECT_EQ(UpperCase("\xC3\xA9x"), "\xC3\xA9X");
  EXPECT_EQ(AnsiUpperCase("\xC3\xA9x\xD0\xB6"), "\xC3\x89X\xD0\x96");
}

TEST(Strings, TrimStripsControlCharacters) {
  // Control characters such as \x01 are stripped from the ends like blanks, while the blank
  // between a and b stays.
  EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, PositionsAreOneBased) {
  EXPECT_EQ(Pos("b", "abcb"), 2);
  // 0 means not found, as positions start at 1, and an empty pattern counts as not found.
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(PosEx("b", "abcb", 3), 4);
  EXPECT_EQ(PosEx("b", "abcb", 5), 0);
  // The first argument is a set of characters. In a/b.c\d the last one from the set is the
  // backslash at position 6.
  EXPECT_EQ(LastDelimiter("./\\", "a/b.c\\d"), 6);
  EXPECT_EQ(LastDelimiter(".", "abc"), 0);
  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  // A start of 0 is taken as 1 and the count is not shortened, so two characters come back.
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abcdef", 5), "ef");
  EXPECT_EQ(Copy("abc", 7, 1), "");
  EXPECT_EQ(Copy("abc", 2, -1), "");
}

TEST(Strings, StartsEndsContains) {
  EXPECT_TRUE(StartsText("HTTP://", "http://host"));
  EXPECT_FALSE(StartsText("http://host/x", "http://host"));
  EXPECT_TRUE(EndsText(".WSDL", "a.wsdl"));
  EXPECT_TRUE(ContainsText("Some Text", "e t"));
  EXPECT_FALSE(StartsStr("Ab", "abc"));
}

TEST(Strings, StringReplaceFlags) {
  struct Case {
    const char* Flags;
    TReplaceFlags F;
    const char* Expected;
  };
  // rfIgnoreCase alone gives the same text as no flags: one match is replaced, and the first match
  // is the lower-case a either way.
  for (const Case& c : {Case{"none", {}, "xbAbab"}, Case{"all", {rfReplaceAll}, "xbAbxb"},
                        Case{"case", {rfIgnoreCase}, "xbAbab"},
                        Case{"all+case", {rfReplaceAll, rfIgnoreCase}, "xbxbxb"}})
    EXPECT_EQ(StringReplace("abAbab", "a", "x", c.F), c.Expected) << c.Flags;
  EXPECT_EQ(StringReplace("aaa", "a", "aa", {rfReplaceAll}), "aaaaaa");  // no re-scan of replacements
  EXPECT_EQ(StringReplace("abc", "", "x", {rfReplaceAll}), "abc");
}

TEST(Strings, QuotingRoundTrips) {
  EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
  EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
  struct Case {
    const char* In;
    const char* Out;
  };
  // Text that does not open with the quote, or never closes it, comes back unchanged. What follows
  // the closing quote is dropped, so 'ab'c gives ab.
  for (const Case& c : {Case{"'O''Brien'", "O'Brien"}, Case{"plain", "plain"}, Case{"'open", "'open"},
                        Case{"''", ""}, Case{"'ab'c", "ab"}, Case{"", ""}})
    EXPECT_EQ(AnsiDequotedStr(c.In, '\''), c.Out) << c.In;
}

TEST(Strings, IsValidIdent) {
  struct Case {
    const char* Ident;
    bool Plain, Dotted;
  };
  // With dots allowed, each part between them must be an identifier by itself, so a..b, a., .a and
  // a.1b still fail. An accented letter is refused in both modes.
  for (const Case& c : {Case{"Foo_1", true, true}, Case{"_x", true, true}, Case{"1abc", false, false},
                        Case{"", false, false}, Case{"a.b", false, true}, Case{"a..b", false, false},
                        Case{"a.", false, false}, Case{".a", false, false}, Case{"a.1b", false, false},
                        Case{"a-b", false, false}, Case{"\xC3\xA9", false, false}}) {
    EXPECT_EQ(IsValidIdent(c.Ident), c.Plain) << c.Ident;
    EXPECT_EQ(IsValidIdent(c.Ident, true), c.Dotted) << c.Ident;
  }
}

TEST(Strings, ExtractStringsDropsEmptyPiecesAndKeepsQuotes) {
  TStringList list;
  // The semicolon inside the quotes does not separate. Blanks are skipped before a piece but kept
  // after it, which is why the last item ends in one.
  EXPECT_EQ(ExtractStrings(";", " ", " a;;b c; 'x;y' ;", &list), 3);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1], "b c");
  EXPECT_EQ(list[2], "'x;y' ");
  EXPECT_EQ(ExtractStrings(";", "", "", &list), 0);
}

TEST(Conversions, IntegerText) {
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(int64_t(1) << 40), "1099511627776");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The digit count is a minimum: -1 as a 32-bit value needs eight digits and is not cut to two.
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(uint8_t(0xA), 1), "A");
  struct Case {
    const char* Text;
    bool Ok;
    int Value;
  };
  // Leading blanks and a sign are accepted, a trailing blank is not. $ and 0x both mean
  // hexadecimal: $1F is 16 + 15 = 31. 2147483648 is one past the largest int and fails instead of
  // wrapping round.
  for (const Case& c : {Case{"12", true, 12}, Case{"  -7", true, -7}, Case{"+3", true, 3}, Case{"$1F", true, 31},
                        Case{"0x10", true, 16}, Case{"12 ", false, 0}, Case{"", false, 0}, Case{"1.5", false, 0},
                        Case{"2147483647", true, 2147483647}, Case{"2147483648", false, 0},
                        Case{"-2147483648", true, INT32_MIN}, Case{"abc", false, 0}, Case{"-", false, 0}}) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
  }
  EXPECT_EQ(StrToIntDef("x", 9), 9);
  try {
    StrToInt("12a");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'12a' is not a valid integer value");
  }
  EXPECT_EQ(StrToInt64("-9000000000"), -9000000000LL);
}

TEST(Conversions, BooleansAndFloats) {
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_FALSE(StrToBool("FALSE"));
  EXPECT_TRUE(StrToBool("-1"));
  EXPECT_FALSE(StrToBool("0"));
  EXPECT_THROW(StrToBool("yes"), EConvertError);
  // True is written as -1 by default, a form that StrToBool reads back.
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false, true), "False");
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  // The sum is 0.30000000000000004 as a double; rounding to 15 significant digits gives 0.3.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(-0.0001), "-0.0001");
  // 1e15 has 16 digits before the point and switches to exponent form, while the 15 digits of
  // 123456789012345 are written out.
  EXPECT_EQ(FloatToStr(1e15), "1E15");
  EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
  EXPECT_DOUBLE_EQ(StrToFloat(" 2.5e3 "), 2500.0);
  EXPECT_THROW(StrToFloat("1,5"), EConvertError);
}

TEST(Strings, Utf16RoundTripAndValidation) {
  std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e-acute, euro, emoji
  std::u16string w = Utf8ToUtf16(s);
  ASSERT_EQ(w.size(), 5u);  // the emoji is a surrogate pair
  EXPECT_EQ(w[3], 0xD83D);
  EXPECT_EQ(Utf16ToUtf8(w), s);
  EXPECT_TRUE(IsValidUTF8(s));
  // In order: a lead byte with nothing after it, an overlong form of '/', the surrogate U+D800,
  // the value 0x110000 just past the last code point, and a byte that UTF-8 never uses.
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF"})
    EXPECT_FALSE(IsValidUTF8(bad)) << bad;
  // The bad byte becomes U+FFFD and decoding goes on with the next one. The lone surrogate below
  // ends up as the same character, EF BF BD in UTF-8.
  EXPECT_EQ(Utf8ToUtf16("\xFFx"), u"\uFFFDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(DecodeExternalText("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  // U+4E2D has no place in the ANSI code page and turns into a question mark.
  EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "caf\xE9 \x80 ?");
}

TEST(Strings, WrapTextBreaksAtBlanksOutsideQuotes) {
  // The break comes after the blank, which stays at the line's end. "The rain " has 9 characters
  // and "in" would make 11, over the limit of 10.
  EXPECT_EQ(WrapText("The rain in Spain falls", "\n", " ", 10), "The rain \nin Spain \nfalls");
  EXPECT_EQ(WrapText("short", "\n", " ", 10), "short");
  // no break character: the word stays whole
  EXPECT_EQ(WrapText("abcdefghijklmnop", "\n", " ", 5), "abcdefghijklmnop");
  // a blank inside quotes is no break point
  EXPECT_EQ(WrapText("aa 'b c d e' f", "\n", " ", 6), "aa \n'b c d e' \nf");
}

}  // namespace
