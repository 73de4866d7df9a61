// The host's creators for new modules and projects made from templates, and
// the modules they make.
//
//   ISourceCreator        the source of one new module (file name and text)
//   ICreatorFileOptions   the file system and whether the module is unnamed
//   IProjectCreator       the main source of a new project and its default modules
//
// TSourceModule is an open module made from a creator or opened from disk:
// its text is held in an edit buffer until Save writes it. New modules join
// the project given as their owner. CreateProject makes a project from a
// project creator. The templates are expanded by the host's template filter
// (ExpertFilter.h); a template missing from the template folder is taken
// from the resources of the loaded packages, under the name
// "<last folder of the template folder>/<file>", so a package ships its own
// templates and a user may still override them on disk.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "platform/host/CustomProject.h"
#include "platform/host/ExpertFilter.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Classes.h"

namespace host {

// Name=value pairs a creator hands to a template.
using TTemplateValues = std::vector<std::pair<std::string, std::string>>;

// A text handed over with the name of the file it is for.
struct INamedFile : IOTAFile {
  using Base = IOTAFile;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2C7D41A0-5E8B-4F13-9A6C-0B3E8D1F4A21}");
  virtual std::string GetFileName() = 0;
};
// The host's string file: the text under a file name.
com::IPtr<IOTAFile> StringToFile(std::string text, std::string fileName);

struct ICreatorFileOptions : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2C7D41A0-5E8B-4F13-9A6C-0B3E8D1F4A22}");
  virtual std::string GetFileSystem() = 0;
  virtual bool GetUnNamed() = 0;
};

struct ISourceCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2C7D41A0-5E8B-4F13-9A6C-0B3E8D1F4A23}");
  // 0 for a plain source module.
  virtual int GetCreatorKind() = 0;
  // The new module's text; an INamedFile names the file.
  virtual com::IPtr<IOTAFile> GetSourceFile() = 0;
  // The language (or source extension) the text is in.
  virtual std::string GetLanguage() = 0;
  virtual bool GetShowSource() = 0;
  virtual bool GetIncludeInProject() = 0;
};

// What a module's creator lets the host and its handlers change: the
// template it fills and the file it names.
struct ISourceCreatorSettings : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{C5D18FD8-635F-44B1-BA5A-232194D79A01}");
  virtual std::string GetTemplateName() = 0;
  virtual void SetTemplateName(const std::string& name) = 0;
  virtual com::IPtr<IOTAProject> GetProject() = 0;
  virtual std::string GetFileName() = 0;
  virtual void SetFileName(const std::string& name) = 0;
};

// Answered by creators whose module has a form.
struct IFormSourceCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2C7D41A0-5E8B-4F13-9A6C-0B3E8D1F4A24}");
  virtual std::string GetFormName() = 0;
  virtual std::string GetAncestorName() = 0;
  // The form file's extension (".nfm", ".ofm", ...).
  virtual std::string GetFormExtension() = 0;
  // None: no form file.
  virtual com::IPtr<IOTAFile> GetFormFile() = 0;
};

class TDocModule;

struct IProjectCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2C7D41A0-5E8B-4F13-9A6C-0B3E8D1F4A25}");
  // The new project's file name (full): its main source, or the project
  // file itself for a project without one.
  virtual std::string GetProjectFileName() = 0;
  virtual bool GetExisting() = 0;
  // The main source; none: the project has no main source of its own.
  virtual com::IPtr<IOTAFile> GetSource() = 0;
  virtual std::string GetLanguage() = 0;
  virtual bool GetShowSource() = 0;
  virtual bool GetIncludeInProject() = 0;
  virtual com::IPtr<IOTAFile> GetMakeSource() = 0;
  virtual com::IPtr<IOTAFile> GetResFile() = 0;
  // After the project exists: the modules a new project starts with.
  virtual void CreateDefaultModule(TDocModule* project) = 0;
  virtual void CreateDefaultModule() = 0;
};

// ---- modules

class TSourceModule;

