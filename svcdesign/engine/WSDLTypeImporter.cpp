/*
 * Turns schema declarations into model types, as the visitor of a schema walk that
 * ImportFromSchema starts through VisitSchema. The Visit methods find or create a type in FTypes,
 * set its kind, base type and members, and hand it back in Result; the walk then passes it as the
 * parent of whatever is nested inside, and a null Result from an element or complex type ends the
 * descent there. References go through Find, so a type may be named before its own declaration
 * arrives. FTypes is set only while ImportFromSchema runs, and the visitor methods depend on that.
 */
#include "svcdesign/engine/WSDLTypeImporter.h"
#include "platform/rtl/SysUtils.h"
#include "platform/soap/InvokeRegistry.h"
#include "svcdesign/engine/WSDLImpConst.h"
#include "svcdesign/engine/WSDLImpModel.h"

namespace svcdesign {

namespace {

const TXMLItemInfo NoInfo{};

// The match is exact, so a mixed attribute with any other text, even an empty one, counts as set.
bool IsFalseText(std::string_view v) { return v == "false" || v == "0"; }

}  // namespace

// Owner may be null: then every declaration counts as the first one and schema errors are written
// out here instead of being passed on.
TWSDLTypeImporter::TWSDLTypeImporter(const IPtr<IWSDLImporter>& Importer, const TWriteCallback& OnWrite,
                                     rtl::TStringList* Warnings, TWSDLImporter* Owner)
    : TWSDLBaseImporter(OnWrite, Warnings), FImporter(Importer), FOwner(Owner) {}

void TWSDLTypeImporter::ImportFromWSDL(const std::vector<xml::TXMLSchemaDef*>& Schemas, const IPtr<IWSDLTypes>& Types,
                                       bool ClearFirst, const IPtr<IProcessedTracker>& Tracker,
                                       const std::string& Location) {
  // The owner is asked about declarations by type object, so its record has to go together with
  // the types it was made for.
  if (ClearFirst) {
    Types->Clear();
    if (FOwner) FOwner->ForgetDeclarations();
  }
  for (size_t i = 0; i < Schemas.size(); ++i)
    ImportFromSchema(Schemas[i], Types, Tracker, Location + ">" + std::to_string(i));
}

// The index in the location keeps the schemas of one document apart in the tracker, which would
// otherwise skip the second one. FLocation stays on the schema given here while the walk enters
// its includes and imports, so warnings about those name this location too.
void TWSDLTypeImporter::ImportFromSchema(xml::TXMLSchemaDef* Schema, const IPtr<IWSDLTypes>& Types,
                                         const IPtr<IProcessedTracker>& Tracker, const std::string& Location) {
  FTypes = Types;
  FLocation = ShownLocation(Location);
  // Drops the type list on every way out, exceptions included. Calls on one importer must not
  // nest, as the inner one would clear the list the outer one still uses.
  struct TRelease {
    IPtr<IWSDLTypes>& T;
    ~TRelease() { T = nullptr; }
  } release{FTypes};
  VisitSchema(Schema, Location, this, Tracker);
}

// Required and Excluded are needed because XML Schema keeps separate names for elements,
// attributes and types: an element Order and a complexType Order may share a namespace and must
// not be mixed up.
IPtr<IWSDLType> TWSDLTypeImporter::Find(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                                        TXMLItemInfo Excluded) {
  return FTypes->FindType(Name, Namespace, Required, Excluded, true);
}

void TWSDLTypeImporter::AddFeature(WSDLImporterOpts Feature) {
  TWSDLImporterOpts opts = FImporter->GetOptions();
  if (!opts.Contains(Feature)) FImporter->SetOptions(opts + Feature);
}

// Collects the options for all flags before storing them, so a member that is both optional and
// unbounded causes one SetOptions call at most, and none when both options are already on.
void TWSDLTypeImporter::AddFlagFeatures(TPartFlag Flags) {
  static const struct {
    PartFlag Flag;
    WSDLImporterOpts Feature;
  } map[] = {{pfOptional, woHasOptionalElem},     {pfUnbounded, woHasUnboundedElem}, {pfNillable, woHasNillableElem},
             {pfFormUnqualified, woHasUnqualifiedElem}, {pfText, woHasText},          {pfAny, woHasAny},
             {pfRef, woHasRef}};
  if (Flags.Empty()) return;
  const TWSDLImporterOpts opts = FImporter->GetOptions();
  TWSDLImporterOpts all = opts;
  for (const auto& m : map)
    if (Flags.Contains(m.Flag)) all.Include(m.Feature);
  if (all != opts) FImporter->SetOptions(all);
}

IPtr<IWSDLType> TWSDLTypeImporter::FindDataType(const xml::TXMLDeclaration* Item, TXMLItemInfo Required,
                                                TXMLItemInfo Excluded) {
  const TDataTypeTie tie = GetDataTypeTie(Item);
  return FindDataType(Item, tie, tie == dtRef ? Item->RefName() : tie == dtType ? Item->TypeName() : std::string(),
                      Required, Excluded);
}

// Only a schema parse error leads to the fallback below; other exceptions pass through to the
// caller.
IPtr<IWSDLType> TWSDLTypeImporter::FindDataType(const xml::TXMLDeclaration* Item, TDataTypeTie Tie,
                                                std::string_view QName, TXMLItemInfo Required,
                                                TXMLItemInfo Excluded) {
  try {
    // The namespace first: its failure is the one reported.
    std::string ns = GetDataTypeNamespace(Item, Tie, QName);
    return Find(GetDataTypeName(Item, Tie, QName), ns, Required, Excluded);
  } catch (const xml::ESchemaParseError& e) {
    // Keep the member with the type named as written, so that nothing is
    // dropped; the writers list it among the undeclared types.
    std::string qname = Item->HasAttr("ref") ? Item->RefName() : Item->TypeName();
    // A prefix is looked up where the item stands; a plain name is taken to be in the item's own
    // namespace. So type="Order" that resolves nowhere, in a schema with target urn:a and no
    // default namespace, becomes Order in urn:a.
    std::string ns;
    if (!xml::ExtractPrefix(qname).empty() && Item->Node())
      ns = Item->Node()->FindNamespaceURI(xml::ExtractPrefix(qname));
    else
      ns = GetNamespaceOf(Item);
    std::string name = xml::ExtractLocalName(qname);
    // With no usable name in either attribute the member is typed as the schema string.
    if (name.empty()) name = "string", ns = SXMLSchemaNS;
    FImporter->AddWarning(SUnresolvedDataType, {GetNameOf(Item), FLocation, e.Message});
    return Find(name, ns, Required, Excluded);
  }
}

bool TWSDLTypeImporter::FormUnqualifiedByDefault(const xml::TXMLSchemaDef* Schema) {
  // Both fields start as null and false, so a null schema answers false without being asked.
  if (Schema != FFormSchema) {
    FFormSchema = Schema;
    FFormUnqualified = Schema && Schema->ElementFormDefault() == xml::sfUnqualified;
  }
  return FFormUnqualified;
}

// False means a repeat, which has been warned about. Callers then return with Result still null,
// so the walk does not go inside and the members of the first declaration are not added again.
bool TWSDLTypeImporter::FirstDeclaration(const IPtr<IWSDLType>& T, const char* What) {
  if (!FOwner || FOwner->FirstDeclaration(T.get())) return true;
  FImporter->AddWarning(SDeclaredTwice, {What, T->GetName(), T->GetNamespace(), FLocation});
  return false;
}

// The null Context becomes the parent of the schema's global declarations, which is how the Visit
// methods see that nothing encloses them.
void TWSDLTypeImporter::BeginSchema(xml::TXMLSchemaDef* /*Schema*/, const std::string& Location,
                                    IPtr<IWSDLType>& Context) {
  Write(std::string(SImportLocation) + rtl::sLineBreak, {ShownLocation(Location)});
  Context = nullptr;
}

void TWSDLTypeImporter::SkipSchema(const std::string& Location) {
  Write(std::string(SSkipLocation) + rtl::sLineBreak, {ShownLocation(Location)});
}

void TWSDLTypeImporter::EndSchema(const std::string& /*Location*/) {}

// Called from the walk's exception handlers, so the import goes on after it. With an owner the
// whole report is left to it; otherwise the text goes to the output and also becomes a warning.
void TWSDLTypeImporter::SchemaError(const std::string& Location, const std::string& Message) {
  if (FOwner) {
    FOwner->ReportUnreadable(Location, Message);
    return;
  }
  Write(std::string(SSchemaErrorLocation) + rtl::sLineBreak, {ShownLocation(Location)});
  Write(std::string(SSchemaErrorMessage) + rtl::sLineBreak, {Message});
  FImporter->AddWarning(SImportNotRead, {ShownLocation(Location), Message});
}

void TWSDLTypeImporter::VisitAny(xml::TXMLNode*, const IPtr<IWSDLType>&, IPtr<IWSDLType>&) {}

// Chooses the model type first, then its kind in a fixed order: SOAP array, mixed content without
// elements, and class for the rest. The first two return before any base type handling. Element
// and attribute members are added afterwards, when the walk calls back with Result as the parent.
void TWSDLTypeImporter::VisitComplexType(const xml::TXMLComplexTypeDef* D, const IPtr<IWSDLType>& P,
                                         IPtr<IWSDLType>& Result) {
  IPtr<IWSDLType> t;
  const std::string ns = GetNamespaceOf(D);
  if (!D->IsAnonymous()) {
    t = Find(D->Name(), ns, {xtiGlobal}, {xtiElement, xtiSimple, xtiAttribute});
    if (!FirstDeclaration(t, "complexType")) return;
    t->SetXMLInfo(t->GetXMLInfo() + xtiComplex);
  } else if (P && P->GetDataKind() == wtNotDefined) {
    // The element stays an element only: a ref to it (which excludes
    // complex types) must still find it.
    t = P;
  } else {
    // An anonymous type without a name of its own takes its parent's: inside a parent named Item
    // it is called Item too, and the parent is linked to it.
    t = FTypes->NewType(GetNameOf(D, P ? P->GetName() : std::string()), ns, {xtiComplex});
    if (P) P->SetBaseType(t);
  }
  // Set before the early returns below, so that the walk still visits the attributes and elements
  // of the type.
  Result = t;

  std::string itemName, itemNs;
  int dims = 1;
  bool isArray = false;
  // An item type that cannot be resolved costs only the array mapping: the type is warned about
  // and goes on through the tests below.
  try {
    isArray = SOAPArray(D, itemName, itemNs, dims);
  } catch (const xml::ESchemaParseError& e) {
    FImporter->AddWarning(SUnresolvedDataType, {t->GetName(), FLocation, e.Message});
  }
  // The base type of an array is its item type: arrayType="xsd:int[,]" gives base int and 2
  // dimensions. The array kind also makes VisitElement and VisitAttribute add no members when the
  // walk brings the content.
  if (isArray) {
    t->SetDataKind(wtArray);
    t->SetDimensions(dims);
    t->SetBaseType(Find(itemName, itemNs, {xtiGlobal}, NoInfo));
    return;
  }

  // mixed="false" is the default content and changes nothing.
  xml::TXMLNode* node = D->Node();
  std::string_view mixed;
  bool mixedAttr = node && node->TryGetAttribute("mixed", mixed) && !IsFalseText(mixed);
  // Mixed text with no declared elements offers no element members to map, so the type becomes an
  // alias of the schema namespace's "schema" type. A type of the XML Schema namespace itself that
  // the runtime registry knows takes the registered type information instead.
  if (mixedAttr && D->ElementDecls().empty()) {
    if (xml::IsXMLSchemaNamespace(ns))
      if (PTypeInfo info = soap::RemTypeRegistry().URIToInfo(SXMLSchemaNS, D->Name())) {
        t->SetTypeInfo(info);
        return;
      }
    t->SetDataKind(wtAlias);
    t->SetBaseType(Find("schema", SXMLSchemaNS, {xtiGlobal}, NoInfo));
    t->SetXMLInfo(t->GetXMLInfo() + xtiMixed);
    return;
  }

  t->SetDataKind(wtClass);
  const xml::TDerivationMethod dm = D->DerivationMethod();
  const xml::TXMLTypeDef* b = D->BaseType();
  // Simple content has a value of its own, which becomes a member named Text. A price that extends
  // decimal with a currency attribute thus gets Text of type decimal here and currency later from
  // VisitAttribute.
  if (dm == xml::dmSimpleExtension || dm == xml::dmSimpleRestriction) {
    if (b) {
      IPtr<IWSDLPart> text = NewWSDLPart("Text", pUnknown, Find(GetNameOf(b, ""), GetNamespaceOf(b), {xtiGlobal}, NoInfo),
                                         t->GetNamespace());
      text->SetPartFlags({pfText});
      t->AddMember(text);
      AddFeature(woHasText);
    } else if (!BaseFallback(D, t)) {
      t->AddDocumentation(rtl::Format(STodoSimpleContent, {DerivationMethodStr[dm]}));
    }
  }
  // Simple content gets its base type here as well, beside the Text member. Where the schema model
  // gives no base for a derived type, BaseFallback reads the markup, and if that fails a note in
  // the documentation marks the gap.
  if (b) {
    t->SetBaseType(Find(b->Name(), GetNamespaceOf(b), {xtiGlobal}, NoInfo));
  } else if (dm == xml::dmComplexExtension || dm == xml::dmComplexRestriction) {
    if (!BaseFallback(D, t)) t->AddDocumentation(rtl::Format(STodoMissedDerivation, {DerivationMethodStr[dm]}));
  }
}

// Takes the base from the first extension element that has one, straight from the XML. Returns
// false and leaves T as it was if there is none, as with a restriction.
bool TWSDLTypeImporter::BaseFallback(const xml::TXMLComplexTypeDef* D, const IPtr<IWSDLType>& T) {
  const xml::TDerivationMethod dm = D->DerivationMethod();
  const char* content =
      (dm == xml::dmSimpleExtension || dm == xml::dmSimpleRestriction) ? "simpleContent" : "complexContent";
  for (xml::TXMLNode* c : GetChildNodesOfName(D->Node(), content))
    for (xml::TXMLNode* ext : GetChildNodesOfName(c, "extension")) {
      if (!ext->HasAttribute("base")) continue;
      std::string base = ext->GetAttribute("base");
      // base="tns:Base" goes to the namespace tns is bound to at the extension; a plain
      // base="Base" goes to the namespace of T.
      std::string ns = xml::ExtractPrefix(base).empty() ? T->GetNamespace()
                                                        : ext->FindNamespaceURI(xml::ExtractPrefix(base));
      T->SetBaseType(Find(xml::ExtractLocalName(base), ns, {xtiGlobal}, NoInfo));
      return true;
    }
  return false;
}

void TWSDLTypeImporter::VisitSimpleType(const xml::TXMLSimpleTypeDef* D, const IPtr<IWSDLType>& P,
                                        IPtr<IWSDLType>& Result) {
  IPtr<IWSDLType> t;
  // An anonymous type is reached through its parent. A parent without a kind, such as a global
  // element with an inline simple type, becomes an alias of it; one that has a kind, such as an
  // array, keeps it and gets only the base type.
  if (D->IsAnonymous()) {
    t = FTypes->NewType(D->Name(), GetNamespaceOf(D), {xtiSimple});
    if (P) {
      if (P->GetDataKind() == wtNotDefined) P->SetDataKind(wtAlias);
      P->SetBaseType(t);
    }
  } else {
    t = Find(D->Name(), GetNamespaceOf(D), {xtiGlobal}, {xtiElement, xtiComplex, xtiAttribute});
  }
  Result = t;
  t->SetXMLInfo(t->GetXMLInfo() + (IsKnownType(D) ? xtiKnownType : xtiSimple));
  // Enumerations keep their values in schema order and return without recording a base type.
  if (D->Variety() == xml::svRestriction && D->HasEnumerations()) {
    t->SetDataKind(wtEnumeration);
    IWSDLItemArray values;
    for (const std::string& v : D->Enumerations()) {
      IPtr<IWSDLItem> item(new TWSDLItem(v));
      values.push_back(item);
    }
    t->SetEnumValues(values);
    return;
  }
  t->SetDataKind(wtAlias);
  if (const xml::TXMLTypeDef* b = D->BaseType()) {
    // A type with no base stays undefined, except one named "string" outside the XML Schema
    // namespace, which is treated as an alias of the real string.
    t->SetBaseType(Find(b->Name(), GetNamespaceOf(b), {xtiGlobal}, NoInfo));
  } else if (t->GetName() == "string" && !xml::IsXMLSchemaNamespace(t->GetNamespace())) {
    t->SetBaseType(Find("string", SXMLSchemaNS, {xtiGlobal}, NoInfo));
  } else {
    t->SetDataKind(wtNotDefined);
  }
}

// A global element becomes a type of its own, a local one a member of P. The walk marks global
// elements with Position -1 and passes 0 for the others.
void TWSDLTypeImporter::VisitElement(const xml::TXMLElementDecl* E, const TElementShape& Shape, TElementType Kind,
                                     IPtr<IWSDLType>& Result, const IPtr<IWSDLType>& P, int Position) {
  const bool hasRef = Shape.Ref;
  const bool hasType = Shape.Type;
  const bool isInline = Shape.Inline;
  // An array takes no members, but an inline item type must still reach it: with Result set to P,
  // the walk visits that type next, and it replaces the array's base type.
  if (P && P->GetDataKind() == wtArray) {
    if (isInline) Result = P;
    return;
  }
  if (Position < 0 || E->IsGlobal()) {
    IPtr<IWSDLType> t = Find(E->Name(), GetNamespaceOf(E), {xtiGlobal}, {xtiComplex, xtiSimple, xtiAttribute});
    if (!FirstDeclaration(t, "element")) return;
    t->SetXMLInfo(t->GetXMLInfo() + xtiElement);
    Result = t;
    // The kind is left alone so that the inline type visited next can define the element: a
    // complex type fills it directly, a simple one makes it an alias.
    if (isInline) return;
    t->SetDataKind(wtAlias);
    if (hasRef)
      t->SetBaseType(FindDataType(E, {xtiGlobal, xtiElement}, {xtiComplex, xtiSimple, xtiAttribute}));
    else
      t->SetBaseType(FindDataType(E, {xtiGlobal}, {xtiElement}));
    return;
  }
  if (!P) return;

  // Each attribute is looked up once and read in place: a large schema has
  // a member for nearly every element.
  xml::TXMLNode* node = E->Node();
  // Value is emptied first, so a missing attribute or node reads as empty text; the return value
  // tells absent from empty.
  auto attr = [node](std::string_view Name, std::string_view& Value) {
    Value = {};
    return node && node->TryGetAttribute(Name, Value);
  };
  auto value = [&attr](std::string_view Name) {
    std::string_view Value;
    attr(Name, Value);
    return Value;
  };
  std::string name;
  if (hasRef)
    name = xml::ExtractLocalName(xml::ExtractLocalName(Shape.RefText));
  else if (node)
    name = xml::ExtractLocalName(value("name"));
  else
    name = xml::ExtractLocalName(E->Name());
  IPtr<IWSDLPart> m = NewWSDLPart(name, pUnknown, nullptr, GetNamespaceOf(E));
  TPartFlag flags;
  if (IsUnboundedOccurs(value("maxOccurs"))) flags += pfUnbounded;
  if (value("nillable") == "true") flags += pfNillable;
  // Only one branch of a choice occurs in a document, so each of its elements has to be optional
  // whatever its own minOccurs says.
  if (value("minOccurs") == "0" || Kind == etChoice) flags += pfOptional;
  std::string_view v;
  // An explicit form attribute decides alone: form="qualified" gives no flag even where the
  // schema's default is unqualified.
  if (attr("form", v) ? v == "unqualified" : FormUnqualifiedByDefault(E->Schema())) flags += pfFormUnqualified;
  AddFlagFeatures(flags);
  if (attr("default", v)) m->SetDefaultValue(std::string(v));
  m->SetPartFlags(flags);
  // Added before its data type is known, which keeps members in schema order; the type is filled
  // in below or through the fixer.
  P->AddMember(m);

  // The inline type has no name to look up, so the fixer stands as its parent in place of the
  // member, carrying the member's name for an anonymous complex type to take over.
  if (isInline) {
    IPtr<IWSDLType> fixer(new TWSDLPartFixer(m));
    fixer->SetName(m->GetName());
    fixer->SetNamespace(m->GetNamespace());
    Result = fixer;
    return;
  }
  IPtr<IWSDLType> t;
  if (hasRef) {
    // pfRef is added after AddFlagFeatures has run, so its option has to be set separately.
    m->SetPartFlags(m->GetPartFlags() + pfRef);
    AddFeature(woHasRef);
    t = FindDataType(E, hasType ? dtType : dtRef, hasType ? Shape.TypeText : Shape.RefText, {xtiGlobal},
                     {xtiComplex, xtiSimple});
  } else {
    t = FindDataType(E, hasType ? dtType : dtUnknown, hasType ? Shape.TypeText : std::string_view(), {xtiGlobal},
                     {xtiElement});
  }
  m->SetDataType(t);
  Result = t;
}

// Gives a result only if the prefix of the reference leads to the XML namespace and the
// declaration found belongs to no schema.
const xml::TXMLAttributeDecl* TWSDLTypeImporter::PredefinedAttribute(const xml::TXMLAttributeDecl* A) {
  bool found = false;
  const std::string ref = A->RefName();
  if (!A->Node() || A->Node()->FindNamespaceURI(xml::ExtractPrefix(ref), &found) != xml::XMLNamespaceURI) return nullptr;
  const xml::TXMLAttributeDecl* r = A->ReferencedAttribute();
  // A schema for the XML namespace that the document imports declares its own.
  return r && !r->Schema() ? r : nullptr;
}

void TWSDLTypeImporter::VisitAttribute(const xml::TXMLAttributeDecl* A, const IPtr<IWSDLType>& P,
                                       IPtr<IWSDLType>& Result) {
  Result = nullptr;
  const bool isInline = AttributeDefinedInline(A);
  // Marking the type as an attribute is what lets references find it, since their lookup requires
  // xtiAttribute.
  if (A->IsGlobal()) {
    IPtr<IWSDLType> t = Find(GetNameOf(A), GetNamespaceOf(A), {xtiGlobal}, {xtiElement, xtiComplex, xtiSimple});
    t->SetXMLInfo(t->GetXMLInfo() + xtiAttribute);
    Result = t;
    if (isInline) return;
    t->SetDataKind(wtAlias);
    if (HasRefAttr(A))
      t->SetBaseType(FindDataType(A, {xtiGlobal, xtiAttribute}, {xtiElement, xtiComplex, xtiSimple}));
    else
      t->SetBaseType(FindDataType(A, {xtiGlobal}, {xtiAttribute}));
    return;
  }
  if (!P || P->GetDataKind() == wtArray) return;
  IPtr<IWSDLPart> m = NewWSDLPart(GetNameOf(A), pAttribute, nullptr, GetNamespaceOf(A));
  // "prohibited" is no more required than "optional".
  const std::string use = A->Use();
  // XML Schema makes an attribute optional when "use" is absent.
  const bool optional = !A->HasAttr("use") || use == "optional" || use == "prohibited";
  m->SetPartFlags(optional ? TPartFlag{pfOptional} : TPartFlag{});
  P->AddMember(m);
  AddFeature(woHasAttribute);
  if (optional) AddFeature(woHasOptionalElem);
  // With neither type nor ref the member is simply a string.
  if (isInline) {
    m->SetDataType(Find("string", SXMLSchemaNS, {xtiGlobal}, NoInfo));
    IPtr<IWSDLType> fixer(new TWSDLPartFixer(m));
    fixer->SetName(m->GetName());
    fixer->SetNamespace(m->GetNamespace());
    Result = fixer;
    return;
  }
  IPtr<IWSDLType> t;
  try {
    // An attribute no schema of the document declares (xml:lang and the
    // other attributes of the XML namespace) has the type the schema model
    // knows for it.
    const xml::TXMLAttributeDecl* known = HasRefAttr(A) ? PredefinedAttribute(A) : nullptr;
    if (known)
      t = Find(known->DataType()->Name(), GetNamespaceOf(known->DataType()), {xtiGlobal}, NoInfo);
    else if (HasRefAttr(A))
      t = Find(GetDataTypeName(A), GetDataTypeNamespace(A), {xtiGlobal, xtiAttribute},
               {xtiElement, xtiComplex, xtiSimple});
    else
      t = Find(GetDataTypeName(A), GetDataTypeNamespace(A), {xtiGlobal}, {xtiAttribute});
  } catch (const rtl::Exception&) {
    t = nullptr;
  }
  // Any failed lookup ends here without a warning, so the attribute is kept as a string.
  if (!t) t = Find("string", SXMLSchemaNS, {xtiGlobal}, NoInfo);
  m->SetDataType(t);
  Result = t;
}

}  // namespace svcdesign
