/*
 * Keeps the inspector's categories in one process-wide list, built on first use, which can be
 * freed and rebuilt later. Categories are looked up by name regardless of case, and a property
 * falls into a category as soon as one of its filters accepts it.
 */
#include "platform/host/DesignObjects.h"
#include <algorithm>
#include "platform/rtl/SysUtils.h"

namespace host {

void TPropertyCategory::RemoveFilter(TPropertyFilter* filter) {
  FFilters.erase(std::remove(FFilters.begin(), FFilters.end(), filter), FFilters.end());
}

bool TPropertyCategory::Matches(rtl::TPersistent* object, IProperty* property) const {
  for (TPropertyFilter* f : FFilters)
    if (f->Match(object, property)) return true;
  return false;
}

TPropertyCategory* TPropertyCategoryList::FindCategory(const std::string& name) const {
  for (const auto& c : FCategories)
    if (rtl::SameText(c->Name, name)) return c.get();
  return nullptr;
}

TPropertyCategory& TPropertyCategoryList::AddCategory(const std::string& name) {
  if (TPropertyCategory* c = FindCategory(name)) return *c;
  FCategories.push_back(std::make_unique<TPropertyCategory>(name));
  return *FCategories.back();
}

namespace {
std::unique_ptr<TPropertyCategoryList>& Categories() {
  static std::unique_ptr<TPropertyCategoryList> list = std::make_unique<TPropertyCategoryList>();
  return list;
}
}  // namespace

TPropertyCategoryList* PropertyCategoryList() { return Categories().get(); }

// Freeing destroys the categories, so pointers got from FindCategory or AddCategory dangle.
// PropertyCategoryList then returns null until a call with true makes an empty list.
void SetPropertyCategoryList(bool exists) {
  if (!exists)
    Categories().reset();
  else if (!Categories())
    Categories() = std::make_unique<TPropertyCategoryList>();
}

}  // namespace host
