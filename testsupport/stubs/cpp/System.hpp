// Compile-check stand-in for the runtime's core header: just enough
// declarations, and macros for the dialect's keywords, for g++ -fsyntax-only
// to check generated proxies. Nothing here runs.
#pragma once
#include <string>
#include <vector>
#include <type_traits>

// Dialect keywords that have no meaning for the check.
#define __fastcall
#define __published public
#define __interface struct
#define __declspec(x)
#define INTERFACE_UUID(x)
#define STDMETHODCALLTYPE
#define __int64 long long

typedef long HRESULT;
typedef unsigned long ULONG;
struct GUID { unsigned long D1; unsigned short D2, D3; unsigned char D4[8]; };
#define S_OK ((HRESULT)0)
#define E_NOINTERFACE ((HRESULT)0x80004002L)

struct TTypeInfo { const char* Name; };
typedef TTypeInfo* PTypeInfo;

class TObject {
public:
  virtual ~TObject() {}
};
class TMetaClass {};

// __classid refuses an abstract class, so an implementation class that
// misses an interface method fails the check.
template <class T> TMetaClass* __stub_classid() {
  static_assert(!std::is_abstract<T>::value, "class registered while abstract");
  static TMetaClass m; return &m;
}
template <class T> PTypeInfo __stub_typeinfo() { static TTypeInfo t{""}; return &t; }
#define __classid(T) __stub_classid<T>()
#define __typeinfo(T) __stub_typeinfo<T>()
#define __orvanertti(T) __stub_typeinfo<T>()

class AnsiString {
public:
  AnsiString() {}
  AnsiString(const char* s) : FData(s ? s : "") {}
  AnsiString& operator=(const char* s) { FData = s ? s : ""; return *this; }
  bool operator==(const char* s) const { return FData == (s ? s : ""); }
  bool operator!=(const char* s) const { return !(*this == s); }
  const char* c_str() const { return FData.c_str(); }
private:
  std::string FData;
};
class UnicodeString {
public:
  UnicodeString() {}
  UnicodeString(const char* s) : FData(s ? s : "") {}
  UnicodeString(const wchar_t*) {}
  bool operator==(const char* s) const { return FData == (s ? s : ""); }
private:
  std::string FData;
};
typedef UnicodeString WideString;
typedef unsigned char Byte;
typedef double TDateTime;
typedef wchar_t WideChar;

template <class T>
class DynamicArray {
public:
  int Length = 0;
  int get_length() const { return Length; }
  void set_length(int n) { FItems.resize(n > 0 ? n : 0); Length = static_cast<int>(FItems.size()); }
  T& operator[](int i) { return FItems[i]; }
  const T& operator[](int i) const { return FItems[i]; }
private:
  std::vector<T> FItems;
};

class TInterfacedObject : public TObject {
public:
  ULONG _AddRef() { return 1; }
  ULONG _Release() { return 1; }
  bool GetInterface(const GUID&, void**) { return false; }
};

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& IID, void** Obj) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
  virtual ~IUnknown() {}
};
struct IInvokable : public IUnknown {};

template <class T>
class OrvaneInterface {
public:
  OrvaneInterface() : FIntf(0) {}
  T* operator->() const { return FIntf; }
  bool operator!() const { return FIntf == 0; }
  operator bool() const { return FIntf != 0; }
  T* FIntf;
};
