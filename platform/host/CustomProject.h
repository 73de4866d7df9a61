// The project object of the .NET personalities: the base class a
// personality's project class subclasses, and the faces the host and the
// personalities see it through.
//
//   ICustomProject              file name, personality, options, flags, main source
//   ICustomProjectGroupProject  the project's files: entries, output file, adding a file
//   IProjectUnitList            the kind of project
//   IOTAProject                 the tools API's view (ToolsAPI.h)
//
// A project holds file entries (TCustomFileEntry and its descendants: .NET
// assembly references, .NET resources, images, plain files), each with the
// id of the container that holds it in the project tree. Its options are
// named values ("OutputDir", "UnitDir", "DefaultNamespace", "UsePackages",
// ...) from which the compiler options are built.
//
// The project file is the host's XML project file (Projects.h) with more in
// it, read by TBaseProject::Open:
//
//   <IdeProject Version="1" Personality="OrvaneDotNet.Personality" Kind="Application"
//               MainSource="Project1.opr">
//     <Option Name="OutputDir" Value="bin"/>
//     <File Name="Form1.resx" Entry="DotNetResource"/>
//     <File Name="Logo.bmp" Entry="ImageResource" Compiled="obj\Logo.resources"/>
//     <File Name="lib\Acme.dll" Entry="Assembly"/>
//     <File Name="readme.txt" Container="Resource"/>
//   </IdeProject>
//
// Entry names a kind of entry; personalities add kinds of their own
// (RegisterFileEntryKind). File names are relative to the project's folder
// with either separator; in memory they are full native names.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/Events.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/MSProjectFile.h"
#include "platform/host/ModuleHandler.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"

namespace host {

// Project kinds as IProjectUnitList answers them.
enum TProjectKind : int {
  pkApplication = 0,
  pkConsole = 1,
  pkPackage = 2,
  pkControlPanel = 3,
  pkLibrary = 4,  // a library: no runtime packages unless asked, no implicit build
};

// Project flags.
inline constexpr int pfPackagesChanged = 8;  // references or packages changed since the last compile

// Container ids of entries the host knows.
inline constexpr const char* ResourceContainerId = "Resource";
inline constexpr const char* AssemblyContainerId = "Assembly";
inline constexpr const char* DotNetResourceContainerId = "DotNetResource";

class TBaseProject;
class TFileEntryWrapper;
struct IMSProjectFile;

// Ordinals of the uses form types the project tree and the upgrade look at.
enum TUsesFormType : int {
  uftNone = 0,
  uftForm = 1,
  uftDataModule = 2,
  uftResource = 3,      // a compiled resource the project links
  uftProjectSource = 8, // the project's own source
  uftInclude = 9,       // an include file
  uftText = 10,         // a text file
  uftOther = 11,        // a file the host only lists
  uftFormFile = 12,     // a form file
};

// One file of a project.
class TCustomFileEntry : public rtl::TObject {
public:
  TCustomFileEntry(std::string fileName, std::string containerId, TBaseProject* project = nullptr)
      : FileName(std::move(fileName)), ContainerId(std::move(containerId)), Project(project) {}
  // The copy of another entry, for the same project.
  TCustomFileEntry(const TCustomFileEntry& other)
      : rtl::TObject(), FileName(other.FileName), ContainerId(other.ContainerId), DependentUpon(other.DependentUpon),
        CreatorId(other.CreatorId), ItemType(other.ItemType), Metadata(other.Metadata), Project(other.Project) {}
  // Full native name.
  std::string FileName;
  // The container that holds it in the project tree.
  std::string ContainerId;
  // The file it belongs under (a form's design file under the form), or "".
  std::string DependentUpon;
  // The id of the creator (container tool) that made it; empty: the host's.
  std::string CreatorId;
  // The MSBuild item type the entry is written as ("Reference", "Compile", ...).
  std::string ItemType;
  // The item's metadata as last read or set.
  TMetadata Metadata;
  // The project that holds the entry; not owned.
  TBaseProject* Project = nullptr;

