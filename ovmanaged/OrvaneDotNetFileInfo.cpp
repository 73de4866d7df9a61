/*
 * Moves a project's file entries between memory and the stored project, in either of two formats.
 * For MSBuild, the project file feeds each item to TOrvaneDotNetFileReader as BeginItem, metadata,
 * EndItem, and EndItem updates or makes the entry. For the older XML, LoadFileInfoInternal matches
 * stored files against entries the project already holds and makes none. Both paths send assembly
 * entries through UpdateAssemblyFileEntry, which can remove an entry, so a pointer must be dropped
 * once it answers false. ReferenceNamesAtSave links a save to the next XML load, which compares
 * the names to tell whether references changed.
 */
#include "ovmanaged/OrvaneDotNetFileInfo.h"
#include <algorithm>
#include "platform/host/DotNetOptions.h"
#include "platform/host/PascalKernel.h"
#include "platform/host/ProjectDocument.h"
#include "platform/host/ProjectTree.h"
#include "platform/host/Services.h"

namespace ovmanaged {

namespace {

// Must stay equal to OrvaneAssemblyContainerId, the id TOrvaneAsmTool reports: the MSBuild reader
// passes it to CreateFileEntry and the XML reader compares container ids with it.
constexpr const char* kOrvaneAssemblyCreator = "OrvaneDotNetAssemblyCompiler";

// The host's uses form type of a file, by its extension.
int UsesFormTypeOf(const std::string& fileName) {
  std::string ext = rtl::ExtractFileExt(fileName);
  return rtl::SameText(ext, ".res") || rtl::SameText(ext, ".resources") ? host::uftResource : host::uftNone;
}

// Compares pointers only and never dereferences the entry, so it can be asked about an entry that
// has already been removed. A null list holds nothing.
bool IsUsesEntryOf(host::IProjectUsesList* uses, const host::TCustomFileEntry* entry) {
  for (int i = 0, n = uses ? uses->GetUsesCount() : 0; i < n; ++i)
    if (uses->GetUsesEntry(i) == entry) return true;
  return false;
}

void WarnUnreadable(const std::string& fileName, const std::string& why) {
  if (host::THostServices* h = host::IDEServices())
    h->AddMessage(host::mkWarning, "The project's entry for " + fileName + " could not be read: " + why, {}, nullptr);
}

}  // namespace

std::string RelativeToProject(const std::string& projectFileName, const std::string& fileName) {
  return host::MakeRelativeDir(projectFileName, fileName);
}

std::string AbsoluteFromProject(const std::string& projectFileName, const std::string& stored) {
  return host::QualifyPath(host::ExpandRootMacro(stored), projectFileName);
}

// ---- the MSBuild reader

TOrvaneDotNetFileReader::TOrvaneDotNetFileReader(host::ICustomProject* project)
    : ProjectFileName(project->GetProjectFileName()), Project(project), Personality(project->GetPersonality()) {}

void TOrvaneDotNetFileReader::BeginItem(const std::string& itemType, const std::string& include) {
  // One reader serves all items of the file, so metadata left from the previous item must go
  // before this one's arrives.
  Metadata.Clear();
  ItemType = itemType;
  Include = AbsoluteFromProject(ProjectFileName, include);
}

void TOrvaneDotNetFileReader::AddItemMetadata(const std::string& name, const std::string& value) {
  Metadata.AddMetadata(name, value);
}

// Nothing reaches the project before this call, because the entry is looked up, filled and
// resolved only once all metadata of the item is known.
void TOrvaneDotNetFileReader::EndItem() {
  // These items are no file entries: the configuration object writes the first kind, and
  // SaveMSBuild marks the main source with the "MainSource" metadata.
  if (ItemType == "BuildConfiguration" || Metadata.Exists("MainSource")) return;
  com::IPtr<host::IProjectUsesList> uses;
  com::Supports(Project, uses);
  host::TCustomFileEntry* entry = uses ? uses->FindFileEntry(Include) : nullptr;
  if (!entry && uses && ItemType == "Reference") {
    // A reference moved since it was stored: the same file name elsewhere.
    std::string name = rtl::ExtractFileName(Include);
    // With C:\old\Lib.dll in the project and C:\new\Lib.dll stored, the full-path search fails,
    // but the name Lib.dll matches and the entry takes the new path. The first match wins.
    for (int i = 0, n = uses->GetUsesCount(); i < n && !entry; ++i)
      if (host::TCustomFileEntry* e = uses->GetUsesEntry(i); e && rtl::SameFileName(rtl::ExtractFileName(e->FileName), name))
        entry = e;
    if (entry) entry->FileName = Include;
  }
  // Owns a new entry until the project takes it; each return before the append frees it.
  std::unique_ptr<host::TCustomFileEntry> made;
  if (!entry) {
    auto* base = dynamic_cast<host::TBaseProject*>(Project);
    host::TContainerManager* manager = host::ContainerManager();
    if (!manager) return;
    std::string id = manager->GetContainerId(Include, Personality, base);
    // A file the manager assigns to the host's assembly container is made under this personality's
    // creator instead, so that it can carry LinkUnits. Other files pass an empty container id.
    made = manager->CreateFileEntry(Include, id == host::DotNetAssemblyContainerId ? kOrvaneAssemblyCreator : "", base);
    if (!made) return;
    made->Project = base;
    entry = made.get();
  }
  // The metadata must be set before ReadMSB, which takes the entry's own values from it.
  entry->ItemType = ItemType;
  entry->SetMetadata(Metadata);
  entry->ReadMSB();
  if (!uses) return;  // updated, not kept
  if (auto* assembly = dynamic_cast<host::TAssemblyFileEntry*>(entry)) {
    // Resolution comes before the append. On false, a new entry is discarded unappended, and an
    // existing one has left the project and must not be touched.
    com::IPtr<IInternalFileUpdateAssemblyFileEntry> resolver;
    if (com::Supports(Project, resolver) && !resolver->MSBUpdateAssemblyFileEntry(assembly)) return;
  }
  if (made) uses->AppendEntry(std::move(made));
}

// ---- the module handler's half

com::IPtr<host::IInteropNetProject> TOrvaneDotNetProjectFileInfo::GetInteropProject() {
  com::IPtr<host::IInteropProjectProvider> provider;
  if (!com::Supports(FProject, provider)) return nullptr;
  return provider->GetInteropProject();
}

std::string TOrvaneDotNetProjectFileInfo::Get_MainSourceName() { return FProject->GetMainSource(); }

void TOrvaneDotNetProjectFileInfo::LoadFileInfo() {
  com::IPtr<host::ICustomProject> project;
  // The MSBuild form has no part in the comparison with ReferenceNamesAtSave and does not set
  // UsesEntriesUpgraded; it only replays the items through the reader.
  if (com::Supports(FProject, project) && project->IsMSBuildForm()) {
    com::IPtr<TOrvaneDotNetFileReader> reader(new TOrvaneDotNetFileReader(project.get()));
    project->GetMSProjectFile()->ReadItems(reader.get());
    return;
  }
  bool upgraded = false;
  LoadFileInfoInternal(FProject->UpgradeInProgress, upgraded);
  // The flag is only raised here, so a later load that upgrades nothing does not erase an earlier
  // upgrade.
  if (upgraded) UsesEntriesUpgraded = true;
}

void TOrvaneDotNetProjectFileInfo::UpgradeFileInfo() {
  com::IPtr<host::ICustomProject> project;
  if (com::Supports(FProject, project) && project->IsMSBuildForm()) {
    LoadFileInfo();
    return;
  }
  // Forces the upgrade treatment, whereas LoadFileInfo applies it only while the project reports
  // UpgradeInProgress.
  bool upgraded = false;
  LoadFileInfoInternal(true, upgraded);
  if (upgraded) UsesEntriesUpgraded = true;
}

bool TOrvaneDotNetProjectFileInfo::MSBUpdateAssemblyFileEntry(host::TAssemblyFileEntry* entry) {
  // While a reference is being added, the entry is kept as it stands, without resolution or
  // duplicate check.
  if (AddingReference) return true;
  return UpdateAssemblyFileEntry(entry, true);
}

void TOrvaneDotNetProjectFileInfo::DropSearchFolder(const std::string& dir, std::string& unitDir, bool& pathChanged) {
  if (host::RemoveDirectoryFromPathsString(unitDir, dir)) host::AddUpgradeMessageRemoveSearchPath(dir);
  pathChanged = true;
}

void TOrvaneDotNetProjectFileInfo::LoadFileInfoInternal(bool upgrade, bool& upgraded) {
  // Guards against a load started from within a load, for example by a resolution. The inner call
  // returns at once and leaves upgraded as the caller set it.
  if (Loading) return;
  Loading = true;
  // Clears Loading on every way out, exceptions included; otherwise one failed load would block
  // all later ones.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{Loading};
  upgraded = false;
  bool referencesChanged = false;

  xml::TXMLNode* node =
      host::GetPersonalityNode(FProject->Document.get(), FProject->GetDefaultProjectPersonality(), false);
  xml::TXMLNode* fileList = node ? node->FindChildElement("FileList") : nullptr;
  // Without a stored list nothing is resolved, and ReferenceNamesAtSave keeps its names.
  if (!fileList) return;

  host::TProjectOptions* options = FProject->GetProjectOptions();
  std::string unitDir = options ? options->GetValue("UnitDir") : std::string();
  bool pathChanged = false;
  const std::string projectFile = FProject->GetProjectFileName();

  com::IPtr<host::IProjectUsesList> uses;
  com::Supports(FProject, uses);
  // Entries not yet accounted for. The first loop takes out those the file list mentions; what
  // remains is handled by the second loop.
  std::vector<host::TCustomFileEntry*> working;
  for (int i = 0, n = uses ? uses->GetUsesCount() : 0; i < n; ++i) working.push_back(uses->GetUsesEntry(i));
  // A resolution may remove entries (a duplicate the user dropped): the
  // working list keeps only what the project still holds.
  auto prune = [&] {
    working.erase(std::remove_if(working.begin(), working.end(),
                                 [&](host::TCustomFileEntry* e) { return !IsUsesEntryOf(uses.get(), e); }),
                  working.end());
  };
  auto resolve = [&](host::TAssemblyFileEntry* entry) {
    std::string dir;
    // A non-empty dir names a search folder the resolution made obsolete. The change is collected
    // in unitDir and stored once after both loops.
    bool kept = UpdateAssemblyFileEntry(entry, true, upgrade, dir);
    if (!dir.empty()) {
      upgraded = true;
      DropSearchFolder(dir, unitDir, pathChanged);
    }
    prune();
    return kept;
  };

  for (xml::TXMLNode* child : fileList->ChildElements()) {
    if (!child->HasAttribute("FileName")) continue;
    std::string fileName;
    // Each file has its own try block, so one unreadable entry costs a warning and not the rest of
    // the list. An entry whose Read throws stays in the working list and, if it is an assembly, is
    // still resolved by the second loop.
    try {
      fileName = AbsoluteFromProject(projectFile, child->GetAttribute("FileName"));
      host::TCustomFileEntry* entry = nullptr;
      for (host::TCustomFileEntry* e : working)
        if (rtl::SameFileName(e->FileName, fileName)) {
          entry = e;
          break;
        }
      if (entry) {
        entry->Read(*child);
      } else {
        std::string id = host::ContainerManager()
                             ? host::ContainerManager()->GetContainerId(fileName, FProject->GetPersonality(), FProject)
                             : std::string();
        int formType = UsesFormTypeOf(fileName);
        if (id == kOrvaneAssemblyCreator || id == host::DotNetAssemblyContainerId || formType == host::uftResource) {
          // No entry has this path. Assemblies and resources get a second chance by module name,
          // since they may have moved, and a match takes over the stored path.
          entry = FProject->FindModuleEntry(host::ExtractModuleName(fileName));
          if (entry) {
            entry->FileName = fileName;
            entry->Read(*child);
            if (auto* u = dynamic_cast<host::TUsesEntry*>(entry); u && formType == host::uftResource) u->FormType = formType;
          }
        }
      }
      if (!entry) continue;  // files are never made from the file list
      // Harmless for an entry found by module name that is not in the working list.
      working.erase(std::remove(working.begin(), working.end(), entry), working.end());
      auto* assembly = dynamic_cast<host::TAssemblyFileEntry*>(entry);
      if (!assembly) continue;
      // Copied before resolving, because afterwards the entry may be gone.
      std::string name = assembly->FileName;
      bool kept = resolve(assembly);
      if (!kept) {
        referencesChanged = true;
        continue;
      }
      // Ticks off the saved names. If the last save wrote A.dll and B.dll and the list yields only
      // A.dll, B.dll is left over and counts as a change below; a name that was not saved counts
      // as one here. After the first difference the ticking has no further use.
      if (!referencesChanged) {
        int i = ReferenceNamesAtSave.IndexOf(name);
        if (i >= 0) ReferenceNamesAtSave.Delete(i);
        else referencesChanged = true;
      }
    } catch (const std::exception& e) {
      // The name is still empty when making it absolute was what failed; the stored text is shown
      // then.
      WarnUnreadable(fileName.empty() ? child->GetAttribute("FileName") : fileName, e.what());
    }
  }

  // References the file list did not mention.
  while (!working.empty()) {
    host::TCustomFileEntry* e = working.front();
    // Taken out before resolving, because prune rewrites the working list during the call and the
    // entry may be removed.
    working.erase(working.begin());
    if (auto* assembly = dynamic_cast<host::TAssemblyFileEntry*>(e)) {
      referencesChanged = true;
      resolve(assembly);
    }
  }

  if (pathChanged && options) options->SetValue("UnitDir", unitDir);
  // Names still present were saved as references but not met again in this load.
  if (!referencesChanged) referencesChanged = ReferenceNamesAtSave.Count() > 0;
  ReferenceNamesAtSave.Clear();
  if (referencesChanged) {
    // Cleared before the call, so that code run by ReferencesModified already sees the references
    // as unchecked.
    ReferencesChecked = false;
    ReferencesModified();
  }
  host::ProjectManager().Refresh();
}

void TOrvaneDotNetProjectFileInfo::SaveMSBuild(host::ICustomProject& project) {
  com::IPtr<host::IMSProjectFile> file = project.GetMSProjectFile();
  const std::string projectFile = project.GetProjectFileName();
  std::string mainSource = Get_MainSourceName();
  // From here until CommitItems the items are being rebuilt; any exception must reach AbortItems.
  file->ClearItems();
  try {
    file->SetProperty("MainSource", RelativeToProject(projectFile, mainSource));
    // The item carries only the file name, while the property above keeps the path relative to the
    // project. For src\Main.opr the item is Main.opr, and EndItem of the reader skips it by its
    // metadata.
    file->BeginItem("OrvaneCompile", rtl::ExtractFileName(mainSource));
    file->AddItemMetadata("MainSource", "MainSource");
    file->EndItem();
    ReferenceNamesAtSave.Clear();
    com::IPtr<host::IProjectUsesList> uses;
    for (int i = 0, n = com::Supports(FProject, uses) ? uses->GetUsesCount() : 0; i < n; ++i) {
      host::TCustomFileEntry* e = uses->GetUsesEntry(i);
      if (!e || e->FileName.empty()) continue;
      // An item type is required to write an item, so the save fails as a whole instead of
      // silently losing the entry.
      if (e->ItemType.empty())
        throw host::EToolsAPIError("The project entry " + e->FileName + " has no item type and cannot be saved");
      file->BeginItem(e->ItemType, RelativeToProject(projectFile, e->FileName));
      try {
        e->WriteMSB(*file, e->ItemType);
      } catch (...) {
        // Closes the open item before the exception goes on to the outer handler, which aborts the
        // whole set.
        file->EndItem();
        throw;
      }
      file->EndItem();
      if (dynamic_cast<host::TAssemblyFileEntry*>(e)) ReferenceNamesAtSave.Add(e->FileName);
    }
    com::IPtr<IConfigurationItemsWriter> writer;
    if (com::IPtr<com::IInterface> config = project.GetConfigurationObject(); com::Supports(config.get(), writer))
      writer->WriteItems(file.get());
    file->CommitItems();
  } catch (...) {
    // The file keeps the items it had.
    file->AbortItems();
    throw;
  }
}

void TOrvaneDotNetProjectFileInfo::SaveXML() {
  xml::TXMLNode* node =
      host::GetPersonalityNode(FProject->Document.get(), FProject->GetDefaultProjectPersonality(), false);
  if (!node) return;
  // The list is rebuilt from nothing, so files that left the project do not linger in the
  // document.
  if (xml::TXMLNode* old = node->FindChildElement("FileList")) node->RemoveChild(old);
  xml::TXMLNode* list = node->AddChild("FileList");
  ReferenceNamesAtSave.Clear();
  const std::string projectFile = FProject->GetProjectFileName();
  com::IPtr<host::IProjectFileEntries> entries;
  for (int i = 0, n = com::Supports(FProject, entries) ? entries->GetEntryCount() : 0; i < n; ++i) {
    host::TCustomFileEntry* e = entries->GetEntry(i);
    xml::TXMLNode* file = list->AddChild("File");
    // An entry without a file name still gets its element, with an empty attribute; SaveMSBuild
    // skips such entries.
    file->SetAttribute("FileName", e->FileName.empty() ? std::string() : RelativeToProject(projectFile, e->FileName));
    e->Write(*file);
    if (dynamic_cast<host::TAssemblyFileEntry*>(e)) ReferenceNamesAtSave.Add(e->FileName);
  }
}

void TOrvaneDotNetProjectFileInfo::SaveFileInfo() {
  com::IPtr<host::ICustomProject> project;
  if (com::Supports(FProject, project) && project->IsMSBuildForm()) SaveMSBuild(*project);
  else SaveXML();
}

}  // namespace ovmanaged
