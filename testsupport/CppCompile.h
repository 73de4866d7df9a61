// The one C++ compile check of generated source: g++ over the files against
// the stub runtime in testsupport/stubs/cpp, after a textual lowering of the
// dialect's property declarations; and a run of a proxy against the
// recording runtime.
#pragma once
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/CompileCheck.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace testsupport {

namespace detail {

inline std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

inline bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

inline std::string LowerProperty(const std::string& indent, const std::string& type, const std::string& name,
                          const std::string& items) {
  std::string index, read, write, stored;
  std::stringstream ss(items);
  std::string item;
  while (std::getline(ss, item, ',')) {
    size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(item.substr(0, eq));
    std::string val = Trim(item.substr(eq + 1));
    if (key == "index") index = val;
    else if (key == "read") read = val;
    else if (key == "write") write = val;
    else if (key == "stored") stored = val;
  }
  std::string body = type + " __v = ";
  if (StartsWith(read, "Get"))
    body += read + "(" + index + ")";
  else
    body += read;
  body += "; ";
  if (!write.empty()) {
    if (StartsWith(write, "Set"))
      body += write + "(" + (index.empty() ? "" : index + ", ") + "__v); ";
    else
      body += write + " = __v; ";
  }
  if (!stored.empty()) body += "(void)" + stored + "(" + index + "); ";
  body += "(void)__v;";
  return indent + "void __prop_check_" + name + "() { " + body + " }";
}

}  // namespace detail

// Rewrites every "__property T N = { ... };" line into a member function that
// reads, writes and tests the property through the names it lists, so g++
// still checks that those members exist with matching signatures.
inline std::string LowerDialect(const std::string& text) {
  static const std::regex prop(R"(^(\s*)__property\s+(.+?)\s+(\w+)\s*=\s*\{(.*)\}\s*;\s*$)");
  std::string out;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    std::smatch m;
    if (line.find("__property") != std::string::npos && std::regex_match(line, m, prop))
      line = detail::LowerProperty(m[1], m[2], m[3], m[4]);
    out += line;
    out += cr ? "\r\n" : "\n";
  }
  return out;
}

namespace detail {
inline TRunResult RunCxx(const std::vector<std::string>& argv, const std::string& workDir = {}) {
  TRunOptions opts;
  opts.WorkDir = workDir;
  opts.MergeErr = true;
  return RunProgram(argv, opts);
}

}  // namespace detail

// True when g++ can be started.
inline bool HaveCxx() {
  static const bool have = detail::RunCxx({"g++", "--version"}).Status == 0;
  return have;
}

// g++ -fsyntax-only over `source` in `dir` (found headers there and in the
// stubs), with the extra flags; the merged output in Out.
inline TRunResult CheckCppSyntax(const std::filesystem::path& dir, const std::filesystem::path& source,
                                 const std::vector<std::string>& flags = {}) {
  std::vector<std::string> argv = {"g++", "-std=c++17", "-fsyntax-only"};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.insert(argv.end(), {"-I", StubFolder("cpp"), "-I", dir.string(), source.string()});
  return detail::RunCxx(argv, dir.string());
}

// Writes "<unit>.h" and "<unit>.cpp" (lowered) into a fresh folder and
// syntax-checks the source.
inline TRunResult CompileProxy(const std::string& unitName, const std::string& header, const std::string& source) {
  const TTempFolder tmp("cppcheck");
  const std::filesystem::path dir = tmp.Path();
  std::ofstream(dir / (unitName + ".h"), std::ios::binary) << LowerDialect(header);
  std::ofstream(dir / (unitName + ".cpp"), std::ios::binary) << LowerDialect(source);
  return CheckCppSyntax(dir, dir / (unitName + ".cpp"),
                        {"-Wall", "-Wno-unknown-pragmas", "-Wno-unused-function"});
}

// Builds the lowered proxy into a program whose main runs MainBody (with the
// proxy's source included, so its static registration routine is reachable)
// against the recording runtime, runs it, and returns what it printed.
inline TRunResult RunProxy(const std::string& unitName, const std::string& header, const std::string& source,
                           const std::string& mainBody) {
  const TTempFolder tmp("cppcheck");
  const std::filesystem::path dir = tmp.Path();
  const std::string stubs = StubFolder("cpp");
  std::ofstream(dir / (unitName + ".h"), std::ios::binary) << LowerDialect(header);
  std::ofstream(dir / (unitName + ".cpp"), std::ios::binary) << LowerDialect(source);
  std::ofstream(dir / "main.cpp", std::ios::binary)
      << "#include \"" << unitName << ".cpp\"\nint main() {\n" << mainBody << "\n  return 0;\n}\n";
  const std::string exe = (dir / "proxy").string();
  TRunResult r = detail::RunCxx({"g++", "-std=c++17", "-w", "-I", stubs, "-I", dir.string(),
                                 (dir / "main.cpp").string(), stubs + "/Recorder.cpp", "-o", exe});
  if (r.Status == 0) r = detail::RunCxx({exe});
  return r;
}

}  // namespace testsupport