  void SetMetadata(const TMetadata& metadata) { Metadata = metadata; }
  // Marks the owning project modified (not while it is being read).
  void Changed();
  // A copy of this entry of the same class.
  virtual std::unique_ptr<TCustomFileEntry> Clone() const { return std::make_unique<TCustomFileEntry>(*this); }
  // The kind the older XML form names it by ("Entry" attribute; see
  // RegisterFileEntryKind).
  virtual std::string KindName() const { return "File"; }
  // Attributes of the older XML form this entry kind reads (the base reads none).
  virtual void Read(xml::TXMLNode& node) { (void)node; }
  virtual void Write(xml::TXMLNode& node) const { (void)node; }
  // The MSBuild form: ReadMSB reads the entry's own data from Metadata;
  // WriteMSB writes the metadata of the open item of `file`.
  virtual void ReadMSB() {}
  // The base writes Metadata, except the names the entry writes itself.
  virtual void WriteMSB(IMSProjectFile& file, const std::string& itemName) const;
  virtual std::vector<std::string> OwnMetadataNames() const;
  // The object the object inspector shows for the entry.
  virtual std::unique_ptr<TFileEntryWrapper> CreateObjectInspectorWrapper();
};

// A source unit (or another file the compiler sees) with its form.
class TUsesEntry : public TCustomFileEntry {
public:
  TUsesEntry(std::string fileName, std::string unitName, TBaseProject* project = nullptr)
      : TCustomFileEntry(std::move(fileName), "File", project), UnitName(std::move(unitName)) {}
  std::unique_ptr<TCustomFileEntry> Clone() const override { return std::make_unique<TUsesEntry>(*this); }
  std::string KindName() const override { return "Unit"; }
  std::string UnitName;
  std::string FormName;
  int FormType = uftNone;  // TUsesFormType
  // The host holds an object (an open designer) for the unit.
  bool HasObjectRef = false;
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
};

// Kinds of assembly reference.
enum TWrapperKind : int {
  wkNone = 0,     // a plain assembly (or another project's output)
  wkCom = 1,      // the interop wrapper of a COM type library
  wkActiveX = 2,  // the wrapper of an ActiveX control
};

// A reference to a .NET assembly.
class TAssemblyFileEntry : public TCustomFileEntry {
public:
  explicit TAssemblyFileEntry(std::string fileName, std::string containerId = AssemblyContainerId,
                              TBaseProject* project = nullptr)
      : TCustomFileEntry(std::move(fileName), std::move(containerId), project) {
    ItemType = "Reference";
  }
  std::unique_ptr<TCustomFileEntry> Clone() const override { return std::make_unique<TAssemblyFileEntry>(*this); }
  std::string KindName() const override { return "Assembly"; }
  bool CopyLocal = false;
  // Whether the user chose CopyLocal (else the resolution decides).
  bool CopyLocalChosen = false;
  // What the last resolution found: the peer's two texts of the assembly,
  // and whether the assembly is one that is not copied to the output.
  std::string ResolvedText1, ResolvedText2;
  bool NotCopiedLocally = false;
  std::string AssemblyName;   // the assembly's display name once resolved
  bool Resolved = false;
  std::string ErrorText;      // why it did not resolve
  std::string ProjectGUID;    // set for a reference to another project's output
  std::string ReferenceName;  // the name shown for a project reference
  // For wrappers: the kind and the type library's identity.
  int WrapperKind = wkNone;   // TWrapperKind
  std::string TypeLibGUID;
  std::string TypeLibVersion;
  std::string TypeLibLocale;
  std::string WrapperTool;

