/*
 * Creates, opens, renames and saves the host's documents, and writes new projects to disk. A
 * creator delivers text, often a template with its values filled in; TSourceModule takes that text
 * into its buffer, lets the gauntlet members look at it and enters itself in the list of open
 * modules, and the text reaches the disk when Save runs. CreateProject works the other way round:
 * it writes the files first, then opens the project and lets the creator add its default module.
 * The open documents, gauntlet members, project extensions and startup folder are process-wide
 * state in function-local statics.
 */
#include "platform/host/Creators.h"
#include <algorithm>
#include "platform/host/ExpertFilter.h"
#include "platform/host/Projects.h"
#include "platform/host/Services.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/Resources.h"

namespace host {

namespace {

// A file that exists in memory alone: text and name are fixed at construction, and the age is a
// constant -1 because no disk file stands behind it.
class TNamedFile : public com::TInterfaced<INamedFile> {
public:
  TNamedFile(std::string text, std::string fileName) : FText(std::move(text)), FFileName(std::move(fileName)) {}
  std::string GetSource() override { return FText; }
  rtl::TDateTime GetAge() override { return -1; }
  std::string GetFileName() override { return FFileName; }

private:
  std::string FText, FFileName;
};

// Notes the call in the host services and does nothing else; without host services it is dropped.
void RecordCall(const std::string& call) {
  if (THostServices* h = IDEServices()) h->Calls.push_back(call);
}

// The result ends in a path delimiter, so callers append a bare file name directly. Without a
// project the current folder counts.
std::string FolderOf(IOTAProject* project) {
  return project ? rtl::ExtractFilePath(rtl::ExpandFileName(project->GetFileName()))
                 : rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir());
}

// /p/Unit1.pas gives Unit1.
std::string StemOf(const std::string& fileName) { return rtl::ChangeFileExt(rtl::ExtractFileName(fileName), ""); }

// The document module of a project.
class TProjectDocModule : public TDocModule {
public:
  // The name is copied once, here; FindDocModule compares against this copy.
  explicit TProjectDocModule(com::IPtr<IOTAProject> project) : Project(std::move(project)) {
    FileName = Project->GetFileName();
  }
  com::IPtr<com::IInterface> GetModuleIntf() override { return com::IPtr<com::IInterface>(Project.get()); }
  com::IPtr<IOTAProject> Project;
};

// The open documents. A package that unloads takes its code with it, so
// the host closes them first: their notifiers may be the package's.
class TOpenDocuments : public rtl::TPackageRegistry {
public:
  // These lists own the documents. A plain module pointer handed out elsewhere is valid until
  // Close empties them.
  std::vector<std::unique_ptr<TSourceModule>> Modules;
  std::vector<std::unique_ptr<TProjectDocModule>> Projects;
  // Whatever package unloads, the whole set of documents is closed, not just those the package
  // touched.
  void ReleasePackage(const std::string&) override { Close(); }
  void Reset() override { Close(); }
  void Close() {
    // Moved out first: a notifier told Destroyed may look modules up.
    std::vector<std::unique_ptr<TSourceModule>> modules;
    modules.swap(Modules);
    modules.clear();
    // The project documents go second, so a notifier that runs while the source modules are
    // destroyed can still find them.
    std::vector<std::unique_ptr<TProjectDocModule>> projects;
    projects.swap(Projects);
  }
};

TOpenDocuments& Documents() {
  static TOpenDocuments documents;
  return documents;
}
std::vector<std::unique_ptr<TProjectDocModule>>& ProjectDocModules() { return Documents().Projects; }
std::vector<std::unique_ptr<TSourceModule>>& OpenModules() { return Documents().Modules; }

// The module's face for the tools API: it answers for the module while the
// module is open.
class TSourceModuleIntf : public com::TForwardingInterfaced<IOTAModule, IOTAModuleNotifiers> {
public:
  explicit TSourceModuleIntf(TSourceModule* module) : Module(module) {}
  // Not owned. The interface is reference-counted and may outlive the module, whose destructor
  // sets this to null; methods that use it must test it first.
  TSourceModule* Module;
  std::string GetFileName() override { return Module ? Module->FileName : std::string(); }
  int GetModuleFileCount() override { return Module && !Module->FormFileName.empty() ? 2 : 1; }
  // Index 0 is the source and 1 the form file, which is empty for a module without a form. Other
  // indexes, and a closed module, give an empty string.
  std::string GetModuleFileName(int index) override {
    if (!Module) return {};
    return index == 0 ? Module->FileName : index == 1 ? Module->FormFileName : std::string();
  }
  com::IPtr<IOTAProject> GetOwner() override { return Module ? Module->Project : nullptr; }
  com::IPtr<IOTAEditor> PrimaryEditor() override { return nullptr; }
  void Activate() override { RecordCall("Activate " + GetFileName()); }
  int AddNotifier(IOTANotifier* notifier) override {
    // Adding to a closed module raises, since there is no slot whose index could be returned.
    // Removing from one is ignored, because the destructor has already let the notifiers go.
    if (!Module) throw EToolsAPIError("The module is closed");
    return Module->AddNotifier(notifier);
  }
  void RemoveNotifier(int index) override {
    if (Module) Module->RemoveNotifier(index);
  }
};

// Decides whether a new module joins its project as a unit or as a plain file. Case does not
// matter, so .PAS counts as well.
bool IsSourceUnit(const std::string& fileName) {
  std::string ext = rtl::ExtractFileExt(fileName);
  return rtl::SameText(ext, ".pas") || rtl::SameText(ext, ".cs") || rtl::SameText(ext, ".vb");
}

struct TProjectExt {
  std::string Personality, Ext;
};
rtl::TScopedRegistry<TProjectExt>& ProjectExts() {
  static rtl::TScopedRegistry<TProjectExt> registry;
  return registry;
}

// Empty means not set; StartupDir then answers with the current folder.
std::string& StartupFolder() {
  static std::string dir;
  return dir;
}

// Holds plain pointers, so a member must stay alive as long as it is listed.
rtl::TScopedRegistry<TModuleHandlerGauntletMember*>& GauntletMembers() {
  static rtl::TScopedRegistry<TModuleHandlerGauntletMember*> registry;
  return registry;
}

}  // namespace

