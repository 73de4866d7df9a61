/*
 * Renders an imported WSDL document as the text of a Pascal unit: types, interfaces, factory
 * functions, method stubs and the registry calls of the initialization section. Text is appended
 * in calling order, so the calls have to follow the layout of a unit, with the closing "end."
 * last. Names have to be final before anything is written: ValidatePortTypes renames and shortens
 * them, and SetOutFile picks a unit name that does not clash with them. Pass flags select which
 * piece of a type or interface one call writes. Each pass works out its choices again from the
 * model and the global generation flags, so neither may change between a declaration and its
 * implementation.
 */
#include "svcdesign/engine/WSDLPasWriter.h"
#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <unordered_set>
#include "platform/rtl/SysUtils.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/GenWizardQueries.h"
#include "svcdesign/engine/WSDLImpConst.h"
#include "svcdesign/engine/WSDLImpPostProcess.h"
#include "svcdesign/engine/WSDLImpTypeMap.h"
#include "svcdesign/engine/WSDLImporter.h"

namespace svcdesign {

namespace {

// Reads the global flags afresh at each call. A flag switched between two passes would leave a
// declaration and its implementation in disagreement.
bool Opt(WSDLGenFlags f) { return Global_WSDLGenFlags.Contains(f); }

// Part kinds other than the three named here get no keyword, which in Pascal means passing by
// value.
const char* ParamModifier(PartType t) {
  switch (t) {
    case pIn: return "const ";
    case pOut: return "out ";
    case pInOut: return "var ";
    default: return "";
  }
}

// Index constants by document feature; the first two features have none.
const char* const IndexConst[10] = {nullptr,
                                    nullptr,
                                    "  IS_OPTN = $0001;\r\n",
                                    "  IS_UNBD = $0002;\r\n",
                                    "  IS_NLBL = $0004;\r\n",
                                    "  IS_UNQL = $0008;\r\n",
                                    "  IS_ATTR = $0010;\r\n",
                                    "  IS_TEXT = $0020;\r\n",
                                    "  IS_ANY  = $0040;\r\n",
                                    "  IS_REF  = $0080;\r\n"};

// Index flag names by part flag.
const char* const IndexFlagName[7] = {"IS_OPTN", "IS_UNBD", "IS_NLBL", "IS_UNQL", "IS_TEXT", "IS_ANY", "IS_REF"};

// Up to and including 400 types the registrations stand directly in the initialization section;
// from 401 on WriteRegCalls moves them into procedures.
constexpr int TypeRegSplit = 400;
// Counts registrations written, not types looked at: skipped types do not use up a place.
constexpr int TypesPerRegProc = 100;

// The units every generated unit uses; its own name must differ from them.
const char* const UsedUnits[] = {"System", "InvokeRegistry", "SOAPHTTPClient", "Types", "XSBuiltIns", "SOAPQuorl",
                                 "SysUtils"};

// Pascal identifiers ignore case, so name clashes have to be tested without regard to case.
bool SameTextS(const std::string& a, const std::string& b) { return rtl::SameText(a, b); }

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Text of a { } comment: no line breaks, and no brace that could close it.
std::string BraceCommentText(const std::string& s) {
  // Works on the result of LineCommentText, so just the braces are left to replace: "a}b" becomes
  // "a%7Db".
  std::string r;
  for (char c : LineCommentText(s)) {
    // A closing brace would end the comment early, and the compiler would read the rest of the
    // text as code.
    if (c == '}')
      r += "%7D";
    else if (c == '{')
      r += "%7B";
    else
      r += c;
  }
  return r;
}

std::string SerialOptNames(TSerializationOptions o) { return soap::SerializationOptionsToStr(o, ","); }

}  // namespace

TWSDLPasWriter::TWSDLPasWriter(const IPtr<IWSDLImporter>& Importer) { Init(Importer, Importer->GetOutFile()); }

TWSDLPasWriter::TWSDLPasWriter(const IPtr<IWSDLImporter>& Importer, const std::string& UnitName) {
  Init(Importer, UnitName);
}

bool TWSDLPasWriter::DocumentStyle() { return FImporter->GetOptions().Contains(woHasDocumentStyle); }

// Returns a reference, and callers keep its address, so the name used for a missing type has to be
// a static string and not a temporary.
const std::string& TWSDLPasWriter::TypeName(const IPtr<IWSDLType>& Type) {
  static const std::string variant = "Variant";
  return Type ? Type->GetLangName() : variant;
}

// Gives an empty string outside verbose mode, so callers can insert the result into a line without
// testing the mode themselves.
std::string TWSDLPasWriter::GetTypeInfo(const IPtr<IWSDLType>& Type) {
  if (!GetVerboseMode()) return "";
  return "  { " + BraceCommentText(TypeSummary(Type)) + " }";
}

// Unlike TypeName, this needs a non-null type in verbose mode, since it reads the type directly.
// Its output has to be kept in step with what GetTypeInfo gives for the same type.
void TWSDLPasWriter::PutTypeInfo(const IPtr<IWSDLType>& Type) {
  if (!GetVerboseMode()) return;
  // GetTypeInfo without the copies: only the namespace of the summary can
  // hold a character the comment has to change.
  Put("  { \"");
  std::string& out = Data();
  for (char c : Type->GetNamespace()) {
    // Where char is signed, the bytes of a non-ASCII character are negative and would pass the
    // test for control characters below; the cast prevents that.
    unsigned char u = static_cast<unsigned char>(c);
    // Control characters become a blank, so a line break in a namespace cannot split the comment
    // over two lines.
    if (u < 0x20 || u == 0x7f)
      out += ' ';
    else if (c == '}')
      out += "%7D";
    else if (c == '{')
      out += "%7B";
    else
      out += c;
  }
  out += '"';
  if (!Type->IsUsed()) out += "[!U]";
  out += WSDLTypeFlagMark[Type->GetTypeFlag()];
  out += '[';
  TXMLItemInfo info = Type->GetXMLInfo();
  // The abbreviations are found by position, so the loop bound, the XMLItemInfo order and the
  // abbreviation table have to change together.
  for (int i = 0; i < 10; ++i)
    if (info.Contains(static_cast<XMLItemInfo>(i))) out += XMLItemInfoAbbrev[i];
  out += "] }";
}

namespace {
// Names the generated unit refers to by themselves (units, the runtime's
// classes and registries, the types schema types map to): a document type or member
// of such a name would hide them from the code that follows.
// Together with the Pascal word lists: one lookup per name.
bool IsPascalOrRuntimeName(const std::string& name) {
  // Built once, at the first call, and then shared by later lookups.
  static const TWordSet names = [] {
    // The word list holds views and not copies, so this vector has to own the strings while the
    // set is built. It is filled completely before a view into it is taken, because a later
    // push_back could move the strings.
    std::vector<std::string> own;
    for (const soap::TXSTypeMapping& row : soap::XSTypeTable()) own.push_back(row.RuntimeName);
    for (PTypeInfo ti : {soap::WideStringTypeInfo(), soap::NativeStringTypeInfo()}) own.push_back(ti->Name());
    std::vector<std::string_view> words = PascalWordList();
    for (const char* n : {"System", "SysUtils", "InvokeRegistry", "SOAPHTTPClient", "Types", "XSBuiltIns", "SOAPQuorl",
                          "Boolean", "Integer", "InvRegistry", "RemClassRegistry", "THTTPRIO", "TRemotable",
                          "TSOAPHeader", "ERemotableException", "TInvokableClass", "IInvokable", "IAppServerSOAP",
                          "TypeInfo", "Assigned", "Create", "Destroy", "True", "False",
                          // the index constants the unit declares
                          "IS_OPTN", "IS_UNBD", "IS_NLBL", "IS_UNQL", "IS_ATTR", "IS_TEXT", "IS_ANY", "IS_REF"})
      words.push_back(n);
    // the types the schema types map to
    words.insert(words.end(), own.begin(), own.end());
    return TWordSet(words);
  }();
  return names.Contains(name);
}
}  // namespace

// Returns true when the name may not be used as it stands. An empty Replacement then means that
// the reserved-name file offers none and the caller has to find one. When the result is false,
// Replacement is left untouched.
bool TWSDLPasWriter::IsReservedWord(const std::string& Name, std::string& Replacement) {
  const std::string* fromFile = SymFileReplacement(Name, SymLangPascal);
  if (IsPascalOrRuntimeName(Name)) {
    // The reserved-name file may still give a keyword its replacement.
    if (fromFile)
      Replacement = *fromFile;
    else
      Replacement.clear();
    return true;
  }
  // A name that is neither a Pascal word nor a runtime name still counts as reserved when the file
  // lists it.
  if (fromFile) Replacement = *fromFile;
  return fromFile != nullptr;
}

// The order matters: the base class settles the names first, and shortening comes last so that it
// measures names after the renaming. The "Get" prefix is the one the factory functions put before
// an interface name.
void TWSDLPasWriter::ValidatePortTypes(const IWSDLPortTypeArray& PortTypes) {
  TWSDLWriter::ValidatePortTypes(PortTypes);
  RenameTypesLikePortTypeNames({"Get"});
  ShortenLongNames();
}

namespace {
// The compiler takes identifiers of up to 255 characters, and tells method
// names apart by their first 127 only; the unit makes others from a name
// ("F", "Set", "_Specified", "Impl" around it), so names are held well below.
constexpr size_t LongestName = 110;
}  // namespace

// Types, interfaces and unscoped enumeration values share the unit's scope. Members are kept apart
// per type, operations per interface and parameters per operation, so equal names in two different
// types do not disturb each other.
void TWSDLPasWriter::ShortenLongNames() {
  // One scope: names that must differ from each other, upper-cased. Long
  // names are rare, so a scope gathers its names only when one of them has
  // to be cut; until then no name of it has changed.
  struct TScope {
    std::function<void(TScope&)> Gather;
    bool Gathered = false;
    std::unordered_set<std::string> Names;
    // Adds to the set directly and not through Get, so a Gather function can call it while the set
    // is being filled.
    void Take(const std::string& n) { Names.insert(rtl::UpperCase(n)); }
    std::unordered_set<std::string>& Get() {
      if (!Gathered) {
        // Set before gathering starts, so that the names are collected once per scope.
        Gathered = true;
        if (Gather) Gather(*this);
      }
      return Names;
    }
  };
  // Plain pointers: an interface pointer made for each call would count a
  // reference on every item of the unit.
  auto shorten = [](IWSDLItem* item, TScope& scope) {
    const std::string& name = item->GetLangName();
    // A name of exactly 110 bytes is kept; cutting starts at 111.
    if (name.size() <= LongestName) return;
    auto& names = scope.Get();
    // The cut name ends in a hash of the whole one, so that names alike in
    // their first characters stay apart.
    uint32_t h = 2166136261u;
    // The unsigned arithmetic wraps at 32 bits by design. The hash depends on nothing but the
    // bytes of the name, so importing the same document again gives the same starting suffix.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    std::string cut;
    for (;; ++h) {
      // The result is exactly LongestName bytes: 101 of the old name, an underscore and eight hex
      // digits.
      cut = name.substr(0, LongestName - 9) + "_" + rtl::IntToHex(h, 8);
      // When the cut name is taken, the loop raises the hash by one and tries the next suffix. The
      // comparison is in upper case because the set holds upper-cased names.
      if (!names.count(rtl::UpperCase(cut))) break;
    }
    item->SetLangName(cut);
    // The new name has to join the scope, or a later cut in the same scope could arrive at it
    // again.
    scope.Take(cut);
  };
  TScope global;
  global.Gather = [this](TScope& s) {
    for (const IPtr<IWSDLType>& t : FImporter->GetTypes()) s.Take(t->GetLangName());
    for (const IPtr<IWSDLPortType>& pt : FImporter->GetPortTypes()) s.Take(pt->GetLangName());
  };
  // Scoped enumeration values are reached through their type, so each enumeration is a scope of
  // its own. Without scoping they are visible in the whole unit, beside its types.
  const bool scopedValues = Global_WSDLGenFlags.Contains(wfUseScopedEnumeration);
  for (const IPtr<IWSDLType>& t : FImporter->GetTypes()) {
    shorten(t.get(), global);
    // A fresh scope per type. Its Gather function refers to the loop variable, so the scope must
    // not outlive this round of the loop.
    TScope own;
    own.Gather = [&t](TScope& s) {
      for (const IPtr<IWSDLPart>& m : t->GetMembers()) s.Take(m->GetLangName());
    };
    for (const IPtr<IWSDLPart>& m : t->GetMembers()) shorten(m.get(), own);
    TScope values;
    values.Gather = [&t](TScope& s) {
      for (const IPtr<IWSDLItem>& v : t->GetEnumValues()) s.Take(v->GetLangName());
    };
    for (const IPtr<IWSDLItem>& v : t->GetEnumValues()) shorten(v.get(), scopedValues ? values : global);
  }
  for (const IPtr<IWSDLPortType>& pt : FImporter->GetPortTypes()) {
    shorten(pt.get(), global);
    TScope ops;
    ops.Gather = [&pt](TScope& s) {
      for (const IPtr<IWSDLOperation>& op : pt->GetOperations()) s.Take(op->GetLangName());
    };
    for (const IPtr<IWSDLOperation>& op : pt->GetOperations()) {
      shorten(op.get(), ops);
      TScope parts;
      parts.Gather = [&op](TScope& s) {
        for (const IPtr<IWSDLPart>& p : op->GetParts()) s.Take(p->GetLangName());
      };
      for (const IPtr<IWSDLPart>& p : op->GetParts()) shorten(p.get(), parts);
    }
  }
}

// Gives the inside of a Pascal string literal; the caller writes the outer quotes. So "it's" comes
// back as it''s.
std::string TWSDLPasWriter::Escape(const std::string& Text) {
  // Plain ASCII text needs only its quotes doubled.
  bool plain = true;
  for (char c : Text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x80) {
      plain = false;
      break;
    }
  }
  if (plain) {
    if (Text.find('\'') == std::string::npos) return Text;
    std::string r;
    r.reserve(Text.size() + 8);
    for (char c : Text) {
      if (c == '\'') r += '\'';
      r += c;
    }
    return r;
  }
  // A Pascal #nnn code names one UTF-16 unit, so the text is converted first. A character outside
  // the basic plane gives two such codes, one for each surrogate.
  std::u16string units = rtl::Utf8ToUtf16(Text);
  std::string r;
  r.reserve(Text.size());
  for (char16_t u : units) {
    if (u == u'\'') {
      r += "''";
    } else if (u < 0x20 || u >= 256) {
      // Closes the literal, writes the code and opens the literal again. A line feed between a and
      // b gives a'#10'b, which reads 'a'#10'b' once the caller has added its quotes.
      r += "'#" + std::to_string(static_cast<unsigned>(u)) + "'";
    } else if (u < 0x80) {
      r += static_cast<char>(u);
    } else {
      // Units from 128 to 255 stay in the text as characters, written back as UTF-8.
      r += rtl::Utf16ToUtf8(std::u16string(1, u));
    }
  }
  return r;
}

