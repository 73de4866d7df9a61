#include "platform/host/ProjectTree.h"
#include <algorithm>
#include "platform/host/Personalities.h"
#include "platform/host/ProjectGroup.h"
#include "platform/host/Services.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

std::string LocalCommandCaption(int ordinal) {
  static const char* const captions[] = {
      "Activate",      "Compile",           "Build",         "Clean",           "Add...",
      "Remove File",   "Save",              "Save As...",    "Rename",          "Options...",
      "Add Reference...", "Add COM Reference...", "Import ActiveX Control...", "Add Project Reference...",
      "Add Web Reference...", "Show in Explorer", "View Source",   "Close Project", "Run",
      "Install"};
  if (ordinal < 0 || ordinal >= static_cast<int>(std::size(captions))) return {};
  return captions[ordinal];
}

namespace {
TNodeCommand Local(int ordinal, std::function<void()> run = {}) {
  TNodeCommand c;
  c.Caption = LocalCommandCaption(ordinal);
  c.Ordinal = ordinal;
  c.Execute = std::move(run);
  return c;
}

bool IsUnitFile(const std::string& fileName, const std::string& personality) {
  std::string ext = rtl::ExtractFileExt(fileName);
  if (ext.empty()) return false;
  if (auto p = FindPersonality(personality); p && rtl::SameText(p->SourceExt, ext)) return true;
  for (const TPersonalityInfo& p : RegisteredPersonalities())
    if (rtl::SameText(p.SourceExt, ext)) return true;
  return false;
}

std::string Stem(const std::string& fileName) { return rtl::ChangeFileExt(rtl::ExtractFileName(fileName), ""); }
}  // namespace

// ---- the container manager

struct TContainerManager::TImpl {
  rtl::TScopedRegistry<com::IPtr<IContainerCreator>> Creators;
  com::IPtr<IContainerCreator> HostAsmTool{static_cast<IContainerCreator2*>(new TCsAsmTool)};
};

TContainerManager::TContainerManager() : FImpl(std::make_unique<TImpl>()) {}
TContainerManager::~TContainerManager() = default;

void TContainerManager::RegisterItemContainerCreator(IContainerCreator* creator) {
  if (creator) FImpl->Creators.Add(com::IPtr<IContainerCreator>(creator));
}

void TContainerManager::UnregisterItemContainerCreator(IContainerCreator* creator) {
  std::vector<int> ids;
  for (const auto& e : FImpl->Creators)
    if (e.Item.get() == creator) ids.push_back(e.Id);
  for (int id : ids) FImpl->Creators.Remove(id);
}

com::IPtr<IContainerCreator> TContainerManager::FindCreator(const std::string& containerId) {
  if (containerId.empty()) return nullptr;
  const auto& entries = FImpl->Creators.Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (rtl::SameText(it->Item->GetContainerId(), containerId)) return it->Item;
  if (rtl::SameText(FImpl->HostAsmTool->GetContainerId(), containerId)) return FImpl->HostAsmTool;
  return nullptr;
}

std::string TContainerManager::GetContainerId(const std::string& fileName, const std::string& personality,
                                              TBaseProject* project) {
  (void)personality;
  std::string ext = rtl::ExtractFileExt(fileName);
  std::string id;
  auto handles = [&](IContainerCreator* c) {
    std::vector<std::string> exts;
    c->DefaultFor(exts);
    return std::any_of(exts.begin(), exts.end(), [&](const std::string& e) { return rtl::SameText(e, ext); });
  };
  const auto& entries = FImpl->Creators.Entries();
  for (auto it = entries.rbegin(); it != entries.rend() && id.empty(); ++it)
    if (!ext.empty() && handles(it->Item.get())) id = it->Item->GetContainerId();
  if (id.empty() && !ext.empty() && handles(FImpl->HostAsmTool.get())) id = FImpl->HostAsmTool->GetContainerId();
  if (id.empty()) id = rtl::SameText(ext, ".resx") ? DotNetResourceContainerId : "File";
  if (project)
    if (auto o = com::QueryIntf<IContainerIdOverride>(project->GetModuleIntf())) {
      std::string mapped = id;
      o->OverrideContainerId(id, mapped);
      id = mapped;
    }
  return id;
}

