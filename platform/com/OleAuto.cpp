/*
 * Implements length-prefixed strings, tagged variants and bounded arrays on malloc, and converts
 * between them and UTF-8 text, vectors and interface pointers. Strings are the base layer: a
 * variant or array element that holds text owns its own block and gives it back through
 * SysFreeString. Changing a variant's type builds a separate result first and replaces the
 * destination only once that has succeeded. Arrays are reached by index through ElementAt, or in
 * bulk under a lock count that holds off destruction. The list and text helpers at the end, like
 * the OleVariant readers, turn failure codes into exceptions.
 */
#include "platform/com/OleAuto.h"
#include <cstddef>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include "platform/com/ActiveX.h"

namespace com {

// ---------------------------------------------------------------------------
// BSTR

namespace {
// The length (in bytes) sits just before the characters.
uint32_t* Header(const OLECHAR* s) { return reinterpret_cast<uint32_t*>(const_cast<OLECHAR*>(s)) - 1; }
}  // namespace

// The block is a 4-byte length, the characters and a closing zero, and the result points at the
// characters. For "abc" that is 4 + 4 * 2 = 12 bytes, with 6 in the header. A null `s` gives `len`
// zero characters for the caller to fill. Since the length is given, zeros inside the text are
// kept.
BSTR SysAllocStringLen(const OLECHAR* s, uint32_t len) {
  // Leaves room for the header and the closing zero, so the byte length stored in 32 bits cannot
  // wrap.
  if (len > (std::numeric_limits<uint32_t>::max() - 8) / 2) return nullptr;
  auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (size_t(len) + 1) * sizeof(OLECHAR)));
  if (!block) return nullptr;
  block[0] = len * uint32_t(sizeof(OLECHAR));
  BSTR r = reinterpret_cast<BSTR>(block + 1);
  if (s)
    std::memcpy(r, s, size_t(len) * sizeof(OLECHAR));
  else
    std::memset(r, 0, size_t(len) * sizeof(OLECHAR));
  r[len] = 0;
  return r;
}

// Counts up to the first zero, so text with zeros inside needs SysAllocStringLen. Null stays null,
// while an empty string gets a real block of length 0.
BSTR SysAllocString(const OLECHAR* s) {
  if (!s) return nullptr;
  uint32_t n = 0;
  while (s[n]) ++n;
  return SysAllocStringLen(s, n);
}

// The block to free starts at the header, so `s` must be exactly a pointer that SysAllocStringLen
// returned, not a literal or a position inside a string.
void SysFreeString(BSTR s) {
  if (s) std::free(Header(s));
}

// Reads the stored byte length instead of scanning, so `s` must be a BSTR; a plain literal has no
// length in front of it.
uint32_t SysStringLen(const OLECHAR* s) { return s ? *Header(s) / uint32_t(sizeof(OLECHAR)) : 0; }

BSTR StringToOleStr(std::string_view s) {
  std::u16string w = rtl::Utf8ToUtf16(s);
  BSTR r = SysAllocStringLen(w.data(), uint32_t(w.size()));
  // A failed allocation for empty text returns null instead of throwing, since null reads back as
  // the empty string through OleStrToString.
  if (!r && !w.empty()) throw std::bad_alloc();
  return r;
}

std::string OleStrToString(const OLECHAR* s) {
  if (!s) return {};
  return rtl::Utf16ToUtf8(std::u16string_view(s, SysStringLen(s)));
}

void SetOutString(BSTR* out, std::string_view s) {
  if (!out) return;
  // `*out` must hold null or an owned string on entry. It is freed and set to null before the
  // conversion, so that a throw from StringToOleStr does not leave the caller with a freed
  // pointer.
  SysFreeString(*out);
  *out = nullptr;
  *out = StringToOleStr(s);
}

void ClearOutString(BSTR* out) {
  if (!out) return;
  SysFreeString(*out);
  *out = nullptr;
}

// ---------------------------------------------------------------------------
// VARIANT