// Has to run after the types and interfaces have their final names, because it compares the unit
// name with those names and does not follow later renames.
void TWSDLPasWriter::SetOutFile(const std::string& UnitName) {
  // Only an identifier can name a unit.
  std::string guarded = IsValidIdent(UnitName) ? UnitName : GetValidIdent(UnitName);
  // What holds a name, for the note that tells the user; empty when free.
  auto takenBy = [&](const std::string& name) -> std::string {
    for (const IPtr<IWSDLPortType>& p : FImporter->GetPortTypes())
      if (SameTextS(p->GetLangName(), name)) return rtl::Format(SUnitNameTakenByPortType, {p->GetLangName()});
    for (const IPtr<IWSDLType>& t : FImporter->GetTypes())
      if (SameTextS(t->GetLangName(), name)) return rtl::Format(SUnitNameTakenByType, {t->GetLangName()});
    // Asks about the .pas file in the active project, so that the new unit does not take the name
    // of one that is already there.
    if (FileExistInActiveProject(name + ".pas")) return rtl::Format(SUnitNameTakenByFile, {name + ".pas"});
    if (IsPascalKeyword(name)) return SUnitNameTakenByKeyword;
    for (const char* u : UsedUnits)
      if (SameTextS(u, name)) return rtl::Format(SUnitNameTakenByUnit, {u});
    return {};
  };
  // The reason is taken for the name as first asked for, because the note explains why that one
  // could not be used, not why a numbered candidate failed.
  const std::string reason = takenBy(guarded);
  std::string name = guarded;
  // The number is added to the original name and not to the previous candidate: Orders, Orders1,
  // Orders2. A free name passes the first test and stays as it is.
  for (int n = 1; !takenBy(name).empty(); ++n) name = guarded + std::to_string(n);
  FUnitName = name;
  FUnitNameNote = reason.empty() ? std::string() : rtl::Format(SUnitRenamed, {guarded, name, guarded, reason});
  // Remembers which name the note speaks of, so that UnitNameNote can tell when the unit name was
  // changed later.
  FNotedUnitName = name;
}