com::IPtr<IOTAFile> StringToFile(std::string text, std::string fileName) {
  return com::IPtr<IOTAFile>(new TNamedFile(std::move(text), std::move(fileName)));
}

// ---- edit buffer

std::string TEditBuffer::GetText() const {
  std::string text;
  // The last line gets its CR LF too: a single line a comes back as a plus CR LF, and a buffer
  // with no lines gives an empty string.
  for (int i = 0; i < Lines.Count(); ++i) text += Lines[i] + "\r\n";
  return text;
}

void TEditBuffer::SetText(const std::string& text) { Lines.SetText(text); }

// ---- document modules

void TDocModule::Show() { RecordCall("Show " + FileName); }
void TDocModule::ShowEditor(bool activate) { RecordCall(std::string("ShowEditor ") + (activate ? "" : "(not activated) ") + FileName); }

// Finds the project's document by object identity and makes it on first request, so repeated calls
// give the same pointer. The list owns the document; since it stores pointers, adding more
// documents does not move this one. A null project gives null.
TDocModule* ProjectDocModule(IOTAProject* project) {
  if (!project) return nullptr;
  for (auto& m : ProjectDocModules())
    if (m->Project.get() == project) return m.get();
  ProjectDocModules().push_back(std::make_unique<TProjectDocModule>(com::IPtr<IOTAProject>(project)));
  return ProjectDocModules().back().get();
}

TDocModule* ActiveProjectDocModule() { return ProjectDocModule(GetActiveProject().get()); }

// Keep the returned id: RemoveGauntletMember takes it, not the member's pointer.
int AddGauntletMember(TModuleHandlerGauntletMember* member) {
  if (!member) throw EToolsAPIError("AddGauntletMember: no member given");
  return GauntletMembers().Add(member);
}
bool RemoveGauntletMember(int id) { return GauntletMembers().Remove(id); }

// The active project comes first, even when it has no document yet; the others follow in the order
// their documents were made, without repeating the active one.
std::vector<com::IPtr<IOTAProject>> ProjectGroupProjects() {
  std::vector<com::IPtr<IOTAProject>> projects;
  if (com::IPtr<IOTAProject> active = GetActiveProject()) projects.push_back(active);
  for (auto& m : ProjectDocModules())
    if (m->Project && std::none_of(projects.begin(), projects.end(), [&](auto& p) { return p == m->Project; }))
      projects.push_back(m->Project);
  return projects;
}