void VariantInit(VARIANT* v) {
  if (!v) return;
  // Overwrites without releasing anything, so a variant that still owns a string or a reference
  // has to go through VariantClear instead.
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

// Gives back the string or reference the variant owns and leaves it VT_EMPTY, so clearing it a
// second time does nothing. The variant must have been initialized, because its tag decides what
// is released.
HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    default:
      break;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  // Without this test the clearing below would release the very value that is to be copied.
  if (dest == src) return S_OK;
  VariantClear(dest);
  // The bitwise copy is enough for plain numbers. Strings then get a block of their own and
  // interfaces one more reference, so that both variants can be cleared independently. If the
  // string cannot be allocated, `dest` has already been cleared and stays empty.
  VARIANT tmp = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    tmp.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
    if (!tmp.bstrVal) return E_OUTOFMEMORY;
  } else if (src->vt == VT_UNKNOWN && src->punkVal) {
    src->punkVal->AddRef();
  } else if (src->vt == VT_DISPATCH && src->pdispVal) {
    src->pdispVal->AddRef();
  }
  *dest = tmp;
  return S_OK;
}

namespace {

// Booleans and error codes count as integers here. This list has to match IntegerOf, which answers
// 0 for a type it does not know.
bool IsIntegerType(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_INT: case VT_UINT: case VT_BOOL: case VT_ERROR:
      return true;
    default:
      return false;
  }
}

// The value of an integer-typed variant (Booleans as -1 and 0).
int64_t IntegerOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_UI2: return v.uiVal;
    case VT_I4: case VT_INT: case VT_ERROR: return v.lVal;
    case VT_UI4: case VT_UINT: return v.ulVal;
    case VT_I8: return v.llVal;
    case VT_UI8: return static_cast<int64_t>(v.ullVal);
    case VT_BOOL: return v.boolVal ? -1 : 0;
    default: return 0;
  }
}

// Stores `n` as type `vt` after a range check: 300 as VT_UI1 gives DISP_E_OVERFLOW, as VT_I2 it
// gives 300, and as VT_BOOL it is simply true. `dest` is written only on success and is not
// cleared first, so callers pass an empty variant.
HRESULT FromInteger(VARIANT* dest, int64_t n, VARTYPE vt) {
  auto fits = [&](int64_t lo, int64_t hi) { return n >= lo && n <= hi; };
  VARIANT r;
  VariantInit(&r);
  r.vt = vt;
  switch (vt) {
    case VT_I1: if (!fits(INT8_MIN, INT8_MAX)) return DISP_E_OVERFLOW; r.cVal = int8_t(n); break;
    case VT_UI1: if (!fits(0, UINT8_MAX)) return DISP_E_OVERFLOW; r.bVal = uint8_t(n); break;
    case VT_I2: if (!fits(INT16_MIN, INT16_MAX)) return DISP_E_OVERFLOW; r.iVal = int16_t(n); break;
    case VT_UI2: if (!fits(0, UINT16_MAX)) return DISP_E_OVERFLOW; r.uiVal = uint16_t(n); break;
    case VT_I4: case VT_INT: if (!fits(INT32_MIN, INT32_MAX)) return DISP_E_OVERFLOW; r.lVal = int32_t(n); break;
    case VT_UI4: case VT_UINT: if (!fits(0, UINT32_MAX)) return DISP_E_OVERFLOW; r.ulVal = uint32_t(n); break;
    case VT_I8: r.llVal = n; break;
    case VT_UI8: if (n < 0) return DISP_E_OVERFLOW; r.ullVal = uint64_t(n); break;
    case VT_BOOL: r.boolVal = ToVariantBool(n != 0); break;
    case VT_R4: r.fltVal = float(n); break;
    case VT_R8: r.dblVal = double(n); break;
    case VT_DATE: r.date = double(n); break;
    case VT_BSTR: r.bstrVal = StringToOleStr(std::to_string(n)); break;
    default: return DISP_E_TYPEMISMATCH;
  }
  *dest = r;
  return S_OK;
}

