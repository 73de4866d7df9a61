/*
 * Holds the host's project object: what it lists, how it is read and saved, and who hears about
 * changes. Open or CreateNewProject asks a personality trait for the project first, falls back to
 * the host's own class, then calls Construct, which loads the data and installs the module
 * handlers. A project lives either in an IdeProject XML document or in an MSBuild file, and load,
 * save and item handling branch on which of the two is set. The Loading flag keeps entries filled
 * in during a load from marking the project as modified.
 */
#include "platform/host/CustomProject.h"
#include <optional>
#include <algorithm>
#include "platform/host/PersonalityServices.h"
#include "platform/host/ProjectDocument.h"
#include "platform/host/ProjectTree.h"
#include "platform/host/Projects.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

namespace {

// Holds a copy of the file name, so it stays valid after the module is removed from the project.
class TProjectModuleInfo : public com::TInterfaced<IOTAModuleInfo> {
public:
  explicit TProjectModuleInfo(std::string fileName) : FFileName(std::move(fileName)) {}
  std::string GetFileName() override { return FFileName; }

private:
  std::string FFileName;
};

// Pairs a factory with the name it answers to: a file entry kind or a personality, depending on F.
template <class F>
struct TNamedFactory {
  std::string Name;
  F Factory;
};

// Released with the package that registered them.
template <class F>
rtl::TScopedRegistry<TNamedFactory<F>>& Factories() {
  // A static inside a template gives each factory type its own registry. File entry factories and
  // project class factories therefore never mix, and an id must be given back to the Unregister
  // function that matches its Register function.
  static rtl::TScopedRegistry<TNamedFactory<F>> registry;
  return registry;
}

template <class F>
int AddFactory(const std::string& name, F factory) {
  return Factories<F>().Add({name, std::move(factory)});
}
template <class F>
bool RemoveFactory(int id) {
  return Factories<F>().Remove(id);
}
// The newest registration of the name wins.
template <class F>
std::optional<F> FindFactory(const std::string& name) {
  // Walks backwards, so a later registration hides an earlier one of the same name, and removing
  // it brings the earlier one back into effect. Names compare without case. The factory is
  // returned as a copy, so the caller does not depend on the registry entry.
  const auto& entries = Factories<F>().Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (rtl::SameText(it->Item.Name, name)) return it->Item.Factory;
  return std::nullopt;
}

// Builds an entry for the kinds the host itself knows, and is asked only after the registered
// factories. An empty kind counts as "File". An unknown kind gives null, which Load turns into an
// error. Only the plain file entry takes the container argument.
std::unique_ptr<TCustomFileEntry> MakeHostEntry(const std::string& kind, const std::string& fileName,
                                                const std::string& container) {
  if (rtl::SameText(kind, "Assembly")) return std::make_unique<TAssemblyFileEntry>(fileName);
  if (rtl::SameText(kind, "DotNetResource")) return std::make_unique<TDotNetResourceFileEntry>(fileName);
  if (rtl::SameText(kind, "ImageResource")) return std::make_unique<TImageResourceFileEntry>(fileName);
  // The unit name starts as the bare file name: "/p/src/Main.pas" gives "Main". A UnitName
  // attribute read later replaces it.
  if (rtl::SameText(kind, "Unit"))
    return std::make_unique<TUsesEntry>(fileName, rtl::ChangeFileExt(rtl::ExtractFileName(fileName), ""));
  if (kind.empty() || rtl::SameText(kind, "File")) return std::make_unique<TCustomFileEntry>(fileName, container);
  return nullptr;
}

// Project files may hold backslash paths, while the absolute path tests here look for a leading
// '/', so paths are converted before they are tested or joined.
std::string NativeName(const std::string& s) { return rtl::StringReplace(s, "\\", "/", {rtl::rfReplaceAll}); }

// A Boolean attribute or metadata text; a malformed one leaves the value.
void ReadBoolText(const std::string& text, bool& value) {
  bool v;
  if (rtl::TryStrToBool(text, v)) value = v;
}
const char* BoolText(bool v) { return v ? "True" : "False"; }

}  // namespace

// ---- entries

void TCustomFileEntry::Changed() {
  // An entry without a project, or one still being loaded, leaves the modified flag alone. This
  // sets the flag only; telling the notifiers takes MarkModified.
  if (Project && !Project->Loading) Project->SetIsModified(true);
}

std::vector<std::string> TCustomFileEntry::OwnMetadataNames() const { return {}; }

// Copies the stored metadata to the open item, so values the host does not understand survive a
// load and save. Names the entry class writes from its own fields are left out, or they would be
// written twice, once with the stale loaded value.
void TCustomFileEntry::WriteMSB(IMSProjectFile& file, const std::string& itemName) const {
  (void)itemName;
  std::vector<std::string> own = OwnMetadataNames();
  for (const auto& [name, value] : Metadata.Items()) {
    bool skip = false;
    for (const std::string& o : own) skip = skip || rtl::SameText(o, name);
    if (!skip) file.AddItemMetadata(name, value);
  }
}

std::unique_ptr<TFileEntryWrapper> TCustomFileEntry::CreateObjectInspectorWrapper() {
  return std::make_unique<TFileEntryWrapper>(this, Project);
}

// Each missing attribute leaves the field as it was, so the unit name derived from the file name
// stays when the XML has none. A FormType that is not a number also keeps the old value.
void TUsesEntry::Read(xml::TXMLNode& node) {
  if (node.HasAttribute("UnitName")) UnitName = node.GetAttribute("UnitName");
  if (node.HasAttribute("FormName")) FormName = node.GetAttribute("FormName");
  if (node.HasAttribute("FormType")) FormType = rtl::StrToIntDef(node.GetAttribute("FormType"), FormType);
}
void TUsesEntry::Write(xml::TXMLNode& node) const {
  node.SetAttribute("UnitName", UnitName);
  if (!FormName.empty()) node.SetAttribute("FormName", FormName);
  if (FormType != uftNone) node.SetAttribute("FormType", std::to_string(FormType));
}

void TAssemblyFileEntry::SetCopyLocal(bool value) {
  // Set before the equality test: choosing the value already in force still counts as an explicit
  // choice, though it does not modify the project.
  CopyLocalChosen = true;
  if (value == CopyLocal) return;
  CopyLocal = value;
  Changed();
}

