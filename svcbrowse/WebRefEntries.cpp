/*
 * Keeps the files of web references in a project: it picks an entry class by file type, and finds,
 * adds, lists and removes entries. The host has several kinds of project, so the functions try
 * casts and interfaces in turn and fall back or do nothing when none fits. FindFileEntry is the
 * common lookup behind the duplicate check and the parent links. Parents hold only the names of
 * their children, while the project owns the entries.
 */
#include "svcbrowse/WebRefEntries.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/Projects.h"
#include "platform/vcl/Forms.h"

namespace svcbrowse {

namespace {

// Null for a null project as well as for one of another kind.
host::TBaseProject* BaseProject(host::IOTAProject* project) { return dynamic_cast<host::TBaseProject*>(project); }

}  // namespace

TWebRefItemType WebRefItemType(const std::string& fileName) {
  std::string ext = rtl::ExtractFileExt(fileName);
  // The directory test comes first because folder names often contain dots: "com.example.www" has
  // the extension ".www" and would otherwise count as proxy code. Such a folder must therefore
  // exist on disk before it is classified.
  if (rtl::DirectoryExists(fileName) || ext.empty()) return wrFolder;
  if (rtl::SameText(ext, ".map")) return wrDiscoMap;
  if (rtl::SameText(ext, ".wsdl")) return wrWsdlDoc;
  if (rtl::SameText(ext, ".disco")) return wrDiscoDoc;
  return wrProxyCode;
}

void TWebReferenceFolderEntry::Read(xml::TXMLNode& node) { WebReferenceUrl = node.GetAttribute("WebReferenceUrl"); }

void TWebReferenceFolderEntry::Write(xml::TXMLNode& node) const {
  node.SetAttribute("WebReferenceUrl", WebReferenceUrl);
}

std::unique_ptr<host::TCustomFileEntry> CreateWebRefFileEntry(const std::string& fileName) {
  switch (TWebRefItemType kind = WebRefItemType(fileName)) {
    case wrFolder:
    case wrDiscoMap:
      return std::make_unique<TWebReferenceFolderEntry>(fileName, kind);
    case wrWsdlDoc:
      return std::make_unique<TWebRefWsdlDocEntry>(fileName);
    case wrDiscoDoc:
      return std::make_unique<TWebRefDiscoDocEntry>(fileName);
    // Proxy source has no entry class here; the null result sends AddProjectFile on to the
    // project's general way of adding a file.
    case wrProxyCode:
      break;
  }
  return nullptr;
}

// The entry still belongs to the project, so the pointer must not be freed or kept after the entry
// is removed.
host::TCustomFileEntry* FindFileEntry(host::IOTAProject* project, const std::string& fileName) {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!project || !com::Supports(project, files)) return nullptr;
  for (int i = 0; i < files->GetFileEntryCount(); ++i)
    if (host::TCustomFileEntry* e = files->GetFileEntry(i); e && rtl::SameFileName(e->FileName, fileName)) return e;
  return nullptr;
}

void AddProjectFile(host::IOTAProject* project, const std::string& fileName, const std::string& parentFile) {
  // A file already listed is left as it is, and is not linked to its parent a second time.
  if (FindFileEntry(project, fileName)) return;
  host::TBaseProject* base = BaseProject(project);
  std::unique_ptr<host::TCustomFileEntry> entry = base ? CreateWebRefFileEntry(fileName) : nullptr;
  if (entry) {
    entry->Project = base;
    base->AddEntry(std::move(entry));
    base->SetIsModified(true);
  } else if (com::IPtr<host::ICustomProjectGroupProject> files; com::Supports(project, files)) {
    files->AddFile(fileName, false);
  } else if (auto* native = dynamic_cast<host::TProject*>(project)) {
    native->AddModule(fileName);
  }
  // The parent must already be in the project, so a folder has to be added before its map file,
  // and the map before its documents. With no such parent the file is added but not linked.
  if (!parentFile.empty())
    if (auto* parent = dynamic_cast<TWebReferenceFolderEntry*>(FindFileEntry(project, parentFile)))
      parent->Children.push_back(fileName);
}

bool RemoveProjectFile(host::IOTAProject* project, const std::string& fileName) {
  if (host::TBaseProject* base = BaseProject(project)) return base->RemoveModule(fileName);
  if (auto* native = dynamic_cast<host::TProject*>(project)) return native->RemoveModule(fileName);
  return false;
}

// Returns a copy, so a caller may remove files from the project while going through the list.
std::vector<std::string> ChildFiles(host::IOTAProject* project, const std::string& parentFile) {
  if (auto* parent = dynamic_cast<TWebReferenceFolderEntry*>(FindFileEntry(project, parentFile)))
    return parent->Children;
  return {};
}

// A failure is shown to the user here, so the caller only needs to stop on false. A project of
// neither kind has nothing saved and still gives true.
bool SaveProject(host::IOTAProject* project) {
  try {
    if (host::TBaseProject* base = BaseProject(project))
      base->SaveFile();
    else if (auto* native = dynamic_cast<host::TProject*>(project))
      native->Save();
    return true;
  } catch (const std::exception& e) {
    vcl::Application->ShowException(e.what());
    return false;
  }
}

bool HasAssemblyReference(host::IOTAProject* project, const std::string& name) {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!project || !com::Supports(project, files)) return false;
  // Only the file name counts, in any letter case, so a reference with a full path to
  // "system.web.services.dll" matches WebServicesAssembly.
  for (int i = 0; i < files->GetFileEntryCount(); ++i)
    if (auto* a = dynamic_cast<host::TAssemblyFileEntry*>(files->GetFileEntry(i));
        a && rtl::SameText(rtl::ExtractFileName(a->FileName), name))
      return true;
  return false;
}

// Does not look for an existing reference; HasAssemblyReference answers that question.
void AddAssemblyReference(host::IOTAProject* project, const std::string& name) {
  com::IPtr<host::IDotNetProjectAutomation> automation;
  if (!com::Supports(project, automation)) return;
  host::IOTAReferences* refs = nullptr;
  com::OleCheck(automation->Get_References(&refs));
  // Attach takes over the reference that Get_References handed out, so it is released on every way
  // out.
  auto references = com::IPtr<host::IOTAReferences>::Attach(refs);
  if (!references) return;
  host::IOTAReference* added = nullptr;
  com::OleCheck(references->Add(name, &added));
  if (added) added->Release();
}

}  // namespace svcbrowse
