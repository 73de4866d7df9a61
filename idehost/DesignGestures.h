// The form designer's gestures: open form files, list and run a component's
// verbs, read and set properties through their editors, show the structure
// view and drag its nodes onto one another. They run in command-line order
// over the forms opened so far.
#pragma once
#include "idehost/IdeHost.h"

namespace idehost {

// The design options, in the order given (TIdeHostOptions::DesignSteps).
void RunDesignGestures(TIdeHost& host, const TIdeHostOptions& options);

}  // namespace idehost
