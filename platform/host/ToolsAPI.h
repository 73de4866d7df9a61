// The host's tools API as the packages see it: notifiers, wizards, the
// gallery faces, module creators, file objects, modules, projects and the two
// service faces of the services object (module services, environment
// services). Interfaces list their members in slot order after the three
// reference-counting members; a derived interface repeats none of its base's.
//
// The services object itself is VarnelIDEServices: it may be absent, and a
// package asks it for an interface every time it needs one, holding none.
#pragma once
#include <cstdint>
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/rtl/SysUtils.h"

namespace host {

// An error of the host's services (a refused module, a bad project file, a
// clashing wizard id); the message is one line for the user.
class EToolsAPIError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// An opaque picture handle (an icon from a package's resources); 0 is none.
using HICON = uintptr_t;

// Answered by GetState of a wizard.
enum TWizardState : int { wsEnabled = 1, wsChecked = 2 };

// ---- notifiers and wizards

struct IOTANotifier : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B31}");
  virtual void AfterSave() = 0;
  virtual void BeforeSave() = 0;
  virtual void Destroyed() = 0;
  virtual void Modified() = 0;
};

struct IOTAWizard : IOTANotifier {
  using Base = IOTANotifier;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B32}");
  virtual std::string GetIDString() = 0;
  virtual std::string GetName() = 0;
  virtual int GetState() = 0;  // TWizardState bits
  virtual void Execute() = 0;
};

// A gallery category object; the suite's wizards answer none.
struct IOTAGalleryCategory : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B41}");
  virtual std::string GetDisplayName() = 0;
  virtual std::string GetIDString() = 0;
};

struct IToolsGalleryWizard : IOTAWizard {
  using Base = IOTAWizard;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B42}");
  virtual std::string GetAuthor() = 0;
  virtual std::string GetComment() = 0;
  virtual std::string GetPage() = 0;
  virtual HICON GetGlyph() = 0;
};

struct IToolsGalleryWizard2 : IToolsGalleryWizard {
  using Base = IToolsGalleryWizard;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B43}");
  // The designer the wizard's forms are for ("ofm", "tfm", ...).
  virtual std::string GetDesigner() = 0;
};

struct IToolsGalleryWizard3 : IToolsGalleryWizard2 {
  using Base = IToolsGalleryWizard2;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B44}");
  // None: the item is placed by its page.
  virtual com::IPtr<IOTAGalleryCategory> GetGalleryCategory() = 0;
  virtual std::string GetPersonality() = 0;
};

// Marker faces, with the members of IToolsGalleryWizard: answering one tells
// the host that the item adds to the active project (module) or creates a
// new project (project).
struct IToolsModuleWizard : IToolsGalleryWizard {
  using Base = IToolsGalleryWizard;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B45}");
};

struct IToolsProjectWizard : IToolsGalleryWizard {
  using Base = IToolsGalleryWizard;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B46}");
};

// ---- files, modules and projects

// A source text handed to the host. The host keeps it byte for byte (UTF-8,
// line breaks as given).
struct IOTAFile : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B33}");
  virtual std::string GetSource() = 0;
  virtual rtl::TDateTime GetAge() = 0;  // -1: not known
};

// A file object holding the text.
com::IPtr<IOTAFile> StringToIOTAFile(std::string text);
// A file object that shares the text instead of holding a copy of its own.
com::IPtr<IOTAFile> StringToIOTAFile(std::shared_ptr<const std::string> text);
// The text of a file object: shared with it when the host made it, else
// what its GetSource answers.
std::shared_ptr<const std::string> SourceOf(IOTAFile* file);

// One module of a project as the project lists it.
struct IOTAModuleInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B01}");
  virtual std::string GetFileName() = 0;
};

struct IOTAProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B02}");
  // The project file's full name.
  virtual std::string GetFileName() = 0;
  virtual int GetModuleCount() = 0;
  // None for an index out of range.
  virtual com::IPtr<IOTAModuleInfo> GetModule(int index) = 0;
  // "Orvane.Personality", "NimbrelPlusPlus.Personality", ...
  virtual std::string GetPersonality() = 0;
  // The parameterless change notification: the project was changed (its
  // notifiers hear Modified). A project without notifiers ignores it.
  virtual void MarkModified() {}
};

// What the first follow-up call on a new module yields: the module's source
// editor. Show() brings it up.
struct IOTAEditor : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B10}");
  virtual std::string GetFileName() = 0;
  virtual void Show() = 0;
};

// A module the host holds open (one unit, a header and source pair, or a
// custom module).
struct IOTAModule : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B11}");
  // The implementation file's full name.
  virtual std::string GetFileName() = 0;
  // Its files: the implementation first, then the interface file, if any.
  virtual int GetModuleFileCount() = 0;
  virtual std::string GetModuleFileName(int index) = 0;
  // The project that holds it, or none.
  virtual com::IPtr<IOTAProject> GetOwner() = 0;
  // The first follow-up operation: the module's editor.
  virtual com::IPtr<IOTAEditor> PrimaryEditor() = 0;
  // The second follow-up operation: makes the module the current one.
  virtual void Activate() = 0;
};

