/*
 * Holds the category tree as a flat list whose entries point to their parents. The shared manager
 * is filled with the host's own category before its first use.
 */
#include "platform/host/GalleryCategories.h"
#include "platform/rtl/SysUtils.h"

namespace host {

TGalleryCategory* TGalleryCategoryManager::FindCategory(const std::string& id) const {
  for (const auto& c : FCategories)
    if (rtl::SameText(c->Id, id)) return c.get();
  return nullptr;
}

TGalleryCategory& TGalleryCategoryManager::AddCategory(TGalleryCategory* parent, const std::string& id,
                                                       const std::string& caption) {
  // An existing category keeps its caption and parent; the arguments are ignored.
  if (TGalleryCategory* c = FindCategory(id)) return *c;
  FCategories.push_back(std::make_unique<TGalleryCategory>(TGalleryCategory{id, caption, parent}));
  return *FCategories.back();
}

void TGalleryCategoryManager::Clear() {
  // Every category pointer and reference handed out before, parents included, is invalid after
  // this.
  FCategories.clear();
  // The host's own categories.
  AddCategory(nullptr, OtherGalleryCategory, "Other");
}

TGalleryCategoryManager& GalleryCategoryManager() {
  static TGalleryCategoryManager m = [] {
    TGalleryCategoryManager r;
    r.Clear();
    return r;
  }();
  return m;
}

}  // namespace host