// The object hands itself to the list of open modules near the end, so it must be made with new
// and the caller must not delete it. The creator is required, while the owner may be null, which
// leaves the module without a project.
TSourceModule::TSourceModule(ISourceCreator* creator, TDocModule* owner, const std::string& name) {
  if (!creator) throw EToolsAPIError("A source module needs a creator");
  if (owner) Project = com::QueryIntf<IOTAProject>(owner->GetModuleIntf());
  com::IPtr<IOTAFile> source = creator->GetSourceFile();
  com::IPtr<INamedFile> named;
  // The name is chosen in steps: the creator's named file, then the name argument, then a free
  // Unit name with a number. A bare Unit2.pas in the project /p/App.idproj becomes /p/Unit2.pas.
  FileName = com::Supports(source.get(), named) ? named->GetFileName() : std::string();
  if (FileName.empty()) FileName = name;
  if (FileName.empty()) FileName = MakeUniqueModuleName("Unit", true, ".pas", true, true);
  if (rtl::ExtractFilePath(FileName).empty()) FileName = FolderOf(Project.get()) + FileName;
  FileName = rtl::ExpandFileName(FileName);
  // Lookups go by file name, so a second module of the same name could not be told from the first.
  if (FindDocModule(FileName)) throw EToolsAPIError("The module " + FileName + " is open already");
  Buffer.SetText(source ? source->GetSource() : std::string());
  com::IPtr<ICreatorFileOptions> options;
  // A module marked as new is saved by SaveAllModules even when it is not modified; Rename or a
  // completed Save clears the mark.
  NewFile = com::Supports(creator, options) ? options->GetUnNamed() : false;
  com::IPtr<IFormSourceCreator> form;
  if (com::Supports(creator, form))
    if (com::IPtr<IOTAFile> formFile = form->GetFormFile()) {
      // The form file takes the module's name with the creator's form extension, whatever name the
      // form file itself carries.
      FormFileName = rtl::ChangeFileExt(FileName, form->GetFormExtension());
      FormText = formFile->GetSource();
    }
  // The text is in memory alone so far, so the module counts as modified until it is saved.
  FModified = true;
  Creator = creator;
  // The gauntlet sees the module before it is open or in its project, so
  // that a member's refusal leaves nothing behind.
  for (TModuleHandlerGauntletMember* member : GauntletMembers().Snapshot()) member->NewSourceModule(*this);
  // Asked before the list takes the module: if the creator raises here, the constructor unwinds
  // while nobody else owns the object.
  bool include = creator->GetIncludeInProject();
  // From here on the list owns the module, and closing the documents deletes it.
  OpenModules().push_back(std::unique_ptr<TSourceModule>(this));
  if (include) JoinProject(IsSourceUnit(FileName));
  if (THostServices* h = IDEServices()) h->AddTitleMessage("Created (not saved) " + FileName);
}

// A source module already open under this name is returned as it is, with its unsaved text, and
// neither show nor owner is applied to it.
TSourceModule* TSourceModule::OpenFile(const std::string& fileName, bool show, bool /*readOnly*/, TDocModule* owner) {
  std::string full = rtl::FindFileNoCase(rtl::ExpandFileName(fileName));
  if (TDocModule* open = FindDocModule(full))
    if (auto* m = dynamic_cast<TSourceModule*>(open)) return m;
  auto* m = new TSourceModule();
  m->FileName = full;
  if (owner) m->Project = com::QueryIntf<IOTAProject>(owner->GetModuleIntf());
  // A missing file is no error; the module then opens with an empty buffer.
  if (rtl::FileExists(full)) m->Buffer.SetText(ReadTextFile(full));
  // No list owns the module yet, so a member's refusal must delete it here before the exception
  // goes on to the caller.
  try {
    for (TModuleHandlerGauntletMember* member : GauntletMembers().Snapshot()) member->NewSourceModule(*m);
  } catch (...) {
    delete m;
    throw;
  }
  OpenModules().push_back(std::unique_ptr<TSourceModule>(m));
  if (show) m->Show();
  return m;
}

// Both lists are moved out before anyone is told, so a notifier that calls RemoveNotifier from
// Destroyed meets an empty list instead of changing the one being walked. The interface is cut off
// last and still answers for the module during those calls.
TSourceModule::~TSourceModule() {
  std::vector<com::IPtr<IOTANotifier>> notifiers;
  notifiers.swap(FNotifiers);
  for (auto& n : notifiers)
    if (n) n->Destroyed();
  std::vector<com::IPtr<IOTANotifier>> handlers;
  handlers.swap(FHandlers);
  for (auto& h : handlers) h->Destroyed();
  if (auto* intf = dynamic_cast<TSourceModuleIntf*>(FIntf.get())) {
    intf->Module = nullptr;
    intf->ClearDelegates();
  }
}

// Adds a further file that Save writes along with the module. The buffers are held by pointer, so
// the returned reference stays valid when more are added. A null file gives an empty buffer.
TSourceModule::TSourceBuffer& TSourceModule::OpenSourceBuffer(const std::string& fileName, IOTAFile* file) {
  auto buffer = std::make_unique<TSourceBuffer>();
  buffer->FileName = rtl::ExpandFileName(fileName);
  buffer->Buffer.SetText(file ? file->GetSource() : std::string());
  SourceBuffers.push_back(std::move(buffer));
  return *SourceBuffers.back();
}

// Handlers are kept apart from notifiers: the destructor sends them Destroyed, while Modified,
// Rename and Save go through FNotifiers.
void TSourceModule::AddModuleHandler(IOTANotifier* handler) {
  if (!handler) throw EToolsAPIError("AddModuleHandler: no handler given");
  FHandlers.emplace_back(handler);
  // Called for its effect: it makes FIntf when there is none yet, and the delegate needs that
  // object.
  GetModuleIntf();
  if (auto* intf = dynamic_cast<TSourceModuleIntf*>(FIntf.get())) intf->AddDelegate(handler);
}

// Without a project this does nothing. The project group interface is preferred and takes the
// asUnit flag; a native TProject gets the file name alone.
void TSourceModule::JoinProject(bool asUnit) {
  if (!Project) return;
  com::IPtr<ICustomProjectGroupProject> files;
  if (com::Supports(Project.get(), files)) {
    files->AddFile(FileName, asUnit);
    return;
  }
  if (auto* native = dynamic_cast<TProject*>(Project.get())) native->AddModule(FileName);
}

