// Automation types of the COM boundary: BSTR strings, COM Booleans,
// VARIANTs and SAFEARRAYs, with the conversions our code uses on them.
//
// Both sides of every contract are ours, so the layouts are our own; what
// matters is the ownership: a BSTR is freed with SysFreeString, a VARIANT
// cleared with VariantClear and a SAFEARRAY destroyed with SafeArrayDestroy,
// whichever side made it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/com/ComObj.h"
#include "platform/com/Interfaces.h"

namespace com {

struct IDispatch;

// ---------------------------------------------------------------------------
// BSTR: UTF-16, length-prefixed, NUL-terminated; nil is the empty string.

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* s);
BSTR SysAllocStringLen(const OLECHAR* s, uint32_t len);
void SysFreeString(BSTR s);
// The number of characters (0 for nil).
uint32_t SysStringLen(const OLECHAR* s);

// UTF-8 text as a new BSTR (the caller frees it), and back.
BSTR StringToOleStr(std::string_view s);
std::string OleStrToString(const OLECHAR* s);

// Holds one BSTR: what a host string is on our side of the boundary.
class WideString {
public:
  WideString() = default;
  WideString(std::string_view s) : F(StringToOleStr(s)) {}
  WideString(const char* s) : WideString(std::string_view(s)) {}
  WideString(const WideString& o) : F(o.F ? SysAllocStringLen(o.F, SysStringLen(o.F)) : nullptr) {}
  WideString(WideString&& o) noexcept : F(o.F) { o.F = nullptr; }
  WideString& operator=(WideString o) noexcept {
    std::swap(F, o.F);
    return *this;
  }
  ~WideString() { SysFreeString(F); }
  // Takes over a BSTR the caller owned.
  static WideString Attach(BSTR s) {
    WideString w;
    w.F = s;
    return w;
  }
  BSTR Detach() { return std::exchange(F, nullptr); }
  // The value to pass in.
  BSTR c_bstr() const { return F; }
  // For an out-parameter: the old value is freed first, so every out-string
  // is clear before the call.
  BSTR* put() {
    SysFreeString(F);
    F = nullptr;
    return &F;
  }
  std::string str() const { return OleStrToString(F); }
  uint32_t Length() const { return SysStringLen(F); }
  bool IsEmpty() const { return Length() == 0; }

private:
  BSTR F = nullptr;
};

// Fills an out-parameter with a copy of the text (the callee's side).
void SetOutString(BSTR* out, std::string_view s);
// Clears an out-parameter the callee answers nothing into.
void ClearOutString(BSTR* out);

// ---------------------------------------------------------------------------
// COM Booleans: -1 true, 0 false; any non-zero value reads as true.

using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
constexpr VARIANT_BOOL ToVariantBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
constexpr bool FromVariantBool(VARIANT_BOOL b) { return b != 0; }

// ---------------------------------------------------------------------------
// VARIANT

using VARTYPE = uint16_t;
enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_RECORD = 36,
};

struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1, wReserved2, wReserved3;
  union {
    int8_t cVal;
    uint8_t bVal;
    int16_t iVal;
    uint16_t uiVal;
    int32_t lVal;
    uint32_t ulVal;
    int64_t llVal;
    uint64_t ullVal;
    float fltVal;
    double dblVal;
    double date;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IInterface* punkVal;
    IDispatch* pdispVal;
  };
};
static_assert(sizeof(VARIANT) == 16, "a VARIANT is the 16-byte value the contract passes");

void VariantInit(VARIANT* v);
// Frees what the variant holds and makes it empty.
HRESULT VariantClear(VARIANT* v);
// dest is cleared first; strings are copied and interfaces get a reference.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts between the empty, Boolean, integer, float and string types
// (strings parse as the class library's StrToInt/StrToFloat do, Booleans
// as "True"/"False" or numbers). DISP_E_TYPEMISMATCH when there is no
// conversion, DISP_E_OVERFLOW when the value does not fit.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE vt);

constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);

// Holds one VARIANT (the class library's OleVariant).
class OleVariant {
public:
  OleVariant() { VariantInit(&F); }
  OleVariant(const OleVariant& o) : OleVariant() { VariantCopy(&F, &o.F); }
  OleVariant(OleVariant&& o) noexcept : F(o.F) { VariantInit(&o.F); }
  OleVariant& operator=(OleVariant o) noexcept {
    std::swap(F, o.F);
    return *this;
  }
  ~OleVariant() { VariantClear(&F); }
  explicit OleVariant(const VARIANT& v) : OleVariant() { VariantCopy(&F, &v); }