// The module face through which notifiers are added (IOTAModule's
// notifier operations).
struct IOTAModuleNotifiers : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2C7D41A0-5E8B-4F13-9A6C-0B3E8D1F4A27}");
  // Answers the index to remove it with.
  virtual int AddNotifier(IOTANotifier* notifier) = 0;
  virtual void RemoveNotifier(int index) = 0;
};

// ---- creators

struct IToolsCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B34}");
  // "Unit", "Form", "Text", ...; empty for a custom module made of the texts given.
  virtual std::string GetCreatorType() = 0;
  virtual bool GetExisting() = 0;
  virtual std::string GetFileSystem() = 0;
  // The project to add the module to; none: the module joins no project.
  virtual com::IPtr<IOTAProject> GetOwner() = 0;
  virtual bool GetUnnamed() = 0;
};

struct IToolsModuleCreator : IToolsCreator {
  using Base = IToolsCreator;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B35}");
  virtual std::string GetAncestorName() = 0;
  virtual std::string GetImplFileName() = 0;
  virtual std::string GetIntfFileName() = 0;
  virtual std::string GetFormName() = 0;
  virtual bool GetMainForm() = 0;
  virtual bool GetShowForm() = 0;
  virtual bool GetShowSource() = 0;
  // Each of these may answer none: no form, and (for the interface) one file only.
  virtual com::IPtr<IOTAFile> NewFormFile() = 0;
  virtual com::IPtr<IOTAFile> NewImplSource() = 0;
  virtual com::IPtr<IOTAFile> NewIntfSource() = 0;
  // Called once the module's form exists; the headless host has no form
  // editor to hand over and passes none.
  virtual void FormCreated(com::IInterface* formEditor) = 0;
};

// ---- the services object's faces

struct IIdeModuleServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B20}");
  // Synchronous: every creator answer and text is read inside the call (the
  // implementation text first, then the interface text, each once), the
  // files are written into the owner project's folder, the module is added to
  // the project and the project saved. Raises EToolsAPIError when refused.
  virtual com::IPtr<IOTAModule> CreateModule(IToolsModuleCreator* creator) = 0;
  // The open modules, from 0.
  virtual int GetModuleCount() = 0;
  virtual com::IPtr<IOTAModule> GetModule(int index) = 0;
  // A unit identifier no open module and no module of the active project
  // uses: prefix + the smallest free number from 1. `fileName` holds the
  // wanted extension (".pas", ".cpp") on entry and the full file name in the
  // active project's folder (the current folder without one) on return;
  // `className` is "T" + the identifier.
  virtual void GetNewModuleName(const std::string& prefix, std::string& unitIdent, std::string& fileName,
                                std::string& className) = 0;
};

struct IIdeEnvironmentServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B04}");
  // "tfm" when the cross-platform form designer is active, else "ofm".
  virtual std::string GetActiveDesignerType() = 0;
  // The host's source templates, with a trailing separator.
  virtual std::string GetTemplateDirectory() = 0;
  // Where tools keep their settings files (no trailing separator).
  virtual std::string GetSettingsDirectory() = 0;
};

// The message view.
struct IIdeMessageServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B21}");
  virtual void AddTitleMessage(const std::string& text) = 0;
  virtual void ClearMessages() = 0;
};

// Which project is active: what GetActiveProject asks.
struct IOTAModuleServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B03}");
  virtual com::IPtr<IOTAProject> GetActiveProject() = 0;
};

// The one services object of the running host, or none.
extern com::IPtr<com::IInterface> VarnelIDEServices;

// The active project of the host, or none (no services or no project).
com::IPtr<IOTAProject> GetActiveProject();

// Hands a wizard to the host's gallery (see Gallery.h); the host holds it
// until the package that registered it unloads. A wizard whose id string is
// already registered is refused (EToolsAPIError), since ids are unique per
// personality and a clash is a bug.
void RegisterPackageWizard(IOTAWizard* wizard);
inline void RegisterPackageWizard(const com::IPtr<IOTAWizard>& wizard) { RegisterPackageWizard(wizard.get()); }

// ---- helpers for the packages' own classes

// The reference-counted base of notifiers and wizards: the four notifier
// members do nothing. A class lists its interfaces as with com::TInterfaced;
// list only the most derived faces (IToolsGalleryWizard3 and
// IToolsModuleWizard, say): their bases are answered through them. Since
// such an object holds IOTAWizard more than once, hand it over through a
// query: RegisterPackageWizard(host::Face<IOTAWizard>(wizard)).
template <class... Intfs>
class TNotifierObject : public com::TInterfaced<Intfs...> {
public:
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
};

// The object's face I, found by query (none when it does not answer I).
template <class I, class T>
com::IPtr<I> Face(T* obj) {
  return obj ? com::QueryIntf<I>(obj->AsInterface()) : com::IPtr<I>();
}
template <class I, class T>
com::IPtr<I> Face(const com::IPtr<T>& obj) {
  return Face<I>(obj.get());
}

// The folder of the host executable, without a trailing delimiter (the
// services object's ExeFolder when set, else the running program's folder).
std::string GetHostExeFolder();

// Shows the help topic of a context number; the request is recorded by
// vcl::Application (HelpLog) and the UI driver.
void ShowHelpContext(int context);

}  // namespace host