// An empty result means there is nothing to tell the user: the name was free, or it has been
// replaced since.
std::string TWSDLPasWriter::UnitNameNote() const {
  // A caller that set the name itself afterwards kept its own name.
  return FUnitName == FNotedUnitName ? FUnitNameNote : std::string();
}

void TWSDLPasWriter::WriteTypeIntro(const IPtr<IWSDLType>& Type) {
  if (GetVerboseMode()) WriteLn(GetTypeInfo(Type));
}

// ---- unit frame ----

void TWSDLPasWriter::WriteIntfHeader() {
  WriteWSDLInfo();
  TWSDLImporterOpts features = FImporter->GetOptions();
  WriteFmt("unit %0:s;\r\n\r\ninterface\r\n\r\nuses InvokeRegistry, SOAPHTTPClient, Types, XSBuiltIns%s;\r\n",
           {FUnitName, features.Contains(woHasSOAPDM) ? ", SOAPQuorl" : ""});
  TWSDLImporterOpts macros;
  // Also fills macros with the features whose index constants the unit needs; the loop below picks
  // the lines to write from it.
  bool hasMacros = EmitIndexMacros(macros);
  IPtr<IImportBindingInfo> uddi = FImporter->GetUDDIImportInfo();
  // Index constants and UDDI constants share one const section. The keyword is left out when
  // neither follows, since Pascal does not accept an empty section.
  if (hasMacros || uddi) WriteStr("\r\nconst\r\n");
  if (hasMacros) {
    // The position in IndexConst is the number of the importer option, so the table and the
    // enumeration have to keep the same order. The null test passes over the two features that
    // have no constant.
    for (int i = 0; i < 10; ++i)
      if (macros.Contains(static_cast<WSDLImporterOpts>(i)) && IndexConst[i]) WriteStr(IndexConst[i]);
    WriteLn();
  }
  if (uddi)
    WriteFmt("  sUDDIOperator   = '%s';\r\n  sUDDIBindingKey = '%s';\r\n",
             {Escape(uddi->GetOperator()), Escape(uddi->GetBindingKey())});
  // The type keyword needs a declaration after it, so a document with no types and no interfaces
  // gets a comment in its place.
  if (!FImporter->GetTypes().empty() || !FImporter->GetPortTypes().empty())
    WriteStr("\r\ntype\r\n\r\n");
  else
    WriteFmt("\r\n{ %s }", {"No supported Bindings found in document"});
}

// Closes the whole unit and not just its interface section: the compiler ignores text after
// "end.", so this has to be written last.
void TWSDLPasWriter::WriteIntfFooter() { WriteStr("\r\nend."); }

void TWSDLPasWriter::WriteImplHeader() {
  WriteStr("\r\n\r\nimplementation\r\n");
  // Client units need SysUtils for the FreeAndNil calls in generated destructors. Server units get
  // no such destructors, but they do need a type section here for the Impl classes.
  if (!Opt(wfServer)) {
    WriteStr("  uses SysUtils;\r\n\r\n");
  } else {
    WriteLn();
    if (!FImporter->GetPortTypes().empty()) WriteStr("type\r\n\r\n");
  }
}

// Has to be paired with WriteEnumEpilogue. Both test the same flag, so the directive is switched
// off again exactly when it was switched on.
void TWSDLPasWriter::WriteEnumPrologue() {
  if (Opt(wfUseScopedEnumeration)) WriteLn("  {$SCOPEDENUMS ON}");
}

void TWSDLPasWriter::WriteEnumEpilogue() {
  if (Opt(wfUseScopedEnumeration)) {
    WriteLn("  {$SCOPEDENUMS OFF}");
    WriteLn();
  }
}

// ---- types ----

void TWSDLPasWriter::WriteEnum(const IPtr<IWSDLType>& Type) {
  WriteTypeIntro(Type);
  const auto& values = Type->GetEnumValues();
  // Ten values still fit on one line, as in "Color = (Red, Green);". From eleven on each value
  // gets a line of its own.
  bool many = values.size() > 10;
  Put("  ", Type->GetLangName(), " = (", many ? "\r\n" : "");
  for (size_t i = 0; i < values.size(); ++i)
    Put(many ? "      " : "", values[i]->GetLangName(), i + 1 < values.size() ? ", " : "", many ? "\r\n" : "");
  Put(many ? "  " : "", ");\r\n\r\n");
}

