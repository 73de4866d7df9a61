#include "svcdesign/engine/WSDLImpTypeMap.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include "platform/host/HostServices.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/WSDLImpWriter.h"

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

std::set<std::string> WordSet(std::initializer_list<const char*> lists) {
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
}

const char* const PascalReservedList =
    "and array as asm begin case class const constructor destructor dispinterface div do downto else end "
    "except exports file finalization finally for function goto if implementation in inherited "
    "initialization inline interface is label library mod nil not object of or out packed procedure "
    "program property raise record repeat resourcestring set shl shr string then threadvar to try type "
    "unit until uses var while with xor operator self";

const std::set<std::string>& PascalKeywords() {
  static const std::set<std::string> words = WordSet({PascalReservedList});
  return words;
}

const std::set<std::string>& PascalWords() {
  static const std::set<std::string> words = WordSet({
      PascalReservedList,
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
  });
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

bool IsPascalKeyword(const std::string& name) { return PascalKeywords().count(Upper(name)) != 0; }

bool IsCppReservedWord(const std::string& name) { return CppWords().count(name) != 0; }

bool IsValidIdent(const std::string& name) {
  if (name.empty()) return false;
  auto first = [](unsigned char c) { return std::isalpha(c) && c < 0x80; };
  if (!(first(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (unsigned char c : name)
    if (!((c < 0x80 && std::isalnum(c)) || c == '_')) return false;
  return true;
}

// ---- the writer's type mapping and name validation ----

namespace {

bool Opt(WSDLGenFlags f) { return Global_WSDLGenFlags.Contains(f); }

// An identifier made from any text: "_" for none, "_" before a leading digit,
// "_" for every character that may not stand in an identifier.
std::string ValidIdentOf(const std::string& s) {
  if (s.empty()) return "_";
  std::string r;
  auto alpha = [](unsigned char c) { return c < 0x80 && (std::isalpha(c) || c == '_'); };
  auto alnum = [](unsigned char c) { return c < 0x80 && (std::isalnum(c) || c == '_'); };
  unsigned char c0 = static_cast<unsigned char>(s[0]);
  size_t i = 0;
  if (c0 < 0x80 && std::isdigit(c0)) {
    r = "_";
  } else if (!alpha(c0)) {
    r = "_";
    i = 1;
  }
  for (; i < s.size(); ++i) r += alnum(static_cast<unsigned char>(s[i])) ? s[i] : '_';
  return r;
}

bool SameName(const std::string& a, const std::string& b, bool caseSensitive) {
  if (caseSensitive) return a == b;
  // Upper(a) == Upper(b), without building the two copies.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool InList(const std::vector<std::string>& list, const std::string& name, bool caseSensitive) {
  for (const std::string& s : list)
    if (SameName(s, name, caseSensitive)) return true;
  return false;
}

// The names already taken while types are validated.
class TNameHash {
public:
  explicit TNameHash(bool caseSensitive) : FCaseSensitive(caseSensitive) { FNames.reserve(1024); }
  // Appends "2", "3", ... when the item's name is taken, then takes it.
  void MakeUnique(const IPtr<IWSDLItem>& item) {
    std::string name = item->GetLangName();
    if (Taken(name)) {
      // Names are only ever added, so every suffix below the one last given
      // to this name is still taken: the search goes on from there.
      int& next = FNextSuffix.try_emplace(Key(name), 2).first->second;
      std::string candidate;
      for (;; ++next) {
        candidate = name + std::to_string(next);
        if (!Taken(candidate)) break;
      }
      ++next;
      item->SetLangName(candidate);
      name = candidate;
    }
    FNames.insert(Key(name));
  }

private:
  std::string Key(const std::string& s) const { return FCaseSensitive ? s : Upper(s); }
  bool Taken(const std::string& s) const { return FNames.count(Key(s)) != 0; }
  bool FCaseSensitive;
  std::unordered_set<std::string> FNames;
  std::unordered_map<std::string, int> FNextSuffix;
};

// Appends "1", "2", ... to a name found in the list.
std::string UniqueInList(const std::string& name, const std::vector<std::string>& list, bool caseSensitive) {
  if (!InList(list, name, caseSensitive)) return name;
  for (int n = 1;; ++n) {
    std::string candidate = name + std::to_string(n);
    if (!InList(list, candidate, caseSensitive)) return candidate;
  }
}

}  // namespace

std::string TWSDLWriter::GetDataType(const IPtr<IWSDLType>& Type) {
  PTypeInfo ti = Type->GetTypeInfo();
  const std::string ns = Type->GetNamespace();
  const std::string name = Type->GetName();
  if (!ti) ti = soap::XSDToTypeInfo(ns, name);
  if (!ti && (soap::IsXMLSchemaNamespace(ns) || Type->GetDataKind() == wtNotDefined))
    ti = soap::XSDToTypeInfo(soap::XMLSchemaNameSpace, name);
  std::string result;
  if (ti) {
    // The string types of the table are single-byte; the option picks the
    // language's (also for a type mapped before the option changed).
    if (ti == soap::AnsiStringTypeInfo() || ti == soap::WideStringTypeInfo() || ti == soap::NativeStringTypeInfo())
      ti = Opt(wfMapStringsToWideStrings) ? soap::WideStringTypeInfo() : soap::NativeStringTypeInfo();
    result = TypeNameFromTypeInfo(ti);
    Type->SetTypeInfo(ti);
  }
  if (result.empty()) result = name;
  if (result.empty()) result = "Variant";
  return result;
}

void TWSDLWriter::MapTypes(const IWSDLTypeArray& Types) {
  auto isString = [](PTypeInfo ti) {
    return ti && (ti == soap::WideStringTypeInfo() || ti == soap::NativeStringTypeInfo());
  };
  for (const IPtr<IWSDLType>& t : Types) {
    // Every preview makes a writer over the same model: a string type mapped
    // by an earlier writer follows the current string option.
    bool mappedString = isString(t->GetTypeInfo()) && t->GetLangName() == TypeNameFromTypeInfo(t->GetTypeInfo());
    if (t->GetLangName() == t->GetName() || mappedString) {
      std::string mapped = GetDataType(t);
      if (mapped != t->GetLangName()) t->SetLangName(mapped);
    }
    if (soap::IsRuntimeTypesNamespace(t->GetNamespace()) && t->GetLangName() != t->GetName())
      t->SetDataKind(wtNotDefined);
  }
}

void TWSDLWriter::ValidateName(const IPtr<IWSDLItem>& Item, const std::vector<std::string>* Scope,
                               const std::vector<std::string>* MemberTypeNames, int Index) {
  if (!IsValidIdent(Item->GetName())) Item->SetLangName(ValidIdentOf(Item->GetName()));
  const bool caseSensitive = IsCaseSensitive();
  const bool remap = RemapMembersOfTypeName();
  IPtr<IWSDLPart> part = com::QueryIntf<IWSDLPart>(Item);
  // Replacements already taken: a cycle in the reserved-name file must not
  // send the loop round for ever.
  std::set<std::string> tried;
  std::string current = Item->GetLangName();
  tried.insert(current);
  for (;;) {
    std::string replacement;
    bool reserved = IsReservedWord(current, replacement);
    bool okReserved = !reserved || IsExcludedFromRename(current);
    bool okMember = true;
    if (remap && Index >= 0 && MemberTypeNames && part) {
      IPtr<IWSDLType> dt = part->GetDataType();
      if (dt && dt->GetLangName() == current)
        for (size_t i = static_cast<size_t>(Index) + 1; i < MemberTypeNames->size(); ++i)
          if ((*MemberTypeNames)[i] == current) {
            okMember = false;
            break;
          }
    }
    bool okScope = !Scope || !InList(*Scope, current, caseSensitive);
    if (okReserved && okMember && okScope) break;
    if (reserved && !replacement.empty() && replacement != current && !tried.count(replacement))
      current = replacement;
    else
      current += "_";
    tried.insert(current);
    Item->SetLangName(current);
  }
}

void TWSDLWriter::ValidatePart(const IPtr<IWSDLPart>& Part) {
  if (!Opt(wfUseXSTypeForSimpleNillable) || !Part->GetPartFlags().Contains(pfNillable)) return;
  IPtr<IWSDLType> dt = Part->GetDataType();
  if (dt)
    if (IPtr<IWSDLType> wrapper = dt->GetXSWrapperType()) Part->SetDataType(wrapper);
}

void TWSDLWriter::ValidateTypes(const IWSDLTypeArray& Types) {
  TNameHash taken(IsCaseSensitive());
  // Types take their names first, so that an enumeration value that equals
  // a type name is the one that gets the suffix.
  for (const IPtr<IWSDLType>& t : Types) {
    WSDLTypeKind k = t->GetDataKind();
    if (k == wtNotDefined || k == wtDuplicate || SkipType(t, false)) continue;
    ValidateName(t, nullptr, nullptr, -1);
    if (k == wtClass) {
      IWSDLPartArray members = t->GetMembers();
      std::vector<std::string> typeNames;
      if (RemapMembersOfTypeName())
        for (const IPtr<IWSDLPart>& m : members) {
          IPtr<IWSDLType> dt = m->GetDataType();
          typeNames.push_back(dt ? dt->GetLangName() : std::string());
        }
      std::vector<std::string> scope;
      for (size_t i = 0; i < members.size(); ++i) {
        ValidatePart(members[i]);
        ValidateName(members[i], &scope, RemapMembersOfTypeName() ? &typeNames : nullptr, static_cast<int>(i));
        scope.push_back(members[i]->GetLangName());
        scope.push_back("F" + members[i]->GetLangName());
      }
    }
    taken.MakeUnique(t);
  }
  for (const IPtr<IWSDLType>& t : Types) {
    if (t->GetDataKind() != wtEnumeration || SkipType(t, false)) continue;
    for (const IPtr<IWSDLItem>& v : t->GetEnumValues()) {
      if (Opt(wfValidateEnumMembers)) {
        ValidateName(v, nullptr, nullptr, -1);
        if (!Opt(wfUseScopedEnumeration)) taken.MakeUnique(v);
      } else if (!IsValidIdent(v->GetName())) {
        // A value is any text of the document; unvalidated it still has to
        // be an identifier, or it would be written into the code as it is.
        v->SetLangName(ValidIdentOf(v->GetName()));
      }
    }
  }
  for (const IPtr<IWSDLType>& t : Types) {
    WSDLTypeKind k = t->GetDataKind();
    if (k != wtAlias && k != wtArray) continue;
    IPtr<IWSDLType> base = t->GetBaseType();
    std::set<IWSDLType*> seen;
    while (base && base->GetDataKind() == wtDuplicate && seen.insert(base.get()).second) base = base->GetBaseType();
    if (base != t->GetBaseType()) t->SetBaseType(base);
  }
}

void TWSDLWriter::ValidatePortTypes(const IWSDLPortTypeArray& PortTypes) {
  const bool caseSensitive = IsCaseSensitive();
  for (const IPtr<IWSDLPortType>& pt : PortTypes) {
    ValidateName(pt, nullptr, nullptr, -1);
    IWSDLOperationArray ops = pt->GetOperations();
    std::vector<std::string> xmlNames, langNames;
    for (const IPtr<IWSDLOperation>& op : ops) {
      const std::string xml = op->GetName();
      if (!InList(xmlNames, xml, false)) {
        xmlNames.push_back(xml);
        ValidateName(op, nullptr, nullptr, -1);
        std::string lang = op->GetLangName();
        if (lang != xml && !op->IsOverloaded() && InList(langNames, lang, caseSensitive)) {
          lang = UniqueInList(lang, langNames, caseSensitive);
          op->SetLangName(lang);
        }
        langNames.push_back(lang);
      } else {
        ValidateName(op, nullptr, nullptr, -1);
        for (const IPtr<IWSDLOperation>& other : ops)
          if (SameName(other->GetName(), xml, false)) other->SetOverloaded(true);
      }
      std::vector<std::string> partNames;
      for (const IPtr<IWSDLPart>& part : op->GetParts()) {
        ValidateName(part, nullptr, nullptr, -1);
        ValidatePart(part);
        std::string lang = part->GetLangName();
        if (InList(partNames, lang, caseSensitive)) {
          lang = UniqueInList(lang, partNames, caseSensitive);
          part->SetLangName(lang);
        }
        partNames.push_back(lang);
      }
    }
  }
}

}  // namespace svcdesign
