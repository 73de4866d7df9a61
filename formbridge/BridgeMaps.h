// How the callback stubs keep identity across the boundary: a managed root
// or designer becomes the host stub handed out for it before. The bridge's
// start-up hands its maps over (SetBridgeMaps); until it does, nothing is
// found.
#pragma once
#include <functional>
#include <string>
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/ComponentDesigner.h"

namespace formbridge {

struct TBridgeMaps {
  // The host root of a managed root (by its name), nil when none.
  std::function<com::IPtr<host::ComponentDesigner::IRoot>(IInteropRoot* root)> RootFromManaged;
  // The host designer of a managed designer, nil when none.
  std::function<com::IPtr<host::ComponentDesigner::IComponentDesigner>(IInteropComponentDesigner* designer)>
      DesignerFromManaged;
  // Removes the root entry of that name; answers its host root (nil when none).
  std::function<com::IPtr<host::ComponentDesigner::IRoot>(const std::string& name)> TakeRootByName;
  // The root entry of the old name, when there is one, takes the new name.
  std::function<void(const std::string& oldName, const std::string& newName)> RenameRoot;
};

void SetBridgeMaps(TBridgeMaps maps);
void ClearBridgeMaps();

com::IPtr<host::ComponentDesigner::IRoot> RootFromManaged(IInteropRoot* root);
com::IPtr<host::ComponentDesigner::IComponentDesigner> DesignerFromManaged(IInteropComponentDesigner* designer);
com::IPtr<host::ComponentDesigner::IRoot> TakeRootByName(const std::string& name);
void RenameRoot(const std::string& oldName, const std::string& newName);

}  // namespace formbridge
