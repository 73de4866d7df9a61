// The new-project gesture: runs a project item of the gallery in a folder
// (or under a name) the user gives, then saves what the item made: the new
// modules and the project with its files.
#include <ostream>
#include "idehost/IdeHostGestures.h"
#include "platform/host/Creators.h"
#include "platform/host/CustomProject.h"
#include "platform/host/Gallery.h"
#include "platform/host/GalleryItems.h"
#include "platform/host/HostServices.h"
#include "platform/rtl/Registry.h"

namespace idehost {

namespace {
// Runs inside the gesture, so a save that throws is rolled back like any other failure of it.
void SaveGalleryResults(host::THostServices&) { host::SaveAllModules(); }
}  // namespace

// Checks the settings folder, the gallery item and the target folder first; only then clears the
// active project and runs the item through PerformDialogGesture.
void NewProject(TIdeHost& host, const TIdeHostOptions& options) {
  host::THostServices* services = host::IDEServices();
  if (!services) throw EHostError("the host services are not installed");
  std::string settings = options.SettingsFolder.empty() ? rtl::SettingsFolder() : options.SettingsFolder;
  if (!rtl::ForceDirectories(settings)) throw EHostError("cannot create the settings folder " + settings);
  services->SettingsDirectory = settings;

  host::TGalleryItem item;
  try {
    item = host::Gallery().Find(options.NewProjectItem, options.Personality);
  } catch (const host::EToolsAPIError& e) {
    throw EHostError(e.Message);
  }
  if (item.Kind != host::gkProject) throw EHostError("the gallery item " + item.Name + " makes no project");
  std::string personality = options.Personality.empty() ? item.Personality : options.Personality;

  // The project goes where --project names it, else into the current folder.
  std::string wanted = options.ProjectFile.empty() ? std::string() : rtl::ExpandFileName(options.ProjectFile);
  // For --project work/App1.oproj given in /home/u, wanted is /home/u/work/App1.oproj and folder
  // is /home/u/work. This folder has to exist already; unlike the settings folder it is not
  // created.
  std::string folder = wanted.empty() ? rtl::GetCurrentDir() : rtl::ExtractFileDir(wanted);
  if (!rtl::DirectoryExists(folder)) throw EHostError("the folder " + folder + " does not exist");

  std::shared_ptr<vcl::TScriptedUIDriver> script;
  std::shared_ptr<vcl::TUIDriver> driver = MakeGestureDriver(host, options, script);
  // Cleared so that the check after the item has run cannot mistake an earlier project for one the
  // item made.
  services->ActiveProject = nullptr;
  services->Personality = personality;
  host::SetStartupDir(folder);
  PerformDialogGesture(host, *services, driver, script, [&] {
    std::unique_ptr<host::GalleryItems::TGalleryItem> made = host::GalleryItems::CreateItem(item.IDString);
    if (made) {
      auto* app = dynamic_cast<host::GalleryItems::TNewApplicationItem*>(made.get());
      // The user's name keeps its folder and stem but takes the extension of the item's mask:
      // /p/App1.txt becomes /p/App1.oproj when the mask ends in .oproj.
      if (app && !wanted.empty())
        app->ProjectFileName = rtl::ChangeFileExt(wanted, rtl::ExtractFileExt(app->GetFileNameMask()));
      if (!made->IsItemVisible()) throw EHostError("the gallery item " + item.Name + " is not available here");
      made->Selected(0);
    } else {
      host::Gallery().Execute(item);
    }
    if (!services->ActiveProject) throw EHostError("the gallery item " + item.Name + " made no project");
    SaveGalleryResults(*services);
  });
  host::SetStartupDir({});
  if (!options.Build) return;
  TIdeHostOptions build = options;
  // Only the copy names the project, so PerformGestures, which tests the original options, does
  // not open it a second time. ActiveProject is set here, since the gesture throws when the item
  // made none.
  build.OpenProject = services->ActiveProject->GetFileName();
  OpenAndBuildProject(host, build);
}

}  // namespace idehost
