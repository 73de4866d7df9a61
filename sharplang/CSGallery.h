// The C# personality's new-item gallery: four project items (console
// application, Windows Forms application, class library, control library)
// and three file items (Windows form, user control, class), the project
// creator that makes a new project's first files, and the registration.
#pragma once
#include <string>
#include "dotnetlang/LangGallery.h"
#include "platform/host/GalleryItems.h"
#include "platform/host/ProjectFileUtils.h"
#include "sharplang/CSConst.h"

namespace sharplang {

inline constexpr const char* CSharpGalleryCategory = "Varnel.CSharp.New";
inline constexpr const char* CSharpFilesCategory = "Varnel.CSharp.NewFiles";

// Whether "Partial Classes" of section "Form Design" is "True" (any case).
bool PartialClassesEnabled();

// ---- project items

class TBaseApplication : public dotnetlang::TLangApplication {
public:
  TBaseApplication() : TLangApplication(CSharpPersonality, "Project%d.csproj") {}

protected:
  com::IPtr<host::IProjectCreator> NewProjectCreator(const std::string& fileName, int kind,
                                                     bool userControl) override;
};

class TConsoleApplication : public dotnetlang::TLangProjectItem<TBaseApplication, 1, false> {};
class TNewWinFormsApplication : public dotnetlang::TLangProjectItem<TBaseApplication, 0, false> {};
class TNewClassLibrary : public dotnetlang::TLangProjectItem<TBaseApplication, 2, false> {};
class TNewControlLibrary : public dotnetlang::TLangProjectItem<TBaseApplication, 2, true> {};

// Kind 0 Windows Forms application, 1 console application, 2 library.
class TCsProjectCreator : public dotnetlang::TLangProjectCreator {
public:
  TCsProjectCreator(std::string fileName, int kind, bool userControl)
      : TLangProjectCreator(std::move(fileName), kind, userControl, "C#") {}
  // The first source file of the kind, shown, and the hidden AssemblyInfo.
  void CreateDefaultModule(host::TDocModule* project) override;
  using TLangProjectCreator::CreateDefaultModule;
};

// ---- file items

class TCsTemplateItem : public host::GalleryItems::TNewVarnelTemplate {
public:
  std::string GetPersonality() override { return CSharpPersonality; }
  // An active project under the C# personality.
  bool IsItemVisible() override;
  void Selected(int browseOption) override;

protected:
  // The active project's document module, kept on first use.
  host::TDocModule* GetTargetProjectModule();
  com::IPtr<host::IOTAProject> GetTargetProject();
  // Where new files go, with a trailing delimiter.
  std::string GetTargetDirectory();

private:
  host::TDocModule* FTargetProjectModule = nullptr;
};

class TNewCsClassTemplateItem : public TCsTemplateItem {};

class TNewWinForm : public TNewCsClassTemplateItem {
public:
  // Also needs a Windows Forms project.
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewUserControl : public TNewCsClassTemplateItem {
public:
  bool IsItemVisible() override;
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewCsClass : public TNewCsClassTemplateItem {
public:
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};

// The gallery registration (a step of the registration unit's IDERegister).
void RegisterGallery();

namespace CSReg {
// Makes the new project's hidden AssemblyInfo file.
void CreateAssemblyInfoInNewProject(host::TDocModule* project);
// Whether the active project is a Windows Forms project.
bool IsWinFormProjectActive();
}  // namespace CSReg

}  // namespace sharplang