// The module notifier face of the host: what a module tells its notifiers.
struct IModuleNotifier : IOTANotifier {
  using Base = IOTANotifier;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2C7D41A0-5E8B-4F13-9A6C-0B3E8D1F4A26}");
  virtual bool CheckOverwrite() = 0;
  virtual void ModuleRenamed(const std::string& newName) = 0;
};
struct IModuleNotifierEx : IModuleNotifier {
  using Base = IModuleNotifier;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6C4714BB-223A-4CDF-A710-429FE8FA0B91}");
  virtual bool AllowSave() = 0;
  virtual int GetOverwriteFileNameCount() = 0;
  virtual std::string GetOverwriteFileName(int index) = 0;
  virtual void SetSaveFileName(const std::string& fileName) = 0;
};

// The base of module notifiers: every member does nothing (CheckOverwrite
// allows). A class lists the further interfaces it answers.
template <class... Intfs>
class TModuleNotifierObject : public TNotifierObject<IModuleNotifier, Intfs...> {
public:
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const std::string&) override {}
};

// (IOTAModuleNotifiers, the module face notifiers are added through, is in ToolsAPI.h.)

// The text of an open module, line by line.
class TEditBuffer : public rtl::TObject {
public:
  rtl::TStringList Lines;
  struct TEditorState {
    rtl::TDateTime Time = 0;
  };
  TEditorState GetEditorState() const { return FState; }
  void SetEditorState(const TEditorState& state) { FState = state; }
  void MarkModified() { FModified = true; }
  bool IsModified() const { return FModified; }
  void ClearModified() { FModified = false; }
  // The whole text, lines joined with CR LF, and back.
  std::string GetText() const;
  void SetText(const std::string& text);

private:
  TEditorState FState;
  bool FModified = false;
};

// An open document of the host: a source module, or the module of a project.
class TDocModule : public rtl::TObject {
public:
  std::string FileName;
  // Set while a module made for an unsaved project has not been saved under
  // a name of its own.
  bool NewFile = false;
  // The module's interface (IOTAProject for a project module).
  virtual com::IPtr<com::IInterface> GetModuleIntf() = 0;
  // Brings the module's editor or designer up (recorded: "Show FILE").
  virtual void Show();
  virtual void ShowEditor(bool activate);
};

// The document module of a project, made on first use and kept while the
// project lives; none for none.
TDocModule* ProjectDocModule(IOTAProject* project);
// The project group's active project as a document module: none without an
// active project.
TDocModule* ActiveProjectDocModule();

class TSourceModule : public TDocModule {
public:
  // A new module: asks the creator for its file name and text, joins the
  // owner's project (when the creator includes it) and is held open by the
  // host. `name` names the file when the creator does not.
  TSourceModule(ISourceCreator* creator, TDocModule* owner, const std::string& name);
  // Opens a file from disk (the file need not exist: it is then empty).
  static TSourceModule* OpenFile(const std::string& fileName, bool show, bool readOnly, TDocModule* owner);
  ~TSourceModule() override;

  TEditBuffer Buffer;
  // Further files of the module (a form's design file), saved with it.
  struct TSourceBuffer {
    std::string FileName;
    TEditBuffer Buffer;
  };
  std::vector<std::unique_ptr<TSourceBuffer>> SourceBuffers;
  // The creator the module was made from (none for one opened from disk).
  com::IPtr<ISourceCreator> Creator;
  // The form file's name and text, empty without a form.
  std::string FormFileName;
  std::string FormText;
  com::IPtr<IOTAProject> Project;

  com::IPtr<com::IInterface> GetModuleIntf() override;
  bool GetModified() const { return FModified || Buffer.IsModified(); }
  // Tells the notifiers (and the host) that the module changed.
  void Modified();
  // Takes the new name (and clears the new-file flag); the file on disk is
  // written by the next Save.
  void Rename(const std::string& newName);
  // Writes the buffer (and the form) to disk unless a notifier refuses;
  // clears the new-file flag and the modified marks. Answers false when a
  // notifier refused.
  bool Save(bool saveAs, bool forceSave);

  // Opens the file's text (from the file object) as a further buffer.
  TSourceBuffer& OpenSourceBuffer(const std::string& fileName, IOTAFile* file);
  // Installs a handler: the module's interface answers what the handler
  // answers, and the handler is told Destroyed when the module goes.
  void AddModuleHandler(IOTANotifier* handler);

