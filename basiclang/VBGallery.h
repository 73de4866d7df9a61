// The Visual Basic personality's new-item gallery, in the host's "Other"
// category: four project items (console application, Windows Forms
// application, class library, control library) and three file items
// (Windows form, user control, class), the project creator that makes a new
// project's first file, and the registration.
#pragma once
#include <string>
#include "basiclang/VBConst.h"
#include "dotnetlang/LangGallery.h"
#include "platform/host/GalleryItems.h"
#include "platform/host/ProjectFileUtils.h"

namespace basiclang {

class TBaseApplication : public dotnetlang::TLangApplication {
public:
  TBaseApplication() : TLangApplication(VBPersonality, "Project%d.vbproj") {}

protected:
  com::IPtr<host::IProjectCreator> NewProjectCreator(const std::string& fileName, int kind,
                                                     bool userControl) override;
};

class TConsoleApplication : public dotnetlang::TLangProjectItem<TBaseApplication, 1, false> {};
class TNewWinFormsApplication : public dotnetlang::TLangProjectItem<TBaseApplication, 0, false> {};
class TNewClassLibrary : public dotnetlang::TLangProjectItem<TBaseApplication, 2, false> {};
class TNewControlLibrary : public dotnetlang::TLangProjectItem<TBaseApplication, 2, true> {};

// Kind 0 Windows Forms application, 1 console application, 2 library.
class TVBProjectCreator : public dotnetlang::TLangProjectCreator {
public:
  TVBProjectCreator(std::string fileName, int kind, bool userControl)
      : TLangProjectCreator(std::move(fileName), kind, userControl, "vb") {}
  // The first source file of the kind, shown; a form becomes the project's
  // "Main" when its target type is 0.
  void CreateDefaultModule(host::TDocModule* project) override;
  using TLangProjectCreator::CreateDefaultModule;
};

class TVBTemplateItem : public host::GalleryItems::TNewTemplate {
public:
  std::string GetPersonality() override { return VBPersonality; }
  // An active project under the Visual Basic personality.
  bool IsItemVisible() override;
  void Selected(int browseOption) override;

protected:
  // The active project and its folder, looked up anew on each use.
  com::IPtr<host::IOTAProject> GetTargetProject();
  std::string GetTargetDirectory();
};

class TNewWinForm : public TVBTemplateItem {
public:
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewUserControl : public TVBTemplateItem {
public:
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};
class TNewVBClass : public TVBTemplateItem {
public:
  com::IPtr<host::ISourceCreator> GetModuleCreator() override;
};

// Registers the items when the host has its "Other" category.
void RegisterGallery();

}  // namespace basiclang
