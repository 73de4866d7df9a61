// The in-process compile of C# files through the C# compiler library
// (CSComp.h). Nothing in the suite calls it; it is there for the host and
// other packages. The compiler's messages go to the message view.
#pragma once
#include <string>
#include <vector>
#include "sharplang/CSComp.h"

namespace sharplang {

// The host side the compiler calls back: errors and notices go to the
// message view, source modules are made over the files' texts.
class TCsCompilerHost : public com::TInterfaced<ICSCompilerHost> {
public:
  void SetCompiler(ICSCompiler* compiler) { FCompiler = compiler; }
  ICSCompiler* Compiler() const { return FCompiler.get(); }

  HRESULT ReportErrors(ICSErrorContainer* errors) override;
  HRESULT GetSourceModule(LPCWSTR fileName, ICSSourceModule** module) override;
  HRESULT OnConfigChange(int32_t option, LPCWSTR value) override;
  HRESULT OnCompilerCrash(uint32_t code, const void* address) override;

private:
  com::IPtr<ICSCompiler> FCompiler;
};

// One source file's text, read on the first request and kept while the
// object lives (the compiler holds the pointer it was given).
class TSourceText : public com::TInterfaced<ICSSourceText> {
public:
  explicit TSourceText(std::u16string fileName) : FFileName(std::move(fileName)) {}
  HRESULT GetText(LPCWSTR* text, TPosData* end) override;
  HRESULT GetName(LPCWSTR* name) override;

private:
  std::u16string FFileName;
  std::u16string FText;
  bool FRead = false;
};

// Where the compiler library is: the "CSharpCompiler"/"Location" setting
// when that file exists; else the first folder of PATH holding
// "cscomp.dll" (stored as the setting); else what the user enters in the
// find-compiler dialog (stored too). Empty when the user cancels: nothing
// is loaded then.
std::string LocateCompilerLibrary();

// Compiles the files in process; true when the compiler answered success.
// False, without messages, when the library, its export, the factory, the
// compiler, its configuration or the input set is missing. `name` is not used.
bool Compile(const std::string& name, const std::vector<std::string>& files);

}  // namespace sharplang