  // Notifiers (what IOTAModuleNotifiers does).
  int AddNotifier(IOTANotifier* notifier);
  void RemoveNotifier(int index);
  int NotifierCount() const;

  // The host's open source modules, in the order made.
  static const std::vector<std::unique_ptr<TSourceModule>>& Modules();
  // Closes every open module (notifiers are told Destroyed).
  static void CloseAll();

private:
  TSourceModule() = default;
  void JoinProject(bool asUnit);
  bool FModified = false;
  std::vector<com::IPtr<IOTANotifier>> FNotifiers;  // a removed one stays as a hole
  std::vector<com::IPtr<IOTANotifier>> FHandlers;
  com::IPtr<com::IInterface> FIntf;
};

// A member of the module-handler gauntlet: offered every new source module
// (made from a creator) before it joins its project; what it raises stops
// the module's creation.
class TModuleHandlerGauntletMember {
public:
  virtual ~TModuleHandlerGauntletMember() = default;
  virtual void NewSourceModule(TSourceModule& module) = 0;
};
// The member stays until removed or its package unloads; answers an id.
int AddGauntletMember(TModuleHandlerGauntletMember* member);
bool RemoveGauntletMember(int id);

// The projects of the main project group: the active one first, then every
// other project a document module stands for.
std::vector<com::IPtr<IOTAProject>> ProjectGroupProjects();

// The open document module of that file name (SameFileName), or none.
TDocModule* FindDocModule(const std::string& fileName);
// Saves every open module that is new or modified; answers what was saved.
std::vector<std::string> SaveAllModules();

// A file name no open module, no project module and (with checkDisk) no
// file uses. `pattern` is a full or bare name; with "%d" in it the number
// goes there, else (addNumber) after its stem. A name without a folder is
// placed in the active project's folder (the current folder without one).
std::string MakeUniqueModuleName(const std::string& pattern, bool addNumber, const std::string& ext, bool inProject,
                                 bool checkDisk, int start = 1);

// The project group's unique project name: `pattern` with "%d" (or a number
// appended) such that no file of that stem with one of the ';'-separated
// extensions exists and no open project has that stem.
std::string UniqueProjectName(const std::string& pattern, const std::string& extensions);

// The host's start-up folder (the current folder when the host started),
// with a trailing delimiter.
std::string StartupDir();
void SetStartupDir(const std::string& dir);

// ---- creators

// Expands a template: the file in `dir` when it is there, else the packages'
// resource "<last folder of dir>/<file>". EExpertFilterError names a
// template that is neither.
std::string FormatTemplateFile(const std::string& dir, const std::string& file, const TTemplateValues& values);
// The same with the caller's filter, whose variables are set already.
std::string FormatTemplateFile(IExpertFilter* filter, const std::string& dir, const std::string& file);

// The references a new source module asks its project for.
inline const std::vector<std::string>& ClassReferences() {
  static const std::vector<std::string> r = {"System.dll", "System.Data.dll", "System.XML.dll"};
  return r;
}
inline const std::vector<std::string>& WinFormsReferences() {
  static const std::vector<std::string> r = {"System.dll", "System.Data.dll", "System.Drawing.dll",
                                             "System.Windows.Forms.dll", "System.XML.dll"};
  return r;
}
// Adds each reference the project does not list yet (file part, ignoring
// case), as a file that is no unit.
void AddProjectReferences(IOTAProject* project, const std::vector<std::string>& names);

// The common source creator: a file name, a project, a main-entry flag, an
// ancestor and a template, and in its longer form the partial-class flag
// and the class name.
class TBaseSourceCreator : public com::TInterfaced<ISourceCreator, ICreatorFileOptions, ISourceCreatorSettings> {
public:
  TBaseSourceCreator(std::string fileName, com::IPtr<IOTAProject> project, bool mainEntry, std::string ancestorName,
                     std::string templateFile, bool partialClass = false, std::string className = {});

  std::string FileName;
  com::IPtr<IOTAProject> Project;
  bool MainEntry;
  std::string AncestorName;
  std::string TemplateFile;
  bool PartialClass;
  std::string ClassName;

