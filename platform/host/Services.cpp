/*
 * Routes interface queries on the host's services object, first to its own units and then to
 * services that packages have registered. SetIDEServices installs the object in two references,
 * one typed and one public, and IDEServices answers it only while both name the same object. The
 * free functions at the end pass requests on to the active project query, the help system and the
 * gallery.
 */
#include "platform/host/Services.h"
#include "platform/host/Gallery.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Forms.h"

namespace host {

namespace {

com::IPtr<THostServices> GServices;

rtl::TScopedRegistry<com::IPtr<com::IInterface>>& PackageServices() {
  // Built on first use, so a registration made during static initialization finds it ready.
  static rtl::TScopedRegistry<com::IPtr<com::IInterface>> registry;
  return registry;
}

}  // namespace

com::IPtr<com::IInterface> VarnelIDEServices;

THostServices::THostServices() = default;
THostServices::~THostServices() = default;

com::HRESULT THostServices::QueryInterface(const rtl::TGUID& iid, void** obj) {
  if (!obj) return com::E_POINTER;
  // IInterface is reached through several bases, so it is answered here with one fixed pointer;
  // COM callers compare that pointer to tell whether two faces belong to one object.
  void* p = iid == com::IInterface::IID ? static_cast<void*>(AsInterface()) : nullptr;
  if (!p) p = TModuleServices::FindUnitFace(iid);
  if (!p) p = TEnvironmentServices::FindUnitFace(iid);
  if (!p) p = TMessageServices::FindUnitFace(iid);
  if (!p) p = TPersonalityServices::FindUnitFace(iid);
  if (!p) p = TWizardServices::FindUnitFace(iid);
  if (!p) p = THighlightServices::FindUnitFace(iid);
  if (!p) p = TEditorServices::FindUnitFace(iid);
  if (!p) p = TPaletteServices::FindUnitFace(iid);
  if (p) {
    // FindUnitFace adds no reference, so the caller's is added here.
    AddRef();
    *obj = p;
    return com::S_OK;
  }
  *obj = nullptr;
  // A package's service that asks the services object back ends here.
  com::detail::TForwardingScope scope(this);
  // A nested query stops here instead of going round the registered services without end.
  if (!scope.Entered()) return com::E_NOINTERFACE;
  for (const com::IPtr<com::IInterface>& s : PackageServices().Snapshot())
    if (s->QueryInterface(iid, obj) == com::S_OK && *obj) return com::S_OK;
  *obj = nullptr;
  return com::E_NOINTERFACE;
}

void SetIDEServices(THostServices* services) {
  GServices = services;
  VarnelIDEServices = services ? services->AsInterface() : nullptr;
}

THostServices* IDEServices() {
  // Code that assigns VarnelIDEServices directly makes the two differ, and the typed object is
  // then not answered.
  if (!GServices || VarnelIDEServices.get() != GServices->AsInterface()) return nullptr;
  return GServices.get();
}

int RegisterHostService(com::IInterface* service) {
  // QueryInterface calls each registered service without a null check, so null is refused on
  // entry.
  if (!service) throw EToolsAPIError("RegisterHostService: no service given");
  return PackageServices().Add(com::IPtr<com::IInterface>(service));
}

bool UnregisterHostService(int id) { return PackageServices().Remove(id); }

com::IPtr<IOTAProject> GetActiveProject() {
  com::IPtr<IOTAModuleServices> ms;
  if (!com::Supports(VarnelIDEServices, ms)) return nullptr;
  return ms->GetActiveProject();
}

void ShowHelpContext(int context) { vcl::Application->HelpContext(context); }

void RegisterPackageWizard(IOTAWizard* wizard) { Gallery().Register(wizard); }

}  // namespace host
