// The host's object repository: creators of repository items, registered
// with the repository's gallery manager, and the project item base class
// the personalities derive their items from.
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/ToolsAPI.h"

namespace host {

// An item of the repository (what a creator makes).
struct IRepositoryItem : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{81A80714-4AC3-4666-9874-16A103C28601}");
  virtual std::string GetName() = 0;
  virtual std::string GetCreatorId() = 0;
  virtual HICON GetIcon() = 0;
  virtual std::string GetPersonality() = 0;
  virtual std::string GetCategory() = 0;
};

struct IRepositoryItemCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{81A80714-4AC3-4666-9874-16A103C2869A}");
  virtual std::string GetCreatorId() = 0;
  virtual com::IPtr<IRepositoryItem> CreateItem(const std::string& name) = 0;
  // Told before and after the repository is saved.
  virtual void BeforeSave() = 0;
  virtual void AfterSave() = 0;
};

// The base of project items: answers its name; the rest is the subclass's.
class TProjectRepositoryItem : public com::TInterfaced<IRepositoryItem> {
public:
  explicit TProjectRepositoryItem(std::string name) : FName(std::move(name)) {}
  std::string GetName() override { return FName; }
  // The repository's own project icon.
  static HICON LoadDefaultIcon();

private:
  std::string FName;
};

class TGalleryManager {
public:
  // The creator stays registered until its package unloads; answers an id.
  int RegisterCreator(IRepositoryItemCreator* creator);
  bool UnregisterCreator(int id);
  // The creator of that id (case-insensitive), or none.
  com::IPtr<IRepositoryItemCreator> FindCreator(const std::string& creatorId);
  size_t CreatorCount();
};

TGalleryManager& GalleryManager();

}  // namespace host
