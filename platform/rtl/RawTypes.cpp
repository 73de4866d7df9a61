#include "platform/rtl/RawTypes.h"
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace rtl {

namespace {

constexpr int ExtBias = 16383;
constexpr int DblBias = 1023;

// Rounds `mant` (with `drop` low bits to discard) to nearest, ties to even.
uint64_t RoundShift(uint64_t mant, int drop, bool& carry) {
  carry = false;
  if (drop <= 0) return mant;
  if (drop >= 64) {
    // Everything goes; only more than half of the unit rounds up.
    bool up = drop == 64 && (mant >> 63) && (mant << 1) != 0;
    return up ? 1 : 0;
  }
  uint64_t kept = mant >> drop;
  uint64_t rest = mant & ((uint64_t(1) << drop) - 1);
  uint64_t half = uint64_t(1) << (drop - 1);
  if (rest > half || (rest == half && (kept & 1))) {
    ++kept;
    carry = true;
  }
  return kept;
}

}  // namespace

double ExtendedToDouble(const uint8_t* ext) {
  uint64_t mant = 0;
  for (int i = 7; i >= 0; --i) mant = (mant << 8) | ext[i];
  unsigned se = unsigned(ext[8]) | (unsigned(ext[9]) << 8);
  bool negative = (se & 0x8000u) != 0;
  int exp = int(se & 0x7FFFu);
  uint64_t sign = negative ? uint64_t(1) << 63 : 0;

  if (exp == 0x7FFF) {
    // Infinity has only the integer bit; anything else is a NaN (payload kept where it fits).
    if ((mant << 1) == 0) return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
    uint64_t payload = (mant << 1) >> 12;
    return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | payload);
  }
  if (mant == 0) return std::bit_cast<double>(sign);
  if (exp != 0 && !(mant >> 63)) return std::numeric_limits<double>::quiet_NaN();  // unnormal

  // Normalise: the value is mant * 2^(e - 63), with e the unbiased exponent.
  int e = exp == 0 ? 1 - ExtBias : exp - ExtBias;
  int shift = std::countl_zero(mant);
  mant <<= shift;
  e -= shift;

  int dexp = e + DblBias;
  if (dexp >= 0x7FF) return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
  if (dexp > 0) {
    bool carry;
    uint64_t m = RoundShift(mant, 11, carry);  // 53 bits with the integer bit
    if (m >> 53) {
      m >>= 1;
      ++dexp;
      if (dexp >= 0x7FF) return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
    }
    return std::bit_cast<double>(sign | (uint64_t(dexp) << 52) | (m & ((uint64_t(1) << 52) - 1)));
  }
  // Subnormal: the unit is 2^-1074.
  int drop = 11 + (1 - dexp);
  bool carry;
  uint64_t m = RoundShift(mant, drop, carry);
  // A carry into bit 52 makes the smallest normal, which the bit pattern encodes by itself.
  return std::bit_cast<double>(sign | m);
}

void DoubleToExtended(double value, uint8_t* ext) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  bool negative = (bits >> 63) != 0;
  int dexp = int((bits >> 52) & 0x7FF);
  uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
  unsigned exp = 0;
  uint64_t mant = 0;
  if (dexp == 0x7FF) {
    exp = 0x7FFF;
    mant = (uint64_t(1) << 63) | (frac << 11);
  } else if (dexp == 0) {
    if (frac != 0) {
      // Subnormal double: normal in extended.
      int shift = std::countl_zero(frac);
      mant = frac << shift;
      exp = unsigned(1 - DblBias - 52 + 63 - shift + ExtBias);
    }
  } else {
    exp = unsigned(dexp - DblBias + ExtBias);
    mant = (uint64_t(1) << 63) | (frac << 11);
  }
  for (int i = 0; i < 8; ++i) ext[i] = uint8_t(mant >> (8 * i));
  unsigned se = exp | (negative ? 0x8000u : 0);
  ext[8] = uint8_t(se);
  ext[9] = uint8_t(se >> 8);
}

std::string ReadShortString(const uint8_t* buffer) {
  return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

int WriteShortString(std::string_view chars, uint8_t* buffer) {
  size_t n = chars.size() > size_t(ShortStringMaxLength) ? size_t(ShortStringMaxLength) : chars.size();
  buffer[0] = uint8_t(n);
  if (n) std::memcpy(buffer + 1, chars.data(), n);
  return int(n);
}

}  // namespace rtl
