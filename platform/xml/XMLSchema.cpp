/*
 * Turns XML schema documents into linked type, element, attribute and group objects and resolves
 * the QNames between them. AddSchema or LoadReferenced registers a schema in the set, then Index
 * wraps its top-level declarations and enters them in set-wide maps keyed by kind, namespace and
 * local name. Deeper content is read from the DOM on request and largely cached in the items, so
 * const getters do change state. A reference goes from the item through its schema to those maps;
 * on a miss, includes and imports not yet tried are loaded and the search runs once more. The
 * namespace is part of the key, so it must be settled before Index or changed through
 * SetTargetNamespace.
 */
#include "platform/xml/XMLSchema.h"

#include "platform/xml/Locations.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace xml {

namespace {

// Matches the local name in any of the accepted schema namespaces, so documents of the drafts run
// through the same code. A null node is simply no match. It compares views because the child loops
// call it several times per element.
bool IsXS(const TXMLNode* n, std::string_view local) {
  return n && n->IsElement() && n->LocalNameView() == local && IsXMLSchemaNamespace(n->NamespaceURIView());
}
bool IsXSAny(const TXMLNode* n) { return n && n->IsElement() && IsXMLSchemaNamespace(n->NamespaceURIView()); }

// Text that is all blank gives "" through the early return, as there is no last character to find.
// With two leading blanks, "  a b " has b = 2 and e = 4, so three characters, "a b", are kept.
std::string TrimWS(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Sets k only when it returns true. Callers that go on to test for "group" after a false result
// must not read k.
bool CompositorKindOf(const TXMLNode* n, TCompositorKind& k) {
  if (!IsXSAny(n)) return false;
  std::string_view l = n->LocalNameView();
  if (l == "sequence") k = ckSequence;
  else if (l == "all") k = ckAll;
  else if (l == "choice") k = ckChoice;
  else return false;
  return true;
}

// Binds "tns" to a chameleon schema's new namespace, unless the schema
// element binds it to something else itself: its QNames rely on that.
void DeclareTns(TXMLNode* schema, const std::string& ns) {
  for (auto& d : schema->NamespaceDeclarations())
    if (d.first == "tns" && d.second != ns) return;
  // Reached when tns is unbound here or already bound to ns; in the second case the same binding
  // is just written again.
  schema->DeclareNamespace("tns", ns);
}

std::string Where(const TXMLSchemaDef* s, const TXMLNode* at) {
  std::string w = s ? s->Location() : std::string();
  if (at && at->Line() > 0) w += "(" + std::to_string(at->Line()) + ")";
  return w;
}

// MakePredefined registers each of these under the schema namespace and, apart from anyType, again
// under the SOAP encoding namespace. PredefinedType finds no name outside these lists.
const char* const XSDTypeNames[] = {
    "anyType", "anySimpleType", "string", "normalizedString", "token", "language", "Name", "NCName", "ID", "IDREF",
    "IDREFS", "ENTITY", "ENTITIES", "NMTOKEN", "NMTOKENS", "boolean", "decimal", "integer", "nonPositiveInteger",
    "negativeInteger", "long", "int", "short", "byte", "nonNegativeInteger", "unsignedLong", "unsignedInt",
    "unsignedShort", "unsignedByte", "positiveInteger", "float", "double", "duration", "dateTime", "time", "date",
    "gYearMonth", "gYear", "gMonthDay", "gDay", "gMonth", "hexBinary", "base64Binary", "anyURI", "QName", "NOTATION",
    // Names of the 1999 and 2000/10 drafts.
    "timeDuration", "recurringDuration", "binary", "uriReference", "timeInstant", "timePeriod", "month", "year",
    "century", "recurringDate", "recurringDay", "CDATA"};
// The SOAP encoding schema declares a type for each simple type and these.
const char* const SOAPEncExtraNames[] = {"base64", "Array", "Struct", "arrayCoordinate"};

}  // namespace

bool IsXMLSchemaNamespace(std::string_view ns) {
  return ns == XMLSchemaNamespace || ns == XMLSchemaNamespace2000 || ns == XMLSchemaNamespace1999;
}

// The table is indexed by the enum value, so its order must follow TDerivationMethod, and a new
// method needs its entry here. The strings are static, so the returned pointer stays valid.
const char* DerivationMethodName(TDerivationMethod m) {
  static const char* const names[] = {"dmNone", "dmComplexExtension", "dmComplexRestriction", "dmSimpleExtension",
                                      "dmSimpleRestriction"};
  return names[m];
}

// ---------------------------------------------------------------------------
// Locations and the local loader

PXMLDocument TLocalSchemaLoader::LoadSchema(const std::string& location, const std::string& referrer) {
  // Both tests run before any file is opened. The target must be local, and so must the document
  // that refers to it: a remote schema that includes a local path passes the first test and stops
  // at the second.
  if (!IsLocalLocation(location))
    throw rtl::Exception("Cannot load \"" + location + "\": only local files can be loaded");
  if (!IsLocalLocation(referrer))
    throw rtl::Exception("Cannot load \"" + location + "\": a remote document may not refer to local files");
  return LoadXMLDocument(FileURLToPath(location));
}

// ---------------------------------------------------------------------------
// Items

uint32_t TXMLSchemaItem::AddRef() { return FSet->AddRef(); }
// The count is forwarded to the set, so holding one item keeps its schema and all its neighbours
// alive too. Plain pointers between items therefore need no counting.
uint32_t TXMLSchemaItem::Release() { return FSet->Release(); }

std::string TXMLSchemaItem::Name() const { return Attr("name"); }
// Predefined items belong to no schema and answer "" here.
std::string TXMLSchemaItem::TargetNamespace() const { return FSchema ? FSchema->TargetNamespace() : std::string(); }
std::string TXMLSchemaItem::Attr(std::string_view name) const { return std::string(AttrView(name)); }
// Predefined items have no node, so each attribute reads as empty for them instead of failing. The
// view points into the DOM and ends when the attribute is changed.
std::string_view TXMLSchemaItem::AttrView(std::string_view name) const {
  return FNode ? FNode->GetAttributeView(name) : std::string_view();
}
bool TXMLSchemaItem::HasAttr(std::string_view name) const { return FNode && FNode->HasAttribute(name); }

// Joins the trimmed documentation texts of the item's direct annotations, one per line. Blank ones
// add no empty line: "A", " " and "B" give two lines. Annotations of nested items are not
// included.
std::string TXMLSchemaItem::Documentation() const {
  if (!FNode) return {};
  std::string r;
  for (TXMLNode* a = FNode->FirstChildElement(); a; a = a->NextSiblingElement()) {
    if (!IsXS(a, "annotation")) continue;
    for (TXMLNode* d = a->FirstChildElement(); d; d = d->NextSiblingElement()) {
      if (!IsXS(d, "documentation")) continue;
      std::string t = TrimWS(d->Text());
      if (t.empty()) continue;
      if (!r.empty()) r += "\n";
      r += t;
    }
  }
  return r;
}

// A type from a schema reads the namespace through the schema, so SetTargetNamespace has no copies
// in the types to update. Only types without a schema use their own string.
const std::string& TXMLTypeDef::Namespace() const { return FSchema ? FSchema->TargetNamespace() : FNamespace; }

// Complex types -------------------------------------------------------------

void TXMLComplexTypeDef::Load() const {
  // Finds once where the type's parts are. FHolder becomes the node whose children are the
  // attributes and the particle: the complexType itself, or the extension or restriction inside
  // simpleContent or complexContent. The other getters call this first, because until then these
  // fields say nothing.
  if (FLoaded) return;
  FLoaded = true;
  FHolder = FNode;
  for (TXMLNode* c = FNode->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (IsXS(c, "simpleContent") || IsXS(c, "complexContent")) {
      bool simple = c->LocalNameView() == "simpleContent";
      FContentNode = c;
      // The complexType's own children are no longer the content. If no extension or restriction
      // follows, the holder stays null and the type reports no attributes and no content model.
      FHolder = nullptr;
      for (TXMLNode* d = c->FirstChildElement(); d; d = d->NextSiblingElement()) {
        if (IsXS(d, "extension")) {
          FDerivation = simple ? dmSimpleExtension : dmComplexExtension;
        } else if (IsXS(d, "restriction")) {
          FDerivation = simple ? dmSimpleRestriction : dmComplexRestriction;
        } else {
          // Steps over annotations and foreign elements that stand before the derivation.
          continue;
        }
        FDerivationNode = d;
        FHolder = d;
        break;
      }
      // The first content wrapper decides; later siblings are not read.
      break;
    }
  }
}

TDerivationMethod TXMLComplexTypeDef::DerivationMethod() const {
  Load();
  return FDerivation;
}
bool TXMLComplexTypeDef::HasSimpleContent() const {
  Load();
  return FDerivation == dmSimpleExtension || FDerivation == dmSimpleRestriction;
}
TXMLNode* TXMLComplexTypeDef::DerivationNode() const {
  Load();
  return FDerivationNode;
}
std::string TXMLComplexTypeDef::BaseTypeName() const {
  Load();
  return FDerivationNode ? FDerivationNode->GetAttribute("base") : std::string();
}
// A base that cannot be resolved gives nullptr, not an exception, just like a type without a base.
// FBaseLoaded is set before the lookup, so that answer is kept as well and later calls do not
// search again.
TXMLTypeDef* TXMLComplexTypeDef::BaseType() const {
  Load();
  if (!FBaseLoaded) {
    FBaseLoaded = true;
    if (FDerivationNode && FDerivationNode->HasAttribute("base"))
      FBase = FSchema->TryResolveType(FDerivationNode, FDerivationNode->GetAttributeView("base"));
  }
  return FBase;
}
bool TXMLComplexTypeDef::HasMixedAttr() const {
  Load();
  return FNode->HasAttribute("mixed") || (FContentNode && FContentNode->HasAttribute("mixed"));
}
// The attribute on simpleContent or complexContent wins over the one on the complexType: with
// mixed="true" outside and mixed="false" inside, the result is false. An absent attribute reads as
// "" and so counts as false.
bool TXMLComplexTypeDef::IsMixed() const {
  Load();
  std::string v = FContentNode && FContentNode->HasAttribute("mixed") ? FContentNode->GetAttribute("mixed")
                                                                      : FNode->GetAttribute("mixed");
  return v == "true" || v == "1";
}
// Lists the type's own attributes in document order, with attribute groups expanded where they are
// referenced. Those inherited from the base type are not added; a caller that wants them has to
// follow BaseType.
const std::vector<TXMLAttributeDecl*>& TXMLComplexTypeDef::AttributeDecls() const {
  Load();
  if (FAttributesLoaded) return FAttributes;
  std::vector<TXMLAttributeDecl*> list;
  if (FHolder) {
    for (TXMLNode* c = FHolder->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (IsXS(c, "attribute")) {
        list.push_back(FSchema->NewAttribute(c, false));
      } else if (IsXS(c, "attributeGroup")) {
        // An unknown or circular group throws here. As the list is still local and the loaded flag
        // unset, the next call starts over instead of returning half a list. The group's
        // declarations are shared by pointer between all types that use it.
        const auto& inner = FSchema->ResolveAttributeGroup(c, c->GetAttributeView("ref"))->AttributeDecls();
        list.insert(list.end(), inner.begin(), inner.end());
      }
    }
  }
  FAttributes = std::move(list);
  FAttributesLoaded = true;
  return FAttributes;
}
// Takes the first sequence, all, choice or group reference below the holder. nullptr means no
// particle at all, or a reference to a group without content; that answer is cached too. If a
// group fails to resolve, nothing is cached.
TXMLCompositor* TXMLComplexTypeDef::ContentModel() const {
  Load();
  if (FContentLoaded) return FContentModel;
  // Simple content has no particle.
  if (FHolder && FDerivation != dmSimpleExtension && FDerivation != dmSimpleRestriction) {
    for (TXMLNode* c = FHolder->FirstChildElement(); c; c = c->NextSiblingElement()) {
      TCompositorKind k;
      if (CompositorKindOf(c, k) || IsXS(c, "group")) {
        // No parent: this compositor starts the chain that CompositorFor climbs to find groups
        // containing themselves.
        FContentModel = FSchema->CompositorFor(c, nullptr);
        break;
      }
    }
  }
  FContentLoaded = true;
  return FContentModel;
}

namespace {
// Bounds the recursion of Flatten and FindAny. The outermost compositor has depth 0, so 65 levels
// are walked and one more is refused.
constexpr int MaxModelDepth = 64;

// Collects the elements depth first in document order, whatever the compositor kind: sequence(a,
// choice(b, c), d) gives a, b, c, d. The alternatives of a choice are all listed, and wildcards
// are passed over. The owner is needed only for the message.
void Flatten(const TXMLCompositor* c, std::vector<TXMLElementDecl*>& out, int depth, const TXMLSchemaItem* owner) {
  if (depth > MaxModelDepth)
    throw ESchemaParseError("Content model of \"" + owner->Name() + "\" nests too deep (circular group reference?)");
  for (TXMLSchemaItem* p : c->Particles()) {
    if (p->Kind() == siElement) out.push_back(static_cast<TXMLElementDecl*>(p));
    else if (p->Kind() == siCompositor) Flatten(static_cast<TXMLCompositor*>(p), out, depth + 1, owner);
  }
}
// Finds the first wildcard in the same depth-first order. Where Flatten throws on too deep a
// model, this treats the deeper part as having no wildcard.
TXMLNode* FindAny(const TXMLCompositor* c, int depth) {
  if (depth > MaxModelDepth) return nullptr;
  for (TXMLSchemaItem* p : c->Particles()) {
    if (p->Kind() == siAny) return p->Node();
    if (p->Kind() == siCompositor)
      if (TXMLNode* n = FindAny(static_cast<TXMLCompositor*>(p), depth + 1)) return n;
  }
  return nullptr;
}
}  // namespace

// Holds the elements of this type alone, without those of its base. The cache is filled only after
// Flatten has finished, so a failing model throws again on the next call.
const std::vector<TXMLElementDecl*>& TXMLComplexTypeDef::ElementDecls() const {
  if (!FElementsLoaded) {
    std::vector<TXMLElementDecl*> list;
    if (TXMLCompositor* c = ContentModel()) Flatten(c, list, 0, this);
    FElements = std::move(list);
    FElementsLoaded = true;
  }
  return FElements;
}
TXMLNode* TXMLComplexTypeDef::AnyNode() const {
  TXMLCompositor* c = ContentModel();
  return c ? FindAny(c, 0) : nullptr;
}

// Simple types --------------------------------------------------------------

void TXMLSimpleTypeDef::Load() const {
  // The first restriction, list or union child settles the variety. Predefined types have no node
  // and keep the variety they were created with.
  if (FLoaded) return;
  FLoaded = true;
  if (!FNode) return;
  for (TXMLNode* c = FNode->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (IsXS(c, "restriction")) {
      FVariety = svRestriction;
      FDerivationNode = c;
      // Takes the values as written, in document order and with repeats. Those of a base
      // enumeration are not merged in.
      for (TXMLNode* f = c->FirstChildElement(); f; f = f->NextSiblingElement())
        if (IsXS(f, "enumeration")) FEnumerations.push_back(f->GetAttribute("value"));
      break;
    }
    if (IsXS(c, "list")) {
      FVariety = svList;
      FDerivationNode = c;
      break;
    }
    if (IsXS(c, "union")) {
      FVariety = svUnion;
      FDerivationNode = c;
      break;
    }
  }
}

TSimpleTypeVariety TXMLSimpleTypeDef::Variety() const {
  Load();
  return FVariety;
}
TXMLNode* TXMLSimpleTypeDef::DerivationNode() const {
  Load();
  return FDerivationNode;
}
const std::vector<std::string>& TXMLSimpleTypeDef::Enumerations() const {
  Load();
  return FEnumerations;
}
std::vector<std::pair<std::string, std::string>> TXMLSimpleTypeDef::Facets() const {
  Load();
  // A list of pairs rather than a map, since a facet such as enumeration or pattern may occur
  // several times. The variety test also guards the node: only after a restriction, list or union
  // was found is FDerivationNode set.
  std::vector<std::pair<std::string, std::string>> r;
  if (FVariety != svRestriction) return r;
  for (TXMLNode* f = FDerivationNode->FirstChildElement(); f; f = f->NextSiblingElement())
    if (IsXSAny(f) && f->LocalName() != "annotation" && f->LocalName() != "simpleType")
      r.emplace_back(f->LocalName(), f->GetAttribute("value"));
  return r;
}
std::string TXMLSimpleTypeDef::BaseTypeName() const {
  Load();
  return FVariety == svRestriction ? FDerivationNode->GetAttribute("base") : std::string();
}
// A found base is cached, which matters for an inline one: InlineTypeOf makes a new object per
// call, and the cache keeps the pointer the same. A null result is not kept, so an unknown base is
// looked up again next time.
TXMLTypeDef* TXMLSimpleTypeDef::BaseType() const {
  Load();
  if (FBase) return FBase;
  switch (FVariety) {
    case svAtomic: return nullptr;
    case svRestriction:
      if (FDerivationNode->HasAttribute("base")) {
        FBase = FSchema->TryResolveType(FDerivationNode, FDerivationNode->GetAttributeView("base"));
      } else {
        // A restriction without a base attribute carries its base as a simpleType child.
        FBase = FSchema->InlineTypeOf(FDerivationNode);
      }
      return FBase;
    case svList:
    // Lists and unions derive from no single named type; callers that follow the base chain get
    // the built-in string for them.
    case svUnion: FBase = FSet->BuiltInType("string"); return FBase;
  }
  return nullptr;
}
// The itemType attribute goes before an inline type. An unknown name throws, unlike in BaseType.
// An inline item type is built anew on each call, so compare such results by content and not by
// pointer.
TXMLTypeDef* TXMLSimpleTypeDef::ItemType() const {
  Load();
  if (FVariety != svList) return nullptr;
  if (FDerivationNode->HasAttribute("itemType"))
    return FSchema->ResolveType(FDerivationNode, FDerivationNode->GetAttributeView("itemType"));
  return FSchema->InlineTypeOf(FDerivationNode);
}
// Gives the types named in memberTypes first, then the inline ones, each group in document order.
// An unknown name throws. Inline members are new objects on each call.
std::vector<TXMLTypeDef*> TXMLSimpleTypeDef::MemberTypes() const {
  Load();
  std::vector<TXMLTypeDef*> r;
  if (FVariety != svUnion) return r;
  std::string members = FDerivationNode->GetAttribute("memberTypes");
  size_t i = 0;
  while (i < members.size()) {
    // Splits at runs of whitespace. For "a  b" the first round takes positions 0 to 1 and the
    // second starts at 3 and ends at the size, 4. Trailing blanks leave no start position and end
    // the loop. The views point into the local string, which outlives the calls.
    size_t b = members.find_first_not_of(" \t\r\n", i);
    if (b == std::string::npos) break;
    size_t e = members.find_first_of(" \t\r\n", b);
    if (e == std::string::npos) e = members.size();
    r.push_back(FSchema->ResolveType(FDerivationNode, std::string_view(members).substr(b, e - b)));
    i = e;
  }
  for (TXMLNode* c = FDerivationNode->FirstChildElement(); c; c = c->NextSiblingElement())
    if (IsXS(c, "simpleType")) r.push_back(FSchema->NewSimpleType(c, false));
  return r;
}

// Declarations --------------------------------------------------------------

std::string TXMLDeclaration::Name() const {
  // Predefined attributes have no node and carry their name in FFixedName.
  if (!FNode) return FFixedName;
  std::string n = Attr("name");
  // A reference has no name of its own and goes by its target's local name: ref="p:item" gives
  // "item". The target is not looked up for this.
  if (n.empty() && HasAttr("ref")) n = ExtractLocalName(Attr("ref"));
  return n;
}
// Builds the inline type once, as InlineTypeOf would make another object per call. An attribute
// cannot have a complex type, so one found there is treated as absent.
TXMLTypeDef* TXMLDeclaration::InlineType() const {
  if (!FInlineLoaded) {
    FInlineLoaded = true;
    FInline = FSchema->InlineTypeOf(FNode);
    if (FInline && FKind == siAttribute && FInline->IsComplex()) FInline = nullptr;
  }
  return FInline;
}
// Finds the type from, in this order, the type attribute, the referenced declaration, an inline
// type, and the default. Only a success is cached. Unknown names throw.
TXMLTypeDef* TXMLDeclaration::DataType() const {
  if (FType) return FType;
  // Global declarations with a "ref" are invalid, but must not recurse forever.
  if (FResolving) throw ESchemaParseError("\"" + Name() + "\" refers to itself at " + Where(FSchema, FNode));
  // Clears the flag on exceptions too. Otherwise a declaration whose type failed to resolve once
  // would be reported as circular on the next call.
  struct TGuard {
    bool& Flag;
    explicit TGuard(bool& f) : Flag(f) { Flag = true; }
    ~TGuard() { Flag = false; }
  } guard(FResolving);
  if (HasAttr("type")) {
    FType = FSchema->ResolveType(FNode, AttrView("type"));
  } else if (HasAttr("ref")) {
    TXMLDeclaration* target = FKind == siElement
                                  ? static_cast<TXMLDeclaration*>(static_cast<const TXMLElementDecl*>(this)->ReferencedElement())
                                  : static_cast<const TXMLAttributeDecl*>(this)->ReferencedAttribute();
    // The target may itself be a reference, so this recurses. With a referring to b and b to a,
    // the third call meets a's flag and throws.
    FType = target->DataType();
  } else if (TXMLTypeDef* t = InlineType()) {
    FType = t;
  } else {
    // A declaration that names no type accepts anything its kind can hold.
    FType = FSet->BuiltInType(FKind == siElement ? "anyType" : "anySimpleType");
  }
  return FType;
}

// nullptr means that there is no ref. A ref with an unknown target throws instead.
TXMLElementDecl* TXMLElementDecl::ReferencedElement() const {
  if (!HasAttr("ref")) return nullptr;
  return FSchema->ResolveElement(FNode, AttrView("ref"));
}
// Global elements and references are qualified whatever the form attributes say. A local element
// follows its own form, then the schema's default; an unknown form value is handled like an absent
// one.
TSchemaForm TXMLElementDecl::EffectiveForm() const {
  if (FGlobal || IsRef()) return sfQualified;
  std::string_view f = AttrView("form");
  if (f == "qualified") return sfQualified;
  if (f == "unqualified") return sfUnqualified;
  return FSchema->ElementFormDefault();
}
// An element outside any compositor, such as a global one, answers ckSequence.
TCompositorKind TXMLElementDecl::CompositorKind() const {
  return FCompositor ? FCompositor->CompositorKind() : ckSequence;
}

TXMLAttributeDecl* TXMLAttributeDecl::ReferencedAttribute() const {
  if (!HasAttr("ref")) return nullptr;
  return FSchema->ResolveAttribute(FNode, AttrView("ref"));
}
// The same order as for elements, but ending at the schema's default for attributes.
TSchemaForm TXMLAttributeDecl::EffectiveForm() const {
  if (FGlobal || IsRef()) return sfQualified;
  std::string_view f = AttrView("form");
  if (f == "qualified") return sfQualified;
  if (f == "unqualified") return sfUnqualified;
  return FSchema->AttributeFormDefault();
}

// Compositors and groups ----------------------------------------------------

std::string TXMLCompositor::MinOccurs() const {
  // For a compositor made from a group reference the occurrence stands on the reference, not on
  // the group's own sequence or choice. With maxOccurs="unbounded" on the reference, that is the
  // answer even if the sequence has none. "" means the attribute is absent.
  return FGroupRef ? FGroupRef->GetAttribute("minOccurs") : Attr("minOccurs");
}
std::string TXMLCompositor::MaxOccurs() const {
  return FGroupRef ? FGroupRef->GetAttribute("maxOccurs") : Attr("maxOccurs");
}
// Creates the direct particles only. Nested compositors are built as objects but read their own
// children when asked, so a group containing itself does not recurse here; it is caught when a
// walk reaches the inner reference. The flag is set last, so a failed load is tried again.
void TXMLCompositor::Load() const {
  if (FLoaded) return;
  auto* self = const_cast<TXMLCompositor*>(this);
  std::vector<TXMLSchemaItem*> list;
  for (TXMLNode* c = FNode->FirstChildElement(); c; c = c->NextSiblingElement()) {
    TCompositorKind k;
    if (IsXS(c, "element")) {
      list.push_back(FSchema->NewElement(c, false, self));
    } else if (CompositorKindOf(c, k) || IsXS(c, "group")) {
      // A reference to a group without content gives nullptr and leaves no particle.
      if (TXMLCompositor* n = FSchema->CompositorFor(c, this)) list.push_back(n);
    } else if (IsXS(c, "any")) {
      list.push_back(FSchema->NewWildcard(c, siAny));
    }
  }
  FParticles = std::move(list);
  FLoaded = true;
}
const std::vector<TXMLSchemaItem*>& TXMLCompositor::Particles() const {
  Load();
  return FParticles;
}
// Group references count as nested too, since they become compositors.
bool TXMLCompositor::HasNestedCompositors() const {
  for (TXMLSchemaItem* p : Particles())
    if (p->Kind() == siCompositor) return true;
  return false;
}
// Direct elements only, while ElementDecls of a complex type also goes into nested compositors.
std::vector<TXMLElementDecl*> TXMLCompositor::Elements() const {
  std::vector<TXMLElementDecl*> r;
  for (TXMLSchemaItem* p : Particles())
    if (p->Kind() == siElement) r.push_back(static_cast<TXMLElementDecl*>(p));
  return r;
}
// Looks only at this level; the type's AnyNode searches the nested ones as well.
TXMLNode* TXMLCompositor::AnyNode() const {
  for (TXMLSchemaItem* p : Particles())
    if (p->Kind() == siAny) return p->Node();
  return nullptr;
}

// This compositor has no parent and no reference. It serves as the pattern from which
// CompositorFor takes node and kind for each use of the group. nullptr means the group has no
// sequence, all or choice.
TXMLCompositor* TXMLGroupDef::ContentModel() const {
  if (!FLoaded) {
    FLoaded = true;
    for (TXMLNode* c = FNode->FirstChildElement(); c; c = c->NextSiblingElement()) {
      TCompositorKind k;
      if (CompositorKindOf(c, k)) {
        FContent = FSchema->NewCompositor(c, k, nullptr, nullptr);
        break;
      }
    }
  }
  return FContent;
}

const std::vector<TXMLAttributeDecl*>& TXMLAttributeGroupDef::AttributeDecls() const {
  if (FLoaded) return FAttributes;
  // A group reached again while its own list is being built refers to itself, directly or through
  // others: A to B to A ends here instead of recursing without end.
  if (FLoading) throw ESchemaParseError("Attribute group \"" + Name() + "\" refers to itself at " + Where(FSchema, FNode));
  FLoading = true;
  std::vector<TXMLAttributeDecl*> list;
  try {
    for (TXMLNode* c = FNode->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (IsXS(c, "attribute")) {
        list.push_back(FSchema->NewAttribute(c, false));
      } else if (IsXS(c, "attributeGroup")) {
        const auto& inner = FSchema->ResolveAttributeGroup(c, c->GetAttributeView("ref"))->AttributeDecls();
        list.insert(list.end(), inner.begin(), inner.end());
      }
    }
  } catch (...) {
    // As the error passes through each group on the cycle, its flag is cleared. A later call then
    // meets the real cause again.
    FLoading = false;
    throw;
  }
  FLoading = false;
  FLoaded = true;
  FAttributes = std::move(list);
  return FAttributes;
}

// ---------------------------------------------------------------------------
// Schema references

std::string TXMLSchemaRef::Namespace() const {
  // An include or redefine takes on the owner's namespace and names none itself.
  return FKind == srImport ? FNode->GetAttribute("namespace") : std::string();
}
std::string TXMLSchemaRef::SchemaLocation() const { return FNode->GetAttribute("schemaLocation"); }
void TXMLSchemaRef::SetSchemaLocation(const std::string& location) {
  FNode->SetAttribute("schemaLocation", location);
  // The next SchemaDef call loads from the new location. A schema loaded through the old one stays
  // in the set.
  FSchema = nullptr;
  FTried = false;
}
TXMLSchemaDef* TXMLSchemaRef::SchemaDef() {
  if (FSchema) return FSchema;
  std::string loc = SchemaLocation();
  if (loc.empty()) return nullptr;
  // Set before the load, so LoadPendingReferences will not repeat a load that failed. A direct
  // call here does try again.
  FTried = true;
  // Relative locations count from the schema that contains the reference.
  std::string resolved = ResolveLocation(FOwner->Location(), loc);
  // Include and redefine hand on the owner's namespace, for a target document that has none. An
  // import must not do so: its target keeps its own namespace or none.
  std::string chameleon = FKind == srImport ? std::string() : FOwner->TargetNamespace();
  FSchema = FOwner->FSet->LoadReferenced(resolved, FOwner->Location(), chameleon);
  return FSchema;
}

// ---------------------------------------------------------------------------
// Schema definitions

TXMLSchemaDef::TXMLSchemaDef(TXMLSchemaSet* set, TXMLNode* node, std::string location, PXMLDocument holder)
    : FSet(set), FNode(node), FLocation(std::move(location)), FHolder(std::move(holder)) {
  // An absent attribute leaves the namespace empty. LoadReferenced may then fill it in before
  // Index runs. FHolder keeps the document, and with it the nodes the items point to, alive.
  FTargetNamespace = node->GetAttribute("targetNamespace");
}
TXMLSchemaDef::~TXMLSchemaDef() = default;

uint32_t TXMLSchemaDef::AddRef() { return FSet->AddRef(); }
uint32_t TXMLSchemaDef::Release() { return FSet->Release(); }

// Anything but "qualified", a missing attribute included, means unqualified.
TSchemaForm TXMLSchemaDef::ElementFormDefault() const {
  return FNode->GetAttributeView("elementFormDefault") == "qualified" ? sfQualified : sfUnqualified;
}
TSchemaForm TXMLSchemaDef::AttributeFormDefault() const {
  return FNode->GetAttributeView("attributeFormDefault") == "qualified" ? sfQualified : sfUnqualified;
}

// Redefines are listed here as well, since they too bring in a document under the owner's
// namespace.
std::vector<TXMLSchemaRef*> TXMLSchemaDef::Includes() const {
  std::vector<TXMLSchemaRef*> r;
  for (TXMLSchemaRef* x : FRefs)
    if (x->RefKind() != srImport) r.push_back(x);
  return r;
}
std::vector<TXMLSchemaRef*> TXMLSchemaDef::Imports() const {
  std::vector<TXMLSchemaRef*> r;
  for (TXMLSchemaRef* x : FRefs)
    if (x->RefKind() == srImport) r.push_back(x);
  return r;
}

// The schema owns each item it creates until it is destroyed, so the plain pointers handed out
// stay valid that long, also when the load that asked for them fails later.
TXMLComplexTypeDef* TXMLSchemaDef::NewComplexType(TXMLNode* node, bool global) {
  auto* t = new TXMLComplexTypeDef(siComplexType, FSet, this, node);
  FOwned.emplace_back(t);
  t->FName = node->GetAttributeView("name");
  // A local type counts as anonymous even if it has a name attribute; its name then comes from the
  // declaration around it.
  t->FAnonymous = !global || t->FName.empty();
  if (t->FAnonymous) t->FName = AnonymousName(node);
  return t;
}
TXMLSimpleTypeDef* TXMLSchemaDef::NewSimpleType(TXMLNode* node, bool global) {
  auto* t = new TXMLSimpleTypeDef(siSimpleType, FSet, this, node);
  FOwned.emplace_back(t);
  t->FName = node->GetAttributeView("name");
  t->FAnonymous = !global || t->FName.empty();
  if (t->FAnonymous) t->FName = AnonymousName(node);
  return t;
}
// Global elements pass nullptr as the compositor.
TXMLElementDecl* TXMLSchemaDef::NewElement(TXMLNode* node, bool global, TXMLCompositor* compositor) {
  auto* e = new TXMLElementDecl(FSet, this, node, global);
  FOwned.emplace_back(e);
  e->FCompositor = compositor;
  return e;
}
TXMLAttributeDecl* TXMLSchemaDef::NewAttribute(TXMLNode* node, bool global) {
  auto* a = new TXMLAttributeDecl(FSet, this, node, global);
  FOwned.emplace_back(a);
  return a;
}
// groupRef, when given, supplies the occurrence values, and parent links to the enclosing
// compositor for the check against circular groups.
TXMLCompositor* TXMLSchemaDef::NewCompositor(TXMLNode* node, TCompositorKind kind, TXMLNode* groupRef,
                                             const TXMLCompositor* parent) {
  auto* c = new TXMLCompositor(FSet, this, node, kind);
  FOwned.emplace_back(c);
  c->FGroupRef = groupRef;
  c->FParent = parent;
  return c;
}
TXMLWildcard* TXMLSchemaDef::NewWildcard(TXMLNode* node, TSchemaItemKind kind) {
  auto* w = new TXMLWildcard(kind, FSet, this, node);
  FOwned.emplace_back(w);
  return w;
}

// Turns a sequence, all, choice or group reference into a compositor below parent. Any other node
// gives nullptr, as does a reference to an empty group.
TXMLCompositor* TXMLSchemaDef::CompositorFor(TXMLNode* node, const TXMLCompositor* parent) {
  TCompositorKind k;
  if (CompositorKindOf(node, k)) return NewCompositor(node, k, nullptr, parent);
  if (!IsXS(node, "group")) return nullptr;
  TXMLGroupDef* g = ResolveGroup(node, node->GetAttribute("ref"));
  // FGroup is set on compositors that came from a reference. If group G holds a choice that refers
  // to G, the climb goes from the choice to G's sequence, finds G there and throws.
  for (const TXMLCompositor* p = parent; p; p = p->FParent)
    if (p->FGroup == g)
      throw ESchemaParseError("Group \"" + node->GetAttribute("ref") + "\" contains itself at " + Where(this, node));
  // Groups can grow huge without a cycle: if each refers twice to the next, the twentieth level
  // alone has 1,048,576 expansions. The count runs over the whole set and is not reset between
  // types.
  if (++FSet->FGroupExpansions > TXMLSchemaSet::MaxGroupExpansions)
    throw ESchemaParseError("Too many group references expanded (more than " +
                            std::to_string(TXMLSchemaSet::MaxGroupExpansions) + ") at " + Where(this, node));
  TXMLCompositor* inner = g->ContentModel();
  if (!inner) return nullptr;
  // A compositor of its own per reference: the reference's occurrence applies.
  TXMLCompositor* c = g->Schema()->NewCompositor(inner->Node(), inner->CompositorKind(), node, parent);
  c->FGroup = g;
  return c;
}

// The first complexType or simpleType child decides. Each call makes a new object, so callers that
// need a stable pointer keep the result.
TXMLTypeDef* TXMLSchemaDef::InlineTypeOf(TXMLNode* decl) {
  for (TXMLNode* c = decl->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (IsXS(c, "complexType")) return NewComplexType(c, false);
    if (IsXS(c, "simpleType")) return NewSimpleType(c, false);
  }
  return nullptr;
}

// Names a nameless type after the nearest enclosing declaration that has a name. In element
// "order" with a nested element "line", the type inside "line" is called "line". The climb ends at
// the schema element, and "" means no such declaration.
std::string TXMLSchemaDef::AnonymousName(TXMLNode* typeNode) const {
  for (TXMLNode* p = typeNode->ParentNode(); p && p != FNode; p = p->ParentNode()) {
    if (!IsXSAny(p)) continue;
    std::string_view l = p->LocalNameView();
    if (l == "element" || l == "attribute" || l == "complexType" || l == "simpleType" || l == "group" ||
        l == "attributeGroup") {
      std::string n = p->GetAttribute("name");
      if (!n.empty()) return n;
    }
  }
  return {};
}

void TXMLSchemaDef::Index() {
  // Room for a large schema's declarations at once rather than rehashing as
  // they come (only when it at least doubles the index: many small schemas
  // must not rehash it each).
  size_t n = 0;
  for (TXMLNode* c = FNode->FirstChildElement(); c; c = c->NextSiblingElement()) ++n;
  // With 100 entries in the index and 500 children, room for 600 is made; with 50 children nothing
  // is done. The count includes annotations and references, so it may be somewhat high.
  if (n > FSet->FIndex.size()) FSet->FIndex.reserve(FSet->FIndex.size() + n);
  // Document order matters, as the first declaration of a name wins in the index. Simple and
  // complex types share one kind there, so they also compete for names. References are recorded
  // here but not loaded.
  for (TXMLNode* c = FNode->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (!IsXSAny(c)) continue;
    std::string_view l = c->LocalNameView();
    if (l == "complexType") {
      TXMLComplexTypeDef* t = NewComplexType(c, true);
      FComplexTypes.push_back(t);
      FSet->IndexItem(TXMLSchemaSet::ikType, FTargetNamespace, t->FName, t);
    } else if (l == "simpleType") {
      TXMLSimpleTypeDef* t = NewSimpleType(c, true);
      FSimpleTypes.push_back(t);
      FSet->IndexItem(TXMLSchemaSet::ikType, FTargetNamespace, t->FName, t);
    } else if (l == "element") {
      TXMLElementDecl* e = NewElement(c, true, nullptr);
      FElements.push_back(e);
      FSet->IndexItem(TXMLSchemaSet::ikElement, FTargetNamespace, e->Name(), e);
    } else if (l == "attribute") {
      TXMLAttributeDecl* a = NewAttribute(c, true);
      FAttributes.push_back(a);
      FSet->IndexItem(TXMLSchemaSet::ikAttribute, FTargetNamespace, a->Name(), a);
    } else if (l == "group") {
      auto* g = new TXMLGroupDef(siGroup, FSet, this, c);
      FOwned.emplace_back(g);
      FGroups.push_back(g);
      FSet->IndexItem(TXMLSchemaSet::ikGroup, FTargetNamespace, g->Name(), g);
    } else if (l == "attributeGroup") {
      auto* g = new TXMLAttributeGroupDef(siAttributeGroup, FSet, this, c);
      FOwned.emplace_back(g);
      FAttributeGroups.push_back(g);
      FSet->IndexItem(TXMLSchemaSet::ikAttributeGroup, FTargetNamespace, g->Name(), g);
    } else if (l == "include" || l == "import" || l == "redefine") {
      TSchemaRefKind k = l == "include" ? srInclude : l == "import" ? srImport : srRedefine;
      auto* r = new TXMLSchemaRef(this, c, k);
      FOwnedRefs.emplace_back(r);
      FRefs.push_back(r);
    }
  }
}

// Moves all global declarations to another namespace. The order is fixed: the old keys can only be
// found while FTargetNamespace still has the old value, and the new ones need the new value.
void TXMLSchemaDef::SetTargetNamespace(const std::string& ns) {
  auto each = [&](auto&& fn) {
    for (auto* t : FComplexTypes) fn(TXMLSchemaSet::ikType, t);
    for (auto* t : FSimpleTypes) fn(TXMLSchemaSet::ikType, t);
    for (auto* e : FElements) fn(TXMLSchemaSet::ikElement, e);
    for (auto* a : FAttributes) fn(TXMLSchemaSet::ikAttribute, a);
    for (auto* g : FGroups) fn(TXMLSchemaSet::ikGroup, g);
    for (auto* g : FAttributeGroups) fn(TXMLSchemaSet::ikAttributeGroup, g);
  };
  each([&](TXMLSchemaSet::TIndexKind k, TXMLSchemaItem* i) { FSet->UnindexItem(k, FTargetNamespace, i->Name(), i); });
  FTargetNamespace = ns;
  // The document is changed along with the object, so saved text shows the new namespace and
  // QNames with the tns prefix can find it.
  FNode->SetAttribute("targetNamespace", ns);
  DeclareTns(FNode, ns);
  each([&](TXMLSchemaSet::TIndexKind k, TXMLSchemaItem* i) { FSet->IndexItem(k, FTargetNamespace, i->Name(), i); });
}

// Fails only for a prefix that is not declared at this node. An unprefixed name succeeds even
// without a default namespace, with ns empty. Both outputs are set either way.
bool TXMLSchemaDef::SplitRef(TXMLNode* at, std::string_view qname, std::string& ns, std::string& local) const {
  auto [p, l] = SplitQName(qname);
  local.assign(l);
  bool found = false;
  ns = at->FindNamespaceURI(p, &found);
  return found || p.empty();
}

// Tells an undeclared prefix apart from a name that no schema declares, since the remedies differ.
// It does not return: the resolving methods end in this call without a value of their own.
void TXMLSchemaDef::Unresolved(const char* what, TXMLNode* at, std::string_view qname, const std::string& ns) const {
  std::string msg = std::string(what) + " \"" + std::string(qname) + "\"";
  auto [p, l] = SplitQName(qname);
  bool found = false;
  if (!p.empty()) at->FindNamespaceURI(p, &found);
  if (!p.empty() && !found) msg += ": the prefix \"" + std::string(p) + "\" is not declared";
  else msg += " (namespace \"" + ns + "\") is not declared in any schema";
  msg += " at " + Where(this, at);
  throw ESchemaParseError(msg);
}

namespace {
// Lookup order for a QName; see the header comment. `lookup(ns, local)` finds in one namespace.
template <class Lookup, class LookupLocal>
TXMLSchemaItem* ResolveIn(const TXMLSchemaDef* s, TXMLNode* at, std::string_view qname, Lookup lookup,
                          LookupLocal lookupLocal, std::string& nsOut) {
  // QName values collapse their whitespace.
  size_t b = qname.find_first_not_of(" \t\r\n"), e = qname.find_last_not_of(" \t\r\n");
  qname = b == std::string_view::npos ? std::string_view() : qname.substr(b, e - b + 1);
  auto [p, l] = SplitQName(qname);
  if (l.empty()) return nullptr;
  bool found = false;
  std::string ns = at->FindNamespaceURI(p, &found);
  nsOut = ns;
  // A prefix states the namespace, so nothing else is searched when that fails.
  if (!p.empty()) return found ? lookup(ns, l) : nullptr;
  // An unprefixed name is sought in the default namespace, then the target namespace, then by name
  // alone. With the schema namespace as default, "string" is the built-in even if the target
  // namespace declares a "string" too.
  if (found && !ns.empty())
    if (TXMLSchemaItem* i = lookup(ns, l)) return i;
  if (TXMLSchemaItem* i = lookup(s->TargetNamespace(), l)) return i;
  // For the error message: without a usable default namespace, the target namespace is the one to
  // report.
  if (!found || ns.empty()) nsOut = s->TargetNamespace();
  return lookupLocal(l);
}
}  // namespace

// Each generated method looks the name up, loads the pending references on a miss and looks a
// second time. If nothing could be loaded, the second search is skipped. The result is non-null,
// because a final miss throws.
#define XML_RESOLVE_FN(Type, Kind, Find, Desc, Extra)                                                        \
  Type* TXMLSchemaDef::Resolve##Find(TXMLNode* at, std::string_view qname) const {                             \
    std::string ns;                                                                                            \
    for (int attempt = 0; attempt < 2; ++attempt) {                                                            \
      TXMLSchemaItem* i = ResolveIn(                                                                           \
          this, at, qname, [&](std::string_view n, std::string_view l) { return FSet->Lookup(Kind, n, l); },   \
          [&](std::string_view l) { return FSet->LookupLocal(Kind, l); }, ns);                                 \
      if (i) return static_cast<Type*>(i);                                                                     \
      Extra;                                                                                                   \
      if (attempt == 0 && !FSet->LoadPendingReferences()) break;                                               \
    }                                                                                                          \
    Unresolved(Desc, at, qname, ns);                                                                           \
  }