  // The project's folder name part as namespace ("" without a project).
  virtual std::string GetNamespace();
  // The file's name without folder and extension.
  virtual std::string GetBaseName();
  // The template folder (the host's, with a trailing delimiter).
  virtual std::string GetTemplateDir();
  // The values for the template.
  virtual void GetValues(TTemplateValues& values);
  // Adds the references the module needs (the base: none).
  virtual void AddReferences() {}
  void AddClassReferences() { AddProjectReferences(Project.get(), ClassReferences()); }
  void AddWinFormsReferences() { AddProjectReferences(Project.get(), WinFormsReferences()); }
  // The text: the references first, then the template with the values.
  virtual std::string GetSource();
  std::string GetSourceFromTemplate(const std::string& templateFile, const TTemplateValues& values);

  // ISourceCreator
  int GetCreatorKind() override { return 0; }
  com::IPtr<IOTAFile> GetSourceFile() override { return StringToFile(GetSource(), FileName); }
  std::string GetLanguage() override { return {}; }
  bool GetShowSource() override { return true; }
  bool GetIncludeInProject() override { return true; }
  // ICreatorFileOptions
  std::string GetFileSystem() override { return {}; }
  bool GetUnNamed() override { return true; }
  // ISourceCreatorSettings
  std::string GetTemplateName() override { return TemplateFile; }
  void SetTemplateName(const std::string& name) override { TemplateFile = name; }
  com::IPtr<IOTAProject> GetProject() override { return Project; }
  std::string GetFileName() override { return FileName; }
  void SetFileName(const std::string& name) override { FileName = name; }
};

// A Pascal unit from a template: the name given at construction (a unit,
// package or library name) is the value "UnitName" unless a subclass names
// it otherwise. The file is the name with ".pas" in the project's folder
// when the name has no folder and extension of its own.
class TPascalCreator : public com::TInterfaced<ISourceCreator, ICreatorFileOptions> {
public:
  explicit TPascalCreator(std::string name, com::IPtr<IOTAProject> project = {});
  std::string Name;
  com::IPtr<IOTAProject> Project;

  virtual std::string GetTemplateDir();
  virtual std::string GetTemplateFileName() { return {}; }
  // Called only when the host passes a list.
  virtual void AddValues(TTemplateValues& values) { values.emplace_back("UnitName", rtl::ChangeFileExt(rtl::ExtractFileName(Name), "")); }
  virtual std::string GetFileName();
  virtual std::string GetSource();
  std::string FormatTemplateFile(const std::string& path, const TTemplateValues& values);

  int GetCreatorKind() override { return 0; }
  com::IPtr<IOTAFile> GetSourceFile() override { return StringToFile(GetSource(), GetFileName()); }
  std::string GetLanguage() override { return "Orvane"; }
  bool GetShowSource() override { return true; }
  bool GetIncludeInProject() override { return true; }
  std::string GetFileSystem() override { return {}; }
  bool GetUnNamed() override { return true; }
};

// A unit with a form: the first, second and third strings given are the
// unit, form and ancestor names ("UnitName", "FormName", "AncestorName").
class TPascalFormCreator : public TPascalCreator, public IFormSourceCreator {
public:
  TPascalFormCreator(std::string unitName, std::string formName, std::string ancestorName,
                     com::IPtr<IOTAProject> project = {});
  std::string FormName;
  std::string AncestorName;
  // The stem of new unit and form names ("Form", "Frame", "DataModule").
  virtual std::string GetBaseName() { return "Form"; }
  void AddValues(TTemplateValues& values) override;
  std::string GetFileName() override;
  std::string GetFormName() override;
  std::string GetAncestorName() override { return AncestorName.empty() ? "TForm" : AncestorName; }
  std::string GetFormExtension() override { return ".ofm"; }
  com::IPtr<IOTAFile> GetFormFile() override;
  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override;
  uint32_t AddRef() override { return TPascalCreator::AddRef(); }
  uint32_t Release() override { return TPascalCreator::Release(); }

private:
  std::string FUnit;  // the unit's file name, chosen once
};