com::IPtr<com::IInterface> TSourceModule::GetModuleIntf() {
  // Made on first request and kept, so callers who compare the module's interface see one and the
  // same object.
  if (!FIntf) FIntf = com::IPtr<com::IInterface>(static_cast<IOTAModule*>(new TSourceModuleIntf(this)));
  return FIntf;
}

void TSourceModule::Modified() {
  FModified = true;
  // A copy is walked because a notifier may add or remove notifiers during the call; the copy also
  // keeps them alive meanwhile.
  std::vector<com::IPtr<IOTANotifier>> notifiers = FNotifiers;
  for (auto& n : notifiers)
    if (n) n->Modified();
}

// Touches no file on disk. The old file stays where it is, and the new name is written at the next
// save, for which the module is marked modified.
void TSourceModule::Rename(const std::string& newName) {
  std::string full = rtl::ExpandFileName(newName);
  // The form file keeps its extension and follows the new name: with Unit1.dfm, a rename to
  // Main.pas gives Main.dfm.
  if (!FormFileName.empty()) FormFileName = rtl::ChangeFileExt(full, rtl::ExtractFileExt(FormFileName));
  // The project's entry of the module follows it.
  com::IPtr<ICustomProjectGroupProject> files;
  if (com::Supports(Project.get(), files))
    for (int i = 0, n = files->GetFileEntryCount(); i < n; ++i)
      if (TCustomFileEntry* e = files->GetFileEntry(i); e && rtl::SameFileName(e->FileName, FileName)) e->FileName = full;
  if (auto* native = dynamic_cast<TProject*>(Project.get()))
    for (std::string& m : native->ModuleFileNames)
      if (rtl::SameFileName(m, FileName)) m = full;
  // Set after the project's lists were searched, since those searches compare against the old
  // name.
  FileName = full;
  // Named now: no longer waiting for a name of its own.
  NewFile = false;
  FModified = true;
  std::vector<com::IPtr<IOTANotifier>> notifiers = FNotifiers;
  for (auto& n : notifiers) {
    com::IPtr<IModuleNotifier> m;
    // Notifiers that do not support IModuleNotifier are passed over.
    if (com::Supports(n.get(), m)) m->ModuleRenamed(full);
  }
}

// Goes in phases: ask for permission, announce, write, clear the marks, report. One refusal
// returns false before anything is written or any BeforeSave is sent. One copy of the list serves
// these phases, so a notifier removed halfway still gets its AfterSave.
bool TSourceModule::Save(bool /*saveAs*/, bool /*forceSave*/) {
  std::vector<com::IPtr<IOTANotifier>> notifiers = FNotifiers;
  for (auto& n : notifiers) {
    com::IPtr<IModuleNotifierEx> ex;
    if (com::Supports(n.get(), ex) && !ex->AllowSave()) return false;
  }
  for (auto& n : notifiers)
    if (n) n->BeforeSave();
  // Looked up before writing, because afterwards the file would exist in either case and the
  // message could not tell Created from Saved.
  bool existed = rtl::FileExists(FileName);
  THostServices* h = IDEServices();
  auto write = [&](const std::string& file, const std::string& text) {
    if (h) h->WriteHostFile(file, text);
    else WriteTextFileSafely(file, text);
  };
  write(FileName, Buffer.GetText());
  for (const auto& b : SourceBuffers) write(b->FileName, b->Buffer.GetText());
  if (!FormFileName.empty()) write(FormFileName, FormText);
  if (h) h->AddTitleMessage((existed ? "Saved " : "Created ") + FileName);
  // Cleared after the writes, so an exception from one leaves the module marked as unsaved, and
  // before AfterSave, so notifiers see the saved state.
  NewFile = false;
  FModified = false;
  Buffer.ClearModified();
  for (auto& n : notifiers)
    if (n) n->AfterSave();
  return true;
}

// The index returned is a slot number that stays valid until the module closes, whatever other
// notifiers are removed.
int TSourceModule::AddNotifier(IOTANotifier* notifier) {
  if (!notifier) throw EToolsAPIError("AddNotifier: no notifier given");
  FNotifiers.emplace_back(notifier);
  return static_cast<int>(FNotifiers.size()) - 1;
}

void TSourceModule::RemoveNotifier(int index) {
  if (index < 0 || index >= static_cast<int>(FNotifiers.size())) return;
  // The slot is emptied rather than erased, which would shift later indexes. The reference is held
  // until the function ends, so a notifier destroyed by this finds its slot already empty.
  com::IPtr<IOTANotifier> gone = std::move(FNotifiers[static_cast<size_t>(index)]);
  FNotifiers[static_cast<size_t>(index)] = nullptr;
}

// Counts the filled slots, not the slots: after three additions and one removal it gives 2, while
// the next index is 3.
int TSourceModule::NotifierCount() const {
  return static_cast<int>(std::count_if(FNotifiers.begin(), FNotifiers.end(), [](auto& n) { return bool(n); }));
}