// Types are resolved separately below, as they also include the predefined ones and need a form
// that does not throw.
XML_RESOLVE_FN(TXMLElementDecl, TXMLSchemaSet::ikElement, Element, "Element", (void)0)
XML_RESOLVE_FN(TXMLAttributeDecl, TXMLSchemaSet::ikAttribute, Attribute, "Attribute", (void)0)
XML_RESOLVE_FN(TXMLGroupDef, TXMLSchemaSet::ikGroup, Group, "Group", (void)0)
XML_RESOLVE_FN(TXMLAttributeGroupDef, TXMLSchemaSet::ikAttributeGroup, AttributeGroup, "Attribute group", (void)0)
#undef XML_RESOLVE_FN

TXMLTypeDef* TXMLSchemaDef::TryResolveType(TXMLNode* at, std::string_view qname) const {
  std::string ns;
  auto lookup = [&](std::string_view n, std::string_view loc) -> TXMLSchemaItem* { return FSet->FindType(n, loc); };
  // Last resort for an unprefixed name: a declared type of that name in any namespace, then the
  // built-in. So "string" still resolves in a schema without a default namespace.
  auto local = [&](std::string_view loc) -> TXMLSchemaItem* {
    if (TXMLSchemaItem* i = FSet->LookupLocal(TXMLSchemaSet::ikType, loc)) return i;
    return FSet->BuiltInType(loc);
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (TXMLSchemaItem* i = ResolveIn(this, at, qname, lookup, local, ns)) return static_cast<TXMLTypeDef*>(i);
    // Loads the outstanding references once, then searches again if that brought anything.
    if (attempt == 0 && !FSet->LoadPendingReferences()) break;
  }
  return nullptr;
}

