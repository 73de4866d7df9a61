// Compiles generated Pascal units with Free Pascal against the stub runtime
// units (testsupport/stubs/pascal; unit only, no linking).
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/CompileCheck.h"
#include "testsupport/RunProgram.h"

namespace paswtest {

using testsupport::FindFpc;

// Runs a program without a shell in `workDir`; its merged output lands in
// `output`. Answers the exit code, -1 when it could not run.
inline int RunProgram(const std::vector<std::string>& argv, const std::string& workDir, std::string& output) {
  testsupport::TRunOptions opts;
  opts.WorkDir = workDir;
  opts.MergeErr = true;
  testsupport::TRunResult r = testsupport::RunProgram(argv, opts);
  output = std::move(r.Out);
  return r.Started ? r.Status : -1;
}

// A fresh folder for one compile run under the build folder.
inline std::filesystem::path CompileFolder(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(SUITE_BINARY_DIR) / "paswriter-fpc" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Writes `text` as <unitName>.pas and compiles it. True when fpc accepts it;
// `log` holds the compiler's output.
inline bool CompilePascalUnit(const std::string& fpc, const std::string& unitName, const std::string& text,
                              const std::string& testName, std::string& log) {
  std::filesystem::path dir = CompileFolder(testName);
  std::filesystem::path src = dir / (unitName + ".pas");
  {
    std::ofstream out(src, std::ios::binary);
    out << text;
  }
  std::string stubs = testsupport::StubFolder("pascal");
  int rc = RunProgram({fpc, "-Mdelphi", "-vew", "-Fu" + stubs, "-FU" + dir.string(), src.string()}, dir.string(), log);
  return rc == 0;
}

// Builds a program that uses the unit, runs it and answers its output in
// `output` (the compiler's messages when it does not build). True when it ran.
inline bool RunPascalProgram(const std::string& fpc, const std::string& unitName, const std::string& unitText,
                             const std::string& programText, const std::string& testName, std::string& output) {
  std::filesystem::path dir = CompileFolder(testName);
  {
    std::ofstream(dir / (unitName + ".pas"), std::ios::binary) << unitText;
    std::ofstream(dir / "recorder.pas", std::ios::binary) << programText;
  }
  std::string stubs = testsupport::StubFolder("pascal");
  std::string log;
  int rc = RunProgram({fpc, "-Mdelphi", "-Fu" + stubs, "-Fu" + dir.string(), "-FU" + dir.string(), "-FE" + dir.string(),
                       (dir / "recorder.pas").string()},
                      dir.string(), log);
  if (rc != 0) {
    output = log;
    return false;
  }
  return RunProgram({(dir / "recorder").string()}, dir.string(), output) == 0;
}

// The stub runtime's Show: characters below 32, above 126 and "\\" as \\xNN.
inline std::string PascalShow(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (c < 32 || c > 126 || c == '\\') {
      r += "\\x";
      r += hex[c >> 4];
      r += hex[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

}  // namespace paswtest
