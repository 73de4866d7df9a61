// The bridge's own interfaces: how one stub finds the managed object behind
// another (a root stub's managed root, a selection stub's managed
// selections, ...). Host objects that are not the bridge's answer none of
// them, which is how a stub tells its own objects from the host's.
#pragma once
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"

namespace formbridge {

// A root stub's managed root.
FORMBRIDGE_INTERFACE(IManagedRoot, IInterface, "{DB33472C-11F0-4FD6-9747-4F874097626A}")
  virtual IInteropRoot* GetManagedRoot() = 0;
FORMBRIDGE_END(IManagedRoot)

// What a root's position 33 gives (the palette's view of the designer).
FORMBRIDGE_INTERFACE(IManagedDesignerObject, IInterface, "{D605D0F0-6D79-474E-9AEA-0828D4B70152}")
  virtual com::IPtr<IInterface> GetManagedDesignerObject() = 0;
FORMBRIDGE_END(IManagedDesignerObject)

// A selection stub's managed selections.
FORMBRIDGE_INTERFACE(IManagedSelections, IInterface, "{826F3EC1-E031-4533-B65A-9D7CF00F67CD}")
  virtual IInteropDesignerSelections* GetManagedSelections() = 0;
FORMBRIDGE_END(IManagedSelections)

// An activatable's managed object.
FORMBRIDGE_INTERFACE(IManagedActivatable, IInterface, "{E4F6BFB9-E3B2-45F1-9CE0-D42E6D2C7D3E}")
  virtual IInterface* GetManagedObject() = 0;
FORMBRIDGE_END(IManagedActivatable)

// A design-object stub's managed design object.
FORMBRIDGE_INTERFACE(IManagedDesignObject, IInterface, "{74CC09FF-0CF5-40F9-9931-443CEDB69108}")
  virtual IInteropDesignObject* GetManagedDesignObject() = 0;
FORMBRIDGE_END(IManagedDesignObject)

// A .NET palette item: its managed palette item, read and set.
FORMBRIDGE_INTERFACE(IDotNetPaletteItem, IInterface, "{963542A5-C4B7-4A0B-8C14-51311A70CD10}")
  virtual IInteropComponentPaletteItem* GetManagedItem() = 0;
  virtual void SetManagedItem(IInteropComponentPaletteItem* item) = 0;
FORMBRIDGE_END(IDotNetPaletteItem)

// A component wrapper's managed component.
FORMBRIDGE_INTERFACE(IManagedComponent, IInterface, "{DC72CAF3-854F-4C3C-A133-1F0D103D3B4F}")
  virtual IInterface* GetManagedComponent() = 0;
FORMBRIDGE_END(IManagedComponent)

}  // namespace formbridge
