/*
 * Turns the options of a Visual Basic configuration into compiler switches and carries the warning
 * switch through both stores, the project file and the ini file. Each read, write and assign
 * handles Warning here and leaves the other options to the base class. The options object makes
 * the Debug and Release sets, whose constructors put their own defaults on top of the shared ones.
 */
#include "basiclang/VBOptions.h"
#include "basiclang/VBConst.h"
#include "dotnetlang/LangOptions.h"

namespace basiclang {

TVBOptions::TVBOptions(host::ICustomProject* project) : TDotNetOptions(project) { SetWarning(true); }

// The reads and Assign below set the field directly, without this OptionsChanged call.
void TVBOptions::SetWarning(bool value) {
  Warning = value;
  OptionsChanged();
}

// The inherited switches come first; Warning true then adds /nowarn- and false adds /nowarn+.
std::string TVBOptions::GetOptionsString() {
  return dotnetlang::InheritedSwitches(*this, dotnetlang::BasicDefines) + (Warning ? " /nowarn-" : " /nowarn+");
}

void TVBOptions::ReadMSBOptions(const host::TMSBOptionList& list) {
  // A project without the property gets warnings on, the same default as the ini form.
  Warning = list.GetBool("WarningLevel", true);
  TDotNetOptions::ReadMSBOptions(list);
}

void TVBOptions::WriteMSBOptions(host::IMSProjectFile& file, const std::string& configuration) {
  SetBoolProperty(file, "WarningLevel", Warning, configuration);
  TDotNetOptions::WriteMSBOptions(file, configuration);
}

void TVBOptions::ReadOptions(rtl::TCustomIniFile& ini) {
  Warning = ini.ReadBool(host::OptionsSection, "Warning", true);
  TDotNetOptions::ReadOptions(ini);
}

void TVBOptions::WriteOptions(rtl::TCustomIniFile& ini) {
  ini.WriteBool(host::OptionsSection, "Warning", Warning);
  TDotNetOptions::WriteOptions(ini);
}

void TVBOptions::Assign(const host::TDotNetOptions& source) {
  TDotNetOptions::Assign(source);
  // A source of another option class has no Warning, so the present value stays.
  if (auto* o = dynamic_cast<const TVBOptions*>(&source)) Warning = o->Warning;
}

TVBReleaseOptions::TVBReleaseOptions(host::ICustomProject* project) : TVBOptions(project) {
  SetDebugInformation(0);
  SetDebugType(2);
  SetOptimization(true);
  SetDefines("TRACE=True");
  SetOutputDir("bin\\Release");
}

TVBDebugOptions::TVBDebugOptions(host::ICustomProject* project) : TVBOptions(project) {
  SetDefines("TRACE=True,DEBUG=True");
  SetPlatformTarget(1);
}

// ---- the options object

TVBOptionsInterface::TVBOptionsInterface(host::ICustomProject* project, const std::string& personality)
    : TDotNetOptionsInterface(project, personality.empty() ? VBPersonality : personality) {}

com::IPtr<TVBOptionsInterface> TVBOptionsInterface::Create(host::ICustomProject* project,
                                                           const std::string& personality) {
  com::IPtr<TVBOptionsInterface> o(new TVBOptionsInterface(project, personality));
  // Init waits until construction is over: virtual calls from a base constructor would not reach
  // the overrides of this class.
  o->Init();
  if (!project) o->LoadDefaults();
  return o;
}

std::unique_ptr<host::TDotNetOptions> TVBOptionsInterface::CreateDebugOptions() {
  return std::make_unique<TVBDebugOptions>(Project());
}

std::unique_ptr<host::TDotNetOptions> TVBOptionsInterface::CreateReleaseOptions() {
  return std::make_unique<TVBReleaseOptions>(Project());
}

bool TVBOptionsInterface::Edit() { return false; }
bool TVBOptionsInterface::EditDebugParamOptions() { return false; }
bool TVBOptionsInterface::InternalEdit(int, const std::vector<int>&) { return false; }

}  // namespace basiclang