  virtual bool GetCopyLocal() const { return CopyLocal; }
  void SetCopyLocal(bool value);
  void SetProjectGUID(const std::string& guid) { ProjectGUID = guid; }
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
  void ReadMSB() override;
  void WriteMSB(IMSProjectFile& file, const std::string& itemName) const override;
  std::vector<std::string> OwnMetadataNames() const override;
  std::unique_ptr<TFileEntryWrapper> CreateObjectInspectorWrapper() override;
};

// A .NET resource file (.resx); its culture is in its name (Form1.de.resx).
class TDotNetResourceFileEntry : public TCustomFileEntry {
public:
  explicit TDotNetResourceFileEntry(std::string fileName, std::string containerId = DotNetResourceContainerId,
                                    TBaseProject* project = nullptr)
      : TCustomFileEntry(std::move(fileName), std::move(containerId), project) {
    ItemType = "EmbeddedResource";
  }
  std::unique_ptr<TCustomFileEntry> Clone() const override { return std::make_unique<TDotNetResourceFileEntry>(*this); }
  std::string KindName() const override { return "DotNetResource"; }
  // The compiled resource file (.resources); empty: beside the source file.
  std::string CompiledName;
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
};

// An image embedded as a .NET resource under a manifest name.
class TImageResourceFileEntry : public TDotNetResourceFileEntry {
public:
  using TDotNetResourceFileEntry::TDotNetResourceFileEntry;
  std::unique_ptr<TCustomFileEntry> Clone() const override { return std::make_unique<TImageResourceFileEntry>(*this); }
  std::string KindName() const override { return "ImageResource"; }
};

// The object the object inspector shows for a file entry: named properties
// with text values. Property editors look at the wrappers of a selection.
class TFileEntryWrapper : public rtl::TObject {
public:
  TFileEntryWrapper(TCustomFileEntry* entry, TBaseProject* owner) : Entry(entry), Owner(owner) {}
  TCustomFileEntry* Entry;  // may be nil
  TBaseProject* Owner;      // the project; may be nil
  // The class name property editors are registered for.
  virtual std::string WrapperClassName() const { return "TFileEntryWrapper"; }
  // Published properties, in order.
  virtual std::vector<std::string> PropertyNames() const { return {"FileName"}; }
  // "" for an unknown name; EToolsAPIError when writing one.
  virtual std::string GetPropertyValue(const std::string& name) const;
  virtual void SetPropertyValue(const std::string& name, const std::string& value);
};

class TAssemblyFileEntryWrapper : public TFileEntryWrapper {
public:
  using TFileEntryWrapper::TFileEntryWrapper;
  std::string WrapperClassName() const override { return "TAssemblyFileEntryWrapper"; }
  std::vector<std::string> PropertyNames() const override { return {"FileName", "CopyLocal"}; }
  std::string GetPropertyValue(const std::string& name) const override;
  void SetPropertyValue(const std::string& name, const std::string& value) override;
  TAssemblyFileEntry* AssemblyEntry() const { return dynamic_cast<TAssemblyFileEntry*>(Entry); }
};

// Makes the entry of a kind named in a project file.
using TFileEntryFactory = std::function<std::unique_ptr<TCustomFileEntry>(const std::string& fileName)>;
// Registers a kind of entry for the registering package (replacing the
// registration of the same name while it lasts). Answers an id for
// UnregisterFileEntryKind.
int RegisterFileEntryKind(const std::string& entryName, TFileEntryFactory factory);
bool UnregisterFileEntryKind(int id);

// Named project option values; names compare without case.
class TProjectOptions : public rtl::TObject {
public:
  std::string GetValue(const std::string& name) const;
  bool GetBool(const std::string& name, bool def = false) const;
  bool HasValue(const std::string& name) const;
  void SetValue(const std::string& name, const std::string& value);
  void SetBool(const std::string& name, bool value) { SetValue(name, value ? "True" : "False"); }
  void Clear() { FValues.clear(); }
  // In the order they were first set.
  const std::vector<std::pair<std::string, std::string>>& Values() const { return FValues; }

private:
  std::vector<std::pair<std::string, std::string>> FValues;
};

// The Pascal compiler's options of a project, built from its option values.
// Paths are full native names; lists are ';'-separated.
struct TCompilerOptions {
  std::string OutputDir;      // "OutputDir", from the project's folder
  std::string UnitOutputDir;  // "UnitOutputDir"
  std::string Defines;        // "Defines"
  std::string Packages;       // "Packages"
  bool UsePackages = false;   // "UsePackages"
  bool ImplicitBuild = false; // "ImplicitBuild"
  bool BuildAll = false;
  bool DebugInfo = false;
  std::string GetUnitDir() const { return FUnitDir; }
  void SetUnitDir(const std::string& dirs) { FUnitDir = dirs; }
  void SetDebugInfo(bool value) { DebugInfo = value; }
  std::string FUnitDir;       // "UnitDir"
};

struct ICustomProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3E1F6A20-5C4B-4D7E-8A19-2B6C0D9E7F01}");
  virtual std::string GetProjectFileName() = 0;
  virtual std::string GetPersonality() = 0;
  // Whether the project file is in the MSBuild form.
  virtual bool IsMSBuildForm() = 0;
  // The options object; nil when the project has none.
  virtual TProjectOptions* GetProjectOptions() = 0;
  virtual int GetFlags() = 0;
  virtual void SetFlags(int flags) = 0;
  // The main source file (full name).
  virtual std::string GetMainSource() = 0;
  // The compiler options as the options object gives them now.
  virtual TCompilerOptions GetCompilerOptions() = 0;
  // The MSBuild project file; nil in the older XML form.
  virtual com::IPtr<IMSProjectFile> GetMSProjectFile() = 0;
  // The build-configurations object; nil when the project has none.
  virtual com::IPtr<com::IInterface> GetConfigurationObject() = 0;
  // The entry of a unit by module name (file name without folder and
  // extension, SameText); nil when none.
  virtual TCustomFileEntry* FindModuleEntry(const std::string& moduleName) = 0;
  // The entry of a file (SameFileName; relative names count from the
  // project's folder); nil when none.
  virtual TCustomFileEntry* FindFileEntry(const std::string& fileName) = 0;
  // The file the project builds (full name), as its options give it.
  virtual std::string GetTargetName() = 0;
};

