// The gestures idehost performs after loading the packages. Each one is a
// function here, picked by PerformGestures from the options.
#pragma once
#include "idehost/IdeHost.h"

namespace idehost {

// --list-gallery [--personality ID]
void ListGallery(TIdeHost& host, const TIdeHostOptions& options);
// --run-gallery ITEM --project DIR [--answers FILE]
void RunGalleryItem(TIdeHost& host, const TIdeHostOptions& options);
// --list-menu
void ListMenu(TIdeHost& host, const TIdeHostOptions& options);
// --run-menu COMMAND [--project FILE] [--answers FILE]
void RunMenuCommand(TIdeHost& host, const TIdeHostOptions& options);

}  // namespace idehost
