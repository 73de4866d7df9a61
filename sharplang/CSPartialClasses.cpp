/*
 * Keeps the designer code of C# forms, components and user controls in a companion ".Design.cs"
 * file. The gauntlet member is offered new source modules and gives each C# one a handler, whose
 * Attach opens a design file found on disk or generates one through the module's own creator.
 * Where a design file results, a TCsDesignNotifier stays on the module and carries later renames
 * over to the project entries, the open buffers and the file on disk.
 */
#include "sharplang/CSPartialClasses.h"
#include <memory>
#include "platform/host/CustomProject.h"
#include "platform/host/EditorOptions.h"
#include "platform/host/EnvironmentOptions.h"
#include "platform/host/Projects.h"
#include "platform/rtl/SysUtils.h"
#include "sharplang/CSGallery.h"

namespace sharplang {

namespace {

const char* const SCSharpEditorType = "Varnel.EditOptions.C#";
const char* const SDesignExt = ".Design.cs";

// Owns the package's single gauntlet member; null means none is registered, and GHandlerId counts
// only while it is set.
std::unique_ptr<TCsGauntletHandler> GHandler;
int GHandlerId = 0;

bool IsCSharpFile(const std::string& fileName) {
  return host::MatchExtensions(fileName, host::EnvironmentOptions().GetExtensionsForTypeID(SCSharpEditorType));
}

// Whether the project lists the file (as a module or any entry).
bool ProjectHasFile(host::IOTAProject* project, const std::string& fileName) {
  if (!project) return false;
  for (int i = 0, n = project->GetModuleCount(); i < n; ++i)
    if (auto info = project->GetModule(i); info && rtl::SameFileName(info->GetFileName(), fileName)) return true;
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (com::Supports(project, files))
    for (int i = 0, n = files->GetFileEntryCount(); i < n; ++i)
      if (rtl::SameFileName(files->GetFileName(i), fileName)) return true;
  return false;
}

void RegisterDesignNotifier(host::TSourceModule& module) {
  com::IPtr<TCsDesignNotifier> notifier(new TCsDesignNotifier(module));
  notifier->SetIndex(module.AddNotifier(notifier.get()));
}

}  // namespace

// The names are compared exactly, including case. The empty result tells Attach that the template
// has no designer part.
std::string DesignTemplateOf(const std::string& templateName) {
  if (templateName == "WinFormTemplate.cs") return "WinFormDesignTemplate.cs";
  if (templateName == "ComponentTemplate.cs") return "ComponentDesignTemplate.cs";
  if (templateName == "UserControlTemplate.cs") return "UserControlDesignTemplate.cs";
  return {};
}

void TCsGauntletHandler::NewSourceModule(host::TSourceModule& module) {
  bool csharp = IsCSharpFile(module.FileName);
  // One buffer with a C# extension is enough, even if the module's own name has another.
  for (const auto& b : module.SourceBuffers) csharp = csharp || IsCSharpFile(b->FileName);
  if (!csharp) return;
  com::IPtr<TCsCodeMgrModHandler> handler(new TCsCodeMgrModHandler(module));
  // Attach comes before the registration, so when it raises, the module gets no handler and
  // LastHandler still returns the earlier one.
  handler->Attach();
  module.AddModuleHandler(handler.get());
  FHandler = handler;
}

void TCsCodeMgrModHandler::Attach() {
  host::TSourceModule& module = *FModule;
  com::IPtr<host::ISourceCreatorSettings> settings;
  com::Supports(module.Creator.get(), settings);
  com::IPtr<host::IOTAProject> project = settings ? settings->GetProject() : nullptr;
  // Only the last extension is replaced: "Form1.cs" gives "Form1.Design.cs".
  const std::string design = rtl::ChangeFileExt(module.FileName, SDesignExt);
  if (!settings || !project) {
    // A module opened from disk brings its design file along when it has one.
    if (!rtl::FileExists(design)) return;
    com::IPtr<host::IOTAFile> text = host::StringToFile(host::ReadTextFile(design), design);
    module.OpenSourceBuffer(design, text.get());
    FDesignFile = design;
    RegisterDesignNotifier(module);
    return;
  }
  if (!PartialClassesEnabled()) return;
  // Only forms, components and user controls have designer code to split off.
  const std::string designTemplate = DesignTemplateOf(settings->GetTemplateName());
  if (designTemplate.empty()) return;
  // A design file of the project, or one on disk the project does not know,
  // is never written over.
  if (ProjectHasFile(project.get(), design) || host::FindDocModule(design) ||
      rtl::FileExists(rtl::FindFileNoCase(design)))
    throw host::EToolsAPIError(rtl::Format("Design file %s already exists", {design}));
  com::IPtr<host::ISourceCreator> creator = com::QueryIntf<host::ISourceCreator>(settings);
  if (!creator) return;
  const std::string fileName = settings->GetFileName();
  const std::string templateName = settings->GetTemplateName();
  com::IPtr<host::IOTAFile> source;
  {
    // The creator is borrowed to produce the design text under other names. The destructor puts
    // the original names back even when GetSourceFile raises. The struct holds references, so the
    // two saved strings must outlive it.
    struct TRestore {
      host::ISourceCreatorSettings* Settings;
      const std::string &FileName, &TemplateName;
      ~TRestore() {
        Settings->SetFileName(FileName);
        Settings->SetTemplateName(TemplateName);
      }
    } restore{settings.get(), fileName, templateName};
    settings->SetFileName(design);
    settings->SetTemplateName(designTemplate);
    source = creator->GetSourceFile();
  }
  module.OpenSourceBuffer(design, source.get());
  FDesignFile = design;
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (com::Supports(project.get(), files)) {
    files->AddFile(design, true);
    // The new entry is looked up by name to tie it to its form through DependentUpon.
    // ModuleRenamed keeps that link current.
    for (int i = 0, n = files->GetFileEntryCount(); i < n; ++i)
      if (host::TCustomFileEntry* e = files->GetFileEntry(i); e && rtl::SameFileName(e->FileName, design))
        e->DependentUpon = module.FileName;
  }
  RegisterDesignNotifier(module);
}

void TCsDesignNotifier::ModuleRenamed(const std::string& newName) {
  // The stored name is replaced first, so the next rename starts from the right name even if no
  // project matches this time.
  const std::string oldName = std::exchange(FFileName, newName);
  const std::string oldDesign = rtl::ChangeFileExt(oldName, SDesignExt);
  const std::string newDesign = rtl::ChangeFileExt(newName, SDesignExt);
  for (const com::IPtr<host::IOTAProject>& project : host::ProjectGroupProjects()) {
    // The project is recognised by the old name, so it must still list the module under that name
    // when this runs.
    if (project->GetPersonality() != CSharpPersonality || !ProjectHasFile(project.get(), oldName)) continue;
    com::IPtr<host::ICustomProjectGroupProject> files;
    if (com::Supports(project.get(), files))
      for (int i = 0, n = files->GetFileEntryCount(); i < n; ++i)
        if (host::TCustomFileEntry* e = files->GetFileEntry(i)) {
          // These tests are separate, not alternatives: the design file's entry needs both its own
          // name and its DependentUpon changed.
          if (rtl::SameFileName(e->FileName, oldDesign)) e->FileName = newDesign;
          if (rtl::SameFileName(e->FileName, oldName)) e->FileName = newName;
          if (rtl::SameFileName(e->DependentUpon, oldName)) e->DependentUpon = newName;
        }
    if (FModule)
      for (auto& b : FModule->SourceBuffers)
        if (rtl::SameFileName(b->FileName, oldDesign)) b->FileName = newDesign;
    // A design file not yet saved has nothing to rename, and a file already present under the new
    // name is not overwritten.
    if (rtl::FileExists(oldDesign) && !rtl::FileExists(newDesign)) rtl::RenameFile(oldDesign, newDesign);
    return;
  }
}

void TCsDesignNotifier::Destroyed() {
  // ModuleRenamed tests this pointer before it touches the buffers.
  FModule = nullptr;
  FIndex = -1;
}

void AddCsGauntletHandler() {
  // A second call changes nothing, so the member is registered once.
  if (GHandler) return;
  GHandler = std::make_unique<TCsGauntletHandler>();
  GHandlerId = host::AddGauntletMember(GHandler.get());
}

void RemoveCsGauntletHandler() {
  if (!GHandler) return;
  // The host was given a raw pointer, so the member is withdrawn before it is destroyed.
  host::RemoveGauntletMember(GHandlerId);
  GHandler.reset();
}

TCsGauntletHandler* CsGauntletHandler() { return GHandler.get(); }

}  // namespace sharplang