// The project's files, as a member of the project group.
struct ICustomProjectGroupProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3E1F6A20-5C4B-4D7E-8A19-2B6C0D9E7F02}");
  // Adds a file (relative names count from the project's folder); a file
  // listed already is not added twice. isUnit: a source unit of the project.
  virtual void AddFile(const std::string& fileName, bool isUnit) = 0;
  virtual int GetFileEntryCount() = 0;
  // nullptr out of range; owned by the project.
  virtual TCustomFileEntry* GetFileEntry(int index) = 0;
  // The full name of entry `index`.
  virtual std::string GetFileName(int index) = 0;
  // The program or library the project builds (full name).
  virtual std::string GetOutputFile() = 0;
};

struct IProjectUnitList : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3E1F6A20-5C4B-4D7E-8A19-2B6C0D9E7F03}");
  virtual int GetProjectKind() = 0;  // TProjectKind
};

// The project's file entries in order.
struct IProjectFileEntries : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3E1F6A20-5C4B-4D7E-8A19-2B6C0D9E7F04}");
  virtual int GetEntryCount() = 0;
  virtual TCustomFileEntry* GetEntry(int index) = 0;
};

// The uses list: the entries the compiler sees, in order; the project's own
// list in this host.
struct IProjectUsesList : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3E1F6A20-5C4B-4D7E-8A19-2B6C0D9E7F05}");
  virtual int GetUsesCount() = 0;
  virtual TCustomFileEntry* GetUsesEntry(int index) = 0;
  virtual TCustomFileEntry* FindFileEntry(const std::string& fileName) = 0;
  // Appends an entry (the list owns it); answers it.
  virtual TCustomFileEntry* AppendEntry(std::unique_ptr<TCustomFileEntry> entry) = 0;
};

struct IProjectUsesEntries : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3E1F6A20-5C4B-4D7E-8A19-2B6C0D9E7F06}");
  virtual int GetUsesEntryCount() = 0;
  virtual TCustomFileEntry* GetUsesEntryAt(int index) = 0;
  // The file list was rewritten by an upgrade: the uses clauses follow.
  virtual void UsesEntriesUpgraded() = 0;
};