void TAssemblyFileEntry::Read(xml::TXMLNode& node) {
  ReadBoolText(node.GetAttribute("CopyLocal"), CopyLocal);
  // The attribute's presence alone records the choice, whatever its text.
  if (node.HasAttribute("CopyLocal")) CopyLocalChosen = true;
  if (node.HasAttribute("AssemblyName")) AssemblyName = node.GetAttribute("AssemblyName");
  if (node.HasAttribute("ProjectGUID")) ProjectGUID = node.GetAttribute("ProjectGUID");
  if (node.HasAttribute("ReferenceName")) ReferenceName = node.GetAttribute("ReferenceName");
  if (node.HasAttribute("WrapperKind")) WrapperKind = rtl::StrToIntDef(node.GetAttribute("WrapperKind"), WrapperKind);
  if (node.HasAttribute("TypeLibGUID")) TypeLibGUID = node.GetAttribute("TypeLibGUID");
  if (node.HasAttribute("TypeLibVersion")) TypeLibVersion = node.GetAttribute("TypeLibVersion");
  if (node.HasAttribute("TypeLibLocale")) TypeLibLocale = node.GetAttribute("TypeLibLocale");
  if (node.HasAttribute("WrapperTool")) WrapperTool = node.GetAttribute("WrapperTool");
}

void TAssemblyFileEntry::Write(xml::TXMLNode& node) const {
  node.SetAttribute("CopyLocal", BoolText(CopyLocal));
  // Empty strings are omitted to keep the node short. CopyLocal is written in every case.
  auto opt = [&](const char* name, const std::string& v) {
    if (!v.empty()) node.SetAttribute(name, v);
  };
  opt("AssemblyName", AssemblyName);
  opt("ProjectGUID", ProjectGUID);
  opt("ReferenceName", ReferenceName);
  if (WrapperKind != wkNone) node.SetAttribute("WrapperKind", std::to_string(WrapperKind));
  opt("TypeLibGUID", TypeLibGUID);
  opt("TypeLibVersion", TypeLibVersion);
  opt("TypeLibLocale", TypeLibLocale);
  opt("WrapperTool", WrapperTool);
}

// Metadata of a reference item, in the order it is written.
namespace {
// Ties a metadata name to the string field that holds it, through a pointer to member. ReadMSB,
// WriteMSB and OwnMetadataNames all loop over the table, so a new string field needs only one new
// row to be read, written and kept out of the generic copy.
struct TRefMeta {
  const char* Name;
  std::string TAssemblyFileEntry::*Field;
};
// Some names differ from the XML attributes of the same field: ProjectGUID is "Project" here,
// ReferenceName is "Name" and TypeLibLocale is "Lcid".
const TRefMeta RefMeta[] = {
    {"AssemblyName", &TAssemblyFileEntry::AssemblyName}, {"Project", &TAssemblyFileEntry::ProjectGUID},
    {"Name", &TAssemblyFileEntry::ReferenceName},        {"Guid", &TAssemblyFileEntry::TypeLibGUID},
    {"VersionNumber", &TAssemblyFileEntry::TypeLibVersion}, {"Lcid", &TAssemblyFileEntry::TypeLibLocale},
    {"WrapperTool", &TAssemblyFileEntry::WrapperTool},
};
}  // namespace

std::vector<std::string> TAssemblyFileEntry::OwnMetadataNames() const {
  // These two are not strings, so they have no row in RefMeta and are named by hand here, in
  // ReadMSB and in WriteMSB.
  std::vector<std::string> names{"CopyLocal", "WrapperKind"};
  for (const TRefMeta& m : RefMeta) names.push_back(m.Name);
  return names;
}

// Moves the item's metadata into the typed fields, so SetMetadata has to come first. A missing
// name leaves its field alone, while a name present with an empty value clears a string field.
void TAssemblyFileEntry::ReadMSB() {
  bool found = false;
  std::string v = Metadata.GetValue("CopyLocal", &found);
  if (found) {
    ReadBoolText(v, CopyLocal);
    CopyLocalChosen = true;
  }
  for (const TRefMeta& m : RefMeta)
    if (Metadata.Exists(m.Name)) this->*m.Field = Metadata.GetValue(m.Name);
  if (Metadata.Exists("WrapperKind")) WrapperKind = rtl::StrToIntDef(Metadata.GetValue("WrapperKind"), WrapperKind);
}

void TAssemblyFileEntry::WriteMSB(IMSProjectFile& file, const std::string& itemName) const {
  // The base call writes the foreign metadata and skips the names from OwnMetadataNames; the lines
  // below then write those from the current fields.
  TCustomFileEntry::WriteMSB(file, itemName);
  file.AddItemMetadata("CopyLocal", BoolText(CopyLocal));
  for (const TRefMeta& m : RefMeta)
    if (!(this->*m.Field).empty()) file.AddItemMetadata(m.Name, this->*m.Field);
  if (WrapperKind != wkNone) file.AddItemMetadata("WrapperKind", std::to_string(WrapperKind));
}

std::unique_ptr<TFileEntryWrapper> TAssemblyFileEntry::CreateObjectInspectorWrapper() {
  return std::make_unique<TAssemblyFileEntryWrapper>(this, Project);
}

void TDotNetResourceFileEntry::Read(xml::TXMLNode& node) { CompiledName = node.GetAttribute("Compiled"); }
void TDotNetResourceFileEntry::Write(xml::TXMLNode& node) const {
  // Writes the path as stored, which Load has made absolute. WriteDocument afterwards overwrites
  // the attribute with a relative path.
  if (!CompiledName.empty()) node.SetAttribute("Compiled", CompiledName);
}

// ---- wrappers

std::string TFileEntryWrapper::GetPropertyValue(const std::string& name) const {
  // An unknown name, or a wrapper whose entry is gone, gives an empty string instead of an error.
  if (Entry && rtl::SameText(name, "FileName")) return Entry->FileName;
  return {};
}

// The base wrapper is read-only: every name is refused. Subclasses handle their writable
// properties first and pass the rest here.
void TFileEntryWrapper::SetPropertyValue(const std::string& name, const std::string& value) {
  (void)value;
  throw EToolsAPIError("The property " + name + " cannot be written");
}