// Real and text targets take the value directly; integer targets are rounded and then
// range-checked by FromInteger. As there, `dest` must be empty on entry.
HRESULT FromDouble(VARIANT* dest, double d, VARTYPE vt) {
  if (vt == VT_R8 || vt == VT_DATE || vt == VT_R4) {
    VARIANT r;
    VariantInit(&r);
    r.vt = vt;
    if (vt == VT_R4) r.fltVal = float(d); else r.dblVal = d;
    *dest = r;
    return S_OK;
  }
  if (vt == VT_BSTR) {
    VARIANT r;
    VariantInit(&r);
    r.vt = VT_BSTR;
    r.bstrVal = StringToOleStr(rtl::FloatToStr(d));
    *dest = r;
    return S_OK;
  }
  // Decided before rounding, so 0.3 is true; rounding first would turn it into 0 and false.
  if (vt == VT_BOOL) return FromInteger(dest, d != 0 ? 1 : 0, vt);
  // NaN and the infinities have no integer value, and casting them to one is undefined.
  if (!std::isfinite(d)) return DISP_E_OVERFLOW;
  // In the default rounding mode a tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes
  // 4.
  double rounded = std::nearbyint(d);  // banker's rounding, as the conversion routines do
  // The limit lies just inside the 64-bit range of about 9.22e18, because casting a double beyond
  // that range is undefined.
  if (rounded < -9.2e18 || rounded > 9.2e18) return DISP_E_OVERFLOW;
  return FromInteger(dest, int64_t(rounded), vt);
}

}  // namespace

// Picks a conversion by the source type, with the special pairs ahead of the general ones, and
// collects the value in `result`. On a failure code `dest` keeps its old value. `dest` must be
// initialized, since it is cleared before the result is stored.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = S_OK;
  if (src->vt == vt) {
    hr = VariantCopy(&result, src);
  } else if (src->vt == VT_EMPTY) {
    // Empty becomes a null string, which reads as empty text. The other targets go through
    // FromInteger with 0, so numbers become 0 and a Boolean becomes False.
    if (vt == VT_BSTR) {
      result.vt = VT_BSTR;
      result.bstrVal = nullptr;
    } else if (vt == VT_EMPTY) {
    } else {
      hr = FromInteger(&result, 0, vt);
    }
  } else if (src->vt == VT_BOOL && vt == VT_BSTR) {
    // This case has to stand before the integer one, which would spell True as "-1".
    result.vt = VT_BSTR;
    result.bstrVal = StringToOleStr(src->boolVal ? "True" : "False");
  } else if (IsIntegerType(src->vt)) {
    hr = FromInteger(&result, IntegerOf(*src), vt);
  } else if (src->vt == VT_R4 || src->vt == VT_R8 || src->vt == VT_DATE) {
    // A date is held as a double, so it shares the path and the field of VT_R8.
    hr = FromDouble(&result, src->vt == VT_R4 ? double(src->fltVal) : src->dblVal, vt);
  } else if (src->vt == VT_BSTR) {
    std::string s = OleStrToString(src->bstrVal);
    if (vt == VT_BOOL) {
      if (rtl::SameText(s, "True")) {
        hr = FromInteger(&result, 1, vt);
      } else if (rtl::SameText(s, "False")) {
        hr = FromInteger(&result, 0, vt);
      } else {
        // Text other than the two words counts as a Boolean if it is a number: "2" is true through
        // the integer path, and "0.5" is true through the real one.
        int64_t n;
        double d;
        if (rtl::TryStrToInt64(s, n)) hr = FromInteger(&result, n, vt);
        else if (rtl::TryStrToFloat(s, d)) hr = FromDouble(&result, d, vt);
        else hr = DISP_E_TYPEMISMATCH;
      }
    } else if (vt == VT_R4 || vt == VT_R8 || vt == VT_DATE) {
      double d;
      hr = rtl::TryStrToFloat(s, d) ? FromDouble(&result, d, vt) : DISP_E_TYPEMISMATCH;
    } else {
      // There is no second try as a real number here, unlike the Boolean case: text that
      // TryStrToInt64 refuses is a type mismatch.
      int64_t n;
      hr = rtl::TryStrToInt64(s, n) ? FromInteger(&result, n, vt) : DISP_E_TYPEMISMATCH;
    }
  } else if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && (vt == VT_UNKNOWN || vt == VT_DISPATCH)) {
    IInterface* p = src->vt == VT_UNKNOWN ? src->punkVal : static_cast<IInterface*>(src->pdispVal);
    result.vt = vt;
    if (!p) {
      result.punkVal = nullptr;
    } else if (vt == VT_UNKNOWN) {
      // `result` needs a reference of its own here. In the branch below QueryInterface has already
      // added one, so no AddRef follows it.
      p->AddRef();
      result.punkVal = p;
    } else {
      void* d = nullptr;
      if (p->QueryInterface(IDispatch::IID, &d) != S_OK) {
        // No reference was obtained, so the tag goes back to empty and the cleanup below has
        // nothing to release.
        result.vt = VT_EMPTY;
        hr = DISP_E_TYPEMISMATCH;
      } else {
        result.pdispVal = static_cast<IDispatch*>(d);
      }
    }
  } else {
    hr = DISP_E_TYPEMISMATCH;
  }
  if (Failed(hr)) {
    VariantClear(&result);
    return hr;
  }
  // `src` may be the same variant as `dest`, so the old value is cleared only now, when `result`
  // owns everything it needs.
  VariantClear(dest);
  *dest = result;
  return S_OK;
}

