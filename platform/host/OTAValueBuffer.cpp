/*
 * Moves property values between text and the memory layout of their type kind. For hands untyped
 * code the storage a kind uses, Text reads that storage back, and SetText fills it. Ordinals,
 * floats and short strings overlay the same Raw bytes, so a value must be read with the kind it
 * was written with. Long strings, wide strings and variants have separate members.
 */
#include "platform/host/OTAValueBuffer.h"
#include <cstring>
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

namespace host {

namespace {
// Indexed by the kind's number, so the order must follow the rtl constants: entry 0 is tkUnknown
// and entry 18 is tkUString, the upper bound TypeKindName checks.
const char* const KindNames[] = {"tkUnknown", "tkInteger", "tkChar",   "tkEnumeration", "tkFloat",   "tkString",
                                 "tkSet",     "tkClass",   "tkMethod", "tkWChar",       "tkLString", "tkWString",
                                 "tkVariant", "tkArray",   "tkRecord", "tkInterface",   "tkInt64",   "tkDynArray",
                                 "tkUString"};
}  // namespace

std::string TypeKindName(int kind) {
  return kind >= 0 && kind <= rtl::tkUString ? KindNames[kind] : rtl::IntToStr(kind);
}

void* TOTAValueBuffer::For(int kind) {
  switch (kind) {
    case rtl::tkLString: return &Ansi;
    case rtl::tkWString:
    // Method values use the wide string, here and in Text and SetText; the three switches must
    // stay in step.
    case rtl::tkMethod: return &Wide;
    case rtl::tkVariant: return &Var;
    default: return Raw;
  }
}

std::string TOTAValueBuffer::Text(int kind) const {
  switch (kind) {
    case rtl::tkInteger:
    case rtl::tkSet: {
      int32_t n;
      std::memcpy(&n, Raw, 4);
      return rtl::IntToStr(n);
    }
    // Only the first byte counts, so a Boolean stored from "True" reads back as "1".
    case rtl::tkEnumeration: return rtl::IntToStr(int(Raw[0]));
    case rtl::tkChar:
    case rtl::tkWChar: {
      char16_t c;
      std::memcpy(&c, Raw, 2);
      // A zero character becomes empty text, the reverse of SetText storing zero for empty text.
      return c ? rtl::Utf16ToUtf8(std::u16string(1, c)) : std::string();
    }
    case rtl::tkFloat: return rtl::FloatToStr(rtl::ExtendedToDouble(Raw));
    case rtl::tkString: return rtl::AnsiToUtf8(rtl::ReadShortString(Raw));
    case rtl::tkLString: return rtl::AnsiToUtf8(Ansi);
    case rtl::tkWString:
    case rtl::tkMethod: return rtl::Utf16ToUtf8(Wide);
    case rtl::tkVariant: return com::OleVariant(Var).AsString();
    case rtl::tkInt64: {
      int64_t n;
      std::memcpy(&n, Raw, 8);
      return rtl::IntToStr(n);
    }
  }
  return {};
}

// Text that does not parse is refused before Raw is written, so the old number or character
// survives.
bool TOTAValueBuffer::SetText(int kind, const std::string& text) {
  switch (kind) {
    case rtl::tkInteger:
    case rtl::tkSet: {
      int n;
      if (!rtl::TryStrToInt(text, n)) return false;
      int32_t v = n;
      std::memcpy(Raw, &v, 4);
      return true;
    }
    case rtl::tkEnumeration: {
      int n;
      // The value must fit one byte: "True" stores 1 and "255" stores 255, but "256" and "-1" are
      // refused.
      if (rtl::SameText(text, "True")) n = 1;
      else if (rtl::SameText(text, "False")) n = 0;
      else if (!rtl::TryStrToInt(text, n) || n < 0 || n > 255) return false;
      Raw[0] = uint8_t(n);
      return true;
    }
    case rtl::tkChar:
    case rtl::tkWChar: {
      std::u16string w = rtl::Utf8ToUtf16(text);
      // The limit is one UTF-16 unit, so a character that needs a surrogate pair is refused as
      // well.
      if (w.size() > 1) return false;
      char16_t c = w.empty() ? u'\0' : w[0];
      std::memcpy(Raw, &c, 2);
      return true;
    }
    case rtl::tkFloat: {
      double d;
      if (!rtl::TryStrToFloat(text, d)) return false;
      rtl::DoubleToExtended(d, Raw);
      return true;
    }
    case rtl::tkString: rtl::WriteShortString(rtl::Utf8ToAnsi(text), Raw); return true;
    case rtl::tkLString: Ansi = rtl::Utf8ToAnsi(text); return true;
    case rtl::tkWString:
    case rtl::tkMethod: Wide = rtl::Utf8ToUtf16(text); return true;
    case rtl::tkVariant: {
      com::OleVariant v = com::OleVariant::Str(text);
      return com::Succeeded(com::VariantCopy(&Var, &v.v()));
    }
    case rtl::tkInt64: {
      int64_t n;
      if (!rtl::TryStrToInt64(text, n)) return false;
      std::memcpy(Raw, &n, 8);
      return true;
    }
  }
  return false;
}

}  // namespace host
