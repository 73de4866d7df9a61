// The host's new-item gallery classes: the items the personalities register
// with RegisterNewHandler, in a category of the gallery's category manager.
// The host makes an item from its class whenever it asks it something (one
// object per question), so items keep no state between gestures.
//
//   TGalleryItem                  personality, visibility, Selected (runs it)
//     TNewProjectItem             creates a project from GetProjectCreator
//       TNewApplicationItem       a project file name from a mask
//     TNewTemplate                creates a module from GetModuleCreator
//       TNewVarnelTemplate, TCreatorTemplate
//       TNewFormItem              creates a form module (CreateEmptyForm)
//       TPascalProjectFormTemplate  a form of the current project to inherit from
//
// Each registered item also shows in the gallery of Gallery.h (its listing
// and Find), as a project item or a module item under the personality the
// item answers and the category's caption as its page; running it there
// runs Selected, and an item that is not visible at that moment is refused.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/host/Creators.h"
#include "platform/host/GalleryCategories.h"
#include "platform/rtl/SysUtils.h"

namespace host::GalleryItems {

// The host's caption of console application items.
inline constexpr const char* _sNewConsoleApplication = "Console Application";

// What the set form of RegisterNewHandler tells the gallery about an item:
// it adds a source file, or a form.
enum TGalleryItemOperation { gioNewFile = 1, gioNewForm = 2 };
using TGalleryItemOperations = rtl::TSet<TGalleryItemOperation>;

class TGalleryItem;
using TGalleryItemClass = std::function<std::unique_ptr<TGalleryItem>()>;
template <class T>
TGalleryItemClass ItemClass() {
  return [] { return std::unique_ptr<TGalleryItem>(new T()); };
}

class TGalleryItem : public rtl::TObject {
public:
  // What the item was registered with (empty for a temporary item).
  std::string ItemId, Caption, IconName;
  const TGalleryCategory* Category = nullptr;

  // Empty: every personality.
  virtual std::string GetPersonality() { return {}; }
  virtual bool IsItemVisible() { return true; }
  // Runs the item; the browse option is the gallery's and may be ignored.
  virtual void Selected(int browseOption) = 0;
};

// ---- project items

class TNewProjectItem : public TGalleryItem {
public:
  // The project type handed to CreateProject.
  virtual std::string GetProjectType() { return "Application"; }
  // The new project's main source (full name).
  virtual std::string GetProjectFileName() = 0;
  virtual com::IPtr<IProjectCreator> GetProjectCreator() = 0;
  // CreateProject with the file name, the creator, the personality (the
  // current one when the item answers none) and the type.
  void Selected(int browseOption) override;
};

// A project item whose file name comes from a mask: a preset name when one
// was given, else the first free name of the mask in the start-up folder.
class TNewApplicationItem : public TNewProjectItem {
public:
  // Preset by the host or a caller; empty: chosen from the mask.
  std::string ProjectFileName;
  virtual std::string GetFileNameMask() { return "Project%d.opr"; }
  // The extensions a new project's name must not clash with.
  virtual std::string GetProjectExtensions() { return ".opr;.oproj;.opk;.idproj"; }
  std::string GetProjectFileName() override;
  com::IPtr<IProjectCreator> GetProjectCreator() override;
};
// The managed Pascal personality's name for the same base.
using TNewOrvaneProjectItem = TNewApplicationItem;

// ---- file items

class TNewTemplate : public TGalleryItem {
public:
  // The new module's file name when a caller set one; empty: the creator's.
  std::string ModuleName;
  // The creator of the new module; none: nothing is created.
  virtual com::IPtr<ISourceCreator> GetModuleCreator() = 0;
  // A TSourceModule from GetModuleCreator, in the active project.
  void Selected(int browseOption) override;
};
class TNewVarnelTemplate : public TNewTemplate {};
class TCreatorTemplate : public TNewTemplate {};

// A new form: CreateForm makes it through CreateEmptyForm.
class TNewFormItem : public TNewTemplate {
public:
  // The module of the form (shown or not, as the item decides).
  virtual TSourceModule* CreateEmptyForm(TDocModule* module, const std::string& ancestorName) = 0;
  // The host's question after CreateEmptyForm: how many more forms the item
  // made (0: none).
  virtual int GetExtraFormCount() { return 0; }
  // Makes the form in `module` (the project's document module); `show`
  // is the host's and passed through. Answers the new module.
  TSourceModule* CreateForm(bool show, TDocModule* module);
  com::IPtr<ISourceCreator> GetModuleCreator() override { return nullptr; }
  // CreateForm in the active project.
  void Selected(int browseOption) override;
};

// A form of the current project that a new form inherits from.
class TPascalProjectFormTemplate : public TGalleryItem {
public:
  // The project form the template stands for.
  std::string ProjectFormName;
  std::string ProjectFormUnit;
};
using TProjectFormTemplateClass = std::function<std::unique_ptr<TPascalProjectFormTemplate>()>;

// ---- registration

// Registers an item class in a category for the registering package (the
// gallery forgets it when the package unloads). `projectItem`: the Boolean
// form (true for project items); the set form is for file items.
void RegisterNewHandler(const TGalleryCategory& category, const std::string& caption, const std::string& iconName,
                        const std::string& itemId, TGalleryItemClass itemClass, bool projectItem);
void RegisterNewHandler(const TGalleryCategory& category, const std::string& caption, const std::string& iconName,
                        const std::string& itemId, TGalleryItemClass itemClass, TGalleryItemOperations operations);

struct TNewHandler {
  const TGalleryCategory* Category = nullptr;
  std::string Caption, IconName, ItemId;
  TGalleryItemClass ItemClass;
  bool ProjectItem = false;
  TGalleryItemOperations Operations;
};
// What is registered, in registration order.
std::vector<TNewHandler> NewHandlers();
// A new item of the registered id (case-insensitive), filled with what it
// was registered with; none for an unknown id.
std::unique_ptr<TGalleryItem> CreateItem(const std::string& itemId);

// The project-form template class of a personality (for the registering
// package).
void RegisterProjFormTemplateClass(const std::string& personality, TProjectFormTemplateClass templateClass);
// None when the personality registered none.
TProjectFormTemplateClass FindProjFormTemplateClass(const std::string& personality);

// When set, project items keep the host's own project names instead of
// naming new projects from the start-up folder.
extern bool PreNameOrvaneProjects;

// The host's new-component wizard for a personality code: answers whether
// a component was made. The headless host has none (answers false) unless
// a test sets one.
extern std::function<bool(int personalityCode)> NewComponentWizard;
bool CreateNewComponent(int personalityCode);

// The host's current personality (what the gallery shows).
std::string CurrentPersonality();

}  // namespace host::GalleryItems