TXMLTypeDef* TXMLSchemaDef::ResolveType(TXMLNode* at, std::string_view qname) const {
  if (TXMLTypeDef* t = TryResolveType(at, qname)) return t;
  std::string ns;
  auto [p, l] = SplitQName(qname);
  bool found = false;
  ns = at->FindNamespaceURI(p, &found);
  // Works out again which namespace to report, since TryResolveType does not hand it back: the
  // default one if it is set, else the target namespace.
  if (p.empty() && (!found || ns.empty())) ns = FTargetNamespace;
  Unresolved("Type", at, qname, ns);
}

// ---------------------------------------------------------------------------
// The schema set

TXMLSchemaSet::TXMLSchemaSet(com::IPtr<IXMLSchemaLoader> loader) : FLoader(std::move(loader)) {
  // Without a loader from the caller, only local files can be read.
  if (!FLoader) FLoader = com::IPtr<IXMLSchemaLoader>(new TLocalSchemaLoader());
  MakePredefined();
}
TXMLSchemaSet::~TXMLSchemaSet() = default;

PXMLSchemaSet NewXMLSchemaSet(com::IPtr<IXMLSchemaLoader> loader) { return PXMLSchemaSet(new TXMLSchemaSet(std::move(loader))); }

// Creates the types and attributes that exist without a schema document. It runs in the
// constructor, so they are in place before any schema is indexed.
void TXMLSchemaSet::MakePredefined() {
  auto add = [&](const char* ns, const char* name, bool builtIn) {
    // No schema and no node: methods of these types must cope with both being null.
    auto* t = new TXMLSimpleTypeDef(siSimpleType, this, nullptr, nullptr);
    t->FName = name;
    t->FNamespace = ns;
    t->FBuiltIn = builtIn;
    FPredefined[std::string(builtIn ? "X" : "E") + '\x01' + name].reset(t);
  };
  for (const char* n : XSDTypeNames) {
    add(XMLSchemaNamespace, n, true);
    if (std::strcmp(n, "anyType") != 0) add(SOAPEncodingNamespace, n, false);
  }
  for (const char* n : SOAPEncExtraNames) add(SOAPEncodingNamespace, n, false);
  auto addAttribute = [&](const char* ns, const char* n) {
    // With no schema behind it, name, type and inline state are set by hand here; the usual
    // lookups would go through the null schema. The type comes from the loop above, which
    // therefore has to run first.
    auto* a = new TXMLAttributeDecl(this, nullptr, nullptr, true);
    a->FFixedName = n;
    a->FType = BuiltInType("string");
    a->FInlineLoaded = true;
    FPredefinedItems.emplace_back(a);
    // Entered in the main index but not in the change log, so a search by name alone does not find
    // "lang" or "base". Being first, these entries also win over a schema that declares the same
    // attribute.
    FIndex.emplace(StoredKey(ikAttribute, ns, n), a);
  };
  // The attributes the SOAP encoding schema declares, referenced by SOAP arrays.
  for (const char* n : {"arrayType", "offset", "position", "root"}) addAttribute(SOAPEncodingNamespace, n);
  // The XML namespace's own attributes, which schemas refer to without
  // importing a schema for them.
  for (const char* n : {"lang", "space", "base", "id"}) addAttribute(XMLNamespaceURI, n);
}

