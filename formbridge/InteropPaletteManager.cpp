/*
 * Connects the design assembly's palette manager with a native object that records its
 * registrations. Create builds the managed manager, hands it this object to call back, and hooks
 * the main form's destruction. From then on the assembly reports components into FRegistered,
 * until ShutDown disposes and releases the managed side.
 */
#include "formbridge/InteropPaletteManager.h"
#include "platform/host/DotNetUtils.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/InteropIntf.h"

namespace formbridge {

com::IPtr<TInteropComponentPaletteManager> TInteropComponentPaletteManager::Create() {
  com::IPtr<TInteropComponentPaletteManager> self(new TInteropComponentPaletteManager);
  com::IPtr<IInterface> managed =
      host::CreateComObjectFromAssembly(CLASS_TInteropComponentPaletteManager, DesignAssemblyName);
  if (!com::Supports(managed, self->FManaged))
    throw com::EOleSysError("The design assembly's palette manager does not answer its interface", com::E_NOINTERFACE);
  com::OleCheck(self->FManaged->SetPaletteManager(self.get()));
  // The handler captures a plain pointer on purpose: a counted one would keep this object alive
  // from within its own handler, and the destructor that removes the handler would not run.
  TInteropComponentPaletteManager* raw = self.get();
  self->FMainFormDestroyedHandler = host::MainFormDestroyed().Add([raw](rtl::TObject*) { raw->ShutDown(); });
  return self;
}

TInteropComponentPaletteManager::~TInteropComponentPaletteManager() {
  // A package unloaded before the main form goes leaves no handler behind.
  if (FMainFormDestroyedHandler) host::MainFormDestroyed().Remove(FMainFormDestroyedHandler);
}

void TInteropComponentPaletteManager::ShutDown() {
  // Taken out of the field first, so ManagedManager no longer offers the object while it is
  // disposed, and the local releases it even when Dispose fails.
  com::IPtr<IInteropDotNetComponentPaletteManager> managed = std::move(FManaged);
  host::IInteropDisposable* disposable = nullptr;
  com::IPtr<host::IInteropDisposable> d;
  if (com::Supports(managed, d)) disposable = d.get();
  if (disposable) com::OleCheck(disposable->Dispose());
}

HRESULT TInteropComponentPaletteManager::Method1(BSTR, BSTR, BSTR, BSTR, BSTR, VARIANT* result) {
  return Stub([&] {
    if (result) com::VariantClear(result);
  });
}

HRESULT TInteropComponentPaletteManager::ComponentRegistered(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5) {
  return Stub([&] {
    // Duplicates are kept, in the order they arrive.
    FRegistered.push_back({{com::OleStrToString(s1), com::OleStrToString(s2), com::OleStrToString(s3),
                            com::OleStrToString(s4), com::OleStrToString(s5)}});
  });
}

HRESULT TInteropComponentPaletteManager::ComponentUnregistered(BSTR s1, BSTR s2, BSTR s3) {
  return Stub([&] {
    std::string cls = com::OleStrToString(s2);
    // Matches on the first two strings, ignoring case; the third argument plays no part. Every
    // match goes, so a component registered twice is removed by one call.
    std::erase_if(FRegistered, [&](const TRegistration& r) {
      return r.Strings.size() > 1 && rtl::SameText(r.Strings[0], com::OleStrToString(s1)) && rtl::SameText(r.Strings[1], cls);
    });
    (void)s3;
  });
}

}  // namespace formbridge
