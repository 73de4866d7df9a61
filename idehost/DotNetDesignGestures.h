// The gestures of the VCL for .NET form designer: open a form file into the
// designer of its kind, list the components and a component's properties,
// set a property, close a form. They run in command-line order.
#pragma once
#include "idehost/IdeHost.h"

namespace idehost {

// The --net-* options, in the order given (TIdeHostOptions::DotNetDesignSteps).
void RunDotNetDesignGestures(TIdeHost& host, const TIdeHostOptions& options);

}  // namespace idehost
