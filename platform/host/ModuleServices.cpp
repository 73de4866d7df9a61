/*
 * Turns a creator's answers into an open module: names and texts are read, the files are placed in
 * the project folder, written when there is an owner project, and the result is kept in FModules
 * and CreatedModules. Without an owner nothing is written and the module lives in memory.
 * Successful writes are listed in FWritten, which Rollback undoes, either for one failed
 * CreateModule or for everything since the last Commit. Follow-up calls such as Show or Activate
 * on the modules and editors handed out open nothing; they are logged in the host's Calls.
 */
#include "platform/host/ModuleServices.h"
#include <unistd.h>
#include "platform/host/Personalities.h"
#include "platform/host/Services.h"

namespace host {

// ---- module objects

class TModuleEditor : public com::TInterfaced<IOTAEditor> {
public:
  TModuleEditor(THostServices* host, std::string fileName) : FHost(host), FFileName(std::move(fileName)) {}
  std::string GetFileName() override { return FFileName; }
  void Show() override;

  THostServices* FHost;  // not held; the host outlives the gestures that use it
  std::string FFileName;
};

// An open module as callers hold it. The first entry of FFiles is the implementation file, and its
// name stands for the whole module; CreateModule rewrites FFiles and FOwner in place when the
// module is replaced.
class TModule : public com::TInterfaced<IOTAModule> {
public:
  TModule(THostServices* host, std::vector<std::string> files, com::IPtr<IOTAProject> owner)
      : FHost(host), FFiles(std::move(files)), FOwner(std::move(owner)) {}
  std::string GetFileName() override { return FFiles.empty() ? std::string() : FFiles[0]; }
  int GetModuleFileCount() override { return static_cast<int>(FFiles.size()); }
  std::string GetModuleFileName(int index) override {
    if (index < 0 || index >= GetModuleFileCount()) return {};
    return FFiles[static_cast<size_t>(index)];
  }
  com::IPtr<IOTAProject> GetOwner() override { return FOwner; }
  com::IPtr<IOTAEditor> PrimaryEditor() override {
    Record("PrimaryEditor " + GetFileName());
    return com::IPtr<IOTAEditor>(new TModuleEditor(FHost, GetFileName()));
  }
  void Activate() override { Record("Activate " + GetFileName()); }

  // Logs only while the module's host is still the current one. FHost is compared, not
  // dereferenced, so a call on a module that was kept longer than its host does nothing.
  void Record(const std::string& call) {
    if (THostServices* h = IDEServices(); h && h == FHost) h->Calls.push_back(call);
  }

