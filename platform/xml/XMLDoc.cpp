#include "platform/xml/XMLDoc.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>

#include "platform/rtl/Classes.h"

namespace xml {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
std::string Str(const xmlChar* s) { return s ? std::string(C(s)) : std::string(); }
// Compares without measuring a first: names differ early or not at all.
bool Eq(const xmlChar* a, std::string_view b) {
  if (!a) return b.empty();
  const size_t n = b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] == 0 || a[i] != static_cast<xmlChar>(b[i])) return false;
  return a[n] == 0;
}
// Owns a libxml2-allocated string.
std::string Take(xmlChar* s) {
  std::string r = Str(s);
  if (s) xmlFree(s);
  return r;
}

bool IsAttr(const xmlNode* n) { return n->type == XML_ATTRIBUTE_NODE; }
xmlNs* NsOf(const xmlNode* n) { return IsAttr(n) ? reinterpret_cast<const xmlAttr*>(n)->ns : n->ns; }
// The element that provides namespace scope for a node.
xmlNode* ScopeElement(xmlNode* n) {
  while (n && n->type != XML_ELEMENT_NODE) n = n->parent;
  return n;
}
bool NsIs(const xmlNs* ns, std::string_view uri) {
  if (!ns || !ns->href) return uri.empty();
  return Eq(ns->href, uri);
}

xmlAttr* FindAttr(xmlNode* n, std::string_view qname) {
  if (!n || n->type != XML_ELEMENT_NODE) return nullptr;
  // The name as written: a prefix must match the attribute's, and no prefix
  // matches only an attribute without one.
  auto [p, l] = SplitQName(qname);
  for (xmlAttr* a = n->properties; a; a = a->next) {
    if (!Eq(a->name, l)) continue;
    const xmlChar* prefix = a->ns ? a->ns->prefix : nullptr;
    if (p.empty() ? !prefix : (prefix && Eq(prefix, p))) return a;
  }
  return nullptr;
}
xmlAttr* FindAttrNS(xmlNode* n, std::string_view ns, std::string_view local) {
  if (!n || n->type != XML_ELEMENT_NODE) return nullptr;
  for (xmlAttr* a = n->properties; a; a = a->next)
    if (Eq(a->name, local) && NsIs(a->ns, ns)) return a;
  return nullptr;
}
// A namespace declaration on this element written as attribute `qname` ("xmlns" or "xmlns:p").
xmlNs* FindNsDeclAttr(xmlNode* n, std::string_view qname) {
  if (!n || n->type != XML_ELEMENT_NODE) return nullptr;
  auto [p, l] = SplitQName(qname);
  bool isDefault = p.empty() && l == "xmlns";
  if (!isDefault && p != "xmlns") return nullptr;
  for (xmlNs* d = n->nsDef; d; d = d->next) {
    if (isDefault ? d->prefix == nullptr : Eq(d->prefix, l)) return d;
  }
  return nullptr;
}
std::string AttrValue(xmlAttr* a) {
  if (!a) return {};
  // Fast path: one text child, the usual case.
  if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE) return Str(a->children->content);
  return Take(xmlNodeGetContent(reinterpret_cast<xmlNode*>(a)));
}

xmlNode* FirstElementFrom(xmlNode* n) {
  while (n && n->type != XML_ELEMENT_NODE) n = n->next;
  return n;
}

// Parse context state for our SAX hooks.
struct TParseGuard {
  bool EntityDeclSeen = false;
  void (*OrigEntityDecl)(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) = nullptr;
};

void RefuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  if (auto* g = static_cast<TParseGuard*>(ctxt->_private)) g->EntityDeclSeen = true;
  xmlStopParser(ctxt);
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

void QuietGenericError(void*, const char*, ...) {}

[[noreturn]] void RaiseParseError(const std::string& location, int line, const std::string& reason) {
  std::string where = location.empty() ? std::string("XML") : location;
  throw EDOMParseError(where + "(" + std::to_string(line) + "): " + reason, location, line, reason);
}

