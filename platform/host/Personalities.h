// The personalities the host knows, as data: for each personality id the
// extensions of its source and header files, the designer its forms are for
// and the kind of project file it keeps. The host fills in its two native
// personalities; a personality package registers its own from its
// registration procedure, and its entry goes when the package unloads.
// Code that needs an extension or a designer asks this table instead of
// testing for a personality by name.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace host {

inline constexpr const char* PascalPersonality = "Orvane.Personality";
inline constexpr const char* CppPersonality = "NimbrelPlusPlus.Personality";

enum TProjectFileKind {
  pfkNative,   // the host's own project file (Projects.h)
  pfkMSBuild,  // an MSBuild project file
};

struct TPersonalityInfo {
  std::string Id;         // "Orvane.Personality"
  std::string SourceExt;  // ".pas", ".cpp", ...
  std::string HeaderExt;  // ".h"; empty: a module is one file
  std::string Designer;   // "ofm", "tfm", ...
  TProjectFileKind ProjectFileKind = pfkNative;
};

// Adds a personality for the registering package; refuses an empty id and
// an id that is registered already (EToolsAPIError).
void RegisterPersonality(const TPersonalityInfo& info);
// Removes a personality; false when it is not registered. The native ones
// can be removed too (tests); ResetPersonalities brings them back.
bool UnregisterPersonality(const std::string& id);
// The personality of that id (case-insensitive), or none.
std::optional<TPersonalityInfo> FindPersonality(const std::string& id);
// The personality of that id; EToolsAPIError naming it when there is none.
TPersonalityInfo PersonalityInfo(const std::string& id);
// Every registered personality, in registration order.
std::vector<TPersonalityInfo> RegisteredPersonalities();

}  // namespace host