std::string TAssemblyFileEntryWrapper::GetPropertyValue(const std::string& name) const {
  if (rtl::SameText(name, "CopyLocal")) {
    TAssemblyFileEntry* e = AssemblyEntry();
    // Without an entry the answer is "False", not an empty string.
    return BoolText(e && e->GetCopyLocal());
  }
  return TFileEntryWrapper::GetPropertyValue(name);
}

void TAssemblyFileEntryWrapper::SetPropertyValue(const std::string& name, const std::string& value) {
  if (!rtl::SameText(name, "CopyLocal")) return TFileEntryWrapper::SetPropertyValue(name, value);
  bool v;
  // Checked before the entry is looked at, so bad text raises an error even when there is nothing
  // to write to.
  if (!rtl::TryStrToBool(value, v)) throw EToolsAPIError("\"" + value + "\" is not a valid Boolean value");
  TAssemblyFileEntry* e = AssemblyEntry();
  // Setting the current value again is not a change, so the project is neither marked nor its
  // notifiers called.
  if (!e || !Owner || v == e->GetCopyLocal()) return;
  e->SetCopyLocal(v);
  // SetCopyLocal has already set the flag through Changed; this call is what also sends Modified
  // to the notifiers.
  Owner->MarkModified();
}

int RegisterFileEntryKind(const std::string& entryName, TFileEntryFactory factory) {
  return AddFactory(entryName, std::move(factory));
}
bool UnregisterFileEntryKind(int id) { return RemoveFactory<TFileEntryFactory>(id); }

int RegisterProjectClass(const std::string& personality, TProjectClassFactory factory) {
  return AddFactory(personality, std::move(factory));
}
bool UnregisterProjectClass(int id) { return RemoveFactory<TProjectClassFactory>(id); }

// ---- options

std::string TProjectOptions::GetValue(const std::string& name) const {
  for (const auto& [n, v] : FValues)
    if (rtl::SameText(n, name)) return v;
  return {};
}
bool TProjectOptions::GetBool(const std::string& name, bool def) const {
  bool v;
  // Falls back to def both when the option is missing and when its text is not a Boolean. v is
  // read only after a successful parse, since it has no value before that.
  return HasValue(name) && rtl::TryStrToBool(GetValue(name), v) ? v : def;
}
bool TProjectOptions::HasValue(const std::string& name) const {
  for (const auto& [n, v] : FValues)
    if (rtl::SameText(n, name)) return true;
  return false;
}
// Replaces the value of an existing name, compared without case, and appends otherwise. Names thus
// stay unique, keep the spelling they were first given, and are saved in the order they were first
// set.
void TProjectOptions::SetValue(const std::string& name, const std::string& value) {
  for (auto& [n, v] : FValues)
    if (rtl::SameText(n, name)) {
      v = value;
      return;
    }
  FValues.emplace_back(name, value);
}

// The position in the list is the kind number stored in Kind, so "Package" gives 2 and an unknown
// name gives -1. The order has to agree with the pk constants that Kind is compared with, and the
// loop bound with the length of the list.
int ProjectKindFromName(const std::string& name) {
  static const char* const names[] = {"Application", "Console", "Package", "ControlPanel", "Library"};
  for (int i = 0; i < 5; ++i)
    if (rtl::SameText(name, names[i])) return i;
  return -1;
}

// Tells whether dir is one of the semicolon-separated directories in path. Both sides are brought
// to one form first: with baseDir "/p", dir "lib\" becomes "/p/lib" and matches the path
// "/x;/p/lib".
bool DirInPath(const std::string& dir, const std::string& path, const std::string& baseDir) {
  auto norm = [&](std::string d) {
    d = rtl::ExcludeTrailingPathDelimiter(NativeName(d));
    // Relative names are joined to baseDir, if there is one. Parts such as ".." are not resolved,
    // so "/p/a/../lib" does not match "/p/lib".
    if (!baseDir.empty() && !d.empty() && d[0] != '/') d = rtl::IncludeTrailingPathDelimiter(baseDir) + d;
    return d;
  };
  std::string wanted = norm(dir);
  for (const std::string& p : rtl::SplitString(path, ";"))
    if (!p.empty() && rtl::SameFileName(norm(p), wanted)) return true;
  return false;
}

// ---- the project

TBaseProject::TBaseProject(std::string fileName, std::string personality)
    : FileName(std::move(fileName)), Personality(std::move(personality)) {}

// Used for a new project. The constructors only store what they are given; nothing is loaded until
// Construct, because the callers still set the file name, the personality or the document after
// this returns.
TBaseProject::TBaseProject(TBaseProject* owner, IProjectCreator* creator, const std::string& kindText, bool flag,
                           IMSProjectFile* projectFile)
    : KindText(kindText), MSProjectFile(projectFile) {
  (void)owner;
  (void)creator;
  (void)flag;
  if (projectFile) FileName = rtl::ExpandFileName(projectFile->GetFileName());
  // A kind name the host does not know stays in KindText and leaves Kind at its default.
  if (int k = ProjectKindFromName(kindText); k >= 0) Kind = k;
  FModified = true;  // a new project is unsaved
}

TBaseProject::TBaseProject(TBaseProject* owner, const std::string& fileName, const std::string& extraName,
                           const std::string& kindText, xml::TXMLDocument* document, bool flag1, bool flag2,
                           IMSProjectFile* projectFile)
    : FileName(rtl::ExpandFileName(fileName)), KindText(kindText), Document(document), MSProjectFile(projectFile) {
  (void)owner;
  (void)extraName;
  (void)flag1;
  (void)flag2;
}

TBaseProject::~TBaseProject() {
  // No Destroyed here: a handler answering it would query a dying object.
  ClearDelegates();
  FHandlers.clear();
  FNotifiers.clear();
}

// Must run once, after the file name, personality and document are in place. The flag is set
// before the work starts, so a nested call returns at once, and a call after a failed load does
// not try again.
void TBaseProject::Construct() {
  if (FConstructed) return;
  FConstructed = true;
  if (Personality.empty()) Personality = GetDefaultProjectPersonality();
  // The data comes first: the version check and the module handlers in AfterConstruction work on a
  // project that already has its options and main source.
  ReadDocument();
  AfterConstruction();
}