struct TXmlInit {
  TXmlInit() { xmlInitParser(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// QName helpers

std::pair<std::string_view, std::string_view> SplitQName(std::string_view qname) {
  size_t c = qname.find(':');
  if (c == std::string_view::npos) return {std::string_view(), qname};
  return {qname.substr(0, c), qname.substr(c + 1)};
}
std::string ExtractLocalName(std::string_view qname) { return std::string(SplitQName(qname).second); }
std::string ExtractPrefix(std::string_view qname) { return std::string(SplitQName(qname).first); }

// ---------------------------------------------------------------------------
// XML declaration sniffing

TXMLDeclInfo DetectXMLDecl(std::string_view b) {
  TXMLDeclInfo info;
  auto at = [&](size_t i) -> unsigned { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0x100u; };
  int unit = 1;       // bytes per character unit
  bool big = false;   // for UTF-16: high byte first
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    info.BOMSize = 3;
    info.DetectedEncoding = "UTF-8";
  } else if (at(0) == 0xFF && at(1) == 0xFE) {
    info.BOMSize = 2, unit = 2, big = false;
    info.DetectedEncoding = "UTF-16LE";
  } else if (at(0) == 0xFE && at(1) == 0xFF) {
    info.BOMSize = 2, unit = 2, big = true;
    info.DetectedEncoding = "UTF-16BE";
  } else if (at(0) == '<' && at(1) == 0 && at(2) == '?' && at(3) == 0) {
    unit = 2, big = false;
    info.DetectedEncoding = "UTF-16LE";
  } else if (at(0) == 0 && at(1) == '<' && at(2) == 0 && at(3) == '?') {
    unit = 2, big = true;
    info.DetectedEncoding = "UTF-16BE";
  }
  // The declaration is ASCII in every encoding we accept; read it unit by unit.
  std::string decl;
  for (size_t i = info.BOMSize; i + unit <= b.size() && decl.size() < 512; i += unit) {
    unsigned c = unit == 1 ? at(i) : big ? (at(i) << 8 | at(i + 1)) : (at(i + 1) << 8 | at(i));
    if (c == 0 || c > 0x7F) break;
    decl.push_back(static_cast<char>(c));
    if (decl.size() >= 2 && decl.compare(decl.size() - 2, 2, "?>") == 0) break;
  }
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  if (decl.size() > 6 && decl.compare(0, 5, "<?xml") == 0 && isSpace(decl[5]) &&
      decl.compare(decl.size() - 2, 2, "?>") == 0) {
    info.HasDeclaration = true;
    size_t i = 5, end = decl.size() - 2;
    while (i < end) {
      while (i < end && isSpace(decl[i])) ++i;
      size_t ns = i;
      while (i < end && !isSpace(decl[i]) && decl[i] != '=') ++i;
      std::string name = decl.substr(ns, i - ns);
      while (i < end && isSpace(decl[i])) ++i;
      if (i >= end || decl[i] != '=') break;
      ++i;
      while (i < end && isSpace(decl[i])) ++i;
      if (i >= end || (decl[i] != '"' && decl[i] != '\'')) break;
      char q = decl[i++];
      size_t vs = i;
      while (i < end && decl[i] != q) ++i;
      if (i >= end) break;
      std::string value = decl.substr(vs, i - vs);
      ++i;
      if (name == "version") info.Version = value;
      else if (name == "encoding") info.Encoding = value;
    }
  }
  if (info.DetectedEncoding.empty()) info.DetectedEncoding = info.Encoding.empty() ? "UTF-8" : info.Encoding;
  return info;
}

// ---------------------------------------------------------------------------
// TXMLNode

uint32_t TXMLNode::AddRef() { return FDoc->AddRef(); }
uint32_t TXMLNode::Release() { return FDoc->Release(); }

TNodeType TXMLNode::NodeType() const {
  switch (FNode->type) {
    case XML_ELEMENT_NODE: return ntElement;
    case XML_ATTRIBUTE_NODE: return ntAttribute;
    case XML_TEXT_NODE: return ntText;
    case XML_CDATA_SECTION_NODE: return ntCData;
    case XML_ENTITY_REF_NODE: return ntEntityRef;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return ntEntity;
    case XML_PI_NODE: return ntProcessingInstr;
    case XML_COMMENT_NODE: return ntComment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return ntDocument;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return ntDocType;
    case XML_DOCUMENT_FRAG_NODE: return ntDocFragment;
    case XML_NOTATION_NODE: return ntNotation;
    default: return ntReserved;
  }
}

std::string TXMLNode::NodeName() const {
  switch (FNode->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      xmlNs* ns = NsOf(FNode);
      if (ns && ns->prefix) return Str(ns->prefix) + ":" + Str(FNode->name);
      return Str(FNode->name);
    }
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    default: return Str(FNode->name);
  }
}

std::string TXMLNode::LocalName() const {
  if (FNode->type == XML_ELEMENT_NODE || FNode->type == XML_ATTRIBUTE_NODE) return std::string(LocalNameView());
  return NodeName();
}

std::string TXMLNode::Prefix() const {
  if (FNode->type != XML_ELEMENT_NODE && FNode->type != XML_ATTRIBUTE_NODE) return {};
  xmlNs* ns = NsOf(FNode);
  if (ns) return Str(ns->prefix);
  // An undeclared prefix stays part of the name.
  if (FNode->name)
    if (const char* c = std::strchr(C(FNode->name), ':')) return std::string(C(FNode->name), c);
  return {};
}

std::string TXMLNode::NamespaceURI() const {
  if (FNode->type != XML_ELEMENT_NODE && FNode->type != XML_ATTRIBUTE_NODE) return {};
  xmlNs* ns = NsOf(FNode);
  return ns ? Str(ns->href) : std::string();
}

std::string_view TXMLNode::LocalNameView() const {
  if ((FNode->type != XML_ELEMENT_NODE && FNode->type != XML_ATTRIBUTE_NODE) || !FNode->name) return {};
  std::string_view n = C(FNode->name);
  if (!NsOf(FNode)) {
    size_t c = n.find(':');
    if (c != std::string_view::npos) n.remove_prefix(c + 1);
  }
  return n;
}

std::string_view TXMLNode::NamespaceURIView() const {
  if (FNode->type != XML_ELEMENT_NODE && FNode->type != XML_ATTRIBUTE_NODE) return {};
  xmlNs* ns = NsOf(FNode);
  return ns && ns->href ? std::string_view(C(ns->href)) : std::string_view();
}

std::string TXMLNode::Text() const {
  if (FNode->type == XML_ATTRIBUTE_NODE) return AttrValue(reinterpret_cast<xmlAttr*>(FNode));
  return Take(xmlNodeGetContent(FNode));
}

void TXMLNode::SetText(std::string_view text) {
  std::string t(text);
  if (FNode->type == XML_ELEMENT_NODE || FNode->type == XML_ATTRIBUTE_NODE) {
    // Replace the children by one text node; the text is taken literally.
    xmlNode* c = FNode->children;
    while (c) {
      xmlNode* next = c->next;
      xmlUnlinkNode(c);
      xmlFreeNode(c);
      c = next;
    }
    xmlNode* tn = xmlNewDocText(FNode->doc, X(t.c_str()));
    xmlAddChild(FNode, tn);
  } else {
    xmlNodeSetContent(FNode, X(t.c_str()));
  }
}

int TXMLNode::Line() const {
  if (FNode->type == XML_ATTRIBUTE_NODE) return FNode->parent ? static_cast<int>(xmlGetLineNo(FNode->parent)) : 0;
  long l = xmlGetLineNo(FNode);
  return l < 0 ? 0 : static_cast<int>(l);
}

TXMLNode* TXMLNode::ParentNode() const {
  xmlNode* p = FNode->parent;
  if (!p || p->type == XML_DOCUMENT_NODE || p->type == XML_HTML_DOCUMENT_NODE) return nullptr;
  return FDoc->NodeFor(p);
}

TXMLNodeList TXMLNode::ChildNodes() const {
  TXMLNodeList r;
  if (IsAttr(FNode)) return r;
  for (xmlNode* c = FNode->children; c; c = c->next) r.push_back(FDoc->NodeFor(c));
  return r;
}

TXMLNodeList TXMLNode::ChildElements() const {
  TXMLNodeList r;
  if (IsAttr(FNode)) return r;
  for (xmlNode* c = FNode->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) r.push_back(FDoc->NodeFor(c));
  return r;
}

bool TXMLNode::HasChildNodes() const { return !IsAttr(FNode) && FNode->children != nullptr; }

TXMLNodeList TXMLNode::ChildElementsNamed(std::string_view localName, std::string_view ns) const {
  TXMLNodeList r;
  if (IsAttr(FNode)) return r;
  for (xmlNode* c = FNode->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && Eq(c->name, localName) && (ns.empty() || NsIs(c->ns, ns)))
      r.push_back(FDoc->NodeFor(c));
  return r;
}

TXMLNode* TXMLNode::FindChildElement(std::string_view localName, std::string_view ns) const {
  if (IsAttr(FNode)) return nullptr;
  for (xmlNode* c = FNode->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && Eq(c->name, localName) && (ns.empty() || NsIs(c->ns, ns)))
      return FDoc->NodeFor(c);
  return nullptr;
}

TXMLNode* TXMLNode::FirstChild() const { return IsAttr(FNode) ? nullptr : FDoc->NodeFor(FNode->children); }
TXMLNode* TXMLNode::NextSibling() const { return IsAttr(FNode) ? nullptr : FDoc->NodeFor(FNode->next); }
TXMLNode* TXMLNode::PreviousSibling() const { return IsAttr(FNode) ? nullptr : FDoc->NodeFor(FNode->prev); }
TXMLNode* TXMLNode::FirstChildElement() const {
  return IsAttr(FNode) ? nullptr : FDoc->NodeFor(FirstElementFrom(FNode->children));
}
TXMLNode* TXMLNode::NextSiblingElement() const {
  return IsAttr(FNode) ? nullptr : FDoc->NodeFor(FirstElementFrom(FNode->next));
}

bool TXMLNode::HasAttribute(std::string_view name) const {
  return FindAttr(FNode, name) || FindNsDeclAttr(FNode, name);
}
bool TXMLNode::HasAttributeNS(std::string_view ns, std::string_view localName) const {
  if (ns == XMLNSNamespaceURI) return FindNsDeclAttr(FNode, localName == "xmlns" ? "xmlns" : "xmlns:" + std::string(localName));
  return FindAttrNS(FNode, ns, localName) != nullptr;
}
std::string TXMLNode::GetAttribute(std::string_view name) const {
  if (xmlAttr* a = FindAttr(FNode, name)) return AttrValue(a);
  if (xmlNs* d = FindNsDeclAttr(FNode, name)) return Str(d->href);
  return {};
}
std::string TXMLNode::GetAttributeNS(std::string_view ns, std::string_view localName) const {
  if (ns == XMLNSNamespaceURI) {
    xmlNs* d = FindNsDeclAttr(FNode, localName == "xmlns" ? "xmlns" : "xmlns:" + std::string(localName));
    return d ? Str(d->href) : std::string();
  }
  return AttrValue(FindAttrNS(FNode, ns, localName));
}
TXMLNode* TXMLNode::GetAttributeNode(std::string_view name) const {
  return FDoc->NodeFor(reinterpret_cast<xmlNode*>(FindAttr(FNode, name)));
}
TXMLNode* TXMLNode::GetAttributeNodeNS(std::string_view ns, std::string_view localName) const {
  return FDoc->NodeFor(reinterpret_cast<xmlNode*>(FindAttrNS(FNode, ns, localName)));
}
TXMLNodeList TXMLNode::AttributeNodes() const {
  TXMLNodeList r;
  if (FNode->type != XML_ELEMENT_NODE) return r;
  for (xmlAttr* a = FNode->properties; a; a = a->next) r.push_back(FDoc->NodeFor(reinterpret_cast<xmlNode*>(a)));
  return r;
}

void TXMLNode::SetAttribute(std::string_view name, std::string_view value) {
  if (FNode->type != XML_ELEMENT_NODE) throw rtl::EInvalidOperation("SetAttribute on a node that is not an element");
  std::string v(value);
  if (xmlAttr* a = FindAttr(FNode, name)) {
    TXMLNode* an = FDoc->NodeFor(reinterpret_cast<xmlNode*>(a));
    an->SetText(v);
    return;
  }
  if (xmlNs* d = FindNsDeclAttr(FNode, name)) {
    if (d->href) xmlFree(const_cast<xmlChar*>(d->href));
    d->href = xmlStrdup(X(v.c_str()));
    return;
  }
  auto [p, l] = SplitQName(name);
  if (p == "xmlns" || (p.empty() && l == "xmlns")) {
    DeclareNamespace(p.empty() ? std::string_view() : l, value);
    return;
  }
  std::string local(l);
  xmlNs* ns = nullptr;
  if (!p.empty()) {
    std::string pre(p);
    ns = xmlSearchNs(FNode->doc, FNode, X(pre.c_str()));
    if (!ns) throw rtl::EInvalidOperation("Namespace prefix \"" + pre + "\" is not declared");
  }
  xmlNewNsProp(FNode, ns, X(local.c_str()), X(v.c_str()));
}

void TXMLNode::SetAttributeNS(std::string_view ns, std::string_view qualifiedName, std::string_view value) {
  if (FNode->type != XML_ELEMENT_NODE) throw rtl::EInvalidOperation("SetAttributeNS on a node that is not an element");
  auto [p, l] = SplitQName(qualifiedName);
  std::string v(value), local(l);
  if (xmlAttr* a = FindAttrNS(FNode, ns, local)) {
    FDoc->NodeFor(reinterpret_cast<xmlNode*>(a))->SetText(v);
    return;
  }
  xmlNs* nsp = nullptr;
  if (!ns.empty()) {
    std::string uri(ns);
    nsp = xmlSearchNsByHref(FNode->doc, FNode, X(uri.c_str()));
    // An attribute needs a prefixed binding; the default namespace does not apply to it.
    if (nsp && !nsp->prefix) nsp = nullptr;
    if (!nsp) {
      std::string pre = p.empty() ? std::string("ns1") : std::string(p);
      nsp = xmlNewNs(FNode, X(uri.c_str()), X(pre.c_str()));
      if (!nsp) throw rtl::EInvalidOperation("Cannot declare prefix \"" + pre + "\"");
    }
  }
  xmlNewNsProp(FNode, nsp, X(local.c_str()), X(v.c_str()));
}

void TXMLNode::RemoveAttribute(std::string_view name) {
  if (xmlAttr* a = FindAttr(FNode, name)) xmlRemoveProp(a);
}

std::string TXMLNode::FindNamespaceURI(std::string_view prefix, bool* found) const {
  xmlNode* scope = ScopeElement(FNode);
  xmlNs* ns = nullptr;
  if (scope) {
    if (prefix.empty()) {
      ns = xmlSearchNs(scope->doc, scope, nullptr);
    } else {
      std::string p(prefix);
      ns = xmlSearchNs(scope->doc, scope, X(p.c_str()));
    }
  }
  if (found) *found = ns != nullptr;
  return ns ? Str(ns->href) : std::string();
}

std::string TXMLNode::FindPrefix(std::string_view ns, bool* found) const {
  xmlNode* scope = ScopeElement(FNode);
  std::string uri(ns);
  xmlNs* n = scope ? xmlSearchNsByHref(scope->doc, scope, X(uri.c_str())) : nullptr;
  if (found) *found = n != nullptr;
  return n ? Str(n->prefix) : std::string();
}

std::vector<TXMLNamespaceDecl> TXMLNode::NamespaceDeclarations() const {
  std::vector<TXMLNamespaceDecl> r;
  if (FNode->type != XML_ELEMENT_NODE) return r;
  for (xmlNs* d = FNode->nsDef; d; d = d->next) r.emplace_back(Str(d->prefix), Str(d->href));
  return r;
}

std::vector<TXMLNamespaceDecl> TXMLNode::NamespacesInScope() const {
  std::vector<TXMLNamespaceDecl> r;
  for (xmlNode* e = ScopeElement(FNode); e && e->type == XML_ELEMENT_NODE; e = e->parent) {
    for (xmlNs* d = e->nsDef; d; d = d->next) {
      std::string p = Str(d->prefix);
      bool seen = false;
      for (auto& x : r)
        if (x.first == p) seen = true;
      if (!seen) r.emplace_back(std::move(p), Str(d->href));
    }
  }
  return r;
}

void TXMLNode::DeclareNamespace(std::string_view prefix, std::string_view ns) {
  if (FNode->type != XML_ELEMENT_NODE) throw rtl::EInvalidOperation("DeclareNamespace on a node that is not an element");
  std::string uri(ns), pre(prefix);
  for (xmlNs* d = FNode->nsDef; d; d = d->next) {
    if (pre.empty() ? d->prefix == nullptr : Eq(d->prefix, pre)) {
      if (d->href) xmlFree(const_cast<xmlChar*>(d->href));
      d->href = xmlStrdup(X(uri.c_str()));
      return;
    }
  }
  xmlNewNs(FNode, X(uri.c_str()), pre.empty() ? nullptr : X(pre.c_str()));
}

bool TXMLNode::ResolveQName(std::string_view qname, std::string& ns, std::string& local, bool useDefault) const {
  auto [p, l] = SplitQName(qname);
  local.assign(l);
  if (p.empty()) {
    ns = useDefault ? FindNamespaceURI({}) : std::string();
    return true;
  }
  bool found = false;
  ns = FindNamespaceURI(p, &found);
  return found;
}

TXMLNode* TXMLNode::AddChild(std::string_view qualifiedName, std::string_view ns) {
  return InsertChild(qualifiedName, ns, nullptr);
}

void TXMLNode::RemoveChild(TXMLNode* child) {
  if (!child || child->FNode->parent != FNode || IsAttr(child->FNode))
    throw rtl::EInvalidOperation("RemoveChild: not a child of this node");
  xmlUnlinkNode(child->FNode);
  xmlFreeNode(child->FNode);
}

TXMLNode* TXMLNode::InsertChild(std::string_view qualifiedName, std::string_view ns, TXMLNode* before) {
  if (FNode->type != XML_ELEMENT_NODE) throw rtl::EInvalidOperation("InsertChild on a node that is not an element");
  if (before && before->FNode->parent != FNode) throw rtl::EInvalidOperation("InsertChild: not a child of this node");
  auto [p, l] = SplitQName(qualifiedName);
  std::string local(l), pre(p), uri(ns);
  xmlNode* c = xmlNewDocNode(FNode->doc, nullptr, X(local.c_str()), nullptr);
  if (before) xmlAddPrevSibling(before->FNode, c);
  else xmlAddChild(FNode, c);
  if (!uri.empty()) {
    xmlNs* found = xmlSearchNs(FNode->doc, FNode, pre.empty() ? nullptr : X(pre.c_str()));
    if (found && Eq(found->href, uri)) {
      xmlSetNs(c, found);
    } else {
      xmlSetNs(c, xmlNewNs(c, X(uri.c_str()), pre.empty() ? nullptr : X(pre.c_str())));
    }
  } else {
    // Keep a no-namespace child out of an inherited default namespace.
    xmlNs* def = xmlSearchNs(FNode->doc, FNode, nullptr);
    if (def && def->href && *def->href) xmlNewNs(c, X(""), nullptr);
  }
  return FDoc->NodeFor(c);
}

TXMLNode* TXMLNode::AddText(std::string_view text) {
  std::string t(text);
  xmlNode* tn = xmlNewDocText(FNode->doc, X(t.c_str()));
  xmlAddChild(FNode, tn);
  return FDoc->NodeFor(tn);
}

std::string TXMLNode::XML(bool indent) const {
  xmlBufferPtr buf = xmlBufferCreate();
  if (IsAttr(FNode)) {
    std::string r = NodeName() + "=\"";
    xmlBufferFree(buf);
    xmlChar* esc = xmlEncodeSpecialChars(FNode->doc, X(Text().c_str()));
    r += Take(esc);
    return r + "\"";
  }
  xmlNodeDump(buf, FNode->doc, FNode, 0, indent ? 1 : 0);
  std::string r(C(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return r;
}

// ---------------------------------------------------------------------------
// TXMLDocument

struct TXMLDocument::TNodePool {
  static constexpr size_t BlockSize = 1024;
  std::vector<std::unique_ptr<unsigned char[]>> Blocks;
  size_t Used = BlockSize;
  void* Allocate() {
    if (Used == BlockSize) {
      Blocks.emplace_back(new unsigned char[BlockSize * sizeof(TXMLNode)]);
      Used = 0;
    }
    return Blocks.back().get() + (Used++) * sizeof(TXMLNode);
  }
};

TXMLDocument::TXMLDocument() : FPool(std::make_unique<TNodePool>()) {
  static TXmlInit init;
}

TXMLDocument::~TXMLDocument() { Clear(); }

void TXMLDocument::Clear() {
  if (FDoc) xmlFreeDoc(FDoc);
  FDoc = nullptr;
  // TXMLNode is trivially destructible: dropping the blocks is enough.
  FPool = std::make_unique<TNodePool>();
  FEncoding.clear();
  FVersion.clear();
}

void TXMLDocument::AdoptTree(xmlDoc* doc) {
  Clear();
  FDoc = doc;
}

TXMLNode* TXMLDocument::NodeFor(xmlNode* node) const {
  static_assert(std::is_trivially_destructible_v<TXMLNode>);
  if (!node) return nullptr;
  if (node->_private) return static_cast<TXMLNode*>(node->_private);
  void* mem = FPool->Allocate();
  auto* w = new (mem) TXMLNode(const_cast<TXMLDocument*>(this), node);
  node->_private = w;
  return w;
}

TXMLNode* TXMLDocument::DocumentElement() const {
  return FDoc ? NodeFor(xmlDocGetRootElement(FDoc)) : nullptr;
}

void TXMLDocument::LoadFromFile(const std::string& fileName, const TXMLParseOptions& opts) {
  std::ifstream f(fileName, std::ios::binary);
  if (!f) throw rtl::EFOpenError("Cannot open file \"" + fileName + "\". No such file or directory");
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) throw rtl::EInOutError("Cannot read file \"" + fileName + "\"");
  LoadFromXML(bytes, fileName, opts);
}

void TXMLDocument::LoadFromStream(std::istream& stream, const std::string& location, const TXMLParseOptions& opts) {
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  LoadFromXML(bytes, location, opts);
}

void TXMLDocument::LoadFromStream(rtl::TStream& stream, const std::string& location, const TXMLParseOptions& opts) {
  LoadFromXML(stream.ReadAllText(), location, opts);
}

void TXMLDocument::LoadFromXML(std::string_view bytes, const std::string& location, const TXMLParseOptions& opts) {
  if (bytes.size() > opts.MaxDocumentSize || bytes.size() > static_cast<size_t>(INT_MAX))
    RaiseParseError(location, 0, "document too large (" + std::to_string(bytes.size()) + " bytes)");
  TXMLDeclInfo decl = DetectXMLDecl(bytes);

  // Errors reach the caller as exceptions; the parser prints nothing itself
  // (some encoding errors bypass the context's options and go to the
  // library-wide handler, which is per thread).
  xmlSetGenericErrorFunc(nullptr, QuietGenericError);
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw rtl::Exception("Out of memory creating the XML parser");
  TParseGuard guard;
  ctxt->_private = &guard;
  if (opts.RefuseEntityDeclarations && ctxt->sax) ctxt->sax->entityDecl = RefuseEntityDecl;

  // No DTD loading, no entity substitution, no network, no huge-document relaxation.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA;
  if (!opts.KeepBlankText) options |= XML_PARSE_NOBLANKS;
  if (opts.ReadOnly) options |= XML_PARSE_COMPACT;
  const char* url = location.empty() ? nullptr : location.c_str();
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url, nullptr, options);

  int line = 0;
  std::string reason;
  bool failed = !doc;
  if (guard.EntityDeclSeen) {
    failed = true;
    line = ctxt->input ? ctxt->input->line : 0;
    reason = "entity declarations are not accepted";
  } else if (doc && !ctxt->nsWellFormed && !opts.AllowUndeclaredPrefixes) {
    failed = true;
  }
  if (failed && reason.empty()) {
    const xmlError* err = xmlCtxtGetLastError(ctxt);
    if (err && err->message) {
      reason = Trim(err->message);
      line = err->line;
    } else {
      reason = "malformed XML";
    }
  }
  xmlFreeParserCtxt(ctxt);
  if (failed) {
    if (doc) xmlFreeDoc(doc);
    RaiseParseError(location, line, reason);
  }
  if (!xmlDocGetRootElement(doc)) {
    xmlFreeDoc(doc);
    RaiseParseError(location, 0, "no document element");
  }
  AdoptTree(doc);
  FFileName = location;
  if (decl.HasDeclaration) {
    FEncoding = decl.Encoding;
    FVersion = decl.Version;
  }
}

TXMLNode* TXMLDocument::CreateDocument(std::string_view rootQualifiedName, std::string_view ns) {
  xmlDocPtr doc = xmlNewDoc(X("1.0"));
  auto [p, l] = SplitQName(rootQualifiedName);
  std::string local(l), pre(p), uri(ns);
  xmlNode* root = xmlNewDocNode(doc, nullptr, X(local.c_str()), nullptr);
  xmlDocSetRootElement(doc, root);
  if (!uri.empty()) xmlSetNs(root, xmlNewNs(root, X(uri.c_str()), pre.empty() ? nullptr : X(pre.c_str())));
  AdoptTree(doc);
  FVersion = "1.0";
  FEncoding = "UTF-8";
  return DocumentElement();
}

std::string TXMLDocument::SaveToXML(bool indent) const {
  if (!FDoc) return {};
  xmlChar* mem = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(FDoc, &mem, &size, "UTF-8", indent ? 1 : 0);
  std::string r(mem ? C(mem) : "", mem ? static_cast<size_t>(size) : 0);
  if (mem) xmlFree(mem);
  return r;
}

void TXMLDocument::SaveToFile(const std::string& fileName, bool indent) const {
  std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
  if (!f) throw rtl::EFCreateError("Cannot create file \"" + fileName + "\"");
  std::string s = SaveToXML(indent);
  f.write(s.data(), static_cast<std::streamsize>(s.size()));
  if (!f) throw rtl::EInOutError("Cannot write file \"" + fileName + "\"");
}

void TXMLDocument::SaveToStream(rtl::TStream& stream, bool indent) const { stream.WriteString(SaveToXML(indent)); }

PXMLDocument NewXMLDocument() { return PXMLDocument(new TXMLDocument()); }

PXMLDocument LoadXMLDocument(const std::string& fileName, const TXMLParseOptions& opts) {
  PXMLDocument d = NewXMLDocument();
  d->LoadFromFile(fileName, opts);
  return d;
}

PXMLDocument LoadXMLData(std::string_view bytes, const std::string& location, const TXMLParseOptions& opts) {
  PXMLDocument d = NewXMLDocument();
  d->LoadFromXML(bytes, location, opts);
  return d;
}

}  // namespace xml
