/*
 * Keeps the list of registered wizards and answers queries on it. Registration asks a wizard for
 * its texts and interfaces once and stores the answers in an item, so later listing, sorting and
 * lookup work on that snapshot without calling the wizard. Pages and name lookup build on the
 * sorted, filtered list from Items. Removal takes entries out of the list before their references
 * drop.
 */
#include "platform/host/Gallery.h"
#include <algorithm>

namespace host {

namespace {
// An empty personality on either side matches: the query then asks for all, or the item belongs to
// all.
bool ShowsUnder(const TGalleryItem& item, const std::string& personality) {
  return personality.empty() || item.Personality.empty() || rtl::SameText(item.Personality, personality);
}
bool IsGalleryItem(const TGalleryItem& item) { return item.Kind != gkOther || !item.Page.empty(); }
}  // namespace

TGallery& Gallery() {
  static TGallery gallery;
  return gallery;
}

void TGallery::Register(IOTAWizard* wizard) {
  if (!wizard) throw EToolsAPIError("RegisterPackageWizard: no wizard given");
  TGalleryItem item;
  item.Wizard = wizard;
  item.IDString = wizard->GetIDString();
  // Ids are compared ignoring case, and a refusal leaves the list as it was, since the item is
  // added last.
  for (const TGalleryItem& w : FWizards)
    if (rtl::SameText(w.IDString, item.IDString))
      throw EToolsAPIError("A wizard with the id \"" + item.IDString + "\" is registered already");
  item.Name = wizard->GetName();
  item.State = wizard->GetState();
  item.Package = rtl::RegisteringPackage();
  com::IPtr<IToolsGalleryWizard> g;
  if (com::Supports(wizard, g)) {
    item.Author = g->GetAuthor();
    item.Comment = g->GetComment();
    item.Page = g->GetPage();
    item.Glyph = g->GetGlyph();
    // A wizard that answers both interfaces counts as a project item, because that test comes
    // first.
    if (com::Supports(wizard, IToolsProjectWizard::IID))
      item.Kind = gkProject;
    else if (com::Supports(wizard, IToolsModuleWizard::IID))
      item.Kind = gkModule;
    com::IPtr<IToolsGalleryWizard2> g2;
    if (com::Supports(wizard, g2)) item.Designer = g2->GetDesigner();
    com::IPtr<IToolsGalleryWizard3> g3;
    if (com::Supports(wizard, g3)) item.Personality = g3->GetPersonality();
  }
  // A wizard without IToolsGalleryWizard ends up here with kind gkOther and no page, which is what
  // IsGalleryItem filters out.
  FWizards.push_back(std::move(item));
}

void TGallery::ReleasePackage(const std::string& package) {
  // Moved out first: a wizard's destructor may register or look up others.
  std::vector<TGalleryItem> gone;
  for (auto it = FWizards.begin(); it != FWizards.end();) {
    if (rtl::SamePackage(it->Package, package)) {
      gone.push_back(std::move(*it));
      it = FWizards.erase(it);
    } else {
      ++it;
    }
  }
}

bool TGallery::Unregister(IOTAWizard* wizard) {
  for (auto it = FWizards.begin(); it != FWizards.end(); ++it) {
    if (it->Wizard.get() != wizard) continue;
    // The moved-out item drops its reference on return, after the entry has left the list.
    TGalleryItem gone = std::move(*it);
    FWizards.erase(it);
    return true;
  }
  return false;
}

void TGallery::Clear() {
  std::vector<TGalleryItem> gone;
  // The list is already empty when the wizards are released at the end of the function.
  gone.swap(FWizards);
}

// Answers copies that hold their own references, so a wizard lives on while a caller keeps its
// item.
std::vector<TGalleryItem> TGallery::Items(const std::string& personality) const {
  std::vector<TGalleryItem> r;
  for (const TGalleryItem& w : FWizards)
    if (IsGalleryItem(w) && ShowsUnder(w, personality)) r.push_back(w);
  // Items equal in page, name and personality keep their registration order.
  std::stable_sort(r.begin(), r.end(), [](const TGalleryItem& a, const TGalleryItem& b) {
    if (int c = rtl::CompareText(a.Page, b.Page)) return c < 0;
    if (int c = rtl::CompareText(a.Name, b.Name)) return c < 0;
    return rtl::CompareText(a.Personality, b.Personality) < 0;
  });
  return r;
}

std::vector<std::string> TGallery::Pages(const std::string& personality) const {
  std::vector<std::string> r;
  for (const TGalleryItem& i : Items(personality))
    if (r.empty() || !rtl::SameText(r.back(), i.Page)) r.push_back(i.Page);
  return r;
}

std::vector<std::string> TGallery::Personalities() const {
  std::vector<std::string> r;
  for (const TGalleryItem& w : FWizards)
    if (IsGalleryItem(w) && !w.Personality.empty() &&
        std::none_of(r.begin(), r.end(), [&](const std::string& p) { return rtl::SameText(p, w.Personality); }))
      r.push_back(w.Personality);
  std::sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; });
  return r;
}

TGalleryItem TGallery::Find(const std::string& idOrName, const std::string& personality) const {
  // An id is matched whatever the personality; only the name search below is limited by it.
  for (const TGalleryItem& w : FWizards)
    if (IsGalleryItem(w) && rtl::SameText(w.IDString, idOrName)) return w;
  std::vector<TGalleryItem> byName;
  for (const TGalleryItem& w : Items(personality))
    if (rtl::SameText(w.Name, idOrName)) byName.push_back(w);
  if (byName.empty())
    throw EToolsAPIError("No gallery item \"" + idOrName + "\"" +
                         (personality.empty() ? std::string() : " for the personality " + personality));
  // Two items named "Form" with ids "A.Form" and "B.Form" raise an error listing "A.Form, B.Form",
  // so the caller can pick one by id.
  if (byName.size() > 1) {
    std::string ids;
    for (const TGalleryItem& w : byName) ids += (ids.empty() ? "" : ", ") + w.IDString;
    throw EToolsAPIError("The gallery item name \"" + idOrName + "\" is ambiguous (" + ids +
                         "); give a personality or the item's id");
  }
  return byName.front();
}

void TGallery::Execute(const TGalleryItem& item) {
  if (!item.Wizard) throw EToolsAPIError("The gallery item \"" + item.Name + "\" has no wizard");
  com::IPtr<IOTAWizard> w = item.Wizard;  // held while it runs
  w->Execute();
}

}  // namespace host
