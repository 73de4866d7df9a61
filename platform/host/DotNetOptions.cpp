/*
 * Holds the compiler options of a .NET project for two configurations, debug and release, and
 * moves them between memory, the MSBuild project file and per-user ini files. On reading, a
 * TMSBOptionList first gathers the texts that apply to one configuration, and TDotNetOptions then
 * parses them over its current values, so missing or unusable entries leave a value as it was.
 * TDotNetOptionsInterface owns both option sets, runs each load or save over the two and tracks
 * which is current. Init must come before the methods that use the sets.
 */
#include "platform/host/DotNetOptions.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"

namespace host {

namespace {

// The position in these three tables is the integer kept in the options and written to the ini
// files. Reordering or inserting names would change the meaning of saved defaults; the MSBuild
// file stores the names themselves.
const char* const TargetTypeNames[] = {"WinExe", "Exe", "Library"};
const char* const DebugTypeNames[] = {"none", "full", "pdbonly"};
const char* const PlatformNames[] = {"AnyCPU", "x86", "x64", "Itanium"};

// Finds a name regardless of case and returns its index, or def when nothing matches. Passing the
// current value as def makes an unknown or empty text a no-op: "library" gives 2 for the target
// types, "Other" keeps the old type.
template <size_t N>
int IndexOfName(const char* const (&names)[N], const std::string& text, int def) {
  for (size_t i = 0; i < N; ++i)
    if (rtl::SameText(names[i], text)) return static_cast<int>(i);
  return def;
}

// The reverse of IndexOfName; an index outside the table gives an empty string instead of reading
// past its end.
template <size_t N>
std::string NameOf(const char* const (&names)[N], int index) {
  return index >= 0 && static_cast<size_t>(index) < N ? names[index] : "";
}

}  // namespace

// Turns a project file's path into a full one with forward slashes. An empty name stays empty, a
// rooted one is only normalized, and others are taken from the project's folder, not the current
// directory: "src\a.cs" in "/work/p.proj" gives "/work/src/a.cs".
std::string QualifyPath(const std::string& fileName, const std::string& projectFileName) {
  std::string n = rtl::StringReplace(fileName, "\\", "/", {rtl::rfReplaceAll});
  if (n.empty() || n[0] == '/') return n.empty() ? n : rtl::ExpandFileName(n);
  return rtl::ExpandFileName(rtl::ExtractFilePath(projectFileName) + n);
}

// Reading and writing both take the condition from here, so a saved property is looked up under
// the same text, spaces included. "Debug" gives " '$(Configuration)' == 'Debug' ".
std::string ConfigurationCondition(const std::string& configuration) {
  return " '$(Configuration)' == '" + configuration + "' ";
}

// ---- TMSBOptionList

std::string TMSBOptionList::Key(const std::string& name) { return rtl::LowerCase(name); }

TMSBOptionList::TMSBOptionList(IMSProjectFile& file, const std::string& configuration) {
  // Only the properties named here are fetched. A new option must be added to this list as well as
  // to ReadMSBOptions, or the read would always fall back to its default.
  static const char* const names[] = {
      "OutputType", "DebugSymbols", "DebugType", "Optimize", "TreatWarningsAsErrors", "DocumentationFile",
      "OutputPath", "FileAlignment", "NoStdLib", "DefineConstants", "BaseAddress", "ApplicationIcon",
      "StartupObject", "SignAssembly", "AssemblyOriginatorKeyFile", "DelaySign", "PlatformTarget",
      "WarningLevel", "AllowUnsafeBlocks", "CheckForOverflowUnderflow", "LangVersion"};
  std::string condition = ConfigurationCondition(configuration);
  for (const char* n : names) {
    std::string v = file.GetProperty(n, condition);
    // A value under the configuration's condition wins over an unconditional one. Empty counts as
    // absent in both places, so the name is left out and the getters return their default.
    if (v.empty()) v = file.GetProperty(n);
    if (!v.empty()) SetValue(n, v);
  }
}

std::string TMSBOptionList::GetString(const std::string& name, const std::string& def) const {
  auto it = FValues.find(Key(name));
  return it == FValues.end() ? def : it->second;
}

// Text that is no number gives def just as a missing entry does: " 512 " reads as 512, "abc" as
// def.
int TMSBOptionList::GetInteger(const std::string& name, int def) const {
  auto it = FValues.find(Key(name));
  if (it == FValues.end()) return def;
  return rtl::StrToIntDef(rtl::Trim(it->second), def);
}

// Accepts only True and False, in whatever case and with blanks around them; other text, such as
// "1", gives def.
bool TMSBOptionList::GetBool(const std::string& name, bool def) const {
  auto it = FValues.find(Key(name));
  if (it == FValues.end()) return def;
  std::string v = rtl::Trim(it->second);
  if (rtl::SameText(v, "True")) return true;
  if (rtl::SameText(v, "False")) return false;
  return def;
}

// ---- TDotNetOptions

TDotNetOptions::TDotNetOptions(ICustomProject* project) : FProject(project) {}

// Each generated setter stores the value and then calls OptionsChanged, even if the value is the
// same. The read methods and Assign write the fields directly and so skip that call.
#define HOST_OPTION_SETTER(Name, Type)   \
  void TDotNetOptions::Set##Name(Type value) { \
    Name = value;                        \
    OptionsChanged();                    \
  }
