/*
 * Adds web references to a project and refreshes them. TWebRefCreator takes the user's command,
 * holds the current project and makes one TWebRef for each operation. TWebRef fixes the folder and
 * names in its constructor; GenerateFiles then runs disco.exe, reads its results file for the
 * names of the downloaded documents, and runs wsdl.exe to write the proxy. Add enters the files in
 * the project and deletes them if anything throws, while Update compares the new schema list with
 * the old one and reloads open modules.
 */
#include "svcbrowse/SoapProject.h"
#include "platform/host/ConsoleProcess.h"
#include "platform/host/MessageServices.h"
#include "platform/host/PersonalityServices.h"
#include "platform/host/PersonalityTraits.h"
#include "platform/vcl/Dialogs.h"
#include "svcbrowse/DiscoResultsIntf.h"
#include "svcbrowse/ProxyTools.h"
#include "svcbrowse/SvcbrowseConst.h"
#include "svcbrowse/WebRefEntries.h"

namespace svcbrowse {

TWebRefCreator* WebRefCreator = nullptr;

namespace {

void Warn(const std::string& text) {
  com::IPtr<host::IOTAMessageServices> s;
  if (com::Supports(host::VarnelIDEServices, s)) s->AddMessage(host::mkWarning, text, "", nullptr);
}

com::IPtr<TFrameworkProxyTool> DiscoTool() {
  return com::IPtr<TFrameworkProxyTool>(new TFrameworkProxyTool("disco.exe", ".map", "DiscoExeLocation"));
}
com::IPtr<TFrameworkProxyTool> WsdlTool() {
  return com::IPtr<TFrameworkProxyTool>(new TFrameworkProxyTool("wsdl.exe", ".wsdl", "WsdlExeLocation"));
}

// A switch value as one argument of the tool's command line.
std::string SwitchValue(const std::string& v) {
  return v.find_first_of(" \t\"") == std::string::npos ? v : host::QuoteFileName(v);
}

}  // namespace

// Guards each name that is joined to a folder path. Both slash styles are refused whatever the
// platform, and so is the empty name, for which PathOf would give the folder itself.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20) return false;
  return true;
}

// The project must not be null. Construction already touches the disk, as it makes the reference
// folder; the checks for a code provider and a plain folder name come before that, so a refusal
// leaves nothing behind.
TWebRef::TWebRef(com::IPtr<host::IOTAProject> project, std::string url, std::string folderName, bool makeUnique)
    : Project(std::move(project)), Url(std::move(url)), FolderName(std::move(folderName)) {
  std::string personality = Project->GetPersonality();
  auto switches = host::GetPersonalityTrait<host::ICodeDomProviderSwitches>(personality);
  if (!switches) throw rtl::Exception(rtl::Format(sNoCodeProvider, {personality}));
  Settings.Language = switches->GetCodeProvider(Project.get());
  Settings.Extension = switches->GetSourceExtension();
  // Without generated proxies the names are fixed here; otherwise both stay empty and
  // GenerateFiles derives them from the WSDL file and the folder.
  if (!switches->GetGenerateProxies()) {
    Settings.ReferenceName = "Reference";
    // The project's name is the namespace; wsdl.exe takes only an identifier.
    std::string name = rtl::ChangeFileExt(rtl::ExtractFileName(Project->GetFileName()), "");
    Settings.Namespace = rtl::IsValidIdent(name, true) ? name : MakeValidIdent(name);
  }
  // The dialog makes the name an identifier; a caller's name is checked too.
  if (!IsPlainFileName(FolderName)) throw rtl::Exception("\"" + FolderName + "\" cannot name a web reference folder");
  WebReferencesDir = rtl::IncludeTrailingPathDelimiter(rtl::ExtractFilePath(Project->GetFileName())) + WebReferencesFolder;
  if (makeUnique) {
    std::string candidate = FolderName;
    // With "Calc" and "Calc1" taken, the loop ends at "Calc2" and UniqueNumber is "2". When the
    // first name is free, UniqueNumber stays empty.
    for (int i = 0; rtl::DirectoryExists(WebReferencesDir + rtl::PathDelim + candidate);) {
      UniqueNumber = std::to_string(++i);
      candidate = FolderName + UniqueNumber;
    }
    FolderName = candidate;
  }
  FolderPath = WebReferencesDir + rtl::PathDelim + FolderName;
  if (!rtl::DirectoryExists(FolderPath)) {
    // Must be asked before ForceDirectories, which makes both levels. DeleteAll uses the answer to
    // leave a parent folder that was there before.
    FCreatedReferencesDir = !rtl::DirectoryExists(WebReferencesDir);
    if (!rtl::ForceDirectories(FolderPath)) throw rtl::EInOutError("Cannot create the folder " + FolderPath);
  }
}