namespace {
template <class F>
OleVariant Made(VARTYPE vt, F&& fill) {
  OleVariant r;
  fill(*r.put());
  // The tag is set after the value: if `fill` throws, as StringToOleStr can, the variant is not
  // marked as holding a string it never received.
  r.v().vt = vt;
  return r;
}
}  // namespace

OleVariant OleVariant::I4(int32_t v) { return Made(VT_I4, [&](VARIANT& x) { x.lVal = v; }); }
OleVariant OleVariant::I8(int64_t v) { return Made(VT_I8, [&](VARIANT& x) { x.llVal = v; }); }
OleVariant OleVariant::R8(double v) { return Made(VT_R8, [&](VARIANT& x) { x.dblVal = v; }); }
OleVariant OleVariant::Bool(bool v) { return Made(VT_BOOL, [&](VARIANT& x) { x.boolVal = ToVariantBool(v); }); }
OleVariant OleVariant::Str(std::string_view v) { return Made(VT_BSTR, [&](VARIANT& x) { x.bstrVal = StringToOleStr(v); }); }
OleVariant OleVariant::Dispatch(IDispatch* v) {
  OleVariant r;
  // The variant releases one reference when it is cleared, so it takes its own and the caller
  // keeps the one it had. A null pointer still gives a VT_DISPATCH variant, not an empty one.
  if (v) v->AddRef();
  r.F.vt = VT_DISPATCH;
  r.F.pdispVal = v;
  return r;
}
OleVariant OleVariant::Unknown(IInterface* v) {
  OleVariant r;
  if (v) v->AddRef();
  r.F.vt = VT_UNKNOWN;
  r.F.punkVal = v;
  return r;
}

namespace {
// Throws when the value does not convert. The result is a plain VARIANT without a destructor, so
// the caller must clear it if the target type owns memory.
VARIANT Converted(const VARIANT& v, VARTYPE vt) {
  VARIANT r;
  VariantInit(&r);
  HRESULT hr = VariantChangeType(&r, &v, vt);
  if (Failed(hr)) throw EOleSysError(OleErrorMessage(hr), hr);
  return r;
}
}  // namespace

// A numeric result owns nothing, so this reader and the next three can drop the temporary;
// AsString has to clear its own.
int32_t OleVariant::AsInteger() const { return Converted(F, VT_I4).lVal; }
int64_t OleVariant::AsInt64() const { return Converted(F, VT_I8).llVal; }
double OleVariant::AsDouble() const { return Converted(F, VT_R8).dblVal; }
bool OleVariant::AsBoolean() const { return Converted(F, VT_BOOL).boolVal != 0; }
std::string OleVariant::AsString() const {
  VARIANT r = Converted(F, VT_BSTR);
  std::string s = OleStrToString(r.bstrVal);
  VariantClear(&r);
  return s;
}

// ---------------------------------------------------------------------------
// SAFEARRAY

namespace {

// Answers 0 for a type that cannot be an element, which makes SafeArrayCreate refuse it. Records
// are not listed because their size comes from TRecordInfo.
uint32_t ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: return 4;
    case VT_R8: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_UNKNOWN: case VT_DISPATCH: return sizeof(IInterface*);
    default: return 0;
  }
}

uint64_t ElementCount(const SAFEARRAY* psa) {
  uint64_t n = 1;
  for (uint32_t d = 0; d < psa->cDims; ++d) n *= psa->rgsabound[d].cElements;
  return n;
}