void TWSDLPasWriter::WriteAliasDef(const IPtr<IWSDLType>& Type) {
  IPtr<IWSDLType> base = Type->GetBaseType();
  std::string baseName = TypeName(base);
  // When the alias and its base share a name, ignoring case, the declaration would define the type
  // by itself, so nothing is written.
  if (SameTextS(Type->GetLangName(), baseName)) return;
  const auto& members = Type->GetMembers();
  // A plain alias has no place for XML attributes, so they are listed in a warning comment and the
  // user can see what the declaration leaves out.
  if (!members.empty()) {
    WriteLn();
    WriteLn("  { ================== WARNING ================== }");
    for (const IPtr<IWSDLPart>& m : members)
      WriteLn("  { WARNING - Attribute - Name:%s, Type:%s }", {m->GetLangName(), TypeName(m->GetDataType())});
  }
  // Registered as a class: a class alias, unless the runtime treats the class
  // specially (XML data, attachments).
  bool registeredClass = false, specialClass = false;
  if (IPtr<IWSDLType> unwound = base ? UnwindType(base) : IPtr<IWSDLType>()) {
    // The type's own information first: the writer maps some names (raw XML)
    // that the registry does not hold.
    PTypeInfo ti = unwound->GetTypeInfo();
    if (!ti) ti = soap::XSDToTypeInfo(unwound->GetNamespace(), unwound->GetName());
    // A type that neither source knows leaves ti null and counts as not being a class.
    registeredClass = ti && ti->IsClass();
    specialClass = registeredClass && (ti->InheritsFrom(soap::TXMLDataTypeInfo()) ||
                                       ti->InheritsFrom(soap::TSOAPAttachmentTypeInfo()));
  }
  std::string decl;
  // Document style gives the alias an identity of its own: an empty descendant for a class, or the
  // "type" keyword for other types, so that TypeInfo of the alias is not that of its base. Special
  // classes, and aliases outside document style, become plain synonyms.
  if (DocumentStyle() && registeredClass && !specialClass)
    decl = rtl::Format("  %-15s = class(%s) end;", {Type->GetLangName(), baseName});
  else
    decl = rtl::Format("  %-15s = %s%s;", {Type->GetLangName(), DocumentStyle() && !registeredClass ? " type " : "", baseName});
  WriteLn("%-30s    %s", {decl, GetTypeInfo(Type)});
  if (!members.empty()) WriteLn();
}

void TWSDLPasWriter::WriteArray(const IPtr<IWSDLType>& Type) {
  const auto& members = Type->GetMembers();
  if (!members.empty()) {
    WriteLn();
    WriteLn("  { ================== WARNING ================== }");
    for (const IPtr<IWSDLPart>& m : members)
      WriteLn("  { WARNING - Attribute - Name:%s, Type:%s }", {m->GetLangName(), TypeName(m->GetDataType())});
  }
  // The position is taken before the first character of the line, because PadFrom measures from
  // here to put the comment at column 45 whatever the length of the name.
  size_t start = GetSize();
  Put("  ");
  PutPadded(Type->GetLangName(), 10);
  Put(" =");
  // A dimension count of zero still gives one "array of"; a count of two gives "array of array
  // of".
  for (int i = 0; i < std::max(1, Type->GetDimensions()); ++i) Put(" array of");
  Put(" ", TypeName(Type->GetBaseType()), ";");
  PadFrom(start, 45);
  Put(" ");
  PutTypeInfo(Type);
  Put("\r\n");
  if (!members.empty()) WriteLn();
}

namespace {

// What the class writer needs of every member, asked of the model once.
struct TMemberText {
  // Lang and Type point at strings held by the model, or at the static "Variant", so these records
  // are valid just as long as the model's names are left alone.
  const std::string* Lang;
  const std::string* Type;
  // Implies Indexed, because the generated _Specified function and setter take the Index argument
  // that goes with an index clause.
  bool Specified;
  bool Indexed;
  bool IsAttr;
  // Complex and ComplexArray are filled in by the implementation pass when members are to be
  // freed; in the declaration pass they stay false.
  bool Complex;
  bool ComplexArray;
  TPartFlag Flags;
};

}  // namespace

