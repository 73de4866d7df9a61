/*
 * Answers questions about schema declarations, such as their names, namespaces and array shapes,
 * and drives the walk that feeds a visitor. VisitSchema starts Walk, which goes through includes
 * and imports first and then reports the schema's own complex types, simple types, attributes and
 * elements. VisitComplex, VisitElem and VisitContent call one another for nested content and pass
 * on the type the visitor returned as the parent of what lies inside. One tracker serves all
 * nested walks, so a location is visited once, and a failing declaration is reported without
 * stopping the others.
 */
#include "svcdesign/engine/XMLSchemaHelper.h"
#include <cstdlib>
#include "platform/rtl/SysUtils.h"
#include "platform/soap/Locations.h"
#include "svcdesign/engine/WSDLImpModel.h"

namespace svcdesign {

namespace {

// Nested compositors and anonymous types deeper than this are not walked: a
// schema that nests without end (group references that refer back) must not
// exhaust the stack.
constexpr int MaxNesting = 256;

// A name without a prefix, or a null node, gives an empty string, which GetDataTypeNamespace takes
// as not settled yet.
std::string ResolvedPrefixNamespace(xml::TXMLNode* At, std::string_view QName, bool& Found) {
  Found = false;
  const std::string_view prefix = xml::SplitQName(QName).first;
  if (prefix.empty() || !At) return std::string();
  return At->FindNamespaceURI(prefix, &Found);
}

// Whether ExtractPrefix gives a prefix, without building it.
bool HasPrefix(std::string_view QName) {
  // A colon in first place, as in ":Order", gives no prefix.
  const size_t c = QName.find(':');
  return c != std::string::npos && c > 0;
}

}  // namespace

std::string NearestDefaultNamespace(xml::TXMLNode* Node) { return Node ? Node->FindNamespaceURI("") : std::string(); }

// True for whatever may occur more than once, not just for "unbounded", since both need a list.
bool IsUnboundedOccurs(std::string_view MaxOccurs) {
  if (MaxOccurs == "unbounded") return true;
  // Text that is no number counts as 0.
  if (MaxOccurs.empty()) return false;
  long long v = 0;
  for (char c : MaxOccurs) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Leaving as soon as the value passes 1 keeps a long row of digits from overflowing: "10"
    // stops at the second digit, while "001" runs to the end and gives false.
    if (v > 1) return true;
  }
  return v > 1;
}

// "type" wins when both attributes are present.
TDataTypeTie GetDataTypeTie(const xml::TXMLDeclaration* Item) {
  if (Item->HasAttr("type")) return dtType;
  if (Item->HasAttr("ref")) return dtRef;
  return dtUnknown;
}

bool HasRefAttr(const xml::TXMLDeclaration* Item) { return Item->HasAttr("ref"); }

std::string GetDataTypeName(const xml::TXMLDeclaration* Item) {
  const TDataTypeTie Tie = GetDataTypeTie(Item);
  return GetDataTypeName(Item, Tie, Tie == dtRef ? Item->RefName() : Tie == dtType ? Item->TypeName() : std::string());
}

// Without a local name in QName the schema model's resolved type supplies it; the result is empty
// if that type is missing or anonymous.
std::string GetDataTypeName(const xml::TXMLDeclaration* Item, TDataTypeTie Tie, std::string_view QName) {
  std::string name;
  if (Tie == dtRef || Tie == dtType) name = xml::SplitQName(QName).second;
  if (name.empty())
    if (const xml::TXMLTypeDef* t = Item->DataType()) name = t->Name();
  return name;
}

// Built-in and predefined types know their namespace without a schema. For the rest the schema's
// target namespace counts, even an empty one if it was given explicitly; only a schema without any
// falls back to the default namespace in scope at the item.
std::string GetNamespaceOf(const xml::TXMLSchemaItem* Item) {
  if (!Item) return std::string();
  if (Item->Kind() == xml::siComplexType || Item->Kind() == xml::siSimpleType) {
    auto* t = static_cast<const xml::TXMLTypeDef*>(Item);
    if (t->IsBuiltIn()) return SXMLSchemaNS;
    if (t->IsPredefined()) return t->Namespace();
  }
  if (xml::TXMLSchemaDef* s = Item->Schema())
    if (!s->TargetNamespace().empty() || s->HasTargetNamespace()) return s->TargetNamespace();
  return NearestDefaultNamespace(Item->Node());
}

std::string GetDataTypeNamespace(const xml::TXMLDeclaration* Item) {
  const TDataTypeTie Tie = GetDataTypeTie(Item);
  return GetDataTypeNamespace(Item, Tie,
                              Tie == dtRef ? Item->RefName() : Tie == dtType ? Item->TypeName() : std::string());
}

