// The "Add Web Reference..." command of the project menu: the command module
// with its action, the tree nodes' images and the menu item bound to the
// action, which is shown exactly for .NET projects.
#pragma once
#include <string>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace svcbrowse {

class TSvcbrowseCommands : public vcl::TComponent {
public:
  explicit TSvcbrowseCommands(vcl::TComponent* AOwner);
  ~TSvcbrowseCommands() override;
  std::string ClassName() const override { return "TSvcbrowseCommands"; }

  vcl::TActionList* SvcbrowseActions;
  vcl::TAction* actnAddWebReference;
  vcl::TImageList* SvcbrowseProjManImages;
  vcl::TPopupMenu* SvcbrowseMenuItems;
  vcl::TMenuItem* mnuAddWebReference;
  // The first image of the tree nodes in the host's list.
  int ImageBase = 0;

  void actnAddWebReferenceExecute();
  void actnAddWebReferenceUpdate();
};

// The command module while it exists.
extern TSvcbrowseCommands* SvcbrowseCommands;

}  // namespace svcbrowse