// Writes one of three pieces per call: the forward line, the class declaration or the method
// bodies. The last two share the analysis at the top, which is what keeps the declared methods and
// the written bodies matched.
void TWSDLPasWriter::WriteComplexTypeClass(const IPtr<IWSDLType>& Type, TPassWriterType Pass) {
  const std::string& name = Type->GetLangName();
  // Forward lines let classes refer to each other in any order, and they need nothing from the
  // analysis of the members.
  if (Pass.Contains(ptForwardDecl)) {
    size_t start = GetSize();
    Put("  ");
    PutPadded(name, 20);
    Put(" = class;");
    PadFrom(start, 45);
    Put(" ");
    PutTypeInfo(Type);
    Put("\r\n");
    return;
  }

  const auto& members = Type->GetMembers();
  std::vector<TMemberText> texts;
  texts.reserve(members.size());
  const IPtr<IWSDLPart>* defaultArray = nullptr;
  IPtr<IWSDLType> itemType;
  size_t widestName = 0, widestType = 0;
  // Fields the destructor frees: the declaration only needs to know that
  // there is one.
  bool anyFreed = false, anyClassArrayField = false;
  // Server classes do not free their members, even when the option is set.
  const bool freeMembers = Opt(wfAutoDestroyMembers) && !Opt(wfServer);
  const bool declaration = Pass.Contains(ptTypeDecl);
  for (const IPtr<IWSDLPart>& m : members) {
    const IPtr<IWSDLType>& dt = m->GetDataType();
    TMemberText t{&m->GetLangName(), &TypeName(dt), false, false, false, false, false, {}};
    // Also fills Flags and IsAttr, which the index clause of the property is built from.
    t.Indexed = HasIndexDecl(m, t.Flags, t.IsAttr);
    t.Specified = t.Indexed && Opt(wfProcessOptionalNillable) && m->GetPartFlags().Contains(pfOptional);
    if (freeMembers && declaration) {
      // The declaration just has to know whether a destructor is needed, so it stops asking once
      // one member has to be freed.
      if (!anyFreed) anyFreed = IsComplex(dt) || IsComplexArray(dt);
    } else if (freeMembers) {
      t.Complex = IsComplex(dt);
      t.ComplexArray = IsComplexArray(dt);
      anyFreed = anyFreed || t.Complex || t.ComplexArray;
      anyClassArrayField = anyClassArrayField || t.ComplexArray;
    }
    // The first default array with a known type wins; later ones are treated as ordinary members.
    if (!defaultArray && dt && m->GetPartType() == pDefaultArray) {
      defaultArray = &m;
      itemType = UnwindType(dt);
      // When the member's type is itself an array, the items are the elements of that array: a
      // member declared as an array of TItem gives TItem, not the array type.
      if (itemType && itemType->GetDataKind() == wtArray && itemType->GetBaseType())
        itemType = UnwindType(itemType->GetBaseType(), true);
    }
    widestName = std::max(widestName, t.Lang->size());
    widestType = std::max(widestType, t.Type->size());
    texts.push_back(t);
  }
  // A collection needs the member that holds its items.
  bool collection = (Type->GetSerializationOptions().Contains(soap::xoInlineArrays) ||
                     (IsPureCollection(Type) && Opt(wfMapArraysToClasses))) &&
                    defaultArray && itemType;
  // The implementation pass uses the same value, so a declared constructor has a body, even one
  // that just calls the inherited constructor.
  bool ctor = Opt(wfAutoInitMembers) || WriteOutSerialOpts(Type);
  bool dtor = freeMembers && anyFreed;
  bool accessors = Opt(wfUseSettersAndGetters);
  bool specified = Opt(wfProcessOptionalNillable);
  static const std::string none;
  const std::string& itemName = itemType ? itemType->GetLangName() : none;

  if (declaration) {
    if (GetVerboseMode())
      WriteComplexClassInfo(Type);
    else
      WriteLn();
    const IPtr<IWSDLType>& baseType = Type->GetBaseType();
    // A base type that is not a class cannot be an ancestor in Pascal, so GetBaseClassName
    // supplies the parent in that case.
    if (baseType && baseType->GetDataKind() == wtClass)
      Put("  ", name, " = class(", baseType->GetLangName(), ")\r\n  private\r\n");
    else
      Put("  ", name, " = class(", GetBaseClassName(Type), ")\r\n  private\r\n");
    for (const TMemberText& m : texts) {
      Put("    F", *m.Lang, ": ", *m.Type, ";\r\n");
      if (m.Specified) Put("    F", *m.Lang, "_Specified: boolean;\r\n");
    }
    if (accessors || specified)
      for (const TMemberText& m : texts) {
        // With accessors off, just the members that track their presence need methods.
        if (!accessors && !m.Specified) continue;
        // Pascal passes the index value of a property to its accessors, so an indexed member needs
        // the extra parameter in its getter and setter.
        if (accessors) Put("    function  Get", *m.Lang, m.Indexed ? "(Index: Integer): " : ": ", *m.Type, ";\r\n");
        // The parameter is named after the type and not the member: a Count member of type Integer
        // gives SetCount(const AInteger: Integer). The body has to use the same name.
        Put("    procedure Set", *m.Lang, m.Indexed ? "(Index: Integer; const A" : "(const A", *m.Type, ": ", *m.Type,
            ");\r\n");
        if (m.Specified) Put("    function  ", *m.Lang, "_Specified(Index: Integer): boolean;\r\n");
      }
    if (ctor || dtor || collection) WriteStr("  public\r\n");
    if (ctor) WriteStr("    constructor Create; override;\r\n");
    if (dtor) WriteStr("    destructor Destroy; override;\r\n");
    // The default property lets users of the class write Obj[0] directly. The array itself stays
    // in the field of the default array member.
    if (collection)
      WriteFmt("    function   Get%0:sArray(Index: Integer): %0:s;       \r\n"
               "    procedure  Set%0:sArray(Index: Integer; const Item: %0:s);\r\n"
               "    function   Get%0:sArrayLength: Integer;\r\n"
               "    procedure  Set%0:sArrayLength(Len: Integer);\r\n\r\n"
               "    property   %0:sArray[Index: Integer]: %0:s read Get%0:sArray write Set%0:sArray; default;\r\n"
               "    property   Len: Integer read Get%0:sArrayLength write Set%0:sArrayLength;\r\n",
               {itemName});
    // Published properties carry runtime type information, through which the SOAP runtime finds
    // them by name.
    WriteStr("  published\r\n");
    for (const TMemberText& m : texts) {
      Put("    property ");
      PutPaddedJoin(widestName + 1, *m.Lang, ":");
      Put(" ");
      PutPadded(*m.Type, widestType + 1);
      Put(" ");
      if (m.Indexed) {
        Put("Index (");
        // For an attribute with the part flags at positions 0 and 3 the clause reads "Index
        // (IS_ATTR or IS_OPTN or IS_UNQL)".
        bool first = true;
        if (m.IsAttr) {
          Put("IS_ATTR");
          first = false;
        }
        for (int i = 0; i < 7; ++i)
          if (m.Flags.Contains(static_cast<PartFlag>(i))) {
            if (!first) Put(" or ");
            Put(IndexFlagName[i]);
            first = false;
          }
        Put(") ");
      }
      // Without accessors a property reads and writes its field directly, except that an optional
      // one is written through its setter, which records that a value was given. Such a Count
      // reads "read FCount write SetCount stored Count_Specified".
      Put("read ", accessors ? "Get" : "F", *m.Lang, " write ", accessors || m.Specified ? "Set" : "F", *m.Lang);
      if (m.Specified) Put(" stored ", *m.Lang, "_Specified");
      Put(";\r\n");
    }
    WriteStr("  end;\r\n");
    WriteLn();
    return;
  }

  if (Pass.Contains(ptTypeImpl)) {
    if (ctor) {
      Put("constructor ", name, ".Create;\r\nbegin\r\n  inherited Create;\r\n");
      // The constructor can also exist just because of wfAutoInitMembers; the options line is then
      // left out.
      if (WriteOutSerialOpts(Type)) Put("  FSerializationOptions := [", SerialOptNames(Type->GetSerializationOptions()), "];\r\n");
      WriteStr("end;\r\n");
      WriteLn();
    }
    if (dtor) {
      // The loop variable is declared only when a loop below uses it, which spares the user a
      // compiler hint about an unused variable.
      Put("destructor ", name, !anyClassArrayField ? ".Destroy;\r\nbegin\r\n" : ".Destroy;\r\nvar\r\n  I: Integer;\r\nbegin\r\n");
      for (const TMemberText& m : texts)
        if (m.ComplexArray)
          Put("  for I := 0 to System.Length(F", *m.Lang, ")-1 do\r\n    SysUtils.FreeAndNil(F", *m.Lang,
              "[I]);\r\n  System.SetLength(F", *m.Lang, ", 0);\r\n");
      for (const TMemberText& m : texts)
        if (m.Complex) Put("  SysUtils.FreeAndNil(F", *m.Lang, ");\r\n");
      // The inherited destructor runs last, after the fields of this class have been released.
      WriteStr("  inherited Destroy;\r\nend;\r\n");
      WriteLn();
    }
    // The collection test made sure that defaultArray is set, so it can be followed here without
    // another check.
    if (collection)
      WriteFmt("function %0:s.Get%1:sArray(Index: Integer): %1:s;\r\nbegin\r\n  Result := F%2:s[Index];\r\nend;\r\n\r\n"
               "procedure %0:s.Set%1:sArray(Index: Integer; const Item: %1:s);\r\nbegin\r\n   F%2:s[Index] := Item;\r\nend;\r\n\r\n"
               "function %0:s.Get%1:sArrayLength: Integer;\r\nbegin\r\n  if Assigned(F%2:s) then\r\n"
               "    Result := System.Length(F%2:s)\r\n  else\r\n    Result := 0;\r\nend;\r\n\r\n"
               "procedure %0:s.Set%1:sArrayLength(Len: Integer);\r\nbegin\r\n  System.SetLength(F%2:s, Len);\r\nend;\r\n\r\n",
               {name, itemName, (*defaultArray)->GetLangName()});
    if (accessors || specified)
      for (const TMemberText& m : texts) {
        if (!accessors && !m.Specified) continue;
        if (accessors) {
          Put("function ", name, ".Get", *m.Lang, m.Indexed ? "(Index: Integer): " : ": ", *m.Type,
              ";\r\nbegin\r\n  Result := F", *m.Lang, ";\r\nend;\r\n");
          WriteLn();
        }
        // Specified implies Indexed, so this heading has the same parameters as the one in the
        // declaration.
        Put("procedure ", name, ".Set", *m.Lang, m.Indexed || m.Specified ? "(Index: Integer; const A" : "(const A",
            *m.Type, ": ", *m.Type, ");\r\nbegin\r\n  F", *m.Lang, " := A", *m.Type, ";\r\n");
        // Assigning any value, even an empty or zero one, marks the member as given; the stored
        // function then reports it as present.
        if (m.Specified) Put("  F", *m.Lang, "_Specified := True;\r\n");
        Put("end;\r\n");
        WriteLn();
        if (m.Specified) {
          Put("function ", name, ".", *m.Lang, "_Specified(Index: Integer): boolean;\r\nbegin\r\n  Result := F", *m.Lang,
              "_Specified;\r\nend;\r\n");
          WriteLn();
        }
      }
  }
}

