// The managed Pascal personality's registration: the personality
// "OrvaneDotNet.Personality", its trait object, and the start-up component
// that finishes the registration when the host's main form exists and undoes
// it when the main form is destroyed.
#pragma once
#include <memory>
#include "ovmanaged/CompilerAdapter.h"
#include "platform/host/ObjectRepository.h"
#include "platform/host/Personalities.h"
#include "platform/host/PersonalityTraits.h"
#include "platform/vcl/Controls.h"

namespace ovmanaged {

// Used twice: as the answer to GetDisplayName and as the title under which project import is
// registered.
inline constexpr const char* sOrvaneDotNetDisplayName = "Orvane for .NET";
// Resource name that GetPersonalityBitmap loads.
inline constexpr const char* OrvaneDotNetBitmap = "ORVANEDOTNETADDIN16";
inline constexpr const char* OrvaneDebuggerId = "QuintorDotNetDebugger";
inline constexpr const char* PascalHighlighterId = "Varnel.Highlighter.Pascal";
// Shared parent: the repository items' category and both inherit categories below are requested
// through this id, so changing it moves them together.
inline constexpr const char* OrvaneGalleryCategory = "Varnel.Orvane.NET.New";
inline constexpr const char* OrvaneInheritFormsCategory = "OrvaneDotNetInheritForms";
inline constexpr const char* OrvaneInheritUserControlsCategory = "OrvaneDotNetInheritUserControls";
inline constexpr const char* sInheritableItems = "Inheritable Items";
inline constexpr const char* sInheritableUserControls = "Inheritable UserControls";
// IDERegister adds a variable of this name whose value is the expanded root macro.
inline constexpr const char* OrvaneEnvironmentVariable = "ORVANE";
// Captions and masks alternate between the bars, three pairs here. Leaving out one part would
// shift every later caption into a mask position.
inline constexpr const char* sOrvaneUnitFilter =
    "Orvane unit (*.pas)|*.pas|Orvane compiled unit (*.ocuil)|*.ocuil|Any file (*.*)|*.*";
// The same list without compiled units, for GetSourceOnlyFilter, where only source text is of use.
inline constexpr const char* sOrvaneSourceFilter = "Orvane unit (*.pas)|*.pas|Any file (*.*)|*.*";
// Registered as a trait id though nothing answers it (see RegisterTraits).
inline constexpr rtl::TGUID IID_UnansweredTrait = rtl::MakeGUID("{7CB95445-9D98-491B-8304-7A0E27606910}");

// The personality's answers to the host's trait questions: one object for
// all twenty trait interfaces.
class TPascalDotNetPersonalityTraits
    : public com::TInterfaced<host::IAddReferenceTrait, host::IOptionsPageFilterTrait, host::IPersonalityInfoTrait,
                              host::IOptionFieldTrait, host::IModuleCreatorTrait, host::IFormUnitToggleTrait,
                              host::IHighlighterTrait, host::INewPackageTrait, host::IServiceCommandTrait,
                              host::IPackageInstalledTrait, host::IComponentSourceTrait, host::IFormExtensionTrait,
                              host::IPackageSupportTrait, host::IFileExtensionTrait, host::ICodeDomProviderSwitches,
                              host::IInheritableCategoryTrait, host::IDebuggerLanguageTrait, host::IDebuggerTrait,
                              host::ICreatorKindTrait, host::ICompilerTrait> {
public:
  // The adapter, once the compiler was asked for (kept alive by FCompiler).
  TCompilerAdapter* CompilerAdapter() const { return FAdapter; }

  // ICompilerTrait
  com::IPtr<host::ICompiler> GetCompiler() override;
  // IFileExtensionTrait
  std::string GetSourceExt() override { return ".pas"; }
  // Empty because this personality has no header files.
  std::string GetHeaderExt() override { return ""; }
  std::string GetCompiledUnitExt() override { return ".ocuil"; }
  // With the dot, unlike GetFormExtension below, which answers the same extension without it.
  std::string GetFormFileExt() override { return ".nfm"; }
  std::string GetProjectSourceExt() override { return ".opr"; }
  // Programs and projects share one source extension, so the extension alone does not tell the two
  // apart.
  std::string GetProgramExt() override { return ".opr"; }
  std::string GetPackageSourceExt() override { return ".opk"; }
  std::string GetPackageWorkspaceExt() override { return ".opkw"; }
  // The same text as the package source extension; what a package is built into has extensions of
  // its own in the next two answers.
  std::string GetPackageExt() override { return ".opk"; }
  std::string GetPackageLibraryExt() override { return ".dll"; }
  std::string GetPackageImportExt() override { return ".ocpil"; }
  std::string GetUnitFileFilter() override { return sOrvaneUnitFilter; }
  // IFormExtensionTrait
  std::string GetFormExtension() override { return "nfm"; }
  // Lists "ofm" besides the personality's own "nfm". The entries carry no dot, so they cannot be
  // compared directly with GetFormFileExt.
  std::vector<std::string> GetFormExtensions() override { return {"ofm", "nfm"}; }
  // IHighlighterTrait
  std::string GetHighlighterId() override { return PascalHighlighterId; }
  // IDebuggerTrait
  std::string GetDebuggerId() override { return OrvaneDebuggerId; }
  // IDebuggerLanguageTrait
  int GetLanguageKind() override { return 0; }
  // Five entries of the Pascal table plus three of the .NET table. GetLanguageException uses this
  // as its upper bound and splits at five, so the two must be changed together.
  int GetLanguageExceptionCount() override { return 8; }
  bool GetLanguageException(int index, host::TLanguageException& exception) override;
  std::string GetDebugOutputDirs(com::IInterface* project) override;
  // Ignores the name and answers with empty text in every case.
  std::string GetSourceFileName(const std::string&) override { return ""; }
  std::string GetDebugFileFilter() override;
  // IPersonalityInfoTrait
  int GetPersonalityKind() override { return 0; }
  host::HICON GetPersonalityBitmap() override;
  std::string GetDisplayName() override { return sOrvaneDotNetDisplayName; }
  // ICodeDomProviderSwitches
  std::string GetCodeProvider(host::IOTAProject* project) override;
  // Repeats GetSourceExt because a different trait interface asks the question; keep the two
  // equal.
  std::string GetSourceExtension() override { return ".pas"; }
  bool GetGenerateProxies() override { return true; }
  std::string GetCompilerCommandTemplate() override;
  // IInheritableCategoryTrait
  std::string GetInheritableFormsCategory() override;
  std::string GetInheritableUserControlsCategory() override;
  // IFormUnitToggleTrait
  bool GetToggleEnabled() override;
  std::string GetToggleCaption() override;
  void ToggleFormUnit() override;
  // IServiceCommandTrait
  void InvokeServiceCommand(const std::string& name) override;
  // IAddReferenceTrait
  void AddReference(com::IInterface* project, const std::string& reference) override;
  // IComponentSourceTrait
  com::IPtr<com::IInterface> CreateComponentSource(const std::string& a, const std::string& b, const std::string& c,
                                                   const std::string& d, com::IInterface* ignored) override;
  void GetRegisteredComponents(rtl::TStrings& list) override;
  std::string GetComponentSource(const std::string& name) override;
  // Narrower than GetUnitFileFilter, which also offers compiled units.
  std::string GetSourceOnlyFilter() override { return sOrvaneSourceFilter; }
  // IPackageInstalledTrait
  void PackageInstalled() override;
  // IPackageSupportTrait
  com::IPtr<com::IInterface> CreatePackageState(com::IInterface* project) override;
  com::IPtr<com::IInterface> CreatePackageCodeManager(com::IInterface* project) override;
  int GetPackageSupport() override { return 0; }
  // INewPackageTrait
  com::IPtr<com::IInterface> NewPackage(const std::string& name) override;
  // IOptionFieldTrait
  void* GetOptionsChangedEvent() override;
  // The index runs from 0 to 6 in the order given at OptionFieldOfIndex; for example, 0 is the
  // search path and 4 the debug path.
  std::string GetOptionField(int index) override;
  // The value becomes the field's edit text and is stored at once, so a caller changing several
  // fields causes one save per field.
  void SetOptionField(int index, const std::string& value) override;
  // IOptionsPageFilterTrait
  void FilterPages(rtl::TStrings& pageNames) override;
  // ICreatorKindTrait
  com::IPtr<com::IInterface> GetProjectCreator(const std::string& kind, com::IInterface* creator) override;
  // Knows the kinds "Form", "Unit" and "Text"; the names come from the creator object, which has
  // to be an IToolsModuleCreator.
  com::IPtr<com::IInterface> GetModuleCreator(const std::string& kind, com::IInterface* creator) override;
  // IModuleCreatorTrait
  void GetNewModuleNames(const std::string& fileName, const std::string& formName, uint8_t kind,
                         const std::string& ancestor, std::string& outFileName, std::string& unitIdent,
                         std::string& outAncestor, std::string& outFormName, std::string& extra) override;
  com::IPtr<com::IInterface> GetUnitCreator(const std::string& fileName) override;
  com::IPtr<com::IInterface> GetFormCreator(const std::string& fileName, const std::string& formName,
                                            const std::string& ancestor) override;
  com::IPtr<com::IInterface> GetTextCreator(const std::string& fileName) override;
  com::IPtr<com::IInterface> GetApplicationCreator(const std::string& name) override;
  com::IPtr<com::IInterface> GetLibraryCreator(const std::string& name) override;
  com::IPtr<com::IInterface> GetConsoleCreator(const std::string& name) override;
  com::IPtr<com::IInterface> GetPackageCreator(const std::string& name) override;
  com::IPtr<com::IInterface> GetPackageSourceCreator(com::IInterface* packageInfo) override;
  com::IPtr<com::IInterface> GetOtherCreator(com::IInterface*, com::IInterface*, com::IInterface*) override {
    return nullptr;
  }

private:
  // Borrowed pointer to the object behind FCompiler, kept because MainFormDestroyed needs the
  // concrete class to call FreeCompiler. Null until GetCompiler has run.
  TCompilerAdapter* FAdapter = nullptr;
  // The owning reference. Clearing it without FAdapter could leave that pointer dangling.
  com::IPtr<host::ICompiler> FCompiler;
  // 0 means not loaded. Once a load succeeds, the handle is kept and handed out again at each
  // request.
  host::HICON FBitmap = 0;
};

// The item and its creator both answer with this one constant, so their ids cannot drift apart.
inline constexpr const char* OrvaneRepositoryCreatorId = "OrvaneDotNetProjectRepositoryCreator";

// The repository's project items of this personality.
class TOrvaneDotNetProjectRepositoryItem : public host::TProjectRepositoryItem {
public:
  using host::TProjectRepositoryItem::TProjectRepositoryItem;
  std::string GetCreatorId() override { return OrvaneRepositoryCreatorId; }
  host::HICON GetIcon() override { return LoadDefaultIcon(); }
  // The native Pascal personality's id, as the repository files them.
  std::string GetPersonality() override { return host::PascalPersonality; }
  std::string GetCategory() override;
};

// Makes project items for the repository by name. It keeps no state between calls, so the hooks
// around a save have nothing to do.
class TOrvaneDotNetProjectRepositoryCreator : public com::TInterfaced<host::IRepositoryItemCreator> {
public:
  std::string GetCreatorId() override { return OrvaneRepositoryCreatorId; }
  // Makes a new item at each call, even for a name asked for before; the returned pointer carries
  // the reference.
  com::IPtr<host::IRepositoryItem> CreateItem(const std::string& name) override {
    return com::IPtr<host::IRepositoryItem>(new TOrvaneDotNetProjectRepositoryItem(name));
  }
  void BeforeSave() override {}
  void AfterSave() override {}
};

// The registered-components callback: the last part of each dotted name.
void RegisteredDotNetComponents(rtl::TStrings& list);
// The project-import callbacks.
void PrepareImportedProject(host::ICustomProject* project);
// Decided by the extension alone; the file is not opened.
std::string ImportedProjectKind(const std::string& fileName);

// The start-up component: finishes and undoes the registration around the
// life of the host's main form.
class TProductStartup : public vcl::TComponent {
public:
  // Passes no owner to TComponent, so the object is not freed by another component; gStartup's
  // delete ends its life.
  TProductStartup();
  ~TProductStartup() override;
  std::string ClassName() const override { return "TProductStartup"; }
  // Set by RegisterTraits and null until then, which is why MainFormDestroyed tests it.
  TPascalDotNetPersonalityTraits* Traits = nullptr;  // not owned
  // Both methods are run from the host's events through the handlers that AddHandlers installs;
  // they are public but are not called directly by the registration code.
  void MainFormCreated();
  void MainFormDestroyed();
  // Adds the two handlers to the host's main-form events.
  void AddHandlers();

private:
  // Ids returned by the host's events, needed to remove the handlers again. 0 stands for no
  // handler, and the destructor relies on that.
  int FCreatedHandler = 0;
  int FDestroyedHandler = 0;
};

namespace PasDotNetReg {
// The start-up component of this load, or nullptr.
TProductStartup* ProductStartup();
// The package project the package state publishes while it adds an item.
extern com::IPtr<host::ICustomProject> PackageStateProject;
// Adds the repository creator only; the personality itself is registered by IDERegister.
void Initialization();
// Works whether or not MainFormDestroyed ran before: it deletes the start-up component, drops the
// published project and unregisters the options.
void Finalization();
// May be called again; the start-up component of the earlier call is then replaced.
void IDERegister();
}  // namespace PasDotNetReg

}  // namespace ovmanaged