void TBaseProject::ReadDocument() {
  // The destructor clears the flag even when Load throws. Otherwise later edits would go on being
  // taken for loading and would not mark the project.
  struct TLoading {
    bool& Flag;
    ~TLoading() { Flag = false; }
  } loading{Loading};
  Loading = true;
  // The XML document takes precedence. One without a root element, as in a new project, loads
  // nothing.
  if (Document) {
    if (xml::TXMLNode* root = Document->DocumentElement()) Load(*root);
  } else if (MSProjectFile) {
    LoadMSBuild();
  }
}

namespace {
// Decides who owns the item list of an MSBuild project. Loading and saving ask the same question,
// so when a handler supports IProjectFileInfo the host neither reads the items nor rewrites them.
bool HasFileInfoHandler(TBaseProject& p) {
  for (const auto& h : p.ModuleHandlers())
    if (com::Supports(h.get(), IProjectFileInfo::IID)) return true;
  return false;
}

// The host's option values that the MSBuild form keeps as properties.
const char* const MSBuildOptionNames[] = {"OutputDir", "UnitOutputDir", "UnitDir",          "Defines",
                                          "Packages",  "UsePackages",   "ImplicitBuild",    "DefaultNamespace",
                                          "PkgDllDir", "PkgDcpDir",     "NamespacePrefix", "BuildInOutput"};
}  // namespace

// Runs after the data is loaded: checks for an upgrade, installs the handlers and, for an MSBuild
// project, turns items into entries. The items wait until here because only after
// InstallModuleHandlers is it known whether a handler reads them.
void TBaseProject::AfterConstruction() {
  std::string version = GetPersonalityVersion();
  bool upgrade = IsUpgradeNeeded(version);
  if (upgrade) {
    UpgradeInProgress = true;
    DoBeginUpgrade(version, Document.get());
  }
  // Puts back the previous value instead of false, also when an exception leaves the method.
  struct TLoading {
    TBaseProject& P;
    bool Old;
    ~TLoading() { P.Loading = Old; }
  } loading{*this, Loading};
  Loading = true;
  InstallModuleHandlers();
  // Without a handler that reads the file list the host reads the items.
  if (MSProjectFile && !HasFileInfoHandler(*this)) {
    for (int i = 0, n = MSProjectFile->GetItemCount(); i < n; ++i) {
      TMSBuildItem item = MSProjectFile->GetItem(i);
      // Build configurations are not files, and the item with MainSource metadata is the main
      // source, so neither becomes an entry.
      if (rtl::SameText(item.ItemType, "BuildConfiguration") || item.Metadata.Exists("MainSource")) continue;
      std::string file = FullName(item.Include);
      // A file listed twice gets one entry, made from its first item.
      if (FindFileEntry(file)) continue;
      std::unique_ptr<TCustomFileEntry> entry = ContainerManager()
                                                    ? ContainerManager()->CreateFileEntry(file, {}, this)
                                                    : std::make_unique<TCustomFileEntry>(file, "File");
      entry->Project = this;
      entry->ItemType = item.ItemType;
      // Metadata has to be set before ReadMSB, which reads from it. The project is set before
      // both, so that Changed can see the Loading flag.
      entry->SetMetadata(item.Metadata);
      entry->ReadMSB();
      // Units are listed twice, as entries and in ModuleFileNames, from which GetModule answers.
      // AddModule and RemoveModule keep the two lists in step.
      if (dynamic_cast<TUsesEntry*>(entry.get())) ModuleFileNames.push_back(file);
      AddEntry(std::move(entry));
    }
  }
  // Restored early, so that changes DoEndUpgrade makes to entries count as modifications and the
  // upgraded project is saved.
  Loading = loading.Old;
  if (upgrade) {
    DoEndUpgrade(version, Document.get());
    UpgradeInProgress = false;
  }
}

// Tells everyone that the project is going away, then drops them. The flag is set first, so a
// handler that calls Close from Destroyed returns at once. Destroyed has to be sent before the
// lists are emptied, as NotifyAll reads them.
void TBaseProject::Close() {
  if (FClosed) return;
  FClosed = true;
  com::IPtr<com::IInterface> keep(AsInterface());  // a handler may release the last outside reference
  NotifyAll(&IOTANotifier::Destroyed);
  ClearDelegates();
  std::vector<com::IPtr<IOTANotifier>> handlers;
  // The handlers are moved to a local, so FHandlers is already empty when the references are
  // released at the end of the method. A handler that calls back while it dies does not meet a
  // list being cleared.
  handlers.swap(FHandlers);
  FNotifiers.clear();
  FPrimaryHandler = nullptr;
}

// Calls one parameterless notifier method on the module handlers first, then on the registered
// notifiers. The copies hold references, so one that is removed during the round stays alive and
// is still called in that round.
void TBaseProject::NotifyAll(void (IOTANotifier::*member)()) {
  // Copies: a notifier may remove itself.
  std::vector<com::IPtr<IOTANotifier>> all = FHandlers;
  for (const auto& [id, n] : FNotifiers) all.push_back(n);
  for (const auto& n : all)
    if (n) (n.get()->*member)();
}

void TBaseProject::AddModuleHandler(IOTANotifier* handler) {
  if (!handler) return;
  FHandlers.emplace_back(handler);
  AddDelegate(handler);
}

void TBaseProject::RemoveModuleHandler(IOTANotifier* handler) {
  for (auto it = FHandlers.begin(); it != FHandlers.end(); ++it)
    if (it->get() == handler) {
      // Keeps the handler alive past the erase, which may drop the last reference, because
      // RemoveDelegate still needs the pointer.
      com::IPtr<IOTANotifier> keep = *it;
      FHandlers.erase(it);
      RemoveDelegate(handler);
      return;
    }
}

// Returns an id, not a position: ids come from a counter and are not handed out again, so removing
// one notifier leaves the others' ids valid. Null gives -1.
int TBaseProject::AddNotifier(IOTANotifier* notifier) {
  if (!notifier) return -1;
  FNotifiers.emplace_back(FNextNotifier, notifier);
  return FNextNotifier++;
}