std::unique_ptr<TCustomFileEntry> TContainerManager::CreateFileEntry(const std::string& fileName,
                                                                     const std::string& creatorId,
                                                                     TBaseProject* project) {
  std::string personality = project ? project->Personality : std::string();
  std::string id = creatorId.empty() ? GetContainerId(fileName, personality, project) : creatorId;
  std::unique_ptr<TCustomFileEntry> entry;
  if (auto creator = FindCreator(id))
    if (auto fe = com::QueryIntf<IFileEntryCreator>(creator.get())) {
      entry = fe->CreateFileEntry(fileName, id, project);
      if (entry) entry->CreatorId = id;
    }
  if (!entry) {
    if (rtl::SameText(id, DotNetResourceContainerId)) entry = std::make_unique<TDotNetResourceFileEntry>(fileName);
    else if (IsUnitFile(fileName, personality)) entry = std::make_unique<TUsesEntry>(fileName, Stem(fileName));
    else entry = std::make_unique<TCustomFileEntry>(fileName, "File");
  }
  entry->Project = project;
  return entry;
}

std::unique_ptr<TProjectContainer> TContainerManager::GetItemProjectItemContainer(
    const std::string& fileName, const std::string& text, const std::string& creatorId,
    TProjectContainer* itemCreator, TProjectContainer* parent, bool& allowed) {
  (void)text;
  TBaseProject* project = itemCreator ? itemCreator->Project : nullptr;
  std::string id = creatorId;
  if (id.empty()) id = GetContainerId(fileName, project ? project->Personality : std::string(), project);
  auto creator = FindCreator(id);
  if (!creator) return nullptr;
  auto fe = com::QueryIntf<IFileEntryCreator>(creator.get());
  if (!fe) return nullptr;
  TCustomFileEntry* entry = project ? project->FindFileEntry(fileName) : nullptr;
  allowed = true;
  return fe->CreateProjectNode(parent, project, parent, entry);
}

namespace {
std::unique_ptr<TContainerManager>& ManagerSlot() {
  static std::unique_ptr<TContainerManager> m = std::make_unique<TContainerManager>();
  return m;
}
}  // namespace

TContainerManager* ContainerManager() { return ManagerSlot().get(); }
void ContainerManagerDone() { ManagerSlot().reset(); }

// ---- nodes

TProjectContainer::TProjectContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location,
                                     std::string fileName)
    : Model(model), Project(project), Parent(location), FileName(std::move(fileName)) {}
TProjectContainer::~TProjectContainer() = default;

std::string TProjectContainer::Caption() const {
  if (!DisplayName.empty()) return DisplayName;
  return rtl::ExtractFileName(FileName);
}

TNodeCommands TProjectContainer::GetCommands() {
  TNodeCommands c;
  GetCustomCommands(c);
  GetStandardCommands(c, 0, false);
  return c;
}

TProjectContainer* TProjectContainer::AddChild(std::unique_ptr<TProjectContainer> child) {
  child->Parent = this;
  FChildren.push_back(std::move(child));
  return FChildren.back().get();
}

TProjectContainer* TProjectContainer::InsertChild(size_t index, std::unique_ptr<TProjectContainer> child) {
  child->Parent = this;
  index = std::min(index, FChildren.size());
  return FChildren.insert(FChildren.begin() + static_cast<std::ptrdiff_t>(index), std::move(child))->get();
}

TProjectContainer* TProjectContainer::FindChild(const std::string& caption) const {
  for (const auto& c : FChildren)
    if (rtl::SameText(c->Caption(), caption)) return c.get();
  return nullptr;
}

void TStdFileContainer::GetStandardCommands(TNodeCommands& commands, int context, bool flag) {
  (void)context;
  (void)flag;
  TBaseProject* p = Project;
  std::string file = FileName;
  if (p && !file.empty()) commands.push_back(Local(lcRemoveFile, [p, file] { p->RemoveModule(file); }));
}

TStdOrvaneFileContainer::TStdOrvaneFileContainer(TProjectTreeModel* model, TBaseProject* project,
                                                 TProjectContainer* location, TUsesEntry* entry)
    : TStdFileContainer(model, project, location, entry ? entry->FileName : std::string(), piModuleWithForm) {
  Entry = entry;
  if (entry && !entry->FormName.empty()) {
    auto form = std::make_unique<TStdFileContainer>(model, project, this, rtl::ChangeFileExt(entry->FileName, ""),
                                                    piForm);
    form->DisplayName = entry->FormName;
    AddChild(std::move(form));
  }
}