// `p` is the address of the slot, not the value in it. A string or interface slot keeps its old
// pointer afterwards, so the caller must overwrite it or free the memory.
void ReleaseElement(VARTYPE vt, void* p) {
  switch (vt) {
    case VT_BSTR: SysFreeString(*static_cast<BSTR*>(p)); break;
    case VT_UNKNOWN: case VT_DISPATCH:
      if (IInterface* i = *static_cast<IInterface**>(p)) i->Release();
      break;
    case VT_VARIANT: VariantClear(static_cast<VARIANT*>(p)); break;
    default: break;
  }
}

// The element's address for its indexes (the first index varies fastest
// in memory, as the system lays arrays out); nil when out of bounds.
void* ElementAt(SAFEARRAY* psa, const int32_t* indices) {
  // With extents 3 and 4 and lower bounds of 0, the indexes (2, 1) give 2 * 1 + 1 * 3 = element 5.
  uint64_t offset = 0, stride = 1;
  for (uint32_t d = 0; d < psa->cDims; ++d) {
    const SAFEARRAYBOUND& b = psa->rgsabound[d];
    // Done in 64 bits, since a large index minus a negative lower bound can exceed 32 bits.
    int64_t i = int64_t(indices[d]) - b.lLbound;
    if (i < 0 || uint64_t(i) >= b.cElements) return nullptr;
    offset += uint64_t(i) * stride;
    stride *= b.cElements;
  }
  return static_cast<uint8_t*>(psa->pvData) + offset * psa->cbElements;
}

}  // namespace

// Answers null for an unsupported type, for no dimensions or more than 64, for null bounds, for
// too many elements and when memory runs out. A dimension with no elements is allowed.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds) {
  uint32_t size = ElementSize(vt);
  if (size == 0 || dims == 0 || dims > 64 || !bounds) return nullptr;
  uint64_t count = 1;
  for (uint32_t d = 0; d < dims; ++d) {
    count *= bounds[d].cElements;
    // Tested after each factor: a count of at most 2^31 times a 32-bit extent stays below 2^63, so
    // the product cannot wrap before the next test.
    if (count > (uint64_t(1) << 31)) return nullptr;
  }
  // The bounds close the descriptor, one per dimension, so its size depends on `dims`.
  size_t header = offsetof(SAFEARRAY, rgsabound) + sizeof(SAFEARRAYBOUND) * dims;
  auto* psa = static_cast<SAFEARRAY*>(std::calloc(1, header));
  if (!psa) return nullptr;
  psa->cDims = uint16_t(dims);
  psa->cbElements = size;
  psa->vt = vt;
  for (uint32_t d = 0; d < dims; ++d) psa->rgsabound[d] = bounds[d];
  // Zeroed memory makes unset strings and interfaces null, which lets a later put or destroy
  // release them without harm. At least one element is requested, because calloc may answer null
  // for a size of zero and that would look like a failure.
  psa->pvData = std::calloc(count ? count : 1, size);
  if (!psa->pvData) {
    std::free(psa);
    return nullptr;
  }
  if (vt == VT_VARIANT)
    for (uint64_t i = 0; i < count; ++i) VariantInit(static_cast<VARIANT*>(psa->pvData) + i);
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count) {
  SAFEARRAYBOUND b{count, lowerBound};
  return SafeArrayCreate(vt, 1, &b);
}

namespace {
// A record array keeps its record type just before its descriptor.
constexpr uint16_t FADF_RECORD = 0x0020;
// As wide as the strictest basic alignment, and at least a pointer, so the descriptor behind the
// prefix stays as well aligned as the block itself.
constexpr size_t RecordPrefix = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t) : sizeof(void*);
}  // namespace

// Only the address of `info` is kept, so the record type must outlive the array. The pointer
// returned lies RecordPrefix bytes into its block and has to be freed through SafeArrayDestroy,
// which steps back.
SAFEARRAY* SafeArrayCreateRecordVector(const TRecordInfo& info, int32_t lowerBound, uint32_t count) {
  if (info.Size == 0 || count > (uint32_t(1) << 31)) return nullptr;
  size_t header = offsetof(SAFEARRAY, rgsabound) + sizeof(SAFEARRAYBOUND);
  auto* base = static_cast<uint8_t*>(std::calloc(1, RecordPrefix + header));
  if (!base) return nullptr;
  *reinterpret_cast<const TRecordInfo**>(base) = &info;
  auto* psa = reinterpret_cast<SAFEARRAY*>(base + RecordPrefix);
  psa->cDims = 1;
  // This flag is the only sign that a prefix exists; both the lookup of the record type and the
  // final free depend on it.
  psa->fFeatures = FADF_RECORD;
  psa->cbElements = info.Size;
  psa->vt = VT_RECORD;
  psa->rgsabound[0] = {count, lowerBound};
  psa->pvData = std::calloc(count ? count : 1, info.Size);
  if (!psa->pvData) {
    std::free(base);
    return nullptr;
  }
  return psa;
}