void TBaseProject::RemoveNotifier(int index) {
  for (auto it = FNotifiers.begin(); it != FNotifiers.end(); ++it)
    if (it->first == index) {
      // Delays the release until the list is consistent again, in case the notifier's destructor
      // calls back into the project.
      com::IPtr<IOTANotifier> keep = it->second;
      FNotifiers.erase(it);
      return;
    }
}

// The loud form of SetIsModified: it also sends Modified to the handlers and notifiers.
void TBaseProject::MarkModified() {
  SetIsModified(true);
  NotifyAll(&IOTANotifier::Modified);
}

void TBaseProject::SetIsModified(bool value) { FModified = value; }

void TBaseProject::AddCleanupExtensions(const std::vector<std::string>& exts) {
  for (const std::string& e : exts) {
    bool have = false;
    // Compares without case against everything collected so far, including earlier items of the
    // same call: adding ".o" and ".O" keeps only ".o".
    for (const std::string& c : CleanupExtensions) have = have || rtl::SameText(c, e);
    if (!have) CleanupExtensions.push_back(e);
  }
}

std::string TBaseProject::GetPersonalityVersion() {
  if (Document) return GetPersonalityInfoOptionValue(Document.get(), _sVersion);
  if (MSProjectFile) return MSProjectFile->GetProperty("PersonalityVersion");
  return {};
}

std::string TBaseProject::Folder() const {
  std::string dir = rtl::ExtractFilePath(FileName);
  // A bare file name has no directory part, so the current directory stands in. The delimiter at
  // the end matters, because FullName appends the name directly.
  return dir.empty() ? rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) : dir;
}

// Turns a stored path into an absolute one, relative to the project's folder: for "/p/app.oproj",
// "src\a.pas" becomes "/p/src/a.pas". Empty stays empty, so an entry without a file does not turn
// into the folder itself. FileName must be set before anything is loaded.
std::string TBaseProject::FullName(const std::string& fileName) const {
  std::string n = NativeName(fileName);
  if (n.empty() || n[0] == '/') return n;
  return rtl::ExpandFileName(Folder() + n);
}

// Takes ownership and sets the back pointer. It neither looks for duplicates nor marks the
// project, which is left to the callers. The reference stays valid as the list grows, since the
// list holds pointers, and ends when the entry is removed or the project is reloaded.
TCustomFileEntry& TBaseProject::AddEntry(std::unique_ptr<TCustomFileEntry> entry) {
  entry->Project = this;
  Entries.push_back(std::move(entry));
  return *Entries.back();
}

namespace {
// Reads an existing file's text and which form it is in.
struct TProjectText {
  // Exactly one of Document and MSFile is set after a successful read; the callers pick the format
  // by testing MSFile.
  xml::PXMLDocument Document;
  com::IPtr<TMSProjectFile> MSFile;
  std::string Personality;
  std::string Kind;
};

TProjectText ReadProjectText(const std::string& full) {
  TProjectText t;
  std::string text;
  try {
    text = ReadTextFile(full);
    // The form is decided by the content, not the file extension.
    if (TMSProjectFile::IsMSBuildText(text)) {
      t.MSFile = TMSProjectFile::FromXML(text, full);
      t.Personality = t.MSFile->GetProperty("Personality");
      t.Kind = t.MSFile->GetProperty("ProjectType");
      return t;
    }
    t.Document = xml::LoadXMLData(text, full);
  } catch (const std::exception& e) {
    // Read and parse errors of any type reach the caller as one EProjectError that names the file.
    throw EProjectError("Cannot read the project file " + full + ": " + e.what());
  }
  xml::TXMLNode* root = t.Document->DocumentElement();
  // Stands outside the try block, so its own message is not wrapped a second time.
  if (!root || root->LocalName() != "IdeProject") throw EProjectError(full + " is not a project file");
  t.Personality = root->GetAttribute("Personality");
  t.Kind = root->GetAttribute("Kind");
  return t;
}
}  // namespace

// Finds the class for an existing file in three steps: the personality's creation trait, then a
// registered project class, then TBaseProject. The MSBuild form asks for IProjectCreationTraitEx,
// the XML form for IProjectCreationTrait.
com::IPtr<TBaseProject> TBaseProject::Open(const std::string& fileName) {
  std::string full = rtl::ExpandFileName(fileName);
  TProjectText t = ReadProjectText(full);
  com::IPtr<TBaseProject> project;
  if (t.MSFile) {
    if (auto trait = GetPersonalityTrait<IProjectCreationTraitEx>(t.Personality))
      project = trait->OpenProjectEx(full, t.Kind, t.MSFile.get(), nullptr);
  } else if (auto trait = GetPersonalityTrait<IProjectCreationTrait>(t.Personality)) {
    project = trait->OpenProject(full, {}, t.Kind, t.Document.get());
  }
  if (!project) {
    // A factory may return null, and the plain project is then used. Both get only the file name
    // here, so the fields below are filled in before Construct reads them.
    if (auto f = FindFactory<TProjectClassFactory>(t.Personality)) project = (*f)(full);
    if (!project) project = new TBaseProject(full, t.Personality);
    project->Personality = t.Personality;
    project->Document = t.Document;
    project->MSProjectFile = t.MSFile.get();
    project->KindText = t.Kind;
  }
  project->Construct();
  return project;
}