// Reads and writes the project's file list (a module handler answers it).
struct IProjectFileInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{1D1690B1-4F05-4C3B-9F8B-DC9CB63C392A}");
  virtual void LoadFileInfo() = 0;
  virtual void SaveFileInfo() = 0;
};

// What a handler does when the host reloads or renames the project's files.
struct IDocModuleHandler : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{D9936B4D-0AB7-4240-BE12-14C31ADEBF39}");
  virtual void AddToProject(com::IInterface* project, const std::string& name) = 0;
  virtual bool CheckFileDate() = 0;
  virtual bool CanReloadFile() = 0;
  virtual void CompleteClass(int index) = 0;
  virtual com::IPtr<com::IInterface> GetActiveEditor() = 0;
  virtual std::string GetModuleTab(rtl::TObject* object) = 0;
  virtual std::string GetModuleTitle(rtl::TObject* object) = 0;
  virtual void ReloadFile() = 0;
  virtual void RenameFiles(const std::string& oldName, const std::string& newName) = 0;
};

// Maps a container id before the container manager looks it up.
struct IContainerIdOverride : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{A9A514F3-C67B-4734-9869-093011DC0CD4}");
  virtual void OverrideContainerId(const std::string& containerId, std::string& id) = 0;
};

// The host's project creator (Creators.h).
struct IProjectCreator;

class TProjectContainer;
class TProjectTreeModel;