const std::vector<std::unique_ptr<TSourceModule>>& TSourceModule::Modules() { return OpenModules(); }

// Closes the project documents as well, and calls no Save: unsaved text is dropped.
void TSourceModule::CloseAll() { Documents().Close(); }

// Source modules are searched before project documents. Names are compared as stored, so pass a
// full name; null means that nothing is open under it.
TDocModule* FindDocModule(const std::string& fileName) {
  for (auto& m : OpenModules())
    if (rtl::SameFileName(m->FileName, fileName)) return m.get();
  for (auto& m : ProjectDocModules())
    if (rtl::SameFileName(m->FileName, fileName)) return m.get();
  return nullptr;
}

std::vector<std::string> SaveAllModules() {
  std::vector<std::string> saved;
  // By index: a notifier may open further modules while one is saved.
  for (size_t i = 0; i < OpenModules().size(); ++i) {
    // A plain pointer, not a reference into the list: the list may move its storage when a
    // notifier opens a module during Save. Modules whose save is refused are left out of the
    // result.
    TSourceModule* m = OpenModules()[i].get();
    if ((m->NewFile || m->GetModified()) && m->Save(false, true)) saved.push_back(m->FileName);
  }
  return saved;
}

std::string MakeUniqueModuleName(const std::string& pattern, bool addNumber, const std::string& ext, bool /*inProject*/,
                                 bool /*checkDisk*/, int start) {
  // The disk is always checked: a new module must never take the name of
  // a file the host did not create.
  com::IPtr<IOTAProject> active = GetActiveProject();
  std::string full = rtl::ExtractFilePath(pattern).empty() ? FolderOf(active.get()) + pattern : pattern;
  // Names in use although perhaps not on disk yet: open modules, the active project's modules and
  // its file entries.
  std::vector<std::string> used;
  for (auto& m : OpenModules()) used.push_back(m->FileName);
  if (active)
    for (int i = 0, n = active->GetModuleCount(); i < n; ++i)
      if (auto info = active->GetModule(i)) used.push_back(info->GetFileName());
  com::IPtr<ICustomProjectGroupProject> files;
  if (com::Supports(active.get(), files))
    for (int i = 0, n = files->GetFileEntryCount(); i < n; ++i) used.push_back(files->GetFileName(i));
  bool hasSlot = full.find("%d") != std::string::npos;
  for (int n = start;; ++n) {
    std::string name = hasSlot ? rtl::Format(full, {n}) + ext
                               : (addNumber ? full + std::to_string(n) : full) + ext;
    // A used name also blocks the same stem and extension in another folder: /a/Unit1.pas rules
    // out /b/Unit1.pas. Case is ignored, on disk as well.
    bool taken = rtl::FileExists(rtl::FindFileNoCase(name)) ||
                 std::any_of(used.begin(), used.end(), [&](const std::string& u) {
                   return rtl::SameFileName(u, name) || (rtl::SameText(StemOf(u), StemOf(name)) &&
                                                         rtl::SameText(rtl::ExtractFileExt(u), rtl::ExtractFileExt(name)));
                 });
    if (!taken) return name;
    if (!hasSlot && !addNumber) return name;  // no number to try: the caller decides
  }
}

// Numbers from 1 until neither the name, nor its stem with one of the extensions, nor an open
// project has it. For App and .x;.y, an existing App1.y rules out App1, and App2 is tried next.
std::string UniqueProjectName(const std::string& pattern, const std::string& extensions) {
  std::vector<std::string> exts;
  // Splits at semicolons; empty pieces, as in .x;;.y, are skipped. Each round moves start past the
  // separator, so the loop ends after the last piece.
  for (size_t start = 0; start <= extensions.size();) {
    size_t end = extensions.find(';', start);
    if (end == std::string::npos) end = extensions.size();
    if (end > start) exts.push_back(extensions.substr(start, end - start));
    start = end + 1;
  }
  bool hasSlot = pattern.find("%d") != std::string::npos;
  for (int n = 1;; ++n) {
    std::string name = hasSlot ? rtl::Format(pattern, {n}) : pattern + std::to_string(n);
    std::string stem = rtl::ChangeFileExt(name, "");
    bool taken = rtl::FileExists(rtl::FindFileNoCase(name));
    for (const std::string& e : exts) taken = taken || rtl::FileExists(rtl::FindFileNoCase(stem + e));
    for (auto& p : ProjectDocModules()) taken = taken || rtl::SameFileName(rtl::ChangeFileExt(p->FileName, ""), stem);
    if (!taken) return name;
  }
}

std::string StartupDir() {
  // Asked anew at each call, so without a set folder the result follows changes of the current
  // folder.
  if (StartupFolder().empty()) return rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir());
  return StartupFolder();
}
void SetStartupDir(const std::string& dir) {
  // Stored as a full path with a closing delimiter, so later changes of the current folder do not
  // affect it. An empty string returns to the fallback.
  StartupFolder() = dir.empty() ? dir : rtl::IncludeTrailingPathDelimiter(rtl::ExpandFileName(dir));
}

