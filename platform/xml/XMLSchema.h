// XML schema object model over the DOM of XMLDoc.h.
//
// A TXMLSchemaSet holds the schema definitions that belong together (for a
// WSDL document: every schema of its types section, plus what they include
// and import) and resolves type, element, attribute and group QNames across
// all of them. Everything is owned by the set: pointers to items stay valid
// while the set lives, and AddRef/Release on any item count on the set.
//
// Top-level declarations are indexed once, when a schema joins the set;
// content (attributes, compositors, inline types) is read on first use and
// kept.
//
// Conventions the users of this model rely on:
// - The 1999, 2000/10 and 2001 XML Schema namespaces are all recognised, in
//   schema documents and in QNames; built-in types report the 2001 namespace.
// - SOAP encoding types ("http://schemas.xmlsoap.org/soap/encoding/") are
//   predefined too: IsPredefined() is true, IsBuiltIn() is not, and they
//   report their own namespace. Predefined types have no schema and no node.
// - An anonymous type is named after the nearest enclosing declaration
//   that has a name: the element or attribute that holds it, else the named
//   type or group it sits in.
// - An unprefixed QName resolves in the default namespace in scope; when
//   nothing is declared there, in the schema's target namespace; then by local
//   name anywhere in the set (sibling schemas of one types section are often
//   referenced without an import); last, as an XML Schema built-in.
// - An element without a type is of the built-in anyType; an attribute
//   without a type of anySimpleType.
// - xs:redefine is read as an include; the components it redefines are not
//   applied.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/rtl/SysUtils.h"
#include "platform/xml/XMLDoc.h"

namespace xml {

inline constexpr const char* XMLSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* XMLSchemaNamespace2000 = "http://www.w3.org/2000/10/XMLSchema";
inline constexpr const char* XMLSchemaNamespace1999 = "http://www.w3.org/1999/XMLSchema";
inline constexpr const char* XMLSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* SOAPEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";

// True for any of the three XML Schema namespaces.
bool IsXMLSchemaNamespace(std::string_view ns);

// A schema that cannot be understood: a QName that does not resolve, a
// reference to a missing declaration, a schema element in the wrong place.
class ESchemaParseError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

enum TDerivationMethod { dmNone, dmComplexExtension, dmComplexRestriction, dmSimpleExtension, dmSimpleRestriction };
enum TCompositorKind { ckSequence, ckAll, ckChoice };
enum TSimpleTypeVariety { svAtomic, svRestriction, svList, svUnion };
enum TSchemaForm { sfUnqualified, sfQualified };
enum TSchemaRefKind { srInclude, srImport, srRedefine };
enum TSchemaItemKind {
  siComplexType,
  siSimpleType,
  siElement,
  siAttribute,
  siGroup,
  siAttributeGroup,
  siCompositor,
  siAny,
  siAnyAttribute
};

class TXMLSchemaSet;
class TXMLSchemaDef;
class TXMLSchemaRef;
class TXMLTypeDef;
class TXMLComplexTypeDef;
class TXMLSimpleTypeDef;
class TXMLElementDecl;
class TXMLAttributeDecl;
class TXMLCompositor;
class TXMLGroupDef;
class TXMLAttributeGroupDef;

// Loads the document a schema reference points at. The platform's network
// loader implements it with its own safety rules; `referrer` is the location
// of the schema that names `location` (so a remote document can be kept from
// reaching local files). Failures raise rtl::Exception descendants.
struct IXMLSchemaLoader : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3F0B6E52-91C4-4D2A-B7E8-5A1C0D9E4F21}");
  virtual PXMLDocument LoadSchema(const std::string& location, const std::string& referrer) = 0;
};

// Loads local files only: URLs, and local files named by a remote referrer, are refused.
class TLocalSchemaLoader : public com::TInterfaced<IXMLSchemaLoader> {
public:
  PXMLDocument LoadSchema(const std::string& location, const std::string& referrer) override;
};

// Base of everything a schema declares.
class TXMLSchemaItem {
public:
  TXMLSchemaItem(const TXMLSchemaItem&) = delete;
  TXMLSchemaItem& operator=(const TXMLSchemaItem&) = delete;
  virtual ~TXMLSchemaItem() = default;

