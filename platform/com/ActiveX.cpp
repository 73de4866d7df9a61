/*
 * Implements the small part of OLE automation needed here: length-prefixed strings, variants and
 * one-dimensional string arrays. Text crosses between UTF-8 and UTF-16 in the two converters,
 * which replace malformed input and never fail. The string helpers sit on those converters, and
 * the variant and array functions use the string functions to copy and free what they own. Strings
 * must be released with SysFreeString, because the pointer handed out is not the start of the
 * allocated block.
 */
#include "platform/com/ActiveX.h"
#include "platform/com/Interfaces.h"
#include <cstdlib>
#include <cstring>
#include <new>

namespace com {

namespace {
// The length in bytes sits in front of the characters, as callers of
// SysStringLen expect; a NUL follows them.
uint32_t* Header(BSTR s) { return reinterpret_cast<uint32_t*>(s) - 1; }
}  // namespace

// A null text gives a zero-filled string of the asked length. The text may contain NULs, since the
// length is given and not searched for.
BSTR SysAllocStringLen(const WideChar* text, uint32_t len) {
  // Widening len before adding 1 keeps the sum from wrapping where size_t is 64 bits. Three
  // characters take 4 + 4 * 2 = 12 bytes.
  size_t bytes = sizeof(uint32_t) + (size_t(len) + 1) * sizeof(WideChar);
  auto* block = static_cast<uint32_t*>(std::malloc(bytes));
  if (!block) throw std::bad_alloc();
  // The stored length leaves out the final NUL, so three characters store 6.
  block[0] = len * uint32_t(sizeof(WideChar));
  BSTR s = reinterpret_cast<BSTR>(block + 1);
  if (text)
    std::memcpy(s, text, len * sizeof(WideChar));
  else
    std::memset(s, 0, len * sizeof(WideChar));
  s[len] = 0;
  return s;
}

// Copying stops at the first NUL, so text with embedded NULs has to go through SysAllocStringLen.
// Null stays null.
BSTR SysAllocString(const WideChar* text) {
  if (!text) return nullptr;
  uint32_t n = 0;
  while (text[n]) ++n;
  return SysAllocStringLen(text, n);
}

// The block begins at the length prefix, and that address is the one malloc returned.
void SysFreeString(BSTR s) {
  if (s) std::free(Header(s));
}

uint32_t SysStringLen(BSTR s) { return s ? *Header(s) / uint32_t(sizeof(WideChar)) : 0; }

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // A sequence never yields more UTF-16 units than it has bytes, so this one reservation is
  // enough.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t n;
    // The lead byte gives the sequence length and the first bits of the value. A stray
    // continuation byte, or one from F8 up, matches no pattern and is replaced.
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // A sequence cut off by the end of the input is malformed, and the loop below must not read
    // past the end.
    bool ok = i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    // Only the lead byte is skipped, so valid text after it survives: E2 41 gives U+FFFD and then
    // A. The overlong C0 80 gives two replacements.
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    if (cp >= 0x10000) {
      // U+1F600 leaves F600, whose upper bits 3D give D83D and whose lower ten bits 200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    // A high surrogate counts as a pair only if a low one follows; the bounds check comes first so
    // that the last unit is not read beyond.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      // The low half has been used and must not be seen again as an unpaired surrogate.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // an unpaired surrogate
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// The length is passed on, so embedded NULs survive. Empty text gives an allocated empty string,
// not null, and the caller must free it.
BSTR StringToOleStr(std::string_view s) {
  std::u16string w = Utf8ToUtf16(s);
  return SysAllocStringLen(w.data(), static_cast<uint32_t>(w.size()));
}

std::string OleStrToString(BSTR s) {
  if (!s) return {};
  return Utf16ToUtf8(std::u16string_view(s, SysStringLen(s)));
}

// Nothing is released here, so this is for a variant with no valid content yet; use VariantClear
// on one that owns something.
void VariantInit(VARIANT& v) {
  v.vt = VT_EMPTY;
  v.lVal = 0;
}

// Strings are freed and interface references released; other types own nothing and are simply
// reset to empty.
HRESULT VariantClear(VARIANT& v) {
  if (v.vt == VT_BSTR) SysFreeString(v.bstrVal);
  if (v.vt == VT_UNKNOWN && v.punkVal) v.punkVal->Release();
  VariantInit(v);
  return S_OK;
}

// The destination must already be initialised, since its old content is cleared. Strings are
// duplicated and interfaces gain a reference, so both variants can be cleared independently.
HRESULT VariantCopy(VARIANT& dest, const VARIANT& src) {
  if (&dest == &src) return S_OK;
  VARIANT copy;
  copy.vt = src.vt;
  switch (src.vt) {
    case VT_EMPTY: case VT_NULL: break;
    case VT_I2: copy.iVal = src.iVal; break;
    case VT_I4: copy.lVal = src.lVal; break;
    case VT_R8: copy.dblVal = src.dblVal; break;
    case VT_BOOL: copy.boolVal = src.boolVal; break;
    case VT_UI1: copy.bVal = src.bVal; break;
    case VT_BSTR:
      copy.bstrVal = src.bstrVal ? SysAllocStringLen(src.bstrVal, SysStringLen(src.bstrVal)) : nullptr;
      break;
    case VT_UNKNOWN:
      copy.punkVal = src.punkVal;
      if (copy.punkVal) copy.punkVal->AddRef();
      break;
    // Leaving before the clear below means that an unsupported type does not disturb the
    // destination.
    default: return DISP_E_TYPEMISMATCH;
  }
  VariantClear(dest);
  dest = copy;
  return S_OK;
}

// Only string elements are supported, and other types give null. The slots start as null strings.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count) {
  if (vt != VT_BSTR) return nullptr;
  auto* a = new SAFEARRAY;
  a->LowerBound = lowerBound;
  a->Items.assign(count, nullptr);
  return a;
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
  if (!a) return S_OK;
  // While someone still holds the data pointer the array is kept and an error is returned.
  if (a->Locks > 0) return static_cast<HRESULT>(0x8002000Du);  // DISP_E_ARRAYISLOCKED
  for (BSTR s : a->Items) SysFreeString(s);
  delete a;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* a, uint32_t dim, int32_t* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = a->LowerBound;
  return S_OK;
}

// Dimensions count from 1 and there is just one. Three items from bound 0 give 2, and an empty
// array gives one less than its lower bound, here -1.
HRESULT SafeArrayGetUBound(SAFEARRAY* a, uint32_t dim, int32_t* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = a->LowerBound + static_cast<int32_t>(a->Items.size()) - 1;
  return S_OK;
}

// The pointer leads straight into the array's storage. Each successful call needs a matching
// SafeArrayUnaccessData, or SafeArrayDestroy will keep refusing.
HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data) {
  if (!a || !data) return E_INVALIDARG;
  ++a->Locks;
  *data = a->Items.data();
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  // An unmatched release is reported and does not push the lock count below zero.
  if (a->Locks == 0) return E_UNEXPECTED;
  --a->Locks;
  return S_OK;
}

// The caller owns the array and must pass it to SafeArrayDestroy, which also frees the strings.
SAFEARRAY* StringsToSafeArray(const std::vector<std::string>& texts) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, static_cast<uint32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) a->Items[i] = StringToOleStr(texts[i]);
  return a;
}

// The texts are copies and the array stays with the caller. A null array gives an empty list, and
// a null element gives an empty text.
std::vector<std::string> SafeArrayToStrings(SAFEARRAY* a) {
  std::vector<std::string> texts;
  if (!a) return texts;
  for (BSTR s : a->Items) texts.push_back(OleStrToString(s));
  return texts;
}

}  // namespace com