// ---- templates and references

std::string FormatTemplateFile(const std::string& dir, const std::string& file, const TTemplateValues& values) {
  // The values must be in the filter before the template is expanded; finding the template is left
  // to the overload below.
  com::IPtr<IExpertFilter> filter = CoExpertFilter();
  for (const auto& [name, value] : values) filter->SetVariable(name, value);
  return FormatTemplateFile(filter.get(), dir, file);
}

// A file on disk wins over a built-in resource. The resource is named by the last folder and the
// file: /t/Forms and unit.txt look for Forms/unit.txt. When both are missing it raises.
std::string FormatTemplateFile(IExpertFilter* filter, const std::string& dir, const std::string& file) {
  std::string folder = rtl::IncludeTrailingPathDelimiter(dir);
  std::string onDisk = rtl::FindFileNoCase(folder + file);
  if (rtl::FileExists(onDisk)) return filter->ExpandTemplateFile(onDisk, folder);
  // The delimiter must go first, or the file name part of the folder would be empty.
  std::string last = rtl::ExtractFileName(rtl::ExcludeTrailingPathDelimiter(folder));
  if (const rtl::TResourceEntry* r = rtl::FindResource(last + "/" + file))
    return filter->ExpandTemplate(std::string(r->Bytes()), folder, last + "/" + file);
  throw EExpertFilterError("The template " + folder + file + " does not exist");
}

// Adds the names the project does not list yet. Entries are compared by file name without folder
// or case, so the names must come without a folder: /x/Data.dll already covers data.dll. A project
// without the file interface is left alone.
void AddProjectReferences(IOTAProject* project, const std::vector<std::string>& names) {
  com::IPtr<ICustomProjectGroupProject> files;
  if (!com::Supports(project, files)) return;
  for (const std::string& name : names) {
    bool listed = false;
    for (int i = 0, n = files->GetFileEntryCount(); i < n && !listed; ++i)
      listed = rtl::SameText(rtl::ExtractFileName(files->GetFileName(i)), name);
    if (!listed) files->AddFile(name, false);
  }
}

TBaseSourceCreator::TBaseSourceCreator(std::string fileName, com::IPtr<IOTAProject> project, bool mainEntry,
                                       std::string ancestorName, std::string templateFile, bool partialClass,
                                       std::string className)
    : FileName(std::move(fileName)),
      Project(std::move(project)),
      MainEntry(mainEntry),
      AncestorName(std::move(ancestorName)),
      TemplateFile(std::move(templateFile)),
      PartialClass(partialClass),
      ClassName(std::move(className)) {}

std::string TBaseSourceCreator::GetNamespace() { return Project ? StemOf(Project->GetFileName()) : std::string(); }
std::string TBaseSourceCreator::GetBaseName() { return StemOf(FileName); }

// The environment services decide the folder when they are there; otherwise the default folder is
// used.
std::string TBaseSourceCreator::GetTemplateDir() {
  com::IPtr<IIdeEnvironmentServices> env;
  return com::Supports(VarnelIDEServices, env) ? env->GetTemplateDirectory() : DefaultTemplateDirectory();
}

void TBaseSourceCreator::GetValues(TTemplateValues& values) {
  values.emplace_back("UnitName", GetBaseName());
  values.emplace_back("ClassName", ClassName.empty() ? GetBaseName() : ClassName);
  values.emplace_back("Namespace", GetNamespace());
  // Left out when empty, whereas ClassName falls back on the file's stem and is always given.
  if (!AncestorName.empty()) values.emplace_back("AncestorName", AncestorName);
}

std::string TBaseSourceCreator::GetSourceFromTemplate(const std::string& templateFile, const TTemplateValues& values) {
  return FormatTemplateFile(GetTemplateDir(), templateFile, values);
}

std::string TBaseSourceCreator::GetSource() {
  // Done before the template test, so a creator without a template still adds its references and
  // then returns empty text.
  AddReferences();
  if (TemplateFile.empty()) return {};
  TTemplateValues values;
  GetValues(values);
  return GetSourceFromTemplate(TemplateFile, values);
}

// ---- Pascal creators

TPascalCreator::TPascalCreator(std::string name, com::IPtr<IOTAProject> project)
    : Name(std::move(name)), Project(project ? std::move(project) : GetActiveProject()) {}

std::string TPascalCreator::GetTemplateDir() {
  com::IPtr<IIdeEnvironmentServices> env;
  return com::Supports(VarnelIDEServices, env) ? env->GetTemplateDirectory() : DefaultTemplateDirectory();
}

// Main in the project /p/App.idproj gives /p/Main.pas; a given extension or folder is kept.
// Without a name the result is empty, and the module's constructor then looks for a name
// elsewhere.
std::string TPascalCreator::GetFileName() {
  if (Name.empty()) return {};
  std::string file = rtl::ExtractFileExt(Name).empty() ? Name + ".pas" : Name;
  return rtl::ExtractFilePath(file).empty() ? FolderOf(Project.get()) + file : file;
}