TXMLSimpleTypeDef* TXMLSchemaSet::PredefinedType(std::string_view ns, std::string_view local) const {
  // All accepted schema namespaces share one tag, so a type named through any of them is the same
  // object. Other namespaces have no predefined types.
  const char* tag = IsXMLSchemaNamespace(ns) ? "X" : ns == SOAPEncodingNamespace ? "E" : nullptr;
  if (!tag) return nullptr;
  auto it = FPredefined.find(std::string(tag) + '\x01' + std::string(local));
  return it == FPredefined.end() ? nullptr : it->second.get();
}

// One file named two ways ("a/../b.xsd", "b.xsd" beside it) is one schema.
std::string TXMLSchemaSet::LocationKey(const std::string& location) {
  // URIs are compared as written; only file paths are normalised.
  if (location.empty() || HasURIScheme(location)) return location;
  return NormalizeFilePath(location);
}

// The index keys are views, so their text needs a place that lives as long as the set; the
// caller's strings may be gone after the call.
TXMLSchemaSet::TIndexKey TXMLSchemaSet::StoredKey(TIndexKind k, std::string_view ns, std::string_view local) {
  // Namespaces are few: one copy each. Set elements and deque elements never move.
  std::string_view n = ns.empty() ? std::string_view() : *FKeyNamespaces.emplace(ns).first;
  return {k, n, FKeyNames.emplace_back(local)};
}

