/*
 * Supplies the class library's text, number, file, GUID and date routines on top of the C++
 * library and POSIX. Strings hold UTF-8, and NextCodePoint is the decoder under case mapping, text
 * comparison and UTF-16 conversion. Floats become decimal digits first, are rounded there, and are
 * then laid out for Format and FloatToStr. File routines accept both slashes, and many of them
 * find names regardless of case through FindFileNoCase. The format settings and the clock hook are
 * shared by the whole process, and a mutex guards the hook.
 */
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <typeinfo>

#include <cxxabi.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/rtl/Classes.h"

namespace rtl {

void Abort() { throw EAbort(SOperationAborted); }

std::string ExceptionClassName(const std::exception& e) {
  // The runtime's name is mangled, so it is translated and then cut to the part after the last
  // "::"; rtl::EConvertError answers EConvertError. If the translation fails, the mangled name is
  // used.
  const char* mangled = typeid(e).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates its result with malloc, so it must go back through free, which also
  // accepts the null of a failed call.
  std::free(demangled);
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string SysErrorMessage(int code) {
  char buf[256];
  // GNU strerror_r answers a pointer that may or may not be buf.
  const char* s = strerror_r(code, buf, sizeof buf);
  return s ? s : "";
}

void RaiseLastOSError(int code) {
  // A code of -1 asks for the current errno, so that value has to be read before anything else
  // makes a system call. A code of 0 means no known error and raises the general message below.
  if (code == -1) code = errno;
  if (code != 0) throw EOSError(Format("System Error.  Code: %d.\r\n%s", {code, SysErrorMessage(code)}), code);
  throw EOSError("A call to an OS function failed", 0);
}

// ---------------------------------------------------------------------------
// UTF-8 helpers

namespace {

// Decodes one code point at s[i]; answers false (and advances one byte) on a bad sequence.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
  // The caller guarantees i < s.size(). On success i moves past the whole sequence, so a loop over
  // the text makes progress in either case.
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  }
  int len;
  // The smallest code point that needs this many bytes. Without the check against it, C0 80 would
  // pass as a second, overlong spelling of code point 0.
  uint32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else {
    ++i;
    return false;
  }
  // The text ends inside the sequence. Checking here keeps the loop below within the view.
  if (i + len > s.size()) {
    ++i;
    return false;
  }
  // Each continuation byte adds six bits. For E2 82 AC the lead leaves 2, the next byte makes 0x82
  // and the last makes 0x20AC, the euro sign.
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      // Moves past the lead byte alone, so a good character that begins right after it is still
      // decoded.
      ++i;
      return false;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Refuses overlong forms, numbers above the Unicode range, and the surrogates, which UTF-8 must
  // not contain.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += len;
  return true;
}

// The reverse of NextCodePoint: the size of the number picks one to four bytes, and six bits go
// into each byte after the lead. It does not check the number, so callers deal with surrogates and
// out-of-range values first.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Simple case mapping for Latin, Greek and Cyrillic.
uint32_t UpperCp(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which sits among the small letters and has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  // The capital of this letter lies outside the Latin-1 block, so the distance of 32 does not
  // apply.
  if (c == 0xFF) return 0x178;
  // These ranges are treated as pairs with the capital on the even number, so clearing the lowest
  // bit gives it: 0x101 becomes 0x100.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~1u;
  // Here the pairs start on an odd number: 0x13A becomes 0x139, and 0x139 stays.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c : c - 1;
  // 0x3C2 is the final form of sigma. Subtracting 32 would give 0x3A2, which is no letter, so it
  // shares the capital 0x3A3 with the ordinary sigma.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// Mirrors UpperCp but is not its exact inverse: the capital sigma 0x3A3 becomes 0x3C3, so a final
// sigma does not survive a trip through upper case.
uint32_t LowerCp(uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1u;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c + 1 : c;
  // 0x3A2 is a gap in the Greek capitals and is left as it is.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// Applies f to each code point and rebuilds the text. Bytes that do not decode are copied as they
// stand, so text in another encoding keeps them.
template <class F>
std::string MapCodePoints(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Remembered because NextCodePoint moves i even when it fails, and the failed byte is then
    // copied from here.
    size_t start = i;
    uint32_t cp;
    if (NextCodePoint(s, i, cp))
      AppendUtf8(out, f(cp));
    else
      out.append(s.substr(start, i - start));
  }
  return out;
}

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// Counts the bytes that begin a character, which is each byte not of the form 10xxxxxx. The text
// is not validated, so a stray continuation byte adds nothing to the count.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp;
    // One replacement character stands for each byte that cannot be decoded, so a damaged sequence
    // may give several.
    if (!NextCodePoint(s, i, cp)) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // A code point above 0xFFFF becomes a pair. For 0x1F600 the rest is 0xF600; its top ten bits
      // give 0xD83D and its low ten bits 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    // The bound on i + 1 comes before the read of the next unit, so a high surrogate at the very
    // end falls through to the lone surrogate case.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Puts the two halves together again: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which
      // is 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      // The low half has been used up here, so the loop must not see it again as a lone surrogate.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // lone surrogate
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Stops at the first sequence that does not decode. An empty text is valid.
bool IsValidUTF8(std::string_view s) {
  size_t i = 0;
  uint32_t cp;
  while (i < s.size())
    if (!NextCodePoint(s, i, cp)) return false;
  return true;
}

namespace {
// Windows-1252 0x80..0x9F; 0 marks the unassigned ones.
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

std::string AnsiToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    uint32_t cp = c;
    // An unassigned byte keeps its own number as the code point, so no byte is lost. Bytes from
    // 0xA0 up already equal their Unicode numbers and need no table.
    if (c >= 0x80 && c <= 0x9F) cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c;
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp;
    // Each undecodable byte gives one question mark, and i has already moved past it.
    if (!NextCodePoint(s, i, cp)) {
      out += '?';
      continue;
    }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char r = '?';
    // The zeros that mark unassigned places cannot match, because code points below 0x80 were
    // handled above.
    for (int k = 0; k < 32; ++k)
      if (kCp1252High[k] == cp) r = static_cast<char>(0x80 + k);
    out += r;
  }
  return out;
}

// Decides for the text as a whole: one bad sequence makes all of it read as Windows-1252. Plain
// ASCII comes out the same either way.
std::string DecodeExternalText(std::string_view s) {
  return IsValidUTF8(s) ? std::string(s) : AnsiToUtf8(s);
}

bool IsCharAlphaNumericA(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    // The letters and digits of Windows-1252 above ASCII.
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB2: case 0xB3: case 0xB5: case 0xB9: case 0xBA:
      return true;
    default:
      // From 0xC0 up the page holds letters, except for the multiplication sign 0xD7 and the
      // division sign 0xF7.
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

// The character is turned into UTF-8 text at once, so Format can treat it like a string. Half of a
// surrogate pair passed alone becomes 0xFFFD.
TVarRec::TVarRec(char16_t v) : VType(vtChar), FStr(Utf16ToUtf8(std::u16string_view(&v, 1))) {}
TVarRec::TVarRec(const std::u16string& v) : VType(vtString), FStr(Utf16ToUtf8(v)) {}

// ---------------------------------------------------------------------------
// Number text

namespace {

// A decimal form of a double: value = 0.D1D2D3... * 10^Exp.
struct TDecimal {
  // Kept for a negative zero as well. The formatters drop the minus when no digits are left.
  bool Neg = false;
  std::string Digits;  // no leading zeros; empty for zero
  // The point stands before the first digit, so 12.5 is "125" with 2, and 0.05 is "5" with -1.
  int Exp = 0;
};

// Needs a finite value, since it cuts up the fixed layout of the printed number. The callers sort
// out NaN and the infinities first.
TDecimal ToDecimal(double v) {
  TDecimal d;
  d.Neg = std::signbit(v);
  v = std::fabs(v);
  if (v == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16e", v);  // 17 significant digits
  std::string_view t(buf);
  size_t e = t.find('e');
  d.Digits += t[0];
  // Skips the first digit and the point after it, and stops before the exponent mark.
  d.Digits.append(t.substr(2, e - 2));
  // The printed form has one digit before the point and TDecimal has none, so the exponent is one
  // higher: 12.5 prints with e+01 and is stored as 2.
  d.Exp = std::atoi(buf + e + 1) + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundDigits(TDecimal& d, int keep) {
  // The cut lies at least one place above the first digit, so what remains is less than half a
  // unit and the value becomes zero.
  if (keep < 0) {
    d.Digits.clear();
    return;
  }
  // Nothing is cut off. Missing places are not filled in here; DigitAt answers zeros for them.
  if (static_cast<size_t>(keep) >= d.Digits.size()) return;
  // The decision rests on the 17 digits from ToDecimal. The double written as 1.005 is held as
  // 1.0049999999999999 and rounds to 1.00 at two decimals, while 2.5 rounds to 3.
  bool up = d.Digits[keep] >= '5';
  d.Digits.resize(keep);
  if (up) {
    int k = keep - 1;
    while (k >= 0 && d.Digits[k] == '9') d.Digits[k--] = '0';
    // The carry ran out of the front, so the number gains a place: 9.99 kept to two digits turns
    // "999" into "00", then "100" with the exponent raised from 1 to 2. It also covers a keep of
    // 0, where 0.006 at two decimals becomes 0.01.
    if (k < 0) {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exp;
    } else {
      ++d.Digits[k];
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
}

// Answers '0' on both sides of the stored digits. FloatFixed relies on it for the zeros after the
// point in 0.05, where the index begins at -1.
char DigitAt(const TDecimal& d, int i) { return i >= 0 && size_t(i) < d.Digits.size() ? d.Digits[i] : '0'; }

std::string SpecialFloat(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

// Fixed notation with `prec` decimals and an optional thousands separator.
std::string FloatFixed(double v, int prec, char thousands) {
  if (!std::isfinite(v)) return SpecialFloat(v);
  TDecimal d = ToDecimal(v);
  // Exp counts the digits before the point, so adding the decimals gives the number of digits to
  // keep: 12.345 with two decimals keeps 4.
  RoundDigits(d, d.Exp + prec);
  std::string ip;
  if (d.Digits.empty() || d.Exp <= 0) {
    ip = "0";
  } else {
    for (int i = 0; i < d.Exp; ++i) {
      // Puts a separator wherever the number of digits still to come is a multiple of three:
      // 1234567 gets one before the 2 and one before the 5.
      if (thousands && i > 0 && (d.Exp - i) % 3 == 0) ip += thousands;
      ip += DigitAt(d, i);
    }
  }
  // The minus depends on the rounded digits, so -0.001 with two decimals has no sign.
  std::string r = (d.Neg && !d.Digits.empty()) ? "-" + ip : ip;
  if (prec > 0) {
    r += FormatSettings().DecimalSeparator;
    for (int i = 0; i < prec; ++i) r += d.Digits.empty() ? '0' : DigitAt(d, d.Exp + i);
  }
  return r;
}

// Both exponent styles come from here: 3 with three digits and a plus gives E+003, and 20 with
// neither gives E20.
std::string ExponentText(int e, int minDigits, bool plus) {
  std::string digits = std::to_string(e < 0 ? -e : e);
  while (int(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
  return std::string("E") + (e < 0 ? "-" : (plus ? "+" : "")) + digits;
}

// Scientific notation with `prec` significant digits: d.ddd E+ddd.
std::string FloatExponent(double v, int prec) {
  if (!std::isfinite(v)) return SpecialFloat(v);
  if (prec < 1) prec = 1;
  // ToDecimal delivers 17 digits, so an eighteenth place is a zero from DigitAt.
  if (prec > 18) prec = 18;
  TDecimal d = ToDecimal(v);
  RoundDigits(d, prec);
  // One digit stands before the point here, so 12.5 with three digits is 1.25E+001. Zero has no
  // digits and gets the exponent 0.
  int e = d.Digits.empty() ? 0 : d.Exp - 1;
  std::string r = d.Neg && !d.Digits.empty() ? "-" : "";
  r += DigitAt(d, 0);
  if (prec > 1) {
    r += FormatSettings().DecimalSeparator;
    for (int i = 1; i < prec; ++i) r += DigitAt(d, i);
  }
  return r + ExponentText(e, 3, true);
}

// The shortest of fixed and scientific with up to `prec` significant digits.
std::string FloatGeneral(double v, int prec) {
  if (!std::isfinite(v)) return SpecialFloat(v);
  if (prec < 1) prec = 1;
  if (prec > 18) prec = 18;
  TDecimal d = ToDecimal(v);
  RoundDigits(d, prec);
  // Leaves before the sign is written, so a negative zero reads as 0, and the code below can rely
  // on a first digit.
  if (d.Digits.empty()) return "0";
  std::string r = d.Neg ? "-" : "";
  int n = int(d.Digits.size());
  // Fixed notation is kept while the integer part fits the precision and at most three zeros
  // follow the point: 0.0001 has the exponent -3 and stays fixed, 0.00001 becomes 1E-5. With 15
  // digits, 10 to the 15th becomes 1E15.
  if (d.Exp > prec || d.Exp < -3) {
    r += d.Digits[0];
    if (n > 1) {
      r += FormatSettings().DecimalSeparator;
      r.append(d.Digits, 1, std::string::npos);
    }
    return r + ExponentText(d.Exp - 1, 0, false);
  }
  if (d.Exp <= 0) {
    r += '0';
    r += FormatSettings().DecimalSeparator;
    r.append(-d.Exp, '0');
    return r + d.Digits;
  }
  // Trailing zeros were stripped from the digits, so DigitAt puts them back: 1200 is held as "12"
  // with the exponent 4.
  for (int i = 0; i < d.Exp; ++i) r += DigitAt(d, i);
  if (n > d.Exp) {
    r += FormatSettings().DecimalSeparator;
    r.append(d.Digits, d.Exp, std::string::npos);
  }
  return r;
}

}  // namespace

namespace detail {
std::string IntToHexBits(uint64_t bits, int digits) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  // Runs at least once, so 0 gives "0". The digits argument is a minimum and does not shorten a
  // longer number.
  do {
    r.insert(r.begin(), hex[bits & 15]);
    bits >>= 4;
  } while (bits);
  while (int(r.size()) < digits) r.insert(r.begin(), '0');
  return r;
}
}  // namespace detail

// ---------------------------------------------------------------------------
// Format

namespace {

// The message is built by Format too, so its own pattern must be valid and take one string; a
// broken one would call this function again without end.
[[noreturn]] void FormatInvalid(std::string_view fmt) { throw EConvertError(Format(SInvalidFormat, {fmt})); }
[[noreturn]] void FormatNoArgument(std::string_view fmt) { throw EConvertError(Format(SArgumentMissing, {fmt})); }

// Appends s padded with spaces to `width` code points (on the right when left).
void AppendPadded(std::string& out, std::string_view s, int width, bool left) {
  // The length is counted only when a width was asked for. It counts code points, so an accented
  // letter that takes two bytes fills one place.
  const int len = width > 0 ? int(Utf8Length(s)) : 0;
  if (width > len && !left) out.append(size_t(width - len), ' ');
  out.append(s);
  if (width > len && left) out.append(size_t(width - len), ' ');
}

// Integer digits with at least `prec` digits, the sign before the zeros.
std::string WithPrecision(bool neg, std::string digits, int prec) {
  while (int(digits.size()) < prec) digits.insert(digits.begin(), '0');
  return neg ? "-" + digits : digits;
}

// First `n` code points of s.
std::string_view Utf8Prefix(std::string_view s, int n) {
  size_t i = 0;
  int count = 0;
  while (i < s.size()) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Stops at the first byte of character n + 1, so a multi-byte character is not cut in half.
      if (count == n) break;
      ++count;
    }
    ++i;
  }
  return s.substr(0, i);
}

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, args.begin(), args.size());
}

std::string Format(std::string_view fmt, const std::vector<TVarRec>& args) {
  return Format(fmt, args.data(), args.size());
}

// Each specifier is read as an optional index and colon, a minus, a width, a point with a
// precision, and the type letter. Thus "%1:-8.3s" takes argument 1, cuts it to three characters
// and pads it on the right to eight. An argument of the wrong kind raises EConvertError.
std::string Format(std::string_view fmt, const TVarRec* args, size_t count) {
  // Writers format every line of their output: one allocation is the usual case.
  size_t expected = fmt.size();
  for (size_t k = 0; k < count; ++k)
    if (args[k].VType == TVarRec::vtString) expected += args[k].AsString().size();
  std::string out;
  out.reserve(expected);
  size_t argIndex = 0;
  size_t i = 0;
  const size_t n = fmt.size();

  // The one place that moves the argument cursor. A '*' also draws from it, so the width comes
  // before the value in the argument list.
  auto nextArg = [&]() -> const TVarRec& {
    if (argIndex >= count) FormatNoArgument(fmt);
    return args[argIndex++];
  };
  // A number or '*'; answers -1 when neither is there.
  auto readNumber = [&]() -> int64_t {
    if (i < n && fmt[i] == '*') {
      ++i;
      const TVarRec& a = nextArg();
      if (a.VType != TVarRec::vtInteger && a.VType != TVarRec::vtInt64) FormatInvalid(fmt);
      int64_t v = a.AsInt64();
      // A negative '*' counts as 0 and a huge one is capped at 1048576, which bounds the padding
      // that one specifier can ask for.
      return v < 0 ? 0 : std::min<int64_t>(v, 1 << 20);
    }
    if (i >= n || fmt[i] < '0' || fmt[i] > '9') return -1;
    int64_t v = 0;
    while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
      v = v * 10 + (fmt[i] - '0');
      // Checked after each digit, so v cannot overflow however long the number is, and a written
      // width keeps the same bound as '*'.
      if (v > (1 << 20)) FormatInvalid(fmt);
      ++i;
    }
    return v;
  };

  while (i < n) {
    char c = fmt[i];
    if (c != '%') {
      // Copies the text up to the next specifier in one piece.
      size_t next = fmt.find('%', i);
      if (next == std::string_view::npos) next = n;
      out.append(fmt.substr(i, next - i));
      i = next;
      continue;
    }
    ++i;
    if (i >= n) FormatInvalid(fmt);
    if (fmt[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    bool left = false;
    // The first number may be an index or a width, and what follows decides: in "%2:s" it is the
    // argument, in "%2s" the width.
    int64_t width = readNumber();
    if (i < n && fmt[i] == ':') {
      if (width < 0) FormatInvalid(fmt);
      // Moves the cursor and leaves it there, so "%1:s %s" uses arguments 1 and 2. An index past
      // the end is caught when the argument is fetched.
      argIndex = size_t(width);
      ++i;
      width = -1;
    }
    // No width has been read yet, either because an index used up the number or because a minus
    // comes first.
    if (width < 0) {
      if (i < n && fmt[i] == '-') {
        left = true;
        ++i;
      }
      width = readNumber();
    }
    int64_t prec = -1;
    if (i < n && fmt[i] == '.') {
      ++i;
      prec = readNumber();
      // A point without a number means a precision of 0, unlike no point at all, which leaves -1
      // and selects the default of the type.
      if (prec < 0) prec = 0;
    }
    if (i >= n) FormatInvalid(fmt);
    char type = AsciiLower(fmt[i++]);
    const TVarRec& a = nextArg();
    const bool isInt = a.VType == TVarRec::vtInteger || a.VType == TVarRec::vtInt64 ||
                       a.VType == TVarRec::vtUInt64;
    std::string s;
    switch (type) {
      case 'd': {
        if (!isInt) FormatInvalid(fmt);
        if (a.VType == TVarRec::vtUInt64) {
          s = WithPrecision(false, std::to_string(uint64_t(a.AsInt64())), int(prec));
        } else {
          int64_t v = a.AsInt64();
          // The subtraction is done unsigned, because the lowest 64-bit value has no positive
          // counterpart and negating it as signed would overflow.
          uint64_t mag = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
          s = WithPrecision(v < 0, std::to_string(mag), int(prec));
        }
        break;
      }
      case 'u': {
        if (!isInt) FormatInvalid(fmt);
        // A 32-bit argument is first cut back to 32 bits, so -1 prints as 4294967295 and not as
        // the largest 64-bit number.
        uint64_t v = a.VType == TVarRec::vtInteger ? uint64_t(uint32_t(a.AsInt64())) : uint64_t(a.AsInt64());
        s = WithPrecision(false, std::to_string(v), int(prec));
        break;
      }
      case 'x': {
        if (!isInt) FormatInvalid(fmt);
        // The same cut as for 'u': a 32-bit -1 prints as FFFFFFFF, eight digits rather than
        // sixteen.
        uint64_t v = a.VType == TVarRec::vtInteger ? uint64_t(uint32_t(a.AsInt64())) : uint64_t(a.AsInt64());
        s = detail::IntToHexBits(v, int(prec));
        break;
      }
      case 'e':
        if (a.VType != TVarRec::vtExtended) FormatInvalid(fmt);
        s = FloatExponent(a.AsExtended(), prec < 0 ? 15 : int(prec));
        break;
      case 'f':
        if (a.VType != TVarRec::vtExtended) FormatInvalid(fmt);
        // Two decimals unless told otherwise, and no more than 18.
        s = FloatFixed(a.AsExtended(), prec < 0 ? 2 : int(std::min<int64_t>(prec, 18)), 0);
        break;
      case 'g':
        if (a.VType != TVarRec::vtExtended) FormatInvalid(fmt);
        s = FloatGeneral(a.AsExtended(), prec < 0 ? 15 : int(prec));
        break;
      case 'n':
        if (a.VType != TVarRec::vtExtended) FormatInvalid(fmt);
        s = FloatFixed(a.AsExtended(), prec < 0 ? 2 : int(std::min<int64_t>(prec, 18)),
                       FormatSettings().ThousandSeparator);
        break;
      case 'm': {
        if (a.VType != TVarRec::vtExtended) FormatInvalid(fmt);
        double v = a.AsExtended();
        // Formatted without its sign, since a negative amount is shown in parentheses.
        std::string t = FloatFixed(std::fabs(v), prec < 0 ? 2 : int(std::min<int64_t>(prec, 18)),
                                   FormatSettings().ThousandSeparator);
        s = (v < 0 && t.find_first_not_of("0.,") != std::string::npos) ? "($" + t + ")" : "$" + t;
        break;
      }
      case 'p':
        if (a.VType != TVarRec::vtPointer) FormatInvalid(fmt);
        // Two hex digits for each byte of a pointer, so addresses line up with leading zeros.
        s = detail::IntToHexBits(reinterpret_cast<uintptr_t>(a.AsPointer()), int(sizeof(void*) * 2));
        break;
      case 's': {
        if (a.VType != TVarRec::vtString && a.VType != TVarRec::vtChar) FormatInvalid(fmt);
        const std::string& v = a.AsString();
        AppendPadded(out, prec >= 0 ? Utf8Prefix(v, int(prec)) : std::string_view(v), int(width), left);
        // Skips the padding at the end of the loop, which would add a second, blank field of the
        // same width.
        continue;
      }
      default:
        FormatInvalid(fmt);
    }
    AppendPadded(out, s, int(width), left);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Strings

int CompareStr(std::string_view a, std::string_view b) {
  // Compares bytes as unsigned values. For valid UTF-8 that is also the order of the code points.
  int c = a.compare(b);
  return Sign(c);
}

int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Taken as unsigned, so that bytes from 0x80 up sort after ASCII. Only ASCII letters are
    // folded here.
    unsigned char x = static_cast<unsigned char>(AsciiUpper(a[i]));
    unsigned char y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameStr(std::string_view a, std::string_view b) { return a == b; }
// ASCII folding does not change the length, so texts of different size can be refused without
// comparing them.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

int AnsiCompareStr(std::string_view a, std::string_view b) { return CompareStr(a, b); }

int AnsiCompareText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    uint32_t x, y;
    size_t si = i, sj = j;
    // A byte that does not decode gets the top bit set. That puts it after any real code point,
    // keeps it out of reach of UpperCp, and makes it equal only to the same bad byte.
    if (!NextCodePoint(a, i, x)) x = static_cast<unsigned char>(a[si]) | 0x80000000u;
    if (!NextCodePoint(b, j, y)) y = static_cast<unsigned char>(b[sj]) | 0x80000000u;
    x = UpperCp(x);
    y = UpperCp(y);
    if (x != y) return x < y ? -1 : 1;
  }
  // One text has run out: if both have, they are equal, otherwise the shorter one comes first.
  bool ae = i >= a.size(), be = j >= b.size();
  return ae && be ? 0 : (ae ? -1 : 1);
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }
bool AnsiSameStr(std::string_view a, std::string_view b) { return a == b; }

// Changes ASCII letters only. The bytes of longer UTF-8 characters are all 0x80 or above, so they
// pass through whole.
std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiUpper(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiLower(c);
  return r;
}

std::string AnsiUpperCase(std::string_view s) { return MapCodePoints(s, UpperCp); }
std::string AnsiLowerCase(std::string_view s) { return MapCodePoints(s, LowerCp); }

namespace {
// Control characters count as blanks too. The cast matters: where char is signed, the bytes of
// UTF-8 letters are negative and would be trimmed away.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }
int AnsiPos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

// Positions count bytes from 1, and 0 means not found: "b" in "abcb" from offset 3 is at 4. An
// empty sub is not found anywhere.
int PosEx(std::string_view sub, std::string_view s, int offset) {
  if (sub.empty() || offset < 1 || size_t(offset) > s.size()) return 0;
  size_t p = s.find(sub, size_t(offset - 1));
  return p == std::string_view::npos ? 0 : int(p + 1);
}

int LastDelimiter(std::string_view delimiters, std::string_view s) {
  size_t p = s.find_last_of(delimiters);
  return p == std::string_view::npos ? 0 : int(p + 1);
}

bool StartsText(std::string_view sub, std::string_view text) {
  return sub.size() <= text.size() && AnsiSameText(text.substr(0, sub.size()), sub);
}
bool EndsText(std::string_view sub, std::string_view text) {
  // The length test has to come first, since the subtraction would wrap around for a sub longer
  // than the text.
  return sub.size() <= text.size() && AnsiSameText(text.substr(text.size() - sub.size()), sub);
}
bool ContainsText(std::string_view text, std::string_view sub) {
  return AnsiUpperCase(text).find(AnsiUpperCase(sub)) != std::string::npos;
}
bool StartsStr(std::string_view sub, std::string_view text) { return text.substr(0, sub.size()) == sub; }
bool EndsStr(std::string_view sub, std::string_view text) {
  return sub.size() <= text.size() && text.substr(text.size() - sub.size()) == sub;
}
bool ContainsStr(std::string_view text, std::string_view sub) { return text.find(sub) != std::string_view::npos; }

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags) {
  // An empty pattern would match at each position without moving on, and replacing all would not
  // end.
  if (oldPattern.empty()) return std::string(s);
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  const bool all = flags.Contains(rfReplaceAll);
  // The search runs on a folded copy, while the pieces for the result are cut from s at the same
  // offsets, so both must have the same length.
  std::string hay = ignoreCase ? AnsiUpperCase(s) : std::string(s);
  std::string pat = ignoreCase ? AnsiUpperCase(oldPattern) : std::string(oldPattern);
  // Case mapping can change byte lengths for a few letters; fall back to ASCII folding then.
  if (hay.size() != s.size() || pat.size() != oldPattern.size()) {
    hay = UpperCase(s);
    pat = UpperCase(oldPattern);
  }
  std::string r;
  size_t from = 0;
  while (true) {
    size_t p = hay.find(pat, from);
    if (p == std::string::npos) break;
    r.append(s.substr(from, p - from));
    r.append(newPattern);
    // Goes on behind the match in the source, so inserted text is not searched again and replacing
    // "a" by "aa" ends.
    from = p + pat.size();
    if (!all) break;
  }
  r.append(s.substr(from));
  return r;
}

// The index counts bytes from 1, and one below 1 is moved up without shortening the count.
// Copy("abcdef", 3, 2) is "cd", and a count beyond the end takes what is there.
std::string Copy(std::string_view s, int index, int count) {
  if (index < 1) index = 1;
  if (count <= 0 || size_t(index) > s.size()) return {};
  return std::string(s.substr(size_t(index - 1), size_t(count)));
}

std::string StringOfChar(char c, int count) { return count > 0 ? std::string(size_t(count), c) : std::string(); }

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

std::string AnsiQuotedStr(std::string_view s, char quote) {
  std::string r(1, quote);
  for (char c : s) {
    // A quote inside is doubled, so that AnsiExtractQuotedStr can tell it from the closing one:
    // it's becomes 'it''s'.
    if (c == quote) r += quote;
    r += c;
  }
  r += quote;
  return r;
}

// Reads one quoted piece and leaves pos just behind its closing quote. Without a quote at pos
// nothing moves, which is how a caller tells that case from an empty pair of quotes. If the
// closing quote is absent, the text runs to the end and is still answered.
std::string AnsiExtractQuotedStr(std::string_view s, size_t& pos, char quote) {
  if (pos >= s.size() || s[pos] != quote) return {};
  std::string r;
  ++pos;
  while (pos < s.size()) {
    if (s[pos] == quote) {
      ++pos;
      if (pos < s.size() && s[pos] == quote) {
        r += quote;
        ++pos;
      } else {
        break;
      }
    } else {
      r += s[pos++];
    }
  }
  return r;
}

std::string AnsiDequotedStr(std::string_view s, char quote) {
  size_t pos = 0;
  // With a single quote as the mark, 'abc' gives abc, 'abc'x also gives abc, and 'abc without an
  // end comes back unchanged.
  std::string r = AnsiExtractQuotedStr(s, pos, quote);
  // Not quoted at both ends and nothing (or not everything) taken: the text as it is.
  if ((r.empty() || pos >= s.size()) && !s.empty() && (s.front() != quote || s.back() != quote))
    return std::string(s);
  return r;
}

// With dots allowed, "Unit.Name" passes, while "Unit..Name", "Unit." and ".Name" do not.
bool IsValidIdent(std::string_view ident, bool allowDots) {
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto alnum = [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); };
  if (ident.empty() || !alpha(ident[0])) return false;
  for (size_t i = 1; i < ident.size(); ++i) {
    char c = ident[i];
    if (allowDots && c == '.') {
      // A dot must be followed by the start of the next identifier.
      if (i + 1 >= ident.size() || !alpha(ident[i + 1])) return false;
      continue;
    }
    if (!alnum(c)) return false;
  }
  return true;
}

// Splits content at the separators, skipping white space before each piece. Quotes protect
// separators and stay in the piece. Empty pieces are neither stored nor counted, so "a,,b" split
// at commas gives 2. With a null list the pieces are just counted.
int ExtractStrings(std::string_view separators, std::string_view whiteSpace, std::string_view content,
                   TStrings* strings) {
  int result = 0;
  if (content.empty()) return 0;
  std::string white(whiteSpace);
  // Line breaks count as white space and as separators whatever the caller passes.
  white += "\r\n";
  std::string seps(separators);
  seps += "\r\n";
  auto inSet = [](const std::string& set, char c) { return set.find(c) != std::string::npos; };
  const size_t n = content.size();
  size_t tail = 0;
  char quote = 0;
  while (true) {
    while (tail < n && inSet(white, content[tail])) ++tail;
    size_t head = tail;
    while (tail < n) {
      char c = content[tail];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (inSet(seps, c) || c == '\0') {
        break;
      }
      ++tail;
    }
    if (tail > head) {
      if (strings) strings->Add(std::string(content.substr(head, tail - head)));
      ++result;
    }
    if (tail >= n) break;
    // Steps over the separator that ended the piece.
    ++tail;
  }
  return result;
}

std::string WrapText(std::string_view line, int maxCol) { return WrapText(line, sLineBreak, " -\t", maxCol); }

std::string WrapText(std::string_view line, std::string_view breakStr, std::string_view breakChars, int maxCol) {
  // Breaks after the last break character that keeps a line within maxCol,
  // never inside quotes; existing line breaks restart the count.
  std::string r;
  const size_t n = line.size();
  size_t lineStart = 0;
  size_t breakPos = std::string::npos;  // index of the break character
  int col = 0;
  char quote = 0;
  size_t i = 0;
  while (i < n) {
    char c = line[i];
    if (!quote && !breakStr.empty() && line.substr(i, breakStr.size()) == breakStr) {
      // Text up to and including the existing break is taken over as it is, and a break position
      // from the old line is forgotten.
      r.append(line.substr(lineStart, i + breakStr.size() - lineStart));
      i += breakStr.size();
      lineStart = i;
      breakPos = std::string::npos;
      col = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      if (quote == c)
        quote = 0;
      else if (!quote)
        quote = c;
    } else if (!quote && breakChars.find(c) != std::string_view::npos) {
      breakPos = i;
    }
    // Counts characters rather than bytes, by leaving out continuation bytes.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++col;
    ++i;
    if (col > maxCol && !quote && breakPos != std::string::npos && breakPos >= lineStart) {
      r.append(line.substr(lineStart, breakPos + 1 - lineStart));
      size_t next = breakPos + 1;
      while (next < n && (line[next] == ' ' || line[next] == '\t')) ++next;
      // When nothing but blanks was left, no break is added, so the result does not end in an
      // empty line.
      if (next < n) r.append(breakStr);
      lineStart = next;
      // Skipping the blanks may have gone past the point already read.
      i = std::max(i, next);
      // The part behind the break was already walked over and belongs to the new line. With a
      // limit of 5, "aaa bbb ccc" overflows on the second b, and the new line starts at 2 columns.
      col = int(Utf8Length(line.substr(lineStart, i - lineStart)));
      breakPos = std::string::npos;
    }
  }
  r.append(line.substr(std::min(lineStart, n)));
  return r;
}

std::string LeftStr(std::string_view s, int count) {
  return count <= 0 ? std::string() : std::string(s.substr(0, size_t(count)));
}

std::string RightStr(std::string_view s, int count) {
  if (count <= 0) return {};
  return std::string(size_t(count) >= s.size() ? s : s.substr(s.size() - size_t(count)));
}

std::string MidStr(std::string_view s, int start, int count) { return Copy(s, start, count); }

std::string DupeString(std::string_view s, int count) {
  std::string r;
  for (int i = 0; i < count; ++i) r.append(s);
  return r;
}

std::string ReverseString(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

int AnsiIndexText(std::string_view text, std::initializer_list<std::string_view> values) {
  int i = 0;
  for (std::string_view v : values) {
    if (AnsiSameText(text, v)) return i;
    ++i;
  }
  return -1;
}

int AnsiIndexStr(std::string_view text, std::initializer_list<std::string_view> values) {
  int i = 0;
  for (std::string_view v : values) {
    if (text == v) return i;
    ++i;
  }
  return -1;
}

// Keeps empty pieces, unlike ExtractStrings: "a;;b" gives three, and an empty text gives one empty
// piece.
std::vector<std::string> SplitString(std::string_view s, std::string_view delimiters) {
  std::vector<std::string> r;
  size_t start = 0;
  while (true) {
    size_t p = s.find_first_of(delimiters, start);
    if (p == std::string_view::npos) {
      r.emplace_back(s.substr(start));
      return r;
    }
    r.emplace_back(s.substr(start, p - start));
    start = p + 1;
  }
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // By this rule "*.*" also matches names without a dot.
  if (mask == "*.*") mask = "*";
  // Folded for case, and in UTF-16 so that '?' stands for one unit rather than one byte of a
  // letter.
  std::u16string n = Utf8ToUtf16(AnsiUpperCase(name)), m = Utf8ToUtf16(AnsiUpperCase(mask));
  // Greedy matching with one back-track point per '*'.
  size_t i = 0, j = 0, starJ = std::u16string::npos, starI = 0;
  while (i < n.size()) {
    if (j < m.size() && (m[j] == u'?' || m[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < m.size() && m[j] == u'*') {
      // The star first stands for nothing. Its place in the mask and in the name is kept for a
      // retry.
      starJ = j++;
      starI = i;
    } else if (starJ != std::u16string::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it. For
      // "a*c" and "abcc" it grows from nothing to "b" and then to "bc". Earlier stars need no
      // retry.
      j = starJ + 1;
      i = ++starI;
    } else {
      return false;
    }
  }
  while (j < m.size() && m[j] == u'*') ++j;
  return j == m.size();
}

// ---------------------------------------------------------------------------
// Conversions

namespace {

// Accepts leading spaces, a sign, and decimal digits or hex digits after "$" or "0x". Trailing
// blanks are refused. The range from lo to hi is the caller's integer type, and out is written
// only on success.
bool ParseInt64(std::string_view s, int64_t& out, int64_t lo, int64_t hi) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or a prefix with no digits behind it is not a number.
  if (i >= s.size()) return false;
  uint64_t v = 0;
  // Decimal text may reach 2 to the 63rd here, one more than the largest positive value, because
  // the lowest negative one has that magnitude.
  const uint64_t limit = base == 16 ? ~uint64_t(0) : uint64_t(INT64_MAX) + 1;
  for (; i < s.size(); ++i) {
    int d = detail::HexDigit(s[i]);
    if (d < 0 || d >= base) return false;
    // Tested before the multiplication, so v cannot wrap around.
    if (v > (limit - d) / base) return false;
    v = v * base + d;
  }
  int64_t r;
  if (base == 16 && !neg) {
    r = static_cast<int64_t>(v);  // $FFFFFFFF style text wraps to a negative Integer
    // A caller with the 32-bit range gets the 32-bit reading: $FFFFFFFF is -1 there but 4294967295
    // for a 64-bit caller.
    if (hi == INT32_MAX && v <= 0xFFFFFFFFull) r = static_cast<int32_t>(static_cast<uint32_t>(v));
  } else {
    // Allows the extra unit of magnitude only with a minus sign.
    if (v > uint64_t(INT64_MAX) + (neg ? 1 : 0)) return false;
    r = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  }
  if (r < lo || r > hi) return false;
  out = r;
  return true;
}

[[noreturn]] void RaiseNotInteger(std::string_view s) {
  throw EConvertError(Format(SInvalidInteger, {s}));
}

}  // namespace

bool TryStrToInt(std::string_view s, int& value) {
  int64_t v;
  // On failure value keeps what it held, so a caller must look at the answer first.
  if (!ParseInt64(s, v, INT32_MIN, INT32_MAX)) return false;
  value = int(v);
  return true;
}

int StrToInt(std::string_view s) {
  int v;
  if (!TryStrToInt(s, v)) RaiseNotInteger(s);
  return v;
}

int StrToIntDef(std::string_view s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(std::string_view s, int64_t& value) { return ParseInt64(s, value, INT64_MIN, INT64_MAX); }

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) RaiseNotInteger(s);
  return v;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) {
  int64_t v;
  return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToBool(std::string_view s, bool& value) {
  if (SameText(s, "True")) {
    value = true;
    return true;
  }
  if (SameText(s, "False")) {
    value = false;
    return true;
  }
  // Any number is accepted as well, and all but zero count as true, so the "-1" and "0" from
  // BoolToStr read back.
  double d;
  if (TryStrToFloat(s, d)) {
    value = d != 0;
    return true;
  }
  return false;
}

bool StrToBool(std::string_view s) {
  bool b;
  if (!TryStrToBool(s, b)) throw EConvertError(Format(SInvalidBoolean, {s}));
  return b;
}

bool StrToBoolDef(std::string_view s, bool def) {
  bool b;
  return TryStrToBool(s, b) ? b : def;
}

std::string BoolToStr(bool b, bool useBoolStrs) {
  if (useBoolStrs) return b ? "True" : "False";
  return b ? "-1" : "0";
}

// Fifteen digits hide the noise of binary fractions, so 0.1 + 0.2 shows as 0.3. The text may
// therefore read back as a slightly different double.
std::string FloatToStr(double v) { return FloatGeneral(v, 15); }

bool TryStrToFloat(std::string_view s, double& value) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  for (char& c : t) {
    // Only the configured separator is accepted, so with a comma set, "1.5" is refused. The filter
    // also keeps out words such as "inf" and "nan" and hex forms, which strtod would take.
    if (c == FormatSettings().DecimalSeparator)
      c = '.';
    else if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return false;
  }
  char* end = nullptr;
  // strtod reports a range error only through errno and does not clear it, so an old value would
  // look like a failure.
  errno = 0;
  double v = std::strtod(t.c_str(), &end);
  // The whole text must be used up: "1e" or "1-2" stops early and fails.
  if (end != t.c_str() + t.size() || errno == ERANGE) return false;
  value = v;
  return true;
}

double StrToFloat(std::string_view s) {
  double v;
  if (!TryStrToFloat(s, v)) throw EConvertError(Format(SInvalidFloat, {s}));
  return v;
}

double StrToFloatDef(std::string_view s, double def) {
  double v;
  return TryStrToFloat(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// File names

namespace {
inline bool IsDelim(char c) { return c == '/' || c == '\\'; }

std::string Native(std::string_view s) {
  std::string r(s);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

size_t LastDelimIndex(std::string_view s) {
  size_t p = s.find_last_of("/\\");
  return p;
}

// Drops empty parts, so doubled, leading and trailing delimiters vanish. A caller that needs to
// know about a leading or trailing one must look before splitting.
std::vector<std::string> SplitPath(std::string_view s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (IsDelim(c)) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

bool PathExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}
}  // namespace

bool IsPathDelimiter(std::string_view s, int index) {
  return index >= 1 && size_t(index) <= s.size() && IsDelim(s[size_t(index - 1)]);
}

std::string ExtractFilePath(std::string_view fileName) {
  size_t p = LastDelimIndex(fileName);
  return p == std::string_view::npos ? std::string() : std::string(fileName.substr(0, p + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
  size_t p = LastDelimIndex(fileName);
  if (p == std::string_view::npos) return {};
  if (p == 0) return std::string(fileName.substr(0, 1));  // the root keeps its delimiter
  return std::string(fileName.substr(0, p));
}

std::string ExtractFileName(std::string_view fileName) {
  size_t p = LastDelimIndex(fileName);
  return std::string(p == std::string_view::npos ? fileName : fileName.substr(p + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
  // Searches for dots and delimiters together, so a dot in a folder name does not count: "a.b/c"
  // has no extension. A name like ".profile" is all extension.
  size_t p = fileName.find_last_of("./\\");
  if (p == std::string_view::npos || fileName[p] != '.') return {};
  return std::string(fileName.substr(p));
}

// The new extension brings its own dot, and an empty one removes the old. A name without an
// extension gets it appended.
std::string ChangeFileExt(std::string_view fileName, std::string_view ext) {
  size_t p = fileName.find_last_of("./\\");
  if (p == std::string_view::npos || fileName[p] != '.') return std::string(fileName) + std::string(ext);
  return std::string(fileName.substr(0, p)) + std::string(ext);
}

std::string GetCurrentDir() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    // Only a buffer that is too small is worth another try; any other failure answers an empty
    // text.
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool SetCurrentDir(std::string_view dir) { return ::chdir(FindFileNoCase(dir).c_str()) == 0; }

void ChDir(std::string_view dir) {
  if (!SetCurrentDir(dir)) {
    // Saved at once, because building the message may change errno.
    int code = errno;
    throw EInOutError("Cannot change the current directory to " + std::string(dir) + ": " + SysErrorMessage(code), code);
  }
}

// Works on the text alone, without asking the disk or following links: "/a/./b/../c" becomes
// "/a/c". A trailing delimiter is kept.
std::string ExpandFileName(std::string_view fileName) {
  if (fileName.empty()) return {};
  std::string full = IsDelim(fileName[0]) ? Native(fileName) : GetCurrentDir() + "/" + Native(fileName);
  std::vector<std::string> out;
  for (std::string& part : SplitPath(full)) {
    if (part == ".") continue;
    if (part == "..") {
      // Above the root there is nothing to leave, so extra ".." parts are ignored.
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(part));
  }
  std::string r;
  for (const std::string& p : out) r += "/" + p;
  if (r.empty()) return "/";
  if (IsDelim(fileName.back())) r += '/';
  return r;
}

std::string IncludeTrailingPathDelimiter(std::string_view s) {
  if (!s.empty() && IsDelim(s.back())) return std::string(s);
  return std::string(s) + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(std::string_view s) {
  // A single delimiter is the root and has to stay.
  if (s.size() > 1 && IsDelim(s.back())) return std::string(s.substr(0, s.size() - 1));
  return std::string(s);
}

std::string ExtractRelativePath(std::string_view baseName, std::string_view destName) {
  // Both expanded, so "." and ".." parts and relative names compare as the folders they name.
  std::string basePath = ExtractFilePath(ExpandFileName(baseName));
  std::string destPath = ExtractFilePath(ExpandFileName(destName));
  std::vector<std::string> b = SplitPath(basePath), d = SplitPath(destPath);
  // Counts the leading folders both paths share. From "/a/b/x.txt" to "/a/c/y.txt" that is one, so
  // one step up and then "c/" give "../c/y.txt". A base that names a folder needs its trailing
  // delimiter, or its last part is taken for a file.
  size_t common = 0;
  while (common < b.size() && common < d.size() && AnsiSameText(b[common], d[common])) ++common;
  std::string r;
  for (size_t k = common; k < b.size(); ++k) r += "../";
  for (size_t k = common; k < d.size(); ++k) r += d[k] + "/";
  return r + ExtractFileName(destName);
}

int CompareFileName(std::string_view a, std::string_view b) { return AnsiCompareText(Native(a), Native(b)); }
bool SameFileName(std::string_view a, std::string_view b) { return CompareFileName(a, b) == 0; }

// Finds the spelling a path has on disk, part by part, ignoring case. If one part has no match,
// the whole name comes back with its slashes converted and its case untouched, so callers that
// create a file look up its folder separately.
std::string FindFileNoCase(std::string_view fileName) {
  std::string native = Native(fileName);
  // The exact name wins, and it saves reading any folder.
  if (native.empty() || PathExists(native)) return native;
  const bool abs = native[0] == '/';
  const bool trailing = native.back() == '/';
  std::vector<std::string> parts = SplitPath(native);
  std::string cur = abs ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    std::string candidate = cur + part;
    // Folders are listed only for a part that does not exist as written.
    if (part != "." && part != ".." && !PathExists(candidate)) {
      DIR* d = ::opendir(cur.empty() ? "." : cur.c_str());
      if (!d) return native;
      std::string best;
      while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Several spellings may match; take the first in byte order so the answer is stable.
        if (AnsiSameText(name, part) && (best.empty() || name < best)) best = name;
      }
      ::closedir(d);
      if (best.empty()) return native;
      candidate = cur + best;
    }
    cur = candidate;
    if (k + 1 < parts.size()) cur += '/';
  }
  // SplitPath lost the trailing delimiter, so it is put back.
  if (trailing && cur.back() != '/') cur += '/';
  return cur;
}

bool FileExists(std::string_view fileName) {
  if (fileName.empty()) return false;
  struct stat st;
  // Anything that is not a folder counts as a file. Links are followed, so one that leads nowhere
  // does not exist.
  return ::stat(FindFileNoCase(fileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view dir) {
  if (dir.empty()) return false;
  struct stat st;
  return ::stat(FindFileNoCase(dir).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(std::string_view dir) { return ::mkdir(Native(dir).c_str(), 0777) == 0; }
bool RemoveDir(std::string_view dir) { return ::rmdir(FindFileNoCase(dir).c_str()) == 0; }

bool ForceDirectories(std::string_view dir) {
  std::string d = ExcludeTrailingPathDelimiter(Native(dir));
  if (d.empty()) return false;
  if (DirectoryExists(d)) return true;
  std::string parent = ExtractFileDir(d);
  // Makes the parents first. The recursion ends at a folder that exists, at a relative name
  // without a parent, or at the root, which is its own parent.
  if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
  // Create under the parent as it is spelt on disk.
  std::string target = parent.empty() ? d : IncludeTrailingPathDelimiter(FindFileNoCase(parent)) + ExtractFileName(d);
  return ::mkdir(target.c_str(), 0777) == 0 || errno == EEXIST;
}

bool DeleteFile(std::string_view fileName) {
  std::string p = FindFileNoCase(fileName);
  struct stat st;
  // A link is deleted itself, even when what it names is gone.
  if (::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
  std::string from = FindFileNoCase(oldName);
  // The new name is not matched to the disk, so its spelling is what the file gets. Together with
  // the test below, this lets a rename change nothing but the case of a name.
  std::string to = Native(newName);
  // Renaming never replaces an existing file.
  if (PathExists(FindFileNoCase(to)) && !SameFileName(ExpandFileName(from), ExpandFileName(to))) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string GetEnvironmentVariable(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  // An unset variable and an empty one read alike.
  return v ? v : "";
}

std::string GetTempDir() {
  std::string t = GetEnvironmentVariable("TMPDIR");
  if (t.empty()) t = "/tmp";
  return IncludeTrailingPathDelimiter(t);
}

namespace {
// Forty random bits make the ten hex digits. The generator is shared by all threads and changes
// with each draw, hence the mutex.
std::string RandomPart() {
  static std::mutex m;
  static std::mt19937_64 gen{std::random_device{}()};
  std::lock_guard<std::mutex> lock(m);
  return detail::IntToHexBits(gen() & 0xFFFFFFFFFFull, 10);
}
}  // namespace

std::string CreateUniqueFile(std::string_view dir, std::string_view prefix, std::string_view ext, unsigned mode) {
  std::string folder = dir.empty() ? GetTempDir() : IncludeTrailingPathDelimiter(FindFileNoCase(dir));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder + std::string(prefix) + RandomPart() + std::string(ext);
    // O_EXCL makes the check and the creation one step, so two processes cannot both get the same
    // name. The file stays behind empty, and the caller has to remove it.
    int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    // Only a name already taken is worth another draw. Other errors, such as a missing folder,
    // would just repeat.
    if (errno != EEXIST) break;
  }
  throw EInOutError("Cannot create a temporary file in " + folder + ": " + SysErrorMessage(errno), errno);
}

std::string CreateUniqueDir(std::string_view dir, std::string_view prefix) {
  std::string folder = dir.empty() ? GetTempDir() : IncludeTrailingPathDelimiter(FindFileNoCase(dir));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder + std::string(prefix) + RandomPart();
    // The folder is open to its owner alone.
    if (::mkdir(name.c_str(), 0700) == 0) return name;
    if (errno != EEXIST) break;
  }
  throw EInOutError("Cannot create a temporary folder in " + folder + ": " + SysErrorMessage(errno), errno);
}

bool FileAge(std::string_view fileName, TDateTime& age) {
  struct stat st;
  if (::stat(FindFileNoCase(fileName).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  time_t t = st.st_mtim.tv_sec;
  tm lt;
  localtime_r(&t, &lt);
  // The age is local time with milliseconds taken from the file system's nanoseconds.
  age = EncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday) +
        EncodeTime(lt.tm_hour, lt.tm_min, lt.tm_sec, int(st.st_mtim.tv_nsec / 1000000));
  return true;
}

TDateTime FileAge(std::string_view fileName) {
  TDateTime t;
  return FileAge(fileName, t) ? t : -1;
}

int64_t FileSize(std::string_view fileName) {
  struct stat st;
  if (::stat(FindFileNoCase(fileName).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

namespace {
// The complete listing of one search. FindFirst fills it and FindNext walks it, so files that come
// or go in between do not disturb the walk.
struct TFindData {
  std::vector<TSearchRec> Found;
};

// Copies field by field on purpose: assigning the whole record would overwrite the position and
// the handle that keep the search going.
void FillSearchRec(TSearchRec& rec, const TFindData& data) {
  const TSearchRec& f = data.Found[rec.FIndex];
  rec.Name = f.Name;
  rec.Size = f.Size;
  rec.Attr = f.Attr;
  rec.Time = f.Time;
}
}  // namespace

int FindFirst(std::string_view path, int attr, TSearchRec& rec) {
  // Lets a record from an earlier search be used again.
  FindClose(rec);
  std::string dir = ExtractFilePath(path);
  std::string mask = ExtractFileName(path);
  std::string folder = dir.empty() ? std::string(".") : FindFileNoCase(dir);
  DIR* d = ::opendir(folder.c_str());
  if (!d) return errno ? errno : ENOENT;
  auto data = std::make_shared<TFindData>();
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || !MatchesMask(name, mask)) continue;
    struct stat st;
    std::string full = IncludeTrailingPathDelimiter(folder) + name;
    // Skips entries that vanished since they were listed, and links that lead nowhere.
    if (::stat(full.c_str(), &st) != 0) continue;
    TSearchRec r;
    r.Name = name;
    r.Size = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    r.Attr = (S_ISDIR(st.st_mode) ? faDirectory : faArchive) | (::access(full.c_str(), W_OK) != 0 ? faReadOnly : 0) |
             (name[0] == '.' ? faHidden : 0);
    // The attr argument only adds folders and hidden entries. Other files are reported whatever it
    // says.
    if ((r.Attr & faDirectory) && !(attr & faDirectory)) continue;
    if ((r.Attr & faHidden) && !(attr & faHidden)) continue;
    r.Time = UnixToDateTime(st.st_mtim.tv_sec);
    data->Found.push_back(std::move(r));
  }
  ::closedir(d);
  if (data->Found.empty()) return ENOENT;
  // The system lists a folder in no particular order. Names that differ only in case are ordered
  // by their bytes, so the result does not change from run to run.
  std::sort(data->Found.begin(), data->Found.end(), [](const TSearchRec& a, const TSearchRec& b) {
    int c = AnsiCompareText(a.Name, b.Name);
    return c != 0 ? c < 0 : a.Name < b.Name;
  });
  rec.FIndex = 0;
  FillSearchRec(rec, *data);
  // The record shares ownership of the listing, which is freed when FindClose lets go of the last
  // reference.
  rec.FindHandle = data;
  return 0;
}

int FindNext(TSearchRec& rec) {
  auto* data = static_cast<TFindData*>(rec.FindHandle.get());
  // A closed record has no listing and answers the same as the end of the search.
  if (!data || rec.FIndex + 1 >= data->Found.size()) return ENOENT;
  ++rec.FIndex;
  FillSearchRec(rec, *data);
  return 0;
}

void FindClose(TSearchRec& rec) {
  rec.FindHandle.reset();
  rec.FIndex = 0;
}

namespace {
std::vector<std::string> CommandLine() {
  std::vector<std::string> args;
  std::string data;
  if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
  }
  // The kernel ends each argument with a zero byte. Cutting there keeps empty arguments, and the
  // last zero does not add one more.
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\0', start);
    if (end == std::string::npos) end = data.size();
    args.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  return args;
}
}  // namespace

std::string ParamStr(int index) {
  if (index == 0) {
    std::vector<char> buf(4096);
    // Argument 0 is the path of the running program, asked from the system because the first word
    // of the command line can be anything. That word is the fallback.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // readlink does not terminate its result, so the length has to be passed on.
    if (n > 0) return std::string(buf.data(), size_t(n));
  }
  std::vector<std::string> args = CommandLine();
  return index >= 0 && size_t(index) < args.size() ? args[size_t(index)] : std::string();
}

int ParamCount() {
  size_t n = CommandLine().size();
  return n > 0 ? int(n - 1) : 0;
}

uint32_t GetTickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Counts from a clock that setting the time does not move. The 32-bit result wraps after about
  // 49.7 days, so compare ticks by unsigned subtraction.
  return uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
}

void Sleep(uint32_t ms) {
  // Splits the time for the system call: 1500 ms is 1 second and 500000000 nanoseconds.
  timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  // When a signal interrupts the sleep, the rest of the time has been written back to ts and is
  // slept next.
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool FileSetDate(std::string_view fileName, TDateTime age) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(age, y, mo, d);
  DecodeTime(age, h, mi, s, ms);
  tm lt{};
  lt.tm_year = y - 1900;
  lt.tm_mon = mo - 1;
  lt.tm_mday = d;
  lt.tm_hour = h;
  lt.tm_min = mi;
  lt.tm_sec = s;
  // Lets mktime work out whether daylight saving applied on that date. With 0, summer times could
  // come out an hour off.
  lt.tm_isdst = -1;
  time_t t = mktime(&lt);
  timespec times[2];
  // Sets the time of last access along with that of the last change.
  times[0].tv_sec = times[1].tv_sec = t;
  times[0].tv_nsec = times[1].tv_nsec = long(ms) * 1000000L;
  return ::utimensat(AT_FDCWD, FindFileNoCase(fileName).c_str(), times, 0) == 0;
}

bool CopyFile(std::string_view source, std::string_view dest, bool failIfExists) {
  std::string from = FindFileNoCase(source);
  std::string to = FindFileNoCase(dest);
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(in);
    return false;
  }
  // A new file takes the permissions of the source, less the process's umask. With failIfExists
  // the open itself refuses an existing target.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC), st.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[0x10000];
  while (ok) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // 0 is the end of the source and counts as success; a negative count is an error.
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // A write may take fewer bytes than offered, so the rest is offered again from where it
    // stopped.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
  }
  ::close(in);
  // Some file systems report a failed write only when the file is closed.
  if (::close(out) != 0) ok = false;
  return ok;
}

std::string FileSearch(std::string_view name, std::string_view dirList) {
  if (FileExists(name)) return FindFileNoCase(name);
  for (const std::string& dir : SplitString(dirList, std::string(1, PathSep))) {
    // An empty entry would turn into a bare path delimiter and search there.
    if (dir.empty()) continue;
    std::string candidate = IncludeTrailingPathDelimiter(dir) + std::string(name);
    if (FileExists(candidate)) return FindFileNoCase(candidate);
  }
  return {};
}

// ---------------------------------------------------------------------------
// GUIDs

int CreateGUID(TGUID& guid) {
  static std::mutex m;
  static std::random_device rd;
  uint8_t b[16];
  {
    std::lock_guard<std::mutex> lock(m);
    // Four draws of 32 bits fill the 16 bytes.
    for (int i = 0; i < 16; i += 4) {
      uint32_t r = rd();
      std::memcpy(b + i, &r, 4);
    }
  }
  guid.D1 = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  guid.D2 = uint16_t(b[4] << 8 | b[5]);
  // The top four bits are the version, 4 for a random GUID: 0xABCD becomes 0x4BCD.
  guid.D3 = uint16_t(((b[6] << 8 | b[7]) & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) guid.D4[i] = b[8 + i];
  // The top two bits mark the standard layout and must be 10, so 0xFF becomes 0xBF.
  guid.D4[0] = uint8_t((guid.D4[0] & 0x3F) | 0x80);
  return 0;
}

TGUID CreateGUID() {
  TGUID g;
  CreateGUID(g);
  return g;
}

std::string GUIDToString(const TGUID& g) {
  std::string r = "{" + detail::IntToHexBits(g.D1, 8) + "-" + detail::IntToHexBits(g.D2, 4) + "-" +
                  detail::IntToHexBits(g.D3, 4) + "-" + detail::IntToHexBits(g.D4[0], 2) +
                  detail::IntToHexBits(g.D4[1], 2) + "-";
  // The first two bytes of D4 stand in a group of their own, and these six make up the last one.
  for (int i = 2; i < 8; ++i) r += detail::IntToHexBits(g.D4[i], 2);
  return r + "}";
}

bool TryStringToGUID(std::string_view s, TGUID& guid) {
  // 32 hex digits, four hyphens and two braces. The full check comes before MakeGUID, so that only
  // well-formed text reaches it, and guid is untouched on failure.
  if (s.size() != 38) return false;
  for (size_t i = 0; i < 38; ++i) {
    char c = s[i];
    bool ok = i == 0 ? c == '{' : i == 37 ? c == '}' : (i == 9 || i == 14 || i == 19 || i == 24) ? c == '-'
                                                                                                   : detail::HexDigit(c) >= 0;
    if (!ok) return false;
  }
  guid = MakeGUID(s);
  return true;
}

TGUID StringToGUID(std::string_view s) {
  TGUID g;
  if (!TryStringToGUID(s, g)) throw EConvertError(Format(SInvalidGUID, {s}));
  return g;
}

// ---------------------------------------------------------------------------
// Sets

namespace detail {
std::vector<std::string> SplitSetText(std::string_view text) {
  std::string t = Trim(text);
  // A view into t, so t has to live as long as the loop below. The brackets are optional, and
  // empty items are dropped, so "[]" gives an empty list.
  std::string_view v = t;
  if (!v.empty() && v.front() == '[') v.remove_prefix(1);
  if (!v.empty() && v.back() == ']') v.remove_suffix(1);
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= v.size()) {
    size_t comma = v.find(',', start);
    if (comma == std::string_view::npos) comma = v.size();
    std::string item = Trim(v.substr(start, comma - start));
    if (!item.empty()) items.push_back(item);
    start = comma + 1;
  }
  return items;
}

void RaiseInvalidSetElement(std::string_view name) {
  throw EPropertyConvertError("Invalid property element: " + std::string(name));
}
}  // namespace detail

// ---------------------------------------------------------------------------
// Date and time

namespace {
const int kDateDelta = 693594;  // days from 0001-01-01 to 1899-12-30
const int64_t kMSecsPerDay = 86400000;

// The month is used as an index and must be 1 to 12; EncodeDate checks it before calling.
int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Whole days and milliseconds of the day; negative values count days back
// while the fraction stays the time of that day.
void SplitDateTime(TDateTime dt, int64_t& day, int64_t& ms) {
  // Outside years 1..9999 there is no date; clamp rather than overflow.
  if (!(dt >= -693593.0)) dt = std::isnan(dt) ? 0.0 : -693593.0;
  if (dt > 2958465.99999) dt = 2958465.99999;
  if (dt >= 0) {
    // Rounds the whole value to milliseconds before splitting it, so a time just short of midnight
    // moves the day as well: 1.9999999999 is day 2 at 0 ms.
    int64_t total = std::llround(dt * kMSecsPerDay);
    day = total / kMSecsPerDay;
    ms = total % kMSecsPerDay;
  } else {
    // Below zero the fraction still counts forward from midnight: -1.25 is day -1 at 06:00, not
    // 18:00.
    day = static_cast<int64_t>(std::trunc(dt));
    ms = std::llround((day - dt) * kMSecsPerDay);
    if (ms >= kMSecsPerDay) {
      --day;
      ms = 0;
    }
  }
}

std::mutex gNowMutex;
std::function<TDateTime()> gNowFn;

// One instance for the process. A change affects how numbers and dates are written, and how floats
// are read, everywhere.
TFormatSettings gFormatSettings;

const char* kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* kLongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* kLongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
}  // namespace

TFormatSettings& FormatSettings() { return gFormatSettings; }

bool IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw EConvertError("Invalid argument to date encode");
  // Turns day into the day of the year by adding the months before it.
  for (int m = 1; m < month; ++m) day += DaysInMonth(year, m);
  int y = year - 1;
  // Adds the days of the full years before this one, with a leap day for each fourth year, less
  // the centuries, plus each fourth century. For 1900-01-01 that is 693595 + 1 - 693594 = 2.
  return double(y * 365 + y / 4 - y / 100 + y / 400 + day - kDateDelta);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    throw EConvertError("Invalid argument to time encode");
  // The time is a fraction of a day, so 18:00 is 0.75.
  return double(((hour * 60 + min) * 60 + sec) * 1000 + msec) / double(kMSecsPerDay);
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  int64_t d, ms;
  SplitDateTime(dt, d, ms);
  // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
  int64_t z = d - 25569 + 719468;
  // The calendar repeats every 400 years, or 146097 days. For 1970-01-01 z is 719468, which gives
  // era 4 and day 135080 within it.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. Day 135080 gives year 369 of the era, and so
  // 1969, as years start in March here.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Starting in March puts the leap day last, and five months from there have 153 days in a fixed
  // pattern. Day 306 gives month 10 and, below, day 1.
  int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  // Months 10 and 11 of this count are January and February, which belong to the next calendar
  // year, so 1969 becomes 1970.
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(y + (month <= 2));
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  int64_t d, ms;
  // Uses the same split as DecodeDate, so a value that rounds up to midnight gives 0:00 here and
  // the next day there.
  SplitDateTime(dt, d, ms);
  hour = int(ms / 3600000);
  min = int(ms / 60000 % 60);
  sec = int(ms / 1000 % 60);
  msec = int(ms % 1000);
}

int DayOfWeek(TDateTime dt) {
  int64_t d, ms;
  SplitDateTime(dt, d, ms);
  // 1899-12-30 was a Saturday.
  int64_t w = ((d + 6) % 7 + 7) % 7;  // 0 = Sunday
  // The answer runs from 1 for Sunday to 7 for Saturday. The second remainder above keeps dates
  // before day 0 in range: day -8 gives 6, a Friday.
  return int(w) + 1;
}

// Replaces the clock behind Now and Date. An empty function brings the system clock back.
void SetNowFunction(std::function<TDateTime()> fn) {
  std::lock_guard<std::mutex> lock(gNowMutex);
  gNowFn = std::move(fn);
}

TDateTime Now() {
  {
    std::lock_guard<std::mutex> lock(gNowMutex);
    // Called with the mutex held, so the function must not call Now, Date or SetNowFunction
    // itself.
    if (gNowFn) return gNowFn();
  }
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm lt;
  localtime_r(&ts.tv_sec, &lt);
  // A leap second can show as 60, which EncodeTime would refuse, so it is held at 59.
  return EncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday) +
         EncodeTime(lt.tm_hour, lt.tm_min, std::min(lt.tm_sec, 59), int(ts.tv_nsec / 1000000));
}

TDateTime Date() { return std::floor(Now()); }

// Day 25569 is 1970-01-01. No time zone is applied, so 43200 seconds give 25569.5, noon in UTC.
TDateTime UnixToDateTime(int64_t seconds) { return 25569.0 + double(seconds) / 86400.0; }
// Rounded and not cut, since a second is no exact fraction of a day in binary.
int64_t DateTimeToUnix(TDateTime dt) { return std::llround((dt - 25569.0) * 86400.0); }

namespace {

// Is an am/pm marker ahead in the pattern (outside quotes)?
bool HasAmPmAhead(std::string_view f, size_t i) {
  char quote = 0;
  for (; i < f.size(); ++i) {
    char c = f[i];
    // Letters inside quotes are plain text and cannot be a marker.
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c == 'a' || c == 'A') {
      std::string_view rest = f.substr(i);
      if (StartsText("am/pm", rest) || StartsText("a/p", rest) || StartsText("ampm", rest)) return true;
    }
  }
  return false;
}

// Walks the pattern and appends to out. A run of the same letter in either case is one token, and
// its length selects the form. Characters without a meaning are copied.
void FormatDateTimeTo(std::string& out, std::string_view f, TDateTime dt, int depth) {
  if (depth > 2) return;  // 'c' and 't' expand to patterns that could name themselves
  int year, month, day, hour, min, sec, msec;
  DecodeDate(dt, year, month, day);
  DecodeTime(dt, hour, min, sec, msec);
  const TFormatSettings& fs = FormatSettings();
  auto two = [](int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
  char last = 0;
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    char token = AsciiUpper(c);
    size_t run = 1;
    while (i + run < f.size() && AsciiUpper(f[i + run]) == token) ++run;
    if (token >= 'A' && token <= 'Z') {
      // After an hour, M means minutes. Only letters update last, so the colon in "hh:mm" does not
      // break the link, and in "dd/mm hh:mm" the first mm is the month and the second the minutes.
      if (token == 'M' && last == 'H') token = 'N';
      last = token;
    }
    // A run of one pattern letter is one token, as long as it is.
    switch (token) {
      case 'Y':
        // One or two letters give the two-digit year, three or more the full one.
        out += run <= 2 ? two(year % 100) : std::to_string(year);
        i += run;
        break;
      case 'M':
        if (run == 1) out += std::to_string(month);
        else if (run == 2) out += two(month);
        else if (run == 3) out += kShortMonthNames[month - 1];
        else out += kLongMonthNames[month - 1];
        i += run;
        break;
      case 'D': {
        // DayOfWeek counts from 1 and the name tables from 0.
        int wd = DayOfWeek(dt) - 1;
        if (run == 1) out += std::to_string(day);
        else if (run == 2) out += two(day);
        else if (run == 3) out += kShortDayNames[wd];
        else if (run == 4) out += kLongDayNames[wd];
        else if (run == 5) FormatDateTimeTo(out, fs.ShortDateFormat, dt, depth + 1);
        else FormatDateTimeTo(out, fs.LongDateFormat, dt, depth + 1);
        i += run;
        break;
      }
      case 'H': {
        int h = hour;
        // The hour is written before the marker is reached, so the rest of the pattern has to be
        // searched: 13 is "1" in "h am/pm" but "13" in "h".
        if (HasAmPmAhead(f, i + run)) {
          h = hour % 12;
          // Midnight and noon both read as 12 on a 12-hour clock.
          if (h == 0) h = 12;
        }
        out += run == 1 ? std::to_string(h) : two(h);
        i += run;
        break;
      }
      case 'N':
        out += run == 1 ? std::to_string(min) : two(min);
        i += run;
        break;
      case 'S':
        out += run == 1 ? std::to_string(sec) : two(sec);
        i += run;
        break;
      case 'Z': {
        std::string ms = std::to_string(msec);
        // Pads to three digits, so 7 becomes 007. msec is below 1000, so the count of zeros cannot
        // be negative.
        if (run > 1) ms.insert(0, 3 - ms.size(), '0');
        out += ms;
        i += run;
        break;
      }
      case 'T':
        FormatDateTimeTo(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, depth + 1);
        i += run;
        break;
      case 'C':
        FormatDateTimeTo(out, fs.ShortDateFormat, dt, depth + 1);
        // At midnight the date stands alone; milliseconds are not looked at.
        if (hour || min || sec) {
          out += ' ';
          FormatDateTimeTo(out, fs.LongTimeFormat, dt, depth + 1);
        }
        i += run;
        break;
      case 'A': {
        std::string_view rest = f.substr(i);
        bool pm = hour >= 12;
        if (StartsText("am/pm", rest)) {
          // The word is taken from the pattern as it is spelt there, so "AM/PM" writes capitals
          // and "am/pm" small letters.
          std::string_view word = pm ? rest.substr(3, 2) : rest.substr(0, 2);
          out.append(word);
          i += 5;
        } else if (StartsText("a/p", rest)) {
          out += pm ? rest[2] : rest[0];
          i += 3;
        } else if (StartsText("ampm", rest)) {
          // This form takes its words from the settings instead of the pattern.
          out += pm ? fs.TimePMString : fs.TimeAMString;
          i += 4;
        } else {
          // An A that begins no marker is copied as plain text, one character at a time.
          out += c;
          i += 1;
        }
        break;
      }
      case '/':
        out += fs.DateSeparator;
        i += 1;
        break;
      case ':':
        out += fs.TimeSeparator;
        i += 1;
        break;
      case '"':
      case '\'': {
        // Copies the text between the quotes without them. A quote that is not closed runs to the
        // end of the pattern.
        size_t end = f.find(c, i + 1);
        if (end == std::string_view::npos) end = f.size();
        out.append(f.substr(i + 1, end - i - 1));
        i = end + 1;
        break;
      }
      default:
        out += c;
        i += 1;
    }
  }
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime dt) {
  std::string out;
  // An empty pattern stands for "c", the short date followed by the time.
  FormatDateTimeTo(out, format.empty() ? std::string_view("c") : format, dt, 0);
  return out;
}

std::string DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }
std::string DateToStr(TDateTime dt) { return FormatDateTime(FormatSettings().ShortDateFormat, dt); }
std::string TimeToStr(TDateTime dt) { return FormatDateTime(FormatSettings().LongTimeFormat, dt); }

}  // namespace rtl