TWebReferencesCategory::TWebReferencesCategory(TProjectTreeModel* model, ICustomProjectGroupProject* project,
                                               TProjectContainer* location)
    : TCategoryContainer(model, dynamic_cast<TBaseProject*>(project), location, "Web References", piWebReference) {}

TStdProjectContainer::TStdProjectContainer(TProjectTreeModel* model, std::string projectFileName,
                                           TBaseProject* project)
    : TProjectContainer(model, project, nullptr, std::move(projectFileName)) {
  ImageIndex = piProject;
}

void TStdProjectContainer::GetStandardCommands(TNodeCommands& commands, int context, bool flag) {
  (void)context;
  (void)flag;
  TBaseProject* p = Project;
  if (!p) return;
  for (int ordinal : {lcActivate, lcCompile, lcBuild, lcClean, lcAdd, lcSave, lcOptions, lcAddReference,
                      lcAddComReference, lcAddActiveX, lcAddProjectReference, lcAddWebReference, lcCloseProject,
                      lcRun}) {
    TNodeCommand c = Local(ordinal);
    if (ordinal == lcActivate) c.Execute = [p] { ProjectGroup().SetActiveProject(p); };
    else if (ordinal == lcSave) c.Execute = [p] { p->SaveFile(); };
    else if (ordinal == lcCloseProject) c.Execute = [p] { ProjectGroup().RemoveProject(p); };
    commands.push_back(std::move(c));
  }
}

void TStdProjectContainer::AddCategory(std::unique_ptr<TProjectContainer> category) {
  category->Parent = this;
  FCategories.push_back(std::move(category));
}

TProjectContainer* TStdProjectContainer::GetParentNode(TCustomFileEntry* entry) {
  if (dynamic_cast<TAssemblyFileEntry*>(entry)) {
    if (!FReferences)
      FReferences = InsertChild(0, std::make_unique<TCategoryContainer>(Model, Project, this, "References"));
    return FReferences;
  }
  return this;
}

std::unique_ptr<TProjectContainer> TStdProjectContainer::CreateChildNode(TCustomFileEntry* entry, bool& allowed) {
  TProjectContainer* parent = GetParentNode(entry);
  if (ContainerManager()) {
    // The tool that made the entry, else the one of its container.
    const std::string& creator = entry->CreatorId.empty() ? entry->ContainerId : entry->CreatorId;
    auto node = ContainerManager()->GetItemProjectItemContainer(entry->FileName, {}, creator, this, parent, allowed);
    if (node) {
      node->Entry = entry;
      return node;
    }
  }
  if (!allowed) return nullptr;
  std::unique_ptr<TProjectContainer> node;
  if (auto* u = dynamic_cast<TUsesEntry*>(entry); u && !u->FormName.empty())
    node = std::make_unique<TStdOrvaneFileContainer>(Model, Project, parent, u);
  else if (dynamic_cast<TUsesEntry*>(entry))
    node = std::make_unique<TStdFileContainer>(Model, Project, parent, entry->FileName, piPascalFile);
  else
    node = std::make_unique<TDefaultFileContainer>(Model, Project, parent, entry->FileName);
  node->Entry = entry;
  return node;
}

void TStdProjectContainer::ReconcileChildren(bool flag) {
  (void)flag;
  ClearChildren();
  FReferences = nullptr;
  if (!Project) return;
  for (int i = 0, n = Project->GetFileEntryCount(); i < n; ++i) {
    TCustomFileEntry* entry = Project->GetFileEntry(i);
    if (!entry || entry->FileName.empty()) continue;
    bool allowed = true;
    TProjectContainer* parent = GetParentNode(entry);
    if (auto node = CreateChildNode(entry, allowed)) parent->AddChild(std::move(node));
  }
  // Categories show after the files; they are kept, not rebuilt.
  for (auto& c : FCategories) {
    auto copy = std::make_unique<TCategoryContainer>(Model, Project, this, c->Caption(), c->ImageIndex);
    AddChild(std::move(copy));
  }
}

