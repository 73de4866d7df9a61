/*
 * Builds the main form and its menu from a table, then lets packages insert items and run commands
 * in it. Each inserted item is listed in FAdded with the package being registered, and the watch
 * is asked to report its freeing. Whoever frees the item, the report ends in Forget, so the list
 * holds no pointer to a freed item. A package's unload comes in through the scope object and
 * ReleasePackage. CreateVarnelIDE has to run before VarnelIDE is used, and DestroyVarnelIDE
 * withdraws the service before it lets the object go.
 */
#include "platform/host/IdeMenus.h"
#include "platform/host/Services.h"
#include <algorithm>
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/ActnList.h"

namespace host {

namespace {

// The host's own menu: captions and item names. A name of "" makes no item;
// "-" captions are separators.
struct TMenuSpec {
  int Level;
  const char* Name;
  const char* Caption;
};

// Row order makes the tree: a row goes under the nearest row above it that is one level lower. The
// level may rise by at most one from a row to the next, or the constructor would find a null
// parent.
const TMenuSpec kMainMenu[] = {
    {0, "FileMenu", "&File"},
    {1, "FileNewItem", "&New..."},
    {1, "FileOpenItem", "&Open..."},
    {1, "FileSaveItem", "&Save"},
    {1, "FileSeparator", "-"},
    {1, "FileExitItem", "E&xit"},
    {0, "EditMenu", "&Edit"},
    {1, "EditUndoItem", "&Undo"},
    {1, "EditCopyItem", "&Copy"},
    {1, "EditPasteItem", "&Paste"},
    {0, "ProjectMenu", "&Project"},
    {1, "ProjectAddItem", "&Add to Project..."},
    {1, "ProjectRemoveItem", "&Remove from Project..."},
    {1, "ProjectBuildItem", "&Build"},
    {1, "ProjectOptionsItem", "&Options..."},
    {0, "RunMenu", "&Run"},
    {1, "RunRunItem", "&Run"},
    {1, "RunParametersItem", "&Parameters..."},
    {1, "RunParametersSeparator", "-"},
    {1, "RunRegisterItem", "Re&gister ActiveX Server"},
    {1, "RunUnregisterItem", "&Unregister ActiveX Server"},
    {0, "ToolsMenu", "&Tools"},
    {1, "ToolsOptionsItem", "&Options..."},
    {1, "ToolsSeparator", "-"},
    {1, "ToolsGalleryItem", "&Repository..."},
    {0, "HelpMenu", "&Help"},
    {1, "HelpContentsItem", "&Contents"},
    {1, "HelpAboutItem", "&About..."},
};

void Describe(const vcl::TMenuItem& item, int level, std::string& out) {
  for (int i = 0; i < item.Count(); ++i) {
    const vcl::TMenuItem* c = item.Items(i);
    out += std::string(static_cast<size_t>(level) * 2, ' ') + c->Caption;
    if (!c->Name.empty()) out += " [" + c->Name + "]";
    if (c->Action) out += " -> " + c->Action->Name;
    if (!c->Enabled) out += " (disabled)";
    out += "\n";
    Describe(*c, level + 1, out);
  }
}

// Walks one caption per "|" part. "Tools|Options..." looks for "Tools" under the root, then for
// "Options..." under that item. A part that isn't found ends the walk with nullptr.
vcl::TMenuItem* FindByPath(vcl::TMenuItem& root, const std::string& path) {
  vcl::TMenuItem* at = &root;
  size_t start = 0;
  // The "<=" lets a path that ends in "|" look up one last, empty part instead of answering the
  // item before the bar.
  while (at && start <= path.size()) {
    size_t bar = path.find('|', start);
    std::string part = path.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    at = at->Find(part);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return at == &root ? nullptr : at;
}

}  // namespace

// Told when an item a package added is freed by anyone, so the host never
// frees it twice.
class TVarnelIDE::TMenuWatch : public vcl::TComponent {
public:
  explicit TMenuWatch(TVarnelIDE* ide) : vcl::TComponent(nullptr), FIDE(ide) {}

protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
    // Forget only compares the pointer, so a component that is already being destroyed can be
    // passed on.
    if (Operation == vcl::opRemove) FIDE->Forget(AComponent);
  }

private:
  TVarnelIDE* FIDE;
};

// Joins the host's registries: a package's unload frees its items.
class TVarnelIDE::TMenuScope : public rtl::TPackageRegistry {
public:
  explicit TMenuScope(TVarnelIDE* ide) : FIDE(ide) {}
  void ReleasePackage(const std::string& package) override { FIDE->ReleasePackage(package); }
  // The menu is the host's own; what packages added goes with them.
  void Reset() override {}

private:
  TVarnelIDE* FIDE;
};

TVarnelIDE* VarnelIDE = nullptr;

namespace {
com::IPtr<TVarnelIDE> GIDE;
int GMenuService = 0;
}

TVarnelIDE::TVarnelIDE() : FMainForm(new vcl::TForm(nullptr)), FWatch(nullptr), FScope(nullptr) {
  FMainForm->Name = "AppBuilder";
  FMainForm->Caption = "IDE host";
  FMainMenu = new vcl::TMainMenu(FMainForm);
  FMainMenu->Name = "MainMenu1";
  // Entry 0 is the menu's root and entry n the latest item of level n - 1. At "FileNewItem" (level
  // 1) the resize keeps the root and "FileMenu"; at "EditMenu" (level 0) it cuts back to the root.
  std::vector<vcl::TMenuItem*> parents{&FMainMenu->Items};
  for (const TMenuSpec& s : kMainMenu) {
    auto* item = new vcl::TMenuItem(FMainForm);
    item->Name = s.Name;
    item->Caption = s.Caption;
    parents.resize(static_cast<size_t>(s.Level) + 1);
    parents.back()->Add(item);
    parents.push_back(item);
  }
  FWatch = new TMenuWatch(this);
  FScope = new TMenuScope(this);
}

TVarnelIDE::~TVarnelIDE() {
  // The scope goes first, so no package release reaches a half-destroyed object. The watch goes
  // before the form, whose destruction frees the menu items and would otherwise call back into
  // Forget.
  delete FScope;
  delete FWatch;  // unhooks it from the items still watched
  FWatch = nullptr;
  FAdded.clear();
  delete FMainForm;
}

vcl::TMenuItem* TVarnelIDE::GetMainMenuItem(const std::string& name) {
  // Only components owned by the main form are searched. A component of that name that is not a
  // menu item counts as not found.
  return dynamic_cast<vcl::TMenuItem*>(FMainForm->FindComponent(name));
}

void TVarnelIDE::InsertMenuItem(vcl::TMenuItem* item, const std::string& name, TMenuPlacement placement) {
  if (!item) throw EToolsAPIError("InsertMenuItem needs a menu item");
  vcl::TMenuItem* at = GetMainMenuItem(name);
  // Before and after need a parent whose list takes the item; a last child needs only the named
  // item itself. The check comes before any change to the menu.
  if (!at || (placement != mpLastChild && !at->Parent()))
    throw EToolsAPIError("The main menu has no item named \"" + name + "\"");
  switch (placement) {
    case mpBefore: at->Parent()->Insert(at->MenuIndex(), item); break;
    case mpAfter: at->Parent()->Insert(at->MenuIndex() + 1, item); break;
    case mpLastChild: at->Add(item); break;
  }
  // An item inserted again keeps its first entry and package, so ReleasePackage can't collect it
  // twice.
  if (std::none_of(FAdded.begin(), FAdded.end(), [&](const TAdded& a) { return a.Item == item; })) {
    FAdded.push_back({rtl::RegisteringPackage(), item});
    FWatch->FreeNotification(item);
  }
}

void TVarnelIDE::Forget(vcl::TComponent* item) {
  FAdded.erase(std::remove_if(FAdded.begin(), FAdded.end(), [&](const TAdded& a) { return a.Item == item; }),
               FAdded.end());
}

void TVarnelIDE::ReleasePackage(const std::string& package) {
  // The items are collected first because each delete shrinks FAdded through the watch, which
  // would upset a loop over it.
  std::vector<vcl::TMenuItem*> gone;
  for (const TAdded& a : FAdded)
    if (rtl::SamePackage(a.Package, package)) gone.push_back(a.Item);
  // Newest first; freeing an item takes it out of FAdded through the watch.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) delete *it;
}

std::string TVarnelIDE::DescribeMainMenu() const {
  std::string out;
  Describe(FMainMenu->Items, 0, out);
  return out;
}

void TVarnelIDE::RunMenuCommand(const std::string& nameOrPath) {
  // A component name wins over a caption path of the same text.
  vcl::TMenuItem* item = GetMainMenuItem(nameOrPath);
  if (!item) item = FindByPath(FMainMenu->Items, nameOrPath);
  if (!item) throw EToolsAPIError("The main menu has no command \"" + nameOrPath + "\"");
  if (!item->Click()) throw EToolsAPIError("The menu command \"" + nameOrPath + "\" is not available");
}

void CreateVarnelIDE() {
  if (GIDE) return;
  GIDE = new TVarnelIDE;
  // GIDE holds the reference; VarnelIDE is a plain pointer that is good only as long as GIDE is
  // set.
  VarnelIDE = GIDE.get();
  // Packages reach the menu through the services object too.
  GMenuService = RegisterHostService(GIDE->AsInterface());
}

void DestroyVarnelIDE() {
  if (GMenuService) UnregisterHostService(GMenuService);
  GMenuService = 0;
  // Cleared before the object is released, so code that runs during its destruction finds nullptr.
  VarnelIDE = nullptr;
  GIDE = nullptr;
}

}  // namespace host
