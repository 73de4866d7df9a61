/*
 * Keeps the repository item creators in one process-wide registry; TGalleryManager has no state of
 * its own and works on that registry through Creators().
 */
#include "platform/host/ObjectRepository.h"
#include "platform/host/Icons.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {
namespace {
rtl::TScopedRegistry<com::IPtr<IRepositoryItemCreator>>& Creators() {
  static rtl::TScopedRegistry<com::IPtr<IRepositoryItemCreator>> r;
  return r;
}
}  // namespace

HICON TProjectRepositoryItem::LoadDefaultIcon() { return LoadPackageIcon(nullptr, "REPOSITORYPROJECT"); }

int TGalleryManager::RegisterCreator(IRepositoryItemCreator* creator) {
  // A null creator is refused here, so FindCreator can call through the entries without a check.
  if (!creator) throw EToolsAPIError("RegisterCreator: no creator given");
  return Creators().Add(com::IPtr<IRepositoryItemCreator>(creator));
}

bool TGalleryManager::UnregisterCreator(int id) { return Creators().Remove(id); }

com::IPtr<IRepositoryItemCreator> TGalleryManager::FindCreator(const std::string& creatorId) {
  // Walks a snapshot because GetCreatorId runs the creator's code; the first match wins.
  for (const auto& c : Creators().Snapshot())
    if (rtl::SameText(c->GetCreatorId(), creatorId)) return c;
  return nullptr;
}

size_t TGalleryManager::CreatorCount() { return Creators().Count(); }

TGalleryManager& GalleryManager() {
  static TGalleryManager m;
  return m;
}

}  // namespace host
