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
#include "platform/host/ToolsAPI.h"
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

// One file of a project.
class TCustomFileEntry : public rtl::TObject {
public:
  TCustomFileEntry(std::string fileName, std::string containerId)
      : FileName(std::move(fileName)), ContainerId(std::move(containerId)) {}
  // Full native name.
  std::string FileName;
  // The container that holds it in the project tree.
  std::string ContainerId;
  // The file it belongs under (a form's design file under the form), or "".
  std::string DependentUpon;
  // Attributes of the project file this entry kind reads (the base reads none).
  virtual void Read(xml::TXMLNode& node) { (void)node; }
  virtual void Write(xml::TXMLNode& node) const { (void)node; }
};

// A reference to a .NET assembly.
class TAssemblyFileEntry : public TCustomFileEntry {
public:
  explicit TAssemblyFileEntry(std::string fileName, std::string containerId = AssemblyContainerId)
      : TCustomFileEntry(std::move(fileName), std::move(containerId)) {}
  bool CopyLocal = false;
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
};

// A .NET resource file (.resx); its culture is in its name (Form1.de.resx).
class TDotNetResourceFileEntry : public TCustomFileEntry {
public:
  explicit TDotNetResourceFileEntry(std::string fileName, std::string containerId = DotNetResourceContainerId)
      : TCustomFileEntry(std::move(fileName), std::move(containerId)) {}
  // The compiled resource file (.resources); empty: beside the source file.
  std::string CompiledName;
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
};

// An image embedded as a .NET resource under a manifest name.
class TImageResourceFileEntry : public TDotNetResourceFileEntry {
public:
  using TDotNetResourceFileEntry::TDotNetResourceFileEntry;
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
  std::string GetUnitDir() const { return FUnitDir; }
  void SetUnitDir(const std::string& dirs) { FUnitDir = dirs; }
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

// The base of the personalities' project classes.
class TBaseProject
    : public com::TInterfaced<IOTAProject, ICustomProject, ICustomProjectGroupProject, IProjectUnitList> {
public:
  TBaseProject(std::string fileName, std::string personality);
  ~TBaseProject() override;

  // Reads a project file (EToolsAPIError naming the file when it cannot be
  // read or is no project file) into a project of the class its personality
  // registered (RegisterProjectClass), or a TBaseProject.
  static com::IPtr<TBaseProject> Open(const std::string& fileName);
  // Reads the project's own part of the file; subclasses read more.
  virtual void Load(xml::TXMLNode& root);

  std::string FileName;
  std::string Personality;
  std::string MainSource;  // full name; empty: the project file itself
  int Kind = pkApplication;
  int Flags = 0;
  TProjectOptions Options;
  std::vector<std::unique_ptr<TCustomFileEntry>> Entries;
  std::vector<std::string> ModuleFileNames;

  // The folder of the project file, with a trailing delimiter.
  std::string Folder() const;
  // A relative name counts from Folder(); either separator.
  std::string FullName(const std::string& fileName) const;
  // Adds an entry; answers it.
  TCustomFileEntry& AddEntry(std::unique_ptr<TCustomFileEntry> entry);
  // The extension of the output file (".exe", ".dll").
  virtual std::string OutputExtension();

  // IOTAProject
  std::string GetFileName() override { return FileName; }
  int GetModuleCount() override { return static_cast<int>(ModuleFileNames.size()); }
  com::IPtr<IOTAModuleInfo> GetModule(int index) override;
  std::string GetPersonality() override { return Personality; }
  // ICustomProject
  std::string GetProjectFileName() override { return FileName; }
  bool IsMSBuildForm() override { return false; }
  TProjectOptions* GetProjectOptions() override { return &Options; }
  int GetFlags() override { return Flags; }
  void SetFlags(int flags) override { Flags = flags; }
  std::string GetMainSource() override;
  TCompilerOptions GetCompilerOptions() override;
  // ICustomProjectGroupProject
  void AddFile(const std::string& fileName, bool isUnit) override;
  int GetFileEntryCount() override { return static_cast<int>(Entries.size()); }
  TCustomFileEntry* GetFileEntry(int index) override;
  std::string GetFileName(int index) override;
  std::string GetOutputFile() override;
  // IProjectUnitList
  int GetProjectKind() override { return Kind; }
};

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
