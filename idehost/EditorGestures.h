// The editor's gestures: print how the editor highlights a file.
#pragma once
#include "idehost/IdeHost.h"

namespace idehost {

// --highlight FILE: the file's lines with the spans of each token class,
// by the highlighter registered for the file's editor type.
void HighlightFile(TIdeHost& host, const TIdeHostOptions& options);

}  // namespace idehost