// A prefix decides the namespace where it resolves. Without one, a reference belongs to the item's
// own namespace, while a type name is left to the schema model, which has to find the type itself.
std::string GetDataTypeNamespace(const xml::TXMLDeclaration* Item, TDataTypeTie Tie, std::string_view QName) {
  std::string ns;
  bool found = false;
  if (Tie == dtRef) {
    if (HasPrefix(QName))
      ns = ResolvedPrefixNamespace(Item->Node(), QName, found);
    else
      ns = GetNamespaceOf(Item);
  } else if (Tie == dtType) {
    if (HasPrefix(QName)) ns = ResolvedPrefixNamespace(Item->Node(), QName, found);
  }
  if (!ns.empty()) return ns;
  try {
    return GetNamespaceOf(Item->DataType());
  } catch (const xml::ESchemaParseError& e) {
    // An element whose type cannot be found still gets the default namespace in scope:
    // type="Order" under xmlns="urn:a" gives urn:a. If there is none, or for an attribute, the
    // error is raised again with the item's name in it, and the caller has to handle it.
    if (Item->Kind() == xml::siElement) {
      ns = NearestDefaultNamespace(Item->Node());
      if (!ns.empty()) return ns;
    }
    throw xml::ESchemaParseError(
        rtl::Format("Unable to resolve DataType of \"%s\"\r\nError '%s'", {Item->Name(), e.Message}));
  }
}

// A reference has no name of its own, so ref="tns:Item" gives "Item".
std::string GetNameOf(const xml::TXMLDeclaration* Item) {
  if (Item->HasAttr("ref")) return xml::ExtractLocalName(Item->RefName());
  return Item->Name();
}

std::string GetNameOf(const xml::TXMLTypeDef* Type, const std::string& Default) {
  if (!Type) return Default;
  std::string n = Type->Name();
  return n.empty() ? Default : n;
}

bool IsKnownType(const xml::TXMLTypeDef* Type) { return Type && Type->IsBuiltIn(); }

bool ElementDefinedInline(const xml::TXMLElementDecl* Element) { return ShapeOf(Element).Inline; }

// Reads both attributes once for all later users. The texts are views into the node, so a shape
// must not outlive it.
TElementShape ShapeOf(const xml::TXMLElementDecl* Element) {
  TElementShape s;
  if (xml::TXMLNode* node = Element->Node()) {
    s.Ref = node->TryGetAttribute("ref", s.RefText);
    s.Type = node->TryGetAttribute("type", s.TypeText);
  }
  // Needs an actual nested type: an element with no type, no ref and no nested type is not inline.
  // VisitElem relies on this when it uses InlineType without a null test.
  s.Inline = !s.Ref && !s.Type && Element->InlineType() != nullptr;
  return s;
}

// Unlike the element test, this asks for no nested type, so a bare attribute counts as inline too.
bool AttributeDefinedInline(const xml::TXMLAttributeDecl* Attribute) {
  return !Attribute->HasAttr("ref") && !Attribute->HasAttr("type");
}

std::string GetDocumentation(const xml::TXMLComplexTypeDef* Type) {
  try {
    return Type->Documentation();
  } catch (const std::exception&) {
    return std::string();
  }
}

ArrayOfXMLNode GetChildNodesOfName(xml::TXMLNode* Node, const std::string& Name) {
  if (!Node || !Node->HasChildNodes()) return {};
  return Node->ChildElementsNamed(Name);
}

// Recognizes two ways of writing a SOAP array: a base named Array from a SOAP namespace with
// exactly one element, whose type is the item type, or a restriction whose single attribute
// carries wsdl:arrayType. On false the item name and namespace are left as they came. Resolving
// the element's type may raise a schema parse error.
bool SOAPArray(const xml::TXMLComplexTypeDef* Type, std::string& ItemName, std::string& ItemNamespace,
               int& Dimensions) {
  Dimensions = 1;
  const auto& elements = Type->ElementDecls();
  if (xml::TXMLNode* der = Type->DerivationNode()) {
    const auto [prefix, local] = xml::SplitQName(der->GetAttributeView("base"));
    if (!prefix.empty() && local == "Array") {
      std::string ns = der->FindNamespaceURI(prefix);
      if ((ns == SWSDLSoapNS || ns == SSoapEncodingNS) && elements.size() == 1) {
        ItemName = GetDataTypeName(elements[0]);
        ItemNamespace = GetDataTypeNamespace(elements[0]);
        return true;
      }
    }
  }
  const auto& attrs = Type->AttributeDecls();
  if (Type->DerivationMethod() == xml::dmComplexRestriction && elements.size() <= 1 && attrs.size() == 1) {
    const xml::TXMLAttributeDecl* a = attrs[0];
    xml::TXMLNode* node = a->Node();
    if (node && node->HasAttributeNS(SWSDLNS, "arrayType")) {
      std::string value = node->GetAttributeNS(SWSDLNS, "arrayType");
      std::string text;
      if (!xml::ExtractPrefix(value).empty()) {
        ItemNamespace = node->FindNamespaceURI(xml::ExtractPrefix(value));
        text = xml::ExtractLocalName(value);
      } else {
        ItemNamespace = GetNamespaceOf(a);
        text = value;
      }
      // Each opening bracket and each comma adds a dimension, and the item name ends before the
      // first bracket: "string[,]" gives string with 2, "int[][]" gives int with 2, "int[5]" gives
      // int with 1.
      size_t br = text.find('[');
      if (br != std::string::npos) {
        int dims = 0;
        for (size_t i = br; i < text.size(); ++i)
          if (text[i] == '[' || text[i] == ',') ++dims;
        Dimensions = dims;
        text.erase(br);
      }
      ItemName = text;
      return true;
    }
  }
  return false;
}