// The base of the personalities' project classes. The project object is
// its own module interface (GetModuleIntf): it answers the host's project
// faces and then asks the installed module handlers.
//
// Life of a project: construct (the opening constructor reads the file),
// then AfterConstruction (handlers installed, an older personality version
// upgraded); NewProject does both. Close tells handlers and notifiers
// Destroyed and releases the handlers.
class TBaseProject
    : public com::TForwardingInterfaced<IOTAProject, IOTAModule, ICustomProject, ICustomProjectGroupProject,
                                        IProjectUnitList, IProjectFileEntries, IProjectUsesList, IProjectUsesEntries,
                                        IProjectModuleHandlerHost, IOTAModuleNotifiers>,
      public TModuleHandlerProject {
public:
  TBaseProject(std::string fileName, std::string personality);
  // Creating: a new project for the host's creator, of a kind text, in the
  // MSBuild form when `projectFile` is given (its file name is the
  // project's; else the caller names the file).
  TBaseProject(TBaseProject* owner, IProjectCreator* creator, const std::string& kindText, bool flag,
               IMSProjectFile* projectFile);
  // Opening: the project of an existing file whose document (the older XML
  // form) or MSBuild file (the MSBuild form) the host has read.
  TBaseProject(TBaseProject* owner, const std::string& fileName, const std::string& extraName,
               const std::string& kindText, xml::TXMLDocument* document, bool flag1, bool flag2,
               IMSProjectFile* projectFile);
  ~TBaseProject() override;

  // Reads a project file (EToolsAPIError naming the file when it cannot be
  // read or is no project file) through its personality's creation trait,
  // or the class its personality registered (RegisterProjectClass), or as a
  // TBaseProject. Either form: an "IdeProject" root is the older XML form,
  // a "Project" root the MSBuild form.
  static com::IPtr<TBaseProject> Open(const std::string& fileName);
  // Reads the project's own part of the older XML form; subclasses read more.
  virtual void Load(xml::TXMLNode& root);
  // Reads the host's part of the MSBuild form (properties, and the items
  // when no handler reads the file list).
  virtual void LoadMSBuild();

  std::string FileName;
  std::string Personality;
  std::string KindText;    // the kind as the project file or creator named it
  std::string MainSource;  // full name; empty: the project file itself
  int Kind = pkApplication;
  int Flags = 0;
  TProjectOptions Options;
  std::vector<std::unique_ptr<TCustomFileEntry>> Entries;
  std::vector<std::string> ModuleFileNames;
  // The older XML form's document; nil for an MSBuild project.
  xml::PXMLDocument Document;
  com::IPtr<IMSProjectFile> MSProjectFile;
  // The MSBuild targets file the project file imports (empty: none).
  std::string TargetsImport;
  std::vector<std::string> CleanupExtensions;
  // True while the file is being read: entries' Changed does not mark the
  // project modified then.
  bool Loading = false;
  // True while an older personality version is being upgraded.
  bool UpgradeInProgress = false;
  std::string ProjectGUID;

  // The folder of the project file, with a trailing delimiter.
  std::string Folder() const;
  // A relative name counts from Folder(); either separator.
  std::string FullName(const std::string& fileName) const;
  // Adds an entry owned by this project; answers it.
  TCustomFileEntry& AddEntry(std::unique_ptr<TCustomFileEntry> entry);
  // The extension of the output file (".exe", ".dll").
  virtual std::string OutputExtension();

  // ---- the document module
  bool GetIsModified() const { return FModified; }
  void SetIsModified(bool value);
  void AddCleanupExtensions(const std::vector<std::string>& exts);
  // The personality's version recorded in the project file.
  std::string GetPersonalityVersion();
  // The module interface (this project).
  com::IInterface* GetModuleIntf() override { return AsInterface(); }
  void AddModuleHandler(IOTANotifier* handler) override;
  void RemoveModuleHandler(IOTANotifier* handler) override;
  // The installed handlers, in order.
  const std::vector<com::IPtr<IOTANotifier>>& ModuleHandlers() const { return FHandlers; }
  // Runs AfterConstruction once; called by NewProject.
  void Construct();
  // Tells handlers and notifiers Destroyed and drops the handlers (which
  // hold the project by a plain pointer); the destructor does it too.
  void Close();

  // ---- operations personalities override
  virtual void AfterConstruction();
  virtual std::string GetSaveFilter();
  // Writes the project file (through a temporary file); the handlers'
  // file information is written first.
  virtual void SaveFile();
  // Reads the project file again (the older XML form) and tells handlers.
  virtual void ReloadFile();
  // Adds a file the user picked; answers nothing. The base adds it as a
  // module.
  virtual void AddProjectFile(const std::string& fileName, const std::string& secondName);
  virtual void AddProjectModuleFiles(const std::vector<std::string>& files);
  virtual std::string GetDefaultProjectPersonality() { return Personality; }
  virtual std::string GetDefaultProjectPersonalityVersion() { return {}; }
  // Extensions the file search skips, comma-separated.
  virtual std::string SearchExcludeExtensions();
  // Adds a file to the project: an entry made by the container manager for
  // the file's container id, EvProjectModuleAdded, modified mark. A file
  // listed already is not added again. Answers the entry.
  virtual TCustomFileEntry* AddModule(const std::string& fileName, const std::string& moduleName,
                                      const std::string& thirdName);
  // Removes a file's entry; false when it is not in the project.
  virtual bool RemoveModule(const std::string& fileName);
  virtual void BeforeRemoveModule(const std::string& fileName) { (void)fileName; }
  // The project's node in the project tree.
  virtual std::unique_ptr<TProjectContainer> GetProjectContainer(TProjectTreeModel* parent);
  virtual HICON GetMainIcon() { return 0; }
  virtual void InstallModuleHandlers() {}
  virtual std::string GetMainFormName() { return {}; }
  virtual std::string GetProjectFormTemplateClass() { return {}; }
  // The items the new-item dialog offers for the project.
  virtual void AddItems(rtl::TStrings& items) { (void)items; }
  virtual bool IsUpgradeNeeded(const std::string& version) {
    (void)version;
    return false;
  }
  virtual void DoBeginUpgrade(const std::string& oldVersion, xml::TXMLDocument* document) {
    (void)oldVersion;
    (void)document;
  }
  virtual void DoEndUpgrade(const std::string& oldVersion, xml::TXMLDocument* document) {
    (void)oldVersion;
    (void)document;
  }

  // IOTAProject / IOTAModule
  std::string GetFileName() override { return FileName; }
  int GetModuleCount() override { return static_cast<int>(ModuleFileNames.size()); }
  com::IPtr<IOTAModuleInfo> GetModule(int index) override;
  std::string GetPersonality() override { return Personality; }
  void MarkModified() override;
  int GetModuleFileCount() override { return 1; }
  std::string GetModuleFileName(int index) override { return index == 0 ? FileName : std::string(); }
  com::IPtr<IOTAProject> GetOwner() override { return nullptr; }
  com::IPtr<IOTAEditor> PrimaryEditor() override { return nullptr; }
  void Activate() override {}
  int AddNotifier(IOTANotifier* notifier) override;
  void RemoveNotifier(int index) override;
  // ICustomProject
  std::string GetProjectFileName() override { return FileName; }
  bool IsMSBuildForm() override { return static_cast<bool>(MSProjectFile); }
  TProjectOptions* GetProjectOptions() override { return &Options; }
  int GetFlags() override { return Flags; }
  void SetFlags(int flags) override { Flags = flags; }
  std::string GetMainSource() override;
  TCompilerOptions GetCompilerOptions() override;
  com::IPtr<IMSProjectFile> GetMSProjectFile() override { return MSProjectFile; }
  com::IPtr<com::IInterface> GetConfigurationObject() override { return nullptr; }
  TCustomFileEntry* FindModuleEntry(const std::string& moduleName) override;
  TCustomFileEntry* FindFileEntry(const std::string& fileName) override;
  std::string GetTargetName() override { return GetOutputFile(); }
  // ICustomProjectGroupProject
  void AddFile(const std::string& fileName, bool isUnit) override;
  int GetFileEntryCount() override { return static_cast<int>(Entries.size()); }
  TCustomFileEntry* GetFileEntry(int index) override;
  std::string GetFileName(int index) override;
  std::string GetOutputFile() override;
  // IProjectUnitList
  int GetProjectKind() override { return Kind; }
  // IProjectFileEntries
  int GetEntryCount() override { return GetFileEntryCount(); }
  TCustomFileEntry* GetEntry(int index) override { return GetFileEntry(index); }
  // IProjectUsesList
  int GetUsesCount() override { return GetFileEntryCount(); }
  TCustomFileEntry* GetUsesEntry(int index) override { return GetFileEntry(index); }
  TCustomFileEntry* AppendEntry(std::unique_ptr<TCustomFileEntry> entry) override { return &AddEntry(std::move(entry)); }
  // IProjectUsesEntries
  int GetUsesEntryCount() override { return GetFileEntryCount(); }
  TCustomFileEntry* GetUsesEntryAt(int index) override { return GetFileEntry(index); }
  void UsesEntriesUpgraded() override { ++UsesUpgradeCount; }
  int UsesUpgradeCount = 0;
  // IProjectModuleHandlerHost
  void SetPrimaryModuleHandler(com::IInterface* handler) override { FPrimaryHandler = handler; }
  com::IPtr<com::IInterface> GetPrimaryModuleHandler() override { return FPrimaryHandler; }

protected:
  // Writes the older XML form's document (root attributes, options,
  // modules, root-level entries; personality nodes kept as they are).
  virtual void WriteDocument(xml::TXMLDocument& doc);
  // Writes the host's part of the MSBuild form (properties; the items when
  // no handler writes the file list).
  virtual void WriteMSBuild(IMSProjectFile& file);

private:
  void ReadDocument();
  void NotifyAll(void (IOTANotifier::*member)());

  bool FModified = false;
  bool FConstructed = false;
  bool FClosed = false;
  std::vector<com::IPtr<IOTANotifier>> FHandlers;
  std::vector<std::pair<int, com::IPtr<IOTANotifier>>> FNotifiers;
  int FNextNotifier = 0;
  com::IPtr<com::IInterface> FPrimaryHandler;
};