HOST_OPTION_SETTER(TargetType, int)
HOST_OPTION_SETTER(DebugInformation, int)
HOST_OPTION_SETTER(DebugType, int)
HOST_OPTION_SETTER(Optimization, bool)
HOST_OPTION_SETTER(WarningsAsErrors, bool)
HOST_OPTION_SETTER(DocFile, const std::string&)
HOST_OPTION_SETTER(OutputDir, const std::string&)
HOST_OPTION_SETTER(FileAlignment, int)
HOST_OPTION_SETTER(NoStdLib, bool)
HOST_OPTION_SETTER(Defines, const std::string&)
HOST_OPTION_SETTER(BaseAddress, uint32_t)
HOST_OPTION_SETTER(Win32Icon, const std::string&)
HOST_OPTION_SETTER(MainClass, const std::string&)
HOST_OPTION_SETTER(Signing, bool)
HOST_OPTION_SETTER(KeyFile, const std::string&)
HOST_OPTION_SETTER(DelaySign, bool)
HOST_OPTION_SETTER(PlatformTarget, int)
#undef HOST_OPTION_SETTER

std::string TDotNetOptions::GetOptionValue(const std::string&) { return ""; }

// Each current value is passed as the default, so the result depends on what the object held
// before: reading a second file over it keeps whatever that file does not mention.
void TDotNetOptions::ReadMSBOptions(const TMSBOptionList& l) {
  TargetType = IndexOfName(TargetTypeNames, l.GetString("OutputType", ""), TargetType);
  // Collapses the integer to 0 or 1, since the project file knows only a boolean; a former value
  // of 2 becomes 1 even when the property is missing.
  DebugInformation = l.GetBool("DebugSymbols", DebugInformation != 0) ? 1 : 0;
  DebugType = IndexOfName(DebugTypeNames, l.GetString("DebugType", ""), DebugType);
  Optimization = l.GetBool("Optimize", Optimization);
  WarningsAsErrors = l.GetBool("TreatWarningsAsErrors", WarningsAsErrors);
  DocFile = l.GetString("DocumentationFile", DocFile);
  OutputDir = l.GetString("OutputPath", OutputDir);
  FileAlignment = l.GetInteger("FileAlignment", FileAlignment);
  NoStdLib = l.GetBool("NoStdLib", NoStdLib);
  Defines = l.GetString("DefineConstants", Defines);
  std::string base = l.GetString("BaseAddress", "");
  int64_t address = 0;
  // Parsed as 64 bits so that the range can be checked before narrowing. "4194304" is taken, while
  // "-1" and "4294967296" leave the old address instead of wrapping.
  if (!base.empty() && rtl::TryStrToInt64(rtl::Trim(base), address) && address >= 0 && address <= UINT32_MAX)
    BaseAddress = static_cast<uint32_t>(address);
  Win32Icon = l.GetString("ApplicationIcon", Win32Icon);
  MainClass = l.GetString("StartupObject", MainClass);
  Signing = l.GetBool("SignAssembly", Signing);
  KeyFile = l.GetString("AssemblyOriginatorKeyFile", KeyFile);
  DelaySign = l.GetBool("DelaySign", DelaySign);
  PlatformTarget = IndexOfName(PlatformNames, l.GetString("PlatformTarget", ""), PlatformTarget);
}

void TDotNetOptions::SetBoolProperty(IMSProjectFile& file, const std::string& name, bool value,
                                     const std::string& configuration) {
  std::string c = ConfigurationCondition(configuration);
  file.SetProperty(name, value ? "True" : "False", {}, c);
}