// A collection has exactly one element declaration and that one may repeat; attributes are not
// considered.
bool IsPureCollection(const xml::TXMLComplexTypeDef* Type, bool& Inline) {
  Inline = false;
  const auto& elements = Type->ElementDecls();
  if (elements.size() != 1 || !IsUnboundedOccurs(elements[0]->MaxOccurs())) return false;
  Inline = ElementDefinedInline(elements[0]);
  return true;
}

// The same test, with the item type as its result; both texts are left alone on false.
bool IsPureCollection(const xml::TXMLComplexTypeDef* Type, std::string& ItemName, std::string& ItemNamespace) {
  const auto& elements = Type->ElementDecls();
  if (elements.size() != 1 || !IsUnboundedOccurs(elements[0]->MaxOccurs())) return false;
  ItemName = GetDataTypeName(elements[0]);
  ItemNamespace = GetDataTypeNamespace(elements[0]);
  return true;
}

IPtr<IProcessedTracker> GetProcessedTracker() { return NewProcessedTracker(); }

// ---- the walk ----

void TXMLSchemaGuide::Walk(xml::TXMLSchemaDef* Schema, const std::string& Location, const std::string& NamespaceHint,
                           const IPtr<IProcessedTracker>& Tracker) {
  if (!Schema) return;
  if (Tracker->ProcessedAlready(Location)) {
    FVisitor->SkipSchema(Location);
    return;
  }
  // Entered before the includes are followed, so that schemas including each other come to an end:
  // the second arrival at a location is only reported as skipped.
  Tracker->AddProcessed(Location);
  std::string ns = Schema->TargetNamespace();
  // An included schema without a target namespace takes on that of the schema including it.
  // Storing it in the schema makes GetNamespaceOf give the same answer for all its declarations.
  if (!Schema->HasTargetNamespace() && !NamespaceHint.empty()) {
    Schema->SetTargetNamespace(NamespaceHint);
    ns = NamespaceHint;
  }
  IPtr<IWSDLType> context;
  FVisitor->BeginSchema(Schema, Location, context);

  std::vector<xml::TXMLSchemaRef*> refs = Schema->Includes();
  std::vector<xml::TXMLSchemaRef*> imports = Schema->Imports();
  refs.insert(refs.end(), imports.begin(), imports.end());
  for (xml::TXMLSchemaRef* ref : refs) {
    std::string raw = ref->SchemaLocation();
    // An import may name just a namespace; with no location there is nothing to load.
    if (raw.empty()) continue;
    // One absolute spelling per document (the one the document walk reports
    // too), so that the schema model does not resolve it a second time.
    std::string resolved = soap::ResolveLocation(Location, raw);
    try {
      if (resolved != raw) ref->SetSchemaLocation(resolved);
      // Asked before SchemaDef, so that a schema already walked is not fetched again just to be
      // skipped.
      if (Tracker->ProcessedAlready(resolved)) {
        FVisitor->SkipSchema(resolved);
        continue;
      }
      xml::TXMLSchemaDef* sub = ref->SchemaDef();
      // Imports get no hint, because an imported schema does not take the importer's namespace.
      Walk(sub, resolved, ref->RefKind() == xml::srImport ? std::string() : ns, Tracker);
    } catch (const rtl::Exception& e) {
      // A schema that cannot be loaded is reported under its own location, and the loop goes on
      // with the next one.
      FVisitor->SchemaError(resolved, e.Message);
    }
  }

  // A declaration the schema model cannot make sense of (a reference that
  // does not resolve) is reported and passed over; the others still arrive.
  auto guarded = [&](auto&& visit) {
    try {
      visit();
    } catch (const xml::ESchemaParseError& e) {
      FVisitor->SchemaError(Location, e.Message);
    }
  };
  for (const xml::TXMLComplexTypeDef* ct : Schema->ComplexTypes()) guarded([&] { VisitComplex(ct, context); });
  for (const xml::TXMLSimpleTypeDef* st : Schema->SimpleTypes())
    guarded([&] {
      IPtr<IWSDLType> ignored;
      FVisitor->VisitSimpleType(st, context, ignored);
    });
  for (const xml::TXMLAttributeDecl* a : Schema->Attributes())
    guarded([&] {
      IPtr<IWSDLType> ignored;
      FVisitor->VisitAttribute(a, context, ignored);
    });
  for (const xml::TXMLElementDecl* e : Schema->Elements()) guarded([&] { VisitElem(e, etGlobal, context, -1); });
  FVisitor->EndSchema(Location);
}

