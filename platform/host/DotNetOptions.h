// The compiler options of a .NET project as the host keeps them for the
// language personalities: one option set per configuration (TDotNetOptions,
// which a personality derives from to add its own options and build its
// compiler's switches), and the project's options object holding the sets
// (TDotNetOptionsInterface), which answers the host's option questions.
//
// Storage:
//   MSBuild project file  one property group per configuration, with the
//                         condition ConfigurationCondition(name) gives; the
//                         inherited options under the names below
//   ini file              section "Options", the same names
//
//   TargetType       OutputType                 "WinExe", "Exe", "Library"
//   DebugInformation DebugSymbols               boolean
//   DebugType        DebugType                  "none", "full", "pdbonly"
//   Optimization     Optimize                   boolean
//   WarningsAsErrors TreatWarningsAsErrors      boolean
//   DocFile          DocumentationFile
//   OutputDir        OutputPath
//   FileAlignment    FileAlignment              decimal
//   NoStdLib         NoStdLib                   boolean
//   Defines          DefineConstants
//   BaseAddress      BaseAddress                decimal
//   Win32Icon        ApplicationIcon
//   MainClass        StartupObject
//   Signing          SignAssembly               boolean
//   KeyFile          AssemblyOriginatorKeyFile
//   DelaySign        DelaySign                  boolean
//   PlatformTarget   PlatformTarget             "AnyCPU", "x86", "x64", "Itanium"
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/host/CustomProject.h"
#include "platform/host/MSProjectFile.h"
#include "platform/rtl/IniFiles.h"

namespace host {

inline constexpr const char* OptionsSection = "Options";
inline constexpr const char* DebugConfiguration = "Debug";
inline constexpr const char* ReleaseConfiguration = "Release";

// The file name made absolute against the project file's folder (either
// separator on input; a name with a folder from the root stays as it is).
std::string QualifyPath(const std::string& fileName, const std::string& projectFileName);

// The condition of a configuration's property group.
std::string ConfigurationCondition(const std::string& configuration);

// The properties of one configuration, as the option sets read them.
class TMSBOptionList {
public:
  TMSBOptionList() = default;
  // The configuration's properties of the file (unconditioned ones first,
  // the configuration's own over them).
  TMSBOptionList(IMSProjectFile& file, const std::string& configuration);
  void SetValue(const std::string& name, const std::string& value) { FValues[Key(name)] = value; }
  bool HasValue(const std::string& name) const { return FValues.count(Key(name)) != 0; }
  std::string GetString(const std::string& name, const std::string& def) const;
  // A value that is missing or no number gives the default.
  int GetInteger(const std::string& name, int def) const;
  // "True"/"False" without case; anything else gives the default.
  bool GetBool(const std::string& name, bool def) const;

private:
  static std::string Key(const std::string& name);
  std::map<std::string, std::string> FValues;
};

// One configuration's options.
class TDotNetOptions : public rtl::TObject {
public:
  // The project may be nil (the personality's default options).
  explicit TDotNetOptions(ICustomProject* project);

  ICustomProject* Project() const { return FProject; }
  std::string ConfigurationName;
  // Set by OptionsChanged; the options dialog clears it.
  bool Changed = false;

  // The inherited options.
  int TargetType = 0;        // 0 Windows program, 1 console program, 2 library
  int DebugInformation = 1;  // 0 none, 1 debug information
  int DebugType = 1;         // 0 none, 1 full, 2 pdbonly
  bool Optimization = false;
  bool WarningsAsErrors = false;
  std::string DocFile;
  std::string OutputDir = "bin\\Debug";
  int FileAlignment = 4096;
  bool NoStdLib = false;
  std::string Defines = "DEBUG;TRACE";
  uint32_t BaseAddress = 0x400000;
  std::string Win32Icon;
  std::string MainClass;
  bool Signing = false;
  std::string KeyFile;
  bool DelaySign = false;
  int PlatformTarget = 0;  // 0 anycpu, 1 x86, 2 x64, 3 Itanium

  void SetTargetType(int value);
  void SetDebugInformation(int value);
  void SetDebugType(int value);
  void SetOptimization(bool value);
  void SetWarningsAsErrors(bool value);
  void SetDocFile(const std::string& value);
  void SetOutputDir(const std::string& value);
  void SetFileAlignment(int value);
  void SetNoStdLib(bool value);
  void SetDefines(const std::string& value);
  void SetBaseAddress(uint32_t value);
  void SetWin32Icon(const std::string& value);
  void SetMainClass(const std::string& value);
  void SetSigning(bool value);
  void SetKeyFile(const std::string& value);
  void SetDelaySign(bool value);
  void SetPlatformTarget(int value);
  virtual void OptionsChanged() { Changed = true; }

