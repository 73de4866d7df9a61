/*
 * Keeps the library paths and output folders of the managed Pascal personality as environment
 * options and tells listeners when the library path changes. Property handlers either act at once
 * or, while the host defers notifications, set flags that SendModified later settles. Registration
 * creates the shared event and hands the host the address of the options pointer; unregistration
 * takes both down again.
 */
#include "ovmanaged/PasDotNetOptions.h"

namespace ovmanaged {

TPasDotNetEnvOptions* PasDotNetEnvOptions = nullptr;
host::TEvent* EvLibraryOptionsChanged = nullptr;

namespace {
// Zero means not registered.
int gAddInId = 0;
}

// The handlers capture this, so the object must stay at one address while its fields live. Only
// the library path has a handler that can raise the event.
TPasDotNetEnvOptions::TPasDotNetEnvOptions()
    : LibraryOpts(LibraryOptionsKey),
      DotNetLibraryPath(LibraryOpts.AddField("DotNetLibraryPath", "Search Path",
                                             [this](host::TPropField& f) { DotNetLibraryPathChange(f); })),
      DotNetPackageOPLOutput(LibraryOpts.AddField("DotNetPackageOPLOutput", "Package OPL Output",
                                                  [this](host::TPropField& f) { MiscOptionsChanged(f); })),
      PackageOCPILOutput(LibraryOpts.AddField("PackageOCPILOutput", "Package OCPIL Output",
                                              [this](host::TPropField& f) { MiscOptionsChanged(f); })),
      DotNetBrowsingPath(LibraryOpts.AddField("DotNetBrowsingPath", "Browsing Path",
                                              [this](host::TPropField& f) { MiscOptionsChanged(f); })),
      DotNetPackageSearchPath(LibraryOpts.AddField("DotNetPackageSearchPath", "Package Search Path",
                                                   [this](host::TPropField& f) { MiscOptionsChanged(f); })),
      DotNetNamespaceSearchPath(LibraryOpts.AddField("DotNetNamespaceSearchPath", "Namespace Search Path",
                                                     [this](host::TPropField& f) { MiscOptionsChanged(f); })),
      DebugOCUILPath(LibraryOpts.AddField("DebugOCUILPath", "Debug OCUIL Path",
                                          [this](host::TPropField& f) { MiscOptionsChanged(f); })) {}

// Copies the event pointer, so the event must exist before an options object is created. Both
// flags start true, and GetIsModified therefore answers true until LoadOptions has run.
void TPasDotNetEnvOptions::DataModuleCreate() {
  ChangeEvent = EvLibraryOptionsChanged;
  PathChanged = true;
  OtherChanged = true;
}

void TPasDotNetEnvOptions::DataModuleDestroy() {
  ChangeEvent = nullptr;
  host::EnvironmentOptions().AddInDestroyed(this);
}

void TPasDotNetEnvOptions::LoadOptions() {
  LibraryOpts.LoadPropValues();
  // Cleared after loading, so flags that handlers may set while values come in do not count as
  // edits.
  PathChanged = false;
  OtherChanged = false;
}

bool TPasDotNetEnvOptions::GetIsModified() { return PathChanged || OtherChanged; }

void TPasDotNetEnvOptions::CustomizeDialog(host::TEnvironmentOptionsDialog& dialog) {
  dialog.AddSheet("TDotNetLibraryOptions");
}

// While deferred, several edits collapse into one flag and later one event. Otherwise the event is
// raised at once and the flag stays as it was.
void TPasDotNetEnvOptions::DotNetLibraryPathChange(host::TPropField&) {
  if (host::EnvironmentOptions().DeferNotifications)
    PathChanged = true;
  else if (ChangeEvent)
    ChangeEvent->Raise(this);
}

void TPasDotNetEnvOptions::MiscOptionsChanged(host::TPropField&) {
  if (host::EnvironmentOptions().DeferNotifications) OtherChanged = true;
}

void TPasDotNetEnvOptions::SendModified() {
  if (PathChanged) {
    // Cleared before raising, so a listener that calls back into SendModified does not raise the
    // event a second time.
    PathChanged = false;
    if (ChangeEvent) ChangeEvent->Raise(this);
  }
  OtherChanged = false;
}

void RegisterPasDotNetEnvironmentOptions() {
  // Must come before registration, because DataModuleCreate copies this pointer.
  if (!EvLibraryOptionsChanged) EvLibraryOptionsChanged = new host::TEvent();
  gAddInId = host::EnvironmentOptions().RegisterAddInOptions(&PasDotNetEnvOptions);
}

// The event is deleted last, since a living options object holds a copy of its pointer. A second
// call does nothing harmful: the id is zero and deleting null has no effect.
void UnRegisterPasDotNetEnvironmentOptions() {
  if (gAddInId) host::EnvironmentOptions().UnregisterAddInOptions(gAddInId);
  gAddInId = 0;
  PasDotNetEnvOptions = nullptr;
  delete EvLibraryOptionsChanged;
  EvLibraryOptionsChanged = nullptr;
}

// The numbering is its own and differs from the order in which the constructor adds the fields:
// index 3 is the namespace search path, added sixth. Null means either an unknown index or no
// options object.
host::TPropField* OptionFieldOfIndex(int index) {
  TPasDotNetEnvOptions* o = PasDotNetEnvOptions;
  if (!o) return nullptr;
  switch (index) {
    case 0: return &o->DotNetLibraryPath;
    case 1: return &o->DotNetPackageOPLOutput;
    case 2: return &o->PackageOCPILOutput;
    case 3: return &o->DotNetNamespaceSearchPath;
    case 4: return &o->DebugOCUILPath;
    case 5: return &o->DotNetBrowsingPath;
    case 6: return &o->DotNetPackageSearchPath;
    default: return nullptr;
  }
}

}  // namespace ovmanaged