// FDepth counts the complex types open at the moment, which grow through elements with inline
// types.
void TXMLSchemaGuide::VisitComplex(const xml::TXMLComplexTypeDef* Type, const IPtr<IWSDLType>& Parent) {
  if (FDepth > MaxNesting) return;
  ++FDepth;
  // Lowers the count on exceptions too. The same guide continues with the next declaration after
  // an error, and a count left too high would cut off later types.
  struct TLeave {
    int& D;
    ~TLeave() { --D; }
  } leave{FDepth};
  IPtr<IWSDLType> t;
  FVisitor->VisitComplexType(Type, Parent, t);
  // The visitor declined the type, for instance as a repeated declaration, so its members are not
  // reported either.
  if (!t) return;
  for (const xml::TXMLAttributeDecl* a : Type->AttributeDecls()) {
    IPtr<IWSDLType> ignored;
    FVisitor->VisitAttribute(a, t, ignored);
  }
  // Attributes come first and elements after them, so members reach the parent in that order.
  // Compositor depth starts again at 0 for each type.
  if (const xml::TXMLCompositor* c = Type->ContentModel()) VisitContent(c, t, 0);
}

void TXMLSchemaGuide::VisitElem(const xml::TXMLElementDecl* Element, TElementType Kind,
                                const IPtr<IWSDLType>& Parent, int Position) {
  IPtr<IWSDLType> t;
  const TElementShape Shape = ShapeOf(Element);
  FVisitor->VisitElement(Element, Shape, Kind, t, Parent, Position);
  // Only inline types are followed. A named type is reported from its own global declaration,
  // which also keeps a type that contains itself from being walked forever.
  if (!t || !Shape.Inline) return;
  const xml::TXMLTypeDef* inl = Element->InlineType();
  if (inl->IsComplex()) {
    VisitComplex(static_cast<const xml::TXMLComplexTypeDef*>(inl), t);
  } else {
    IPtr<IWSDLType> ignored;
    FVisitor->VisitSimpleType(static_cast<const xml::TXMLSimpleTypeDef*>(inl), t, ignored);
  }
}

// Flattens nested compositors: their elements all go to the same Parent, each with the kind of the
// innermost compositor around it. A choice inside a sequence therefore reports its elements as
// etChoice and the sequence's own as etSequence.
void TXMLSchemaGuide::VisitContent(const xml::TXMLCompositor* Compositor, const IPtr<IWSDLType>& Parent, int Depth) {
  if (Depth > MaxNesting) return;
  TElementType kind = etGlobal;
  switch (Compositor->CompositorKind()) {
    case xml::ckAll: kind = etAll; break;
    case xml::ckChoice: kind = etChoice; break;
    case xml::ckSequence: kind = etSequence; break;
  }
  for (const xml::TXMLSchemaItem* p : Compositor->Particles()) {
    if (p->Kind() == xml::siCompositor)
      VisitContent(static_cast<const xml::TXMLCompositor*>(p), Parent, Depth + 1);
    else if (p->Kind() == xml::siElement)
      VisitElem(static_cast<const xml::TXMLElementDecl*>(p), kind, Parent, 0);
  }
  // The wildcard is reported after all particles, wherever it stands among them, and only if it
  // belongs to the XML Schema namespace.
  if (xml::TXMLNode* any = Compositor->AnyNode())
    if (xml::IsXMLSchemaNamespace(any->NamespaceURI())) {
      IPtr<IWSDLType> ignored;
      FVisitor->VisitAny(any, Parent, ignored);
    }
}

// The result is true even when parts failed; failures reach the caller through the visitor's
// SchemaError.
bool VisitSchema(xml::TXMLSchemaDef* Schema, const std::string& Location, IXMLSchemaVisitor* Visitor,
                 const IPtr<IProcessedTracker>& Tracker) {
  TXMLSchemaGuide guide(Visitor);
  guide.Walk(Schema, Location, std::string(), Tracker);
  return true;
}

}  // namespace svcdesign