const TRecordInfo* SafeArrayGetRecordInfo(const SAFEARRAY* psa) {
  // Without the flag the bytes before the descriptor do not belong to its block and must not be
  // read.
  if (!psa || !(psa->fFeatures & FADF_RECORD)) return nullptr;
  return *reinterpret_cast<const TRecordInfo* const*>(reinterpret_cast<const uint8_t*>(psa) - RecordPrefix);
}

// Releases the elements, then the data, then the descriptor. Null succeeds, and a locked array is
// refused and left whole, because someone still holds a pointer into its data.
HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  uint64_t n = ElementCount(psa);
  const TRecordInfo* record = SafeArrayGetRecordInfo(psa);
  for (uint64_t i = 0; i < n; ++i) {
    void* element = static_cast<uint8_t*>(psa->pvData) + i * psa->cbElements;
    if (record) {
      // A record type may come without a Clear function; its elements are then freed as plain
      // bytes.
      if (record->Clear) record->Clear(element);
    } else {
      ReleaseElement(psa->vt, element);
    }
  }
  std::free(psa->pvData);
  std::free(record ? reinterpret_cast<uint8_t*>(psa) - RecordPrefix : reinterpret_cast<uint8_t*>(psa));
  return S_OK;
}

uint32_t SafeArrayGetDim(const SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

HRESULT SafeArrayGetLBound(const SAFEARRAY* psa, uint32_t dim, int32_t* lbound) {
  if (!psa || !lbound) return E_INVALIDARG;
  // Dimensions are counted from 1 here, while `rgsabound` is indexed from 0.
  if (dim < 1 || dim > psa->cDims) return DISP_E_BADINDEX;
  *lbound = psa->rgsabound[dim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* psa, uint32_t dim, int32_t* ubound) {
  if (!psa || !ubound) return E_INVALIDARG;
  if (dim < 1 || dim > psa->cDims) return DISP_E_BADINDEX;
  // The upper bound is inclusive: 3 elements from 0 end at 2, and no elements from 0 give -1, so a
  // loop from lower to upper bound runs zero times. The sum is made in 64 bits because the count
  // is unsigned and the lower bound may be negative.
  const SAFEARRAYBOUND& b = psa->rgsabound[dim - 1];
  *ubound = int32_t(int64_t(b.lLbound) + int64_t(b.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayGetVartype(const SAFEARRAY* psa, VARTYPE* vt) {
  if (!psa || !vt) return E_INVALIDARG;
  *vt = psa->vt;
  return S_OK;
}

// Locks the array and answers its data; each success needs one SafeArrayUnaccessData. Failures set
// errno besides the result, because TDataAccess reports them as the last system error.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data) {
  if (!data) {
    errno = EINVAL;
    return E_INVALIDARG;
  }
  *data = nullptr;
  if (!psa) {
    errno = EINVAL;
    return E_INVALIDARG;
  }
  // Further locks are refused at 65535, since a count that wrapped to 0 would let SafeArrayDestroy
  // free data in use.
  if (psa->cLocks == 0xFFFF) {
    errno = EBUSY;
    return E_UNEXPECTED;
  }
  ++psa->cLocks;
  *data = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  // An unlock without a matching lock is reported and leaves the count at 0.
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

// What `value` means depends on the element type: the string or interface pointer itself for those
// types, otherwise the address of the VARIANT or of the number. Strings are copied and interfaces
// gain a reference, so the caller keeps its own. Null is accepted for a string or an interface and
// empties the slot.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const int32_t* indices, const void* value) {
  if (!psa || !indices) return E_INVALIDARG;
  void* p = ElementAt(psa, indices);
  if (!p) return DISP_E_BADINDEX;
  switch (psa->vt) {
    case VT_BSTR: {
      auto s = static_cast<const OLECHAR*>(value);
      // Copied before the old string is freed: a failed allocation leaves the element as it was,
      // and `value` may be the very string the slot holds.
      BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
      if (s && !copy) return E_OUTOFMEMORY;
      ReleaseElement(VT_BSTR, p);
      *static_cast<BSTR*>(p) = copy;
      return S_OK;
    }
    case VT_UNKNOWN: case VT_DISPATCH: {
      auto i = static_cast<IInterface*>(const_cast<void*>(value));
      // Added before the old reference is dropped; if the slot already holds this object, the
      // reverse order could destroy it.
      if (i) i->AddRef();
      ReleaseElement(psa->vt, p);
      *static_cast<IInterface**>(p) = i;
      return S_OK;
    }
    case VT_VARIANT:
      return VariantCopy(static_cast<VARIANT*>(p), static_cast<const VARIANT*>(value));
    default:
      if (!value) return E_INVALIDARG;
      std::memcpy(p, value, psa->cbElements);
      return S_OK;
  }
}

// `value` is the address of a variable of the element type. It is overwritten without being
// released, and the caller then owns the string copy, reference or variant placed there.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const int32_t* indices, void* value) {
  if (!psa || !indices || !value) return E_INVALIDARG;
  void* p = ElementAt(psa, indices);
  if (!p) return DISP_E_BADINDEX;
  switch (psa->vt) {
    case VT_BSTR: {
      BSTR s = *static_cast<BSTR*>(p);
      BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
      if (s && !copy) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(value) = copy;
      return S_OK;
    }
    case VT_UNKNOWN: case VT_DISPATCH: {
      IInterface* i = *static_cast<IInterface**>(p);
      if (i) i->AddRef();
      *static_cast<IInterface**>(value) = i;
      return S_OK;
    }
    case VT_VARIANT:
      // The caller's variable may be uninitialized, and VariantCopy clears its target first, so it
      // would otherwise act on a random tag.
      VariantInit(static_cast<VARIANT*>(value));
      return VariantCopy(static_cast<VARIANT*>(value), static_cast<VARIANT*>(p));
    default:
      std::memcpy(value, p, psa->cbElements);
      return S_OK;
  }
}

// ---------------------------------------------------------------------------
// Lists across the boundary

namespace {

// Checks the array is a list of the element types given; answers its count.
uint32_t CheckedVector(SAFEARRAY* psa, std::initializer_list<VARTYPE> types, const char* what) {
  // A null array counts as having 0 dimensions and is refused here, which is why the callers that
  // accept null return before this check.
  if (SafeArrayGetDim(psa) != 1)
    throw EOleSysError(rtl::Format("The array passed for %s has %d dimensions, not one",
                                   {what, int(SafeArrayGetDim(psa))}),
                       DISP_E_TYPEMISMATCH);
  VARTYPE vt = VT_EMPTY;
  OleCheck(SafeArrayGetVartype(psa, &vt));
  bool ok = false;
  for (VARTYPE t : types) ok = ok || t == vt;
  if (!ok)
    throw EOleSysError(rtl::Format("The array passed for %s holds elements of type %d", {what, int(vt)}),
                       DISP_E_TYPEMISMATCH);
  int32_t lbound = 0;
  OleCheck(SafeArrayGetLBound(psa, 1, &lbound));
  // Callers read the data from position 0 up to the count, so the list has to be numbered the same
  // way.
  if (lbound != 0)
    throw EOleSysError(rtl::Format("The array passed for %s starts at %d, not 0", {what, int(lbound)}),
                       DISP_E_BADINDEX);
  return psa->rgsabound[0].cElements;
}

// Accesses the data for its lifetime; a failed access raises the last system error.
class TDataAccess {
public:
  explicit TDataAccess(SAFEARRAY* psa) : FArray(psa) {
    // When this throws, the destructor does not run, so no unlock is made for a lock that was not
    // obtained.
    if (Failed(SafeArrayAccessData(psa, &FData))) rtl::RaiseLastOSError();
  }
  ~TDataAccess() { SafeArrayUnaccessData(FArray); }
  TDataAccess(const TDataAccess&) = delete;
  TDataAccess& operator=(const TDataAccess&) = delete;
  template <class T>
  T* Data() const {
    // The cast is unchecked; T has to fit the element types that CheckedVector let through.
    return static_cast<T*>(FData);
  }

private:
  SAFEARRAY* FArray;
  void* FData = nullptr;
};

}  // namespace

std::vector<std::string> SafeArrayToStrings(SAFEARRAY* psa) {
  std::vector<std::string> r;
  if (!psa) return r;
  uint32_t n = CheckedVector(psa, {VT_BSTR}, "a list of strings");
  // Declared after the check, so a refused array is not locked, and unlocked on leaving even when
  // a conversion throws.
  TDataAccess data(psa);
  r.reserve(n);
  for (uint32_t i = 0; i < n; ++i) r.push_back(OleStrToString(data.Data<BSTR>()[i]));
  return r;
}

// The new array is filled completely before `*out` is touched, so an exception while filling
// leaves the caller's array in place. `*out` must be null or an owned array on entry.
void StringsToSafeArray(const std::vector<std::string>& strings, SAFEARRAY** out) {
  if (!out) throw EOleSysError(OleErrorMessage(E_POINTER), E_POINTER);
  TSafeArrayHolder fresh(SafeArrayCreateVector(VT_BSTR, 0, uint32_t(strings.size())));
  if (!fresh.get()) throw EOleSysError(OleErrorMessage(E_OUTOFMEMORY), E_OUTOFMEMORY);
  for (uint32_t i = 0; i < strings.size(); ++i) {
    int32_t index = int32_t(i);
    WideString w(strings[i]);
    // The element receives its own copy, so `w` can release its string after each round.
    OleCheck(SafeArrayPutElement(fresh.get(), &index, w.c_bstr()));
  }
  SafeArrayDestroy(*out);
  *out = fresh.Detach();
}

// The text ends at the first zero or at the end of the array, so no terminator is required: the
// elements a, b, 0, c give "ab".
std::string TextArrayToString(SAFEARRAY* psa) {
  if (!psa) return {};
  uint32_t n = CheckedVector(psa, {VT_UI2, VT_I2}, "a text");
  TDataAccess data(psa);
  const OLECHAR* chars = data.Data<OLECHAR>();
  uint32_t len = 0;
  while (len < n && chars[len] != 0) ++len;
  return rtl::Utf16ToUtf8(std::u16string_view(chars, len));
}

// Adds no terminator, so "abc" becomes 3 elements and empty text an array of none, not null. The
// caller owns the result.
SAFEARRAY* StringToTextArray(std::string_view s) {
  std::u16string w = rtl::Utf8ToUtf16(s);
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UI2, 0, uint32_t(w.size()));
  if (!psa) throw EOleSysError(OleErrorMessage(E_OUTOFMEMORY), E_OUTOFMEMORY);
  if (!w.empty()) std::memcpy(psa->pvData, w.data(), w.size() * sizeof(OLECHAR));
  return psa;
}

std::vector<IPtr<IInterface>> SafeArrayToInterfaces(SAFEARRAY* psa) {
  std::vector<IPtr<IInterface>> r;
  if (!psa) return r;
  uint32_t n = CheckedVector(psa, {VT_UNKNOWN, VT_DISPATCH}, "a list of objects");
  TDataAccess data(psa);
  r.reserve(n);
  // The IPtr made here adds a reference, so the list stays valid after the array is destroyed.
  // Null elements are kept as empty pointers, so positions match the array.
  for (uint32_t i = 0; i < n; ++i) r.emplace_back(data.Data<IInterface*>()[i]);
  return r;
}

// `vt` only labels the elements and no query is made, so items passed with VT_DISPATCH must
// already be dispatch pointers. The array holds its own references.
SAFEARRAY* InterfacesToSafeArray(const std::vector<IInterface*>& items, VARTYPE vt) {
  TSafeArrayHolder fresh(SafeArrayCreateVector(vt, 0, uint32_t(items.size())));
  if (!fresh.get()) throw EOleSysError(OleErrorMessage(E_OUTOFMEMORY), E_OUTOFMEMORY);
  for (uint32_t i = 0; i < items.size(); ++i) {
    int32_t index = int32_t(i);
    OleCheck(SafeArrayPutElement(fresh.get(), &index, items[i]));
  }
  return fresh.Detach();
}

}  // namespace com