  THostServices* FHost;
  std::vector<std::string> FFiles;
  com::IPtr<IOTAProject> FOwner;
};

// The destructor of TModuleServices clears FHost in the modules of FModules, but editors are not
// listed there, so this comparison is the only guard for an editor that outlives its host.
void TModuleEditor::Show() {
  if (THostServices* h = IDEServices(); h && h == FHost) h->Calls.push_back("Show " + FFileName);
}

namespace {

// A source text behind the file interface. The string is shared and const, so SourceOf can pass it
// on without a copy, while GetSource copies it. FText must not be null; StringToIOTAFile sees to
// that.
class TOTAFile : public com::TInterfaced<IOTAFile> {
public:
  explicit TOTAFile(std::shared_ptr<const std::string> text) : FText(std::move(text)) {}
  std::string GetSource() override { return *FText; }
  rtl::TDateTime GetAge() override { return -1; }
  const std::shared_ptr<const std::string>& Text() const { return FText; }

private:
  std::shared_ptr<const std::string> FText;
};

// Compares whole path steps, split at either slash, so "a..b" passes while "a/../b" is caught: the
// steps are "a" at 0 and ".." at 2. A last step without a slash after it is checked too.
bool HasParentStep(const std::string& name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool HasDirectoryPart(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

// The full name of a module file in the folder; refuses names that leave it.
std::string PlaceInFolder(const std::string& name, const std::string& folder, const char* what) {
  if (name.empty()) throw ECreateModuleError(std::string("The ") + what + " file name is empty");
  if (HasParentStep(name))
    throw ECreateModuleError(std::string("The ") + what + " file name " + name +
                             " is refused: it must not contain \"..\"");
  // An existing file keeps its spelling: names compare without case.
  if (!HasDirectoryPart(name)) return rtl::FindFileNoCase(folder + name);
  // The folder must end in a delimiter, both for joining and for the prefix test below. With the
  // folder "/p/", "sub/Unit1.pas" becomes "/p/sub/Unit1.pas" and "/q/Unit1.pas" is refused; with
  // "/p" the test would also let "/pq/Unit1.pas" through. A name that expands to the folder itself
  // is refused by the size check.
  bool absolute = name[0] == '/' || name[0] == '\\';
  std::string full = rtl::FindFileNoCase(rtl::ExpandFileName(absolute ? name : folder + name));
  if (full.size() <= folder.size() || full.compare(0, folder.size(), folder) != 0)
    throw ECreateModuleError(std::string("The ") + what + " file name " + name +
                             " is refused: it lies outside the project folder " + folder);
  return full;
}

// The header extension of a personality's modules: ".h" when it names none.
std::string HeaderExtOf(const std::string& personality) {
  auto info = FindPersonality(personality);
  return info && !info->HeaderExt.empty() ? info->HeaderExt : std::string(".h");
}

std::string StemOf(const std::string& fileName) {
  return rtl::ChangeFileExt(rtl::ExtractFileName(fileName), "");
}

}  // namespace

com::IPtr<IOTAFile> StringToIOTAFile(std::string text) {
  return StringToIOTAFile(std::make_shared<const std::string>(std::move(text)));
}

com::IPtr<IOTAFile> StringToIOTAFile(std::shared_ptr<const std::string> text) {
  // An absent text becomes an empty one, since TOTAFile dereferences its pointer unchecked.
  if (!text) text = std::make_shared<const std::string>();
  return com::IPtr<IOTAFile>(new TOTAFile(std::move(text)));
}

// Never answers null: no file gives an empty text. The host's own file objects share their string;
// the text of another implementation is fetched once through GetSource.
std::shared_ptr<const std::string> SourceOf(IOTAFile* file) {
  if (!file) return std::make_shared<const std::string>();
  if (auto* own = dynamic_cast<TOTAFile*>(file)) return own->Text();
  return std::make_shared<const std::string>(file->GetSource());
}

// ---- TModuleServices

THostServices& TModuleServices::Host() { return static_cast<THostServices&>(*this); }

// Callers may still hold modules after the services are gone, so their pointers back to the host
// are cleared here.
TModuleServices::~TModuleServices() {
  for (auto& m : FModules)
    if (auto* mod = dynamic_cast<TModule*>(m.get())) mod->FHost = nullptr;
}

int TModuleServices::GetModuleCount() { return static_cast<int>(FModules.size()); }

com::IPtr<IOTAModule> TModuleServices::GetModule(int index) {
  if (index < 0 || index >= GetModuleCount()) return nullptr;
  return FModules[static_cast<size_t>(index)];
}

void TModuleServices::GetNewModuleName(const std::string& prefix, std::string& unitIdent, std::string& fileName,
                                     std::string& className) {
  // On entry fileName only supplies the extension, either as part of a name or as a bare one like
  // ".pas"; on return it holds the full path of the new file.
  std::string ext = rtl::ExtractFileExt(fileName);
  if (ext.empty() && !fileName.empty() && fileName[0] == '.') ext = fileName;
  std::string folder = ActiveProject ? rtl::ExtractFilePath(rtl::ExpandFileName(ActiveProject->GetFileName()))
                                     : rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir());
  // Stems are collected without folder or extension, so an open Unit1.h also blocks Unit1.pas.
  // Modules listed in the active project count even when they are not open.
  std::vector<std::string> used;
  for (auto& m : FModules)
    for (int i = 0, n = m->GetModuleFileCount(); i < n; ++i) used.push_back(StemOf(m->GetModuleFileName(i)));
  if (ActiveProject)
    for (int i = 0, n = ActiveProject->GetModuleCount(); i < n; ++i)
      if (auto info = ActiveProject->GetModule(i)) used.push_back(StemOf(info->GetFileName()));
  // Takes the lowest free number. With prefix "Unit", a module Unit1 in use and unit2.pas on disk,
  // the answers are Unit3, the path of Unit3.pas and TUnit3. Both tests ignore case.
  for (int n = 1;; ++n) {
    std::string ident = prefix + std::to_string(n);
    bool taken = false;
    for (const std::string& u : used) taken = taken || rtl::SameText(u, ident);
    if (taken || rtl::FileExists(rtl::FindFileNoCase(folder + ident + ext))) continue;
    unitIdent = ident;
    fileName = folder + ident + ext;
    className = "T" + ident;
    return;
  }
}

void TModuleServices::WriteHostFile(const std::string& fileName, const std::string& text) {
  TWrittenFile w;
  w.FileName = fileName;
  w.Existed = rtl::FileExists(fileName);
  // The old text has to be read before the write replaces it. The record is added only after the
  // write succeeded, so Rollback does not touch a file whose write threw.
  if (w.Existed) w.OldText = ReadTextFile(fileName);
  WriteTextFileSafely(fileName, text);
  FWritten.push_back(std::move(w));
}

void TModuleServices::SaveProject(TProject& project) {
  if (project.FileName.empty()) throw EProjectError("The project has no file name");
  WriteHostFile(project.FileName, project.ToXML());
}

void TModuleServices::Rollback() {
  std::vector<TWrittenFile> written;
  // The list is emptied first, so a second Rollback finds nothing to undo.
  written.swap(FWritten);
  // Newest first matters when a file was written twice: for a project file saved as A, then B,
  // then C, the records hold A and B, and undoing B before A ends with A.
  for (auto it = written.rbegin(); it != written.rend(); ++it) {
    try {
      if (it->Existed)
        WriteTextFileSafely(it->FileName, it->OldText);
      else
        ::unlink(it->FileName.c_str());
    } catch (const std::exception&) {
      // best effort: the other files are still put back
    }
  }
}

// Works in a fixed order: read the creator, settle the names, check for conflicts, write, then
// register the module. The refusals made before the write step leave the disk, the project and
// FModules as they were.
com::IPtr<IOTAModule> TModuleServices::CreateModule(IToolsModuleCreator* creator) {
  if (!creator) throw ECreateModuleError("CreateModule needs a creator");
  // Every answer and text is read here, before anything is written: the
  // wizard may free what backs the creator as soon as the call returns.
  TModuleRecord rec;
  rec.CreatorType = creator->GetCreatorType();
  creator->GetExisting();
  creator->GetFileSystem();
  com::IPtr<IOTAProject> owner = creator->GetOwner();
  bool unnamed = creator->GetUnnamed();
  rec.AncestorName = creator->GetAncestorName();
  std::string implName = creator->GetImplFileName();
  std::string intfName = creator->GetIntfFileName();
  rec.FormName = creator->GetFormName();
  creator->GetMainForm();
  creator->GetShowForm();
  creator->GetShowSource();
  com::IPtr<IOTAFile> formFile = creator->NewFormFile();
  com::IPtr<IOTAFile> implFile = creator->NewImplSource();
  com::IPtr<IOTAFile> intfFile = creator->NewIntfSource();
  rec.FormText = formFile ? formFile->GetSource() : std::string();
  // The texts are shared with the creator's file objects: a large unit is
  // held once, from the writer to the file on disk and the record.
  std::shared_ptr<const std::string> implText = SourceOf(implFile.get());
  std::shared_ptr<const std::string> intfText = SourceOf(intfFile.get());

  std::string folder = owner ? rtl::ExtractFilePath(rtl::ExpandFileName(owner->GetFileName()))
                             : rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir());
  // Only a creator that says it is unnamed gets a generated name; otherwise an empty name is
  // refused by PlaceInFolder. implName carries the extension in and a full path out, and is cut
  // back to the bare name because PlaceInFolder adds the folder.
  if (implName.empty() && unnamed) {
    std::string personality = owner ? owner->GetPersonality() : Host().Personality;
    std::string ident, cls;
    implName = PersonalityInfo(personality).SourceExt;
    GetNewModuleName("Unit", ident, implName, cls);
    implName = rtl::ExtractFileName(implName);
  }
  std::vector<std::string> files;
  std::vector<std::shared_ptr<const std::string>> texts;
  files.push_back(PlaceInFolder(implName, folder, "implementation"));
  texts.push_back(implText);
  if (intfFile) {
    // One file unless the creator gives an interface text; a text without a
    // name goes to the header beside the implementation.
    if (intfName.empty() || (HasDirectoryPart(intfName) && rtl::ExtractFileName(intfName).empty()))
      intfName = rtl::ChangeFileExt(rtl::ExtractFileName(files[0]), HeaderExtOf(owner ? owner->GetPersonality() : Host().Personality));
    files.push_back(PlaceInFolder(intfName, folder, "interface"));
    texts.push_back(intfText);
    if (rtl::SameFileName(files[0], files[1]))
      throw ECreateModuleError("The interface and implementation file names are the same: " + files[0]);
  }
  // The form file is named after the implementation file, so "/p/Unit1.cpp" gives "/p/Unit1.ofm"
  // when no designer is set. It must stay the last entry of files, as the record drops it from the
  // end later.
  if (formFile && !rec.FormText.empty()) {
    const std::string& designer = Host().ActiveDesignerType;
    files.push_back(rtl::ChangeFileExt(files[0], "." + (designer.empty() ? std::string("ofm") : rtl::LowerCase(designer))));
    texts.push_back(std::make_shared<const std::string>(rec.FormText));
  }

