// The host's main window and its main menu, reached by packages through the
// IDE object (VarnelIDE) and the menu services face.
//
// Every item of the main menu is a named component owned by the main form,
// so that a package finds an item by name ("ToolsMenu",
// "RunParametersSeparator"), whatever menu holds it. A package adds its items
// through InsertMenuItem, before or after a named item or at the end of a
// named menu; the host keeps which package added what, and when that package
// unloads, the items it added and that are still there are freed, so no item
// is left whose action or click handler lies in unloaded code.
#pragma once
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace host {

// Where InsertMenuItem puts an item relative to the named one.
enum TMenuPlacement { mpBefore, mpAfter, mpLastChild };

// The main menu, as the menu services face hands it out.
struct IIdeMenuServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B70}");
  // The main form's main menu; its items are owned by the main form.
  virtual vcl::TMainMenu* GetMainMenu() = 0;
};

// The host's IDE object: the main form with its menu.
class TVarnelIDE : public com::TInterfaced<IIdeMenuServices> {
public:
  TVarnelIDE();
  ~TVarnelIDE() override;

  vcl::TForm& MainForm() { return *FMainForm; }
  vcl::TMainMenu* GetMainMenu() override { return FMainMenu; }
  // The component that owns the main menu's items (the main form).
  vcl::TComponent* MenuOwner() { return FMainForm; }
  // The main menu's item of that name (case-insensitive), or nullptr.
  vcl::TMenuItem* GetMainMenuItem(const std::string& name);

  // Puts the item into the main menu relative to the named item, for the
  // registering package (see the top of this file). Raises EToolsAPIError
  // when no item has that name; the item is then left where it was.
  void InsertMenuItem(vcl::TMenuItem* item, const std::string& name, TMenuPlacement placement);
  // Frees the items the package added that are still in the menu.
  void ReleasePackage(const std::string& package);

  // One line per item, indented by level: caption, [name], and the action's
  // name when it has one; "-" lines are separators.
  std::string DescribeMainMenu() const;
  // Clicks the item of that name, or the one whose captions from the top
  // ("Tools|Options...", "&" optional) match. Raises EToolsAPIError when
  // there is none or it ran nothing (disabled, no action or handler).
  void RunMenuCommand(const std::string& nameOrPath);

private:
  class TMenuWatch;
  class TMenuScope;
  vcl::TForm* FMainForm;
  vcl::TMainMenu* FMainMenu;
  struct TAdded {
    std::string Package;
    vcl::TMenuItem* Item;
  };
  std::vector<TAdded> FAdded;
  TMenuWatch* FWatch;
  TMenuScope* FScope;
  void Forget(vcl::TComponent* item);
};

// The running host's IDE object, or nullptr before the host made one.
extern TVarnelIDE* VarnelIDE;

// Makes the host's IDE object (idehost and tests), which then also answers
// IIdeMenuServices through VarnelIDEServices; DestroyVarnelIDE frees it.
void CreateVarnelIDE();
void DestroyVarnelIDE();

}  // namespace host