  uint32_t AddRef();
  uint32_t Release();

  TSchemaItemKind Kind() const { return FKind; }
  // The declaring node; nullptr for predefined types.
  TXMLNode* Node() const { return FNode; }
  // The owning schema; nullptr for predefined types.
  TXMLSchemaDef* Schema() const { return FSchema; }
  TXMLSchemaSet* SchemaSet() const { return FSet; }
  // The declared name ("" for anonymous items and references).
  virtual std::string Name() const;
  // Target namespace of the owning schema ("" when it has none).
  std::string TargetNamespace() const;
  // An attribute of the declaring node ("" when absent or no node).
  std::string Attr(std::string_view name) const;
  // The same without a copy; valid while the attribute is not changed.
  std::string_view AttrView(std::string_view name) const;
  bool HasAttr(std::string_view name) const;
  // Text of xs:annotation/xs:documentation (all of them, joined by line breaks, trimmed).
  std::string Documentation() const;

protected:
  TXMLSchemaItem(TSchemaItemKind kind, TXMLSchemaSet* set, TXMLSchemaDef* schema, TXMLNode* node)
      : FKind(kind), FSet(set), FSchema(schema), FNode(node) {}
  TSchemaItemKind FKind;
  TXMLSchemaSet* FSet;
  TXMLSchemaDef* FSchema;
  TXMLNode* FNode;
};

// Common ground of complex and simple types.
class TXMLTypeDef : public TXMLSchemaItem {
public:
  bool IsComplex() const { return FKind == siComplexType; }
  std::string Name() const override { return FName; }
  // No name attribute of its own; Name() then gives the name documented above.
  bool IsAnonymous() const { return FAnonymous; }
  // The namespace the type belongs to: the XML Schema 2001 namespace for
  // built-ins, the SOAP encoding namespace for its types, else the target
  // namespace of its schema.
  const std::string& Namespace() const;
  // An XML Schema built-in type.
  bool IsBuiltIn() const { return FBuiltIn; }
  // Built in, or a SOAP encoding type: no declaration behind it.
  bool IsPredefined() const { return FNode == nullptr; }
  // The base type definition: for a complex type its extension or
  // restriction base, for a simple type its restriction base (list and union
  // types report xs:string, as their values are whitespace-separated or
  // alternative lexical forms). nullptr when there is none or the base QName
  // does not resolve (BaseTypeName then still gives the QName).
  virtual TXMLTypeDef* BaseType() const = 0;
  // The base QName as written, "" when none.
  virtual std::string BaseTypeName() const = 0;

protected:
  TXMLTypeDef(TSchemaItemKind kind, TXMLSchemaSet* set, TXMLSchemaDef* schema, TXMLNode* node)
      : TXMLSchemaItem(kind, set, schema, node) {}
  friend class TXMLSchemaSet;
  friend class TXMLSchemaDef;
  std::string FName;
  std::string FNamespace;
  bool FAnonymous = false;
  bool FBuiltIn = false;
};

class TXMLComplexTypeDef : public TXMLTypeDef {
public:
  TDerivationMethod DerivationMethod() const;
  bool HasSimpleContent() const;
  TXMLTypeDef* BaseType() const override;
  std::string BaseTypeName() const override;
  // The xs:extension or xs:restriction under complexContent/simpleContent, or nullptr.
  TXMLNode* DerivationNode() const;
  // The "mixed" attribute is present (on the type or its complexContent).
  bool HasMixedAttr() const;
  bool IsMixed() const;
  bool IsAbstract() const { return AttrView("abstract") == "true"; }