void TXMLSchemaSet::IndexItem(TIndexKind k, std::string_view ns, std::string_view local, TXMLSchemaItem* item) {
  // A declaration without a name cannot be referred to and stays out of the index. Its schema
  // still lists it.
  if (local.empty()) return;
  // First declaration wins, as for repeated declarations of one namespace
  // (a repeated name leaves its copy unused; they are rare).
  TIndexKey key = StoredKey(k, ns, local);
  FIndex.emplace(key, item);
  // The index by name alone is needed only for some unprefixed names, so it is not updated here;
  // the change waits for the next LookupLocal.
  FLocalChanges.push_back({k, true, key.Local, item});
}
void TXMLSchemaSet::UnindexItem(TIndexKind k, std::string_view ns, std::string_view local, TXMLSchemaItem* item) {
  auto it = FIndex.find({k, ns, local});
  // Removes the entry only if it belongs to this item. If an earlier declaration holds the name,
  // it must stay.
  if (it != FIndex.end() && it->second == item) FIndex.erase(it);
  FLocalChanges.push_back({k, false, FKeyNames.emplace_back(local), item});
}
// Brings the index without namespaces up to date. The first item added under a name wins across
// all namespaces.
void TXMLSchemaSet::ApplyLocalChanges() const {
  if (FLocalChanges.empty()) return;
  if (FLocalChanges.size() > FLocalIndex.size()) FLocalIndex.reserve(FLocalIndex.size() + FLocalChanges.size());
  // Must be replayed in the order recorded: a change of namespace logs a removal and then an
  // addition of the same item, and the reverse would leave it out.
  for (const TLocalChange& c : FLocalChanges) {
    if (c.Add) {
      FLocalIndex.emplace(TIndexKey{c.Kind, {}, c.Local}, c.Item);
    } else {
      auto lt = FLocalIndex.find({c.Kind, {}, c.Local});
      if (lt != FLocalIndex.end() && lt->second == c.Item) FLocalIndex.erase(lt);
    }
  }
  FLocalChanges.clear();
}
// Searches with the caller's views; only stored keys need text of their own.
TXMLSchemaItem* TXMLSchemaSet::Lookup(TIndexKind k, std::string_view ns, std::string_view local) const {
  auto it = FIndex.find({k, ns, local});
  return it == FIndex.end() ? nullptr : it->second;
}
TXMLSchemaItem* TXMLSchemaSet::LookupLocal(TIndexKind k, std::string_view local) const {
  // Has to come first, or declarations added since the last search would be missed.
  ApplyLocalChanges();
  auto it = FLocalIndex.find({k, {}, local});
  return it == FLocalIndex.end() ? nullptr : it->second;
}