// Writes each property under the configuration's condition, which keeps the debug and release
// values apart in one file. An enumeration value outside its table is written as empty text, which
// TMSBOptionList later treats as absent.
void TDotNetOptions::WriteMSBOptions(IMSProjectFile& file, const std::string& configuration) {
  std::string c = ConfigurationCondition(configuration);
  auto set = [&](const char* name, const std::string& value) { file.SetProperty(name, value, {}, c); };
  set("OutputType", NameOf(TargetTypeNames, TargetType));
  SetBoolProperty(file, "DebugSymbols", DebugInformation != 0, configuration);
  set("DebugType", NameOf(DebugTypeNames, DebugType));
  SetBoolProperty(file, "Optimize", Optimization, configuration);
  SetBoolProperty(file, "TreatWarningsAsErrors", WarningsAsErrors, configuration);
  set("DocumentationFile", DocFile);
  set("OutputPath", OutputDir);
  set("FileAlignment", std::to_string(FileAlignment));
  SetBoolProperty(file, "NoStdLib", NoStdLib, configuration);
  set("DefineConstants", Defines);
  set("BaseAddress", std::to_string(BaseAddress));
  set("ApplicationIcon", Win32Icon);
  set("StartupObject", MainClass);
  SetBoolProperty(file, "SignAssembly", Signing, configuration);
  set("AssemblyOriginatorKeyFile", KeyFile);
  SetBoolProperty(file, "DelaySign", DelaySign, configuration);
  set("PlatformTarget", NameOf(PlatformNames, PlatformTarget));
}

// Uses the ini file's own key names and stores enumerations as numbers, unlike the MSBuild form.
// Those numbers are not checked against the name tables here.
void TDotNetOptions::ReadOptions(rtl::TCustomIniFile& ini) {
  const char* s = OptionsSection;
  TargetType = ini.ReadInteger(s, "TargetType", TargetType);
  DebugInformation = ini.ReadInteger(s, "DebugInformation", DebugInformation);
  DebugType = ini.ReadInteger(s, "DebugType", DebugType);
  Optimization = ini.ReadBool(s, "Optimization", Optimization);
  WarningsAsErrors = ini.ReadBool(s, "WarningsAsErrors", WarningsAsErrors);
  DocFile = ini.ReadString(s, "DocFile", DocFile);
  OutputDir = ini.ReadString(s, "OutputDir", OutputDir);
  FileAlignment = ini.ReadInteger(s, "FileAlignment", FileAlignment);
  NoStdLib = ini.ReadBool(s, "NoStdLib", NoStdLib);
  Defines = ini.ReadString(s, "Defines", Defines);
  int64_t address = 0;
  if (rtl::TryStrToInt64(ini.ReadString(s, "BaseAddress", ""), address) && address >= 0 && address <= UINT32_MAX)
    BaseAddress = static_cast<uint32_t>(address);
  Win32Icon = ini.ReadString(s, "Win32Icon", Win32Icon);
  MainClass = ini.ReadString(s, "MainClass", MainClass);
  Signing = ini.ReadBool(s, "Signing", Signing);
  KeyFile = ini.ReadString(s, "KeyFile", KeyFile);
  DelaySign = ini.ReadBool(s, "DelaySign", DelaySign);
  PlatformTarget = ini.ReadInteger(s, "PlatformTarget", PlatformTarget);
}

void TDotNetOptions::WriteOptions(rtl::TCustomIniFile& ini) {
  const char* s = OptionsSection;
  ini.WriteInteger(s, "TargetType", TargetType);
  ini.WriteInteger(s, "DebugInformation", DebugInformation);
  ini.WriteInteger(s, "DebugType", DebugType);
  ini.WriteBool(s, "Optimization", Optimization);
  ini.WriteBool(s, "WarningsAsErrors", WarningsAsErrors);
  ini.WriteString(s, "DocFile", DocFile);
  ini.WriteString(s, "OutputDir", OutputDir);
  ini.WriteInteger(s, "FileAlignment", FileAlignment);
  ini.WriteBool(s, "NoStdLib", NoStdLib);
  ini.WriteString(s, "Defines", Defines);
  // Written as text because a uint32_t can exceed a signed 32-bit integer, for example 2147483648;
  // ReadOptions parses it back through 64 bits.
  ini.WriteString(s, "BaseAddress", std::to_string(BaseAddress));
  ini.WriteString(s, "Win32Icon", Win32Icon);
  ini.WriteString(s, "MainClass", MainClass);
  ini.WriteBool(s, "Signing", Signing);
  ini.WriteString(s, "KeyFile", KeyFile);
  ini.WriteBool(s, "DelaySign", DelaySign);
  ini.WriteInteger(s, "PlatformTarget", PlatformTarget);
}

// Copies ConfigurationName too, so the target afterwards reads and writes under the source's
// configuration. FProject and Changed are left alone. A new option field has to be added here by
// hand.
void TDotNetOptions::Assign(const TDotNetOptions& o) {
  ConfigurationName = o.ConfigurationName;
  TargetType = o.TargetType;
  DebugInformation = o.DebugInformation;
  DebugType = o.DebugType;
  Optimization = o.Optimization;
  WarningsAsErrors = o.WarningsAsErrors;
  DocFile = o.DocFile;
  OutputDir = o.OutputDir;
  FileAlignment = o.FileAlignment;
  NoStdLib = o.NoStdLib;
  Defines = o.Defines;
  BaseAddress = o.BaseAddress;
  Win32Icon = o.Win32Icon;
  MainClass = o.MainClass;
  Signing = o.Signing;
  KeyFile = o.KeyFile;
  DelaySign = o.DelaySign;
  PlatformTarget = o.PlatformTarget;
}

