// The trait interfaces through which the host asks a language personality
// for its compiler, file extensions, creators, debugger data, code provider,
// option fields and the like (PersonalityServices.h registers them).
// Operations are in slot order. What an operation creates for the host (a
// creator, a package state) is answered as the interface the host consumes.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/Compiler.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Classes.h"

namespace host {

#define HOST_TRAIT(Name, Guid)   \
  struct Name : com::IInterface { \
    static constexpr rtl::TGUID IID = rtl::MakeGUID(Guid);

HOST_TRAIT(ICompilerTrait, "{2926930F-C072-4827-963D-0AE063881645}")
  // The personality's compiler (the same object on every call).
  virtual com::IPtr<ICompiler> GetCompiler() = 0;
};

HOST_TRAIT(IFileExtensionTrait, "{C1305025-D13E-4E84-9987-6B259B440CC3}")
  virtual std::string GetSourceExt() = 0;
  virtual std::string GetHeaderExt() = 0;
  virtual std::string GetCompiledUnitExt() = 0;
  virtual std::string GetFormFileExt() = 0;
  virtual std::string GetProjectSourceExt() = 0;
  virtual std::string GetProgramExt() = 0;
  virtual std::string GetPackageSourceExt() = 0;
  virtual std::string GetPackageWorkspaceExt() = 0;
  virtual std::string GetPackageExt() = 0;
  virtual std::string GetPackageLibraryExt() = 0;
  virtual std::string GetPackageImportExt() = 0;
  virtual std::string GetUnitFileFilter() = 0;
};

HOST_TRAIT(ICreatorKindTrait, "{4483A67A-BF72-40A1-AF2E-0127A9E6CA12}")
  // The creator for a kind of project or module made from a host creator;
  // none for a kind the personality does not make.
  virtual com::IPtr<com::IInterface> GetProjectCreator(const std::string& kind, com::IInterface* creator) = 0;
  virtual com::IPtr<com::IInterface> GetModuleCreator(const std::string& kind, com::IInterface* creator) = 0;
};

HOST_TRAIT(IDebuggerTrait, "{DF7FA74B-54FF-4B00-9694-0A2BA2BA38FD}")
  virtual std::string GetDebuggerId() = 0;
};

// A language exception the debugger knows by default.
struct TLanguageException {
  std::string Name;
  std::string Description;
  int32_t Code = 0;
  uint8_t Flags = 0;
};
// The host's default exception tables.
const std::vector<TLanguageException>& PasCppDefLangExceptions();
const std::vector<TLanguageException>& DotNetDefLangExceptions();

HOST_TRAIT(IDebuggerLanguageTrait, "{46F48162-6B8D-4039-BA66-90FDCCFBC977}")
  virtual int GetLanguageKind() = 0;
  virtual int GetLanguageExceptionCount() = 0;
  // False (and the record untouched) for an index out of range.
  virtual bool GetLanguageException(int index, TLanguageException& exception) = 0;
  virtual std::string GetDebugOutputDirs(com::IInterface* project) = 0;
  virtual std::string GetSourceFileName(const std::string& name) = 0;
  virtual std::string GetDebugFileFilter() = 0;
};

HOST_TRAIT(IInheritableCategoryTrait, "{9DD28BC5-B99B-4F6B-9A2E-D11B7A05F298}")
  virtual std::string GetInheritableFormsCategory() = 0;
  virtual std::string GetInheritableUserControlsCategory() = 0;
};

HOST_TRAIT(ICodeDomProviderSwitches, "{485296F4-EA01-429B-81CB-305CC9364499}")
  virtual std::string GetCodeProvider(IOTAProject* project) = 0;
  virtual std::string GetSourceExtension() = 0;
  virtual bool GetGenerateProxies() = 0;
  // A command line with two "%s" for the caller to fill.
  virtual std::string GetCompilerCommandTemplate() = 0;
};

HOST_TRAIT(IPackageSupportTrait, "{F0619199-9344-483F-B36F-9833D4DB098B}")
  virtual com::IPtr<com::IInterface> CreatePackageState(com::IInterface* project) = 0;
  virtual com::IPtr<com::IInterface> CreatePackageCodeManager(com::IInterface* project) = 0;
  virtual int GetPackageSupport() = 0;
};

HOST_TRAIT(IFormExtensionTrait, "{72BD67D5-6971-4DC6-BC86-E01EDA7E2EDE}")
  virtual std::string GetFormExtension() = 0;
  virtual std::vector<std::string> GetFormExtensions() = 0;
};

HOST_TRAIT(IComponentSourceTrait, "{CBE2DEB2-E1BD-4906-B716-71881241258E}")
  virtual com::IPtr<com::IInterface> CreateComponentSource(const std::string& a, const std::string& b,
                                                           const std::string& c, const std::string& d,
                                                           com::IInterface* ignored) = 0;
  virtual void GetRegisteredComponents(rtl::TStrings& list) = 0;
  virtual std::string GetComponentSource(const std::string& name) = 0;
  virtual std::string GetSourceOnlyFilter() = 0;
};

HOST_TRAIT(IPackageInstalledTrait, "{26C1BED5-6AE0-420B-A58B-AE15625BAED9}")
  virtual void PackageInstalled() = 0;
};

HOST_TRAIT(IAddReferenceTrait, "{09073E91-6000-4920-8D4C-B89CA7AF35B4}")
  virtual void AddReference(com::IInterface* project, const std::string& reference) = 0;
};

HOST_TRAIT(IServiceCommandTrait, "{412A2221-3D41-475D-B886-E13245E98F8C}")
  virtual void InvokeServiceCommand(const std::string& name) = 0;
};