// Predefined types go first, so a loaded schema that declares one of the same namespace and name
// does not replace it. Other names in those namespaces can still come from a schema.
TXMLTypeDef* TXMLSchemaSet::FindType(std::string_view ns, std::string_view local) const {
  if (TXMLSimpleTypeDef* p = PredefinedType(ns, local)) return p;
  return static_cast<TXMLTypeDef*>(Lookup(ikType, ns, local));
}
// The casts in these finders rely on each index kind holding items of its one class, which Index,
// SetTargetNamespace and MakePredefined keep to.
TXMLElementDecl* TXMLSchemaSet::FindElement(std::string_view ns, std::string_view local) const {
  return static_cast<TXMLElementDecl*>(Lookup(ikElement, ns, local));
}
TXMLAttributeDecl* TXMLSchemaSet::FindAttribute(std::string_view ns, std::string_view local) const {
  return static_cast<TXMLAttributeDecl*>(Lookup(ikAttribute, ns, local));
}
TXMLGroupDef* TXMLSchemaSet::FindGroup(std::string_view ns, std::string_view local) const {
  return static_cast<TXMLGroupDef*>(Lookup(ikGroup, ns, local));
}
TXMLAttributeGroupDef* TXMLSchemaSet::FindAttributeGroup(std::string_view ns, std::string_view local) const {
  return static_cast<TXMLAttributeGroupDef*>(Lookup(ikAttributeGroup, ns, local));
}