// Constructs a project and runs its AfterConstruction.
template <class T, class... A>
com::IPtr<T> NewProject(A&&... args) {
  com::IPtr<T> p(new T(std::forward<A>(args)...));
  p->Construct();
  return p;
}

// Raised after a file joined a project (the project, its entry) and after a
// file left it (the project, the file's name).
TEventOf<TBaseProject*, TCustomFileEntry*>& EvProjectModuleAdded();
TEventOf<TBaseProject*, const std::string&>& EvProjectModuleRemoved();

// Identifiers of the project traits the personalities register (their
// interfaces belong to the project model).
inline constexpr rtl::TGUID IID_IProjectCreationTrait = rtl::MakeGUID("{4091673F-E194-4693-80CD-C33C796F95E0}");
inline constexpr rtl::TGUID IID_IProjectOptionsTrait = rtl::MakeGUID("{F6A97A91-6670-40CA-8C3E-EA80033E059D}");
inline constexpr rtl::TGUID IID_IProjectCreationTraitEx = rtl::MakeGUID("{CA118950-57FE-44CD-9721-074456BC7A93}");

// The project-creation traits a personality registers: the host opens and
// creates its projects through them (Open above, and the new-project
// gallery). Project objects answered are constructed (NewProject).
struct IProjectCreationTrait : com::IInterface {
  static constexpr rtl::TGUID IID = IID_IProjectCreationTrait;
  virtual com::IPtr<TBaseProject> CreateProject(IProjectCreator* creator, const std::string& kind) = 0;
  // A project file of the older XML form, read into `document`.
  virtual com::IPtr<TBaseProject> OpenProject(const std::string& fileName, const std::string& extraName,
                                              const std::string& kind, xml::TXMLDocument* document) = 0;
};