// ---- interfaces ----

void TWSDLPasWriter::WriteInterfaceBegin(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) {
  const std::string name = PortType->GetLangName();
  if (Pass.Contains(ptTypeDecl)) {
    // The GUID in brackets identifies the interface, and the "as" casts in the factory functions
    // depend on it.
    WriteFmt("  %s = interface(%s)\r\n  ['%s']\r\n", {name, PortType->GetAncestor(), rtl::GUIDToString(PortType->GetGUID())});
  } else if (Pass.Contains(ptTypeImpl)) {
    // The skeleton class a server fills in. WriteMethod writes its methods, and WriteRegCalls
    // registers it under the same "Impl" name.
    WriteFmt("  %0:sImpl = class(TInvokableClass, %0:s)\r\n  public\r\n    { %0:s }\r\n", {name});
  } else if (Pass.Contains(ptTypeFactoryDecl)) {
    WriteFactoryDecl(PortType);
  } else if (Pass.Contains(ptTypeFactoryImpl)) {
    WriteFactoryImpl(PortType);
  }
}

// The factory passes write complete functions, so there is no block left for them to close.
void TWSDLPasWriter::WriteInterfaceEnd(const IPtr<IWSDLPortType>& /*PortType*/, TPassWriterType Pass) {
  if (Pass.Contains(ptTypeDecl) || Pass.Contains(ptTypeImpl)) WriteStr("  end;\r\n\r\n");
}

// Writes either a declaration line, for the interface and for the Impl class alike, or a stub body
// when the pass asks for method implementations.
void TWSDLPasWriter::WriteMethod(const IPtr<IWSDLOperation>& Operation, const IPtr<IWSDLPortType>& PortType,
                                 TPassWriterType Pass) {
  if (Pass.Contains(ptTypeFactoryDecl) || Pass.Contains(ptTypeFactoryImpl)) return;
  bool impl = Pass.Contains(ptMethImpl);
  const auto& parts = Operation->GetParts();
  int ret = Operation->GetReturnIndex();
  // A return index past the end of the parts is treated like a negative one: the operation becomes
  // a procedure, and all its parts become parameters.
  if (ret >= static_cast<int>(parts.size())) ret = -1;
  const char* keyword = ret >= 0 ? "function" : "procedure";
  std::string result = ret >= 0 ? ": " + TypeName(parts[static_cast<size_t>(ret)]->GetDataType()) : std::string();
  // Built up as a string and not written at once, because its length gives the indentation for
  // continued parameter lines.
  std::string head;
  if (impl) {
    head = std::string(keyword) + " " + PortType->GetLangName() + "Impl." + Operation->GetLangName();
  } else {
    head = "    ";
    // Nine is the length of "procedure", so method names line up whether a line starts with that
    // or with "function".
    AppendPadded(head, keyword, 9);
    head += ' ';
    head += Operation->GetLangName();
    if (GetVerboseMode() && HasInfoAboutMethod(Operation)) WriteStr(GetMethodInfo(Operation));
  }
  WriteStr(head);
  std::vector<size_t> shown;
  for (size_t i = 0; i < parts.size(); ++i)
    if (static_cast<int>(i) != ret) shown.push_back(i);
  if (!shown.empty()) {
    WriteStr("(");
    for (size_t k = 0; k < shown.size(); ++k) {
      const IPtr<IWSDLPart>& p = parts[shown[k]];
      bool last = k + 1 == shown.size();
      Put(ParamModifier(p->GetPartType()), p->GetLangName(), ": ", TypeName(p->GetDataType()), last ? "" : "; ");
      // Long parameter lists go on after every fifth part, under the first
      // (also after the last one).
      if (shown[k] > 0 && shown[k] % 5 == 0) WriteStr("\r\n" + Blanks(head.size() + 1));
    }
    WriteStr(")");
  }
  // The overload directive appears in the declaration and in the body, while the calling
  // convention stands in the declaration alone.
  Put(result, ";", Operation->IsOverloaded() ? " overload; " : "", impl ? "" : " stdcall;", "\r\n");
  if (impl) WriteFmt("begin\r\n  { TODO - Implement method %s }\r\nend;\r\n\r\n", {Operation->GetLangName()});
}

// Asks WriteFactory for the kind of function, just as WriteFactoryImpl does, so heading and body
// agree. The default parameter values stand here and are left out of the body, as Pascal allows.
void TWSDLPasWriter::WriteFactoryDecl(const IPtr<IWSDLPortType>& PortType) {
  switch (WriteFactory(PortType)) {
    case ftWSDLURL:
      WriteFmt("function Get%0:s(UseWSDL: Boolean=System.False; Addr: string=''; HTTPRIO: THTTPRIO = nil): %0:s;\r\n",
               {PortType->GetLangName()});
      break;
    case ftURL:
      WriteFmt("function Get%0:s(const Addr: string=''): %0:s;\r\n", {PortType->GetLangName()});
      break;
    default: break;
  }
}

