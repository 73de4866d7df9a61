// Namespace-aware XML DOM, parsed by libxml2.
//
// A TXMLDocument owns its tree. The tree is our own compact one, built from
// the parser's SAX callbacks: nodes and strings live in the document's arena
// and names are interned per document, so a `TXMLNode*` stays valid as long
// as its document lives (a removed node stays allocated until then).
// AddRef/Release on a node count on the document, so `com::IPtr<TXMLNode>`
// keeps the whole document alive where a node must outlive the code that
// loaded it. Serialisation goes through libxml2's own writer, so saved text
// is what libxml2 writes for the same tree.
//
// Parsing is safe by construction: no DTD is loaded, no entity is expanded,
// nothing is fetched from the network, and a document whose DOCTYPE declares
// entities is refused (that is where entity bombs and external entities live).
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/rtl/SysUtils.h"

namespace rtl {
class TStream;
}

namespace xml {

// Malformed input. Message: "<location>(<line>): <reason>" (the location is
// what the caller named the document; the line is 1-based, 0 when unknown).
class EDOMParseError : public rtl::Exception {
public:
  EDOMParseError(std::string msg, std::string location, int line, std::string reason)
      : rtl::Exception(std::move(msg)),
        Location(std::move(location)),
        Line(line),
        Reason(std::move(reason)) {}
  std::string Location;
  int Line;
  std::string Reason;
};

// The DOM node types with their DOM numbers.
enum TNodeType {
  ntReserved = 0,
  ntElement = 1,
  ntAttribute = 2,
  ntText = 3,
  ntCData = 4,
  ntEntityRef = 5,
  ntEntity = 6,
  ntProcessingInstr = 7,
  ntComment = 8,
  ntDocument = 9,
  ntDocType = 10,
  ntDocFragment = 11,
  ntNotation = 12
};

inline constexpr const char* XMLNamespaceURI = "http://www.w3.org/XML/1998/namespace";
inline constexpr const char* XMLNSNamespaceURI = "http://www.w3.org/2000/xmlns/";

class TXMLDocument;
class TXMLNode;
using TXMLNodeList = std::vector<TXMLNode*>;
// One namespace declaration: prefix ("" for the default namespace) and URI.
using TXMLNamespaceDecl = std::pair<std::string, std::string>;

class TXMLNode {
public:
  TXMLNode(const TXMLNode&) = delete;
  TXMLNode& operator=(const TXMLNode&) = delete;

  // Reference counting is the document's.
  uint32_t AddRef();
  uint32_t Release();

  TNodeType NodeType() const;
  bool IsElement() const { return NodeType() == ntElement; }
  // Qualified name as written ("xs:element"); "#text", "#comment", "#cdata-section" for those.
  std::string NodeName() const;
  std::string LocalName() const;
  std::string Prefix() const;
  // Namespace of an element or attribute; "" when it has none.
  std::string NamespaceURI() const;
  // The same without a copy, for hot loops; valid while the node lives.
  std::string_view LocalNameView() const;
  std::string_view NamespaceURIView() const;
  // Element: the concatenated text of all descendants. Others: their content.
  std::string Text() const;
  // Replaces the content of an element (with one text node) or of a text/attribute node.
  void SetText(std::string_view text);
  // Line of the node in its source, 0 when unknown.
  int Line() const;

  TXMLDocument* OwnerDocument() const;
  // The parent element; nullptr for the document element and for detached nodes.
  // For an attribute: its element.
  TXMLNode* ParentNode() const;

  // Children in document order. ChildNodes gives every kind (text, comments,
  // CDATA, ...); ChildElements only elements.
  TXMLNodeList ChildNodes() const;
  TXMLNodeList ChildElements() const;
  bool HasChildNodes() const;
  // Children by local name in document order; with a namespace, only those in it
  // (an empty `ns` matches any namespace).
  TXMLNodeList ChildElementsNamed(std::string_view localName, std::string_view ns = {}) const;
  // The first child element with that local name (and namespace, when given), or nullptr.
  TXMLNode* FindChildElement(std::string_view localName, std::string_view ns = {}) const;

