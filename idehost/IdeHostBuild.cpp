// The project gestures: open a project file and build it with its
// personality's compiler.
#include <ostream>
#include "idehost/IdeHostGestures.h"
#include "idehost/LanguageGestures.h"
#include "platform/dotnet/ManagedCompiler.h"
#include "platform/host/Compiler.h"
#include "platform/host/CompileThread.h"
#include "platform/host/CustomProject.h"
#include "platform/host/ProjectGroup.h"
#include "platform/host/HostServices.h"
#include "platform/host/PersonalityServices.h"
#include "platform/host/PersonalityTraits.h"

namespace idehost {

// A library named on the command line must exist, but a missing default one is passed over
// silently and the host runs on without it.
void LoadCompilerLibrary(const TIdeHostOptions& options) {
  std::string file = options.CompilerLibrary;
  if (file.empty()) {
    std::string standIn = rtl::ExtractFileDir(host::GetHostExeFolder()) + "/stand-ins/occ120il.so";
    if (!rtl::FileExists(standIn)) return;
    file = standIn;
  } else if (!rtl::FileExists(file)) {
    throw EHostError("compiler library " + file + " not found");
  }
  try {
    dotnet::LoadCompilerLibrary(rtl::ExpandFileName(file));
  } catch (const dotnet::EOccLibraryError& e) {
    throw EHostError(e.Message);
  }
}

void OpenAndBuildProject(TIdeHost& host, const TIdeHostOptions& options) {
  if (!rtl::FileExists(options.OpenProject)) throw EHostError("project file " + options.OpenProject + " not found");
  // A true result means the language gestures have taken the file over, so neither the project
  // gestures nor the build below run for it.
  if (OpenLanguageProject(host, options)) return;
  com::IPtr<host::TBaseProject> project;
  try {
    project = host::TBaseProject::Open(options.OpenProject);
  } catch (const host::EToolsAPIError& e) {
    throw EHostError(e.Message);
  }
  host::THostServices* services = host::IDEServices();
  if (services) services->ActiveProject = project.get();
  host.Out() << "Opened " << project->FileName << " (" << project->Personality << ")\n";
  host::ProjectGroup().AddProject(project);
  RunProjectGestures(host, options, *project);
  // The project gestures come first, so a build works on the project as the node commands left it.
  if (!options.Build) return;

  com::IPtr<host::ICompilerTrait> trait = host::GetPersonalityTrait<host::ICompilerTrait>(project->Personality);
  // A personality without the trait and a trait without a compiler both end as a null pointer, so
  // one check covers the two cases.
  com::IPtr<host::ICompiler> compiler = trait ? trait->GetCompiler() : nullptr;
  if (!compiler) throw EHostError("the personality " + project->Personality + " has no compiler (is its package loaded?)");
  host::SetMainThread();
  if (!compiler->CheckBackgroundCompile()) throw EHostError("the build was cancelled");
  bool ok = false;
  // Compile can fail in two ways, by an exception or by answering false; both become an
  // EHostError, which Run turns into exit status 1.
  try {
    ok = compiler->Compile("", project.get(), host::cmMake, false, true, nullptr);
  } catch (const std::exception& e) {
    throw EHostError(std::string("the build failed: ") + e.what());
  }
  // The message view printed the compiler's lines as they came.
  if (!ok) throw EHostError("Build failed.");
  host.Out() << "Build succeeded.\n";
}

}  // namespace idehost
