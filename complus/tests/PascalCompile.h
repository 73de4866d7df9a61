// Compiles generated Pascal units with Free Pascal against the suite's stub
// runtime units (testsupport/stubs/pascal), no shell in between.
#pragma once
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "testsupport/CompileCheck.h"
#include "testsupport/RunProgram.h"

namespace complustest {

inline const std::string kNoFreePascal = "(no fpc)";

// Units: name -> text. Each unit's resource directive is dropped, as no
// form resource exists for it. Answers "" when all compiled, kNoFreePascal
// without a compiler, else the compiler's output.
inline std::string CompilePascal(const std::vector<std::pair<std::string, std::string>>& units,
                                 const std::string& testName) {
  std::string fpc = testsupport::FindFpc();
  if (fpc.empty()) return kNoFreePascal;
  namespace fs = std::filesystem;
  fs::path dir = fs::path(SUITE_BINARY_DIR) / "complus-fpc" / testName;
  fs::remove_all(dir);
  fs::create_directories(dir);
  static const std::regex resource("\\{\\$R \\*\\.[A-Za-z]+\\}");
  for (auto& [name, text] : units) {
    std::ofstream out(dir / (name + ".pas"), std::ios::binary);
    out << std::regex_replace(text, resource, "");
  }
  std::string stubs = testsupport::StubFolder("pascal");
  std::string all;
  for (auto& [name, text] : units) {
    testsupport::TRunOptions opts;
    opts.WorkDir = dir.string();
    opts.MergeErr = true;
    testsupport::TRunResult r = testsupport::RunProgram(
        {fpc, "-Mdelphi", "-vew", "-Fu" + stubs, "-Fu" + dir.string(), "-FU" + dir.string(), (dir / (name + ".pas")).string()},
        opts);
    if (!r.Started || r.Status != 0) all += name + ":\n" + r.Out;
  }
  return all;
}

}  // namespace complustest