  // The next four raise ESchemaParseError for a group or attribute group
  // reference that does not resolve or that contains itself; the other
  // queries of the type still answer.
  // Attributes in document order, attribute groups expanded.
  const std::vector<TXMLAttributeDecl*>& AttributeDecls() const;
  // The top compositor of the content model (a group reference standing
  // for the content gives the group's compositor), or nullptr.
  TXMLCompositor* ContentModel() const;
  // Every element of the content model in document order, through nested
  // compositors and group references.
  const std::vector<TXMLElementDecl*>& ElementDecls() const;
  // An xs:any anywhere in the content model, or nullptr.
  TXMLNode* AnyNode() const;

private:
  friend class TXMLSchemaDef;
  friend class TXMLSchemaSet;
  using TXMLTypeDef::TXMLTypeDef;
  void Load() const;
  mutable bool FLoaded = false;
  mutable TDerivationMethod FDerivation = dmNone;
  mutable TXMLNode* FContentNode = nullptr;     // complexContent / simpleContent
  mutable TXMLNode* FDerivationNode = nullptr;  // extension / restriction
  mutable TXMLNode* FHolder = nullptr;          // the node holding attributes and particle
  // Attributes and content resolve references, so they load on their own:
  // a broken reference fails those queries only, and fails them every time.
  mutable std::vector<TXMLAttributeDecl*> FAttributes;
  mutable bool FAttributesLoaded = false;
  mutable TXMLCompositor* FContentModel = nullptr;
  mutable bool FContentLoaded = false;
  mutable std::vector<TXMLElementDecl*> FElements;
  mutable bool FElementsLoaded = false;
  mutable TXMLTypeDef* FBase = nullptr;
  mutable bool FBaseLoaded = false;
};

class TXMLSimpleTypeDef : public TXMLTypeDef {
public:
  TSimpleTypeVariety Variety() const;
  TXMLTypeDef* BaseType() const override;
  std::string BaseTypeName() const override;
  // Enumeration facet values in document order (restrictions only).
  const std::vector<std::string>& Enumerations() const;
  bool HasEnumerations() const { return !Enumerations().empty(); }
  // Every facet of a restriction, name and value, in document order.
  std::vector<std::pair<std::string, std::string>> Facets() const;
  // List item type and union member types (resolved; unresolvable ones raise).
  TXMLTypeDef* ItemType() const;
  std::vector<TXMLTypeDef*> MemberTypes() const;
  // The xs:restriction / xs:list / xs:union node, or nullptr.
  TXMLNode* DerivationNode() const;

private:
  friend class TXMLSchemaDef;
  friend class TXMLSchemaSet;
  using TXMLTypeDef::TXMLTypeDef;
  void Load() const;
  mutable bool FLoaded = false;
  mutable TSimpleTypeVariety FVariety = svAtomic;
  mutable TXMLNode* FDerivationNode = nullptr;
  mutable std::vector<std::string> FEnumerations;
  mutable TXMLTypeDef* FBase = nullptr;
};

// Element or attribute declaration: what the two have in common.
class TXMLDeclaration : public TXMLSchemaItem {
  friend class TXMLSchemaSet;

public:
  // The declared name; for a reference, the local part of "ref".
  std::string Name() const override;
  bool IsGlobal() const { return FGlobal; }
  bool IsRef() const { return HasAttr("ref"); }
  // The "ref" and "type" QNames as written.
  std::string RefName() const { return Attr("ref"); }
  std::string TypeName() const { return Attr("type"); }
  std::string DefaultValue() const { return Attr("default"); }
  std::string FixedValue() const { return Attr("fixed"); }
  std::string Form() const { return Attr("form"); }
  // The inline simpleType/complexType among the direct children, or nullptr.
  TXMLTypeDef* InlineType() const;
  // The type: by "type", through "ref", the inline one, or the default
  // (anyType / anySimpleType). Raises ESchemaParseError when a QName does not resolve.
  TXMLTypeDef* DataType() const;

protected:
  TXMLDeclaration(TSchemaItemKind kind, TXMLSchemaSet* set, TXMLSchemaDef* schema, TXMLNode* node, bool global)
      : TXMLSchemaItem(kind, set, schema, node), FGlobal(global) {}
  bool FGlobal;
  std::string FFixedName;  // predefined declarations have no node
  mutable TXMLTypeDef* FInline = nullptr;
  mutable bool FInlineLoaded = false;
  mutable TXMLTypeDef* FType = nullptr;
  mutable bool FResolving = false;
};

