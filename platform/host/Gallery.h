// The gallery: every wizard handed to RegisterPackageWizard, and the items
// it shows per personality. The host tells items apart by interface query:
// IToolsGalleryWizard gives the page and texts, IToolsGalleryWizard3 the
// personality (a wizard without it shows under every personality),
// IToolsModuleWizard marks an item that adds to the active project and
// IToolsProjectWizard one that creates a project. A wizard that is no
// gallery wizard is registered but listed nowhere. GetState does not filter.
#pragma once
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

enum TGalleryItemKind { gkModule, gkProject, gkOther };

struct TGalleryItem {
  std::string IDString;
  std::string Name;
  std::string Author;
  std::string Comment;
  std::string Page;
  std::string Personality;  // empty: every personality
  std::string Designer;     // empty without IToolsGalleryWizard2
  TGalleryItemKind Kind = gkOther;
  int State = 0;
  HICON Glyph = 0;
  std::string Package;  // the package that registered it; empty outside a package load
  com::IPtr<IOTAWizard> Wizard;
};

class TGallery : public rtl::TPackageRegistry {
public:
  // What RegisterPackageWizard does: refuses nil and a duplicate id string.
  // The wizard belongs to the registering package.
  void Register(IOTAWizard* wizard);
  // Releases the wizards the package registered (the package loader's
  // release runs it before the package's finalizations).
  void ReleasePackage(const std::string& package) override;
  void Reset() override { Clear(); }
  // Takes the wizard (the face that was registered) out again; false when
  // it is not registered.
  bool Unregister(IOTAWizard* wizard);
  void Clear();

  // Every registered wizard, gallery item or not, in registration order.
  const std::vector<TGalleryItem>& Wizards() const { return FWizards; }
  // The gallery items shown under a personality (case-insensitive), ordered
  // by page, then name; an empty personality lists the items of all.
  std::vector<TGalleryItem> Items(const std::string& personality = {}) const;
  // The pages that hold items under the personality, sorted.
  std::vector<std::string> Pages(const std::string& personality = {}) const;
  // The personalities the items name, sorted.
  std::vector<std::string> Personalities() const;

  // The item with that id string, else the one with that name under the
  // personality (both case-insensitive). Raises EToolsAPIError when there is
  // none, or when a name under an empty personality names several items.
  TGalleryItem Find(const std::string& idOrName, const std::string& personality = {}) const;
  // Runs the item's Execute; what Execute raises passes through.
  void Execute(const TGalleryItem& item);
  void Execute(const std::string& idOrName, const std::string& personality = {}) { Execute(Find(idOrName, personality)); }

private:
  std::vector<TGalleryItem> FWizards;
};

// The host's one gallery.
TGallery& Gallery();

}  // namespace host
