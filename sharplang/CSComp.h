// The interfaces of the C# compiler library (cscomp.dll) as the host side
// sees them, and the library's loading.
//
// The library implements every interface here except ICSCompilerHost and
// ICSSourceText, which the host side implements. Every operation answers an
// HRESULT; strings cross as NUL-terminated UTF-16, and a string or object an
// operation answers through a pointer stays valid while the object that
// answered it lives. Only the operations the host side calls are listed;
// the interfaces it passes along untouched are declared for their identity.
#pragma once
#include <cstdint>
#include <string>
#include "platform/com/Interfaces.h"

namespace sharplang {

using com::HRESULT;
using WCHAR = char16_t;
using LPCWSTR = const WCHAR*;

enum ErrorKind : int32_t { Error_Fatal = 0, Error_Error = 1, Error_Warning = 2 };
enum ErrorCategory : int32_t { EC_TokenizationError = 0, EC_TopLevelParseError = 1, EC_MethodParseError = 2,
                               EC_CompileError = 3 };
enum ParseTreeScope : int32_t { PTS_Type = 0, PTS_Member = 1, PTS_Statement = 2, PTS_NamespaceBody = 3 };

// A source position: 0-based line and character.
struct TPosData {
  int32_t Line = 0;
  int32_t Character = 0;
  friend bool operator==(const TPosData&, const TPosData&) = default;
};
// The packed form: the line in the upper 21 bits, the character in the low 11.
TPosData TPosDataOf(uint32_t packed);
uint32_t PosDataOf(const TPosData& pos);

struct ICSCompiler;
struct ICSSourceModule;
struct ICSNameTable;
struct ICSInputSet;
struct ICSCompileProgress;

struct ICSError : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A01}");
  virtual HRESULT GetErrorInfo(int32_t* id, ErrorKind* kind, LPCWSTR* text) = 0;
  virtual HRESULT GetLocationCount(int32_t* count) = 0;
  virtual HRESULT GetLocationAt(int32_t index, LPCWSTR* fileName, TPosData* start, TPosData* end) = 0;
};

struct ICSErrorContainer : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A02}");
  virtual HRESULT GetContainerInfo(ErrorCategory* category, uint32_t* cookie) = 0;
  virtual HRESULT GetErrorCount(int32_t* warnings, int32_t* errors, int32_t* fatals, int32_t* total) = 0;
  virtual HRESULT GetErrorAt(int32_t index, ICSError** error) = 0;
};

// The text of one source file, handed to the compiler by the host side.
struct ICSSourceText : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{E3783F08-E098-11D2-B554-00C04F68D4DB}");
  virtual HRESULT GetText(LPCWSTR* text, TPosData* end) = 0;
  virtual HRESULT GetName(LPCWSTR* name) = 0;
};

// What the compiler calls back on the host side.
struct ICSCompilerHost : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{D2686AF8-E098-11D2-B554-00C04F68D4DB}");
  virtual HRESULT ReportErrors(ICSErrorContainer* errors) = 0;
  virtual HRESULT GetSourceModule(LPCWSTR fileName, ICSSourceModule** module) = 0;
  virtual HRESULT OnConfigChange(int32_t option, LPCWSTR value) = 0;
  virtual HRESULT OnCompilerCrash(uint32_t code, const void* address) = 0;
};

struct ICSCommandLineCompilerHost : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A03}");
};
struct ICSInteriorTree : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A04}");
};
struct ICSSourceData : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A05}");
};
struct ICSSourceModuleEvents : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A06}");
};
struct ICSSourceModule : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A07}");
  virtual HRESULT GetSourceText(ICSSourceText** text) = 0;
};
struct ICSNameTable : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A08}");
};
struct ICSLexer : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A09}");
};
struct ICSParser : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A0A}");
};

struct ICSCompilerConfig : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A0B}");
  virtual HRESULT GetOptionCount(int32_t* count) = 0;
  virtual HRESULT GetCompiler(ICSCompiler** compiler) = 0;
};

struct ICSInputSet : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A0C}");
  virtual HRESULT SetOutputFileType(int32_t value) = 0;
  virtual HRESULT SetMainClassSearch(int32_t value) = 0;
  virtual HRESULT AddSourceFile(LPCWSTR fileName) = 0;
};

struct ICSCompileProgress : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A0D}");
};

struct ICSCompiler : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{C7559EF8-E098-11D2-B554-00C04F68D4DB}");
  virtual HRESULT CreateSourceModule(ICSSourceText* text, ICSSourceModule** module) = 0;
  virtual HRESULT GetConfiguration(ICSCompilerConfig** config) = 0;
  virtual HRESULT CreateInputSet(ICSInputSet** inputSet) = 0;
  virtual HRESULT Compile(ICSCompileProgress* progress) = 0;
  virtual HRESULT Shutdown() = 0;
};

struct ICSCompilerFactory : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{694DD9B6-B865-4C5B-AD85-86356E9C88DC}");
  virtual HRESULT CreateCompiler(uint32_t flags, ICSCompilerHost* host, ICSNameTable* nameTable,
                                 ICSCompiler** compiler) = 0;
};

struct ICSharpProjectSite : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2B9BB2F6-2C7E-4E7A-9D6C-5C0D1E3B7A0E}");
};

// The library's one export: a new factory (with a reference) in *factory.
using TCreateCompilerFactory = HRESULT (*)(ICSCompilerFactory** factory);
inline constexpr const char* CreateCompilerFactoryName = "CreateCompilerFactory";

// Loads the library at that path (an absolute one only: a bare or relative
// name could load a library planted in the current folder), calls its
// export and has the factory create a compiler over the host. None when the
// path, the library, the export, the factory or the compiler is missing.
// The library stays loaded.
com::IPtr<ICSCompiler> GetCompilerFrom(const std::string& libraryPath, ICSCompilerHost* host);

}  // namespace sharplang