class TXMLElementDecl : public TXMLDeclaration {
public:
  // The global element a "ref" names (raises ESchemaParseError when it does not resolve).
  TXMLElementDecl* ReferencedElement() const;
  // Occurrence texts as written ("" when absent).
  std::string MinOccurs() const { return Attr("minOccurs"); }
  std::string MaxOccurs() const { return Attr("maxOccurs"); }
  bool IsNillable() const { return AttrView("nillable") == "true"; }
  // The form in force: its "form", else the schema's elementFormDefault;
  // global elements are always qualified.
  TSchemaForm EffectiveForm() const;
  // The kind of the compositor that holds it (ckSequence when global).
  TCompositorKind CompositorKind() const;
  TXMLCompositor* Compositor() const { return FCompositor; }

private:
  friend class TXMLSchemaDef;
  friend class TXMLCompositor;
  TXMLElementDecl(TXMLSchemaSet* set, TXMLSchemaDef* schema, TXMLNode* node, bool global)
      : TXMLDeclaration(siElement, set, schema, node, global) {}
  TXMLCompositor* FCompositor = nullptr;
};

class TXMLAttributeDecl : public TXMLDeclaration {
public:
  TXMLAttributeDecl* ReferencedAttribute() const;
  std::string Use() const { return Attr("use"); }
  TSchemaForm EffectiveForm() const;

private:
  friend class TXMLSchemaDef;
  friend class TXMLSchemaSet;
  TXMLAttributeDecl(TXMLSchemaSet* set, TXMLSchemaDef* schema, TXMLNode* node, bool global)
      : TXMLDeclaration(siAttribute, set, schema, node, global) {}
};

// xs:sequence, xs:all or xs:choice.
class TXMLCompositor : public TXMLSchemaItem {
public:
  TCompositorKind CompositorKind() const { return FCompositorKind; }
  // Occurrence texts; for a group reference, those of the reference.
  std::string MinOccurs() const;
  std::string MaxOccurs() const;
  // The xs:group reference this compositor stands for, or nullptr.
  TXMLNode* GroupRefNode() const { return FGroupRef; }
  // Particles in document order: elements (siElement), nested compositors
  // (siCompositor, group references included) and wildcards (siAny).
  const std::vector<TXMLSchemaItem*>& Particles() const;
  bool HasNestedCompositors() const;
  // The elements directly inside it.
  std::vector<TXMLElementDecl*> Elements() const;
  // The first xs:any directly inside it, or nullptr.
  TXMLNode* AnyNode() const;

private:
  friend class TXMLSchemaDef;
  TXMLCompositor(TXMLSchemaSet* set, TXMLSchemaDef* schema, TXMLNode* node, TCompositorKind kind)
      : TXMLSchemaItem(siCompositor, set, schema, node), FCompositorKind(kind) {}
  void Load() const;
  TCompositorKind FCompositorKind;
  TXMLNode* FGroupRef = nullptr;
  const TXMLGroupDef* FGroup = nullptr;     // for a group reference
  const TXMLCompositor* FParent = nullptr;  // the compositor it sits in
  mutable bool FLoaded = false;
  mutable std::vector<TXMLSchemaItem*> FParticles;
};

// xs:any / xs:anyAttribute.
class TXMLWildcard : public TXMLSchemaItem {
public:
  std::string Namespaces() const { return Attr("namespace"); }
  std::string ProcessContents() const { return Attr("processContents"); }

private:
  friend class TXMLSchemaDef;
  using TXMLSchemaItem::TXMLSchemaItem;
};

// Named model group (xs:group name=...).
class TXMLGroupDef : public TXMLSchemaItem {
public:
  // The group's compositor, or nullptr when empty.
  TXMLCompositor* ContentModel() const;

private:
  friend class TXMLSchemaDef;
  using TXMLSchemaItem::TXMLSchemaItem;
  mutable TXMLCompositor* FContent = nullptr;
  mutable bool FLoaded = false;
};

class TXMLAttributeGroupDef : public TXMLSchemaItem {
public:
  // Attributes in document order, nested groups expanded.
  const std::vector<TXMLAttributeDecl*>& AttributeDecls() const;

private:
  friend class TXMLSchemaDef;
  using TXMLSchemaItem::TXMLSchemaItem;
  mutable std::vector<TXMLAttributeDecl*> FAttributes;
  mutable bool FLoaded = false;
  mutable bool FLoading = false;
};