// A component unit: the four strings are the unit, class and ancestor class
// names and the palette page.
class TPascalComponentSourceCreator : public TPascalCreator {
public:
  TPascalComponentSourceCreator(std::string unitName, std::string className, std::string ancestorClass,
                                std::string palettePage, com::IPtr<IOTAProject> project = {});
  std::string ClassName, AncestorClass, PalettePage;
  // Fills the list of units the new unit uses.
  virtual void GetUnits(rtl::TStrings& units);
  void AddUnitName(rtl::TStrings& units, const std::string& name);
  std::string GetTemplateFileName() override { return "Component.pas"; }
  void AddValues(TTemplateValues& values) override;
};

// ---- project creators

class TPascalProjectCreator : public com::TInterfaced<IProjectCreator, ICreatorFileOptions> {
public:
  // The project's main source file (full name).
  explicit TPascalProjectCreator(std::string fileName);
  std::string FileName;

  virtual std::string GetTemplateDir();
  virtual std::string GetTemplateFileName() { return "Project.opr"; }
  // The value naming the project in its template.
  virtual void AddValues(TTemplateValues& values);

  std::string GetProjectFileName() override { return FileName; }
  bool GetExisting() override { return false; }
  com::IPtr<IOTAFile> GetSource() override;
  std::string GetLanguage() override { return "Orvane"; }
  bool GetShowSource() override { return false; }
  bool GetIncludeInProject() override { return true; }
  com::IPtr<IOTAFile> GetMakeSource() override { return nullptr; }
  com::IPtr<IOTAFile> GetResFile() override { return nullptr; }
  void CreateDefaultModule(TDocModule*) override {}
  void CreateDefaultModule() override {}
  std::string GetFileSystem() override { return {}; }
  // A new project is unnamed until the user saves it under a name.
  bool GetUnNamed() override { return true; }
};

class TPascalConsoleCreator : public TPascalProjectCreator {
public:
  using TPascalProjectCreator::TPascalProjectCreator;
  std::string GetTemplateFileName() override { return "Console.opr"; }
};
class TPascalPackageCreator : public TPascalProjectCreator {
public:
  using TPascalProjectCreator::TPascalProjectCreator;
  std::string GetTemplateFileName() override { return "Package.opk"; }
  void AddValues(TTemplateValues& values) override;
};
class TPascalLibraryCreator : public TPascalProjectCreator {
public:
  using TPascalProjectCreator::TPascalProjectCreator;
  std::string GetTemplateFileName() override { return "Library.opr"; }
  void AddValues(TTemplateValues& values) override;
};

// Creates a project: writes the creator's main source under `fileName`,
// the project file beside it (the personality's project extension, see
// RegisterProjectFileExtension) with the personality and the project type,
// opens it, makes it the active project, and lets the creator add its
// default modules. Answers the project.
com::IPtr<IOTAProject> CreateProject(const std::string& fileName, IProjectCreator* creator,
                                     const std::string& personality, const std::string& projectType);
// The extension of a personality's project files (".idproj" when it
// registered none).
int RegisterProjectFileExtension(const std::string& personality, const std::string& ext);
bool UnregisterProjectFileExtension(int id);
std::string ProjectFileExtension(const std::string& personality);

// ---- creators of the host's own files

// A text file ("File1.txt"): the text is empty.
class TNewTextFileCreator : public TBaseSourceCreator {
public:
  explicit TNewTextFileCreator(std::string fileName) : TBaseSourceCreator(std::move(fileName), {}, false, {}, {}) {}
  std::string GetSource() override { return {}; }
  bool GetIncludeInProject() override { return false; }
};

// The application configuration file ("app.config").
class TConfigSourceCreator : public TBaseSourceCreator {
public:
  TConfigSourceCreator(std::string fileName, std::string text, bool unnamed);
  std::string GetSource() override;
  bool GetUnNamed() override { return FUnnamed; }

private:
  std::string FText;
  bool FUnnamed;
};

// The licensed-controls file ("licenses.licx"): one control per line.
class TLicxSourceCreator : public TBaseSourceCreator {
public:
  TLicxSourceCreator(std::string fileName, std::string text, bool unnamed);
  std::string GetSource() override { return FText; }
  bool GetUnNamed() override { return FUnnamed; }

private:
  std::string FText;
  bool FUnnamed;
};

}  // namespace host