void TWSDLPasWriter::WriteFactoryImpl(const IPtr<IWSDLPortType>& PortType) {
  switch (WriteFactory(PortType)) {
    // The generated function fills an empty address with the WSDL or the service URL, whichever
    // the caller chose. It creates a THTTPRIO when none is passed in, and frees it just when it
    // made the object itself and got no interface from it; an object from the caller stays with
    // the caller.
    case ftWSDLURL:
      WriteFmt("function Get%0:s(UseWSDL: Boolean; Addr: string; HTTPRIO: THTTPRIO): %0:s;\r\nconst\r\n"
               "  defWSDL = '%1:s';\r\n  defURL  = '%2:s';\r\n  defSvc  = '%3:s';\r\n  defPrt  = '%4:s';\r\n"
               "var\r\n  RIO: THTTPRIO;\r\nbegin\r\n  Result := nil;\r\n  if (Addr = '') then\r\n  begin\r\n"
               "    if UseWSDL then\r\n      Addr := defWSDL\r\n    else\r\n      Addr := defURL;\r\n  end;\r\n"
               "  if HTTPRIO = nil then\r\n    RIO := THTTPRIO.Create(nil)\r\n  else\r\n    RIO := HTTPRIO;\r\n"
               "  try\r\n    Result := (RIO as %0:s);\r\n    if UseWSDL then\r\n    begin\r\n"
               "      RIO.WSDLLocation := Addr;\r\n      RIO.Service := defSvc;\r\n      RIO.Port := defPrt;\r\n"
               "    end else\r\n      RIO.URL := Addr;\r\n  finally\r\n    if (Result = nil) and (HTTPRIO = nil) then\r\n"
               "      RIO.Free;\r\n  end;\r\nend;\r\n\r\n",
               {PortType->GetLangName(), Escape(FLocation), Escape(PortType->GetURL()), Escape(PortType->GetService()),
                Escape(PortType->GetPort())});
      WriteLn();
      break;
    // The simpler form creates its own THTTPRIO each time and frees it when the cast to the
    // interface fails. After a successful cast the returned interface keeps the object alive.
    case ftURL:
      WriteFmt("function Get%0:s(const Addr: string): %0:s;\r\nconst\r\n  defURL  = '%1:s';\r\nvar\r\n"
               "  RIO: THTTPRIO;\r\nbegin\r\n  Result := nil;\r\n  RIO := THTTPRIO.Create(nil);\r\n  try\r\n"
               "    Result := (RIO as %0:s);\r\n    if (Addr = '') then\r\n      RIO.URL := defURL\r\n    else\r\n"
               "      RIO.URL := Addr;\r\n  finally\r\n    if Result = nil then\r\n      RIO.Free;\r\n  end;\r\nend;\r\n\r\n",
               {PortType->GetLangName(), Escape(PortType->GetURL())});
      WriteLn();
      break;
    default: break;
  }
}

// ---- registrations ----

void TWSDLPasWriter::PutEscaped(const std::string& Text) {
  // Plain ASCII text needs only its quotes doubled, in place.
  for (char c : Text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x80) {
      // Nothing has been written at this point, so Escape can take over the whole text from the
      // start.
      Put(TWSDLPasWriter::Escape(Text));
      return;
    }
  }
  std::string& out = Data();
  size_t from = 0;
  // Copies up to and including each quote and then adds a second one. For "it's" that is it', then
  // another quote, then the remaining s.
  for (size_t q = Text.find('\''); q != std::string::npos; q = Text.find('\'', q + 1)) {
    out.append(Text, from, q + 1 - from);
    out += '\'';
    from = q + 1;
  }
  out.append(Text, from, std::string::npos);
}

void TWSDLPasWriter::WriteTypeRegistration(const IPtr<IWSDLType>& Type) {
  const std::string& lang = Type->GetLangName();
  const std::string& xml = Type->GetName();
  WSDLTypeKind kind = Type->GetDataKind();
  // A class is registered by its class reference; other kinds have none and are registered through
  // their type information.
  if (kind == wtClass)
    Put("  RemClassRegistry.RegisterXSClass(", lang, ", '");
  else
    Put("  RemClassRegistry.RegisterXSInfo(TypeInfo(", lang, "), '");
  PutEscaped(Type->GetNamespace());
  Put("', '", lang);
  // The XML name is added when it differs from the Pascal one: a schema type Type declared as
  // Type_ ends in 'Type_', 'Type'. The comparison respects case, so a difference in case alone is
  // registered as well.
  if (lang != xml) {
    Put("', '");
    PutEscaped(xml);
  }
  Put("');\r\n");
  // Records the XML name of a member or enumeration value whose Pascal name had to change; equal
  // names need no entry.
  auto prop = [&](const std::string& langName, const std::string& xmlName) {
    if (langName != xmlName) {
      Put("  RemClassRegistry.RegisterExternalPropName(TypeInfo(", lang, "), '", langName, "', '");
      PutEscaped(xmlName);
      Put("');\r\n");
    }
  };
  if (kind == wtClass) {
    for (const IPtr<IWSDLPart>& m : Type->GetMembers()) prop(m->GetLangName(), m->GetName());
  } else if (kind == wtEnumeration) {
    for (const IPtr<IWSDLItem>& v : Type->GetEnumValues()) prop(v->GetLangName(), v->GetName());
  }
  TSerializationOptions so = Type->GetSerializationOptions();
  if (!so.Empty()) {
    // Options are registered for classes and arrays; for other kinds they are passed over without
    // a line.
    if (kind == wtClass)
      Put("  RemClassRegistry.RegisterSerializeOptions(", lang, ", [", SerialOptNames(so), "]);\r\n");
    else if (kind == wtArray)
      Put("  RemClassRegistry.RegisterSerializeOptions(TypeInfo(", lang, "), [", SerialOptNames(so), "]);\r\n");
  }
}

