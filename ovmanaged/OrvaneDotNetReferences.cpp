// Resolving one assembly reference of a managed Pascal project: the file it
// stands for, the managed peer's details of it, whether it is copied to the
// output, and the message when it cannot be found. COM and ActiveX
// references get their interop wrapper from the peer. An upgrade moves
// references out of the .NET Framework 1.1 folder into the 2.0 one.
#include <algorithm>
#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"
#include "ovmanaged/OrvaneDotNetFileInfo.h"
#include "ovmanaged/PasDotNetOptions.h"
#include "platform/host/DotNetProject.h"
#include "platform/host/DotNetOptions.h"
#include "platform/host/PascalKernel.h"
#include "platform/host/ProjectDocument.h"
#include "platform/host/Services.h"
#include "platform/vcl/Dialogs.h"

namespace ovmanaged {

namespace {

// The result ends in a path delimiter, so callers can append a file name to it or compare it with
// ExtractFilePath, which keeps the delimiter too. An empty result means that the peer failed or
// knows no such folder.
std::string FrameworkDir(host::IInteropNetProject& peer, const char* version) {
  std::string dir;
  if (com::Failed(peer.GetFrameworkDirectory(version, dir)) || dir.empty()) return {};
  return rtl::IncludeTrailingPathDelimiter(dir);
}

// The library options' folders and the project's output and unit folders,
// each made absolute against the project (never the current folder); an
// empty element names no folder.
std::vector<std::string> SearchFolders(host::TBaseProject& project) {
  // The order of the parts is the search order: SearchFile takes the first folder that holds the
  // file, so the library options win over the project's own folders.
  std::vector<std::string> parts;
  if (PasDotNetEnvOptions) {
    parts.push_back(PasDotNetEnvOptions->PackageOCPILOutput.GetEditText());
    parts.push_back(PasDotNetEnvOptions->DotNetLibraryPath.GetEditText());
    parts.push_back(PasDotNetEnvOptions->DotNetPackageOPLOutput.GetEditText());
  } else {
    parts.insert(parts.end(), 3, std::string());
  }
  host::TProjectOptions* options = project.GetProjectOptions();
  parts.push_back(options ? options->GetValue("OutputDir") : std::string());
  parts.push_back(options ? options->GetValue("UnitDir") : std::string());
  std::vector<std::string> folders;
  // A part may hold several folders: "lib; ;out" gives two, as the blank element is dropped.
  // Macros are expanded before QualifyPath, which has to see the real path to make it absolute.
  for (const std::string& joined : parts)
    for (const std::string& dir : rtl::SplitString(joined, ";"))
      if (!rtl::Trim(dir).empty())
        folders.push_back(host::QualifyPath(host::ExpandRootMacro(rtl::Trim(dir)), project.GetProjectFileName()));
  return folders;
}

std::string SearchFile(const std::vector<std::string>& folders, const std::string& name) {
  for (const std::string& dir : folders) {
    std::string f = rtl::FindFileNoCase(rtl::IncludeTrailingPathDelimiter(dir) + name);
    if (rtl::FileExists(f)) return f;
  }
  return {};
}

// Compares addresses only and does not read the entry, so it can be asked before the entry is
// known to belong to the project.
bool IsEntryOf(host::TBaseProject& project, const host::TCustomFileEntry* entry) {
  return std::any_of(project.Entries.begin(), project.Entries.end(), [&](auto& e) { return e.get() == entry; });
}

// Removes that very entry (two entries may share a file name).
void RemoveEntry(host::TBaseProject& project, host::TCustomFileEntry* entry) {
  if (!IsEntryOf(project, entry)) return;
  // A copy, so the name does not depend on the entry living through its own removal.
  std::string name = entry->FileName;
  int same = static_cast<int>(std::count_if(project.Entries.begin(), project.Entries.end(),
                                            [&](auto& e) { return rtl::SameFileName(e->FileName, name); }));
  // RemoveModule goes by file name, so it is used only when exactly one entry has that name. With
  // two it could take out the wrong one.
  if (same == 1) {
    project.RemoveModule(name);
    return;
  }
  auto it = std::find_if(project.Entries.begin(), project.Entries.end(), [&](auto& e) { return e.get() == entry; });
  // Ownership is taken out of the list first, so the entry is destroyed only on return, when the
  // list is whole again and the project is marked as modified.
  std::unique_ptr<host::TCustomFileEntry> gone = std::move(*it);
  project.Entries.erase(it);
  project.SetIsModified(true);
}

void Report(const std::string& text) {
  com::IPtr<host::IOTAMessageServices> messages;
  if (!com::Supports(host::VarnelIDEServices, messages)) return;
  messages->AddMessage(host::mkError, text, host::_sReferences, nullptr);
  messages->ShowMessageView(nullptr);
}

}  // namespace

// Works in order: move to the 2.0 folder, settle duplicates, then resolve through the peer. False
// comes back only when the user kept the older duplicate; the entry has then been removed from the
// project and the caller must not use it. A reference that cannot be found still gives true, with
// Resolved false and ErrorText set. removedDirectory is written only in an upgrade that moved
// something, so the caller must initialize it.
bool TOrvaneDotNetProjectFileInfo::UpdateAssemblyFileEntry(host::TAssemblyFileEntry* entry, bool checkDuplicate,
                                                           bool upgrade, std::string& removedDirectory) {
  com::IPtr<host::IInteropNetProject> peer = GetInteropProject();
  if (!peer || !entry) return true;
  host::TBaseProject& project = *FProject;
  const std::string projectFile = project.GetProjectFileName();

  if (upgrade) {
    std::string dir11 = FrameworkDir(*peer, "1.1");
    if (!dir11.empty() && rtl::SameFileName(rtl::ExtractFilePath(entry->FileName), dir11)) {
      std::string dir20 = FrameworkDir(*peer, "2.0");
      std::string moved = rtl::FindFileNoCase(dir20 + rtl::ExtractFileName(entry->FileName));
      // Without a 2.0 folder the name looked up is a bare file name, which could match an
      // unrelated file in the current folder; hence the test for an empty folder.
      if (!dir20.empty() && rtl::FileExists(moved)) {
        entry->FileName = moved;
        // The 1.1 folder is what the upgrade made obsolete.
        removedDirectory = dir11;
      }
    }
  }

  // Duplicates are matched by file name without the folder, and only among assembly entries:
  // "a\X.dll" and "b\X.dll" clash.
  if (checkDuplicate) {
    std::string name = rtl::ExtractFileName(entry->FileName);
    host::TCustomFileEntry* other = nullptr;
    for (auto& e : project.Entries)
      if (e.get() != entry && dynamic_cast<host::TAssemblyFileEntry*>(e.get()) &&
          rtl::SameFileName(rtl::ExtractFileName(e->FileName), name)) {
        other = e.get();
        break;
      }
    ReferencesChecked = false;
    if (other) {
      // Yes keeps the new entry and drops the older one. Any other answer drops the new entry and
      // ends the update before it is resolved.
      if (vcl::MessageDlg(rtl::Format(host::_sUpdateReference, {name}), vcl::mtInformation, {vcl::mbYes, vcl::mbNo},
                          0) == vcl::mrYes) {
        RemoveEntry(project, other);
      } else {
        RemoveEntry(project, entry);
        return false;
      }
    }
  }

  // An entry with a type library GUID has no assembly to look for: the peer generates a wrapper,
  // and the entry then points at the wrapper's file.
  if (!entry->TypeLibGUID.empty()) {
    bool ok = false, notCopied = false;
    std::string wrapperName, wrapperPath;
    try {
      if (rtl::SameText(entry->WrapperTool, "aximp")) {
        com::OleCheck(peer->ImportActiveXControl(entry->TypeLibGUID, entry->TypeLibVersion, entry->TypeLibLocale, 0,
                                                 wrapperName, wrapperPath, ok));
        // The ActiveX import has no output for this flag, so its wrapper counts as one to be
        // copied.
        notCopied = false;
      } else {
        com::OleCheck(peer->ImportTypeLibrary(entry->TypeLibGUID, entry->TypeLibVersion, entry->TypeLibLocale, 0,
                                              wrapperName, wrapperPath, notCopied, ok));
      }
    } catch (const std::exception&) {
      // A failed call and a peer that answers "not ok" end the same way, as an unresolved
      // reference.
      ok = false;
    }
    entry->Resolved = ok;
    if (ok) {
      entry->ErrorText.clear();
      entry->FileName = host::CorrectFileNameCase(wrapperPath);
      entry->NotCopiedLocally = notCopied;
      // Copy-local follows the peer only while the user has not chosen. The flag is set back to
      // false after SetCopyLocal, so this default is not taken for a choice and the next update
      // can work it out again.
      if (!entry->CopyLocalChosen) {
        entry->SetCopyLocal(!notCopied);
        entry->CopyLocalChosen = false;
      }
    } else {
      entry->ErrorText = rtl::Format(host::_sCouldNotFindComRef, {entry->FileName});
      entry->SetCopyLocal(false);
      entry->NotCopiedLocally = false;
      entry->CopyLocalChosen = false;
    }
  } else {
    // Only an empty name is derived: "System.Data.dll" gives "System.Data". The peer gets this
    // name, and the failure message shows it.
    if (entry->AssemblyName.empty()) entry->AssemblyName = rtl::ChangeFileExt(rtl::ExtractFileName(entry->FileName), "");
    std::string tried = host::ExpandRootMacro(entry->FileName);
    std::string absolute = host::QualifyPath(tried, projectFile);
    std::string resolved, text1, text2;
    // Captures by reference, so the second call below sees the new absolute path without being
    // passed it.
    auto resolve = [&] {
      bool ok = false;
      try {
        com::OleCheck(peer->ResolveAssembly(absolute, upgrade, entry->AssemblyName, resolved, text1, text2, ok));
      } catch (const std::exception&) {
        ok = false;
      }
      return ok;
    };
    bool ok = resolve();
    // The folders are searched only when the stored path fails, and then by file name alone. Both
    // tried and absolute are replaced, since the upgrade test below reads the two together.
    if (!ok) {
      std::string found = SearchFile(SearchFolders(project), rtl::ExtractFileName(entry->FileName));
      if (!found.empty()) {
        tried = host::ExpandRootMacro(found);
        absolute = host::QualifyPath(tried, projectFile);
        ok = resolve();
      }
    }
    entry->Resolved = ok;
    if (ok) {
      entry->ErrorText.clear();
      // Compared as absolute names: a relative reference that resolves to
      // itself moved nowhere.
      if (upgrade && !rtl::ExtractFilePath(tried).empty() && !rtl::SameFileName(absolute, resolved)) {
        host::AddUpgradedMessageReplaceAssemblyReference(tried, resolved);
        removedDirectory = rtl::ExtractFilePath(absolute);
      }
      // Overwritten only after the upgrade message, which needs the old path; the calls to the
      // peer below use the new one.
      entry->FileName = host::CorrectFileNameCase(resolved);
      entry->ResolvedText1 = text1;
      entry->ResolvedText2 = text2;
      bool notCopied = false;
      try {
        com::OleCheck(peer->IsNotCopiedLocally(entry->FileName, notCopied));
      } catch (const std::exception&) {
        notCopied = false;
      }
      entry->NotCopiedLocally = notCopied;
      if (!entry->CopyLocalChosen) {
        entry->SetCopyLocal(!notCopied);
        entry->CopyLocalChosen = false;
      }
      // CopyCompOptions reads these two fields to decide whether the compiler gets a package name
      // or a file name.
      if (auto* own = dynamic_cast<TOrvaneAssemblyFileEntry*>(entry)) {
        std::string package;
        bool isOrvane = false;
        com::OleCheck(peer->GetOrvaneAssemblyInfo(entry->FileName, package, isOrvane));
        own->IsOrvaneAssembly = isOrvane;
        own->OrvanePackageName = package;
      }
    } else {
      entry->ErrorText = rtl::Format(host::_sCouldNotFindAssembly, {entry->AssemblyName});
      entry->ResolvedText1.clear();
      entry->ResolvedText2.clear();
      entry->SetCopyLocal(false);
      entry->NotCopiedLocally = false;
      entry->CopyLocalChosen = false;
    }
  }

  // Both branches leave their message in ErrorText, so one report here serves COM and assembly
  // references alike.
  if (!entry->Resolved) Report(entry->ErrorText);
  return true;
}

}  // namespace ovmanaged
