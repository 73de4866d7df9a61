/*
 * Generates Pascal units from a WSDL document. GenerateUnits loads the model, then has TWebServImp
 * turn port types into interfaces and schema types into classes, arrays, enumerations and aliases.
 * Names that Pascal cannot take are changed on the way, and changes to port types, operations and
 * parts are kept in InterfaceMap for the registration code. One shared unit creator is refilled
 * for each unit and passed to the callback: first a unit per schema namespace, last the interface
 * unit that uses them. The dialog only records the user's input and that Generate was pressed.
 */
#include "svcdesign/ide/WebServImp.h"
#include <algorithm>
#include "platform/host/Gallery.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/soap/TypeInfo.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdActns.h"
#include "svcdesign/engine/WSDLImpTypeMap.h"

namespace svcdesign::WebServImp {

namespace {

constexpr const char* kCRLF = "\r\n";
constexpr int kImporterHelpContext = 12300;

// Scalar and dynamic array names of the class library: never declared again.
const char* const kPredefinedNames[] = {
    "string",          "WideString",       "AnsiString",        "UnicodeString",    "Integer",
    "Int64",           "Cardinal",         "Word",              "Byte",             "ShortInt",
    "SmallInt",        "LongInt",          "LongWord",          "Double",           "Single",
    "Extended",        "Currency",         "Boolean",           "Char",             "WideChar",
    "Variant",         "TDateTime",        "TStringDynArray",   "TWideStringDynArray", "TIntegerDynArray",
    "TInt64DynArray",  "TCardinalDynArray", "TWordDynArray",    "TByteDynArray",    "TShortIntDynArray",
    "TSmallIntDynArray", "TLongWordDynArray", "TDoubleDynArray", "TSingleDynArray", "TBooleanDynArray",
    "TExtendedDynArray",
};

// Compares without regard to case, as Pascal does with identifiers.
bool IsPredefinedName(const std::string& name) {
  for (const char* n : kPredefinedNames)
    if (rtl::SameText(name, n)) return true;
  return false;
}

// Drops the prefix: "xsd:string" gives "string", and a name without a colon comes back whole.
std::string LocalPart(const std::string& qname) {
  size_t colon = qname.rfind(':');
  return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

// Empty when GUIDs are switched off or none could be created; GetPascalInterface then leaves the
// GUID line out.
std::string NewGUIDString(bool allowed) {
  rtl::TGUID guid;
  if (!allowed || rtl::CreateGUID(guid) != 0) return {};
  return rtl::GUIDToString(guid);
}

std::string Join(const std::vector<std::string>& lines, const char* sep) {
  std::string r;
  for (size_t i = 0; i < lines.size(); ++i) r += (i ? sep : "") + lines[i];
  return r;
}

// The message an operation's input or output names: by full, else local name.
const soap::TWSDLMessage* FindOpMessage(soap::TWSDLItems& items, const soap::TWSDLOperationMessage& ref) {
  // An operation may lack an input or an output; the nil is skipped by GetPascalArguments.
  if (!ref.Present) return nullptr;
  if (const soap::TWSDLMessage* m = items.FindMessage(ref.Message)) return m;
  return items.FindMessage(ref.Message.Name);
}

// True only when there is at least one binding and all of them are HTTP. A port type without
// bindings still gets its interface, and one other binding is enough to keep it.
bool BoundToHTTPOnly(soap::TWSDLItems& items, const soap::TWSDLPortType& pt) {
  auto bindings = items.GetBindingsOfPortType(pt.Namespace, pt.Name);
  if (bindings.empty()) return false;
  for (const soap::TWSDLBinding* b : bindings)
    if (!b->IsHTTP) return false;
  return true;
}

// The SOAP body namespace of a port type: that of its first bound operation.
std::string BodyNamespace(soap::TWSDLItems& items, const soap::TWSDLPortType& pt) {
  // Operations whose input has no body or an empty namespace are passed over; the result is empty
  // when no operation names one.
  for (const soap::TWSDLBinding* b : items.GetBindingsOfPortType(pt.Namespace, pt.Name))
    for (const soap::TWSDLBindingOperation& op : b->Operations)
      if (op.Input.HasBody && !op.Input.Namespace.empty()) return op.Input.Namespace;
  return {};
}

com::IPtr<TWSDLUnitCreator>& CreatorRef() {
  static com::IPtr<TWSDLUnitCreator> creator;
  return creator;
}

}  // namespace

// Doubles quotes and closes and reopens the literal around a line break: it's becomes 'it''s', and
// a and b parted by CR LF become 'a'#13''#10'b'.
std::string PascalQuoted(const std::string& text) {
  std::string r = "'";
  for (char c : text) {
    if (c == '\'') r += '\'';
    // A line break cannot stand inside a Pascal literal: it is spelled as a character code.
    if (c == '\r' || c == '\n') {
      r += "'#" + std::to_string(static_cast<int>(c)) + "'";
      continue;
    }
    r += c;
  }
  return r + "'";
}

// ---- binding manager and class declarations

TBindingManager::TBindingManager() {
  Options["ClassPrefix"] = "";
  Options["NodeClassBase"] = "TRemotable";
  Options["IntfPrefix"] = "";
  Options["DefDataType"] = "string";
}

// Ignores the case of the name and leaves value untouched when nothing matches.
bool TBindingManager::FindOption(const std::string& name, std::string& value) const {
  for (auto& [k, v] : Options)
    if (rtl::SameText(k, name)) {
      value = v;
      return true;
    }
  return false;
}

// Each member becomes a private F field and a published property. Published matters: remotable
// classes are streamed through run-time type information, which covers published properties.
std::string TSoapClassDecl::Write(const TComplexType& type) {
  std::string r = std::string(kCRLF) + "{ " + type.PascalName + " }" + kCRLF + kCRLF;
  r += "  " + type.PascalName + " = class(" + type.BaseClass + ")" + kCRLF;
  r += std::string("  private") + kCRLF;
  for (auto& [name, t] : type.Members) r += "    F" + name + ": " + t + ";" + kCRLF;
  r += std::string("  published") + kCRLF;
  for (auto& [name, t] : type.Members)
    r += "    property " + name + ": " + t + " read F" + name + " write F" + name + ";" + kCRLF;
  r += std::string("  end;") + kCRLF;
  return r;
}

// ---- TWebServImp

TWebServImp::TWebServImp() { Options.Include(wiOneOutAsFunction); }

// Replaces each byte that is not an ASCII letter or digit with an underscore, so a two-byte UTF-8
// character gives two. Examples: "get-item" becomes "get_item", "2nd" becomes "_2nd" and "type"
// becomes "type_". With AutoValidate off the name passes unchanged.
std::string TWebServImp::ValidateName(const std::string& name) const {
  if (!AutoValidate) return name;
  std::string r;
  // The unsigned type keeps isalnum defined for bytes above 127, and the range test rejects those
  // that a locale would count as letters.
  for (unsigned char c : name) r += (std::isalnum(c) && c < 0x80) ? static_cast<char>(c) : '_';
  // An identifier cannot start with a digit, nor be empty.
  if (r.empty() || std::isdigit(static_cast<unsigned char>(r[0]))) r = "_" + r;
  if (IsPascalReservedWord(r)) r += "_";
  return r;
}

// Validates a name and remembers it when it had to change, so that the registrations can tie the
// Pascal name to the WSDL one. Kind, port type, operation and part form the key; a repeat, such as
// an overloaded operation, adds no second entry.
std::string TWebServImp::Validated(TInterfaceMapKind kind, const std::string& ns, const std::string& portType,
                                   const std::string& operation, const std::string& part, const std::string& name) {
  std::string v = ValidateName(name);
  if (v != name) {
    for (const TInterfaceMap& m : InterfaceMap)
      if (m.Kind == kind && m.PortType == portType && m.Operation == operation && m.Part == part) return v;
    InterfaceMap.push_back({ns, kind, portType, operation, part, v});
  }
  return v;
}

// Empty means that no change was recorded, so callers fall back on the WSDL name.
std::string TWebServImp::MappedName(TInterfaceMapKind kind, const std::string& portType, const std::string& operation,
                                    const std::string& part) const {
  for (const TInterfaceMap& m : InterfaceMap)
    if (m.Kind == kind && m.PortType == portType && m.Operation == operation && m.Part == part) return m.NewName;
  return {};
}

// Looks the name up as a built-in of the current schema namespace, then of the 1999 one. Failing
// that, an option of that name gives the type, and last the name itself is validated, as for a
// type that the document declares.
std::string TWebServImp::GetPascalDataType(const std::string& localName) const {
  std::string result;
  for (const char* ns : {xml::XMLSchemaNamespace, "http://www.w3.org/1999/XMLSchema"}) {
    if (soap::PTypeInfo info = soap::XSDToTypeInfo(ns, localName)) {
      result = info->Name();
      break;
    }
  }
  // The runtime spells its string type in more than one way; all of them
  // are the string type the user chose.
  if (rtl::SameText(result, "string") || rtl::SameText(result, "AnsiString") || rtl::SameText(result, "UnicodeString"))
    return StringType;
  if (!result.empty()) return result;
  std::string option;
  if (BindingManager.FindOption(localName, option)) return option;
  return ValidateName(localName);
}

std::string TWebServImp::TypeOfQName(const std::string& qname) const {
  // A part or member that names no type can hold anything, hence Variant.
  if (qname.empty()) return "Variant";
  return GetPascalDataType(LocalPart(qname));
}

// Builds the parameter list and result of one method from the input and output messages. An input
// a of type Integer and an output named return of type Double give "(const a: Integer): Double; "
// with isFunction true. The text ends in a semicolon because the caller appends the calling
// convention.
std::string TWebServImp::GetPascalArguments(soap::TWSDLItems& items, const soap::TWSDLOperation& op,
                                            const std::string& portType, const std::string& ns, bool& isFunction) {
  std::vector<TPartInfo> parts;
  auto add = [&](const soap::TWSDLMessage* msg, bool input) {
    if (!msg) return;
    for (const soap::TWSDLPart& p : msg->Parts) {
      // A part gives either a type or an element; the type wins, and the element's name stands in
      // for it otherwise.
      std::string type = TypeOfQName(!p.Type.Name.empty() ? p.Type.Text : p.Element.Text);
      PartType kind = input ? pIn : (rtl::SameText(p.Name, "return") ? pReturn : pOut);
      // A part seen before with the same name and type is not added again but becomes one var
      // parameter. Inputs are added first, so this is how an output joins its input.
      auto same = std::find_if(parts.begin(), parts.end(),
                               [&](const TPartInfo& q) { return q.Name == p.Name && q.TypeName == type; });
      if (same != parts.end()) {
        same->Kind = pInOut;
        continue;
      }
      parts.push_back({p.Name, kind, type});
    }
  };
  add(FindOpMessage(items, op.Input), true);
  add(FindOpMessage(items, op.Output), false);

  // With exactly one out part, the last of the out and return parts becomes the result and an
  // earlier one turns into an out parameter. With two or more out parts nothing moves, and only a
  // part named return makes a function.
  if (Options.Contains(wiOneOutAsFunction) &&
      std::count_if(parts.begin(), parts.end(), [](const TPartInfo& p) { return p.Kind == pOut; }) == 1) {
    int last = -1;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
      if (parts[i].Kind == pOut || parts[i].Kind == pReturn) last = i;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
      if (parts[i].Kind == pOut || parts[i].Kind == pReturn) parts[i].Kind = i == last ? pReturn : pOut;
  }

  std::vector<std::string> params;
  std::string returnType;
  for (const TPartInfo& p : parts) {
    if (p.Kind == pReturn) {
      if (returnType.empty()) returnType = p.TypeName;
      continue;
    }
    const char* prefix = p.Kind == pIn ? "const " : p.Kind == pOut ? "out " : "var ";
    // Going through Validated also records a renamed parameter, which GenerateUnits registers
    // later. The result has no name in Pascal and needs no entry.
    params.push_back(prefix + Validated(imPart, ns, portType, op.Name, p.Name, p.Name) + ": " + p.TypeName);
  }
  std::string text = params.empty() ? std::string() : "(" + Join(params, "; ") + ")";
  isFunction = !returnType.empty();
  if (isFunction) text += ": " + returnType;
  return text + "; ";
}

// Returns the interface declarations as separate lines, for the main document and the documents it
// imports. Bindings are looked up through the main document's model in both cases. Validating the
// names here fills InterfaceMap.
std::vector<std::string> TWebServImp::GetPascalInterface(soap::TWSDLItems& items) {
  std::vector<std::string> lines;
  for (soap::TWSDLItems* doc : items.AllDocuments()) {
    // The main document is taken as it is; an import without a WSDL definition has no port types
    // to offer.
    if (doc != &items && !doc->GetWSDLDefinition()) continue;
    for (const soap::TWSDLPortType& pt : doc->PortTypes()) {
      if (BoundToHTTPOnly(items, pt)) continue;
      std::string name = Validated(imPortType, pt.Namespace, pt.Name, {}, {}, pt.Name);
      lines.push_back("  " + name + " = interface(IInvokable)");
      std::string guid = NewGUIDString(CanCreateGUIDs);
      if (!guid.empty()) lines.push_back("    ['" + guid + "']");
      for (const soap::TWSDLOperation& op : pt.Operations) {
        std::string opName = Validated(imOperation, pt.Namespace, pt.Name, op.Name, {}, op.Name);
        bool isFunction = false;
        std::string args = GetPascalArguments(items, op, pt.Name, pt.Namespace, isFunction);
        // Pascal wants the directive on every method that shares a name, so each operation counts
        // its namesakes, itself included.
        bool overloaded = std::count_if(pt.Operations.begin(), pt.Operations.end(),
                                        [&](const soap::TWSDLOperation& o) { return o.Name == op.Name; }) > 1;
        lines.push_back(std::string(isFunction ? "    function " : "    procedure ") + opName + args + " stdcall;" +
                        (overloaded ? " overload;" : ""));
      }
      lines.push_back("  end;");
    }
  }
  return lines;
}

// Appends the schema's simple types, complex types and typed elements to types, in that order. The
// list may already hold types of other schemas, and the first declaration of a name and kind
// within a namespace wins.
void TWebServImp::CollectSchemaTypes(xml::TXMLSchemaDef* schema, std::vector<TComplexType>& types) {
  const std::string& ns = schema->TargetNamespace();
  auto known = [&](const std::string& name, int kind) {
    return std::any_of(types.begin(), types.end(), [&](const TComplexType& t) {
      return t.Namespace == ns && t.Kind == kind && rtl::SameText(t.XMLName, name);
    });
  };
  auto add = [&](TComplexType t) {
    if (IsPredefinedName(t.XMLName) || known(t.XMLName, t.Kind)) return;
    t.PascalName = ValidateName(t.XMLName);
    // Matters when AutoValidate is off: the name arrives unchanged, and one that is no Pascal
    // identifier is dropped instead of being written.
    if (!IsValidIdent(t.PascalName) || IsPredefinedName(t.PascalName)) return;
    t.Namespace = ns;
    t.BaseClass = BaseClass.empty() ? "TRemotable" : BaseClass;
    types.push_back(std::move(t));
  };

  for (xml::TXMLSimpleTypeDef* st : schema->SimpleTypes()) {
    TComplexType t;
    t.XMLName = st->Name();
    t.Kind = TComplexType::ckSimpleType;
    for (const std::string& v : st->Enumerations()) t.Values.push_back(ValidateName(v));
    // Without enumeration values the type is just another name for its base type.
    if (t.Values.empty()) t.AliasOf = TypeOfQName(st->BaseTypeName());
    add(std::move(t));
  }
  for (xml::TXMLComplexTypeDef* ct : schema->ComplexTypes()) {
    TComplexType t;
    t.XMLName = ct->Name();
    // An encoded array restricts the encoding's Array and names its items
    // in an arrayType attribute; a literal one repeats its only element.
    std::string arrayType;
    if (ct->DerivationMethod() == xml::dmComplexRestriction)
      for (xml::TXMLAttributeDecl* a : ct->AttributeDecls())
        if (xml::TXMLNode* n = a->Node())
          for (xml::TXMLNode* attr : n->AttributeNodes())
            if (attr->LocalName() == "arrayType") arrayType = attr->Text();
    const auto& elements = ct->ElementDecls();
    if (!arrayType.empty()) {
      t.Kind = TComplexType::ckArray;
      // Each opening bracket counts as a dimension: "xsd:int[][]" gives two, with "xsd:int" as the
      // item type. The floor of one covers a text without brackets, which is then taken whole as
      // the item type.
      t.Dimensions = std::max<int>(1, static_cast<int>(std::count(arrayType.begin(), arrayType.end(), '[')));
      t.AliasOf = TypeOfQName(arrayType.substr(0, arrayType.find('[')));
    } else if (elements.size() == 1 && elements[0]->MaxOccurs() == "unbounded" && ct->AttributeDecls().empty()) {
      // Only a lone unbounded element without attributes counts as an array; a second element or
      // an attribute needs a class to hold it.
      t.Kind = TComplexType::ckArray;
      t.Dimensions = 1;
      t.AliasOf = TypeOfQName(elements[0]->TypeName());
    } else {
      t.Kind = TComplexType::ckClass;
      for (xml::TXMLElementDecl* e : elements) {
        // A reference has no name or type of its own. The local part of what it refers to names
        // the member, and the same reference is resolved as its type.
        std::string n = e->IsRef() ? LocalPart(e->RefName()) : e->Name();
        t.Members.emplace_back(ValidateName(n), TypeOfQName(e->IsRef() ? e->RefName() : e->TypeName()));
      }
      for (xml::TXMLAttributeDecl* a : ct->AttributeDecls()) {
        std::string n = a->IsRef() ? LocalPart(a->RefName()) : a->Name();
        // Attributes become members like elements and follow them in the class; one without a name
        // is left out.
        if (!n.empty()) t.Members.emplace_back(ValidateName(n), TypeOfQName(a->TypeName()));
      }
    }
    add(std::move(t));
  }
  for (xml::TXMLElementDecl* e : schema->Elements()) {
    // An element with its type written inline names no type that an alias could point to.
    if (e->TypeName().empty()) continue;
    TComplexType t;
    t.XMLName = e->Name();
    t.Kind = TComplexType::ckElement;
    t.AliasOf = TypeOfQName(e->TypeName());
    // An element named like its type would declare the type as itself.
    if (rtl::SameText(t.AliasOf, ValidateName(t.XMLName))) continue;
    add(std::move(t));
  }
}

// One list serves all schemas, so two schemas that share a namespace do not declare the same type
// twice. It is empty when the document has no schema set.
std::vector<TComplexType> TWebServImp::GetPascalTypes(soap::TWSDLItems& items) {
  std::vector<TComplexType> types;
  if (xml::TXMLSchemaSet* set = items.SchemaSet())
    for (xml::TXMLSchemaDef* schema : set->Schemas()) CollectSchemaTypes(schema, types);
  return types;
}

// Writes the types in list order and marks each as written in the caller's list, so a second call
// with the same list adds nothing.
std::string TWebServImp::GetPascalTypeDef(std::vector<TComplexType>& types) {
  std::string r;
  for (TComplexType& t : types) {
    if (t.Written) continue;
    t.Written = true;
    std::string head = std::string(kCRLF) + "{ " + t.PascalName + " }" + kCRLF + kCRLF;
    switch (t.Kind) {
      case TComplexType::ckSimpleType:
        if (!t.Values.empty())
          r += head + "  " + t.PascalName + " =  (" + Join(t.Values, ", ") + ");";
        else
          r += head + "  " + t.PascalName + " = " + t.AliasOf + ";" + kCRLF;
        break;
      case TComplexType::ckElement:
        r += head + "  " + t.PascalName + " = " + t.AliasOf + ";" + kCRLF;
        break;
      case TComplexType::ckArray: {
        std::string arrays;
        // Two dimensions give "array of array of " before the item type.
        for (int i = 0; i < t.Dimensions; ++i) arrays += "array of ";
        r += head + "  " + t.PascalName + " =  " + arrays + t.AliasOf + ";" + kCRLF + kCRLF;
        break;
      }
      default:
        r += TSoapClassDecl::Write(t);
        break;
    }
  }
  return r;
}

// ---- the unit creator

std::string TWSDLUnitCreator::NewModuleSource(const std::string& moduleIdent) const {
  // A type unit puts the forward declarations ahead of the types in one type section, so that
  // classes can refer to others declared further down.
  if (IsTypeUnit)
    return rtl::Format(
        "Unit %0:s;\r\n\r\ninterface\r\n\r\nuses InvokeRegistry, Types, XSBuiltIns;\r\n\r\ntype\r\n\r\n%1:s\r\n\r\n"
        "%2:s\r\n\r\nimplementation\r\n\r\ninitialization\r\n%3:s\r\nend.\r\n",
        {moduleIdent, Forwards, Types, Registrations});
  // The clause is stored without its semicolon, which is added here.
  if (!UsesClause.empty())
    return rtl::Format("Unit %0:s;\r\n\r\ninterface\r\n\r\n\r\n", {moduleIdent}) + UsesClause + ";" +
           rtl::Format("\r\n\r\ntype\r\n\r\n%0:s\r\n\r\nimplementation\r\n\r\nuses InvokeRegistry;\r\n\r\n"
                       "initialization\r\n  %1:s\r\nend.\r\n",
                       {Types, Registrations});
  return rtl::Format(
      "Unit %0:s;\r\n\r\ninterface\r\n\r\ntype\r\n\r\n%1:s\r\n\r\nimplementation\r\n\r\nuses InvokeRegistry;\r\n\r\n"
      "initialization\r\n  %2:s\r\nend.\r\n",
      {moduleIdent, Types, Registrations});
}

com::IPtr<host::IOTAFile> TWSDLUnitCreator::NewImplSource() {
  // The host names an unnamed unit after this call; ask it for the same
  // proposal it will make, so that the text declares the unit's own name.
  std::string ident = "Unit1", fileName = ".pas", className;
  // Without the module services the text declares Unit1.
  com::IPtr<host::IIdeModuleServices> services;
  if (com::Supports(host::VarnelIDEServices, services)) services->GetNewModuleName("Unit", ident, fileName, className);
  return host::StringToIOTAFile(NewModuleSource(ident));
}

// Nil before Initialize and after Finalize. The pointer is borrowed: the static reference keeps
// the creator alive.
TWSDLUnitCreator* UnitCreator() { return CreatorRef().get(); }

// Repeated calls keep the existing creator, so GenerateUnits can call this on every run.
void Initialize() {
  if (!CreatorRef()) CreatorRef() = com::IPtr<TWSDLUnitCreator>(new TWSDLUnitCreator);
}

void Finalize() { CreatorRef() = nullptr; }

// ---- GenerateUnits

void GenerateUnits(const std::string& FileName, const TUnitCallback& Callback) {
  // The short form: a single output becomes a result, strings are wide and the namespace comes
  // from the WSDL. GUID creation is left to its declared default.
  GenerateUnits(FileName, Callback, true, true, true, "TRemotable");
}

void GenerateUnits(const std::string& FileName, const TUnitCallback& Callback, bool OneOutAsFunction,
                   bool WideStrings, bool NamespaceFromWSDL, const std::string& BaseClass, bool CreateGUIDs) {
  soap::TWSDLItems items;
  items.SetFileName(FileName);
  items.Load();
  // Imported documents and schemas join the model; one that cannot be read is passed over.
  items.IterateImports([](soap::TImportNotification, soap::TWSDLItems*, xml::TXMLSchemaDef*, const std::string&) {},
                       [](const std::string&, const std::string&) {});

  TWebServImp imp;
  imp.CanCreateGUIDs = CreateGUIDs;
  // Clears the option that the constructor switches on; otherwise a false OneOutAsFunction would
  // have no effect.
  imp.Options = {};
  if (OneOutAsFunction) imp.Options.Include(wiOneOutAsFunction);
  imp.StringType = WideStrings ? "WideString" : "string";
  imp.BaseClass = BaseClass.empty() ? "TRemotable" : BaseClass;

  // Must come before the registrations: until the names have been validated, MappedName finds
  // nothing and a changed name would be registered under its WSDL spelling.
  std::string interfaceText = Join(imp.GetPascalInterface(items), kCRLF);

  std::vector<std::string> registrations;
  std::string encoding = items.Encoding();
  for (const soap::TWSDLPortType& pt : items.PortTypes()) {
    // The same test as in GetPascalInterface, so that no line registers an interface that was not
    // declared.
    if (BoundToHTTPOnly(items, pt)) continue;
    std::string ns = NamespaceFromWSDL ? BodyNamespace(items, pt) : std::string();
    std::string mapped = imp.MappedName(imPortType, pt.Name);
    std::string intf = mapped.empty() ? pt.Name : mapped;
    std::string line = "InvRegistry.RegisterInterface(TypeInfo(" + intf + ")" + ", " + PascalQuoted(ns) + ", " +
                       PascalQuoted(encoding);
    // An unchanged name needs three arguments. A changed one adds an empty argument and the WSDL
    // name: "Stock-Quote" is declared as Stock_Quote and registered with 'Stock-Quote' at the end.
    registrations.push_back(mapped.empty() ? line + ");" : line + "," + PascalQuoted("") + "," +
                                                               PascalQuoted(pt.Name) + ");");
    for (const soap::TWSDLOperation& op : pt.Operations) {
      std::string opNew = imp.MappedName(imOperation, pt.Name, op.Name);
      if (!opNew.empty())
        registrations.push_back("  InvRegistry.RegisterExternalMethName(TypeInfo(" + intf + ")" + "," +
                                PascalQuoted(opNew) + "," + PascalQuoted(op.Name) + ");");
    }
    for (const TInterfaceMap& m : imp.InterfaceMap)
      if (m.Kind == imPart && m.PortType == pt.Name) {
        // The parameter is registered under the method's Pascal name, so an operation that was
        // renamed too is looked up first: for "get-price" the line names 'get_price'.
        std::string opNew = imp.MappedName(imOperation, pt.Name, m.Operation);
        registrations.push_back("  InvRegistry.RegisterExternalParamName(TypeInfo(" + intf + ")" + "," +
                                PascalQuoted(opNew.empty() ? m.Operation : opNew) + "," + PascalQuoted(m.NewName) +
                                "," + PascalQuoted(m.Part) + ");");
      }
  }

  std::vector<TComplexType> types = imp.GetPascalTypes(items);
  // Namespaces in the order in which their first type appears; this order numbers the type units.
  std::vector<std::string> namespaces;
  for (const TComplexType& t : types)
    if (std::find(namespaces.begin(), namespaces.end(), t.Namespace) == namespaces.end())
      namespaces.push_back(t.Namespace);

  struct TUnit {
    std::string Types, Registrations, Forwards;
  };
  // Unit 0 holds the interfaces and unit k + 1 the types of namespace k. Three namespaces make
  // four units, and a document without schema types makes one.
  std::vector<TUnit> units(namespaces.size() + 1);
  units[0] = {interfaceText, Join(registrations, kCRLF), {}};
  for (size_t k = 0; k < namespaces.size(); ++k) {
    std::vector<TComplexType> mine;
    for (const TComplexType& t : types)
      if (t.Namespace == namespaces[k]) mine.push_back(t);
    std::vector<std::string> regs, fwds;
    for (const TComplexType& t : mine) {
      // Left empty when the type kept its name, as there is then no separate XML name to register.
      std::string xmlName = t.XMLName == t.PascalName ? std::string() : t.XMLName;
      // Classes are registered by class reference and get a forward declaration; arrays,
      // enumerations and aliases are registered through their type information.
      if (t.Kind == TComplexType::ckClass) {
        regs.push_back("  RemClassRegistry.RegisterXSClass(" + t.PascalName + "," + PascalQuoted(t.Namespace) + "," +
                       PascalQuoted(t.PascalName) + "," + PascalQuoted(xmlName) + ");");
        fwds.push_back("  " + t.PascalName + " = class;");
      } else {
        regs.push_back("  RemClassRegistry.RegisterXSInfo(TypeInfo(" + t.PascalName + ")" + "," +
                       PascalQuoted(t.Namespace) + "," + PascalQuoted(t.PascalName) + "," + PascalQuoted(xmlName) +
                       ");");
      }
    }
    units[k + 1] = {imp.GetPascalTypeDef(mine), Join(regs, kCRLF), Join(fwds, kCRLF)};
  }

  Initialize();
  TWSDLUnitCreator* creator = UnitCreator();
  std::vector<std::string> typeUnits;
  // Runs backwards, for three namespaces 3, 2, 1, 0, because the uses clause of unit 0 needs the
  // names of all the others. The decrement inside the test lets the unsigned index stop after 0.
  for (size_t i = units.size(); i-- > 0;) {
    // Every round overwrites the same creator, so the callback must have its text taken before it
    // returns; read later, it would be that of another unit.
    creator->Types = units[i].Types;
    creator->Registrations = units[i].Registrations;
    creator->Forwards = units[i].Forwards;
    creator->UnitIndex = static_cast<int>(i);
    creator->IsTypeUnit = i > 0;
    if (i > 0) {
      creator->UsesClause.clear();
    } else {
      creator->UsesClause = "uses Types, XSBuiltIns";
      for (const std::string& u : typeUnits) creator->UsesClause += ", " + u;
    }
    // The callback answers with the name the unit was given, which goes into the uses clause of
    // unit 0.
    std::string name = Callback ? Callback(FileName, creator) : std::string();
    if (i > 0) typeUnits.push_back(name);
  }
}

// ---- the dialog

TWSDLImporter::TWSDLImporter(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  // The form resource names its event handlers as text; each name here must match the one in the
  // resource.
  vcl::LoadFormResource(*this, "WebServImp.frm",
                        {{"WSDLSourceChange", [this](rtl::TObject*) { WSDLSourceChange(); }},
                         {"FileOpen1Accept", [this](rtl::TObject*) { FileOpen1Accept(); }},
                         {"Edit1Exit", [this](rtl::TObject*) { Edit1Exit(); }},
                         {"GenerateButtonClick", [this](rtl::TObject*) { GenerateButtonClick(); }},
                         {"HelpButtonClick", [this](rtl::TObject*) { HelpButtonClick(); }}});
  DoCreate();
}

void TWSDLImporter::WSDLSourceChange() { GenerateButton().Enabled = !WSDLSource().Text().empty(); }

void TWSDLImporter::FileOpen1Accept() {
  WSDLSource().SetText(Control<vcl::TFileOpen>("FileOpen1").Dialog()->FileName);
  // Set here as well, so the button is right whether or not SetText raises the change event.
  GenerateButton().Enabled = !WSDLSource().Text().empty();
}

// An emptied box goes back to TRemotable, the same fallback that GenerateUnits uses for an empty
// base class.
void TWSDLImporter::Edit1Exit() {
  if (Edit1().Text().empty()) Edit1().SetText("TRemotable");
}

// Generates nothing itself: the flag tells whoever opened the dialog that this button closed it,
// and the modal result ends it.
void TWSDLImporter::GenerateButtonClick() {
  Generate = true;
  ModalResult = vcl::mrOk;
}

void TWSDLImporter::HelpButtonClick() { host::ShowHelpContext(kImporterHelpContext); }

}  // namespace svcdesign::WebServImp