  static OleVariant I4(int32_t v);
  static OleVariant I8(int64_t v);
  static OleVariant R8(double v);
  static OleVariant Bool(bool v);
  static OleVariant Str(std::string_view v);
  // A dispatch variant over the object (VT_DISPATCH, with a reference).
  static OleVariant Dispatch(IDispatch* v);
  static OleVariant Unknown(IInterface* v);

  VARTYPE Type() const { return F.vt; }
  bool IsEmpty() const { return F.vt == VT_EMPTY; }
  // Converted values; raise EOleSysError when the value has no such form.
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  bool AsBoolean() const;
  std::string AsString() const;

  const VARIANT& v() const { return F; }
  VARIANT& v() { return F; }
  // For an out-parameter: cleared first.
  VARIANT* put() {
    VariantClear(&F);
    return &F;
  }

private:
  VARIANT F;
};

// ---------------------------------------------------------------------------
// SAFEARRAY

struct SAFEARRAYBOUND {
  uint32_t cElements;
  int32_t lLbound;
};

struct SAFEARRAY {
  uint16_t cDims;
  uint16_t fFeatures;
  uint32_t cbElements;
  uint32_t cLocks;
  VARTYPE vt;     // the element type
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];  // cDims of them
};

// The element types an array may hold: VT_UI1, VT_I2, VT_UI2, VT_I4, VT_R8,
// VT_BOOL, VT_BSTR, VT_VARIANT, VT_UNKNOWN, VT_DISPATCH; nil for others.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count);
// Frees the elements (strings, references, variants) and the array;
// DISP_E_ARRAYISLOCKED while its data is accessed.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
uint32_t SafeArrayGetDim(const SAFEARRAY* psa);
HRESULT SafeArrayGetLBound(const SAFEARRAY* psa, uint32_t dim, int32_t* lbound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* psa, uint32_t dim, int32_t* ubound);
HRESULT SafeArrayGetVartype(const SAFEARRAY* psa, VARTYPE* vt);
// Locks the array and answers its data. On failure the last system error
// (errno) tells why.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// One element by its indexes (one per dimension); strings are copied,
// interfaces referenced, variants copied, both ways.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const int32_t* indices, const void* value);
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const int32_t* indices, void* value);

// The marshalling of lists across the boundary. Reading checks first that
// the array has one dimension, lower bound 0 and the element type expected,
// and raises EOleSysError (DISP_E_TYPEMISMATCH, DISP_E_BADINDEX) otherwise;
// the data is accessed and released around the copy, also when it fails,
// and a failed access raises the last system error. A nil array reads as
// empty.
std::vector<std::string> SafeArrayToStrings(SAFEARRAY* psa);
// A new one-dimensional array of BSTR, lower bound 0, replacing (and
// destroying) what *out held; on a failure while filling the new array is
// destroyed and the failure passes on, *out untouched.
void StringsToSafeArray(const std::vector<std::string>& strings, SAFEARRAY** out);
// A text array: 16-bit characters (VT_UI2 or VT_I2) read as one string up to
// the element count or the first NUL; nil or empty gives "".
std::string TextArrayToString(SAFEARRAY* psa);
SAFEARRAY* StringToTextArray(std::string_view s);
// An array of interfaces (VT_UNKNOWN or VT_DISPATCH), each as held.
std::vector<IPtr<IInterface>> SafeArrayToInterfaces(SAFEARRAY* psa);
SAFEARRAY* InterfacesToSafeArray(const std::vector<IInterface*>& items, VARTYPE vt = VT_UNKNOWN);

// Arrays of records: the record type tells the element size and how one
// record's fields (its strings) are freed when the array is destroyed.
struct TRecordInfo {
  uint32_t Size;
  void (*Clear)(void* record);
};
// A one-dimensional array of zeroed records (VT_RECORD); nil for a zero size.
SAFEARRAY* SafeArrayCreateRecordVector(const TRecordInfo& info, int32_t lowerBound, uint32_t count);
// The record type of a record array, or nil.
const TRecordInfo* SafeArrayGetRecordInfo(const SAFEARRAY* psa);

// Destroys the array when the holder goes.
class TSafeArrayHolder {
public:
  TSafeArrayHolder() = default;
  explicit TSafeArrayHolder(SAFEARRAY* psa) : F(psa) {}
  ~TSafeArrayHolder() { SafeArrayDestroy(F); }
  TSafeArrayHolder(const TSafeArrayHolder&) = delete;
  TSafeArrayHolder& operator=(const TSafeArrayHolder&) = delete;
  SAFEARRAY* get() const { return F; }
  SAFEARRAY** put() {
    SafeArrayDestroy(F);
    F = nullptr;
    return &F;
  }
  SAFEARRAY* Detach() { return std::exchange(F, nullptr); }

private:
  SAFEARRAY* F = nullptr;
};

}  // namespace com
