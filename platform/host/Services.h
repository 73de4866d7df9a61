// The host's services object, VarnelIDEServices: one object that answers
// every face of the host's services. Each face lives in a unit of its own
// (ModuleServices.h, EnvironmentServices.h, MessageServices.h, ...), which
// THostServices derives from; tests and idehost create one THostServices,
// set what its units answer, install it with SetIDEServices and read the
// units' records of what they were asked. Packages reach it only through
// VarnelIDEServices and interface queries.
//
// A new host service is a new unit: a class deriving from
// THostServiceUnit<faces...> in its own file, added to THostServices' bases
// and to the query in Services.cpp.
//
// A package offers a service of its own with RegisterHostService: the object
// answers queries on VarnelIDEServices (after the host's own faces) until it
// is unregistered or its package unloads.
#pragma once
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/host/ComponentPalette.h"
#include "platform/host/EditorServices.h"
#include "platform/host/EnvironmentServices.h"
#include "platform/host/Highlighters.h"
#include "platform/host/MessageServices.h"
#include "platform/host/ModuleServices.h"
#include "platform/host/PersonalityServices.h"
#include "platform/host/WizardServices.h"

namespace host {

class THostServices : public com::TInterfacedObject,
                      public TModuleServices,
                      public TEnvironmentServices,
                      public TMessageServices,
                      public TPersonalityServices,
                      public TWizardServices,
                      public TPaletteServices,
                      public THighlightServices,
                      public TEditorServices {
public:
  THostServices();
  ~THostServices() override;

  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override;
  uint32_t AddRef() override { return DoAddRef(); }
  uint32_t Release() override { return DoRelease(); }
  // The object as the IInterface that VarnelIDEServices holds.
  com::IInterface* AsInterface() { return static_cast<IOTAModuleServices*>(this); }
};

// Installs (or, with nullptr, removes) the services object as VarnelIDEServices.
void SetIDEServices(THostServices* services);
// The installed object as THostServices, or nullptr.
THostServices* IDEServices();

// Offers a package's service object through VarnelIDEServices: queries the
// host's own faces do not answer are asked of the registered services, oldest
// first. The service belongs to the registering package. Answers an id for
// UnregisterHostService.
int RegisterHostService(com::IInterface* service);
bool UnregisterHostService(int id);

}  // namespace host
