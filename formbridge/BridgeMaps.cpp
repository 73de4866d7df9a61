/*
 * Keeps one process-wide set of lookup functions and forwards each call to the matching one,
 * answering nil or doing nothing while that function is unset.
 */
#include "formbridge/BridgeMaps.h"

namespace formbridge {

namespace {
TBridgeMaps& Maps() {
  static TBridgeMaps maps;
  return maps;
}
}  // namespace

// Replaces the whole set, so a function left empty in the new one stops answering even if it was
// set before.
void SetBridgeMaps(TBridgeMaps maps) { Maps() = std::move(maps); }
void ClearBridgeMaps() { Maps() = TBridgeMaps(); }

com::IPtr<host::ComponentDesigner::IRoot> RootFromManaged(IInteropRoot* root) {
  return root && Maps().RootFromManaged ? Maps().RootFromManaged(root) : nullptr;
}

com::IPtr<host::ComponentDesigner::IComponentDesigner> DesignerFromManaged(IInteropComponentDesigner* designer) {
  return designer && Maps().DesignerFromManaged ? Maps().DesignerFromManaged(designer) : nullptr;
}

com::IPtr<host::ComponentDesigner::IRoot> TakeRootByName(const std::string& name) {
  return Maps().TakeRootByName ? Maps().TakeRootByName(name) : nullptr;
}

void RenameRoot(const std::string& oldName, const std::string& newName) {
  if (Maps().RenameRoot) Maps().RenameRoot(oldName, newName);
}

}  // namespace formbridge
