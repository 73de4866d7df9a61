// The personality of a .NET language compiled by an outside compiler (C#,
// Visual Basic): the trait object answering the host's seven questions about
// the language, the compiler trait with its stub compiler (the build goes
// through the language's build tool, not through a compiler object), the
// registration of both with the host's personality services, and the
// start-up component that finishes the registration once the main form
// exists.
#pragma once
#include <array>
#include <functional>
#include <string>
#include "dotnetlang/LangInfo.h"
#include "platform/host/Compiler.h"
#include "platform/host/PersonalityTraits.h"
#include "platform/vcl/Controls.h"

namespace dotnetlang {

// The seven traits of a language, answered by one object.
class TLangPersonalityTraits
    : public com::TInterfaced<host::IPersonalityInfoTrait, host::IBlockCommentTrait, host::ICodeDomProviderSwitches,
                              host::IProjectLanguageTrait, host::IDebuggerLanguageTrait, host::IDebuggerTrait,
                              host::IEditorCharSetTrait> {
public:
  explicit TLangPersonalityTraits(const TLanguageInfo& info) : Info(info) {}
  const TLanguageInfo& Info;

  // IPersonalityInfoTrait
  int GetPersonalityKind() override { return 0; }
  host::HICON GetPersonalityBitmap() override;
  std::string GetDisplayName() override { return Info.DisplayName; }
  // IBlockCommentTrait
  void BlockComment(com::IInterface* view) override;
  // ICodeDomProviderSwitches
  std::string GetCodeProvider(host::IOTAProject*) override { return Info.CodeProvider; }
  std::string GetSourceExtension() override { return Info.SourceExt; }
  bool GetGenerateProxies() override { return false; }
  std::string GetCompilerCommandTemplate() override;
  // IProjectLanguageTrait
  std::string GetLanguageName() override { return ""; }
  std::string GetProjectTemplate(const std::string&) override { return ""; }
  bool IsLanguageProject(com::IInterface* project) override { return IsOwnProject(project); }
  bool GetSupportsProjects() override { return true; }
  std::string GetUnitTemplate() override { return ""; }
  std::string GetFormTemplate() override { return ""; }
  std::string GetItemTemplate(const std::string&) override { return ""; }
  bool IsLanguageModuleProject(com::IInterface* project) override { return IsOwnProject(project); }
  bool GetSupportsModules() override { return true; }
  int GetProjectImageIndex() override { return 0; }
  int GetModuleImageIndex() override { return 0; }
  void ProjectCreated(com::IInterface*) override {}
  // IDebuggerLanguageTrait
  int GetLanguageKind() override { return 1; }
  int GetLanguageExceptionCount() override { return 3; }
  bool GetLanguageException(int index, host::TLanguageException& exception) override;
  std::string GetDebugOutputDirs(com::IInterface*) override { return ""; }
  std::string GetSourceFileName(const std::string&) override { return ""; }
  std::string GetDebugFileFilter() override { return Info.SourceFilter; }
  // IDebuggerTrait
  std::string GetDebuggerId() override { return DebuggerId; }
  // IEditorCharSetTrait
  host::TAnsiCharSet GetQualifiedIdentChars() override;
  host::TAnsiCharSet GetIdentChars() override;
  host::TAnsiCharSet GetFileNameChars() override;
  host::TAnsiCharSet GetMemberSeparators() override;
  host::TAnsiCharSet GetIdentStartChars() override;
  host::TAnsiCharSet GetIdentBodyChars() override;
  host::TAnsiCharSet GetDottedIdentChars() override;
  host::TAnsiCharSet GetTokenChars() override;
  std::string GetQuoteChars() override { return ""; }
  bool GetCaseSensitive() override { return true; }

  // Whether the project is one of this language's: the object behind it
  // is of the language's project class. False for no project and for a
  // project that does not tell its object.
  bool IsOwnProject(com::IInterface* project);

protected:
  // Whether the object is of the language's project class or a descendant.
  virtual bool IsOwnProjectObject(rtl::TObject* object) = 0;

private:
  host::HICON FBitmap = 0;
};

// The counts per message kind of a compile: 0 plain, 1 warning, 2 error, 3 fatal.
enum TCompilerMessageKind : int { cmkPlain = 0, cmkWarning = 1, cmkError = 2, cmkFatal = 3 };

// The stub compiler of the language: it compiles nothing, counts the
// messages the build tool reports, and names the followed project's output.
class TCompilerInterface : public com::TInterfaced<host::IOTANotifier, host::ISetProject, host::ICompiler> {
public:
  ~TCompilerInterface() override;