  // Cheap walking without building lists.
  TXMLNode* FirstChild() const;
  TXMLNode* NextSibling() const;
  TXMLNode* FirstChildElement() const;
  TXMLNode* NextSiblingElement() const {
    TXMLNode* n = FKind == ntAttribute ? nullptr : FNext;
    while (n && n->FKind != ntElement) n = n->FNext;
    return n;
  }

  // Attributes. By name means the qualified name as written ("wsdl:arrayType",
  // "type"); "xmlns" and "xmlns:p" answer the namespace declarations on this
  // element, which are not listed among the attribute nodes.
  bool HasAttribute(std::string_view name) const;
  bool HasAttributeNS(std::string_view ns, std::string_view localName) const;
  // The value, or "" when absent.
  std::string GetAttribute(std::string_view name) const;
  // The same without a copy: valid until the attribute is changed or removed.
  std::string_view GetAttributeView(std::string_view name) const;
  // Presence and value in one lookup.
  bool TryGetAttribute(std::string_view name, std::string_view& value) const;
  std::string GetAttributeNS(std::string_view ns, std::string_view localName) const;
  // Attribute nodes in document order (without namespace declarations).
  TXMLNodeList AttributeNodes() const;
  // Sets (or adds) an attribute by qualified name; a prefix must be in scope.
  void SetAttribute(std::string_view name, std::string_view value);
  void SetAttributeNS(std::string_view ns, std::string_view qualifiedName, std::string_view value);

  // Namespaces. FindNamespaceURI("") gives the nearest default namespace
  // declaration in scope ("" when none, or when undeclared with xmlns="").
  // `found` tells an undeclared prefix from one bound to "".
  std::string FindNamespaceURI(std::string_view prefix, bool* found = nullptr) const;
  // The declarations made on this element itself.
  std::vector<TXMLNamespaceDecl> NamespaceDeclarations() const;
  // Every binding in scope here, nearest first; a shadowed prefix appears once.
  std::vector<TXMLNamespaceDecl> NamespacesInScope() const;
  // Declares prefix -> ns on this element (replacing a declaration of the same prefix here).
  void DeclareNamespace(std::string_view prefix, std::string_view ns);
  // Splits a QName value ("p:local") and resolves its prefix at this node.
  // Returns false when the prefix is not in scope. An unprefixed name takes the
  // default namespace when `useDefault` is set (element/type QNames), else "".
  bool ResolveQName(std::string_view qname, std::string& ns, std::string& local, bool useDefault = true) const;

  // Adds a child element (namespace by URI; "" for none) or a text node.
  TXMLNode* AddChild(std::string_view qualifiedName, std::string_view ns = {});
  TXMLNode* AddText(std::string_view text);
  // Adds a child element before `before` (a child of this node; nullptr appends).
  TXMLNode* InsertChild(std::string_view qualifiedName, std::string_view ns, TXMLNode* before);
  // Removes and frees a child; pointers to it and its descendants become invalid.
  void RemoveChild(TXMLNode* child);

