// The C# compiler options: the option set of a configuration with the five
// options of the C# compiler beside the inherited ones, the Release and
// Debug sets with their defaults, and the project's options object that
// makes them and opens the project options dialog.
#pragma once
#include <memory>
#include <string>
#include "platform/host/DotNetOptions.h"

namespace sharplang {

enum TLanguageVersion : int { lvDefault = 0, lvISO1 = 1 };

class TCsOptions : public host::TDotNetOptions {
public:
  explicit TCsOptions(host::ICustomProject* project);

  int Warning = 4;  // 0 to 4
  bool Unsafe = false;
  bool Overflow = false;
  bool BuildInOutput = false;
  TLanguageVersion LanguageVersion = lvDefault;

  void SetWarning(int value);
  void SetUnsafe(bool value);
  void SetOverflow(bool value);
  void SetBuildInOutput(bool value);
  void SetLanguageVersion(TLanguageVersion value);

  std::string GetOptionsString() override;
  std::string GetOptionValue(const std::string& name) override;
  void ReadMSBOptions(const host::TMSBOptionList& list) override;
  void WriteMSBOptions(host::IMSProjectFile& file, const std::string& configuration) override;
  void ReadOptions(rtl::TCustomIniFile& ini) override;
  void WriteOptions(rtl::TCustomIniFile& ini) override;
  void Assign(const host::TDotNetOptions& source) override;
};

class TCsReleaseOptions : public TCsOptions {
public:
  explicit TCsReleaseOptions(host::ICustomProject* project);
};

class TCsDebugOptions : public TCsOptions {
public:
  explicit TCsDebugOptions(host::ICustomProject* project);
};

class TCsOptionsInterface : public host::TDotNetOptionsInterface {
public:
  // The project may be nil: the personality's defaults.
  TCsOptionsInterface(host::ICustomProject* project, const std::string& personality);
  static com::IPtr<TCsOptionsInterface> Create(host::ICustomProject* project, const std::string& personality = {});

  bool Edit() override;
  bool EditDebugParamOptions();
  // The project options dialog on the requested page, with the pages of
  // the set; true when it was closed with OK.
  bool InternalEdit(int page, const std::vector<int>& pages);
  // The page active when the dialog was last closed with OK.
  int LastPage = 0;

protected:
  std::unique_ptr<host::TDotNetOptions> CreateDebugOptions() override;
  std::unique_ptr<host::TDotNetOptions> CreateReleaseOptions() override;
};

}  // namespace sharplang