// Fills the project from the root element. It only adds to the lists, so a reload has to clear
// them first. Elements with other names are ignored here and stay in the document, where
// WriteDocument keeps them.
void TBaseProject::Load(xml::TXMLNode& root) {
  if (root.HasAttribute("Kind")) {
    std::string kindText = root.GetAttribute("Kind");
    if (KindText.empty()) KindText = kindText;
    int kind = ProjectKindFromName(kindText);
    // A personality's own kind names are its business; the host knows its own.
    if (kind < 0 && !GetPersonalityTrait<IProjectCreationTrait>(Personality))
      throw EProjectError(FileName + ": unknown project kind \"" + kindText + "\"");
    if (kind >= 0) Kind = kind;
  }
  if (root.HasAttribute("MainSource")) MainSource = FullName(root.GetAttribute("MainSource"));
  if (root.HasAttribute("GUID")) ProjectGUID = root.GetAttribute("GUID");
  for (xml::TXMLNode* n = root.FirstChildElement(); n; n = n->NextSiblingElement()) {
    std::string name = n->LocalName();
    if (name == "Option") {
      Options.SetValue(n->GetAttribute("Name"), n->GetAttribute("Value"));
    } else if (name == "Module") {
      ModuleFileNames.push_back(FullName(n->GetAttribute("File")));
    } else if (name == "File") {
      std::string file = FullName(n->GetAttribute("Name"));
      std::string kind = n->GetAttribute("Entry");
      std::string container = n->HasAttribute("Container") ? n->GetAttribute("Container") : std::string("File");
      std::unique_ptr<TCustomFileEntry> entry;
      // Registered factories come first, so a package can replace one of the host's own kinds. A
      // factory that returns null leaves the choice to MakeHostEntry.
      if (auto f = FindFactory<TFileEntryFactory>(kind)) entry = (*f)(file);
      if (!entry) entry = MakeHostEntry(kind, file, container);
      if (!entry) throw EProjectError(FileName + ": unknown kind of file entry \"" + kind + "\"");
      // Applied only when the attribute is there; otherwise the container chosen by the entry's
      // class or factory stays.
      if (n->HasAttribute("Container")) entry->ContainerId = container;
      if (n->HasAttribute("ItemType")) entry->ItemType = n->GetAttribute("ItemType");
      entry->Project = this;
      entry->Read(*n);
      // Read stores the path as written, relative to the project. It is made absolute here, where
      // the project folder is known.
      if (auto* res = dynamic_cast<TDotNetResourceFileEntry*>(entry.get()); res && !res->CompiledName.empty())
        res->CompiledName = FullName(res->CompiledName);
      AddEntry(std::move(entry));
    }
  }
}

// Reads properties only. The items follow in AfterConstruction, when it is known whether a handler
// takes care of them.
void TBaseProject::LoadMSBuild() {
  IMSProjectFile& f = *MSProjectFile;
  std::string kindText = f.GetProperty("ProjectType");
  if (KindText.empty()) KindText = kindText;
  if (int k = ProjectKindFromName(kindText); k >= 0) Kind = k;
  if (std::string m = f.GetProperty("MainSource"); !m.empty()) MainSource = FullName(m);
  ProjectGUID = f.GetProperty("ProjectGuid");
  for (const char* name : MSBuildOptionNames)
    if (std::string v = f.GetProperty(name); !v.empty()) Options.SetValue(name, v);
}

// Updates the existing document instead of building a new one, so nodes that belong to a
// personality survive. File paths are written relative to the project file, which lets the folder
// be moved.
void TBaseProject::WriteDocument(xml::TXMLDocument& doc) {
  xml::TXMLNode* root = doc.DocumentElement();
  if (!root) root = doc.CreateDocument("IdeProject");
  root->SetAttribute("Version", "1");
  root->SetAttribute("Personality", Personality);
  if (!KindText.empty()) root->SetAttribute("Kind", KindText);
  if (!MainSource.empty()) root->SetAttribute("MainSource", MakeRelativeDir(FileName, MainSource));
  if (!ProjectGUID.empty()) root->SetAttribute("GUID", ProjectGUID);
  // The host's own children are written again; personality nodes stay.
  std::vector<xml::TXMLNode*> old;
  // The nodes are collected first and removed afterwards, because removing one during the walk
  // would break the step to its next sibling.
  for (xml::TXMLNode* n = root->FirstChildElement(); n; n = n->NextSiblingElement())
    if (n->LocalName() == "Option" || n->LocalName() == "Module" || n->LocalName() == "File") old.push_back(n);
  for (xml::TXMLNode* n : old) root->RemoveChild(n);
  // Looked up after the removal, so it is a node that stays. Everything is inserted at this one
  // spot, which keeps the host's children together and in list order.
  xml::TXMLNode* first = root->FirstChildElement();
  auto add = [&](const char* name) { return root->InsertChild(name, {}, first); };
  for (const auto& [name, value] : Options.Values()) {
    xml::TXMLNode* o = add("Option");
    o->SetAttribute("Name", name);
    o->SetAttribute("Value", value);
  }
  for (const std::string& m : ModuleFileNames) add("Module")->SetAttribute("File", MakeRelativeDir(FileName, m));
  for (const auto& e : Entries) {
    xml::TXMLNode* f = add("File");
    f->SetAttribute("Name", e->FileName.empty() ? std::string() : MakeRelativeDir(FileName, e->FileName));
    f->SetAttribute("Entry", e->KindName());
    // "File" is the default that Load assumes, so only another container is written, and only for
    // plain file entries.
    if (e->KindName() == "File" && e->ContainerId != "File") f->SetAttribute("Container", e->ContainerId);
    if (!e->ItemType.empty()) f->SetAttribute("ItemType", e->ItemType);
    // Runs after the common attributes, so the entry class can add its own to the same node.
    e->Write(*f);
    // Replaces the absolute path that Write has just stored with a relative one.
    if (auto* res = dynamic_cast<TDotNetResourceFileEntry*>(e.get()); res && !res->CompiledName.empty())
      f->SetAttribute("Compiled", MakeRelativeDir(FileName, res->CompiledName));
  }
}

// Writes the properties in every case, but the items only when no handler owns them. That handler
// has already had its turn, since SaveFile calls SaveFileInfo before this.
void TBaseProject::WriteMSBuild(IMSProjectFile& file) {
  file.SetProperty("Personality", Personality);
  if (!KindText.empty()) file.SetProperty("ProjectType", KindText);
  if (!ProjectGUID.empty()) file.SetProperty("ProjectGuid", ProjectGUID);
  for (const auto& [name, value] : Options.Values()) file.SetProperty(name, value);
  if (HasFileInfoHandler(*this)) return;
  if (!MainSource.empty()) file.SetProperty("MainSource", MakeRelativeDir(FileName, MainSource));
  // The item list is rebuilt from Entries between ClearItems and CommitItems; an exception on the
  // way goes through AbortItems and is passed on.
  file.ClearItems();
  try {
    for (const auto& e : Entries) {
      // An item needs a file to include, so entries without one are not written.
      if (e->FileName.empty()) continue;
      std::string type = e->ItemType.empty() ? std::string("None") : e->ItemType;
      file.BeginItem(type, MakeRelativeDir(FileName, e->FileName));
      // Closes the item on every way out. If WriteMSB throws, the destructor runs before the catch
      // block, so EndItem comes before AbortItems.
      struct TEnd {
        IMSProjectFile& F;
        ~TEnd() { F.EndItem(); }
      } end{file};
      e->WriteMSB(file, type);
    }
  } catch (...) {
    file.AbortItems();
    throw;
  }
  file.CommitItems();
}

