// The managed Pascal personality's compiler as the host sees it: ICompiler
// and the wider ICompilerEx over the one TPasDotNetCompiler it owns. Each
// library call it makes itself runs under the host's compiler lock, except
// code insight, which runs inside the file-cache bracket. Before a compile
// may interrupt a background compile it asks the user and waits for that
// compile to end, letting messages from other threads through. It registers
// the personality's MSBuild compile routine ("OCCIL") while it lives.
#pragma once
#include <memory>
#include "ovmanaged/PasDotNetComIntf.h"

namespace ovmanaged {

// A symbol file that could not be read.
class EReadingSymbols : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

inline constexpr const char* MSBuildCompileId = "OCCIL";

class TCompilerAdapter : public com::TInterfaced<host::ICompilerEx> {
public:
  TCompilerAdapter();
  ~TCompilerAdapter() override;

  // The compiler it drives; nullptr once the personality freed it.
  TPasDotNetCompiler* Compiler() const { return FCompiler.get(); }
  // Frees the compiler early (the personality is unregistered).
  void FreeCompiler() { FCompiler.reset(); }
  bool CachesStale = false;

  // The MSBuild compile routine.
  bool MSBuildCompile(const std::string& first, const std::string& second, bool flag);

  // ICompiler
  bool CheckBackgroundCompile() override;
  void Clear() override;
  void ClearUnitCache() override;
  void ClearPackageCache() override;
  void ClearErrors() override;
  bool Compile(const std::string& fileName, host::ICustomProject* project, host::TCompileMode mode,
               bool showProgress, bool clearMessages, host::TCompileDoneProc done) override;
  bool CompileAndResetCaches(const std::string& fileName, host::ICustomProject* project, host::TCompileMode mode,
                             bool showProgress, bool clearMessages, host::TCompileDoneProc done) override;
  void CopyCompOptions(host::TCompilerOptions& options, dotnet::TCompOptions& record, host::TCompileMode mode,
                       host::ICustomProject* project) override;
  void DisableBackgroundCompiling() override;
  void EnableBackgroundCompiling() override;
  bool IsCompiling() override;
  int GetErrorCount(int kind) override;
  std::string GetCompiledName() override;
  int GetLibraryFlag() override;
  com::IPtr<host::ICustomProject> GetProject() override;
  host::TSymbol GetUnitSymbol(const std::string& unitName, host::TCompilerOptions& options) override;
  host::TSymbol GetActiveUnitSymbol(const std::string& unitName) override;
  int GetCompResult() override;
  double GetFloatValue() override { return 0.0; }
  void IncErrorCount(int kind) override;
  bool IsCompileSource(const std::string& fileName) override;
  void LoadCompState(const std::string& fileName, const std::string& compiledName) override;
  void SaveCompState(const std::string& fileName) override;
  int NewCompState() override;
  void SetCompState(int state) override;
  void ClearCompState(int state) override;
  void ClearAllStates() override;
  void ReservedA() override {}
  bool ShouldCompile(const std::string& fileName, host::ICustomProject* project) override;
  void GetSrcLines(const host::TSourcePos& position, host::TSrcLineProc proc, void* data) override;
  int GetFileCount() override;
  int GetFileIndex(const std::string& fileName) override;
  void GetFileName(int index, std::string& name) override;
  void Lock() override;
  void UnLock() override;
  void ReservedB() override {}

  // ICompilerEx
  void GetPackagesUsed(rtl::TStrings& list) override;
  int GetCallingConvention(host::TSymbol symbol) override;
  void GetDefaultValue(host::TSymbol symbol, intptr_t second, std::string& text) override;
  void Kibitz(const dotnet::TCompOptions& options, const std::vector<host::TUnitFileName>& units,
              const std::string& source, int line, int column, int flag, host::TKibitzResult& result) override;
  int KibitzGetValidSymbols(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  int KibitzGetOverloads(intptr_t a, intptr_t b, intptr_t c) override;
  int GetObjectType(host::TSymbol symbol, uint16_t flags) override;
  int GetSymbolFlags(host::TSymbol symbol) override;
  int GetSymbols(intptr_t a, intptr_t b, intptr_t c) override;
  void GetSymbolText(host::TSymbol symbol, std::string& text, uint16_t flags) override;
  void GetSymbolDocumentation(host::TSymbol symbol, std::string& text) override;
  std::string GetSymbolPath(host::TSymbol symbol) override;
  host::TSymbol GetTypeSymbol(host::TSymbol symbol) override;
  int FindDeclaration(intptr_t a, intptr_t b, intptr_t c) override;
  host::TSymbol FindSymbol(const std::string& name, host::TSymbol symbol, uint16_t flags) override;
  int FindSymSource(const std::string& name, const host::TSourcePos& position) override;
  int GetOverloads(intptr_t a, intptr_t b, intptr_t c) override;
  int GetReferences(intptr_t a, intptr_t b) override;
  int GetImplementedInterfaces(host::TSymbol symbol, host::TSymbol* table) override;
  int GetSymbolNameOffset() override;
  host::TSymbol GetAncestor(host::TSymbol symbol) override;

private:
  // The compiler; raises when the personality freed it already.
  TPasDotNetCompiler& Comp();
  std::unique_ptr<TPasDotNetCompiler> FCompiler;
};

}  // namespace ovmanaged