std::string TPascalCreator::FormatTemplateFile(const std::string& path, const TTemplateValues& values) {
  // The host:: is needed: inside the class, the member of the same name hides the free functions.
  return host::FormatTemplateFile(rtl::ExtractFilePath(path), rtl::ExtractFileName(path), values);
}

std::string TPascalCreator::GetSource() {
  TTemplateValues values;
  AddValues(values);
  // The two parts are joined directly, so the template folder must end in a delimiter; the member
  // called here splits the path again.
  return FormatTemplateFile(GetTemplateDir() + GetTemplateFileName(), values);
}

TPascalFormCreator::TPascalFormCreator(std::string unitName, std::string formName, std::string ancestorName,
                                       com::IPtr<IOTAProject> project)
    : TPascalCreator(std::move(unitName), std::move(project)),
      FormName(std::move(formName)),
      AncestorName(std::move(ancestorName)) {}

std::string TPascalFormCreator::GetFileName() {
  // Kept after the first call. Asked again later, the search for a free name could give another
  // number once the module is open, and unit and form would no longer match.
  if (FUnit.empty()) FUnit = Name.empty() ? MakeUniqueModuleName("Unit", true, ".pas", true, true) : TPascalCreator::GetFileName();
  return FUnit;
}

std::string TPascalFormCreator::GetFormName() {
  if (FormName.empty()) {
    // The first free name of the base: no open module names a form so.
    std::string unit = StemOf(GetFileName());
    // The form takes the unit's trailing digits: with the base Form, Unit12 gives Form12, and
    // Main, which has none, gives Form1. A stem of digits alone is taken whole, because npos plus
    // 1 is 0.
    std::string digits = unit.substr(unit.find_last_not_of("0123456789") + 1);
    FormName = GetBaseName() + (digits.empty() ? "1" : digits);
  }
  return FormName;
}

// Uses the getters rather than the fields, so that names not given are settled here and match
// those in the form file.
void TPascalFormCreator::AddValues(TTemplateValues& values) {
  values.emplace_back("UnitName", StemOf(GetFileName()));
  values.emplace_back("FormName", GetFormName());
  values.emplace_back("AncestorName", GetAncestorName());
}

com::IPtr<IOTAFile> TPascalFormCreator::GetFormFile() {
  // The form file: the object text the form designer reads.
  std::string ancestor = GetAncestorName();
  // Form2 gives an object Form2 of class TForm2 with the caption Form2, so the class name in the
  // unit's template has to follow the same pattern.
  std::string text = "object " + GetFormName() + ": T" + GetFormName() + "\r\n  Caption = '" + GetFormName() +
                     "'\r\n  ClientHeight = 300\r\n  ClientWidth = 400\r\nend\r\n";
  (void)ancestor;
  return StringToFile(text, rtl::ChangeFileExt(GetFileName(), GetFormExtension()));
}

// Adds IFormSourceCreator to what the base answers; through it the TSourceModule constructor
// learns that there is a form file. The cast selects the matching base, and the reference added
// belongs to the caller.
com::HRESULT TPascalFormCreator::QueryInterface(const rtl::TGUID& iid, void** obj) {
  if (obj && iid == IFormSourceCreator::IID) {
    *obj = static_cast<IFormSourceCreator*>(this);
    AddRef();
    return com::S_OK;
  }
  return TPascalCreator::QueryInterface(iid, obj);
}

TPascalComponentSourceCreator::TPascalComponentSourceCreator(std::string unitName, std::string className,
                                                             std::string ancestorClass, std::string palettePage,
                                                             com::IPtr<IOTAProject> project)
    : TPascalCreator(std::move(unitName), std::move(project)),
      ClassName(std::move(className)),
      AncestorClass(std::move(ancestorClass)),
      PalettePage(std::move(palettePage)) {}

void TPascalComponentSourceCreator::GetUnits(rtl::TStrings& units) { AddUnitName(units, "Classes"); }

// Skips empty names and names already listed, so several GetUnits levels can add the same unit.
void TPascalComponentSourceCreator::AddUnitName(rtl::TStrings& units, const std::string& name) {
  if (!name.empty() && units.IndexOf(name) < 0) units.Add(name);
}

void TPascalComponentSourceCreator::AddValues(TTemplateValues& values) {
  TPascalCreator::AddValues(values);
  rtl::TStringList units;
  GetUnits(units);
  // The unit list becomes one comma-separated value in the order in which the units were added.
  values.emplace_back("Units", units.CommaText());
  values.emplace_back("ClassName", ClassName);
  values.emplace_back("AncestorName", AncestorClass);
  values.emplace_back("PalettePage", PalettePage);
}

// ---- project creators

TPascalProjectCreator::TPascalProjectCreator(std::string fileName) : FileName(std::move(fileName)) {}