TXMLSchemaDef* TXMLSchemaSet::AddSchema(TXMLNode* schemaNode, const std::string& location) {
  // Also covers a null node, for which the message shows an empty name.
  if (!IsXS(schemaNode, "schema"))
    throw ESchemaParseError((location.empty() ? std::string("XML") : location) + ": not an XML schema (\"" +
                            (schemaNode ? schemaNode->NodeName() : std::string()) + "\")");
  // Adding the same node again returns the schema made for it, provided that one is registered
  // under this location. A different node from the same place becomes a schema of its own.
  if (!location.empty())
    if (TXMLSchemaDef* known = FindSchema(location))
      if (known->Node() == schemaNode) return known;
  auto* s = new TXMLSchemaDef(this, schemaNode, location, PXMLDocument(schemaNode->OwnerDocument()));
  FOwnedSchemas.emplace_back(s);
  FSchemas.push_back(s);
  // Several schemas may come from one location, for example embedded in one document. The first
  // keeps the location entry; the others are still in FSchemas.
  if (!location.empty()) FByLocation.emplace(LocationKey(location), s);
  s->Index();
  return s;
}

TXMLSchemaDef* TXMLSchemaSet::AddSchemaDocument(const PXMLDocument& doc, const std::string& location) {
  if (!doc || !doc->DocumentElement()) throw ESchemaParseError(location + ": empty document");
  return AddSchema(doc->DocumentElement(), location);
}