  // The node as XML text (UTF-8).
  std::string XML(bool indent = false) const;

private:
  friend class TXMLDocument;
  friend struct TXMLTree;
  explicit TXMLNode(uint8_t kind) : FKind(kind) {}
  // Kind-specific fields follow in the node types of XMLDoc.cpp; the owning
  // document is found from the arena block the node lives in.
  TXMLNode* FParent = nullptr;
  TXMLNode* FNext = nullptr;
  uint8_t FKind;  // a TNodeType, or an internal kind (namespace declaration)
  uint8_t FFlags = 0;
  // Elements, texts, comments, PIs: the source line as libxml2 records it.
  // Attributes: the length of the value.
  uint32_t FWord = 0;
};

// Splits "p:local" into ("p", "local"); no colon gives ("", whole).
std::pair<std::string_view, std::string_view> SplitQName(std::string_view qname);
// The local part of a QName value.
std::string ExtractLocalName(std::string_view qname);
// The prefix of a QName value, "" when unprefixed.
std::string ExtractPrefix(std::string_view qname);
// Text for a double-quoted attribute value written by hand: markup characters
// and control characters (line breaks included) become references, so the
// value reads back as it was.
std::string EscapeAttribute(std::string_view s);

// Declared encoding and version of a document's XML declaration, found
// from the bytes (BOM or byte pattern, then the declaration itself).
struct TXMLDeclInfo {
  bool HasDeclaration = false;
  std::string Version;   // "" when absent
  std::string Encoding;  // "" when absent
  // What the bytes are in: "UTF-8", "UTF-16LE", "UTF-16BE", or the declared encoding.
  std::string DetectedEncoding;
  size_t BOMSize = 0;
};
TXMLDeclInfo DetectXMLDecl(std::string_view bytes);

// Parse limits. The defaults are for WSDL and schema documents.
struct TXMLParseOptions {
  bool KeepBlankText = true;         // whitespace-only text nodes stay in the tree
  bool RefuseEntityDeclarations = true;
  // Accept a prefix used without a declaration; such a node has no
  // namespace, and its name still splits into prefix and local name.
  bool AllowUndeclaredPrefixes = false;
  size_t MaxDocumentSize = 256u * 1024u * 1024u;
};

struct IXMLDocument : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6C1E4D7A-2B33-4E8F-9A51-0D3C7E2F4A10}");
};

class TXMLDocument : public com::TInterfaced<IXMLDocument> {
public:
  TXMLDocument();
  ~TXMLDocument() override;

  // Loading replaces any tree held. `location` names the document in error
  // messages and becomes its FileName; relative references are not resolved here.
  void LoadFromFile(const std::string& fileName, const TXMLParseOptions& opts = {});
  void LoadFromXML(std::string_view bytes, const std::string& location = {}, const TXMLParseOptions& opts = {});
  // Stream loading: the caller's bytes, e.g. an rtl stream read to the end.
  void LoadFromStream(std::istream& stream, const std::string& location = {}, const TXMLParseOptions& opts = {});
  // From the stream's position to its end.
  void LoadFromStream(rtl::TStream& stream, const std::string& location = {}, const TXMLParseOptions& opts = {});

  bool Active() const { return FTree != nullptr; }
  // The location the document was loaded from (file name or URL), settable.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string name) { FFileName = std::move(name); }
  // The XML declaration's texts; "" when there is no declaration or no such pseudo-attribute.
  const std::string& Encoding() const { return FEncoding; }
  const std::string& Version() const { return FVersion; }

  // The root element, or nullptr when nothing is loaded.
  TXMLNode* DocumentElement() const;
  // Makes an empty document whose root element has that name and namespace.
  TXMLNode* CreateDocument(std::string_view rootQualifiedName, std::string_view ns = {});

  // The document as text, UTF-8 with an XML declaration.
  std::string SaveToXML(bool indent = false) const;
  void SaveToFile(const std::string& fileName, bool indent = false) const;
  void SaveToStream(rtl::TStream& stream, bool indent = false) const;

private:
  friend struct TXMLTree;
  void Clear();

  std::string FFileName;
  std::string FEncoding;
  std::string FVersion;
  // The nodes, their strings and names; nullptr when nothing is loaded.
  struct TTree;
  std::unique_ptr<TTree> FTree;
};

using PXMLDocument = com::IPtr<TXMLDocument>;

// A new, empty document held by the returned reference.
PXMLDocument NewXMLDocument();
// Convenience loaders returning a held document.
PXMLDocument LoadXMLDocument(const std::string& fileName, const TXMLParseOptions& opts = {});
PXMLDocument LoadXMLData(std::string_view bytes, const std::string& location = {}, const TXMLParseOptions& opts = {});

}  // namespace xml
