/*
 * Checks GUID text conversion, the text form of enum sets, and date arithmetic and formatting
 * against fixed expected values. A date-time here is one floating-point number: whole days counted
 * from 1899-12-30, plus a fraction for the time of day, so a date and a time are combined by
 * adding them. Most tests need no setup, but the last one replaces the process-wide clock function
 * and has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/SysUtils.h"

using namespace rtl;

namespace {

TEST(Guids, TextRoundTrip) {
  constexpr TGUID g = MakeGUID("{0A1b2C3d-4E5F-6789-AbCd-EF0123456789}");
  EXPECT_EQ(GUIDToString(g), "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}");
  EXPECT_TRUE(IsEqualGUID(StringToGUID(GUIDToString(g)), g));
  TGUID a = CreateGUID(), b = CreateGUID();
  EXPECT_FALSE(IsEqualGUID(a, b));
  EXPECT_EQ(a.D3 >> 12, 4);           // version 4
  EXPECT_EQ(a.D4[0] & 0xC0, 0x80);    // variant bits
  EXPECT_TRUE(StringToGUID(GUIDToString(a)) == a);
}

TEST(Guids, BadTextRaises) {
  // The bad texts are: empty, one digit short, no braces, one digit too many, a space in place of
  // the first dash, and a last digit that is not hexadecimal.
  for (const char* bad : {"", "{0A1B2C3D-4E5F-6789-ABCD-EF012345678}", "0A1B2C3D-4E5F-6789-ABCD-EF0123456789",
                          "{0A1B2C3D-4E5F-6789-ABCD-EF01234567890}", "{0A1B2C3D 4E5F-6789-ABCD-EF0123456789}",
                          "{0A1B2C3D-4E5F-6789-ABCD-EF012345678G}"}) {
    try {
      StringToGUID(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, std::string("'") + bad + "' is not a valid GUID value");
    }
  }
}

enum TWSDLOption { woA, woB, woC, woD };

TEST(Sets, TextWithNameTable) {
  const char* names[] = {"woA", "woB", "woC", "woD"};
  TSet<TWSDLOption> s{woB, woD};
  EXPECT_EQ(SetToStr(s, names), "woB,woD");
  EXPECT_EQ(SetToStr(s, names, true), "[woB,woD]");
  EXPECT_EQ(SetToStr(TSet<TWSDLOption>{}, names, true), "[]");
  // Parsing accepts optional brackets, blanks around names and any letter case, so text typed by
  // hand gives the same set that SetToStr would print.
  EXPECT_EQ(StrToSet<TWSDLOption>("[ wob , WOD ]", names), s);
  EXPECT_EQ(StrToSet<TWSDLOption>("", names), TSet<TWSDLOption>{});
  EXPECT_EQ(StrToSet<TWSDLOption>("woA", {"woA", "woB"}), TSet<TWSDLOption>{woA});
  try {
    StrToSet<TWSDLOption>("woA,woX", names);
    FAIL();
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message, "Invalid property element: woX");
  }
}

TEST(Dates, EncodeDecodeAroundTheEpoch) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  // Day 36585 is 2000-02-29: 2000-01-01 is 36526, plus 31 days of January, plus 28. The next check
  // uses 2001, which has no such day.
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585.0);
  EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  int y, m, d, h, n, s, ms;
  DecodeDate(36585.75, y, m, d);
  DecodeTime(36585.75, h, n, s, ms);
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{2000, 2, 29, 18, 0, 0, 0}));
  // Before the epoch the fraction is still the time of day.
  DecodeDate(-1.25, y, m, d);
  // For -1.25 the whole part, -1, selects the day before the epoch, and the size of the fraction,
  // 0.25, gives 6 hours. Rounding down to -2 would give the wrong day.
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ((std::vector<int>{y, m, d, h}), (std::vector<int>{1899, 12, 29, 6}));
  // Days are numbered from Sunday as 1, so Monday is 2.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);  // a Monday
  // A time a hair below midnight rounds into the next day instead of hour 24.
  DecodeTime(1.0 - 1e-10, h, n, s, ms);
  EXPECT_EQ(h, 0);
  // Values without a date clamp to the ends of the calendar instead of overflowing.
  DecodeDate(1e300, y, m, d);
  EXPECT_EQ(y, 9999);
  DecodeDate(-1e300, y, m, d);
  EXPECT_EQ(y, 1);
  DecodeDate(std::nan(""), y, m, d);
  EXPECT_EQ(y, 1899);
}

TEST(Dates, FormatDateTimePatterns) {
  TDateTime t = EncodeDate(2007, 3, 4) + EncodeTime(15, 5, 9, 42);
  struct Case {
    const char* Fmt;
    const char* Out;
  };
  // The meaning of mm depends on its place: minutes after an hour, otherwise the month. An am/pm
  // marker anywhere in the pattern switches the hour to 12-hour form, so 15 prints as 3, and
  // quoted text is copied unchanged.
  for (const Case& c : {Case{"yyyy-mm-dd hh:nn:ss", "2007-03-04 15:05:09"}, Case{"d/m/yy", "4/3/07"},
                        Case{"hh:mm", "15:05"}, Case{"h:nn am/pm", "3:05 pm"}, Case{"hh AM/PM", "03 PM"},
                        Case{"h a/p", "3 p"}, Case{"h:nn ampm", "3:05 PM"}, Case{"ddd, mmm d", "Sun, Mar 4"},
                        Case{"dddd mmmm", "Sunday March"}, Case{"'yyyy' \"mm\" z zz", "yyyy mm 42 042"},
                        Case{"yyy mmmmm dddddd", "2007 March Sunday, March 4, 2007"},
                        Case{"c", "3/4/2007 3:05:09 PM"}, Case{"ddddd", "3/4/2007"}}) {
    EXPECT_EQ(FormatDateTime(c.Fmt, t), c.Out) << c.Fmt;
  }
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2007, 3, 4)), "3/4/2007");  // no time part at midnight
}

TEST(Dates, NowCanBeFixed) {
  TDateTime fixed = EncodeDate(2020, 5, 6) + EncodeTime(7, 8, 9, 0);
  SetNowFunction([fixed] { return fixed; });
  EXPECT_EQ(DateTimeToStr(Now()), "5/6/2020 7:08:09 AM");
  EXPECT_EQ(Date(), EncodeDate(2020, 5, 6));
  // The replacement clock is global, so leaving it set would freeze the time for later tests in
  // the same process.
  SetNowFunction(nullptr);
  EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
  // The Unix epoch, 1970-01-01, lies 25569 days after 1899-12-30.
  EXPECT_NEAR(UnixToDateTime(0), 25569.0, 1e-9);
}

}  // namespace
