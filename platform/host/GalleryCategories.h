// The gallery's categories: a tree of ids with captions, found or added by
// the personalities for their items.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace host {

// The caption of the managed Pascal projects' category.
inline constexpr const char* _sNewOrvaneDotNetProjects = "Orvane for .NET Projects";
// The host's own category of other items ("Other").
inline constexpr const char* OtherGalleryCategory = "Varnel.Ostrand.Other";

struct TGalleryCategory {
  std::string Id;
  std::string Caption;
  TGalleryCategory* Parent = nullptr;
};

class TGalleryCategoryManager {
public:
  // The category of that id (case-insensitive), or nullptr.
  TGalleryCategory* FindCategory(const std::string& id) const;
  // The category of that id, added under `parent` with the caption when
  // there is none yet.
  TGalleryCategory& AddCategory(TGalleryCategory* parent, const std::string& id, const std::string& caption);
  const std::vector<std::unique_ptr<TGalleryCategory>>& Categories() const { return FCategories; }
  // Back to the host's own categories.
  void Clear();

private:
  std::vector<std::unique_ptr<TGalleryCategory>> FCategories;
};

TGalleryCategoryManager& GalleryCategoryManager();

}  // namespace host