  // Null for a project object that is not a TProject; its files are still written, but no module
  // is added and no project file saved.
  TProject* project = owner ? dynamic_cast<TProject*>(owner.get()) : nullptr;
  bool inProject = owner && [&] {
    for (int i = 0, n = owner->GetModuleCount(); i < n; ++i)
      if (auto m = owner->GetModule(i); m && rtl::SameFileName(m->GetFileName(), files[0])) return true;
    return false;
  }();
  com::IPtr<IOTAModule> open;
  for (auto& m : FModules)
    if (rtl::SameFileName(m->GetFileName(), files[0])) open = m;
  rec.Replaced = inProject || open;

  if (owner) {
    // A file on disk that is no part of this module's project stays untouched.
    if (!rec.Replaced)
      for (const std::string& f : files)
        if (rtl::FileExists(f))
          throw ECreateModuleError("The file " + f + " exists already and is not a module of the project " +
                                   owner->GetFileName());
    if (!rtl::DirectoryExists(folder)) throw ECreateModuleError("The project folder " + folder + " does not exist");
    // Earlier writes of the same gesture lie before this mark. With two already recorded, mark is
    // 2, and a failure here undoes entries from index 2 on and keeps 0 and 1 for a later Rollback.
    size_t mark = FWritten.size();
    try {
      for (size_t i = 0; i < files.size(); ++i) WriteHostFile(files[i], *texts[i]);
      if (project && !inProject) {
        project->AddModule(files[0]);
        try {
          SaveProject(*project);
        } catch (...) {
          // Rollback restores only files, so the module has to be taken out of the project object
          // here.
          project->RemoveModule(files[0]);
          throw;
        }
      }
    } catch (const std::exception& e) {
      // Only what this call wrote is undone.
      std::vector<TWrittenFile> keep(FWritten.begin(), FWritten.begin() + static_cast<long>(mark));
      std::vector<TWrittenFile> undo(FWritten.begin() + static_cast<long>(mark), FWritten.end());
      // Rollback works on the whole of FWritten, so the list is narrowed to this call's writes
      // first and the earlier ones are put back afterwards.
      FWritten = std::move(undo);
      Rollback();
      FWritten = std::move(keep);
      // The host's own errors pass on with their type and message; other exceptions are wrapped,
      // so callers meet one family of errors.
      if (dynamic_cast<const EToolsAPIError*>(&e)) throw;
      throw ECreateModuleError(std::string("The module could not be written: ") + e.what());
    }
    rec.Written = true;
    rec.ProjectFileName = owner->GetFileName();
  }