std::string TWebRef::PathOf(const std::string& name) const { return FolderPath + rtl::PathDelim + name; }

// Picks the first part longer than three characters as the telling one. Folder "a.stock.b1" with
// UniqueNumber "1" gives "stock1"; in "a.b.stock1" the last part already ends in the number, so it
// is not added again.
std::string TWebRef::HostDomainPart() const {
  if (FolderName.find('.') == std::string::npos) return FolderName;
  std::vector<std::string> parts = rtl::SplitString(FolderName, ".");
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].size() > 3) return i + 1 < parts.size() ? parts[i] + UniqueNumber : parts[i];
  return FolderName;
}

// Keeps the first usable contract and discovery document and every usable schema. WsdlFile and
// DiscoFile are filled only while empty, so in an Update the names read from the project's map
// outlast the second load, whereas the schema list is replaced each time.
void TWebRef::LoadDiscoMapFile(const std::string& fileName) {
  // The file object is a temporary that goes at the end of this statement; the results object
  // holds the document itself, so the loop can still read it.
  auto results = LoadDiscoResultsFile(fileName)->GetResults();
  SchemaFiles.Clear();
  for (int i = 0; i < results->GetCount(); ++i) {
    auto r = results->GetDiscoveryClientResult(i);
    std::string type = r->GetReferenceType(), name = r->GetFilename();
    bool contract = type == ContractReferenceType && WsdlFile.empty();
    bool disco = type == DiscoveryDocumentReferenceType && DiscoFile.empty();
    bool schema = type == SchemaReferenceType;
    if (!contract && !disco && !schema) continue;
    // The names come from the server or from someone's project: nothing
    // outside the reference folder is read, written or deleted for them.
    if (!IsPlainFileName(name)) {
      Warn(rtl::Format(sBadDiscoMapName, {name}));
      continue;
    }
    if (contract)
      WsdlFile = name;
    else if (disco)
      DiscoFile = name;
    else
      SchemaFiles.Add(name);
  }
}

// The order matters: the results file names the WSDL file, from which the map and proxy names may
// come, and those names go into the wsdl.exe switches. Both tools are given Url, not the
// downloaded copy.
void TWebRef::GenerateFiles() {
  if (!DiscoTool()->Execute(Url, FolderPath, {})) throw rtl::EAbort("");
  std::string results = PathOf(DiscoResultsFile);
  // disco.exe writes no results for a document it could not fetch.
  if (!rtl::FileExists(results)) throw rtl::Exception(sUnableToParseDiscoMap);
  LoadDiscoMapFile(results);
  if (WsdlFile.empty()) throw rtl::Exception(sUnableToParseDiscoMap);
  if (!Settings.ReferenceName.empty()) {
    MapFile = Settings.ReferenceName + ".map";
    ProxyFile = MakeValidIdent(Settings.ReferenceName + Settings.Extension);
  } else {
    // "Calc.wsdl" gives "Calc.map". An existing proxy name, set by LoadExistingDiscoMap, wins over
    // a derived one, so an update writes to the file the project already lists.
    MapFile = rtl::ChangeFileExt(WsdlFile, ".map");
    ProxyFile = FExistingProxy.empty()
                    ? MakeValidIdent(HostDomainPart() + "." + rtl::ChangeFileExt(WsdlFile, Settings.Extension))
                    : FExistingProxy;
  }
  if (Settings.Namespace.empty()) Settings.Namespace = rtl::ChangeFileExt(ProxyFile, "");
  // In an update the earlier map has this same name and is cleared away for the rename.
  if (rtl::FileExists(PathOf(MapFile))) rtl::DeleteFile(PathOf(MapFile));
  if (!rtl::RenameFile(results, PathOf(MapFile))) throw rtl::EInOutError("Cannot rename " + results);
  WsdlSwitches = {" /n:" + SwitchValue(Settings.Namespace), " /o:" + SwitchValue(ProxyFile),
                  " /l:" + Settings.Language};
  if (!WsdlTool()->Execute(Url, FolderPath, WsdlSwitches)) throw rtl::EAbort("");
}