std::string TBaseProject::GetSaveFilter() { return "Project files (*.oproj)|*.oproj"; }

// The order matters: BeforeSave lets handlers finish their edits, SaveFileInfo lets them store
// their part, and only then is the file written. If writing throws, the project stays modified and
// AfterSave is not sent.
void TBaseProject::SaveFile() {
  NotifyAll(&IOTANotifier::BeforeSave);
  // Loops over a copy, so a handler that adds or removes handlers does not disturb the loop.
  for (const auto& h : std::vector<com::IPtr<IOTANotifier>>(FHandlers))
    if (auto info = com::QueryIntf<IProjectFileInfo>(h.get())) info->SaveFileInfo();
  if (MSProjectFile) {
    WriteMSBuild(*MSProjectFile);
    MSProjectFile->Save(FileName);
  } else {
    if (!Document) Document = xml::NewXMLDocument();
    WriteDocument(*Document);
    WriteTextFileSafely(FileName, Document->SaveToXML(true));
  }
  SetIsModified(false);
  NotifyAll(&IOTANotifier::AfterSave);
}

void TBaseProject::ReloadFile() {
  // Read before anything is cleared: a missing or damaged file throws here and leaves the project
  // as it was.
  TProjectText t = ReadProjectText(FileName);
  Entries.clear();
  ModuleFileNames.clear();
  Options.Clear();
  MainSource.clear();
  Document = t.Document;
  MSProjectFile = t.MSFile.get();
  ReadDocument();
  // The handlers reload last, when the host's own data is already new. Pointers to entries taken
  // before the reload are no longer valid.
  for (const auto& h : std::vector<com::IPtr<IOTANotifier>>(FHandlers))
    if (auto d = com::QueryIntf<IDocModuleHandler>(h.get())) d->ReloadFile();
  SetIsModified(false);
}

void TBaseProject::AddProjectFile(const std::string& fileName, const std::string& secondName) {
  AddModule(fileName, rtl::ChangeFileExt(rtl::ExtractFileName(fileName), ""), secondName);
}

void TBaseProject::AddProjectModuleFiles(const std::vector<std::string>& files) {
  for (const std::string& f : files) AddModule(f, rtl::ChangeFileExt(rtl::ExtractFileName(f), ""), {});
}

std::string TBaseProject::SearchExcludeExtensions() { return ".ocu,.o,.exe,.dll,.pdb"; }

// Adds a file once: for a file already in the project it returns the existing entry, changes
// nothing and raises no event. The returned pointer belongs to the project.
TCustomFileEntry* TBaseProject::AddModule(const std::string& fileName, const std::string& moduleName,
                                          const std::string& thirdName) {
  (void)thirdName;
  std::string full = FullName(fileName);
  if (TCustomFileEntry* e = FindFileEntry(full)) return e;
  // The container manager picks the entry class for the file. Without one, every file becomes a
  // plain "File" entry and no unit is recorded.
  std::unique_ptr<TCustomFileEntry> entry = ContainerManager() ? ContainerManager()->CreateFileEntry(full, {}, this)
                                                               : std::make_unique<TCustomFileEntry>(full, "File");
  if (auto* u = dynamic_cast<TUsesEntry*>(entry.get()); u && !moduleName.empty()) u->UnitName = moduleName;
  // Has to be worked out before the move below, which leaves entry null.
  bool unit = dynamic_cast<TUsesEntry*>(entry.get()) != nullptr;
  TCustomFileEntry& added = AddEntry(std::move(entry));
  if (unit) ModuleFileNames.push_back(full);
  if (!Loading) SetIsModified(true);
  // Raised last, so listeners find the entry already in both lists.
  EvProjectModuleAdded().Raise(this, &added);
  return &added;
}

// Returns false when the file is not in the project. The entry is destroyed here, so pointers to
// it must not be used afterwards.
bool TBaseProject::RemoveModule(const std::string& fileName) {
  std::string full = FullName(fileName);
  auto it = std::find_if(Entries.begin(), Entries.end(),
                         [&](const auto& e) { return rtl::SameFileName(e->FileName, full); });
  if (it == Entries.end()) return false;
  BeforeRemoveModule(full);
  // BeforeRemoveModule may have changed the list.
  it = std::find_if(Entries.begin(), Entries.end(), [&](const auto& e) { return rtl::SameFileName(e->FileName, full); });
  if (it == Entries.end()) return false;
  // Copied, because the erase destroys the entry and the event still needs the name.
  std::string name = (*it)->FileName;
  Entries.erase(it);
  std::erase_if(ModuleFileNames, [&](const std::string& m) { return rtl::SameFileName(m, full); });
  SetIsModified(true);
  EvProjectModuleRemoved().Raise(this, name);
  return true;
}

std::unique_ptr<TProjectContainer> TBaseProject::GetProjectContainer(TProjectTreeModel* parent) {
  if (Kind == pkPackage) return std::make_unique<TStdPackageProjectContainer>(parent, FileName, this);
  return std::make_unique<TStdProjectContainer>(parent, FileName, this);
}

std::string TBaseProject::OutputExtension() {
  return Kind == pkPackage || Kind == pkLibrary ? ".dll" : ".exe";
}

// Makes a new object for each call; an index outside the list gives null.
com::IPtr<IOTAModuleInfo> TBaseProject::GetModule(int index) {
  if (index < 0 || index >= GetModuleCount()) return nullptr;
  return com::IPtr<IOTAModuleInfo>(new TProjectModuleInfo(ModuleFileNames[static_cast<size_t>(index)]));
}

