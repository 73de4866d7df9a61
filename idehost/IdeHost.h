// The host program: loads the packages, performs the gestures, unloads.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>
#include "idehost/IdeHostOptions.h"
#include "platform/host/PackageLoader.h"

namespace idehost {

// A gesture or a load that cannot be done; one line for standard error.
class EHostError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

class TIdeHost {
public:
  TIdeHost(std::ostream& out, std::ostream& err);
  // The whole program; answers the exit status.
  int Run(const std::vector<std::string>& args);

  // The steps of Run, for tests and later gestures.
  // Loads and registers the packages, then raises the main-form-created event.
  void LoadPackages(const TIdeHostOptions& options);
  void PerformGestures(const TIdeHostOptions& options);
  // Raises the main-form-destroyed event (when created was raised), then
  // unloads the packages.
  void UnloadPackages();

  host::TPackageLoader& Loader() { return FLoader; }
  std::ostream& Out() { return FOut; }
  // One "idehost: warning: ..." line on standard error; the run still succeeds.
  void Warn(const std::string& text);

private:
  std::ostream& FOut;
  std::ostream& FErr;
  host::TPackageLoader FLoader;
  bool FMainFormCreated = false;
};

// <folder of the executable>/../packages.
std::string DefaultPackagesFolder();
// The file to load for a --package value: the value itself when that file
// exists; otherwise, for a bare name, the folder's <name>, <name>.so or
// lib<name>.so. Raises EHostError when none exists.
std::string ResolvePackageFile(const std::string& value, const std::string& folder);

}  // namespace idehost
