#include "svcdesign/engine/WSDLImpTypeMap.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include "platform/host/HostServices.h"

namespace svcdesign {

std::vector<std::string> ExcludedFromRenameList;

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// The reserved-name file as read: per section (upper-cased name) its raw
// lines and its keys (upper-cased) with their values.
struct TSymFile {
  bool Loaded = false;
  struct Section {
    std::vector<std::string> Lines;
    std::map<std::string, std::string> Values;
  };
  std::map<std::string, Section> Sections;
};

TSymFile& SymFile() {
  static TSymFile f;
  return f;
}

// A file in `folder` named `name`, matched without regard to case when the
// exact spelling is absent. Empty when there is none.
std::string FindInFolder(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  std::filesystem::path exact = folder / name;
  if (std::filesystem::is_regular_file(exact, ec)) return exact.string();
  std::string want = Upper(name);
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (Upper(it->path().filename().string()) == want && it->is_regular_file(ec)) return it->path().string();
  }
  return {};
}

const std::set<std::string>& PascalWords() {
  static const std::set<std::string> words = [] {
    const char* lists[] = {
        // reserved words
        "and array as asm begin case class const constructor destructor dispinterface div do downto else end "
        "except exports file finalization finally for function goto if implementation in inherited "
        "initialization inline interface is label library mod nil not object of or out packed procedure "
        "program property raise record repeat resourcestring set shl shr string then threadvar to try type "
        "unit until uses var while with xor operator self",
        // directives
        "absolute abstract assembler automated cdecl contains default deprecated dispid dynamic export "
        "external far forward implements index local message name near nodefault overload override package "
        "pascal platform private protected public published read readonly register reintroduce requires "
        "resident safecall stdcall stored varargs virtual write writeonly",
        // other reserved words
        "on",
        // scalar dynamic-array types of the runtime
        "TBooleanDynArray TByteDynArray TCardinalDynArray TDoubleDynArray TIntegerDynArray TInt64DynArray "
        "TLongWordDynArray TShortIntDynArray TSingleDynArray TSmallIntDynArray TStringDynArray "
        "TWideStringDynArray TWordDynArray",
    };
    std::set<std::string> s;
    for (const char* list : lists) {
      std::string text = list;
      size_t p = 0;
      while (p < text.size()) {
        size_t q = text.find(' ', p);
        if (q == std::string::npos) q = text.size();
        if (q > p) s.insert(Upper(text.substr(p, q - p)));
        p = q + 1;
      }
    }
    return s;
  }();
  return words;
}

const std::set<std::string>& CppWords() {
  static const std::set<std::string> words = {
      // keywords
      "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t", "char16_t",
      "char32_t", "class", "concept", "const", "consteval", "constexpr", "constinit", "const_cast",
      "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do", "double",
      "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend",
      "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "nullptr",
      "operator", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
      "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
      "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union",
      "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while",
      // alternative tokens
      "and", "and_eq", "bitand", "bitor", "compl", "not", "not_eq", "or", "or_eq", "xor", "xor_eq",
      // the dialect's extension keywords
      "__asm", "_asm", "__automated", "__cdecl", "_cdecl", "cdecl", "__classid", "__closure",
      "__declspec", "__dispid", "__except", "_export", "__export", "__fastcall", "_fastcall", "__finally",
      "__import", "_import", "__inline", "__int8", "__int16", "__int32", "__int64", "__interface",
      "__msfastcall", "__msreturn", "pascal", "_pascal", "__pascal", "__property", "__published",
      "__rtti", "_stdcall", "__stdcall", "__thread", "__try", "__typeinfo", "__uuidof",
      // names the generated code itself relies on
      "NULL",
  };
  return words;
}

}  // namespace

std::string FindReservedNameFile() {
  const std::string name = "WSDLImp.sym";
  std::filesystem::path exeDir = host::GetHostExeFolder();
  std::string f = FindInFolder(exeDir, name);
  if (!f.empty()) return f;
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (!ec) {
    f = FindInFolder(cwd, name);
    if (!f.empty()) return f;
  }
  return (exeDir / ".." / "bin" / name).string();
}

void LoadReservedNameFile(const std::string& fileName) {
  TSymFile& sym = SymFile();
  sym = TSymFile{};
  sym.Loaded = true;
  ExcludedFromRenameList.clear();
  std::ifstream in(fileName, std::ios::binary);
  TSymFile::Section* current = nullptr;
  std::string line;
  while (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (t.empty()) continue;
    if (t.front() == '[' && t.back() == ']') {
      current = &sym.Sections[Upper(Trim(t.substr(1, t.size() - 2)))];
      continue;
    }
    if (!current) continue;
    current->Lines.push_back(line);
    size_t eq = line.find('=');
    if (eq != std::string::npos) {
      std::string key = Upper(Trim(line.substr(0, eq)));
      if (!key.empty() && !current->Values.count(key)) current->Values[key] = Trim(line.substr(eq + 1));
    }
  }
  auto it = sym.Sections.find("NORENAME");
  if (it != sym.Sections.end()) ExcludedFromRenameList = it->second.Lines;
}

void EnsureReservedNameFile() {
  if (!SymFile().Loaded) LoadReservedNameFile(FindReservedNameFile());
}

void UnloadReservedNameFile() {
  SymFile() = TSymFile{};
  ExcludedFromRenameList.clear();
}

bool IsReservedNameInSymFile(const std::string& name, int language, std::string& replacement) {
  replacement = name;
  EnsureReservedNameFile();
  std::string section = std::string(language == SymLangCpp ? "C++" : "Pascal") + ":" + "Reserved";
  const TSymFile& sym = SymFile();
  auto sec = sym.Sections.find(Upper(section));
  if (sec == sym.Sections.end()) return false;
  auto v = sec->second.Values.find(Upper(name));
  if (v == sec->second.Values.end() || v->second == name) return false;
  replacement = v->second;
  return true;
}

bool IsExcludedFromRename(const std::string& name) {
  EnsureReservedNameFile();
  std::string u = Upper(name);
  return std::any_of(ExcludedFromRenameList.begin(), ExcludedFromRenameList.end(),
                     [&](const std::string& line) { return Upper(line) == u; });
}

bool IsPascalReservedWord(const std::string& name) { return PascalWords().count(Upper(name)) != 0; }

bool IsCppReservedWord(const std::string& name) { return CppWords().count(name) != 0; }

bool IsValidIdent(const std::string& name) {
  if (name.empty()) return false;
  auto first = [](unsigned char c) { return std::isalpha(c) && c < 0x80; };
  if (!(first(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (unsigned char c : name)
    if (!((c < 0x80 && std::isalnum(c)) || c == '_')) return false;
  return true;
}

}  // namespace svcdesign
