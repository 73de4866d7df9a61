/*
 * Carries six library settings between the option set, the page's texts and the environment file.
 * The constructor fills the texts from the option set and ApplyToOptions puts them back; on OK the
 * option set is saved first, then the texts go to the environment file. SaveEnv, registered at
 * initialization, fills the same six file properties from the values under LibraryOptionsKey.
 */
#include "ovmanaged/LibDotNetOptions.h"
#include "ovmanaged/PasDotNetOptions.h"

namespace ovmanaged {

void SaveEnv(host::TEnvFileSaver& saver) {
  // The last argument is the property name in the environment file and must match the one
  // SaveMSBuildOptions uses, or the two routes would write different properties.
  saver.UpdateEnvFile(LibraryOptionsKey, "Package OCPIL Output", "DotNetOCPOutput");
  saver.UpdateEnvFile(LibraryOptionsKey, "Search Path", "DotNetLibraryPath");
  saver.UpdateEnvFile(LibraryOptionsKey, "Browsing Path", "DotNetBrowsingPath");
  saver.UpdateEnvFile(LibraryOptionsKey, "Namespace Search Path", "DotNetNamespaceSearchPath");
  saver.UpdateEnvFile(LibraryOptionsKey, "Debug OCUIL Path", "DotNetDebugOCUPath");
  saver.UpdateEnvFile(LibraryOptionsKey, "Package OPL Output", "DotNetDLLOutputPath");
}

TDotNetLibraryOptions::TDotNetLibraryOptions() {
  if (TPasDotNetEnvOptions* o = PasDotNetEnvOptions) {
    ecLibraryPath = o->DotNetLibraryPath.GetEditText();
    ecDLLOutput = o->DotNetPackageOPLOutput.GetEditText();
    ecOCPOutput = o->PackageOCPILOutput.GetEditText();
    ecBrowsing = o->DotNetBrowsingPath.GetEditText();
    ecNamespaceSearchPath = o->DotNetNamespaceSearchPath.GetEditText();
    ecDebugOCUPath = o->DebugOCUILPath.GetEditText();
  }
}

void TDotNetLibraryOptions::ApplyToOptions() {
  TPasDotNetEnvOptions* o = PasDotNetEnvOptions;
  if (!o) return;
  o->DotNetLibraryPath.SetEditText(ecLibraryPath);
  o->DotNetPackageOPLOutput.SetEditText(ecDLLOutput);
  o->PackageOCPILOutput.SetEditText(ecOCPOutput);
  o->DotNetBrowsingPath.SetEditText(ecBrowsing);
  o->DotNetNamespaceSearchPath.SetEditText(ecNamespaceSearchPath);
  o->DebugOCUILPath.SetEditText(ecDebugOCUPath);
}

void TDotNetLibraryOptions::DotNetLibraryOptionsBroadcast(unsigned message, uintptr_t wParam) {
  constexpr unsigned WM_COMMAND = 273;
  // In a WM_COMMAND the low word of wParam is the control's ID, and 1 is the OK button; Cancel,
  // with 2, stores nothing.
  if (message != WM_COMMAND || wParam != 1) return;
  TPasDotNetEnvOptions* o = PasDotNetEnvOptions;
  if (!o || !o->GetIsModified()) return;
  // Saves the option set's fields as they stand; edited texts get there only through
  // ApplyToOptions, which has to run before this.
  o->LibraryOpts.SavePropValues();
  SaveMSBuildOptions();
}

void TDotNetLibraryOptions::SaveMSBuildOptions() {
  host::TEnvFileSaver* saver = host::BeginEnvFileSave();
  try {
    saver->SetProperty("DotNetDLLOutputPath", ecDLLOutput);
    saver->SetProperty("DotNetOCPOutput", ecOCPOutput);
    saver->SetProperty("DotNetLibraryPath", ecLibraryPath);
    saver->SetProperty("DotNetBrowsingPath", ecBrowsing);
    saver->SetProperty("DotNetNamespaceSearchPath", ecNamespaceSearchPath);
    saver->SetProperty("DotNetDebugOCUPath", ecDebugOCUPath);
  } catch (...) {
    // Each begun save has to be ended, so a failing SetProperty closes it here before the
    // exception travels on.
    host::EndEnvFileSave();
    throw;
  }
  host::EndEnvFileSave();
}

void LibDotNetOptionsInit() { host::RegisterEnvSave(&SaveEnv); }

}  // namespace ovmanaged