TDotNetStdProjectContainer::TDotNetStdProjectContainer(TProjectTreeModel* model, std::string projectFileName,
                                                       ICustomProjectGroupProject* project)
    : TStdProjectContainer(model, std::move(projectFileName), dynamic_cast<TBaseProject*>(project)) {}

TStdPackageProjectContainer::TStdPackageProjectContainer(TProjectTreeModel* model, std::string projectFileName,
                                                         TBaseProject* project)
    : TStdProjectContainer(model, std::move(projectFileName), project) {
  ImageIndex = piPackage;
}

void TStdPackageProjectContainer::GetStandardCommands(TNodeCommands& commands, int context, bool flag) {
  TStdProjectContainer::GetStandardCommands(commands, context, flag);
  commands.push_back(Local(lcInstall));
}

TStdCsAsmLeafContainer::TStdCsAsmLeafContainer(TProjectTreeModel* model, TBaseProject* project,
                                               TProjectContainer* location, TCustomFileEntry* entry)
    : TStdFileContainer(model, project, location, entry ? entry->FileName : std::string(), piReference) {
  Entry = entry;
}

std::string TStdCsAsmLeafContainer::Caption() const {
  if (auto* a = dynamic_cast<TAssemblyFileEntry*>(Entry); a && !a->ReferenceName.empty()) return a->ReferenceName;
  return TStdFileContainer::Caption();
}

void TStdCsAsmLeafContainer::GetCustomCommands(TNodeCommands& commands) {
  auto* a = dynamic_cast<TAssemblyFileEntry*>(Entry);
  if (!a) return;
  TBaseProject* p = Project;
  TNodeCommand copy;
  copy.Caption = "Copy Local";
  copy.Checked = a->GetCopyLocal();
  copy.Execute = [a, p] {
    a->SetCopyLocal(!a->GetCopyLocal());
    if (p) p->MarkModified();
  };
  commands.push_back(std::move(copy));
}

std::unique_ptr<TProjectContainer> TCsAsmTool::CreateContainer(TProjectContainer* parent, TBaseProject* project,
                                                               const std::string& fileName) {
  TCustomFileEntry* entry = project ? project->FindFileEntry(fileName) : nullptr;
  return std::make_unique<TStdCsAsmLeafContainer>(parent ? parent->Model : nullptr, project, parent, entry);
}

bool TCsAsmTool::CanHandle(const std::string& fileName) {
  return rtl::SameText(rtl::ExtractFileExt(fileName), ".dll");
}

std::unique_ptr<TCustomFileEntry> TCsAsmTool::CreateFileEntry(const std::string& fileName,
                                                              const std::string& containerId, TBaseProject* project) {
  return std::make_unique<TAssemblyFileEntry>(fileName, containerId, project);
}

std::unique_ptr<TProjectContainer> TCsAsmTool::CreateProjectNode(TProjectContainer* parent, TBaseProject* project,
                                                                 TProjectContainer* location,
                                                                 TCustomFileEntry* entry) {
  return std::make_unique<TStdCsAsmLeafContainer>(parent ? parent->Model : nullptr, project, location, entry);
}

// ---- the tree

TProjectTreeModel::TProjectTreeModel() = default;
TProjectTreeModel::~TProjectTreeModel() = default;

void TProjectTreeModel::Refresh(bool full) {
  FFull = full;
  FRoot = std::make_unique<TCategoryContainer>(this, nullptr, nullptr, "ProjectGroup", piProjectGroup);
  TProjectGroup& group = ProjectGroup();
  for (int i = 0; i < group.Count(); ++i) {
    TBaseProject* p = group.Project(i);
    std::unique_ptr<TProjectContainer> node = p->GetProjectContainer(this);
    if (!node) continue;
    node->ReconcileChildren(full);
    FRoot->AddChild(std::move(node));
  }
}

TProjectContainer* TProjectTreeModel::FindNode(const std::string& path) const {
  TProjectContainer* node = FRoot.get();
  for (const std::string& part : rtl::SplitString(path, "/")) {
    if (part.empty() || !node) continue;
    node = node->FindChild(part);
  }
  return node;
}

namespace {
std::string WithoutAmpersands(const std::string& s) { return rtl::StringReplace(s, "&", "", {rtl::rfReplaceAll}); }
}  // namespace

