#include "idehost/IdeHostGestures.h"

namespace idehost {

// The gallery belongs to the host services; until they carry one, the
// gestures say so rather than pretend to succeed.
void ListGallery(TIdeHost& /*host*/, const TIdeHostOptions& /*options*/) {
  throw EHostError("--list-gallery: the gallery is not available in this build");
}

void RunGalleryItem(TIdeHost& /*host*/, const TIdeHostOptions& options) {
  throw EHostError("--run-gallery " + options.RunGalleryItem + ": the gallery is not available in this build");
}

}  // namespace idehost