// The map goes in before the proxy, which is entered as its child; LoadExistingDiscoMap later
// finds the proxy through that link.
void TWebRef::AddFilesToProject() {
  if (!HasAssemblyReference(Project.get(), WebServicesAssembly)) AddAssemblyReference(Project.get(), WebServicesAssembly);
  if (!WsdlFile.empty()) AddProjectFile(Project.get(), PathOf(WsdlFile));
  if (!MapFile.empty()) AddProjectFile(Project.get(), PathOf(MapFile));
  if (!ProxyFile.empty()) AddProjectFile(Project.get(), PathOf(ProxyFile), MapFile.empty() ? "" : PathOf(MapFile));
  if (!DiscoFile.empty()) AddProjectFile(Project.get(), PathOf(DiscoFile));
  // Can only be found once the map file has been added. HasExistingWebRef recognises the reference
  // by the URL stored here.
  if (auto* map = dynamic_cast<TWebReferenceFolderEntry*>(FindFileEntry(Project.get(), PathOf(MapFile))))
    map->WebReferenceUrl = Url;
  for (int i = 0; i < SchemaFiles.Count(); ++i) AddProjectFile(Project.get(), PathOf(SchemaFiles[i]));
}

// Works from whatever names are known when the failure came; those still empty are skipped by
// IsPlainFileName. Files go before their folder, and the first one that cannot be deleted ends the
// file loop.
void TWebRef::DeleteAll() {
  std::vector<std::string> names = {DiscoResultsFile, MapFile, WsdlFile, DiscoFile, ProxyFile};
  for (int i = 0; i < SchemaFiles.Count(); ++i) names.push_back(SchemaFiles[i]);
  for (const std::string& n : names) {
    if (!IsPlainFileName(n)) continue;
    std::string f = PathOf(n);
    if (rtl::FileExists(f) && !rtl::DeleteFile(f)) break;
  }
  rtl::RemoveDir(FolderPath);
  if (FCreatedReferencesDir) rtl::RemoveDir(WebReferencesDir);
}

void TWebRef::Add() {
  try {
    GenerateFiles();
    AddFilesToProject();
  } catch (...) {
    DeleteAll();
    throw;
  }
}

// Takes the first .map entry that lies directly in the reference folder. False means the project
// lists none, and Update then does nothing.
bool TWebRef::LoadExistingDiscoMap() {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!com::Supports(Project, files)) return false;
  // ExtractFilePath keeps the trailing delimiter, so the folder needs one for the comparison to
  // match.
  std::string folder = rtl::IncludeTrailingPathDelimiter(FolderPath);
  for (int i = 0; i < files->GetFileEntryCount(); ++i) {
    std::string f = files->GetFileName(i);
    if (rtl::ExtractFilePath(f) == folder && rtl::ExtractFileExt(f) == ".map") {
      LoadDiscoMapFile(f);
      // The proxy keeps its name, and with it the folder's suffix.
      for (const std::string& child : ChildFiles(Project.get(), f))
        if (rtl::SameFileName(rtl::ExtractFilePath(child), folder)) FExistingProxy = rtl::ExtractFileName(child);
      return true;
    }
  }
  return false;
}

void TWebRef::Update() {
  if (!LoadExistingDiscoMap()) return;
  // Copied because GenerateFiles reloads SchemaFiles. From old A, B and new B, C, the code below
  // adds C, takes A out of the project and deletes it, and leaves the entry for B alone.
  std::vector<std::string> oldSchemas;
  for (int i = 0; i < SchemaFiles.Count(); ++i) oldSchemas.push_back(SchemaFiles[i]);
  // If this throws, the project's entries have not been touched yet.
  GenerateFiles();
  auto listed = [](const rtl::TStringList& l, const std::string& n) {
    for (int i = 0; i < l.Count(); ++i)
      if (l[i] == n) return true;
    return false;
  };
  for (int i = 0; i < SchemaFiles.Count(); ++i)
    if (std::find(oldSchemas.begin(), oldSchemas.end(), SchemaFiles[i]) == oldSchemas.end())
      AddProjectFile(Project.get(), PathOf(SchemaFiles[i]));
  for (const std::string& old : oldSchemas)
    if (!listed(SchemaFiles, old)) {
      RemoveProjectFile(Project.get(), PathOf(old));
      if (rtl::FileExists(PathOf(old))) rtl::DeleteFile(PathOf(old));
    }
  UpdateOpenModules();
}