// xs:include, xs:import or xs:redefine.
class TXMLSchemaRef {
public:
  TSchemaRefKind RefKind() const { return FKind; }
  TXMLNode* Node() const { return FNode; }
  TXMLSchemaDef* Owner() const { return FOwner; }
  // The "namespace" of an import ("" for includes).
  std::string Namespace() const;
  std::string SchemaLocation() const;
  // Writes the location back into the node; a loaded schema is dropped from this reference.
  void SetSchemaLocation(const std::string& location);
  // The referenced schema, loaded on first use from SchemaLocation() as it
  // stands, resolved against the owner's location. An included schema without
  // a target namespace takes the owner's. nullptr when the location is empty.
  // Load failures raise (rtl::Exception descendants).
  TXMLSchemaDef* SchemaDef();
  bool Loaded() const { return FSchema != nullptr; }

private:
  friend class TXMLSchemaDef;
  friend class TXMLSchemaSet;
  TXMLSchemaRef(TXMLSchemaDef* owner, TXMLNode* node, TSchemaRefKind kind) : FOwner(owner), FNode(node), FKind(kind) {}
  TXMLSchemaDef* FOwner;
  TXMLNode* FNode;
  TSchemaRefKind FKind;
  TXMLSchemaDef* FSchema = nullptr;
  bool FTried = false;
};

// One xs:schema element.
class TXMLSchemaDef {
public:
  TXMLSchemaDef(const TXMLSchemaDef&) = delete;
  TXMLSchemaDef& operator=(const TXMLSchemaDef&) = delete;
  ~TXMLSchemaDef();

  uint32_t AddRef();
  uint32_t Release();

  TXMLSchemaSet* SchemaSet() const { return FSet; }
  TXMLNode* Node() const { return FNode; }
  TXMLDocument* Document() const { return FNode->OwnerDocument(); }
  // Where it was loaded from (file, URL, or "<document>><index>" for inline schemas).
  const std::string& Location() const { return FLocation; }

  const std::string& TargetNamespace() const { return FTargetNamespace; }
  bool HasTargetNamespace() const { return FNode->HasAttribute("targetNamespace"); }
  // Gives the schema a target namespace (a chameleon include): sets the
  // attribute, declares the prefix "tns" for it on the schema element (unless
  // the element already binds "tns" to another namespace), and
  // moves the schema's declarations to that namespace in the set's index.
  void SetTargetNamespace(const std::string& ns);
  TSchemaForm ElementFormDefault() const;
  TSchemaForm AttributeFormDefault() const;

  // Includes, imports and redefines in document order.
  const std::vector<TXMLSchemaRef*>& References() const { return FRefs; }
  std::vector<TXMLSchemaRef*> Includes() const;  // xs:include and xs:redefine
  std::vector<TXMLSchemaRef*> Imports() const;

  // Top-level declarations in document order.
  const std::vector<TXMLComplexTypeDef*>& ComplexTypes() const { return FComplexTypes; }
  const std::vector<TXMLSimpleTypeDef*>& SimpleTypes() const { return FSimpleTypes; }
  const std::vector<TXMLElementDecl*>& Elements() const { return FElements; }
  const std::vector<TXMLAttributeDecl*>& Attributes() const { return FAttributes; }
  const std::vector<TXMLGroupDef*>& Groups() const { return FGroups; }
  const std::vector<TXMLAttributeGroupDef*>& AttributeGroups() const { return FAttributeGroups; }

  // Resolves a QName written at `at` (a node of this schema) to a type,
  // element, attribute or group anywhere in the set. Raises
  // ESchemaParseError naming the QName and place when it does not resolve.
  TXMLTypeDef* ResolveType(TXMLNode* at, std::string_view qname) const;
  TXMLTypeDef* TryResolveType(TXMLNode* at, std::string_view qname) const;
  TXMLElementDecl* ResolveElement(TXMLNode* at, std::string_view qname) const;
  TXMLAttributeDecl* ResolveAttribute(TXMLNode* at, std::string_view qname) const;
  TXMLGroupDef* ResolveGroup(TXMLNode* at, std::string_view qname) const;
  TXMLAttributeGroupDef* ResolveAttributeGroup(TXMLNode* at, std::string_view qname) const;

private:
  friend class TXMLSchemaSet;
  friend class TXMLSchemaRef;
  friend class TXMLComplexTypeDef;
  friend class TXMLSimpleTypeDef;
  friend class TXMLDeclaration;
  friend class TXMLCompositor;
  friend class TXMLGroupDef;
  friend class TXMLAttributeGroupDef;
  TXMLSchemaDef(TXMLSchemaSet* set, TXMLNode* node, std::string location, PXMLDocument holder);
  void Index();

