#include "idehost/IdeHost.h"
#include <unistd.h>
#include <filesystem>
#include <ostream>
#include <utility>
#include "idehost/DesignGestures.h"
#include "idehost/DotNetDesignGestures.h"
#include "idehost/EditorGestures.h"
#include "idehost/IdeHostGestures.h"
#include "platform/comwiz/MtsSupport.h"
#include "platform/dotnet/ManagedCompiler.h"
#include "platform/host/HelpTopics.h"
#include "platform/host/HostServices.h"
#include "platform/host/IdeMenus.h"
#include "platform/host/IdeIntf.h"
#include "platform/rtl/Registry.h"
#include "platform/vcl/Controls.h"

namespace fs = std::filesystem;

namespace idehost {

namespace {
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}
}  // namespace

std::string DefaultPackagesFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "packages";
  return (exe.parent_path().parent_path() / "packages").string();
}

std::string ResolvePackageFile(const std::string& value, const std::string& folder) {
  if (IsFile(value)) return value;
  if (value.find('/') == std::string::npos && !folder.empty()) {
    for (const std::string& name : {value, value + ".so", "lib" + value + ".so"}) {
      fs::path p = fs::path(folder) / name;
      if (IsFile(p)) return p.string();
    }
  }
  throw EHostError("package file " + value + " not found");
}

TIdeHost::TIdeHost(std::ostream& out, std::ostream& err) : FOut(out), FErr(err) {}

void TIdeHost::Warn(const std::string& text) { FErr << "idehost: warning: " << text << '\n'; }

void TIdeHost::LoadPackages(const TIdeHostOptions& options) {
  std::string folder = options.PackagesFolder;
  if (!folder.empty() && !IsFolder(folder)) throw EHostError("package folder " + folder + " not found");
  if (folder.empty()) folder = DefaultPackagesFolder();

  // Every file is found before any package runs, so a typo loads nothing.
  std::vector<std::string> files;
  if (!options.Packages.empty()) {
    for (const std::string& p : options.Packages) files.push_back(ResolvePackageFile(p, folder));
  } else if (IsFolder(folder)) {
    try {
      files = host::PackageFilesIn(folder);
    } catch (const host::EPackageError& e) {
      throw EHostError(e.Message);
    }
  }
  for (const std::string& f : files) {
    try {
      FLoader.Load(f);
    } catch (const host::EPackageError& e) {
      throw EHostError(e.Message);
    }
  }
  // The packages' start-up components do their main-window work now.
  FMainFormCreated = true;
  host::RaiseMainFormCreated();
}

void TIdeHost::PerformGestures(const TIdeHostOptions& options) {
  if (!options.AnswersFile.empty() && !IsFile(options.AnswersFile))
    throw EHostError("answers file " + options.AnswersFile + " not found");
  if (options.ListGallery) ListGallery(*this, options);
  if (!options.RunGalleryItem.empty()) RunGalleryItem(*this, options);
  if (!options.NewProjectItem.empty()) NewProject(*this, options);
  if (!options.RunMenu.empty()) RunMenuCommand(*this, options);
  if (options.ListMenu) ListMenu(*this, options);
  if (!options.OpenProject.empty()) OpenAndBuildProject(*this, options);
  if (!options.DesignSteps.empty()) RunDesignGestures(*this, options);
  if (!options.DotNetDesignSteps.empty()) RunDotNetDesignGestures(*this, options);
  if (!options.HighlightFile.empty()) HighlightFile(*this, options);
}

void TIdeHost::UnloadPackages() {
  std::string destroyFailure;
  if (std::exchange(FMainFormCreated, false)) {
    try {
      host::RaiseMainFormDestroyed();
    } catch (const std::exception& e) {
      // The packages are unloaded all the same.
      destroyFailure = e.what();
    }
  }
  try {
    FLoader.UnloadAll();
  } catch (const host::EPackageError& e) {
    throw EHostError(e.Message);
  }
  if (!destroyFailure.empty()) throw EHostError(destroyFailure);
}

int TIdeHost::Run(const std::vector<std::string>& args) {
  TIdeHostOptions options;
  try {
    options = ParseCommandLine(args);
  } catch (const EUsageError& e) {
    FErr << "idehost: " << e.Message << '\n';
    return 2;
  }
  if (options.Help) {
    FOut << HelpText();
    return 0;
  }
  // The one host instance the packages reach, from before the first load
  // until after the last unload.
  com::IPtr<host::THostServices> services(new host::THostServices);
  host::SetIDEServices(services.get());
  // no help viewer: a help request shows its topic in the message view
  host::ShowHelpInMessageView(true);
  // The source templates the wizards expand are installed beside the program.
  services->TemplateDirectory = host::DefaultTemplateDirectory();
  // The main window with its menu exists before the first package loads.
  host::CreateVarnelIDE();
  comwiz::SetMTSPlatform(options.TransactionServer);
  // The message view prints its lines as they arrive, under one heading.
  services->OnMessage = [this, heading = false](const host::TMessageServices::TMessageLine& line) mutable {
    if (!std::exchange(heading, true)) FOut << "Messages:\n";
    FOut << "  " << (line.Group.empty() ? "" : "[" + vcl::ShownText(line.Group) + "] ")
         << vcl::ShownText(host::TMessageServices::FormatLine(line)) << "\n";
  };
  if (!options.SettingsFolder.empty()) rtl::SetSettingsFolder(options.SettingsFolder);
  int status = 0;
  try {
    // Checked before loading, so that a bad answers file runs no package code.
    if (!options.AnswersFile.empty() && !IsFile(options.AnswersFile))
      throw EHostError("answers file " + options.AnswersFile + " not found");
    LoadCompilerLibrary(options);
    LoadPackages(options);
    PerformGestures(options);
  } catch (const std::exception& e) {
    // one line, whatever bytes the message carries
    FErr << "idehost: " << vcl::ShownText(e.what()) << '\n';
    status = 1;
  }
  try {
    UnloadPackages();
  } catch (const std::exception& e) {
    FErr << "idehost: " << vcl::ShownText(e.what()) << '\n';
    status = 1;
  }
  host::DestroyVarnelIDE();
  comwiz::SetMTSPlatform(false);
  host::ShowHelpInMessageView(false);
  host::SetIDEServices(nullptr);
  dotnet::UnloadCompilerLibrary();
  FOut.flush();
  return status;
}

}  // namespace idehost
