// Compile checks of generated C++ proxies with g++ against the stub runtime,
// and the lowering helpers they use.
#include "CppWriterCompile.h"

#include <gtest/gtest.h>
#include "testsupport/CompileCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace cppcheck {

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

std::string LowerProperty(const std::string& indent, const std::string& type, const std::string& name,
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

}  // namespace

std::string LowerDialect(const std::string& text) {
  static const std::regex prop(R"(^(\s*)__property\s+(.+?)\s+(\w+)\s*=\s*\{(.*)\}\s*;\s*$)");
  std::string out;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    std::smatch m;
    if (line.find("__property") != std::string::npos && std::regex_match(line, m, prop))
      line = LowerProperty(m[1], m[2], m[3], m[4]);
    out += line;
    out += cr ? "\r\n" : "\n";
  }
  return out;
}

static TRunResult Run(const std::vector<std::string>& argv) {
  testsupport::TRunOptions opts;
  opts.MergeErr = true;
  return testsupport::RunProgram(argv, opts);
}

bool HaveCompiler() {
  static const bool have = Run({"g++", "--version"}).Status == 0;
  return have;
}

TRunResult CompileProxy(const std::string& unitName, const std::string& header, const std::string& source) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "cppcheck-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  fs::path dir(tmpl);
  std::ofstream(dir / (unitName + ".h"), std::ios::binary) << LowerDialect(header);
  std::ofstream(dir / (unitName + ".cpp"), std::ios::binary) << LowerDialect(source);
  TRunResult r = Run({"g++", "-std=c++17", "-fsyntax-only", "-Wall", "-Wno-unknown-pragmas",
                             "-Wno-unused-function", "-I", testsupport::StubFolder("cpp"), "-I",
                             dir.string(), (dir / (unitName + ".cpp")).string()});
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

TRunResult RunProxy(const std::string& unitName, const std::string& header, const std::string& source,
                    const std::string& mainBody) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "cppcheck-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  fs::path dir(tmpl);
  const std::string stubs = testsupport::StubFolder("cpp");
  std::ofstream(dir / (unitName + ".h"), std::ios::binary) << LowerDialect(header);
  std::ofstream(dir / (unitName + ".cpp"), std::ios::binary) << LowerDialect(source);
  std::ofstream(dir / "main.cpp", std::ios::binary)
      << "#include \"" << unitName << ".cpp\"\nint main() {\n" << mainBody << "\n  return 0;\n}\n";
  const std::string exe = (dir / "proxy").string();
  TRunResult r = Run({"g++", "-std=c++17", "-w", "-I", stubs, "-I", dir.string(), (dir / "main.cpp").string(),
                             stubs + "/Recorder.cpp", "-o", exe});
  if (r.Status == 0) r = Run({exe});
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace cppcheck

using cppcheck::LowerDialect;

TEST(CppWriterLowering, PropertyForms) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  __property UnicodeString     Name = { read=FName, write=FName };",
       "  void __prop_check_Name() { UnicodeString __v = FName; FName = __v; (void)__v; }"},
      {"  __property double          Price = { index=(IS_OPTN), read=FPrice, write=SetPrice, stored = "
       "Price_Specified };",
       "  void __prop_check_Price() { double __v = FPrice; SetPrice((IS_OPTN), __v); (void)Price_Specified((IS_OPTN)); "
       "(void)__v; }"},
      {"  __property Quote*     Item = { read=FItem, write=SetItem };",
       "  void __prop_check_Item() { Quote* __v = FItem; SetItem(__v); (void)__v; }"},
      {"  __property int Len = { read=GetLength, write=SetLength };",
       "  void __prop_check_Len() { int __v = GetLength(); SetLength(__v); (void)__v; }"},
      {"  __property Color __propType = { read=__instanceType };",
       "  void __prop_check___propType() { Color __v = __instanceType; (void)__v; }"},
  };
  for (const auto& c : cases) EXPECT_EQ(LowerDialect(std::string(c.in) + "\r\n"), std::string(c.out) + "\r\n") << c.in;
}

TEST(CppWriterLowering, LeavesOtherLinesAlone) {
  const std::string text = "class A {\r\n  int __propertyLike;\r\n};\n";
  EXPECT_EQ(LowerDialect(text), text);
}