TXMLSchemaDef* TXMLSchemaSet::FindSchema(const std::string& location) const {
  auto it = FByLocation.find(LocationKey(location));
  return it == FByLocation.end() ? nullptr : it->second;
}

// Returns the schema held for a location or loads it. chameleonNs is the including schema's
// namespace, or empty for imports and direct loads.
TXMLSchemaDef* TXMLSchemaSet::LoadReferenced(const std::string& location, const std::string& referrer,
                                             const std::string& chameleonNs) {
  // A chameleon schema is a schema of its own for each namespace it is pulled into.
  std::string key = chameleonNs.empty() ? location : location + '\x01' + chameleonNs;
  // If A and B both include a common.xsd without a namespace, the two keys differ and each gets
  // its own schema. The loader is asked twice, because the namespace is written into the
  // document's root.
  if (TXMLSchemaDef* s = FindSchema(key)) return s;
  if (TXMLSchemaDef* s = FindSchema(location))
    if (chameleonNs.empty() || s->HasTargetNamespace() || s->TargetNamespace() == chameleonNs) return s;
  if (FLoads >= FMaxLoads)
    throw rtl::Exception("Too many schema documents (more than " + std::to_string(FMaxLoads) + "); not loading \"" +
                         location + "\"");
  // Counted before the load, so failed attempts use up the limit as well. With a limit of 100 the
  // hundredth load still runs and the next one throws.
  ++FLoads;
  PXMLDocument doc = FLoader->LoadSchema(location, referrer);
  if (!doc || !doc->DocumentElement()) throw ESchemaParseError(location + ": empty document");
  TXMLNode* root = doc->DocumentElement();
  if (!IsXS(root, "schema"))
    throw ESchemaParseError(location + ": not an XML schema (\"" + root->NodeName() + "\")");
  // Only the loaded root shows whether the including namespace applies. If the document has its
  // own, it is stored under the plain location, where all who refer to it find it.
  bool chameleon = !chameleonNs.empty() && !root->HasAttribute("targetNamespace");
  auto* s = new TXMLSchemaDef(this, root, location, doc);
  FOwnedSchemas.emplace_back(s);
  FSchemas.push_back(s);
  // Registered before its own references are followed, so schemas that include each other find the
  // one already held instead of loading in circles.
  FByLocation.emplace(LocationKey(chameleon ? key : location), s);
  if (chameleon) {
    // Must come before Index, which files the declarations under this namespace.
    s->FTargetNamespace = chameleonNs;
    root->SetAttribute("targetNamespace", chameleonNs);
    DeclareTns(root, chameleonNs);
  }
  s->Index();
  return s;
}

TXMLSchemaDef* TXMLSchemaSet::LoadSchema(const std::string& location, const std::string& referrer) {
  return LoadReferenced(location, referrer, {});
}

// Loads the references that have not been tried, including those of the schemas this brings in.
// True means at least one gave a schema, so a failed lookup is worth repeating.
bool TXMLSchemaSet::LoadPendingReferences() const {
  // A lookup made while the walk is running does not start a second one; it is told that nothing
  // new came.
  if (FLoadingPending) return false;
  FLoadingPending = true;
  bool any = false;
  auto* self = const_cast<TXMLSchemaSet*>(this);
  // The list grows while we load; walk it by index.
  for (size_t i = 0; i < self->FSchemas.size(); ++i) {
    // Loading may add to FSchemas but not to the reference list of the schema at hand, so this
    // inner loop can use iterators.
    for (TXMLSchemaRef* r : self->FSchemas[i]->References()) {
      // Each failed reference is attempted once here. Without the mark, every unknown name would
      // set off the same failing loads again.
      if (r->Loaded() || r->FTried || r->SchemaLocation().empty()) continue;
      try {
        if (r->SchemaDef()) any = true;
      } catch (const rtl::Exception&) {
        // Reported when the walk reaches this reference; here it only fails to help.
      }
    }
  }
  FLoadingPending = false;
  return any;
}

}  // namespace xml