  // The compiler's switches; the language's option set builds them.
  virtual std::string GetOptionsString() { return ""; }
  // A named option value the build asks for ("BuildInOutput"); "" when the
  // set has no such option.
  virtual std::string GetOptionValue(const std::string& name);

  virtual void ReadMSBOptions(const TMSBOptionList& list);
  virtual void WriteMSBOptions(IMSProjectFile& file, const std::string& configuration);
  virtual void ReadOptions(rtl::TCustomIniFile& ini);
  virtual void WriteOptions(rtl::TCustomIniFile& ini);
  // Copies every option of another set of the same class.
  virtual void Assign(const TDotNetOptions& source);

protected:
  // A property written as "True" or "False".
  static void SetBoolProperty(IMSProjectFile& file, const std::string& name, bool value,
                              const std::string& configuration);

private:
  ICustomProject* FProject;
};

// The options questions the build asks a project's options object.
struct ICompilerSwitchSource : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{2F14BC90-9BDB-4061-AF6D-5AE305799E8B}");
  // The switch text of the current option set.
  virtual std::string GetCompilerSwitches() = 0;
  // A named value: an option of the current set, else a project option.
  virtual std::string GetOptionValue(const std::string& name) = 0;
};

// The project's options object as the host sees it.
struct ICustomProjectOptions : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6A1F0C3E-2B7D-4E59-8C14-9D3B5E0A7F21}");
  // The program or library the project builds (full name; "" without a project).
  virtual std::string GetTargetName() = 0;
  virtual std::string GetCurrentConfiguration() = 0;
  virtual void SetCurrentConfiguration(const std::string& name) = 0;
  // Opens the project options dialog; false when it was cancelled.
  virtual bool Edit() = 0;
};

// A project that keeps its options in an options object.
struct IDotNetOptionsProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6A1F0C3E-2B7D-4E59-8C14-9D3B5E0A7F22}");
  virtual com::IPtr<com::IInterface> GetOptionsObject() = 0;
};

class TDotNetOptionsInterface : public com::TInterfaced<ICustomProjectOptions, ICompilerSwitchSource> {
public:
  // The project may be nil: the personality's default options. The sets are
  // made by Init, after construction, since their classes are the language's.
  TDotNetOptionsInterface(ICustomProject* project, std::string personality);
  void Init();

  ICustomProject* Project() const { return FProject; }
  const std::string Personality;

  TDotNetOptions* DebugOptions() const { return FDebug.get(); }
  TDotNetOptions* ReleaseOptions() const { return FRelease.get(); }
  // The set of a configuration name (SameText), or nullptr.
  TDotNetOptions* GetOptions(const std::string& configuration) const;
  TDotNetOptions* CurrentOptions() const;

  // Reads every configuration of the file, and which one is current
  // ("Configuration", default "Debug").
  void ReadMSBuildFile(IMSProjectFile& file);
  void WriteMSBuildFile(IMSProjectFile& file);
  // The default options: one ini file per configuration in the settings
  // folder ("<personality>.<configuration>.ini").
  std::string DefaultsFileName(const std::string& configuration) const;
  void LoadDefaults();
  void SaveAsDefault();

  // The host's option reflection: the project's options went into effect,
  // or are read again after a cancelled dialog (counted for tests).
  virtual void ReflectIDEOptions() { ++ReflectCount; }
  virtual void ReloadIDEOptions() { ++ReloadCount; }
  int ReflectCount = 0, ReloadCount = 0;

  // ICustomProjectOptions
  std::string GetTargetName() override;
  std::string GetCurrentConfiguration() override { return FCurrent; }
  void SetCurrentConfiguration(const std::string& name) override;
  bool Edit() override { return false; }
  // ICompilerSwitchSource
  std::string GetCompilerSwitches() override;
  std::string GetOptionValue(const std::string& name) override;

protected:
  virtual std::unique_ptr<TDotNetOptions> CreateDebugOptions() = 0;
  virtual std::unique_ptr<TDotNetOptions> CreateReleaseOptions() = 0;

private:
  ICustomProject* FProject;  // not held: the project owns its options object
  std::unique_ptr<TDotNetOptions> FDebug, FRelease;
  std::string FCurrent = DebugConfiguration;
};

}  // namespace host