void TWebRef::UpdateOpenModules() {
  com::IPtr<host::IIdeModuleServices> modules;
  com::IPtr<host::IOTAActionServices> actions;
  if (!com::Supports(host::VarnelIDEServices, modules) || !com::Supports(host::VarnelIDEServices, actions)) return;
  std::vector<std::string> names = {MapFile, WsdlFile, DiscoFile, ProxyFile};
  for (int i = 0; i < SchemaFiles.Count(); ++i) names.push_back(SchemaFiles[i]);
  for (const std::string& n : names) {
    if (n.empty()) continue;
    // Compares full paths, so a module of the same name in another folder is not reloaded; each
    // file is reloaded at most once.
    for (int i = 0; i < modules->GetModuleCount(); ++i)
      if (auto m = modules->GetModule(i); m && rtl::SameFileName(m->GetFileName(), PathOf(n))) {
        actions->ReloadFile(PathOf(n));
        break;
      }
  }
}

// ---- TWebRefCreator

TWebRefCreator::TWebRefCreator() = default;

TWebRefCreator::~TWebRefCreator() {
  // The dialog is made once and reused; its callback captures this object, so it must not outlive
  // it.
  delete FDialog;
  FDialog = nullptr;
}

void TWebRefCreator::SetProject(host::IOTAProject* project) {
  FProject = project;
  // Dropping the project also drops the current TWebRef, which holds a reference to that project.
  if (!project) FWebRef.reset();
}

void TWebRefCreator::InitCurrentWebRef(const std::string& url, const std::string& folderName, bool makeUnique) {
  // Cleared first, so that FWebRef is empty, not left over from an earlier operation, if the
  // constructor throws.
  FWebRef.reset();
  FWebRef = std::make_unique<TWebRef>(FProject, url, folderName, makeUnique);
}

void TWebRefCreator::AddWebReference(host::IOTAProject* project) {
  SetProject(project);
  // Clears the project on every way out, early returns and exceptions included.
  struct TClear {
    TWebRefCreator* C;
    ~TClear() { C->SetProject(nullptr); }
  } clear{this};
  // The reference folder is placed beside the project file, so the project is saved before the
  // dialog opens.
  if (!project || !SaveProject(project)) return;
  if (!FDialog)
    FDialog = new TUDDIBrowser(
        nullptr,
        [this](rtl::TObject* s, const std::string& url, const std::string& folder) { AddWebReferenceClick(s, url, folder); },
        this);
  FDialog->ShowModal();
}

void TWebRefCreator::UpdateWebReference(host::IOTAProject* project, const std::string& url,
                                        const std::string& folderName) {
  SetProject(project);
  struct TClear {
    TWebRefCreator* C;
    ~TClear() { C->SetProject(nullptr); }
  } clear{this};
  // A reference whose URL is missing from the project file is left alone.
  if (rtl::Trim(url).empty()) {
    Warn(rtl::Format(sNoWebRefURL, {folderName}));
    return;
  }
  vcl::TCursorSaver cursor;
  // The folder name is used as given, because a unique one would point to a new folder instead of
  // the existing reference.
  InitCurrentWebRef(url, folderName, false);
  FWebRef->Update();
}

// Leaves folderName unchanged when it returns false. URLs are compared without regard to case.
bool TWebRefCreator::HasExistingWebRef(const std::string& url, std::string& folderName) {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!com::Supports(FProject, files)) return false;
  for (int i = 0; i < files->GetFileEntryCount(); ++i) {
    auto* e = dynamic_cast<TWebReferenceFolderEntry*>(files->GetFileEntry(i));
    if (!e || !rtl::SameText(e->WebReferenceUrl, url)) continue;
    // The URL sits on the map file: its folder is the reference's.
    folderName = rtl::ExtractFileName(
        e->ItemKind == wrDiscoMap ? rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(e->FileName)) : e->FileName);
    return true;
  }
  return false;
}

void TWebRefCreator::AddWebReferenceClick(rtl::TObject*, const std::string& url, const std::string& folderName) {
  std::string existing;
  if (HasExistingWebRef(url, existing)) {
    if (vcl::MessageDlg(rtl::Format(sExistingWebRef, {existing}), vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}, 0) ==
        vcl::mrYes) {
      // UpdateWebReference sets FProject to null when it ends, so the project is held in a local
      // and put back afterwards.
      com::IPtr<host::IOTAProject> project = FProject;
      UpdateWebReference(project.get(), url, existing);
      // the dialog's command goes on with its project
      FProject = project;
    }
    // Also reached when the user answers no: a URL that is already in the project is never added a
    // second time here.
    return;
  }
  vcl::TCursorSaver cursor;
  // A unique folder is asked for, so the clean-up in Add works on a folder made for this
  // reference.
  InitCurrentWebRef(url, folderName, true);
  FWebRef->Add();
}

}  // namespace svcbrowse