std::string TBaseProject::GetMainSource() { return MainSource.empty() ? FileName : MainSource; }

// Translates the option texts into absolute directories and flags for the compiler. Relative
// directories are taken from the project's folder, and Boolean options that are missing or
// malformed count as GetBool's default.
TCompilerOptions TBaseProject::GetCompilerOptions() {
  TCompilerOptions o;
  auto dir = [&](const char* name) {
    std::string v = Options.GetValue(name);
    return v.empty() ? std::string() : rtl::ExcludeTrailingPathDelimiter(FullName(v));
  };
  o.OutputDir = dir("OutputDir");
  // Output falls back to the project's folder. The unit output directory has no such default and
  // stays empty.
  if (o.OutputDir.empty()) o.OutputDir = rtl::ExcludeTrailingPathDelimiter(Folder());
  o.UnitOutputDir = dir("UnitOutputDir");
  std::string units;
  // Resolves each part by itself and drops empty ones: in the folder "/p/", "lib;;/x/y" becomes
  // "/p/lib;/x/y".
  for (const std::string& d : rtl::SplitString(Options.GetValue("UnitDir"), ";"))
    if (!d.empty()) units += (units.empty() ? "" : ";") + rtl::ExcludeTrailingPathDelimiter(FullName(d));
  o.SetUnitDir(units);
  o.Defines = Options.GetValue("Defines");
  o.Packages = Options.GetValue("Packages");
  o.UsePackages = Options.GetBool("UsePackages");
  o.ImplicitBuild = Options.GetBool("ImplicitBuild");
  o.DebugInfo = Options.GetBool("DebugInfo");
  return o;
}

// Matches a unit by its unit name, or any entry by its file name without extension. The first
// entry in list order that fits either way wins. Case is ignored.
TCustomFileEntry* TBaseProject::FindModuleEntry(const std::string& moduleName) {
  for (const auto& e : Entries) {
    if (auto* u = dynamic_cast<TUsesEntry*>(e.get()); u && rtl::SameText(u->UnitName, moduleName)) return u;
    if (rtl::SameText(rtl::ChangeFileExt(rtl::ExtractFileName(e->FileName), ""), moduleName)) return e.get();
  }
  return nullptr;
}

TCustomFileEntry* TBaseProject::FindFileEntry(const std::string& fileName) {
  std::string full = FullName(fileName);
  // Entries without a file are passed over, so an empty name finds nothing.
  for (const auto& e : Entries)
    if (!e->FileName.empty() && rtl::SameFileName(e->FileName, full)) return e.get();
  return nullptr;
}

// Chooses the entry class by extension alone, without the container manager: ".dll" becomes an
// assembly entry, the rest plain files. The caller says whether it is a unit. A file already
// present is left as it is, and EvProjectModuleAdded is not raised.
void TBaseProject::AddFile(const std::string& fileName, bool isUnit) {
  std::string full = FullName(fileName);
  if (FindFileEntry(full)) return;
  std::string container = rtl::SameText(rtl::ExtractFileExt(full), ".dll") ? AssemblyContainerId : "File";
  if (container == AssemblyContainerId) AddEntry(std::make_unique<TAssemblyFileEntry>(full));
  else AddEntry(std::make_unique<TCustomFileEntry>(full, container));
  if (isUnit) ModuleFileNames.push_back(full);
  if (!Loading) SetIsModified(true);
}

// An index out of range gives null, which GetFileName turns into an empty string. The entry stays
// owned by the project.
TCustomFileEntry* TBaseProject::GetFileEntry(int index) {
  return index >= 0 && index < GetFileEntryCount() ? Entries[static_cast<size_t>(index)].get() : nullptr;
}

std::string TBaseProject::GetFileName(int index) {
  TCustomFileEntry* e = GetFileEntry(index);
  return e ? e->FileName : std::string();
}

// Main source "/p/app.pas" with output directory "/p/bin" gives "/p/bin/app.exe", or
// "/p/bin/app.dll" for a package or library. Without a main source the project file's own name is
// used.
std::string TBaseProject::GetOutputFile() {
  std::string name = rtl::ChangeFileExt(rtl::ExtractFileName(GetMainSource()), OutputExtension());
  return rtl::IncludeTrailingPathDelimiter(GetCompilerOptions().OutputDir) + name;
}

// One event shared by all projects; the first argument tells which one changed. The local static
// is created on first use, so subscribing during static initialization works.
TEventOf<TBaseProject*, TCustomFileEntry*>& EvProjectModuleAdded() {
  static TEventOf<TBaseProject*, TCustomFileEntry*> e;
  return e;
}
TEventOf<TBaseProject*, const std::string&>& EvProjectModuleRemoved() {
  static TEventOf<TBaseProject*, const std::string&> e;
  return e;
}

// Creates a project in memory and writes nothing to disk. It picks the class as Open does, by
// personality trait first, but goes straight to TBaseProject when the trait is absent or returns
// null.
com::IPtr<TBaseProject> CreateNewProject(const std::string& fileName, const std::string& personality,
                                         const std::string& kind, bool msbuild, IProjectCreator* creator) {
  std::string full = rtl::ExpandFileName(fileName);
  com::IPtr<TBaseProject> project;
  com::IPtr<TMSProjectFile> file;
  if (msbuild) file = new TMSProjectFile(full);
  if (msbuild) {
    if (auto trait = GetPersonalityTrait<IProjectCreationTraitEx>(personality))
      project = trait->CreateProjectEx(creator, kind, file.get(), nullptr);
  } else if (auto trait = GetPersonalityTrait<IProjectCreationTrait>(personality)) {
    project = trait->CreateProject(creator, kind);
  }
  if (!project) {
    project = new TBaseProject(nullptr, creator, kind, false, file.get());
    project->Personality = personality;
  }
  // Set for every class, including one made by a trait, and before Construct, because paths are
  // resolved against it.
  project->FileName = full;
  if (project->Personality.empty()) project->Personality = personality;
  // Only when neither form is present: ReadDocument prefers a document, so adding one to an
  // MSBuild project would hide its file.
  if (!project->MSProjectFile && !project->Document) project->Document = xml::NewXMLDocument();
  project->Construct();
  return project;
}

}  // namespace host