struct IProjectCreationTraitEx : com::IInterface {
  static constexpr rtl::TGUID IID = IID_IProjectCreationTraitEx;
  virtual com::IPtr<TBaseProject> CreateProjectEx(IProjectCreator* creator, const std::string& kind,
                                                  IMSProjectFile* projectFile, com::IInterface* extra) = 0;
  virtual com::IPtr<TBaseProject> OpenProjectEx(const std::string& fileName, const std::string& kind,
                                                IMSProjectFile* projectFile, xml::TXMLDocument* document) = 0;
};

// A reference handed to the managed tools API: the entry's names as they
// were when it was made (the entry itself may go away meanwhile).
class TOTAReference : public com::TInterfaced<IOTAReference> {
public:
  explicit TOTAReference(TAssemblyFileEntry* entry)
      : Entry(entry), FFileName(entry ? entry->FileName : std::string()),
        FName(entry && !entry->ReferenceName.empty() ? entry->ReferenceName
                                                     : rtl::ChangeFileExt(rtl::ExtractFileName(FFileName), "")) {}
  std::string GetName() override { return FName; }
  std::string GetFileName() override { return FFileName; }
  TAssemblyFileEntry* Entry;  // not owned

private:
  std::string FFileName, FName;
};

// A new project of a personality and kind through its creation traits (the
// MSBuild form when `msbuild`), else a TBaseProject; nothing is written yet.
// The creator may be nil.
com::IPtr<TBaseProject> CreateNewProject(const std::string& fileName, const std::string& personality,
                                         const std::string& kind, bool msbuild, IProjectCreator* creator = nullptr);

// Makes the project object of a personality for a project file.
using TProjectClassFactory = std::function<com::IPtr<TBaseProject>(const std::string& fileName)>;
// Registers the project class of a personality for the registering package.
int RegisterProjectClass(const std::string& personality, TProjectClassFactory factory);
bool UnregisterProjectClass(int id);

// Project kind names in project files ("Application", "Console", "Package",
// "ControlPanel", "Library"); -1 for another name.
int ProjectKindFromName(const std::string& name);

// Whether `dir` is one of the ';'-separated folders of `path` (file-name
// comparison, a trailing delimiter ignored; relative folders count from
// `baseDir` when it is given).
bool DirInPath(const std::string& dir, const std::string& path, const std::string& baseDir = {});

}  // namespace host
