// COM boundary types: BSTR (length-prefixed UTF-16), WideString holding one,
// VARIANT_BOOL.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace com {

using WideChar = char16_t;
using BSTR = WideChar*;
using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline VARIANT_BOOL ToVariantBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
// Any non-zero value reads as true.
inline bool FromVariantBool(VARIANT_BOOL v) { return v != 0; }

// A nil text gives nil; the copy ends at the first NUL.
BSTR SysAllocString(const WideChar* text);
// `len` characters, which may include NULs; a nil text gives `len` zeroes.
BSTR SysAllocStringLen(const WideChar* text, uint32_t len);
void SysFreeString(BSTR s);
// Characters in the string; 0 for nil.
uint32_t SysStringLen(BSTR s);

// UTF-8 and UTF-16 conversion; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// A new BSTR of the UTF-8 text; the caller frees it.
BSTR StringToOleStr(std::string_view s);
// The UTF-8 text of a BSTR (nil reads as empty).
std::string OleStrToString(BSTR s);

// Owns one BSTR.
class WideString {
public:
  WideString() = default;
  WideString(std::string_view utf8) : FStr(StringToOleStr(utf8)) {}
  WideString(const WideString& o) : FStr(o.FStr ? SysAllocStringLen(o.FStr, SysStringLen(o.FStr)) : nullptr) {}
  WideString(WideString&& o) noexcept : FStr(std::exchange(o.FStr, nullptr)) {}
  ~WideString() { SysFreeString(FStr); }
  WideString& operator=(WideString o) noexcept {
    std::swap(FStr, o.FStr);
    return *this;
  }
  // Takes over a BSTR the callee allocated.
  static WideString Attach(BSTR s) {
    WideString w;
    w.FStr = s;
    return w;
  }
  BSTR c_bstr() const { return FStr; }
  // For out parameters: frees the current text first.
  BSTR* put() {
    SysFreeString(std::exchange(FStr, nullptr));
    return &FStr;
  }
  BSTR Detach() { return std::exchange(FStr, nullptr); }
  uint32_t Length() const { return SysStringLen(FStr); }
  bool IsEmpty() const { return Length() == 0; }
  std::string ToString() const { return OleStrToString(FStr); }

private:
  BSTR FStr = nullptr;
};

}  // namespace com
