// What a language personality registers with the host's editor and build
// beside its traits: editor types with their file extensions and editor
// traits per personality, the save filters of source modules, the task hosts
// an MSBuild build hands its compiler tasks to, and the extensions of project
// files. Every registration belongs to the registering package and goes when
// it unloads. The editor operations the traits call (block comments, the
// parser thread's modified notice) are recorded, since the headless host has
// no editor window to change.
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"

namespace host {

// The editor type of a personality (a second registration is ignored).
void RegisterEditorType(const std::string& editorTypeId, const std::string& personality);
bool EditorTypeRegistered(const std::string& editorTypeId, const std::string& personality);
// A trait of the editor type for the personality (a later one of the same
// GUID replaces it while it lasts).
void AddEditorTrait(const std::string& editorTypeId, const std::string& personality, const rtl::TGUID& traitId,
                    com::IInterface* trait);
// The trait's interface of that GUID, or none.
com::IPtr<com::IInterface> GetEditorTrait(const std::string& editorTypeId, const std::string& personality,
                                          const rtl::TGUID& traitId);
// The file extensions of the editor type, ';'-separated without dots ("vb;vbs").
void SetEditorFileExtensions(const std::string& editorTypeId, const std::string& personality,
                             const std::string& extensions);
std::string GetEditorFileExtensions(const std::string& editorTypeId, const std::string& personality);

// Filters ("C# Files (*.cs)|*.cs") the save dialog of a source module offers.
void RegisterSourceModuleSaveFilter(const std::string& filter);
std::vector<std::string> SourceModuleSaveFilters();

// Counts the errors the MSBuild tasks of a build report.
struct IMSBuildTaskHost : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7D3A0E12-4C6B-4F8A-9E21-5B0C7A3D9E41}");
  virtual int GetErrorCount() = 0;
  virtual void IncErrorCount() = 0;
  virtual void ResetErrorCount() = 0;
};
// The host's error-counting task host.
com::IPtr<IMSBuildTaskHost> TaskErrorCountHost();
// The task host of an MSBuild task name ("Csc"); none when not registered.
void MSBuildRegisterTaskHost(const std::string& taskName, com::IInterface* taskHost);
com::IPtr<com::IInterface> FindMSBuildTaskHost(const std::string& taskName);

// Extensions (".csproj") the host opens as project files.
void RegisterProjectExtension(const std::string& extension);
bool IsProjectExtension(const std::string& extension);

// Toggles a block comment in the edit view with the language's comment
// markers; recorded for the headless host.
struct TBlockCommentCall {
  com::IInterface* View = nullptr;
  std::string LineComment, DocComment;
};
void BlockComment(com::IInterface* view, const std::string& lineComment, const std::string& docComment);
const std::vector<TBlockCommentCall>& BlockCommentCalls();

// Tells the host's parser thread that the project's modules changed.
void ParseThreadModified();
int ParseThreadModifiedCount();

}  // namespace host
