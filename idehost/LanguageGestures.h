// The gestures on projects a personality's open handler opens (C# and
// Visual Basic projects): open, build with the personality's build tools,
// edit the project options.
#pragma once
#include "idehost/IdeHost.h"

namespace idehost {

// --open FILE [--build] for a file an open handler takes; false (nothing
// done) for any other file.
bool OpenLanguageProject(TIdeHost& host, const TIdeHostOptions& options);

}  // namespace idehost
