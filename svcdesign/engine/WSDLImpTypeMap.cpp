#include "svcdesign/engine/WSDLImpTypeMap.h"
#include <algorithm>
#include <cctype>
#include <cstdint>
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
#include "svcdesign/engine/WSDLImporter.h"

namespace svcdesign {

std::vector<std::string> ExcludedFromRenameList;

namespace {

// ASCII only, as the C locale's toupper, which the program never changes.
inline char UpChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string s) {
  for (char& c : s) c = UpChar(c);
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
  // Sections "Pascal:Reserved" and "C++:Reserved", when the file has them.
  const Section* Reserved[2] = {nullptr, nullptr};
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

std::vector<std::string_view> SplitWords(std::initializer_list<const char*> lists) {
  std::vector<std::string_view> words;
  for (const char* list : lists) {
    std::string_view text = list;
    size_t p = 0;
    while (p < text.size()) {
      size_t q = text.find(' ', p);
      if (q == std::string_view::npos) q = text.size();
      if (q > p) words.push_back(text.substr(p, q - p));
      p = q + 1;
    }
  }
  return words;
}

const char* const PascalReservedList =
    "and array as asm begin case class const constructor destructor dispinterface div do downto else end "
    "except exports file finalization finally for function goto if implementation in inherited "
    "initialization inline interface is label library mod nil not object of or out packed procedure "
    "program property raise record repeat resourcestring set shl shr string then threadvar to try type "
    "unit until uses var while with xor operator self";

const TWordSet& PascalKeywords() {
  static const TWordSet words(SplitWords({PascalReservedList}));
  return words;
}

const TWordSet& PascalWords() {
  static const TWordSet words(PascalWordList());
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
  for (int lang : {SymLangPascal, SymLangCpp}) {
    auto sec = sym.Sections.find(Upper(std::string(lang == SymLangCpp ? "C++" : "Pascal") + ":Reserved"));
    if (sec != sym.Sections.end()) sym.Reserved[lang == SymLangCpp ? 1 : 0] = &sec->second;
  }
}

void EnsureReservedNameFile() {
  if (!SymFile().Loaded) LoadReservedNameFile(FindReservedNameFile());
}

void UnloadReservedNameFile() {
  SymFile() = TSymFile{};
  ExcludedFromRenameList.clear();
}

const std::string* SymFileReplacement(std::string_view name, int language) {
  EnsureReservedNameFile();
  const TSymFile::Section* sec = SymFile().Reserved[language == SymLangCpp ? 1 : 0];
  // Without the file (the usual case) no name needs an upper-case copy.
  if (!sec || sec->Values.empty()) return nullptr;
  auto v = sec->Values.find(Upper(std::string(name)));
  if (v == sec->Values.end() || v->second == name) return nullptr;
  return &v->second;
}

bool IsReservedNameInSymFile(const std::string& name, int language, std::string& replacement) {
  const std::string* r = SymFileReplacement(name, language);
  replacement = r ? *r : name;
  return r != nullptr;
}

bool IsExcludedFromRename(const std::string& name) {
  EnsureReservedNameFile();
  std::string u = Upper(name);
  return std::any_of(ExcludedFromRenameList.begin(), ExcludedFromRenameList.end(),
                     [&](const std::string& line) { return Upper(line) == u; });
}

std::vector<std::string_view> PascalWordList() {
  return SplitWords({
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
}

TWordSet::TWordSet(const std::vector<std::string_view>& words) {
  size_t total = 0;
  for (std::string_view w : words) total += w.size();
  // Filled before any view of it is taken: no reallocation moves the words.
  FText.reserve(total);
  for (std::string_view w : words)
    for (char c : w) FText += UpChar(c);
  size_t at = 0;
  for (std::string_view w : words) {
    FWords.insert(std::string_view(FText).substr(at, w.size()));
    FLongest = std::max(FLongest, w.size());
    at += w.size();
  }
}

bool TWordSet::Contains(std::string_view name) const {
  if (name.empty() || name.size() > FLongest) return false;
  char buf[64];
  if (name.size() > sizeof buf) return FWords.count(Upper(std::string(name))) != 0;
  for (size_t i = 0; i < name.size(); ++i) buf[i] = UpChar(name[i]);
  return FWords.count(std::string_view(buf, name.size())) != 0;
}

bool IsPascalReservedWord(std::string_view name) { return PascalWords().Contains(name); }

bool IsPascalKeyword(std::string_view name) { return PascalKeywords().Contains(name); }

bool IsCppReservedWord(const std::string& name) { return CppWords().count(name) != 0; }

namespace {
// ASCII classes, as the C locale's, without a call per character.
inline bool IsAsciiAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IsValidIdent(const std::string& name) {
  if (name.empty()) return false;
  if (!(IsAsciiAlpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (unsigned char c : name)
    if (!(IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '_')) return false;
  return true;
}

// ---- the writer's type mapping and name validation ----

namespace {

bool Opt(WSDLGenFlags f) { return Global_WSDLGenFlags.Contains(f); }

bool SameName(std::string_view a, std::string_view b, bool caseSensitive) {
  if (caseSensitive) return a == b;
  // Upper(a) == Upper(b), without building the two copies.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpChar(a[i]) != UpChar(b[i]))
      return false;
  return true;
}


// The names already taken while types are validated. Names are only ever
// added.
class TNameHash {
public:
  TNameHash(bool caseSensitive, size_t expected) : FNames(caseSensitive, expected) {}
  // Appends "2", "3", ... when the item's name is taken, then takes it.
  void MakeUnique(IWSDLItem* item) {
    const std::string& name = item->GetLangName();
    if (FNames.Insert(name)) return;
    // Every suffix below the one last given to this name is still taken:
    // the search goes on from there.
    int& next = FNames.NextSuffix(name, 2);
    std::string candidate;
    for (;; ++next) {
      candidate = name + std::to_string(next);
      if (!FNames.Contains(candidate)) break;
    }
    ++next;
    item->SetLangName(candidate);
    FNames.Add(candidate);
  }

private:
  TNameScope FNames;
};

// A parameter named like a type of its operation's signature hides that
// type from the compiler ("const location: location" is rejected): it gets
// "_" appended, as other clashes do, and stays unique among the parts.
void RenameParamsNamedLikeTypes(const IWSDLPartArray& parts, bool caseSensitive) {
  TNameScope typeNames(caseSensitive), partNames(caseSensitive);
  for (const IPtr<IWSDLPart>& p : parts) {
    if (const IPtr<IWSDLType>& dt = p->GetDataType()) typeNames.Add(dt->GetLangName());
    partNames.Add(p->GetLangName());
  }
  for (const IPtr<IWSDLPart>& p : parts) {
    std::string name = p->GetLangName();
    if (!typeNames.Contains(name)) continue;
    // The old name stays taken: it is a type name.
    while (typeNames.Contains(name) || partNames.Contains(name)) name += "_";
    partNames.Add(name);
    p->SetLangName(name);
  }
}

}  // namespace

TNameScope::TNameScope(bool CaseSensitive, size_t Expected) : FCaseSensitive(CaseSensitive) {
  size_t slots = 16;
  while (slots < Expected * 2) slots <<= 1;
  FSlots.assign(slots, 0);
  FEntries.reserve(Expected);
}

size_t TNameScope::Hash(std::string_view Name) const {
  size_t h = 14695981039346656037ull;
  for (char c : Name) h = (h ^ static_cast<unsigned char>(FCaseSensitive ? c : UpChar(c))) * 1099511628211ull;
  return h;
}

size_t TNameScope::Find(std::string_view Name, size_t Hash) const {
  const size_t mask = FSlots.size() - 1;
  for (size_t i = Hash & mask;; i = (i + 1) & mask) {
    const uint32_t e = FSlots[i];
    if (e == 0) return i;
    const TEntry& t = FEntries[e - 1];
    if (t.Hash == Hash && SameName(std::string_view(FText).substr(t.Offset, t.Length), Name, FCaseSensitive)) return i;
  }
}

bool TNameScope::Contains(std::string_view Name) const { return FSlots[Find(Name, Hash(Name))] != 0; }

bool TNameScope::Insert(std::string_view Name) {
  const size_t hash = Hash(Name);
  const size_t slot = Find(Name, hash);
  if (FSlots[slot] != 0) return false;
  FEntries.push_back({hash, FText.size(), Name.size(), slot});
  FText.append(Name);
  FSlots[slot] = static_cast<uint32_t>(FEntries.size());
  if (FEntries.size() * 2 > FSlots.size()) Grow();
  return true;
}

void TNameScope::Grow() {
  FSlots.assign(FSlots.size() * 2, 0);
  const size_t mask = FSlots.size() - 1;
  for (size_t k = 0; k < FEntries.size(); ++k) {
    size_t i = FEntries[k].Hash & mask;
    while (FSlots[i] != 0) i = (i + 1) & mask;
    FSlots[i] = static_cast<uint32_t>(k + 1);
    FEntries[k].Slot = i;
  }
}

// Reused from class to class: only the slots in use are emptied.
void TNameScope::Clear() {
  for (const TEntry& e : FEntries) FSlots[e.Slot] = 0;
  FEntries.clear();
  FText.clear();
  FNextSuffix.clear();
}

int& TNameScope::NextSuffix(const std::string& Name, int First) {
  return FNextSuffix.try_emplace(FCaseSensitive ? Name : Upper(Name), First).first->second;
}

std::string TNameScope::Unique(const std::string& Name, int First) {
  if (!Contains(Name)) return Name;
  int& next = NextSuffix(Name, First);
  for (;; ++next) {
    std::string candidate = Name + std::to_string(next);
    if (!Contains(candidate)) return candidate;
  }
}

std::string TWSDLWriter::GetDataType(const IPtr<IWSDLType>& Type) {
  PTypeInfo ti = Type->GetTypeInfo();
  const std::string ns = Type->GetNamespace();
  const std::string name = Type->GetName();
  if (!ti) ti = soap::XSDToTypeInfo(ns, name);
  if (!ti && (soap::IsXMLSchemaNamespace(ns) || Type->GetDataKind() == wtNotDefined))
    ti = soap::XSDToTypeInfo(soap::XMLSchemaNameSpace, name);
  // xs:schema (a DataSet's inline schema, the base of mixed content) is raw
  // XML to the runtime.
  if (!ti && name == "schema" && soap::IsXMLSchemaNamespace(ns)) ti = soap::TXMLDataTypeInfo();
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

void TWSDLWriter::ValidateName(IWSDLItem* Item, const TNameScope* Scope,
                               const TMemberTypeIndex* MemberTypes, int Index) {
  if (!IsValidIdent(Item->GetName())) Item->SetLangName(GetValidIdent(Item->GetName()));
  IPtr<IWSDLPart> part;
  if (Index >= 0 && MemberTypes && RemapMembersOfTypeName()) part = com::QueryIntf<IWSDLPart>(Item);
  std::string replacement;
  bool reserved = false;
  auto acceptable = [&](const std::string& name) {
    reserved = IsReservedWord(name, replacement);
    if (reserved && !IsExcludedFromRename(name)) return false;
    if (part) {
      const auto& dt = part->GetDataType();
      if (dt && dt->GetLangName() == name)
        if (auto last = MemberTypes->find(name); last != MemberTypes->end() && last->second > static_cast<size_t>(Index))
          return false;
    }
    return !Scope || !Scope->Contains(name);
  };
  // Nearly every name is fine as it stands: that test needs no copies.
  if (acceptable(Item->GetLangName())) return;
  // Replacements already taken: a cycle in the reserved-name file must not
  // send the loop round for ever.
  std::set<std::string> tried;
  std::string current = Item->GetLangName();
  tried.insert(current);
  while (!acceptable(current)) {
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
  TNameHash taken(IsCaseSensitive(), Types.size());
  // Types take their names first, so that an enumeration value that equals
  // a type name is the one that gets the suffix.
  const bool remap = RemapMembersOfTypeName();
  // Reused from class to class.
  TMemberTypeIndex memberTypes;
  TNameScope scope(IsCaseSensitive());
  // One walk over the types does all but the enumeration values, which wait
  // for the type names.
  std::vector<IWSDLType*> enums;
  for (const IPtr<IWSDLType>& t : Types) {
    WSDLTypeKind k = t->GetDataKind();
    if (k == wtAlias || k == wtArray) {
      // An alias or array of a duplicate refers to what the duplicate stands for.
      const IPtr<IWSDLType>& first = t->GetBaseType();
      if (first && first->GetDataKind() == wtDuplicate) {
        IPtr<IWSDLType> base = first;
        std::set<IWSDLType*> seen;
        while (base && base->GetDataKind() == wtDuplicate && seen.insert(base.get()).second) base = base->GetBaseType();
        if (base != first) t->SetBaseType(base);
      }
    }
    if (k == wtNotDefined || k == wtDuplicate || SkipType(t, false)) continue;
    ValidateName(t.get(), nullptr, nullptr, -1);
    if (k == wtClass) {
      const auto& members = t->GetMembers();
      memberTypes.clear();
      if (remap)
        for (size_t i = 0; i < members.size(); ++i) {
          const auto& dt = members[i]->GetDataType();
          memberTypes[dt ? dt->GetLangName() : std::string()] = i;
        }
      scope.Clear();
      for (size_t i = 0; i < members.size(); ++i) {
        ValidatePart(members[i]);
        ValidateName(members[i].get(), &scope, remap ? &memberTypes : nullptr, static_cast<int>(i));
        const auto& lang = members[i]->GetLangName();
        scope.Add(lang);
        scope.Add("F" + lang);
      }
    } else if (k == wtEnumeration) {
      enums.push_back(t.get());
    }
    taken.MakeUnique(t.get());
  }
  for (IWSDLType* t : enums) {
    const auto& values = t->GetEnumValues();
    // Values that clean to one identifier ("a b", "a-b") must still differ
    // within their enumeration, whatever the options.
    TNameHash own(IsCaseSensitive(), values.size());
    for (const IPtr<IWSDLItem>& v : values) {
      if (Opt(wfValidateEnumMembers)) {
        ValidateName(v.get(), nullptr, nullptr, -1);
        if (!Opt(wfUseScopedEnumeration)) taken.MakeUnique(v.get());
      } else if (!IsValidIdent(v->GetName())) {
        // A value is any text of the document; unvalidated it still has to
        // be an identifier, or it would be written into the code as it is.
        v->SetLangName(GetValidIdent(v->GetName()));
      }
      own.MakeUnique(v.get());
    }
  }
}

void TWSDLWriter::ValidatePortTypes(const IWSDLPortTypeArray& PortTypes) {
  const bool caseSensitive = IsCaseSensitive();
  for (const IPtr<IWSDLPortType>& pt : PortTypes) {
    ValidateName(pt.get(), nullptr, nullptr, -1);
    const auto& ops = pt->GetOperations();
    TNameScope xmlNames(false), langNames(caseSensitive), overloaded(false);
    for (const IPtr<IWSDLOperation>& op : ops) {
      const std::string xml = op->GetName();
      if (!xmlNames.Contains(xml)) {
        xmlNames.Add(xml);
        ValidateName(op.get(), nullptr, nullptr, -1);
        std::string lang = op->GetLangName();
        if (lang != xml && !op->IsOverloaded() && langNames.Contains(lang)) {
          lang = langNames.Unique(lang, 1);
          op->SetLangName(lang);
        }
        langNames.Add(lang);
      } else {
        ValidateName(op.get(), nullptr, nullptr, -1);
        overloaded.Add(xml);
      }
      TNameScope partNames(caseSensitive);
      for (const IPtr<IWSDLPart>& part : op->GetParts()) {
        ValidateName(part.get(), nullptr, nullptr, -1);
        ValidatePart(part);
        std::string lang = part->GetLangName();
        if (partNames.Contains(lang)) {
          lang = partNames.Unique(lang, 1);
          part->SetLangName(lang);
        }
        partNames.Add(lang);
      }
      RenameParamsNamedLikeTypes(op->GetParts(), caseSensitive);
    }
    // Every operation whose name came again is overloaded; the first of each
    // name was validated before its namesake turned up, so marking them all
    // at the end changes nothing for it.
    for (const IPtr<IWSDLOperation>& op : ops)
      if (overloaded.Contains(op->GetName())) op->SetOverloaded(true);
  }
}

void TWSDLWriter::RenameTypesLikePortTypeNames(std::initializer_list<const char*> Prefixes) {
  const bool caseSensitive = IsCaseSensitive();
  TNameScope declared(caseSensitive), types(caseSensitive);
  for (const IPtr<IWSDLPortType>& pt : FImporter->GetPortTypes())
    for (const char* prefix : Prefixes) declared.Add(prefix + pt->GetLangName());
  const IWSDLTypeArray& all = FImporter->GetTypes();
  // The type names are gathered at the first clash, before any has changed.
  bool gathered = false;
  for (const IPtr<IWSDLType>& t : all) {
    const WSDLTypeKind k = t->GetDataKind();
    if (k == wtNotDefined || k == wtDuplicate || !declared.Contains(t->GetLangName()) || SkipType(t, false)) continue;
    if (!gathered) {
      for (const IPtr<IWSDLType>& u : all) types.Add(u->GetLangName());
      gathered = true;
    }
    std::string name = t->GetLangName();
    while (declared.Contains(name) || types.Contains(name)) name += "_";
    t->SetLangName(name);
    types.Add(name);
  }
}

}  // namespace svcdesign
