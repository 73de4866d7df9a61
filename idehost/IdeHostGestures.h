// The gestures idehost performs after loading the packages. Each one is a
// function here, picked by PerformGestures from the options.
#pragma once
#include <functional>
#include <memory>
#include "idehost/IdeHost.h"
#include "platform/host/HostServices.h"
#include "platform/vcl/UIDriver.h"

namespace host {
class TBaseProject;
}

namespace idehost {

// --list-gallery [--personality ID]
void ListGallery(TIdeHost& host, const TIdeHostOptions& options);
// What answers a gesture's dialogs: the answers file (then also in `script`),
// else the terminal when there is one, else nothing (a dialog is an error).
std::shared_ptr<vcl::TUIDriver> MakeGestureDriver(TIdeHost& host, const TIdeHostOptions& options,
                                                  std::shared_ptr<vcl::TScriptedUIDriver>& script);
// Runs a gesture with its dialogs answered by the driver: on failure what
// it wrote is rolled back and EHostError raised; on success the summary of
// the files written is printed.
void PerformDialogGesture(TIdeHost& host, host::THostServices& services, const std::shared_ptr<vcl::TUIDriver>& driver,
                          const std::shared_ptr<vcl::TScriptedUIDriver>& script, const std::function<void()>& gesture);
// --new-project ITEM [--personality ID] [--project FILE] [--build]
void NewProject(TIdeHost& host, const TIdeHostOptions& options);
// --run-gallery ITEM --project DIR [--answers FILE]
void RunGalleryItem(TIdeHost& host, const TIdeHostOptions& options);
// --list-menu
void ListMenu(TIdeHost& host, const TIdeHostOptions& options);
// --run-menu COMMAND [--project FILE] [--answers FILE]
void RunMenuCommand(TIdeHost& host, const TIdeHostOptions& options);

// --open FILE [--build]
void OpenAndBuildProject(TIdeHost& host, const TIdeHostOptions& options);
// The tree node commands, --tree and --save on an opened project.
void RunProjectGestures(TIdeHost& host, const TIdeHostOptions& options, host::TBaseProject& project);
// Loads the managed compiler library: the one named, else the default one
// when it exists.
void LoadCompilerLibrary(const TIdeHostOptions& options);

}  // namespace idehost
