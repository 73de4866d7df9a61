// The class library's in-memory forms of value types that C++ has no match
// for: the 10-byte extended float and the length-prefixed short string.
// Untyped property buffers of the tools API carry these bytes as they are.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// An extended value: 64-bit mantissa with an explicit integer bit, 15-bit
// exponent (bias 16383) and sign, little-endian, 10 bytes.
inline constexpr int ExtendedSize = 10;

// Converted bit by bit, so the result does not depend on what the compiler
// makes of long double. Values too large for a double become infinities, too
// small ones round to subnormals or zero; NaNs stay NaNs; the unnormal forms
// that no FPU produces read as NaN.
double ExtendedToDouble(const uint8_t* ext);
// Exact: every double has an extended form.
void DoubleToExtended(double value, uint8_t* ext);

// A short string: a length byte, then up to 255 one-byte characters.
inline constexpr int ShortStringMaxLength = 255;
inline constexpr int ShortStringSize = ShortStringMaxLength + 1;

// The characters as they are stored (one byte each).
std::string ReadShortString(const uint8_t* buffer);
// Stores at most 255 characters (a longer text is cut) into a buffer of
// ShortStringSize bytes; answers how many were stored.
int WriteShortString(std::string_view chars, uint8_t* buffer);

}  // namespace rtl