  // Item factories: the schema owns what they make.
  TXMLComplexTypeDef* NewComplexType(TXMLNode* node, bool global);
  TXMLSimpleTypeDef* NewSimpleType(TXMLNode* node, bool global);
  TXMLElementDecl* NewElement(TXMLNode* node, bool global, TXMLCompositor* compositor);
  TXMLAttributeDecl* NewAttribute(TXMLNode* node, bool global);
  TXMLCompositor* NewCompositor(TXMLNode* node, TCompositorKind kind, TXMLNode* groupRef, const TXMLCompositor* parent);
  TXMLWildcard* NewWildcard(TXMLNode* node, TSchemaItemKind kind);
  // The compositor a content particle node stands for (sequence/all/choice or group ref).
  TXMLCompositor* CompositorFor(TXMLNode* node, const TXMLCompositor* parent);
  // The inline type among a declaration's direct children.
  TXMLTypeDef* InlineTypeOf(TXMLNode* decl);
  std::string AnonymousName(TXMLNode* typeNode) const;
  // Splits a QName at a node into namespace and local name (see the header comment).
  bool SplitRef(TXMLNode* at, std::string_view qname, std::string& ns, std::string& local) const;
  [[noreturn]] void Unresolved(const char* what, TXMLNode* at, std::string_view qname, const std::string& ns) const;

  TXMLSchemaSet* FSet;
  TXMLNode* FNode;
  std::string FLocation;
  PXMLDocument FHolder;
  std::string FTargetNamespace;
  std::vector<TXMLSchemaRef*> FRefs;
  std::vector<TXMLComplexTypeDef*> FComplexTypes;
  std::vector<TXMLSimpleTypeDef*> FSimpleTypes;
  std::vector<TXMLElementDecl*> FElements;
  std::vector<TXMLAttributeDecl*> FAttributes;
  std::vector<TXMLGroupDef*> FGroups;
  std::vector<TXMLAttributeGroupDef*> FAttributeGroups;
  std::vector<std::unique_ptr<TXMLSchemaItem>> FOwned;
  std::vector<std::unique_ptr<TXMLSchemaRef>> FOwnedRefs;
};

struct IXMLSchemaSet : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8D2C5A11-6E7F-4B90-A3D4-1F2E3C4B5A69}");
};

class TXMLSchemaSet : public com::TInterfaced<IXMLSchemaSet> {
public:
  // Without a loader, TLocalSchemaLoader is used.
  explicit TXMLSchemaSet(com::IPtr<IXMLSchemaLoader> loader = nullptr);
  ~TXMLSchemaSet() override;

  void SetLoader(com::IPtr<IXMLSchemaLoader> loader) { FLoader = std::move(loader); }
  IXMLSchemaLoader* Loader() const { return FLoader.get(); }
  // Cap on the documents loaded through references (a hostile document can
  // name endless distinct locations).
  void SetMaxLoadedDocuments(size_t n) { FMaxLoads = n; }

  // Adds the schema whose xs:schema element is `schemaNode` (e.g. inline in a
  // WSDL types section); the set holds the node's document.
  TXMLSchemaDef* AddSchema(TXMLNode* schemaNode, const std::string& location);
  // Adds a schema document (its document element must be xs:schema).
  TXMLSchemaDef* AddSchemaDocument(const PXMLDocument& doc, const std::string& location);
  // Loads through the loader and adds; a location already added gives the same schema.
  TXMLSchemaDef* LoadSchema(const std::string& location, const std::string& referrer = {});

  const std::vector<TXMLSchemaDef*>& Schemas() const { return FSchemas; }
  TXMLSchemaDef* FindSchema(const std::string& location) const;