void TProjectTreeModel::RunCommand(TProjectContainer* node, const std::string& caption) {
  if (!node) throw EToolsAPIError("There is no such node in the project tree");
  TNodeCommands commands = node->GetCommands();
  for (const TNodeCommand& c : commands) {
    if (!rtl::SameText(WithoutAmpersands(c.Caption), WithoutAmpersands(caption))) continue;
    if (!c.Enabled) throw EToolsAPIError("The command \"" + caption + "\" is disabled on " + node->Caption());
    if (!c.Execute) throw EToolsAPIError("The command \"" + caption + "\" does nothing here");
    std::function<void()> run = c.Execute;
    run();
    Refresh(FFull);
    return;
  }
  throw EToolsAPIError(node->Caption() + " has no command \"" + caption + "\"");
}

namespace {
void PrintNode(const TProjectContainer& node, int depth, std::string& out) {
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + node.Caption();
  // Check marks of the node's own commands show its state.
  std::string marks;
  TNodeCommands own;
  const_cast<TProjectContainer&>(node).GetCustomCommands(own);
  for (const TNodeCommand& c : own)
    marks += "  [" + WithoutAmpersands(c.Caption) + ": " + (c.Checked ? "x" : " ") + (c.Enabled ? "" : ", disabled") +
             "]";
  out += marks + "\n";
  for (const auto& c : node.Children()) PrintNode(*c, depth + 1, out);
}
}  // namespace

std::string TProjectTreeModel::Print() const {
  std::string out;
  if (FRoot)
    for (const auto& c : FRoot->Children()) PrintNode(*c, 0, out);
  return out;
}

TProjectTreeModel& ProjectManager() {
  static TProjectTreeModel model;
  return model;
}

// ---- the group

void TProjectGroup::AddProject(const com::IPtr<TBaseProject>& project) {
  if (!project || FindProject(project->FileName) == project.get()) return;
  FProjects.push_back(project);
  if (!FActive) SetActiveProject(project.get());
}

bool TProjectGroup::RemoveProject(TBaseProject* project) {
  auto it = std::find_if(FProjects.begin(), FProjects.end(), [&](const auto& p) { return p.get() == project; });
  if (it == FProjects.end()) return false;
  com::IPtr<TBaseProject> keep = *it;
  FProjects.erase(it);
  if (FActive == project) SetActiveProject(FProjects.empty() ? nullptr : FProjects.front().get());
  keep->Close();
  return true;
}

void TProjectGroup::Clear() {
  while (!FProjects.empty()) RemoveProject(FProjects.back().get());
}

TBaseProject* TProjectGroup::Project(int index) const {
  return index >= 0 && index < Count() ? FProjects[static_cast<size_t>(index)].get() : nullptr;
}

TBaseProject* TProjectGroup::FindProject(const std::string& fileName) const {
  for (const auto& p : FProjects)
    if (rtl::SameFileName(p->FileName, fileName)) return p.get();
  return nullptr;
}

namespace {
bool NameTaken(const TProjectGroup& g, const std::string& stem, const std::vector<std::string>& exts,
               const std::string& folder) {
  for (int i = 0; i < g.Count(); ++i)
    if (rtl::SameText(Stem(g.Project(i)->FileName), stem)) return true;
  for (const std::string& e : exts)
    if (rtl::FileExists(rtl::IncludeTrailingPathDelimiter(folder) + stem + e)) return true;
  return false;
}
}  // namespace

std::string TProjectGroup::GetUniqueProjectName(const std::string& name, const std::vector<std::string>& exts,
                                                const std::string& folder) const {
  for (int n = 1;; ++n)
    if (std::string s = name + std::to_string(n); !NameTaken(*this, s, exts, folder)) return s;
}

std::string TProjectGroup::GetUniqueName(const std::string& pattern, const std::vector<std::string>& exts,
                                         const std::string& folder) const {
  for (int n = 1;; ++n) {
    std::string s = rtl::Format(pattern, {n});
    bool taken = false;
    for (const std::string& e : exts)
      taken = taken || rtl::FileExists(rtl::IncludeTrailingPathDelimiter(folder) + s + e);
    if (!taken) return s;
  }
}

void TProjectGroup::SetActiveProject(TBaseProject* project) {
  FActive = project;
  if (THostServices* h = IDEServices()) h->ActiveProject = project;
}

TProjectGroup& ProjectGroup() {
  static TProjectGroup group;
  return group;
}

}  // namespace host
