/*
 * Opens a project file through the open handler that takes it, makes it the active project and, if
 * asked, builds it with its personality's tools. A false result means that no handler was found
 * and nothing was changed. Once a handler is found, the problems detected here are raised as
 * EHostError, so the caller need not try another way to open the file.
 */
#include "idehost/LanguageGestures.h"
#include <ostream>
#include "platform/host/CompileTools.h"
#include "platform/host/CustomProject.h"
#include "platform/host/HostServices.h"
#include "platform/host/OpenHandlers.h"

namespace idehost {

bool OpenLanguageProject(TIdeHost& host, const TIdeHostOptions& options) {
  std::string file = rtl::ExpandFileName(options.OpenProject);
  host::TFileOpenHandler* handler = host::FindOpenHandler(0, file);
  if (!handler) return false;
  com::IPtr<com::IInterface> opened;
  try {
    // An rtl::Exception from the handler is turned into EHostError with its message kept.
    opened = handler->Open(file, false);
  } catch (const rtl::Exception& e) {
    throw EHostError(e.Message);
  }
  com::IPtr<host::ICustomProject> project = com::QueryIntf<host::ICustomProject>(opened);
  if (!project) throw EHostError(file + " is no project file");
  // Without host services this step is skipped and the open still counts as done.
  if (host::THostServices* services = host::IDEServices())
    services->ActiveProject = com::QueryIntf<host::IOTAProject>(opened);
  host.Out() << "Opened " << project->GetProjectFileName() << " (" << project->GetPersonality() << ")\n";
  if (!options.Build) return true;

  auto tools = host::BuildTools(project->GetPersonality());
  if (tools.empty()) throw EHostError("the personality " + project->GetPersonality() + " has no build tool");
  bool ok = true;
  try {
    // A failed tool only clears ok, so the remaining tools still run and can print their messages;
    // the failure is raised after the loop.
    for (const auto& tool : tools) {
      // A new build: each tool compiles once in it.
      if (auto reset = com::QueryIntf<host::ICompileToolReset>(tool)) reset->ResetCompile();
      if (auto compile = com::QueryIntf<host::ICompileTool>(tool))
        if (!compile->Compile(project->GetProjectFileName(), 0, project.get())) ok = false;
    }
  } catch (const std::exception& e) {
    throw EHostError(std::string("the build failed: ") + e.what());
  }
  // The message view printed the tools' lines as they came.
  if (!ok) throw EHostError("Build failed.");
  host.Out() << "Build succeeded.\n";
  return true;
}

}  // namespace idehost
