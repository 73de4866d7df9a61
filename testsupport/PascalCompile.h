// The one Free Pascal compile check of generated units: each unit compiled
// against the stub runtime units (testsupport/stubs/pascal), no shell in
// between, no linking; and a run of a small program that uses a unit.
#pragma once
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/CompileCheck.h"
#include "testsupport/RunProgram.h"

namespace testsupport {

// A fresh folder <build>/<area>/<name> for one compile run.
inline std::filesystem::path CompileFolder(const std::string& area, const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(SUITE_BINARY_DIR) / area / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs a program in `workDir` with its merged output in `output`. Answers the
// exit code, -1 when it could not run.
inline int RunMerged(const std::vector<std::string>& argv, const std::string& workDir, std::string& output) {
  TRunOptions opts;
  opts.WorkDir = workDir;
  opts.MergeErr = true;
  TRunResult r = RunProgram(argv, opts);
  output = std::move(r.Out);
  return r.Started ? r.Status : -1;
}

using TPascalUnits = std::vector<std::pair<std::string, std::string>>;

struct TPascalCompile {
  std::string Area = "pascal-fpc";  // folder under the build folder
  bool DropResources = false;       // drop "{$R *.xxx}", as no form resource exists
};

// Writes the units (name -> text) into one fresh folder and compiles each
// with `fpc`. Answers "" when all compiled, else "<unit>:\n<log>" for each
// unit that did not.
inline std::string CompilePascalUnits(const std::string& fpc, const TPascalUnits& units, const std::string& testName,
                                      const TPascalCompile& how = {}) {
  const std::filesystem::path dir = CompileFolder(how.Area, testName);
  static const std::regex resource("\\{\\$R \\*\\.[A-Za-z]+\\}");
  for (const auto& [name, text] : units)
    std::ofstream(dir / (name + ".pas"), std::ios::binary) << (how.DropResources ? std::regex_replace(text, resource, "") : text);
  const std::string stubs = StubFolder("pascal");
  std::string all;
  for (const auto& [name, text] : units) {
    std::string log;
    if (RunMerged({fpc, "-Mdelphi", "-vew", "-Fu" + stubs, "-Fu" + dir.string(), "-FU" + dir.string(),
                   (dir / (name + ".pas")).string()},
                  dir.string(), log) != 0)
      all += name + ":\n" + log;
  }
  return all;
}

// One unit: true when fpc accepts it; `log` holds the compiler's output.
inline bool CompilePascalUnit(const std::string& fpc, const std::string& unitName, const std::string& text,
                              const std::string& testName, std::string& log) {
  log = CompilePascalUnits(fpc, {{unitName, text}}, testName, {"paswriter-fpc", false});
  if (log.empty()) return true;
  log.erase(0, unitName.size() + 2);  // the "<unit>:\n" prefix
  return false;
}

// Builds a program that uses the unit, runs it and answers its output in
// `output` (the compiler's messages when it does not build). True when it ran.
inline bool RunPascalProgram(const std::string& fpc, const std::string& unitName, const std::string& unitText,
                             const std::string& programText, const std::string& testName, std::string& output) {
  const std::filesystem::path dir = CompileFolder("paswriter-fpc", testName);
  std::ofstream(dir / (unitName + ".pas"), std::ios::binary) << unitText;
  std::ofstream(dir / "recorder.pas", std::ios::binary) << programText;
  const std::string stubs = StubFolder("pascal");
  std::string log;
  if (RunMerged({fpc, "-Mdelphi", "-Fu" + stubs, "-Fu" + dir.string(), "-FU" + dir.string(), "-FE" + dir.string(),
                 (dir / "recorder.pas").string()},
                dir.string(), log) != 0) {
    output = log;
    return false;
  }
  return RunMerged({(dir / "recorder").string()}, dir.string(), output) == 0;
}

}  // namespace testsupport

namespace testsupport {

// What CompilePascal answers when no Free Pascal is installed.
inline const std::string kNoFreePascal = "(no fpc)";

// Compiles wizard-made units with the installed compiler, their resource
// directives dropped. kNoFreePascal without a compiler.
inline std::string CompilePascal(const TPascalUnits& units, const std::string& testName,
                                 const std::string& area = "complus-fpc") {
  const std::string fpc = FindFpc();
  if (fpc.empty()) return kNoFreePascal;
  return CompilePascalUnits(fpc, units, testName, {area, true});
}

}  // namespace testsupport
