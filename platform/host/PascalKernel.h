// What the host's Pascal kernel offers the Pascal personalities beyond the
// compiler: the registrations common to Pascal personalities, project
// import, the managed compiler's start-up, the IDE's environment variables
// and root macro, the registered .NET components, the form/unit toggle and
// unique module names. Each records what it was asked, for tests.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/host/CustomProject.h"
#include "platform/rtl/Classes.h"

namespace host {

// ---- common Pascal registration
void CommonRegister(const std::string& personality);
void CommonUnregister(const std::string& personality);
bool CommonRegistered(const std::string& personality);
// Creates the personality's folders of kind 1 (templates) or 2 (repository)
// under the settings folder; `shared` puts them beside the program instead.
void CommonCreateDirectories(const std::string& personality, bool shared, int kind);
std::vector<std::string> CreatedPersonalityDirectories();
std::string GetCommonDebugFileFilter();

// ---- project import
using TProjectPrepareProc = std::function<void(ICustomProject* project)>;
using TProjectKindProc = std::function<std::string(const std::string& fileName)>;
struct TProjectImport {
  std::string Personality;
  std::string DisplayName;
  TProjectPrepareProc Prepare;
  TProjectKindProc Kind;
};
void ProjectImportRegister(const std::string& personality, const std::string& displayName,
                           TProjectPrepareProc prepare, TProjectKindProc kind);
void ProjectImportUnRegister(const std::string& personality);
// The registration of a personality, or nullptr.
const TProjectImport* FindProjectImport(const std::string& personality);

// ---- the managed compiler's start-up
using TOccInitializeProc = void (*)();
// Takes the library's initialization entry and runs it (the entry is not
// kept: it lives in the package that hands it over).
void PascalDotNetCompilerInit(TOccInitializeProc init);
int PascalDotNetCompilerInitCalls();
// Turns on the host's .NET project support.
void RegisterDotNetProjectSupport(bool enable);
bool DotNetProjectSupport();

// ---- environment
// "$(IDE)": stands for the host's install root in paths.
std::string RootMacro();
// Replaces the root macro in a path by the install root (the folder above
// the program's folder).
std::string ExpandRootMacro(const std::string& path);
struct TEnvironmentVariable {
  std::string Name;
  std::string Value;
  int UpdateKind = 0;
  bool Override = false;
};
// The IDE's environment variables (what tools started by the host see).
class TEnvironmentList {
public:
  void AddVariable(const std::string& name, const std::string& value, int updateKind, bool override);
  bool RemoveVariable(const std::string& name);
  std::string Value(const std::string& name) const;
  const std::vector<TEnvironmentVariable>& Variables() const { return FVariables; }

private:
  std::vector<TEnvironmentVariable> FVariables;
};
TEnvironmentList& EnvironmentList();

// Joins two ';'-separated path lists.
std::string AppendPath(const std::string& path, const std::string& more);

// ---- .NET components of the package manager
// Set by a personality: fills the list with the registered .NET components.
extern std::function<void(rtl::TStrings& list)> GetDotNetComponents;
void GetRegisteredDotNetComponents(rtl::TStrings& list);

// ---- the form designer's unit toggle
bool GetToggleFormUnitEnabled();
std::string GetToggleFormUnitCaption();
void ToggleFormUnit();
int ToggleFormUnitCalls();

// ---- module names
// The module (unit) name of a file: its name without folder and extension.
std::string ExtractModuleName(const std::string& fileName);

}  // namespace host
