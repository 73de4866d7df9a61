#include "svcdesign/engine/WSDLCppWriter.h"

#include <algorithm>
#include <unordered_set>

#include "platform/rtl/SysUtils.h"
#include "platform/soap/IntfInfo.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/soap/TypeInfo.h"
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/GenWizardQueries.h"
#include "svcdesign/engine/WSDLImpTypeMap.h"

namespace svcdesign {

namespace {

bool HasFlag(WSDLGenFlags flag) { return Global_WSDLGenFlags.Contains(flag); }

std::string Fmt(const std::string& fmt, std::initializer_list<rtl::TVarRec> args) {
  return rtl::Format(fmt, args);
}

const char* const IndexMacros[] = {
    "",  // woHasSOAPDM
    "",  // woHasDocumentStyle
    "#if !defined(IS_OPTN)\r\n#define IS_OPTN 0x0001\r\n#endif\r\n",
    "#if !defined(IS_UNBD)\r\n#define IS_UNBD 0x0002\r\n#endif\r\n",
    "#if !defined(IS_NLBL)\r\n#define IS_NLBL 0x0004\r\n#endif\r\n",
    "#if !defined(IS_UNQL)\r\n#define IS_UNQL 0x0008\r\n#endif\r\n",
    "#if !defined(IS_ATTR)\r\n#define IS_ATTR 0x0010\r\n#endif\r\n",
    "#if !defined(IS_TEXT)\r\n#define IS_TEXT 0x0020\r\n#endif\r\n",
    "#if !defined(IS_ANY)\r\n#define IS_ANY 0x0040\r\n#endif\r\n",
    "#if !defined(IS_REF)\r\n#define IS_REF 0x0080\r\n#endif\r\n",
};

const char* const IndexFlagNames[] = {"IS_OPTN", "IS_UNBD", "IS_NLBL", "IS_UNQL", "IS_TEXT", "IS_ANY", "IS_REF"};

const char* const CppReservedWords[] = {
    "__asm", "_asm", "asm", "auto", "__automated", "break", "case", "catch", "__cdecl", "_cdecl", "cdecl", "char",
    "class", "__classid", "__closure", "const", "const_cast", "continue", "__cs", "_cs", "__declspec", "default",
    "delete", "dispid", "__dispid", "do", "double", "__ds", "_ds", "dynamic_cast", "else", "enum", "__es", "_es",
    "__except", "far", "__far", "_far", "__fastcall", "_fastcall", "__finally", "float", "for", "friend", "goto",
    "huge", "__huge", "_huge", "if", "__import", "_import", "inline", "int", "__int8", "__int16", "__int32",
    "__int64", "interrupt", "__interrupt", "_interrupt", "__loadds", "_loadds", "long", "near", "_near", "__near",
    "new", "operator", "pascal", "private", "__property", "protected", "public", "__published", "register",
    "reinterpret_cast", "return", "__rtti", "__saveregs", "_saveregs", "__seg", "_seg", "short", "signed", "sizeof",
    "__ss", "_ss", "static", "static_cast", "__stdcall", "_stdcall", "struct", "switch", "template", "this",
    "__thread", "throw", "__try", "try", "typeid", "unsigned", "virtual", "void", "volatile", "wchar_t", "while",
    // Keywords the list above misses; a schema name like "union" or
    // "namespace" would otherwise give a header that does not compile.
    "bool", "explicit", "export", "extern", "false", "mutable", "namespace", "true", "typedef", "typename", "union",
    "using", "and", "and_eq", "bitand", "bitor", "compl", "not", "not_eq", "or", "or_eq", "xor", "xor_eq",
    "alignas", "alignof", "char8_t", "char16_t", "char32_t", "concept", "consteval", "constexpr", "constinit",
    "co_await", "co_return", "co_yield", "decltype", "noexcept", "nullptr", "requires", "static_assert",
    "thread_local"};

// Names the header and source refer to by themselves: a type or member of
// such a name would hide the runtime's.
const char* const CppRuntimeNames[] = {
    "TObject", "TRemotable", "TSOAPHeader", "ERemotableException", "TInvokableClass", "TInterfacedObject",
    "IInvokable", "IUnknown", "UnicodeString", "AnsiString", "WideString", "Variant", "DynamicArray",
    "RemClassRegistry", "InvRegistry", "THTTPRIO", "OrvaneInterface", "SOAP_REMOTABLE_CLASS", "INTERFACE_UUID",
    "NO_IMPLICIT_NAMESPACE_USE", "HRESULT", "ULONG", "S_OK", "STDMETHODCALLTYPE"};

// The serialization options in insertion form ("<< xoA<< xoB").
std::string OptionsText(TSerializationOptions Options) {
  return SetToStr(soap::SerializationOptionTypeInfo(), static_cast<uint32_t>(Options.Bits()), SetToStrOpts{stsInsertion});
}

bool IsPureCollection(const IPtr<IWSDLType>& Type) {
  if (!Type || Type->GetDataKind() != wtClass) return false;
  const auto& members = Type->GetMembers();
  return members.size() == 1 && members[0]->GetPartFlags().Contains(pfUnbounded);
}

}  // namespace

std::string CppEscapeLiteral(const std::string& Text) {
  static const char* const digits = "01234567";
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(Text[i]);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '?':
        // "??x" would be a trigraph for compilers that still read them.
        out += (i > 0 && Text[i - 1] == '?') ? "\\?" : "?";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += '\\';
          out += digits[(c >> 6) & 7];
          out += digits[(c >> 3) & 7];
          out += digits[c & 7];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string CppCommentText(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (unsigned char c : Text) {
    if (c < 0x20 || c == 0x7F) c = ' ';
    // "*/" would end a block comment; "/*" inside one is harmless but warns.
    if (c == '/' && !out.empty() && out.back() == '*') out += ' ';
    else if (c == '*' && !out.empty() && out.back() == '/') out += ' ';
    out += static_cast<char>(c);
  }
  // A backslash (or "??/") at the end of a line comment splices the next
  // line into it, even with blanks between.
  size_t end = out.find_last_not_of(' ');
  if (end != std::string::npos) {
    bool splice = out[end] == '\\' || (out[end] == '/' && end >= 2 && out[end - 1] == '?' && out[end - 2] == '?');
    if (splice) out.insert(end + 1, ".");
  }
  return out;
}

TWSDLCppWriter::TWSDLCppWriter(const IPtr<IWSDLImporter>& Importer) {
  Init(Importer, Importer->GetOutFile());
}

TWSDLCppWriter::TWSDLCppWriter(const IPtr<IWSDLImporter>& Importer, const std::string& UnitName) {
  Init(Importer, UnitName);
}

std::string TWSDLCppWriter::GetTypeInfo(const IPtr<IWSDLType>& Type) {
  if (!GetVerboseMode()) return {};
  return Fmt("/* %s */", {CppCommentText(TypeSummary(Type))});
}

bool TWSDLCppWriter::IsReservedWord(const std::string& Name, std::string& Replacement) {
  bool reserved = IsCppReservedWord(Name);
  static const std::unordered_set<std::string> listed = [] {
    std::unordered_set<std::string> names(std::begin(CppReservedWords), std::end(CppReservedWords));
    names.insert(std::begin(CppRuntimeNames), std::end(CppRuntimeNames));
    names.insert(std::begin(IndexFlagNames), std::end(IndexFlagNames));
    names.insert("IS_ATTR");
    // The C++ names of the runtime's types, which schema types map to.
    for (const soap::TXSTypeMapping& row : soap::XSTypeTable()) {
      const std::string other = soap::OtherTypeName(row.RuntimeName);
      names.insert(other.empty() ? std::string(row.RuntimeName) : other);
    }
    return names;
  }();
  reserved = reserved || listed.count(Name) != 0;
  const std::string* fromFile = SymFileReplacement(Name, SymLangCpp);
  if (!reserved) {
    if (fromFile) Replacement = *fromFile;
    return fromFile != nullptr;
  }
  // A keyword still takes its replacement from the reserved-name file when
  // the file gives one; otherwise the caller appends "_".
  if (fromFile)
    Replacement = *fromFile;
  else
    Replacement.clear();
  return true;
}

namespace {

// Appends "_" to Item's language name until it differs from Owner and from
// every name in Taken.
void RenameFromOwner(const IPtr<IWSDLItem>& Item, const std::string& Owner, const std::vector<std::string>& Taken) {
  std::string name = Item->GetLangName();
  if (name != Owner) return;
  auto taken = [&](const std::string& n) {
    return n == Owner || std::find(Taken.begin(), Taken.end(), n) != Taken.end();
  };
  while (taken(name)) name += "_";
  Item->SetLangName(name);
}

}  // namespace

void TWSDLCppWriter::ValidateTypes(const IWSDLTypeArray& Types) {
  TWSDLWriter::ValidateTypes(Types);
  for (const auto& t : Types) {
    if (t->GetDataKind() != wtClass) continue;
    const auto& members = t->GetMembers();
    std::vector<std::string> names;
    for (const auto& m : members) {
      names.push_back(m->GetLangName());
      names.push_back("F" + m->GetLangName());
    }
    for (const auto& m : members) RenameFromOwner(m, t->GetLangName(), names);
  }
}

void TWSDLCppWriter::ValidatePortTypes(const IWSDLPortTypeArray& PortTypes) {
  TWSDLWriter::ValidatePortTypes(PortTypes);
  RenameTypesLikePortTypeNames({"Get", "_di_"});
  for (const auto& pt : PortTypes) {
    const auto& ops = pt->GetOperations();
    std::vector<std::string> names;
    for (const auto& op : ops) names.push_back(op->GetLangName());
    for (const auto& op : ops) RenameFromOwner(op, pt->GetLangName(), names);
  }
}

std::string TWSDLCppWriter::Escape(const std::string& Text) { return CppEscapeLiteral(Text); }

std::string TWSDLCppWriter::TypeNameFromTypeInfo(PTypeInfo TypeInfo) {
  if (!TypeInfo) return {};
  std::string name = soap::OtherTypeName(TypeInfo->Name());
  return name.empty() ? TypeInfo->Name() : name;
}

void TWSDLCppWriter::SetOutFile(const std::string& UnitName) {
  std::string name = UnitName;
  for (int counter = 1; FileExistInActiveProject(name + ".cpp"); ++counter) name = UnitName + std::to_string(counter);
  FUnitName = name;
}

std::string TWSDLCppWriter::TypeText(const IPtr<IWSDLType>& Type) {
  if (!Type) return "Variant";
  return Type->GetLangName() + (IsComplex(Type) ? "*" : "");
}

void TWSDLCppWriter::WriteTypeNamespace(const std::string& Name, bool WithUsing) {
  if (Name == FCurNamespace) return;
  if (!FCurNamespace.empty()) {
    WriteFmt("\r\n};     // NS_%0:s\r\n\r\n", {FCurNamespace});
    if (WithUsing)
      WriteFmt("#if !defined(NO_IMPLICIT_NAMESPACE_USE)\r\nusing  namespace NS_%0:s;\r\n#endif\r\n\r\n",
               {FCurNamespace});
  }
  FCurNamespace = Name;
  if (!Name.empty()) WriteFmt("\r\nnamespace NS_%0:s {\r\n\r\n", {Name});
}

void TWSDLCppWriter::WriteIntfHeader() {
  WriteWSDLInfo();
  WriteFmt(
      "#ifndef   %0:sH\r\n#define   %0:sH\r\n\r\n#include <System.hpp>\r\n#include <InvokeRegistry.hpp>\r\n"
      "#include <XSBuiltIns.hpp>\r\n",
      {FUnitName});
  if (HasFlag(wfServer))
    WriteLn();
  else
    WriteStr("#include <SOAPHTTPClient.hpp>\r\n\r\n");
  WriteStr("#if !defined(SOAP_REMOTABLE_CLASS)\r\n#define SOAP_REMOTABLE_CLASS __declspec(orvaneclass)\r\n#endif\r\n");
  TWSDLImporterOpts opts;
  if (EmitIndexMacros(opts)) {
    for (int o = woHasOptionalElem; o <= woHasRef; ++o)
      if (opts.Contains(static_cast<WSDLImporterOpts>(o))) WriteStr(IndexMacros[o]);
    WriteLn();
  }
  if (HasFlag(wfTypesInNamespace)) WriteTypeNamespace(FUnitName, false);
}

void TWSDLCppWriter::WriteIntfFooter() {
  if (HasFlag(wfTypesInNamespace)) WriteTypeNamespace("", true);
  WriteFmt("\r\n\r\n#endif // %0:sH\r\n", {FUnitName});
}

void TWSDLCppWriter::WriteSourceHeader() {
  WriteWSDLInfo();
  const char* text = IsTavixProject()
                         ? "#include <tavix.h>\r\n#pragma hdrstop\r\n\r\n#if !defined(%0:sH)\r\n#include "
                           "\"%0:s.h\"\r\n#endif\r\n\r\n"
                         : "#include <vcl.h>\r\n#pragma hdrstop\r\n\r\n#if !defined(%0:sH)\r\n#include "
                           "\"%0:s.h\"\r\n#endif\r\n\r\n";
  WriteFmt(text, {FUnitName});
  WriteLn();
  if (HasFlag(wfTypesInNamespace)) WriteTypeNamespace(FUnitName, false);
}

void TWSDLCppWriter::WriteSourceFooter() {
  if (HasFlag(wfTypesInNamespace)) WriteTypeNamespace("", false);
}

namespace {

// Only comment lines can end in a backslash here (literals are escaped);
// a splice there would pull the next line of code into the comment.
size_t SpliceAt(std::string_view line) {
  size_t last = line.find_last_not_of(' ');
  if (last != std::string_view::npos &&
      (line[last] == '\\' || (line[last] == '/' && last >= 2 && line.compare(last - 2, 2, "??") == 0)))
    return last + 1;
  return std::string_view::npos;
}

}  // namespace

void TWSDLCppWriter::FixLineSplices(size_t From) {
  const std::string& text = DataToString();
  if (From >= text.size()) return;
  // Lines split as below; most texts have no line to fix, and are not copied.
  auto eachLine = [&](auto&& visit) {
    std::string_view tail = std::string_view(text).substr(From);
    size_t pos = 0;
    while (pos < tail.size()) {
      size_t eol = tail.find('\n', pos);
      size_t next = eol == std::string_view::npos ? tail.size() : eol + 1;
      size_t end = eol == std::string_view::npos ? tail.size() : eol;
      if (end > pos && tail[end - 1] == '\r') --end;
      visit(tail.substr(pos, end - pos), tail.substr(end, next - end));
      pos = next;
    }
  };
  bool any = false;
  eachLine([&](std::string_view line, std::string_view) { any = any || SpliceAt(line) != std::string_view::npos; });
  if (!any) return;
  std::string fixed;
  fixed.reserve(text.size() - From + 64);
  eachLine([&](std::string_view line, std::string_view lineEnd) {
    size_t at = SpliceAt(line);
    if (at == std::string_view::npos) {
      fixed += line;
    } else {
      fixed += line.substr(0, at);
      fixed += '.';
      fixed += line.substr(at);
    }
    fixed += lineEnd;
  });
  SetSize(From);
  WriteStr(fixed);
}

void TWSDLCppWriter::WriteIntf() {
  const size_t from = GetSize();
  TWSDLWriter::WriteIntf();
  FixLineSplices(from);
}

void TWSDLCppWriter::WriteSource() {
  const size_t from = GetSize();
  WriteSourceHeader();
  WriteImplementations();
  WriteRegCalls();
  WriteSourceFooter();
  FixLineSplices(from);
}

void TWSDLCppWriter::WriteEnum(const IPtr<IWSDLType>& Type) {
  const std::string name = Type->GetLangName();
  WriteFmt("enum %s%s   %s\r\n{", {HasFlag(wfUseScopedEnumeration) ? "class " : "", name, GetTypeInfo(Type)});
  WriteLn();
  const auto& values = Type->GetEnumValues();
  for (size_t i = 0; i < values.size(); ++i)
    WriteFmt("  %s%s\r\n", {values[i]->GetLangName(), i + 1 < values.size() ? ", " : ""});
  WriteStr("};\r\n");
  WriteLn();
  WriteFmt(
      "class %0:s_TypeInfoHolder : public TObject {\r\n  %0:s __instanceType;\r\npublic:\r\n__published:\r\n"
      "  __property %0:s __propType = { read=__instanceType };\r\n};\r\n",
      {name});
  WriteLn();
}

void TWSDLCppWriter::WriteAliasDef(const IPtr<IWSDLType>& Type) {
  IPtr<IWSDLType> base = Type->GetBaseType();
  WriteFmt("typedef %s %s; %s", {base ? base->GetLangName() : std::string("Variant"), Type->GetLangName(),
                                  GetTypeInfo(Type)});
  WriteLn();
}

void TWSDLCppWriter::WriteArray(const IPtr<IWSDLType>& Type) {
  IPtr<IWSDLType> base = Type->GetBaseType();
  std::string elem = Fmt("DynamicArray<%s%s>", {base ? base->GetLangName() : std::string("Variant"),
                                                base && IsComplex(base) ? "*" : ""});
  for (int d = 1; d < Type->GetDimensions(); ++d) elem = Fmt("DynamicArray< %s >", {elem});
  WriteLn(Fmt("typedef %-25s %-15s %s", {elem, Type->GetLangName() + ";", GetTypeInfo(Type)}));
}

void TWSDLCppWriter::WriteComplexTypeClass(const IPtr<IWSDLType>& Type, TPassWriterType Pass) {
  const std::string name = Type->GetLangName();
  if (Pass.Contains(ptForwardDecl)) {
    WriteLn(Fmt("class SOAP_REMOTABLE_CLASS %s;", {name}));
    return;
  }

  const auto& members = Type->GetMembers();
  std::vector<std::string> classFields, classArrayFields;
  IPtr<IWSDLPart> defArray;
  IPtr<IWSDLType> defItemType;
  auto itemTypeOf = [](const IPtr<IWSDLPart>& m) {
    IPtr<IWSDLType> t = UnwindType(m->GetDataType());
    if (t && t->GetDataKind() == wtArray) t = UnwindType(t->GetBaseType(), true);
    return t;
  };
  for (const auto& m : members) {
    IPtr<IWSDLType> dt = m->GetDataType();
    if (dt && IsComplex(dt)) classFields.push_back("F" + m->GetLangName());
    if (dt && IsComplexArray(dt)) classArrayFields.push_back("F" + m->GetLangName());
    if (!defArray && m->GetPartType() == pDefaultArray) {
      defArray = m;
      defItemType = itemTypeOf(m);
    }
  }
  IPtr<IWSDLType> baseType = Type->GetBaseType();
  const std::string baseClass =
      baseType && baseType->GetDataKind() == wtClass ? baseType->GetLangName() : GetBaseClassName(Type);
  bool collection = (Type->GetSerializationOptions().Contains(soap::xoInlineArrays) ||
                     (IsPureCollection(Type) && members[0]->GetPartType() == pDefaultArray)) &&
                    !members.empty();
  // An inline-array class without a default-array member indexes its first member.
  if (collection && !defArray) {
    defArray = members[0];
    defItemType = itemTypeOf(defArray);
  }
  const bool ctor = HasFlag(wfAutoInitMembers) || WriteOutSerialOpts(Type);
  const bool dtor = HasFlag(wfAutoDestroyMembers) && !HasFlag(wfServer) &&
                    (!classFields.empty() || !classArrayFields.empty());
  const bool accessors = HasFlag(wfUseSettersAndGetters);
  const bool specified = HasFlag(wfProcessOptionalNillable);

  if (Pass.Contains(ptTypeImpl)) {
    if (ctor) {
      WriteFmt("__fastcall %0:s::%0:s()\r\n{\r\n%1:s}\r\n", {name, ""});
      WriteLn();
    }
    if (dtor) {
      std::string body;
      for (const auto& f : classFields) body = Fmt("%s  delete %s;\r\n", {body, f});
      for (const auto& f : classArrayFields)
        body = Fmt("%s  for(int i=0; i<%1:s.Length; i++)\r\n    if (%1:s[i])\r\n      delete %1:s[i];\r\n", {body, f});
      WriteFmt("__fastcall %0:s::~%0:s()\r\n{\r\n%1:s}\r\n", {name, body});
      WriteLn();
    }
    return;
  }
  if (!Pass.Contains(ptTypeDecl)) return;

  if (GetVerboseMode())
    WriteComplexClassInfo(Type);
  else
    WriteLn();
  WriteFmt("class %0:s : public %1:s {\r\nprivate:\r\n", {name, baseClass});
  for (const auto& m : members) {
    WriteLn(Fmt("  %-15s F%s;", {TypeText(m->GetDataType()), m->GetLangName()}));
    if (GenSpecifiedSupport(m)) WriteLn(Fmt("  %-15s F%s_Specified;", {"bool", m->GetLangName()}));
  }
  if (accessors || specified) {
    for (const auto& m : members) {
      const bool spec = GenSpecifiedSupport(m);
      if (!accessors && !spec) continue;
      const std::string mname = m->GetLangName(), mtype = TypeText(m->GetDataType());
      const bool indexed = HasIndexDecl(m);
      if (accessors)
        WriteFmt(indexed ? "  %1:s __fastcall Get%0:s(int Index)\r\n  {  return F%0:s;  }\r\n"
                         : "  %1:s __fastcall Get%0:s()\r\n  {  return F%0:s;  }\r\n",
                 {mname, mtype});
      if (spec)
        WriteFmt(
            "  void __fastcall Set%0:s(int Index, %1:s _prop_val)\r\n  {  F%0:s = _prop_val; F%0:s_Specified = "
            "true;  }\r\n",
            {mname, mtype});
      else
        WriteFmt(indexed ? "  void __fastcall Set%0:s(int Index, %1:s _prop_val)\r\n  {  F%0:s = _prop_val;  }\r\n"
                         : "  void __fastcall Set%0:s(%1:s _prop_val)\r\n  {  F%0:s = _prop_val;  }\r\n",
                 {mname, mtype});
      if (spec) WriteFmt("  bool __fastcall %0:s_Specified(int Index)\r\n  {  return F%0:s_Specified;  } \r\n", {mname, mtype});
    }
  }
  const bool defSpec = defArray && GenSpecifiedSupport(defArray);
  if (collection) {
    WriteLn();
    WriteFmt(defSpec ? "  int  GetLength() const  { return F%0:s.get_length(); }\r\n"
                       "  void SetLength(int len) { F%0:s_Specified = true; F%0:s.set_length(len); }\r\n"
                     : "  int  GetLength() const  { return F%0:s.get_length(); }\r\n"
                       "  void SetLength(int len) { F%0:s.set_length(len); }\r\n",
             {defArray->GetLangName()});
  }
  if (ctor || dtor || collection) {
    WriteLn();
    WriteStr("public:\r\n");
    if (ctor) WriteFmt("  __fastcall  %s();\r\n", {name});
    if (dtor) WriteFmt("  __fastcall ~%s();\r\n", {name});
  }
  if (collection) {
    if (ctor || dtor) WriteLn();
    std::string itemText = defItemType ? TypeText(defItemType) : std::string("Variant");
    WriteFmt(defSpec ? "  %1:s& operator[](int index) { F%0:s_Specified = true; return F%0:s[index]; }\r\n"
                       "  __property int Len = { read=GetLength, write=SetLength };\r\n"
                     : "  %1:s& operator[](int index) { return F%0:s[index]; }\r\n"
                       "  __property int Len = { read=GetLength, write=SetLength };\r\n",
             {defArray->GetLangName(), itemText});
    WriteLn();
  }
  WriteStr("__published:\r\n");
  for (const auto& m : members) {
    const std::string mname = m->GetLangName();
    const bool spec = GenSpecifiedSupport(m);
    TPartFlag flags;
    bool isAttr = false;
    std::string indexPart;
    if (HasIndexDecl(m, flags, isAttr)) {
      std::string names = isAttr ? "IS_ATTR" : "";
      for (int f = pfOptional; f <= pfRef; ++f)
        if (flags.Contains(static_cast<PartFlag>(f))) names += (names.empty() ? "" : "|") + std::string(IndexFlagNames[f]);
      indexPart = Fmt("index=(%s), ", {names});
    }
    std::string readPart = Fmt("read=F%0:s", {mname});
    std::string writePart = Fmt(", write=%s%s", {accessors || spec ? "Set" : "F", mname});
    std::string storedPart = spec ? Fmt(", stored = %s_Specified", {mname}) : std::string();
    WriteLn(Fmt("  __property %-10s %10s = { %s%s%s%s };",
                {TypeText(m->GetDataType()), mname, indexPart, readPart, writePart, storedPart}));
  }
  WriteStr("};\r\n\r\n");
  WriteLn();
}

void TWSDLCppWriter::WriteInterfaceBegin(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) {
  const std::string name = PortType->GetLangName();
  if (Pass.Contains(ptTypeDecl)) {
    WriteFmt("__interface INTERFACE_UUID(\"%s\") %s : public %s\r\n{\r\npublic:\r\n",
             {rtl::GUIDToString(PortType->GetGUID()), name, PortType->GetAncestor()});
  } else if (Pass.Contains(ptTypeImpl)) {
    WriteFmt("class T%0:sImpl : public TInvokableClass, public %0:s\r\n{\r\npublic:\r\n\r\n  /* %0:s */\r\n", {name});
  } else if (Pass.Contains(ptTypeFactoryDecl)) {
    WriteFactoryProc(PortType, false);
  } else if (Pass.Contains(ptTypeFactoryImpl)) {
    WriteFactoryProc(PortType, true);
  }
}

void TWSDLCppWriter::WriteInterfaceEnd(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) {
  if (Pass.Contains(ptTypeDecl)) {
    WriteFmt("};\r\ntypedef OrvaneInterface<%0:s> _di_%0:s;\r\n\r\n", {PortType->GetLangName()});
  } else if (Pass.Contains(ptTypeImpl)) {
    WriteStr(
        "\r\n  /* IUnknown */\r\n  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& IID, void **Obj)\r\n"
        "                        { return GetInterface(IID, Obj) ? S_OK : E_NOINTERFACE; }\r\n"
        "  ULONG STDMETHODCALLTYPE AddRef() { return TInterfacedObject::_AddRef();  }\r\n"
        "  ULONG STDMETHODCALLTYPE Release(){ return TInterfacedObject::_Release(); }\r\n");
    WriteStr("};\r\n\r\n");
  }
}

void TWSDLCppWriter::WriteFactoryProc(const IPtr<IWSDLPortType>& PortType, bool Body) {
  if (svcdesign::WriteFactory(PortType) != ftWSDLURL) return;
  const std::string name = PortType->GetLangName();
  if (!Body) {
    WriteFmt("_di_%0:s Get%0:s(bool useWSDL=false, AnsiString addr=\"\", THTTPRIO* HTTPRIO=0);\r\n\r\n", {name});
    return;
  }
  WriteFmt(
      "_di_%0:s Get%0:s(bool useWSDL, AnsiString addr, THTTPRIO* HTTPRIO)\r\n{\r\n"
      "  static const char* defWSDL= \"%1:s\";\r\n  static const char* defURL = \"%2:s\";\r\n"
      "  static const char* defSvc = \"%3:s\";\r\n  static const char* defPrt = \"%4:s\";\r\n"
      "  if (addr==\"\")\r\n    addr = useWSDL ? defWSDL : defURL;\r\n"
      "  THTTPRIO* rio = HTTPRIO ? HTTPRIO : new THTTPRIO(0);\r\n  if (useWSDL) {\r\n"
      "    rio->WSDLLocation = addr;\r\n    rio->Service = defSvc;\r\n    rio->Port = defPrt;\r\n  } else {\r\n"
      "    rio->URL = addr;\r\n  }\r\n  _di_%0:s service;\r\n  rio->QueryInterface(service);\r\n"
      "  if (!service && !HTTPRIO)\r\n    delete rio;\r\n  return service;\r\n}\r\n\r\n",
      {name, Escape(FLocation), Escape(PortType->GetURL()), Escape(PortType->GetService()),
       Escape(PortType->GetPort())});
  WriteLn();
}

std::string TWSDLCppWriter::ReturnStatement(const IPtr<IWSDLType>& Type) {
  const std::string typeName = Type->GetLangName();
  IPtr<IWSDLType> t = UnwindType(Type);
  if (!t) t = Type;
  switch (t->GetDataKind()) {
    case wtEnumeration: {
      const auto& values = t->GetEnumValues();
      // A scoped enumeration's values are only reachable through its name.
      std::string prefix = HasFlag(wfUseScopedEnumeration) ? t->GetLangName() + "::" : std::string();
      if (values.empty()) return Fmt("  return %s();\r\n", {t->GetLangName()});
      return Fmt("  return %s;\r\n", {prefix + values[0]->GetLangName()});
    }
    case wtArray:
      return Fmt("  %s %s;\r\n", {typeName, "_out"}) + Fmt("  return %s;\r\n", {"_out"});
    case wtClass:
      return Fmt("  return new %s();\r\n", {typeName});
    default:
      break;
  }
  PTypeInfo info = t->GetTypeInfo();
  if (!info) return "  return 0;\r\n";
  std::string value;
  switch (info->Kind()) {
    case soap::tkInteger: value = "123456789"; break;
    case soap::tkEnumeration:
      if (rtl::SameText(info->Name(), "Boolean")) value = "true";
      break;
    case soap::tkFloat: value = "9.87654321"; break;
    case soap::tkString:
    case soap::tkLString:
    case soap::tkUString: value = "\"abcdefghij\""; break;
    case soap::tkWString: value = "\"xyz\""; break;
    case soap::tkInt64: value = "918273645"; break;
    case soap::tkClass: return Fmt("  return new %s();\r\n", {typeName});
    case soap::tkDynArray: return Fmt("  %s %s;\r\n", {typeName, "_out"}) + Fmt("  return %s;\r\n", {"_out"});
    default: break;
  }
  return value.empty() ? std::string() : Fmt("  return %s;\r\n", {value});
}

void TWSDLCppWriter::WriteMethod(const IPtr<IWSDLOperation>& Operation, const IPtr<IWSDLPortType>& PortType,
                                 TPassWriterType Pass) {
  if (Pass.Contains(ptTypeFactoryDecl) || Pass.Contains(ptTypeFactoryImpl)) return;
  const bool intf = Pass.Contains(ptTypeDecl), implClass = Pass.Contains(ptTypeImpl),
             methImpl = Pass.Contains(ptMethImpl);
  const auto& parts = Operation->GetParts();
  const int ri = Operation->GetReturnIndex();
  IPtr<IWSDLType> retType = ri >= 0 && ri < static_cast<int>(parts.size()) ? parts[ri]->GetDataType() : nullptr;
  const std::string retText = ri < 0 ? std::string("void") : TypeText(retType);
  if (methImpl) {
    WriteFmt("%s%s%s %s%s(",
             {"", "", retText, Fmt("T%sImpl::", {PortType->GetLangName()}), Operation->GetLangName()});
  } else {
    if (GetVerboseMode() && HasInfoAboutMethod(Operation)) WriteStr(GetMethodInfo(Operation));
    WriteFmt("%s%s%-15s %s%s(", {"  ", intf ? "virtual " : "", retText, "", Operation->GetLangName()});
  }
  std::vector<IPtr<IWSDLPart>> params;
  for (int i = 0; i < static_cast<int>(parts.size()); ++i)
    if (i != ri) params.push_back(parts[i]);
  for (size_t i = 0; i < params.size(); ++i) {
    const auto& p = params[i];
    IPtr<IWSDLType> dt = p->GetDataType();
    std::string deco = dt && IsComplex(dt) ? "*" : "";
    if (p->GetPartType() == pOut || p->GetPartType() == pInOut) deco += "&";
    WriteFmt("%s%s%s %s%s", {p->GetPartType() == pIn ? "const " : "", dt ? dt->GetLangName() : std::string("Variant"),
                              deco, p->GetLangName(), i + 1 < params.size() ? ", " : ""});
  }
  WriteFmt(")%s%s", {intf ? " = 0" : "", intf || implClass ? "; " : ""});
  WriteLn();
  if (methImpl)
    WriteFmt("{\r\n  /* TODO : Implement WebService method %s */\r\n%s}\r\n\r\n",
             {Operation->GetLangName(), retType ? ReturnStatement(retType) : std::string()});
}

void TWSDLCppWriter::WriteRegCalls() {
  const bool server = HasFlag(wfServer);
  const bool verbose = GetVerboseMode();
  WriteStr(
      "// ************************************************************************ //\r\n"
      "// This routine registers the interfaces and types exposed by the WebService.\r\n");
  WriteStr("// ************************************************************************ //\r\n");
  WriteStr("static void RegTypes()\r\n{\r\n");
  const std::string encoding = Escape(FImporter->GetEncoding());
  const auto& portTypes = FImporter->GetPortTypes();
  for (const auto& pt : portTypes) {
    const std::string name = pt->GetLangName();
    if (verbose) {
      WriteFmt("  /* %s */", {CppCommentText(pt->GetName())});
      WriteLn();
    }
    if (name != pt->GetName())
      WriteFmt(
          "  InvRegistry()->RegisterInterface(__orvanertti(%s), L\"%s\", L\"%s\",\r\n"
          "                                   \"\", L\"%s\");\r\n",
          {name, Escape(pt->GetNamespace()), encoding, Escape(pt->GetName())});
    else
      WriteFmt("  InvRegistry()->RegisterInterface(__orvanertti(%s), L\"%s\", L\"%s\");\r\n",
               {name, Escape(pt->GetNamespace()), encoding});
    const std::string action = pt->GetSOAPAction();
    if (pt->HasDefaultSOAPAction() && (!server || action.find("%operationName%") == std::string::npos))
      WriteFmt("  InvRegistry()->RegisterDefaultSOAPAction(__orvanertti(%s), L\"%s\");\r\n", {name, Escape(action)});
    else if (pt->HasSOAPActionList() && !server)
      WriteFmt("  InvRegistry()->RegisterAllSOAPActions(__orvanertti(%s), L\"%s\");\r\n", {name, Escape(action)});
    if (DefaultReturnParamNames != "Result;Return")
      WriteFmt("  InvRegistry()->RegisterReturnParamNames(__orvanertti(%s), L\"%s\");\r\n",
               {name, Escape(DefaultReturnParamNames)});
    if (!server) {
      if (pt->GetFlags() & pfDocumentStyle)
        WriteFmt("  InvRegistry()->RegisterInvokeOptions(__orvanertti(%s), ioDocument);\r\n", {name});
      if (pt->GetFlags() & pfLiteralUse)
        WriteFmt("  InvRegistry()->RegisterInvokeOptions(__orvanertti(%s), ioLiteral);\r\n", {name});
    }
    for (const auto& op : pt->GetOperations()) {
      if (op->GetLangName() != op->GetName())
        WriteFmt("  InvRegistry()->RegisterExternalMethName(__orvanertti(%s), L\"%s\", L\"%s\");\r\n",
                 {name, op->GetLangName(), Escape(op->GetName())});
      for (const auto& part : op->GetParts())
        if (part->GetLangName() != part->GetName())
          WriteFmt("  InvRegistry()->RegisterExternalParamName(__orvanertti(%s), L\"%s\", L\"%s\", L\"%s\");\r\n",
                   {name, op->GetLangName(), part->GetLangName(), Escape(part->GetName())});
    }
  }

  for (const auto& original : FImporter->GetTypes()) {
    IPtr<IWSDLType> t = UnwindType(original);
    if (!t || SkipType(t, true)) continue;
    const std::string lang = t->GetLangName(), xml = t->GetName(), ns = Escape(t->GetNamespace());
    const bool renamed = lang != xml;
    switch (t->GetDataKind()) {
      case wtEnumeration:
        if (verbose) {
          WriteFmt("  /* %s */", {CppCommentText(xml)});
          WriteLn();
        }
        if (renamed)
          WriteFmt(
              "  RemClassRegistry()->RegisterXSInfo(GetClsMemberTypeInfo(__typeinfo(%0:s_TypeInfoHolder)), "
              "L\"%1:s\", L\"%0:s\", L\"%2:s\");\r\n",
              {lang, ns, Escape(xml)});
        else
          WriteFmt(
              "  RemClassRegistry()->RegisterXSInfo(GetClsMemberTypeInfo(__typeinfo(%0:s_TypeInfoHolder)), "
              "L\"%1:s\", L\"%0:s\");\r\n",
              {lang, ns});
        for (const auto& v : t->GetEnumValues())
          if (v->GetLangName() != v->GetName())
            WriteFmt(
                "  RemClassRegistry()->RegisterExternalPropName(GetClsMemberTypeInfo(__typeinfo(%0:s_TypeInfoHolder)), "
                "L\"%s\", L\"%s\");\r\n",
                {lang, v->GetLangName(), Escape(v->GetName())});
        break;
      case wtArray:
        if (verbose) {
          WriteFmt("  /* %s */", {CppCommentText(xml)});
          WriteLn();
        }
        if (renamed)
          WriteFmt("  RemClassRegistry()->RegisterXSInfo(__orvanertti(%s), L\"%s\", L\"%s\", L\"%s\");\r\n",
                   {lang, ns, lang, Escape(xml)});
        else
          WriteFmt("  RemClassRegistry()->RegisterXSInfo(__orvanertti(%s), L\"%s\", L\"%s\");\r\n", {lang, ns, lang});
        if (!t->GetSerializationOptions().Empty())
          WriteFmt("  RemClassRegistry()->RegisterSerializeOptions(__orvanertti(%s), (TSerializationOptions() %s));\r\n",
                   {lang, OptionsText(t->GetSerializationOptions())});
        break;
      case wtClass:
        if (verbose) {
          WriteFmt("  /* %s */", {CppCommentText(xml)});
          WriteLn();
        }
        if (renamed)
          WriteFmt("  RemClassRegistry()->RegisterXSClass(__classid(%s), L\"%s\", L\"%s\", L\"%s\");\r\n",
                   {lang, ns, lang, Escape(xml)});
        else
          WriteFmt("  RemClassRegistry()->RegisterXSClass(__classid(%s), L\"%s\", L\"%s\");\r\n", {lang, ns, lang});
        for (const auto& m : t->GetMembers())
          if (m->GetLangName() != m->GetName())
            WriteFmt("  RemClassRegistry()->RegisterExternalPropName(__typeinfo(%s), L\"%s\", L\"%s\");\r\n",
                     {lang, m->GetLangName(), Escape(m->GetName())});
        if (!t->GetSerializationOptions().Empty())
          WriteFmt("  RemClassRegistry()->RegisterSerializeOptions(__classid(%s), (TSerializationOptions() %s));\r\n",
                   {lang, OptionsText(t->GetSerializationOptions())});
        break;
      default:
        break;
    }
  }

  if (server)
    for (const auto& pt : portTypes) {
      if (verbose) {
        WriteFmt("  /* %s */", {Fmt("%s - Server implementation class", {pt->GetLangName()})});
        WriteLn();
      }
      WriteFmt("  InvRegistry()->RegisterInvokableClass(__classid(T%sImpl));\r\n", {pt->GetLangName()});
    }
  WriteStr("}\r\n#pragma startup RegTypes 32\r\n");
}

}  // namespace svcdesign