// Writes the tail of the unit. The split procedures have to come before the "initialization"
// keyword, because Pascal allows no procedure declarations after it.
void TWSDLPasWriter::WriteRegCalls() {
  const auto& types = FImporter->GetTypes();
  std::vector<int> procsToCall;
  bool split = static_cast<int>(types.size()) > TypeRegSplit;
  if (split) {
    size_t i = 0;
    // Ends with the first procedure that stays empty. With 401 types and none skipped, procedures
    // 0 to 3 hold 100 types each and 4 holds one; 5 is written empty and is not called.
    for (int proc = 0;; ++proc) {
      WriteFmt("procedure RegisterTypeProc%d;\r\nbegin\r\n", {proc});
      int count = 0;
      while (i < types.size() && count < TypesPerRegProc) {
        if (!SkipType(types[i], true)) {
          WriteTypeRegistration(types[i]);
          ++count;
        }
        ++i;
      }
      WriteStr("end;\r\n\r\n");
      if (count == 0) break;
      procsToCall.push_back(proc);
    }
  }

  WriteStr("initialization\r\n");
  const bool server = Opt(wfServer);
  IPtr<IImportBindingInfo> uddi = FImporter->GetUDDIImportInfo();
  const std::string encoding = Escape(FImporter->GetEncoding());
  for (const IPtr<IWSDLPortType>& pt : FImporter->GetPortTypes()) {
    const std::string lang = pt->GetLangName();
    const std::string ns = Escape(pt->GetNamespace());
    const auto& ops = pt->GetOperations();
    if (lang != pt->GetName())
      WriteFmt("  InvRegistry.RegisterInterface(TypeInfo(%s), '%s', '%s', '', '%s');\r\n",
               {lang, ns, encoding, Escape(pt->GetName())});
    else
      WriteFmt("  InvRegistry.RegisterInterface(TypeInfo(%s), '%s', '%s');\r\n", {lang, ns, encoding});
    if (server) WriteFmt("  InvRegistry.RegisterInvokableClass(%s);\r\n", {lang + "Impl"});

    const std::string action = pt->GetSOAPAction();
    // A server does not register an action that still contains the operation name placeholder; it
    // gets no action line at all in that case, since the list form below is for clients.
    if (pt->HasDefaultSOAPAction() && (!server || action.find("%operationName%") == std::string::npos)) {
      WriteFmt("  InvRegistry.RegisterDefaultSOAPAction(TypeInfo(%s), '%s');\r\n", {lang, Escape(action)});
    } else if (pt->HasSOAPActionList() && !server && !ops.empty()) {
      std::string literal;
      // Pascal limits one string literal to 255 characters, so a longer list is written as several
      // literals joined by plus signs.
      if (action.size() <= 254) {
        literal = "'" + Escape(action) + "'";
      } else {
        // The list starts with its separator: one piece per operation follows it.
        char sep = action[0];
        std::vector<std::string> pieces;
        // Starts behind the leading separator, which would otherwise produce an empty first piece.
        // "|a|b" gives the pieces a and b.
        size_t start = 1;
        for (;;) {
          size_t next = action.find(sep, start);
          pieces.push_back(action.substr(start, next == std::string::npos ? std::string::npos : next - start));
          if (next == std::string::npos) break;
          start = next + 1;
        }
        // The 48 blanks plus the name's length put the plus sign one column before the opening
        // quote of the first literal, so the quotes stand under each other.
        std::string indent = "\r\n" + Blanks(lang.size() + 48);
        for (size_t k = 0; k < pieces.size(); ++k) {
          if (k > 0) literal += "+";
          // Each piece gets its separator back, so the joined literals give the original list
          // again.
          literal += "'" + Escape(std::string(1, sep) + pieces[k]) + "'" + indent;
        }
      }
      WriteFmt("  InvRegistry.RegisterAllSOAPActions(TypeInfo(%s), %s);\r\n", {lang, literal});
    }

    // The return part has to be named just when an operation that has one also has other outputs
    // it could be confused with.
    bool returnNames = false;
    for (const IPtr<IWSDLOperation>& op : ops) {
      if (op->GetReturnIndex() < 0) continue;
      int outs = 0;
      for (const IPtr<IWSDLPart>& p : op->GetParts()) {
        PartType t = p->GetPartType();
        if (t == pOut || t == pInOut || t == pReturn) ++outs;
      }
      if (outs > 1) returnNames = true;
    }
    if (returnNames) {
      std::string literal;
      for (size_t k = 0; k < ops.size(); ++k) {
        // Starts a new literal after every third operation, lined up under the first one.
        if (k % 3 == 0) literal += k == 0 ? "'" : "' +\r\n" + Blanks(lang.size() + 51) + "'";
        const auto& parts = ops[k]->GetParts();
        int ret = ops[k]->GetReturnIndex();
        // An operation without a return part adds an empty name, so the positions still match the
        // operations: returns r1, none and r3 give 'r1;;r3'.
        std::string retName = ret >= 0 && ret < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(ret)]->GetName() : "";
        // Names stand by operation position, joined by ";".
        literal += (k == 0 ? "" : ";") + Escape(retName);
      }
      literal += "'";
      WriteFmt("  InvRegistry.RegisterReturnParamNames(TypeInfo(%s), ", {lang});
      WriteStr(literal);
      WriteLn(");");
    }

    if (!server) {
      // Document style and literal use are independent flags, so an interface can get both lines.
      if (pt->GetFlags() & pfDocumentStyle)
        WriteFmt("  InvRegistry.RegisterInvokeOptions(TypeInfo(%s), ioDocument);\r\n", {lang});
      if (pt->GetFlags() & pfLiteralUse)
        WriteFmt("  InvRegistry.RegisterInvokeOptions(TypeInfo(%s), ioLiteral);\r\n", {lang});
    }
    if (pt->GetFlags() & pfUDDIBinding)
      WriteFmt("  InvRegistry.RegisterUDDIInfo(TypeInfo(%s), '%s', '%s');\r\n",
               {lang, Escape(uddi ? uddi->GetOperator() : ""), Escape(uddi ? uddi->GetBindingKey() : "")});

    // The trackers belong to one interface: the loop over its operations fills them on the server
    // side, and their lines are written after that loop.
    TRegTracker headers(rtHeader, "  InvRegistry.RegisterHeaderClass(TypeInfo(%s), %s, %s, %s);\r\n",
                        "  InvRegistry.RegisterHeaderMethod(TypeInfo(%s), %s, '%s', %s, %s);\r\n");
    TRegTracker faults(rtFault, "  InvRegistry.RegisterException(TypeInfo(%s), %s);\r\n",
                       "  InvRegistry.RegisterExceptionMethod(TypeInfo(%s), %s, '%s');\r\n");
    // Several operations can share a header, and this set lets a client register it once per
    // interface. The type name is upper-cased because Pascal ignores case; header name and
    // namespace are compared exactly.
    std::set<std::tuple<std::string, std::string, std::string>> headerCombos;
    for (const IPtr<IWSDLOperation>& op : ops) {
      if (op->GetLangName() != op->GetName())
        WriteFmt("  InvRegistry.RegisterExternalMethName(TypeInfo(%s), '%s', '%s');\r\n",
                 {lang, op->GetLangName(), Escape(op->GetName())});
      if (!server) {
        for (const IPtr<IWSDLPart>& h : op->GetHeaders()) {
          IPtr<IWSDLType> ht = h->GetDataType();
          // A header without a type has no class to name in the registration.
          if (!ht) continue;
          auto key = std::make_tuple(rtl::UpperCase(ht->GetLangName()), h->GetName(), ht->GetNamespace());
          if (!headerCombos.insert(key).second) continue;
          WriteFmt("  InvRegistry.RegisterHeaderClass(TypeInfo(%s), %s, '%s', '%s');\r\n",
                   {lang, ht->GetLangName(), Escape(h->GetName()), Escape(ht->GetNamespace())});
        }
      } else {
        AddHeadersForOperation(op, headers);
        AddFaultsForOperation(op, faults);
      }
      for (const IPtr<IWSDLPart>& p : op->GetParts())
        if (p->GetLangName() != p->GetName())
          WriteFmt("  InvRegistry.RegisterExternalParamName(TypeInfo(%s), '%s', '%s', '%s');\r\n",
                   {lang, op->GetLangName(), p->GetLangName(), Escape(p->GetName())});
    }
    // Has to wait until all operations have been seen, since the trackers are given the whole
    // operation list to write from.
    if (server) {
      headers.WriteRegistration(lang, ops, *this);
      faults.WriteRegistration(lang, ops, *this);
    }
  }

  // Both forms place the type registrations after those of the interfaces, and both keep the order
  // in which the importer lists the types.
  if (split) {
    for (int proc : procsToCall) WriteFmt("  RegisterTypeProc%d;\r\n", {proc});
  } else {
    for (const IPtr<IWSDLType>& t : types)
      if (!SkipType(t, true)) WriteTypeRegistration(t);
  }
}

}  // namespace svcdesign
