// The bridge's identity across the boundary, as the callback stubs use it:
// a managed root or designer becomes the host stub handed out for it before.
#pragma once
#include <string>
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/ComponentDesigner.h"

namespace formbridge {

// The host root of a managed root (root map, by its name), nil when none.
com::IPtr<host::ComponentDesigner::IRoot> RootFromManaged(IInteropRoot* root);
// The host designer of a managed designer (designer map), nil when none.
com::IPtr<host::ComponentDesigner::IComponentDesigner> DesignerFromManaged(IInteropComponentDesigner* designer);
// Removes the root map's entry of that name; answers its host root (nil when none).
com::IPtr<host::ComponentDesigner::IRoot> TakeRootByName(const std::string& name);
// The root map's entry of the old name, when there is one, takes the new name.
void RenameRoot(const std::string& oldName, const std::string& newName);

}  // namespace formbridge
