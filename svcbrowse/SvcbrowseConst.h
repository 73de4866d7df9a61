// The package's user-visible texts.
#pragma once

namespace svcbrowse {

// In this group and the ones below, a text with a %s has exactly one, so its formatting call must
// pass one string. Quotes around a name belong to the text, not to the argument.
inline constexpr const char* sCommandLine = "%s Command Line";
inline constexpr const char* sToolNotFound = "%s could not be found on the search path or in the registry";
inline constexpr const char* sExternalToolError = "External Tool Error";
inline constexpr const char* sFatalError = "Fatal Error";
inline constexpr const char* sErrorMarker = "error:";
inline constexpr const char* sBadToolURL =
    "\"%s\" is not an absolute http, https or file URL; the web reference tools are not run for it";

inline constexpr const char* sUnableToParseDiscoMap = "Unable to parse disco.exe discomap result file";
// The line break puts the question on a line of its own under the folder name.
inline constexpr const char* sExistingWebRef =
    "The project already contains a Web reference to this service in \"%s\"\r\nDo you want to update the existing reference?";
inline constexpr const char* sNoWebRefURL = "The web reference in \"%s\" has no service URL; nothing was updated";
// Goes with IsPlainFileName: a name with a folder part, or "..", is dropped and named here.
inline constexpr const char* sBadDiscoMapName =
    "The discovery results name \"%s\", which is not a plain file name in the reference folder; it is ignored";
inline constexpr const char* sNoCodeProvider = "The personality \"%s\" of the project offers no code provider for web references";

inline constexpr const char* sUpdateWebReference = "Update Web Reference";
inline constexpr const char* sDeleteWebReference = "Delete Web Reference";
inline constexpr const char* sDeleteWebRefConfirm = "Permanently delete \"%s\" and all generated files?";

}  // namespace svcbrowse
