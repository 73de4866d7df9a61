// The managed Pascal personality's new-item gallery: four project items
// (console application, VCL Forms application, package, library), nine file
// items (class, unit, VCL form, frame, data module and component, Windows
// Forms component, AssemblyInfo, resource file), the inheritable form of the
// current project, and the creators that fill the templates under the host
// template folder's "OrvaneDotNet" (the package ships them as resources).
#pragma once
#include <string>
#include "platform/host/Creators.h"
#include "platform/host/GalleryItems.h"

namespace ovmanaged::PasDotNetCreators {

using host::GalleryItems::TCreatorTemplate;
using host::GalleryItems::TNewApplicationItem;
using host::GalleryItems::TNewFormItem;
using host::GalleryItems::TNewVarnelTemplate;
using host::GalleryItems::TPascalProjectFormTemplate;

inline constexpr const char* OrvaneDotNetGalleryCategory = "Varnel.Orvane.NET.New";
inline constexpr const char* OrvaneDotNetFilesCategory = "Varnel.Orvane.NET.NewFiles";
inline constexpr const char* OrvaneTemplateSubdir = "OrvaneDotNet";
inline constexpr const char* OrvaneDotNetLanguage = "Orvane.NET";
// What a new project's name must not clash with.
inline constexpr const char* OrvaneProjectExtensions = ".qvnproj;.oproj;.opr;.opk;.res;.nmproj";

// The gallery registration (a step of IDERegister).
void RegisterGalleryItems();

// ---- creators

// The host's template folder followed by "OrvaneDotNet".
std::string OrvaneTemplateDir();

class TVCLDotNetProjectCreator : public host::TPascalProjectCreator {
public:
  using host::TPascalProjectCreator::TPascalProjectCreator;
  std::string GetTemplateDir() override { return OrvaneTemplateDir(); }
  std::string GetTemplateFileName() override { return "VclProjectTemplate.opr"; }
  std::string GetLanguage() override { return OrvaneDotNetLanguage; }
  // The default references and the first form.
  void CreateDefaultModule(host::TDocModule* project) override;
};

class TOrvaneDotNetPackageCreator : public host::TPascalPackageCreator {
public:
  using host::TPascalPackageCreator::TPascalPackageCreator;
  std::string GetTemplateDir() override { return OrvaneTemplateDir(); }
  std::string GetTemplateFileName() override { return "DotNetPackage.opk"; }
  // Adds "Varnel.Orvane.dll".
  void CreateDefaultModule(host::TDocModule* project) override;
};

class TOrvaneDotNetLibraryCreator : public host::TPascalLibraryCreator {
public:
  using host::TPascalLibraryCreator::TPascalLibraryCreator;
  std::string GetTemplateDir() override { return OrvaneTemplateDir(); }
  std::string GetTemplateFileName() override { return "DotNetLibrary.opr"; }
};

class TNewDotNetUnitCreator : public host::TPascalCreator {
public:
  using host::TPascalCreator::TPascalCreator;
  std::string GetTemplateDir() override { return OrvaneTemplateDir(); }
  std::string GetTemplateFileName() override { return "DotNetUnit.pas"; }
};

class TDotNetVCLFormCreator : public host::TPascalFormCreator {
public:
  using host::TPascalFormCreator::TPascalFormCreator;
  std::string GetTemplateDir() override { return OrvaneTemplateDir(); }
  std::string GetTemplateFileName() override { return "VCLFormTemplate.pas"; }
  std::string GetFormExtension() override { return ".nfm"; }
};
class TDotNetVCLFrameCreator : public TDotNetVCLFormCreator {
public:
  using TDotNetVCLFormCreator::TDotNetVCLFormCreator;
  std::string GetTemplateFileName() override { return "VCLFrameTemplate.pas"; }
  std::string GetBaseName() override { return "Frame"; }
  std::string GetAncestorName() override { return AncestorName.empty() ? "TFrame" : AncestorName; }
};
class TDotNetDataModuleCreator : public TDotNetVCLFormCreator {
public:
  using TDotNetVCLFormCreator::TDotNetVCLFormCreator;
  std::string GetTemplateFileName() override { return "VCLDataModuleTemplate.pas"; }
  std::string GetBaseName() override { return "DataModule"; }
  std::string GetAncestorName() override { return AncestorName.empty() ? "TDataModule" : AncestorName; }
};

// A VCL component unit; its uses list holds the units of the ancestor.
class TDotNetVCLComponentCreator : public host::TPascalComponentSourceCreator {
public:
  using host::TPascalComponentSourceCreator::TPascalComponentSourceCreator;
  void GetUnits(rtl::TStrings& units) override;
};

class TOrvaneSourceCreator : public host::TBaseSourceCreator {
public:
  using host::TBaseSourceCreator::TBaseSourceCreator;
  std::string GetLanguage() override { return OrvaneDotNetLanguage; }
  std::string GetTemplateDir() override { return OrvaneTemplateDir(); }
  bool GetUnNamed() override { return true; }
  void AddReferences() override {
    host::TBaseSourceCreator::AddReferences();
    AddClassReferences();
  }
};

class TWinFormSourceCreator : public TOrvaneSourceCreator {
public:
  using TOrvaneSourceCreator::TOrvaneSourceCreator;
  void AddReferences() override { AddWinFormsReferences(); }
  // The base's values, then "AdditonalUsesList": ", " and the namespace of a
  // dotted ancestor.
  void GetValues(host::TTemplateValues& values) override;
};

// Exported: a user control from "UserControlTemplate.pas".
class TUserControlSourceCreator : public TOrvaneSourceCreator {
public:
  TUserControlSourceCreator(std::string unitName, com::IPtr<host::IOTAProject> project, std::string ancestorName,
                            bool mainEntry);
  void AddReferences() override { AddWinFormsReferences(); }
};

// ---- gallery items

class TNewO4ONetApplication : public TNewApplicationItem {
public:
  std::string GetPersonality() override;
  std::string GetProjectExtensions() override { return OrvaneProjectExtensions; }
};
class TNewConsoleApplication : public TNewO4ONetApplication {
public:
  com::IPtr<host::IProjectCreator> GetProjectCreator() override;
};
// Packages and libraries are named from the start-up folder unless a name
// is preset or the host names its projects itself.
class TNewPackage : public TNewO4ONetApplication {
public:
  std::string GetFileNameMask() override { return "Package%d.opk"; }
  std::string GetProjectType() override { return "Package"; }
  std::string GetProjectFileName() override;
  com::IPtr<host::IProjectCreator> GetProjectCreator() override;
};
class TNewLibrary : public TNewO4ONetApplication {
public:
  std::string GetFileNameMask() override { return "Library%d.opr"; }
  std::string GetProjectType() override { return "Library"; }
  std::string GetProjectFileName() override;
  com::IPtr<host::IProjectCreator> GetProjectCreator() override;
};
class TVCLNewApplication : public TNewApplicationItem {
public:
  std::string GetPersonality() override;
  std::string GetProjectExtensions() override { return OrvaneProjectExtensions; }
  std::string GetProjectType() override { return "VCLApplication"; }
  com::IPtr<host::IProjectCreator> GetProjectCreator() override;
};

// A file item of the target project: the project group's active project,
// looked up when first needed and forgotten after each execute.
class TO4ONetTemplateItem : public TNewVarnelTemplate {
public:
  std::string GetPersonality() override;
  bool IsItemVisible() override;
  void Selected(int browseOption) override;
  host::TDocModule* GetTargetProjectModule();
  com::IPtr<host::IOTAProject> GetTargetProject();
  // With a trailing delimiter; empty without a target project.
  std::string GetTargetDirectory();

protected:
  com::IPtr<host::ISourceCreator> MakeCreator(const std::string& pattern, const std::string& templateFile,
                                              bool winForms);

private:
  host::TDocModule* FTargetProjectModule = nullptr;
};
class TNewClassTemplateItem : public TO4ONetTemplateItem {};
class TNewClass : public TNewClassTemplateItem {
public:
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewComponent : public TNewClassTemplateItem {
public:
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
  void Selected(int browseOption) override;
};
class TNewResXFile : public TO4ONetTemplateItem {
public:
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewAssemblyInfo : public TO4ONetTemplateItem {
public:
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};

class TNewDotNetUnit : public TCreatorTemplate {
public:
  std::string GetPersonality() override;
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewDotNetVCLDataModuleItem : public TCreatorTemplate {
public:
  std::string GetPersonality() override;
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewVCLComponent : public TCreatorTemplate {
public:
  std::string GetPersonality() override;
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override { return nullptr; }
  // The host's new-component wizard; a package project then gets the VCL
  // forms requirements.
  void Selected(int browseOption) override;
};

class TNewDotNetVCLFormItem : public TNewFormItem {
public:
  bool IsItemVisible() override;
  host::TSourceModule* CreateEmptyForm(host::TDocModule* module, const std::string& ancestorName) override;
  void Selected(int browseOption) override;
};
class TNewDotNetVCLFrame : public TNewDotNetVCLFormItem {
public:
  // Not shown.
  host::TSourceModule* CreateEmptyForm(host::TDocModule* module, const std::string& ancestorName) override;
};

// Not in the gallery: the module-creator trait's text files.
class TNewTextFile : public TCreatorTemplate {
public:
  com::IPtr<host::ISourceCreator> GetModuleCreator() override { return DoGetModuleCreator(ModuleName); }
  // A given name is used unchanged; else the first "File%d.txt" of the
  // start-up folder that no open module and no file on disk has.
  com::IPtr<host::ISourceCreator> DoGetModuleCreator(const std::string& fileName);
};

class TNewVCLDotNetInheritedFormModule : public TPascalProjectFormTemplate {
public:
  std::string GetPersonality() override;
  void Selected(int browseOption) override;
};

}  // namespace ovmanaged::PasDotNetCreators