std::string TPascalProjectCreator::GetTemplateDir() {
  com::IPtr<IIdeEnvironmentServices> env;
  return com::Supports(VarnelIDEServices, env) ? env->GetTemplateDirectory() : DefaultTemplateDirectory();
}

// The three creators give the same stem under different variable names, so a template must use the
// one of its own kind.
void TPascalProjectCreator::AddValues(TTemplateValues& values) { values.emplace_back("UnitName", StemOf(FileName)); }
void TPascalPackageCreator::AddValues(TTemplateValues& values) { values.emplace_back("PackageName", StemOf(FileName)); }
void TPascalLibraryCreator::AddValues(TTemplateValues& values) { values.emplace_back("LibraryName", StemOf(FileName)); }

com::IPtr<IOTAFile> TPascalProjectCreator::GetSource() {
  TTemplateValues values;
  AddValues(values);
  return StringToFile(FormatTemplateFile(GetTemplateDir(), GetTemplateFileName(), values), FileName);
}

int RegisterProjectFileExtension(const std::string& personality, const std::string& ext) {
  return ProjectExts().Add({personality, ext});
}
bool UnregisterProjectFileExtension(int id) { return ProjectExts().Remove(id); }
std::string ProjectFileExtension(const std::string& personality) {
  const auto& entries = ProjectExts().Entries();
  // Searched from the newest entry back, so a later registration for a personality overrides an
  // earlier one, and removing it brings the earlier one back.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (rtl::SameText(it->Item.Personality, personality)) return it->Item.Ext;
  return ".idproj";
}

// The checks come before the first write, so a refused project leaves no file behind. The main
// source is written first, then the project file, which is opened from disk and made active before
// the creator adds its default module.
com::IPtr<IOTAProject> CreateProject(const std::string& fileName, IProjectCreator* creator,
                                     const std::string& personality, const std::string& projectType) {
  if (!creator) throw EToolsAPIError("CreateProject needs a creator");
  if (fileName.empty()) throw EToolsAPIError("The new project has no file name");
  std::string main = rtl::ExpandFileName(fileName);
  std::string projectFile = rtl::ChangeFileExt(main, ProjectFileExtension(personality));
  // App.dpr is the main source beside App.idproj. When the given name already is the project file,
  // there is no main source.
  if (rtl::SameFileName(projectFile, main)) main.clear();
  for (const std::string& f : {projectFile, main})
    if (!f.empty() && rtl::FileExists(rtl::FindFileNoCase(f)))
      throw EToolsAPIError("The file " + f + " exists already");
  if (!rtl::DirectoryExists(rtl::ExtractFileDir(projectFile)))
    throw EToolsAPIError("The folder of the project " + projectFile + " does not exist");

  THostServices* h = IDEServices();
  auto write = [&](const std::string& file, const std::string& text) {
    if (h) h->WriteHostFile(file, text);
    else WriteTextFileSafely(file, text);
    if (h) h->AddTitleMessage("Created " + file);
  };
  if (!main.empty())
    if (com::IPtr<IOTAFile> source = creator->GetSource()) write(main, source->GetSource());
  int kind = ProjectKindFromName(projectType);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<IdeProject Version=\"1\" Personality=\"" +
                    xml::EscapeAttribute(personality) + "\" Kind=\"" +
                    xml::EscapeAttribute(kind >= 0 ? projectType : std::string("Application")) + "\"";
  // A type without a known kind is written as Application and keeps its own name in ProjectType,
  // so it is not lost.
  if (kind < 0 && !projectType.empty()) xml += " ProjectType=\"" + xml::EscapeAttribute(projectType) + "\"";
  // The name alone is enough, as both files lie in the same folder.
  if (!main.empty()) xml += " MainSource=\"" + xml::EscapeAttribute(rtl::ExtractFileName(main)) + "\"";
  xml += "/>\r\n";
  write(projectFile, xml);

  com::IPtr<IOTAProject> project = TBaseProject::Open(projectFile).get();
  if (h) {
    // Set before the default module is made, since creators given no project fall back on the
    // active one.
    h->ActiveProject = project;
    h->Personality = personality;
  }
  // Also enters the project among the open documents, which makes its name count as taken.
  creator->CreateDefaultModule(ProjectDocModule(project.get()));
  return project;
}

// ---- the host's own files

TConfigSourceCreator::TConfigSourceCreator(std::string fileName, std::string text, bool unnamed)
    : TBaseSourceCreator(std::move(fileName), {}, false, {}, {}), FText(std::move(text)), FUnnamed(unnamed) {}

std::string TConfigSourceCreator::GetSource() {
  // The caller's text is used unchanged; without it the file is a configuration with an empty root
  // element. No template is involved.
  if (!FText.empty()) return FText;
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<configuration>\r\n</configuration>\r\n";
}

// Passes no project to the base, so the base's GetNamespace gives an empty string.
TLicxSourceCreator::TLicxSourceCreator(std::string fileName, std::string text, bool unnamed)
    : TBaseSourceCreator(std::move(fileName), {}, false, {}, {}), FText(std::move(text)), FUnnamed(unnamed) {}

}  // namespace host
