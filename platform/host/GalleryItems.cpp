/*
 * Turns registered item classes into wizards of the host's gallery and runs them when chosen.
 * Registration makes a sample item to learn its personality and kind, wraps the handler in a
 * project or module wizard, and adds it both to the gallery and to a registry of its own. The
 * wizard keeps only the handler: executing it makes a fresh item, checks that it is visible and
 * calls its Selected. Project items then create a project, the others a source module or form. A
 * second registry maps personalities to form template classes.
 */
#include "platform/host/GalleryItems.h"
#include "platform/host/Gallery.h"
#include "platform/host/Services.h"
#include "platform/rtl/RegistrationScope.h"

namespace host::GalleryItems {

bool PreNameOrvaneProjects = false;
std::function<bool(int)> NewComponentWizard;

namespace {

// A function-local static is built on first call, so registering works even during the static
// initialization of other files.
rtl::TScopedRegistry<TNewHandler>& Handlers() {
  static rtl::TScopedRegistry<TNewHandler> registry;
  return registry;
}

struct TFormTemplateClass {
  std::string Personality;
  TProjectFormTemplateClass Class;
};
rtl::TScopedRegistry<TFormTemplateClass>& FormTemplateClasses() {
  static rtl::TScopedRegistry<TFormTemplateClass> registry;
  return registry;
}

// The class only constructs the item; id, caption, icon and category come from the handler, so one
// class can serve several registrations.
std::unique_ptr<TGalleryItem> MakeItem(const TNewHandler& h) {
  std::unique_ptr<TGalleryItem> item = h.ItemClass();
  if (!item) throw EToolsAPIError("The gallery item class of " + h.ItemId + " made no item");
  item->ItemId = h.ItemId;
  item->Caption = h.Caption;
  item->IconName = h.IconName;
  item->Category = h.Category;
  return item;
}

// The face of a registered item in the host's gallery: each question makes
// the item anew, as the gallery does.
template <class Marker>
class TNewHandlerWizard : public TNotifierObject<IToolsGalleryWizard3, Marker> {
public:
  explicit TNewHandlerWizard(TNewHandler handler, std::string personality)
      : FHandler(std::move(handler)), FPersonality(std::move(personality)) {}
  std::string GetIDString() override { return FHandler.ItemId; }
  std::string GetName() override { return FHandler.Caption; }
  int GetState() override { return wsEnabled; }
  void Execute() override {
    std::unique_ptr<TGalleryItem> item = MakeItem(FHandler);
    // Asked at each run on the new item, since the answer can change after registration.
    if (!item->IsItemVisible())
      throw EToolsAPIError("The gallery item \"" + FHandler.Caption + "\" is not available here" +
                           (GetActiveProject() ? std::string() : std::string(" (no project is open)")));
    item->Selected(0);
  }
  std::string GetAuthor() override { return {}; }
  std::string GetComment() override { return FHandler.Caption; }
  std::string GetPage() override { return FHandler.Category ? CategoryPath(*FHandler.Category) : std::string(); }
  HICON GetGlyph() override { return 0; }
  std::string GetDesigner() override { return {}; }
  com::IPtr<IOTAGalleryCategory> GetGalleryCategory() override { return nullptr; }
  std::string GetPersonality() override { return FPersonality; }

private:
  // Walks up to the root, so a category "Files" under "Other" gives the page "Other/Files"; a root
  // gives its caption alone.
  static std::string CategoryPath(const TGalleryCategory& c) {
    return c.Parent ? CategoryPath(*c.Parent) + "/" + c.Caption : c.Caption;
  }
  TNewHandler FHandler;
  std::string FPersonality;
};

void Register(TNewHandler h) {
  std::string personality = MakeItem(h)->GetPersonality();
  // Either the caller's flag or an item derived from TNewProjectItem makes it a project. The
  // marker interface chosen below is what the gallery reads to tell the kinds apart.
  bool project = h.ProjectItem || dynamic_cast<TNewProjectItem*>(MakeItem(h).get());
  com::IPtr<IOTAWizard> wizard;
  if (project) {
    auto* w = new TNewHandlerWizard<IToolsProjectWizard>(h, personality);
    wizard = Face<IOTAWizard>(w);
  } else {
    auto* w = new TNewHandlerWizard<IToolsModuleWizard>(h, personality);
    wizard = Face<IOTAWizard>(w);
  }
  // The gallery goes first because it raises on a duplicate id; the handler is then not added, and
  // the two lists stay in step.
  Gallery().Register(wizard.get());
  Handlers().Add(std::move(h));
}

}  // namespace

std::string CurrentPersonality() {
  THostServices* h = IDEServices();
  return h ? h->Personality : std::string();
}

// Calling an empty std::function would throw, so an unset hook answers false instead.
bool CreateNewComponent(int personalityCode) { return NewComponentWizard ? NewComponentWizard(personalityCode) : false; }

// ---- items

void TNewProjectItem::Selected(int) {
  std::string personality = GetPersonality();
  // The item's own personality wins; the host's current one fills in for items that name none, and
  // may itself be empty when there are no services.
  if (personality.empty()) personality = CurrentPersonality();
  std::string fileName = GetProjectFileName();
  com::IPtr<IProjectCreator> creator = GetProjectCreator();
  CreateProject(fileName, creator.get(), personality, GetProjectType());
}

std::string TNewApplicationItem::GetProjectFileName() {
  // A preset name is used as it stands; otherwise a unique one is formed from the startup folder,
  // the file name mask and the project extensions.
  if (!ProjectFileName.empty()) return ProjectFileName;
  return UniqueProjectName(StartupDir() + GetFileNameMask(), GetProjectExtensions());
}

com::IPtr<IProjectCreator> TNewApplicationItem::GetProjectCreator() {
  return com::IPtr<IProjectCreator>(new TPascalProjectCreator(GetProjectFileName()));
}

void TNewTemplate::Selected(int) {
  com::IPtr<ISourceCreator> creator = GetModuleCreator();
  // An item without a creator does nothing when selected.
  if (!creator) return;
  new TSourceModule(creator.get(), ActiveProjectDocModule(), ModuleName);
}

TSourceModule* TNewFormItem::CreateForm(bool /*show*/, TDocModule* module) {
  TSourceModule* form = CreateEmptyForm(module, {});
  (void)GetExtraFormCount();
  return form;
}

void TNewFormItem::Selected(int) { CreateForm(true, ActiveProjectDocModule()); }

// ---- registration

void RegisterNewHandler(const TGalleryCategory& category, const std::string& caption, const std::string& iconName,
                        const std::string& itemId, TGalleryItemClass itemClass, bool projectItem) {
  // Checked before Register, which calls the class at once to make its sample item.
  if (!itemClass) throw EToolsAPIError("RegisterNewHandler: no item class for " + itemId);
  // The handler stores the category's address, so the category must outlive the registration.
  Register({&category, caption, iconName, itemId, std::move(itemClass), projectItem, {}});
}

void RegisterNewHandler(const TGalleryCategory& category, const std::string& caption, const std::string& iconName,
                        const std::string& itemId, TGalleryItemClass itemClass, TGalleryItemOperations operations) {
  if (!itemClass) throw EToolsAPIError("RegisterNewHandler: no item class for " + itemId);
  Register({&category, caption, iconName, itemId, std::move(itemClass), false, operations});
}

std::vector<TNewHandler> NewHandlers() {
  std::vector<TNewHandler> r;
  for (const auto& e : Handlers().Entries()) r.push_back(e.Item);
  return r;
}

// Each call makes a new item that the caller owns; an unknown id gives nullptr rather than an
// error.
std::unique_ptr<TGalleryItem> CreateItem(const std::string& itemId) {
  for (const auto& e : Handlers().Entries())
    if (rtl::SameText(e.Item.ItemId, itemId)) return MakeItem(e.Item);
  return nullptr;
}

void RegisterProjFormTemplateClass(const std::string& personality, TProjectFormTemplateClass templateClass) {
  FormTemplateClasses().Add({personality, std::move(templateClass)});
}

TProjectFormTemplateClass FindProjFormTemplateClass(const std::string& personality) {
  const auto& entries = FormTemplateClasses().Entries();
  // Searched from the newest entry back: when two classes are registered for one personality, the
  // later one is answered. With none, the result is an empty function, which callers must test
  // before calling.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (rtl::SameText(it->Item.Personality, personality)) return it->Item.Class;
  return nullptr;
}

}  // namespace host::GalleryItems
