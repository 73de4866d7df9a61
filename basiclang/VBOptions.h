// The Visual Basic compiler options: the option set of a configuration with
// the compiler's warning switch beside the inherited options, the Release
// and Debug sets with their defaults, and the project's options object.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/host/DotNetOptions.h"

namespace basiclang {

class TVBOptions : public host::TDotNetOptions {
public:
  explicit TVBOptions(host::ICustomProject* project);

  bool Warning = true;  // show warnings
  void SetWarning(bool value);

  std::string GetOptionsString() override;
  void ReadMSBOptions(const host::TMSBOptionList& list) override;
  void WriteMSBOptions(host::IMSProjectFile& file, const std::string& configuration) override;
  void ReadOptions(rtl::TCustomIniFile& ini) override;
  void WriteOptions(rtl::TCustomIniFile& ini) override;
  void Assign(const host::TDotNetOptions& source) override;
};

class TVBReleaseOptions : public TVBOptions {
public:
  explicit TVBReleaseOptions(host::ICustomProject* project);
};

class TVBDebugOptions : public TVBOptions {
public:
  explicit TVBDebugOptions(host::ICustomProject* project);
};

class TVBOptionsInterface : public host::TDotNetOptionsInterface {
public:
  TVBOptionsInterface(host::ICustomProject* project, const std::string& personality);
  static com::IPtr<TVBOptionsInterface> Create(host::ICustomProject* project, const std::string& personality = {});

  bool Edit() override;
  bool EditDebugParamOptions();
  bool InternalEdit(int page, const std::vector<int>& pages);
  int LastPage = 0;

protected:
  std::unique_ptr<host::TDotNetOptions> CreateDebugOptions() override;
  std::unique_ptr<host::TDotNetOptions> CreateReleaseOptions() override;
};

}  // namespace basiclang
