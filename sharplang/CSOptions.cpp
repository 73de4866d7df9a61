/*
 * Holds the C# compiler options of one configuration and carries them between the fields, the
 * compiler's command line, MSBuild properties and the host's ini format. The setters report a
 * change through OptionsChanged, while the readers and Assign fill the fields directly. Readers,
 * writers and Assign also run the inherited version, so the C# options travel together with the
 * base ones. The options object at the end makes the debug and release sets for a project, or
 * loads defaults when it has none.
 */
#include "sharplang/CSOptions.h"
#include <algorithm>
#include "dotnetlang/LangOptions.h"
#include "sharplang/CSConst.h"

namespace sharplang {

namespace {
// A warning level outside the compiler's range, from a project file or a
// settings file, is taken as the nearest one, so the options page can
// show it and store it again.
int ClampWarning(int value) { return std::clamp(value, 0, 4); }
}  // namespace

TCsOptions::TCsOptions(host::ICustomProject* project) : TDotNetOptions(project) {
  SetWarning(4);
  SetUnsafe(false);
  SetOverflow(false);
  BuildInOutput = true;  // so that the setter below stores its default
  SetBuildInOutput(false);
  SetLanguageVersion(lvDefault);
}

void TCsOptions::SetWarning(int value) {
  Warning = value;
  OptionsChanged();
}
void TCsOptions::SetUnsafe(bool value) {
  Unsafe = value;
  OptionsChanged();
}
void TCsOptions::SetOverflow(bool value) {
  Overflow = value;
  OptionsChanged();
}
// An equal value returns early without a notification. The other setters here call OptionsChanged
// even when nothing changes.
void TCsOptions::SetBuildInOutput(bool value) {
  if (value == BuildInOutput) return;
  BuildInOutput = value;
  OptionsChanged();
}
void TCsOptions::SetLanguageVersion(TLanguageVersion value) {
  LanguageVersion = value;
  OptionsChanged();
}

// Adds the C# switches after the inherited ones. With the constructor's defaults the added part is
// " /warn:4 /checked- /unsafe-".
std::string TCsOptions::GetOptionsString() {
  std::string s = dotnetlang::InheritedSwitches(*this, dotnetlang::CSharpDefines);
  s += " /warn:" + std::to_string(Warning);
  s += Overflow ? " /checked+" : " /checked-";
  s += Unsafe ? " /unsafe+" : " /unsafe-";
  return s;
}

// The name is compared without regard to case, and names not handled here go to the base class.
std::string TCsOptions::GetOptionValue(const std::string& name) {
  if (rtl::SameText(name, "BuildInOutput")) return BuildInOutput ? "True" : "False";
  return TDotNetOptions::GetOptionValue(name);
}

void TCsOptions::ReadMSBOptions(const host::TMSBOptionList& list) {
  // A missing level reads as 4. A stored 9 becomes 4 and a stored -1 becomes 0.
  Warning = ClampWarning(list.GetInteger("WarningLevel", 4));
  Unsafe = list.GetBool("AllowUnsafeBlocks", false);
  Overflow = list.GetBool("CheckForOverflowUnderflow", false);
  // A missing property reads as "default". Text other than the two known names leaves
  // LanguageVersion as it was.
  std::string lang = list.GetString("LangVersion", "default");
  if (rtl::SameText(lang, "default"))
    LanguageVersion = lvDefault;
  else if (rtl::SameText(lang, "ISO-1"))
    LanguageVersion = lvISO1;
  TDotNetOptions::ReadMSBOptions(list);
}

void TCsOptions::WriteMSBOptions(host::IMSProjectFile& file, const std::string& configuration) {
  // The properties are written under this configuration's condition, so that Debug and Release can
  // hold different values in one file.
  std::string c = host::ConfigurationCondition(configuration);
  file.SetProperty("WarningLevel", std::to_string(Warning), {}, c);
  SetBoolProperty(file, "AllowUnsafeBlocks", Unsafe, configuration);
  SetBoolProperty(file, "CheckForOverflowUnderflow", Overflow, configuration);
  file.SetProperty("LangVersion", LanguageVersion == lvISO1 ? "ISO-1" : "default", {}, c);
  TDotNetOptions::WriteMSBOptions(file, configuration);
}

void TCsOptions::ReadOptions(rtl::TCustomIniFile& ini) {
  const char* s = host::OptionsSection;
  Warning = ClampWarning(ini.ReadInteger(s, "Warning", 4));
  Unsafe = ini.ReadBool(s, "ivUnsafe", false);
  Overflow = ini.ReadBool(s, "Overflow", false);
  BuildInOutput = ini.ReadBool(s, "BuildInOutput", false);
  // Only 1 selects ISO-1; other numbers fall back to the default, so the field never holds a value
  // outside the enum.
  LanguageVersion = ini.ReadInteger(s, "LanguageVersion", 0) == 1 ? lvISO1 : lvDefault;
  TDotNetOptions::ReadOptions(ini);
}

void TCsOptions::WriteOptions(rtl::TCustomIniFile& ini) {
  const char* s = host::OptionsSection;
  // The key names must stay the same as in ReadOptions, where a key that is not found silently
  // gives the default.
  ini.WriteInteger(s, "Warning", Warning);
  ini.WriteBool(s, "ivUnsafe", Unsafe);
  ini.WriteBool(s, "Overflow", Overflow);
  ini.WriteBool(s, "BuildInOutput", BuildInOutput);
  ini.WriteInteger(s, "LanguageVersion", LanguageVersion);
  TDotNetOptions::WriteOptions(ini);
}

void TCsOptions::Assign(const host::TDotNetOptions& source) {
  TDotNetOptions::Assign(source);
  // The source may be an option set of another class. Then only the inherited options are copied
  // and the C# fields keep their values.
  if (auto* o = dynamic_cast<const TCsOptions*>(&source)) {
    Warning = o->Warning;
    Unsafe = o->Unsafe;
    Overflow = o->Overflow;
    BuildInOutput = o->BuildInOutput;
    LanguageVersion = o->LanguageVersion;
  }
}

// The base constructor has already stored the common C# defaults; the values set here replace or
// add to them for release builds.
TCsReleaseOptions::TCsReleaseOptions(host::ICustomProject* project) : TCsOptions(project) {
  SetDebugInformation(0);
  SetDebugType(2);
  SetOptimization(true);
  SetDefines("TRACE");
  SetOutputDir("bin\\Release");
  SetDocFile("");
}

TCsDebugOptions::TCsDebugOptions(host::ICustomProject* project) : TCsOptions(project) {
  SetPlatformTarget(1);
}

// ---- the options object

TCsOptionsInterface::TCsOptionsInterface(host::ICustomProject* project, const std::string& personality)
    : TDotNetOptionsInterface(project, personality.empty() ? CSharpPersonality : personality) {}

com::IPtr<TCsOptionsInterface> TCsOptionsInterface::Create(host::ICustomProject* project,
                                                           const std::string& personality) {
  com::IPtr<TCsOptionsInterface> o(new TCsOptionsInterface(project, personality));
  // Init runs after construction is complete, when virtual calls reach this class's overrides. In
  // a base constructor they would not.
  o->Init();
  if (!project) o->LoadDefaults();
  return o;
}

std::unique_ptr<host::TDotNetOptions> TCsOptionsInterface::CreateDebugOptions() {
  return std::make_unique<TCsDebugOptions>(Project());
}

std::unique_ptr<host::TDotNetOptions> TCsOptionsInterface::CreateReleaseOptions() {
  return std::make_unique<TCsReleaseOptions>(Project());
}

bool TCsOptionsInterface::Edit() { return false; }
bool TCsOptionsInterface::EditDebugParamOptions() { return false; }
bool TCsOptionsInterface::InternalEdit(int, const std::vector<int>&) { return false; }

}  // namespace sharplang