// ---- TDotNetOptionsInterface

TDotNetOptionsInterface::TDotNetOptionsInterface(ICustomProject* project, std::string personality)
    : Personality(std::move(personality)), FProject(project) {}

// Creates both sets and names them; the names later select the MSBuild condition and the defaults
// file. Changed is cleared last, so new sets start out unmodified.
void TDotNetOptionsInterface::Init() {
  FDebug = CreateDebugOptions();
  FDebug->ConfigurationName = DebugConfiguration;
  FRelease = CreateReleaseOptions();
  FRelease->ConfigurationName = ReleaseConfiguration;
  FDebug->Changed = FRelease->Changed = false;
}

TDotNetOptions* TDotNetOptionsInterface::GetOptions(const std::string& configuration) const {
  if (rtl::SameText(configuration, DebugConfiguration)) return FDebug.get();
  if (rtl::SameText(configuration, ReleaseConfiguration)) return FRelease.get();
  return nullptr;
}

// Falls back to the debug set when FCurrent names neither configuration, so after Init callers can
// use the result without a null test.
TDotNetOptions* TDotNetOptionsInterface::CurrentOptions() const {
  TDotNetOptions* o = GetOptions(FCurrent);
  return o ? o : FDebug.get();
}

// Stores the set's own spelling of the name, not the caller's; an unknown name leaves the current
// configuration as it was.
void TDotNetOptionsInterface::SetCurrentConfiguration(const std::string& name) {
  if (GetOptions(name)) FCurrent = GetOptions(name)->ConfigurationName;
}

void TDotNetOptionsInterface::ReadMSBuildFile(IMSProjectFile& file) {
  for (TDotNetOptions* o : {FDebug.get(), FRelease.get()}) {
    o->ReadMSBOptions(TMSBOptionList(file, o->ConfigurationName));
    // Values just loaded match the file, so they do not count as a change by the user.
    o->Changed = false;
  }
  std::string current = rtl::Trim(file.GetProperty("Configuration"));
  if (GetOptions(current)) SetCurrentConfiguration(current);
}

// The current configuration is written without a condition, where ReadMSBuildFile looks for it;
// the options follow under their own conditions. Changed is not reset here.
void TDotNetOptionsInterface::WriteMSBuildFile(IMSProjectFile& file) {
  file.SetProperty("Configuration", CurrentOptions()->ConfigurationName);
  for (TDotNetOptions* o : {FDebug.get(), FRelease.get()}) o->WriteMSBOptions(file, o->ConfigurationName);
}

// Gives one file per personality and configuration: "Net" and "Debug" make "Net.Debug.ini" in the
// settings folder.
std::string TDotNetOptionsInterface::DefaultsFileName(const std::string& configuration) const {
  return rtl::IncludeTrailingPathDelimiter(rtl::SettingsFolder()) + Personality + "." + configuration + ".ini";
}

void TDotNetOptionsInterface::LoadDefaults() {
  for (TDotNetOptions* o : {FDebug.get(), FRelease.get()}) {
    std::string name = DefaultsFileName(o->ConfigurationName);
    // A configuration without saved defaults keeps its present values and its Changed flag; the
    // other one is still loaded.
    if (!rtl::FileExists(name)) continue;
    rtl::TMemIniFile ini(name);
    o->ReadOptions(ini);
    o->Changed = false;
  }
}

void TDotNetOptionsInterface::SaveAsDefault() {
  for (TDotNetOptions* o : {FDebug.get(), FRelease.get()}) {
    rtl::TMemIniFile ini(DefaultsFileName(o->ConfigurationName));
    o->WriteOptions(ini);
    // TMemIniFile keeps writes in memory, so without this call nothing would reach the disk.
    ini.UpdateFile();
  }
}

// The output file comes from the project, if it supports the group project interface; with no
// project or no such interface the name is empty.
std::string TDotNetOptionsInterface::GetTargetName() {
  com::IPtr<ICustomProjectGroupProject> files;
  if (FProject && com::Supports(FProject, files)) return files->GetOutputFile();
  return "";
}

std::string TDotNetOptionsInterface::GetCompilerSwitches() { return CurrentOptions()->GetOptionsString(); }

// Asks the current option set first and the project's general options only when that answer is
// empty. An option deliberately set to empty therefore also falls through to the project.
std::string TDotNetOptionsInterface::GetOptionValue(const std::string& name) {
  std::string v = CurrentOptions()->GetOptionValue(name);
  if (v.empty() && FProject && FProject->GetProjectOptions()) v = FProject->GetProjectOptions()->GetValue(name);
  return v;
}

}  // namespace host