  for (size_t i = 0; i < files.size(); ++i) rec.Files.push_back({files[i], texts[i]});
  if (formFile && !rec.FormText.empty()) rec.Files.pop_back();  // the form is kept as FormText

  if (open) {
    // The existing object is updated, not replaced, so callers holding it see the new files. Its
    // list is cut to the length of rec.Files, which leaves the form file out.
    if (auto* mod = dynamic_cast<TModule*>(open.get())) {
      mod->FFiles = std::vector<std::string>(files.begin(), files.begin() + static_cast<long>(rec.Files.size()));
      mod->FOwner = owner;
    }
  } else {
    open = com::IPtr<IOTAModule>(new TModule(
        &Host(), std::vector<std::string>(files.begin(), files.begin() + static_cast<long>(rec.Files.size())), owner));
    FModules.push_back(open);
  }
  for (const TFileRecord& f : rec.Files)
    Host().AddTitleMessage((rec.Replaced ? "Replaced " : (rec.Written ? "Created " : "Created (not saved) ")) +
                       f.FileName);
  if (formFile && !rec.FormText.empty()) creator->FormCreated(nullptr);
  // The record is moved away here, so whatever reads rec has to come before this line.
  CreatedModules.push_back(std::move(rec));
  return open;
}

// Reads nothing from disk: it logs the request and answers true when an open module's first file
// has this name. The names of a module's further files are not compared.
bool TModuleServices::ReloadFile(const std::string& fileName) {
  for (const auto& m : FModules)
    if (rtl::SameFileName(m->GetFileName(), fileName)) {
      Calls.push_back("ReloadFile " + fileName);
      return true;
    }
  return false;
}

}  // namespace host