  // Lookups by (namespace, local name) over every schema of the set; any XML
  // Schema namespace finds the built-ins, the SOAP encoding namespace its types.
  TXMLTypeDef* FindType(std::string_view ns, std::string_view local) const;
  TXMLElementDecl* FindElement(std::string_view ns, std::string_view local) const;
  TXMLAttributeDecl* FindAttribute(std::string_view ns, std::string_view local) const;
  TXMLGroupDef* FindGroup(std::string_view ns, std::string_view local) const;
  TXMLAttributeGroupDef* FindAttributeGroup(std::string_view ns, std::string_view local) const;
  // A predefined type (XML Schema built-in or SOAP encoding type), or nullptr.
  TXMLSimpleTypeDef* PredefinedType(std::string_view ns, std::string_view local) const;
  TXMLSimpleTypeDef* BuiltInType(std::string_view local) const { return PredefinedType(XMLSchemaNamespace, local); }

private:
  friend class TXMLSchemaDef;
  friend class TXMLSchemaRef;
  enum TIndexKind { ikType, ikElement, ikAttribute, ikGroup, ikAttributeGroup };
  static std::string LocationKey(const std::string& location);
  // An index key; the stored keys view FKeyNamespaces and FKeyNames.
  struct TIndexKey {
    TIndexKind Kind;
    std::string_view Ns, Local;
    bool operator==(const TIndexKey& o) const { return Kind == o.Kind && Local == o.Local && Ns == o.Ns; }
  };
  struct TIndexKeyHash {
    size_t operator()(const TIndexKey& k) const {
      std::hash<std::string_view> h;
      return (h(k.Local) * 31 + h(k.Ns)) ^ static_cast<size_t>(k.Kind);
    }
  };
  using TIndex = std::unordered_map<TIndexKey, TXMLSchemaItem*, TIndexKeyHash>;
  // A key that stays valid: its texts copied into the set.
  TIndexKey StoredKey(TIndexKind k, std::string_view ns, std::string_view local);
  void IndexItem(TIndexKind k, std::string_view ns, std::string_view local, TXMLSchemaItem* item);
  void UnindexItem(TIndexKind k, std::string_view ns, std::string_view local, TXMLSchemaItem* item);
  TXMLSchemaItem* Lookup(TIndexKind k, std::string_view ns, std::string_view local) const;
  // By local name in any namespace (first declared wins).
  TXMLSchemaItem* LookupLocal(TIndexKind k, std::string_view local) const;
  // Loads every reference not loaded yet, across the set (used when a lookup misses).
  bool LoadPendingReferences() const;
  TXMLSchemaDef* LoadReferenced(const std::string& location, const std::string& referrer, const std::string& chameleonNs);
  void MakePredefined();

  com::IPtr<IXMLSchemaLoader> FLoader;
  size_t FMaxLoads = 1000;
  // Group references expanded so far: nested groups can multiply without a cycle.
  size_t FGroupExpansions = 0;
  static constexpr size_t MaxGroupExpansions = 1000000;
  size_t FLoads = 0;
  std::vector<TXMLSchemaDef*> FSchemas;
  std::vector<std::unique_ptr<TXMLSchemaDef>> FOwnedSchemas;
  std::unordered_map<std::string, TXMLSchemaDef*> FByLocation;
  TIndex FIndex;
  // Keys without namespace. Most imports never look a name up that way, so
  // the changes are kept in order and applied when it is first needed.
  struct TLocalChange {
    TIndexKind Kind;
    bool Add;
    std::string_view Local;
    TXMLSchemaItem* Item;
  };
  void ApplyLocalChanges() const;
  mutable TIndex FLocalIndex;
  mutable std::vector<TLocalChange> FLocalChanges;
  std::unordered_set<std::string> FKeyNamespaces;
  std::deque<std::string> FKeyNames;
  std::unordered_map<std::string, std::unique_ptr<TXMLSimpleTypeDef>> FPredefined;
  std::vector<std::unique_ptr<TXMLSchemaItem>> FPredefinedItems;
  mutable bool FLoadingPending = false;
};

using PXMLSchemaSet = com::IPtr<TXMLSchemaSet>;
PXMLSchemaSet NewXMLSchemaSet(com::IPtr<IXMLSchemaLoader> loader = nullptr);

// "dmNone" ... "dmSimpleRestriction".
const char* DerivationMethodName(TDerivationMethod m);

}  // namespace xml
