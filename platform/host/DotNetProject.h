// The host's texts about the references of .NET projects.
#pragma once

namespace host {

// Asked when a project gets a second reference of one file name (the name).
inline constexpr const char* _sUpdateReference =
    "The project already has a reference to %s. Replace the existing reference with the new one?";
// A COM or ActiveX reference whose wrapper cannot be made (the entry's file name).
inline constexpr const char* _sCouldNotFindComRef = "Could not find the COM reference %s";
// An assembly that cannot be found (the assembly name).
inline constexpr const char* _sCouldNotFindAssembly = "Could not find the assembly %s";
// The tool name of the references' messages.
inline constexpr const char* _sReferences = "References";

}  // namespace host