  // ISetProject
  void SetProject(host::IOTAProject* project) override;
  // IOTANotifier (and the module notifier's two)
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override;
  void Modified() override {}
  bool CheckOverwrite() { return true; }
  void ModuleRenamed(const std::string&) {}

  // ICompiler
  bool CheckBackgroundCompile() override { return true; }
  void Clear() override { FCounts = {}; }
  void ClearUnitCache() override {}
  void ClearPackageCache() override {}
  void ClearErrors() override { FCounts = {}; }
  bool Compile(const std::string&, host::ICustomProject*, host::TCompileMode, bool, bool,
               host::TCompileDoneProc) override {
    return false;
  }
  bool CompileAndResetCaches(const std::string&, host::ICustomProject*, host::TCompileMode, bool, bool,
                             host::TCompileDoneProc) override {
    return false;
  }
  void CopyCompOptions(host::TCompilerOptions&, dotnet::TCompOptions&, host::TCompileMode,
                       host::ICustomProject*) override {}
  void DisableBackgroundCompiling() override {}
  void EnableBackgroundCompiling() override {}
  bool IsCompiling() override { return false; }
  int GetErrorCount(int kind) override;
  std::string GetCompiledName() override;
  int GetLibraryFlag() override { return 0; }
  com::IPtr<host::ICustomProject> GetProject() override;
  host::TSymbol GetUnitSymbol(const std::string&, host::TCompilerOptions&) override { return {}; }
  host::TSymbol GetActiveUnitSymbol(const std::string&) override { return {}; }
  int GetCompResult() override { return 0; }
  double GetFloatValue() override { return 0.0; }
  void IncErrorCount(int kind) override;
  bool IsCompileSource(const std::string&) override { return false; }
  void LoadCompState(const std::string&, const std::string&) override {}
  void SaveCompState(const std::string&) override {}
  int NewCompState() override { return -1; }
  void SetCompState(int) override {}
  void ClearCompState(int) override {}
  void ClearAllStates() override {}
  void ReservedA() override {}
  bool ShouldCompile(const std::string&, host::ICustomProject*) override { return true; }
  void GetSrcLines(const host::TSourcePos&, host::TSrcLineProc, void*) override {}
  int GetFileCount() override { return 0; }
  int GetFileIndex(const std::string&) override { return 0; }
  void GetFileName(int, std::string& name) override { name.clear(); }
  void Lock() override {}
  void UnLock() override {}
  void ReservedB() override {}

  // The index of this object among the project's notifiers (-1: none).
  int NotifierIndex() const { return FNotifierIndex; }

private:
  com::IPtr<host::IOTAProject> FProject;
  int FNotifierIndex = -1;
  std::array<uint32_t, 4> FCounts{};
};

// The compiler trait: one stub compiler, made on the first question.
class TLangCompilerTrait : public com::TInterfaced<host::ICompilerTrait> {
public:
  com::IPtr<host::ICompiler> GetCompiler() override;

private:
  com::IPtr<host::ICompiler> FCompiler;
};

// Registers the personality and its traits with the personality services
// and the editor types, in the order the language's registration gives.
// basicOrder: the Visual Basic order of the editor registrations.
void RegisterLanguagePersonality(const TLanguageInfo& info, TLangPersonalityTraits* traits, bool basicOrder);

// The start-up component: on the main form's creation it runs the
// language's own start-up (`onCreated`, may be empty) and registers the
// MSBuild task host; on its destruction it removes the personality. Freeing
// it removes both handlers.
class TProductStartup : public vcl::TComponent {
public:
  TProductStartup(const TLanguageInfo& info, std::function<void()> onCreated);
  ~TProductStartup() override;
  std::string ClassName() const override { return "TProductStartup"; }
  void MainFormCreated();
  void MainFormDestroyed();

private:
  const TLanguageInfo& FInfo;
  std::function<void()> FOnCreated;
  // The host raises its events outside any package: the handlers register
  // for the package that made the component.
  std::string FPackage;
  int FCreatedHandler = 0;
  int FDestroyedHandler = 0;
};

}  // namespace dotnetlang
