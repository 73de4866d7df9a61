// COM boundary types: BSTR (length-prefixed UTF-16), WideString holding one,
// VARIANT_BOOL, a small VARIANT and one-dimensional SAFEARRAYs.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/com/HResult.h"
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

struct IInterface;

// The variant types the boundary carries.
enum VARTYPE : uint16_t {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
};

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  union {
    int16_t iVal;
    int32_t lVal;
    double dblVal;
    BSTR bstrVal;
    VARIANT_BOOL boolVal;
    IInterface* punkVal;
    uint8_t bVal;
  };
  VARIANT() : lVal(0) {}
};

void VariantInit(VARIANT& v);
// Frees what the variant owns (its BSTR, its interface reference); VT_EMPTY after.
HRESULT VariantClear(VARIANT& v);
// A deep copy: the BSTR is duplicated, the interface gets a reference.
HRESULT VariantCopy(VARIANT& dest, const VARIANT& src);

// Owns one VARIANT.
class OleVariant {
public:
  OleVariant() = default;
  OleVariant(int32_t i) { FV.vt = VT_I4; FV.lVal = i; }
  OleVariant(bool b) { FV.vt = VT_BOOL; FV.boolVal = ToVariantBool(b); }
  OleVariant(double d) { FV.vt = VT_R8; FV.dblVal = d; }
  OleVariant(std::string_view utf8) { FV.vt = VT_BSTR; FV.bstrVal = StringToOleStr(utf8); }
  OleVariant(const char* utf8) : OleVariant(std::string_view(utf8)) {}
  OleVariant(const OleVariant& o) { VariantCopy(FV, o.FV); }
  OleVariant& operator=(const OleVariant& o) {
    if (this != &o) VariantCopy(FV, o.FV);
    return *this;
  }
  ~OleVariant() { VariantClear(FV); }
  VARIANT& Value() { return FV; }
  const VARIANT& Value() const { return FV; }
  VARTYPE Type() const { return FV.vt; }
  // The text of a VT_BSTR; "" for the others.
  std::string ToString() const { return FV.vt == VT_BSTR ? OleStrToString(FV.bstrVal) : std::string(); }

private:
  VARIANT FV;
};

// A one-dimensional array of BSTRs (the only kind the boundary passes),
// with its lower bound; SafeArrayDestroy frees the strings with it.
struct SAFEARRAY {
  int32_t LowerBound = 0;
  std::vector<BSTR> Items;
  int Locks = 0;
};

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count);
HRESULT SafeArrayDestroy(SAFEARRAY* a);
HRESULT SafeArrayGetLBound(SAFEARRAY* a, uint32_t dim, int32_t* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* a, uint32_t dim, int32_t* bound);
// Locks the array and answers its BSTR slots; every access is matched by an unaccess.
HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* a);

// A new array of the texts (lower bound 0) and the texts of an array.
SAFEARRAY* StringsToSafeArray(const std::vector<std::string>& texts);
std::vector<std::string> SafeArrayToStrings(SAFEARRAY* a);

}  // namespace com
