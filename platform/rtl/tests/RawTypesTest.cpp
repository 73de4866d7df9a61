/*
 * Checks conversion between doubles and the 10-byte extended format, and the storing of
 * length-limited strings in raw buffers. The first test builds extended values from exact bit
 * patterns, packs them into bytes and compares the resulting double; the second goes from double
 * to extended and back. Signs are compared separately from values throughout, because 0.0 and -0.0
 * compare equal.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "platform/rtl/RawTypes.h"

using namespace rtl;

namespace {

// Mant holds the 64-bit significand with its leading integer bit stored explicitly. SignExp has
// the sign in bit 15 and, below it, an exponent biased by 0x3FFF.
struct TExt {
  uint64_t Mant;
  uint16_t SignExp;
};

// Writes the bytes from lowest to highest by shifting, so the result depends neither on the byte
// order of the host nor on struct padding. The target needs room for 10 bytes.
void Pack(const TExt& e, uint8_t* b) {
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(e.Mant >> (8 * i));
  b[8] = uint8_t(e.SignExp);
  b[9] = uint8_t(e.SignExp >> 8);
}

double FromExt(const TExt& e) {
  uint8_t b[ExtendedSize];
  Pack(e, b);
  return ExtendedToDouble(b);
}

}  // namespace

TEST(RawTypes, ExtendedBitPatternsReadAsDoubles) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  // For example, mantissa 0xA000000000000000 is 1.25 and exponent 0x4000 means 2 to the power 1,
  // so with the sign bit set 0xC000 gives -2.5. In the rounding cases 0x400 is half a double step
  // above 1.0 and goes down to even, while 0xC00 is one and a half steps and goes up to two, which
  // is 2 to the power -51.
  struct {
    TExt Ext;
    double Expected;
  } cases[] = {
      {{0x8000000000000000ull, 0x3FFF}, 1.0},
      {{0xA000000000000000ull, 0xC000}, -2.5},
      {{0, 0}, 0.0},
      {{0xC90FDAA22168C235ull, 0x4000}, 3.14159265358979323846},  // pi, rounded to a double
      {{0x8000000000000400ull, 0x3FFF}, 1.0},                     // a tie rounds to even
      {{0x8000000000000C00ull, 0x3FFF}, 1.0 + std::ldexp(1.0, -51)},
      {{0xFFFFFFFFFFFFFFFFull, 0x3FFF}, 2.0},                     // the carry moves the exponent
      {{0x8000000000000000ull, 0x3FFF - 1074}, tiny},             // smallest subnormal double
      {{0x8000000000000000ull, 0x3FFF - 1076}, 0.0},              // below half of it
      {{0x8000000000000000ull, 0x3FFF + 1024}, HUGE_VAL},         // too large for a double
      {{0x8000000000000000ull, 0xFFFF}, -HUGE_VAL},               // negative infinity
      {{0x0000000000000001ull, 0x0000}, 0.0},                     // extended denormal
  };
  for (const auto& c : cases) {
    double d = FromExt(c.Ext);
    EXPECT_EQ(d, c.Expected) << std::hex << c.Ext.Mant << " " << c.Ext.SignExp;
    EXPECT_EQ(std::signbit(d), std::signbit(c.Expected));
  }
  EXPECT_TRUE(std::isnan(FromExt({0xC000000000000000ull, 0x7FFF})));
  // The exponent is not zero but the integer bit is clear, a pattern that is not a valid number
  // and is read as NaN.
  EXPECT_TRUE(std::isnan(FromExt({0x4000000000000000ull, 0x3FFF})));  // unnormal
  EXPECT_TRUE(std::signbit(FromExt({0, 0x8000})));                    // negative zero
}

TEST(RawTypes, DoublesRoundTripThroughExtended) {
  const double values[] = {0.0, -0.0, 1.0, -1.5, 1e300, -1e-300, 123456789.125,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(),
                           HUGE_VAL, -HUGE_VAL};
  for (double v : values) {
    uint8_t b[ExtendedSize];
    DoubleToExtended(v, b);
    double back = ExtendedToDouble(b);
    EXPECT_EQ(back, v);
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  uint8_t b[ExtendedSize];
  DoubleToExtended(1.0, b);
  // The mantissa 0x8000000000000000 comes first with its low byte leading, then the exponent
  // 0x3FFF as FF 3F.
  const uint8_t one[ExtendedSize] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(std::memcmp(b, one, ExtendedSize), 0);
  // NaN is tested apart from the table because it never compares equal to itself.
  DoubleToExtended(std::numeric_limits<double>::quiet_NaN(), b);
  EXPECT_TRUE(std::isnan(ExtendedToDouble(b)));
}

TEST(RawTypes, ShortStringsHoldAtMost255Characters) {
  struct {
    size_t Length;
    size_t Stored;
  } cases[] = {{0, 0}, {1, 1}, {255, 255}, {256, 255}, {1000, 255}};
  for (const auto& c : cases) {
    // The four extra bytes are guards: they keep the 0xEE fill unless the writer goes past the end
    // of the string area.
    uint8_t buffer[ShortStringSize + 4];
    std::memset(buffer, 0xEE, sizeof buffer);
    std::string text(c.Length, 'x');
    EXPECT_EQ(WriteShortString(text, buffer), int(c.Stored));
    EXPECT_EQ(ReadShortString(buffer), std::string(c.Stored, 'x'));
    for (size_t i = ShortStringSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xEE) << "overrun";
  }
}
