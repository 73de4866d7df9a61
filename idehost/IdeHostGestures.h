// The gestures idehost performs after loading the packages. Each one is a
// function here, picked by PerformGestures from the options.
#pragma once
#include "idehost/IdeHost.h"

namespace idehost {

// --list-gallery [--personality ID]
void ListGallery(TIdeHost& host, const TIdeHostOptions& options);
// --run-gallery ITEM --project DIR [--answers FILE]
void RunGalleryItem(TIdeHost& host, const TIdeHostOptions& options);

// --open FILE [--build]
void OpenAndBuildProject(TIdeHost& host, const TIdeHostOptions& options);
// Loads the managed compiler library: the one named, else the default one
// when it exists.
void LoadCompilerLibrary(const TIdeHostOptions& options);

}  // namespace idehost
