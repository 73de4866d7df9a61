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
  if (TGalleryCategory* c = FindCategory(id)) return *c;
  FCategories.push_back(std::make_unique<TGalleryCategory>(TGalleryCategory{id, caption, parent}));
  return *FCategories.back();
}

TGalleryCategoryManager& GalleryCategoryManager() {
  static TGalleryCategoryManager m;
  return m;
}

}  // namespace host