HOST_TRAIT(INewPackageTrait, "{2956382A-22BC-4E05-8C34-AF5B12771231}")
  virtual com::IPtr<com::IInterface> NewPackage(const std::string& name) = 0;
};

HOST_TRAIT(IHighlighterTrait, "{0BFB4FE6-77F3-43AE-97A9-F740F8816126}")
  virtual std::string GetHighlighterId() = 0;
};

HOST_TRAIT(IFormUnitToggleTrait, "{93C28EF9-20A1-45F0-BE77-D063F018F3BE}")
  virtual bool GetToggleEnabled() = 0;
  virtual std::string GetToggleCaption() = 0;
  virtual void ToggleFormUnit() = 0;
};

HOST_TRAIT(IOptionFieldTrait, "{9D2392F4-2A5B-44F2-8FE1-A66B14539BA3}")
  // The event raised when the options change (the personality's object).
  virtual void* GetOptionsChangedEvent() = 0;
  virtual std::string GetOptionField(int index) = 0;
  virtual void SetOptionField(int index, const std::string& value) = 0;
};

HOST_TRAIT(IPersonalityInfoTrait, "{BDE2E4F4-9256-442C-BD07-AA1DBA02F663}")
  virtual int GetPersonalityKind() = 0;
  // 0 when there is none.
  virtual HICON GetPersonalityBitmap() = 0;
  virtual std::string GetDisplayName() = 0;
};

HOST_TRAIT(IOptionsPageFilterTrait, "{8C5960EF-EC22-46CF-BBBA-000DBCDDC71C}")
  virtual void FilterPages(rtl::TStrings& pageNames) = 0;
};

HOST_TRAIT(IModuleCreatorTrait, "{5FD9C339-64D4-48A0-ABBF-659E68BD58E8}")
  // New-module naming: in file name, form name, kind, ancestor; out file
  // name, unit identifier, ancestor, form name and one more (always "").
  virtual void GetNewModuleNames(const std::string& fileName, const std::string& formName, uint8_t kind,
                                 const std::string& ancestor, std::string& outFileName, std::string& unitIdent,
                                 std::string& outAncestor, std::string& outFormName, std::string& extra) = 0;
  virtual com::IPtr<com::IInterface> GetUnitCreator(const std::string& fileName) = 0;
  virtual com::IPtr<com::IInterface> GetFormCreator(const std::string& fileName, const std::string& formName,
                                                    const std::string& ancestor) = 0;
  virtual com::IPtr<com::IInterface> GetTextCreator(const std::string& fileName) = 0;
  virtual com::IPtr<com::IInterface> GetApplicationCreator(const std::string& name) = 0;
  virtual com::IPtr<com::IInterface> GetLibraryCreator(const std::string& name) = 0;
  virtual com::IPtr<com::IInterface> GetConsoleCreator(const std::string& name) = 0;
  virtual com::IPtr<com::IInterface> GetPackageCreator(const std::string& name) = 0;
  virtual com::IPtr<com::IInterface> GetPackageSourceCreator(com::IInterface* packageInfo) = 0;
  virtual com::IPtr<com::IInterface> GetOtherCreator(com::IInterface* a, com::IInterface* b, com::IInterface* c) = 0;
};

// A set of 8-bit characters, as the editor traits answer them.
using TAnsiCharSet = std::bitset<256>;

HOST_TRAIT(IBlockCommentTrait, "{0C7FAEE6-6402-4D6B-B9C4-6FC5BFAD34F9}")
  // Toggles a block comment over the selection of the edit view.
  virtual void BlockComment(com::IInterface* view) = 0;
};

// The project-language questions of the host, in slot order.
HOST_TRAIT(IProjectLanguageTrait, "{04FD0190-B208-4157-9CB5-4A01A2636508}")
  virtual std::string GetLanguageName() = 0;
  virtual std::string GetProjectTemplate(const std::string& kind) = 0;
  virtual bool IsLanguageProject(com::IInterface* project) = 0;
  virtual bool GetSupportsProjects() = 0;
  virtual std::string GetUnitTemplate() = 0;
  virtual std::string GetFormTemplate() = 0;
  virtual std::string GetItemTemplate(const std::string& kind) = 0;
  virtual bool IsLanguageModuleProject(com::IInterface* project) = 0;
  virtual bool GetSupportsModules() = 0;
  virtual int GetProjectImageIndex() = 0;
  virtual int GetModuleImageIndex() = 0;
  virtual void ProjectCreated(com::IInterface* project) = 0;
};

// The character classes the editor uses for a language, in slot order.
HOST_TRAIT(IEditorCharSetTrait, "{0DD9FDC6-1850-4B52-A2B8-52512EFEEC8C}")
  virtual TAnsiCharSet GetQualifiedIdentChars() = 0;
  virtual TAnsiCharSet GetIdentChars() = 0;
  virtual TAnsiCharSet GetFileNameChars() = 0;
  virtual TAnsiCharSet GetMemberSeparators() = 0;
  virtual TAnsiCharSet GetIdentStartChars() = 0;
  virtual TAnsiCharSet GetIdentBodyChars() = 0;
  virtual TAnsiCharSet GetDottedIdentChars() = 0;
  virtual TAnsiCharSet GetTokenChars() = 0;
  virtual std::string GetQuoteChars() = 0;
  virtual bool GetCaseSensitive() = 0;
};

// The object behind an interface (a project's own object behind its faces).
HOST_TRAIT(IImplementingObject, "{F9D448F2-50BC-11D1-9FB5-0020AF3D82DA}")
  virtual rtl::TObject* GetImplementingObject() = 0;
};

#undef HOST_TRAIT

// The project traits' identifiers and interfaces are in CustomProject.h.

}  // namespace host
