#include "platform/xml/XMLDoc.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <new>
#include <unordered_map>

#include "platform/rtl/Classes.h"

namespace xml {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
std::string Str(const xmlChar* s) { return s ? std::string(C(s)) : std::string(); }
std::string Str(const char* s) { return s ? std::string(s) : std::string(); }
// Compares without measuring a first: names differ early or not at all.
bool Eq(const char* a, std::string_view b) {
  if (!a) return b.empty();
  const size_t n = b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] == 0 || a[i] != b[i]) return false;
  return a[n] == 0;
}
// Owns a libxml2-allocated string.
std::string Take(xmlChar* s) {
  std::string r = Str(s);
  if (s) xmlFree(s);
  return r;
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

// Parse context state of the tree parse.
struct TParseGuard {
  bool EntityDeclSeen = false;
};

void RefuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  if (auto* g = static_cast<TParseGuard*>(ctxt->_private)) g->EntityDeclSeen = true;
  xmlStopParser(ctxt);
}

// The parser's options: no DTD loading, no entity substitution, no network,
// no huge-document relaxation.
int ParserOptions(const TXMLParseOptions& opts) {
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA;
  if (!opts.KeepBlankText) options |= XML_PARSE_NOBLANKS;
  return options;
}

// libxml2 keeps lines of elements, comments and PIs in 16 bits.
uint32_t NodeLine(int line) { return line < 0 ? 0 : line < 65535 ? static_cast<uint32_t>(line) : 65535u; }
uint32_t TextLine(int line) { return line < 0 ? 0 : static_cast<uint32_t>(line); }

// Appends code point `c` as UTF-8 (as libxml2's xmlCopyCharMultiByte does).
bool AppendUTF8(std::string& out, unsigned long c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x110000) {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    return false;
  }
  return true;
}

// An attribute value the parser had to rewrite comes with its references
// still in it: "&#38;" for every ampersand and "&name;" for entities. Decodes
// the character references and the predefined entities; false for anything
// else (references to declared entities), which only the tree parse handles.
bool DecodeAttrValue(const char* p, const char* end, std::string& out) {
  out.clear();
  while (p < end) {
    const char* amp = static_cast<const char*>(std::memchr(p, '&', static_cast<size_t>(end - p)));
    if (!amp) {
      out.append(p, end);
      break;
    }
    out.append(p, amp);
    p = amp + 1;
    const char* semi = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
    if (!semi || semi == p) return false;
    std::string_view ref(p, static_cast<size_t>(semi - p));
    p = semi + 1;
    if (ref[0] == '#') {
      unsigned long c = 0;
      bool hex = ref.size() > 1 && ref[1] == 'x';
      size_t i = hex ? 2 : 1;
      if (i >= ref.size()) return false;
      for (; i < ref.size(); ++i) {
        char d = ref[i];
        unsigned v;
        if (d >= '0' && d <= '9') v = static_cast<unsigned>(d - '0');
        else if (hex && d >= 'a' && d <= 'f') v = static_cast<unsigned>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F') v = static_cast<unsigned>(d - 'A' + 10);
        else return false;
        c = c * (hex ? 16 : 10) + v;
        if (c > 0x10FFFF) return false;
      }
      if (c != 0 && !AppendUTF8(out, c)) return false;
    } else if (ref == "lt") {
      out.push_back('<');
    } else if (ref == "gt") {
      out.push_back('>');
    } else if (ref == "amp") {
      out.push_back('&');
    } else if (ref == "apos") {
      out.push_back('\'');
    } else if (ref == "quot") {
      out.push_back('"');
    } else {
      return false;
    }
  }
  return true;
}

// Most text nodes are the line break and indent between elements: they all
// point into this one string instead of each holding a copy (texts are never
// written in place).
constexpr size_t MaxIndent = 256;
const char IndentText[MaxIndent + 2] =
    "\n                                                                "
    "                                                                "
    "                                                                "
    "                                                                ";
static_assert(sizeof(IndentText) == MaxIndent + 2);
bool IsIndent(std::string_view s) {
  if (s.empty() || s.size() > MaxIndent + 1 || s[0] != '\n') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i] != ' ') return false;
  return true;
}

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

std::string EscapeAttribute(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default:
        if (c < 0x20)
          r += "&#" + std::to_string(c) + ";";
        else
          r += static_cast<char>(c);
    }
  }
  return r;
}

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
// The tree

// A namespace declaration; stored in its element's attribute chain ahead of
// the attributes, never listed among them.
constexpr uint8_t nkNsDecl = 0xF0;
// PI nodes: the PI has data (libxml2 writes "<?t?>" and "<?t ?>" apart).
constexpr uint8_t nfHasData = 1;

struct TXMLTree {
  using TTree = TXMLDocument::TTree;
  struct TNsDecl : TXMLNode {
    TNsDecl() : TXMLNode(nkNsDecl) {}
    const char* Prefix = nullptr;  // nullptr for the default namespace
    const char* Href = nullptr;    // FWord is its length
    std::string_view HrefView() const { return Href ? std::string_view(Href, FWord) : std::string_view(); }
  };
  // Elements and the document node.
  struct TElement : TXMLNode {
    explicit TElement(uint8_t kind = ntElement) : TXMLNode(kind) {}
    TXMLNode* FirstChild = nullptr;
    const char* Name = nullptr;  // local name; the whole QName when the prefix is undeclared
    TNsDecl* Ns = nullptr;
    TXMLNode* Attrs = nullptr;  // namespace declarations, then attributes
  };
  struct TAttr : TXMLNode {
    TAttr() : TXMLNode(ntAttribute) {}
    const char* Name = nullptr;
    TNsDecl* Ns = nullptr;
    const char* Value = "";  // FWord is its length
    std::string_view ValueView() const { return std::string_view(Value, FWord); }
  };
  // Texts and comments.
  struct TText : TXMLNode {
    explicit TText(uint8_t kind) : TXMLNode(kind) {}
    const char* Data = "";
    uint32_t Len = 0;
    std::string_view View() const { return std::string_view(Data, Len); }
  };
  // PIs (name = target), entity references and the DOCTYPE (name only).
  struct TNamed : TText {
    explicit TNamed(uint8_t kind) : TText(kind) {}
    const char* Name = nullptr;
  };

  // Node and string storage. Nodes live in aligned blocks whose first word
  // names the owning document: that is how a node finds its document
  // without a pointer in each of the million nodes of a large document.
  struct TArena {
    static constexpr size_t BlockSize = 256 * 1024;
    static constexpr size_t HeaderSize = 16;
    static constexpr size_t BigString = BlockSize / 8;
    TXMLDocument* Owner = nullptr;
    std::vector<void*> Blocks;
    std::vector<char*> Big;
    char* Cur = nullptr;
    char* End = nullptr;

    TArena() = default;
    TArena(const TArena&) = delete;
    TArena& operator=(const TArena&) = delete;
    ~TArena() {
      for (void* b : Blocks) std::free(b);
      for (char* b : Big) std::free(b);
    }
    void NewBlock() {
      void* b = std::aligned_alloc(BlockSize, BlockSize);
      if (!b) throw std::bad_alloc();
      Blocks.push_back(b);
      *static_cast<TXMLDocument**>(b) = Owner;
      Cur = static_cast<char*>(b) + HeaderSize;
      End = static_cast<char*>(b) + BlockSize;
    }
    void* Raw(size_t n, size_t align) {
      uintptr_t c = (reinterpret_cast<uintptr_t>(Cur) + (align - 1)) & ~uintptr_t(align - 1);
      if (!Cur || c + n > reinterpret_cast<uintptr_t>(End)) {
        NewBlock();
        c = reinterpret_cast<uintptr_t>(Cur);
      }
      Cur = reinterpret_cast<char*>(c + n);
      return reinterpret_cast<void*>(c);
    }
    template <class T, class... A>
    T* New(A... a) {
      static_assert(std::is_trivially_destructible_v<T>);
      return new (Raw(sizeof(T), alignof(T))) T(a...);
    }
    // A NUL-terminated copy.
    const char* Copy(std::string_view s) {
      char* p;
      if (s.size() >= BigString) {
        p = static_cast<char*>(std::malloc(s.size() + 1));
        if (!p) throw std::bad_alloc();
        Big.push_back(p);
      } else {
        p = static_cast<char*>(Raw(s.size() + 1, 1));
      }
      if (!s.empty()) std::memcpy(p, s.data(), s.size());
      p[s.size()] = 0;
      return p;
    }
  };

  static TNsDecl* XmlNs() {
    static TNsDecl* ns = [] {
      auto* d = new TNsDecl();
      d->Prefix = "xml";
      d->Href = XMLNamespaceURI;
      d->FWord = static_cast<uint32_t>(std::strlen(XMLNamespaceURI));
      return d;
    }();
    return ns;
  }

  static TElement* Elem(const TXMLNode* n) { return static_cast<TElement*>(const_cast<TXMLNode*>(n)); }
  static TAttr* Attr(const TXMLNode* n) { return static_cast<TAttr*>(const_cast<TXMLNode*>(n)); }
  static TText* Text(const TXMLNode* n) { return static_cast<TText*>(const_cast<TXMLNode*>(n)); }
  static TNamed* Named(const TXMLNode* n) { return static_cast<TNamed*>(const_cast<TXMLNode*>(n)); }
  static TNsDecl* Decl(const TXMLNode* n) { return static_cast<TNsDecl*>(const_cast<TXMLNode*>(n)); }
  static bool IsElem(const TXMLNode* n) { return n && n->FKind == ntElement; }
  static bool HasChildren(const TXMLNode* n) { return n->FKind == ntElement || n->FKind == ntDocument; }
  static TXMLNode* Parent(const TXMLNode* n) { return n->FParent; }
  static TXMLNode* Next(const TXMLNode* n) { return n->FNext; }
  static uint8_t Kind(const TXMLNode* n) { return n->FKind; }

  static TXMLDocument* Owner(const TXMLNode* n) {
    return *reinterpret_cast<TXMLDocument* const*>(reinterpret_cast<uintptr_t>(n) & ~uintptr_t(TArena::BlockSize - 1));
  }
  static TXMLDocument::TTree& Tree(const TXMLNode* n);

  static TXMLNode* FirstChildOf(const TXMLNode* n) { return HasChildren(n) ? Elem(n)->FirstChild : nullptr; }
  static TNsDecl* NsOf(const TXMLNode* n) {
    if (n->FKind == ntElement) return Elem(n)->Ns;
    if (n->FKind == ntAttribute) return Attr(n)->Ns;
    return nullptr;
  }
  static const char* NameOf(const TXMLNode* n) {
    switch (n->FKind) {
      case ntElement: return Elem(n)->Name;
      case ntAttribute: return Attr(n)->Name;
      case ntProcessingInstr:
      case ntEntityRef:
      case ntDocType: return Named(n)->Name;
      default: return nullptr;
    }
  }
  // Namespace declarations and attributes of an element.
  static TXMLNode* AttrChain(const TXMLNode* n) { return n->FKind == ntElement ? Elem(n)->Attrs : nullptr; }
  static TAttr* FirstAttr(const TXMLNode* n) {
    TXMLNode* a = AttrChain(n);
    while (a && a->FKind != ntAttribute) a = a->FNext;
    return Attr(a);
  }
  static TAttr* NextAttr(const TAttr* a) { return Attr(a->FNext); }
  static TNsDecl* FirstDecl(const TXMLNode* n) {
    TXMLNode* a = AttrChain(n);
    return a && a->FKind == nkNsDecl ? Decl(a) : nullptr;
  }
  static TNsDecl* NextDecl(const TNsDecl* d) {
    return d->FNext && d->FNext->FKind == nkNsDecl ? Decl(d->FNext) : nullptr;
  }
  static TXMLNode* PrevSibling(const TXMLNode* n) {
    if (!n->FParent || n->FKind == ntAttribute) return nullptr;
    TXMLNode* prev = nullptr;
    for (TXMLNode* c = FirstChildOf(n->FParent); c && c != n; c = c->FNext) prev = c;
    return prev;
  }

  // The element that provides namespace scope for a node.
  static const TXMLNode* ScopeElement(const TXMLNode* n) {
    while (n && n->FKind != ntElement) n = n->FParent;
    return n;
  }

  // Both the default namespace (nullptr), or the same prefix.
  static bool SamePrefix(const char* a, const char* b) {
    return b ? (a && a[0] == b[0] && std::strcmp(a, b) == 0) : !a;
  }
  // libxml2's xmlSearchNs: the declaration of `prefix` (nullptr: the default
  // namespace) in scope at `node`.
  static TNsDecl* SearchNs(const TXMLNode* node, const char* prefix) {
    if (!node) return nullptr;
    if (prefix && std::strcmp(prefix, "xml") == 0) return XmlNs();
    const TXMLNode* orig = node;
    for (; node; node = node->FParent) {
      if (node->FKind == ntEntityRef) return nullptr;
      if (node->FKind != ntElement) continue;
      for (TNsDecl* d = FirstDecl(node); d; d = NextDecl(d))
        if (d->Href && SamePrefix(d->Prefix, prefix)) return d;
      if (orig != node) {
        TNsDecl* d = Elem(node)->Ns;
        if (d && d->Href && SamePrefix(d->Prefix, prefix)) return d;
      }
    }
    return nullptr;
  }
  // libxml2's xmlNsInScope.
  static int NsInScope(const TXMLNode* node, const TXMLNode* ancestor, const char* prefix) {
    while (node && node != ancestor) {
      if (node->FKind == ntEntityRef) return -1;
      if (node->FKind == ntElement)
        for (TNsDecl* d = FirstDecl(node); d; d = NextDecl(d))
          if (prefix ? (d->Prefix && std::strcmp(d->Prefix, prefix) == 0) : !d->Prefix) return 0;
      node = node->FParent;
    }
    return node != ancestor ? -1 : 1;
  }
  // libxml2's xmlSearchNsByHref.
  static TNsDecl* SearchNsByHref(const TXMLNode* node, std::string_view href) {
    if (!node) return nullptr;
    if (href == XMLNamespaceURI) return XmlNs();
    const bool isAttr = node->FKind == ntAttribute;
    const TXMLNode* orig = node;
    for (; node; node = node->FParent) {
      if (node->FKind == ntEntityRef) return nullptr;
      if (node->FKind != ntElement) continue;
      for (TNsDecl* d = FirstDecl(node); d; d = NextDecl(d))
        if (d->Href && d->HrefView() == href && (!isAttr || d->Prefix) && NsInScope(orig, node, d->Prefix) == 1)
          return d;
      if (orig != node) {
        TNsDecl* d = Elem(node)->Ns;
        if (d && d->Href && d->HrefView() == href && (!isAttr || d->Prefix) && NsInScope(orig, node, d->Prefix) == 1)
          return d;
      }
    }
    return nullptr;
  }

  static TAttr* FindAttr(const TXMLNode* n, std::string_view qname) {
    if (!n || n->FKind != ntElement) return nullptr;
    TAttr* a = FirstAttr(n);
    if (!a) return nullptr;
    // The name as written: a prefix must match the attribute's, and no prefix
    // matches only an attribute without one.
    size_t colon = 0;
    while (colon < qname.size() && qname[colon] != ':') ++colon;
    if (colon == qname.size()) {
      // Unprefixed, the usual lookup: names mostly differ in their first letter.
      const char first = qname.empty() ? '\0' : qname[0];
      for (; a; a = NextAttr(a))
        if (a->Name[0] == first && Eq(a->Name, qname) && !(a->Ns && a->Ns->Prefix)) return a;
      return nullptr;
    }
    std::string_view p = qname.substr(0, colon), l = qname.substr(colon + 1);
    for (; a; a = NextAttr(a)) {
      if (!Eq(a->Name, l)) continue;
      const char* prefix = a->Ns ? a->Ns->Prefix : nullptr;
      if (p.empty() ? !prefix : (prefix && Eq(prefix, p))) return a;
    }
    return nullptr;
  }
  static TAttr* FindAttrNS(const TXMLNode* n, std::string_view ns, std::string_view local) {
    if (!n || n->FKind != ntElement) return nullptr;
    for (TAttr* a = FirstAttr(n); a; a = NextAttr(a))
      if (Eq(a->Name, local) && (a->Ns && a->Ns->Href ? a->Ns->HrefView() == ns : ns.empty())) return a;
    return nullptr;
  }
  // A namespace declaration on this element written as attribute `qname` ("xmlns" or "xmlns:p").
  static TNsDecl* FindNsDeclAttr(const TXMLNode* n, std::string_view qname) {
    if (!n || n->FKind != ntElement || qname.size() < 5 || qname.compare(0, 5, "xmlns") != 0 || !FirstDecl(n))
      return nullptr;
    auto [p, l] = SplitQName(qname);
    bool isDefault = p.empty() && l == "xmlns";
    if (!isDefault && p != "xmlns") return nullptr;
    for (TNsDecl* d = FirstDecl(n); d; d = NextDecl(d))
      if (isDefault ? d->Prefix == nullptr : Eq(d->Prefix, l)) return d;
    return nullptr;
  }

  static const char* Intern(const TXMLNode* n, std::string_view s);
  static TNsDecl* NewDecl(const TXMLNode* element, const char* prefix, std::string_view href, bool hasHref = true);
  static void SetDeclHref(TNsDecl* d, std::string_view href);
  static void SetAttrValue(TAttr* a, std::string_view v);
  static TText* NewText(const TXMLNode* owner, std::string_view text);
  static TAttr* NewAttr(TXMLNode* element, std::string_view local, TNsDecl* ns, std::string_view value);
  // Appends `c` to the children of `parent`, or links it before `before`.
  static void Link(TXMLNode* parent, TXMLNode* c, TXMLNode* before = nullptr) {
    TElement* p = Elem(parent);
    c->FParent = parent;
    if (before) {
      TXMLNode** at = &p->FirstChild;
      while (*at != before) at = &(*at)->FNext;
      c->FNext = before;
      *at = c;
      return;
    }
    TXMLNode** at = &p->FirstChild;
    while (*at) at = &(*at)->FNext;
    c->FNext = nullptr;
    *at = c;
  }
  static TXMLNode* LastChild(const TXMLNode* parent) {
    TXMLNode* last = nullptr;
    for (TXMLNode* c = FirstChildOf(parent); c; c = c->FNext) last = c;
    return last;
  }
  static void AppendAttrChain(TXMLNode* element, TXMLNode* a) {
    a->FParent = element;
    a->FNext = nullptr;
    TXMLNode** at = &Elem(element)->Attrs;
    while (*at) at = &(*at)->FNext;
    *at = a;
  }
  // A declaration goes after the element's other declarations.
  static void AppendDecl(TXMLNode* element, TNsDecl* d) {
    d->FParent = element;
    TXMLNode** at = &Elem(element)->Attrs;
    while (*at && (*at)->FKind == nkNsDecl) at = &(*at)->FNext;
    d->FNext = *at;
    *at = d;
  }
  // libxml2's xmlNewNs on an element: no declaration for the predefined xml
  // prefix, none for a prefix the element already declares.
  static TNsDecl* AddDecl(TXMLNode* element, const char* prefix, std::string_view href, bool hasHref = true) {
    if (prefix && std::strcmp(prefix, "xml") == 0 && hasHref && href == XMLNamespaceURI) return nullptr;
    for (TNsDecl* d = FirstDecl(element); d; d = NextDecl(d))
      if (prefix ? (d->Prefix && std::strcmp(d->Prefix, prefix) == 0) : !d->Prefix) return nullptr;
    TNsDecl* d = NewDecl(element, prefix, href, hasHref);
    AppendDecl(element, d);
    return d;
  }

  // libxml2's xmlGetLineNo.
  static long LineOf(const TXMLNode* n, int depth) {
    if (depth >= 5 || !n) return -1;
    long r = -1;
    const uint8_t k = n->FKind;
    if (k == ntText) return n->FWord;  // texts keep their full line
    if (k == ntElement || k == ntComment || k == ntProcessingInstr) {
      if (n->FWord == 65535) {
        if (k == ntElement && Elem(n)->FirstChild) r = LineOf(Elem(n)->FirstChild, depth + 1);
        else if (n->FNext) r = LineOf(n->FNext, depth + 1);
        else if (TXMLNode* prev = PrevSibling(n)) r = LineOf(prev, depth + 1);
      }
      if (r == -1 || r == 65535) r = n->FWord;
    } else if (TXMLNode* prev = PrevSibling(n);
               prev && (prev->FKind == ntElement || prev->FKind == ntText || prev->FKind == ntComment ||
                        prev->FKind == ntProcessingInstr)) {
      r = LineOf(prev, depth + 1);
    } else if (n->FParent && n->FParent->FKind == ntElement) {
      r = LineOf(n->FParent, depth + 1);
    }
    return r;
  }

  static void AppendContent(const TXMLNode* n, std::string& out);
  static void AppendEntityContent(const TXMLNode* ref, std::string& out);

  class TBuilder;
  static void Convert(TXMLDocument::TTree& t, xmlDocPtr doc);
  static TXMLNode* ConvertNode(TXMLDocument::TTree& t, TXMLNode* parent, xmlNodePtr n,
                               std::unordered_map<const xmlNs*, TNsDecl*>& nsMap);
  class TWriterTree;
};

using TNsDecl = TXMLTree::TNsDecl;
using TElement = TXMLTree::TElement;
using TAttr = TXMLTree::TAttr;
using TText = TXMLTree::TText;
using TNamed = TXMLTree::TNamed;

struct TXMLDocument::TTree {
  explicit TTree(TXMLDocument* owner) { Arena.Owner = owner; }
  TTree(const TTree&) = delete;
  TTree& operator=(const TTree&) = delete;
  ~TTree() {
    if (DtdDoc) xmlFreeDoc(DtdDoc);
    if (Dict) xmlDictFree(Dict);
  }

  TXMLTree::TArena Arena;
  // Names, prefixes and namespace URIs; the parser's own dictionary.
  xmlDictPtr Dict = nullptr;
  TElement* DocNode = nullptr;
  // The declarations of a DOCTYPE (its entities answer entity references).
  xmlDocPtr DtdDoc = nullptr;
  // What libxml2's writer takes from the document.
  bool HasVersion = false, HasEncoding = false;
  std::string Version, Encoding;
  int Standalone = -1;
  // Attribute values holding entity references, as text and reference parts
  // (true: an entity name), for writing them back.
  std::unordered_map<const TXMLNode*, std::vector<std::pair<bool, std::string>>> RawAttrs;

  void Init(xmlDictPtr dict) {
    Dict = dict ? dict : xmlDictCreate();
    if (!Dict) throw std::bad_alloc();
    if (dict) xmlDictReference(dict);
    DocNode = Arena.New<TElement>(static_cast<uint8_t>(ntDocument));
  }
  const char* Intern(std::string_view s) {
    const xmlChar* r = xmlDictLookup(Dict, X(s.data()), static_cast<int>(s.size()));
    if (!r) throw std::bad_alloc();
    return C(r);
  }
};

TXMLTree::TTree& TXMLTree::Tree(const TXMLNode* n) { return *Owner(n)->FTree; }

const char* TXMLTree::Intern(const TXMLNode* n, std::string_view s) { return Tree(n).Intern(s); }

TNsDecl* TXMLTree::NewDecl(const TXMLNode* element, const char* prefix, std::string_view href, bool hasHref) {
  TTree& t = Tree(element);
  TNsDecl* d = t.Arena.New<TNsDecl>();
  d->Prefix = prefix ? t.Intern(prefix) : nullptr;
  if (hasHref) {
    d->Href = t.Intern(href);
    d->FWord = static_cast<uint32_t>(href.size());
  }
  return d;
}

void TXMLTree::SetDeclHref(TNsDecl* d, std::string_view href) {
  d->Href = Tree(d->FParent).Intern(href);
  d->FWord = static_cast<uint32_t>(href.size());
}

void TXMLTree::SetAttrValue(TAttr* a, std::string_view v) {
  TTree& t = Tree(a);
  a->Value = t.Arena.Copy(v);
  a->FWord = static_cast<uint32_t>(v.size());
  if (!t.RawAttrs.empty()) t.RawAttrs.erase(a);
}

TText* TXMLTree::NewText(const TXMLNode* owner, std::string_view text) {
  TTree& t = Tree(owner);
  TText* n = t.Arena.New<TText>(static_cast<uint8_t>(ntText));
  n->Data = t.Arena.Copy(text);
  n->Len = static_cast<uint32_t>(text.size());
  return n;
}

// The text of a node as libxml2's xmlNodeGetContent gives it.
void TXMLTree::AppendContent(const TXMLNode* n, std::string& out) {
  switch (n->FKind) {
    case ntAttribute: out += Attr(n)->ValueView(); return;
    case ntText:
    case ntComment:
    case ntProcessingInstr: out += Text(n)->View(); return;
    case ntEntityRef: AppendEntityContent(n, out); return;
    case ntElement:
    case ntDocument: {
      // Texts of all descendants, in document order.
      const TXMLNode* c = Elem(n)->FirstChild;
      while (c) {
        if (c->FKind == ntText) out += Text(c)->View();
        else if (c->FKind == ntEntityRef) AppendEntityContent(c, out);
        if (c->FKind == ntElement && Elem(c)->FirstChild) {
          c = Elem(c)->FirstChild;
          continue;
        }
        while (c && c != n && !c->FNext) c = c->FParent;
        if (!c || c == n) break;
        c = c->FNext;
      }
      return;
    }
    default: return;
  }
}

void TXMLTree::AppendEntityContent(const TXMLNode* ref, std::string& out) {
  TTree& t = Tree(ref);
  if (!t.DtdDoc) return;
  xmlEntityPtr ent = xmlGetDocEntity(t.DtdDoc, X(Named(ref)->Name));
  if (!ent) return;
  for (xmlNodePtr c = ent->children; c; c = c->next) out += Take(xmlNodeGetContent(c));
}

// ---------------------------------------------------------------------------
// TXMLNode

using T = TXMLTree;

TXMLDocument* TXMLNode::OwnerDocument() const { return T::Owner(this); }
uint32_t TXMLNode::AddRef() { return OwnerDocument()->AddRef(); }
uint32_t TXMLNode::Release() { return OwnerDocument()->Release(); }

TNodeType TXMLNode::NodeType() const { return static_cast<TNodeType>(FKind); }

std::string TXMLNode::NodeName() const {
  switch (FKind) {
    case ntElement:
    case ntAttribute: {
      TNsDecl* ns = T::NsOf(this);
      if (ns && ns->Prefix) return std::string(ns->Prefix) + ":" + T::NameOf(this);
      return Str(T::NameOf(this));
    }
    case ntText: return "#text";
    case ntCData: return "#cdata-section";
    case ntComment: return "#comment";
    case ntDocument: return "#document";
    case ntDocFragment: return "#document-fragment";
    default: return Str(T::NameOf(this));
  }
}

std::string TXMLNode::LocalName() const {
  if (FKind == ntElement || FKind == ntAttribute) return std::string(LocalNameView());
  return NodeName();
}

std::string TXMLNode::Prefix() const {
  if (FKind != ntElement && FKind != ntAttribute) return {};
  if (TNsDecl* ns = T::NsOf(this)) return Str(ns->Prefix);
  // An undeclared prefix stays part of the name.
  if (const char* name = T::NameOf(this))
    if (const char* c = std::strchr(name, ':')) return std::string(name, c);
  return {};
}

std::string TXMLNode::NamespaceURI() const { return std::string(NamespaceURIView()); }

std::string_view TXMLNode::LocalNameView() const {
  if (FKind != ntElement && FKind != ntAttribute) return {};
  const char* name = T::NameOf(this);
  if (!name) return {};
  std::string_view n = name;
  if (!T::NsOf(this)) {
    size_t c = n.find(':');
    if (c != std::string_view::npos) n.remove_prefix(c + 1);
  }
  return n;
}

std::string_view TXMLNode::NamespaceURIView() const {
  if (FKind != ntElement && FKind != ntAttribute) return {};
  TNsDecl* ns = T::NsOf(this);
  return ns ? ns->HrefView() : std::string_view();
}

std::string TXMLNode::Text() const {
  if (FKind == ntAttribute) return std::string(T::Attr(this)->ValueView());
  if (FKind == ntText || FKind == ntComment) return std::string(T::Text(this)->View());
  std::string r;
  T::AppendContent(this, r);
  return r;
}

void TXMLNode::SetText(std::string_view text) {
  switch (FKind) {
    case ntElement: {
      // Replace the children by one text node; the text is taken literally.
      T::Elem(this)->FirstChild = nullptr;
      T::Link(this, T::NewText(this, text));
      return;
    }
    case ntAttribute: T::SetAttrValue(T::Attr(this), text); return;
    case ntText:
    case ntComment:
    case ntProcessingInstr: {
      TText* t = T::Text(this);
      t->Data = T::Tree(this).Arena.Copy(text);
      t->Len = static_cast<uint32_t>(text.size());
      FFlags |= nfHasData;
      return;
    }
    default: return;  // an entity reference reads its entity whatever is set
  }
}

int TXMLNode::Line() const {
  if (FKind == ntAttribute) return FParent ? static_cast<int>(T::LineOf(FParent, 0)) : 0;
  long l = T::LineOf(this, 0);
  return l < 0 ? 0 : static_cast<int>(l);
}

TXMLNode* TXMLNode::ParentNode() const {
  if (!FParent || FParent->FKind == ntDocument) return nullptr;
  return FParent;
}

TXMLNodeList TXMLNode::ChildNodes() const {
  TXMLNodeList r;
  for (TXMLNode* c = T::FirstChildOf(this); c; c = c->FNext) r.push_back(c);
  return r;
}

TXMLNodeList TXMLNode::ChildElements() const {
  TXMLNodeList r;
  for (TXMLNode* c = T::FirstChildOf(this); c; c = c->FNext)
    if (c->FKind == ntElement) r.push_back(c);
  return r;
}

bool TXMLNode::HasChildNodes() const {
  // libxml2 hangs a declared entity under its references.
  if (FKind == ntEntityRef) {
    auto& t = T::Tree(this);
    return t.DtdDoc && xmlGetDocEntity(t.DtdDoc, X(T::Named(this)->Name));
  }
  return T::FirstChildOf(this) != nullptr;
}

namespace {
bool InNs(const TXMLNode* c, std::string_view ns) { return ns.empty() || c->NamespaceURIView() == ns; }
}  // namespace

TXMLNodeList TXMLNode::ChildElementsNamed(std::string_view localName, std::string_view ns) const {
  TXMLNodeList r;
  for (TXMLNode* c = T::FirstChildOf(this); c; c = c->FNext)
    if (c->FKind == ntElement && Eq(T::Elem(c)->Name, localName) && InNs(c, ns)) r.push_back(c);
  return r;
}

TXMLNode* TXMLNode::FindChildElement(std::string_view localName, std::string_view ns) const {
  for (TXMLNode* c = T::FirstChildOf(this); c; c = c->FNext)
    if (c->FKind == ntElement && Eq(T::Elem(c)->Name, localName) && InNs(c, ns)) return c;
  return nullptr;
}

TXMLNode* TXMLNode::FirstChild() const { return T::FirstChildOf(this); }
TXMLNode* TXMLNode::NextSibling() const { return FKind == ntAttribute ? nullptr : FNext; }
TXMLNode* TXMLNode::FirstChildElement() const {
  TXMLNode* c = T::FirstChildOf(this);
  while (c && c->FKind != ntElement) c = c->FNext;
  return c;
}

bool TXMLNode::HasAttribute(std::string_view name) const {
  return T::FindAttr(this, name) || T::FindNsDeclAttr(this, name);
}
bool TXMLNode::HasAttributeNS(std::string_view ns, std::string_view localName) const {
  if (ns == XMLNSNamespaceURI)
    return T::FindNsDeclAttr(this, localName == "xmlns" ? "xmlns" : "xmlns:" + std::string(localName));
  return T::FindAttrNS(this, ns, localName) != nullptr;
}
bool TXMLNode::TryGetAttribute(std::string_view name, std::string_view& value) const {
  if (TAttr* a = T::FindAttr(this, name)) {
    value = a->ValueView();
    return true;
  }
  if (TNsDecl* d = T::FindNsDeclAttr(this, name)) {
    value = d->HrefView();
    return true;
  }
  value = {};
  return false;
}
std::string_view TXMLNode::GetAttributeView(std::string_view name) const {
  std::string_view v;
  TryGetAttribute(name, v);
  return v;
}
std::string TXMLNode::GetAttribute(std::string_view name) const { return std::string(GetAttributeView(name)); }
std::string TXMLNode::GetAttributeNS(std::string_view ns, std::string_view localName) const {
  if (ns == XMLNSNamespaceURI) {
    TNsDecl* d = T::FindNsDeclAttr(this, localName == "xmlns" ? "xmlns" : "xmlns:" + std::string(localName));
    return d ? std::string(d->HrefView()) : std::string();
  }
  TAttr* a = T::FindAttrNS(this, ns, localName);
  return a ? std::string(a->ValueView()) : std::string();
}
TXMLNodeList TXMLNode::AttributeNodes() const {
  TXMLNodeList r;
  for (TAttr* a = T::FirstAttr(this); a; a = T::NextAttr(a)) r.push_back(a);
  return r;
}

TAttr* TXMLTree::NewAttr(TXMLNode* element, std::string_view local, TNsDecl* ns, std::string_view value) {
  TTree& t = Tree(element);
  TAttr* a = t.Arena.New<TAttr>();
  a->Name = t.Intern(local);
  a->Ns = ns;
  a->Value = t.Arena.Copy(value);
  a->FWord = static_cast<uint32_t>(value.size());
  AppendAttrChain(element, a);
  return a;
}

void TXMLNode::SetAttribute(std::string_view name, std::string_view value) {
  if (FKind != ntElement) throw rtl::EInvalidOperation("SetAttribute on a node that is not an element");
  if (TAttr* a = T::FindAttr(this, name)) {
    T::SetAttrValue(a, value);
    return;
  }
  if (TNsDecl* d = T::FindNsDeclAttr(this, name)) {
    T::SetDeclHref(d, value);
    return;
  }
  auto [p, l] = SplitQName(name);
  if (p == "xmlns" || (p.empty() && l == "xmlns")) {
    DeclareNamespace(p.empty() ? std::string_view() : l, value);
    return;
  }
  TNsDecl* ns = nullptr;
  if (!p.empty()) {
    std::string pre(p);
    ns = T::SearchNs(this, pre.c_str());
    if (!ns) throw rtl::EInvalidOperation("Namespace prefix \"" + pre + "\" is not declared");
  }
  T::NewAttr(this, l, ns, value);
}

void TXMLNode::SetAttributeNS(std::string_view ns, std::string_view qualifiedName, std::string_view value) {
  if (FKind != ntElement) throw rtl::EInvalidOperation("SetAttributeNS on a node that is not an element");
  auto [p, l] = SplitQName(qualifiedName);
  if (TAttr* a = T::FindAttrNS(this, ns, l)) {
    T::SetAttrValue(a, value);
    return;
  }
  TNsDecl* nsp = nullptr;
  if (!ns.empty()) {
    nsp = T::SearchNsByHref(this, ns);
    // An attribute needs a prefixed binding; the default namespace does not apply to it.
    if (nsp && !nsp->Prefix) nsp = nullptr;
    if (!nsp) {
      std::string pre = p.empty() ? std::string("ns1") : std::string(p);
      nsp = T::AddDecl(this, pre.c_str(), ns);
      if (!nsp) throw rtl::EInvalidOperation("Cannot declare prefix \"" + pre + "\"");
    }
  }
  T::NewAttr(this, l, nsp, value);
}

std::string TXMLNode::FindNamespaceURI(std::string_view prefix, bool* found) const {
  const TXMLNode* scope = T::ScopeElement(this);
  TNsDecl* ns = nullptr;
  if (scope) {
    if (prefix.empty()) {
      ns = T::SearchNs(scope, nullptr);
    } else {
      std::string p(prefix);
      ns = T::SearchNs(scope, p.c_str());
    }
  }
  if (found) *found = ns != nullptr;
  return ns ? std::string(ns->HrefView()) : std::string();
}

std::vector<TXMLNamespaceDecl> TXMLNode::NamespaceDeclarations() const {
  std::vector<TXMLNamespaceDecl> r;
  for (TNsDecl* d = T::FirstDecl(this); d; d = T::NextDecl(d))
    r.emplace_back(Str(d->Prefix), std::string(d->HrefView()));
  return r;
}

std::vector<TXMLNamespaceDecl> TXMLNode::NamespacesInScope() const {
  std::vector<TXMLNamespaceDecl> r;
  for (const TXMLNode* e = T::ScopeElement(this); e && e->FKind == ntElement; e = e->FParent) {
    for (TNsDecl* d = T::FirstDecl(e); d; d = T::NextDecl(d)) {
      std::string p = Str(d->Prefix);
      bool seen = false;
      for (auto& x : r)
        if (x.first == p) seen = true;
      if (!seen) r.emplace_back(std::move(p), std::string(d->HrefView()));
    }
  }
  return r;
}

void TXMLNode::DeclareNamespace(std::string_view prefix, std::string_view ns) {
  if (FKind != ntElement) throw rtl::EInvalidOperation("DeclareNamespace on a node that is not an element");
  for (TNsDecl* d = T::FirstDecl(this); d; d = T::NextDecl(d)) {
    if (prefix.empty() ? d->Prefix == nullptr : Eq(d->Prefix, prefix)) {
      T::SetDeclHref(d, ns);
      return;
    }
  }
  std::string pre(prefix);
  T::AddDecl(this, pre.empty() ? nullptr : pre.c_str(), ns);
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
  if (!child || child->FParent != this || child->FKind == ntAttribute || child->FKind == nkNsDecl)
    throw rtl::EInvalidOperation("RemoveChild: not a child of this node");
  for (TXMLNode** at = &T::Elem(this)->FirstChild; *at; at = &(*at)->FNext)
    if (*at == child) {
      *at = child->FNext;
      break;
    }
  child->FParent = nullptr;
  child->FNext = nullptr;
}

TXMLNode* TXMLNode::InsertChild(std::string_view qualifiedName, std::string_view ns, TXMLNode* before) {
  if (FKind != ntElement) throw rtl::EInvalidOperation("InsertChild on a node that is not an element");
  if (before && (before->FParent != this || before->FKind == ntAttribute))
    throw rtl::EInvalidOperation("InsertChild: not a child of this node");
  auto [p, l] = SplitQName(qualifiedName);
  std::string pre(p);
  auto& t = T::Tree(this);
  TElement* c = t.Arena.New<TElement>();
  c->Name = t.Intern(l);
  T::Link(this, c, before);
  if (!ns.empty()) {
    TNsDecl* found = T::SearchNs(this, pre.empty() ? nullptr : pre.c_str());
    if (found && found->HrefView() == ns) c->Ns = found;
    else c->Ns = T::AddDecl(c, pre.empty() ? nullptr : pre.c_str(), ns);
  } else {
    // Keep a no-namespace child out of an inherited default namespace.
    TNsDecl* def = T::SearchNs(this, nullptr);
    if (def && def->Href && def->FWord > 0) T::AddDecl(c, nullptr, "");
  }
  return c;
}

TXMLNode* TXMLNode::AddText(std::string_view text) {
  // As libxml2's xmlAddChild: text joins a text node it lands on or after.
  if (FKind == ntText) {
    TText* t = T::Text(this);
    std::string joined(t->View());
    joined += text;
    SetText(joined);
    return this;
  }
  if (FKind == ntAttribute) {
    std::string joined(T::Attr(this)->ValueView());
    joined += text;
    T::SetAttrValue(T::Attr(this), joined);
    return this;
  }
  if (!T::HasChildren(this)) return nullptr;
  TXMLNode* last = T::LastChild(this);
  if (last && last->FKind == ntText) return last->AddText(text);
  TText* tn = T::NewText(this, text);
  T::Link(this, tn);
  return tn;
}

// ---------------------------------------------------------------------------
// Building the tree from the parser's SAX callbacks

// Builds the tree as libxml2's own SAX2 tree builder would, node for node,
// with the same names, namespace bindings, lines and text. What that builder
// does for DOCTYPE documents (entity references, defaulted attributes) is
// left to it: a DOCTYPE stops this parse and the document is read again by
// the tree parse (see Parse below).
class TXMLTree::TBuilder {
public:
  TBuilder(xmlParserCtxtPtr ctxt, TTree& tree) : FCtxt(ctxt), FTree(tree) {
    FOpen.push_back(tree.DocNode);
    FLast.push_back(nullptr);
    FScopeMark.push_back(0);
  }
  bool NeedTreeParse = false;

  static void Install(xmlSAXHandler* sax) {
    sax->startElementNs = StartElement;
    sax->endElementNs = EndElement;
    sax->characters = Characters;
    // The same handler for both: the parser then never calls blank text ignorable.
    sax->ignorableWhitespace = Characters;
    sax->comment = Comment;
    sax->processingInstruction = ProcessingInstruction;
    sax->reference = Reference;
    sax->internalSubset = InternalSubset;
  }

private:
  static TBuilder* Of(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* b = static_cast<TBuilder*>(ctxt->_private);
    // Callbacks for anything but the document itself (entity content) mean
    // the document needs the tree parse.
    if (b->FCtxt != ctxt) {
      b->NeedTreeParse = true;
      xmlStopParser(ctxt);
      return nullptr;
    }
    return b->NeedTreeParse ? nullptr : b;
  }

  void Flush() {
    if (!FPending) return;
    if (FGrown) {
      FPending->Data = FTree.Arena.Copy(FPendingText);
      FPending->Len = static_cast<uint32_t>(FPendingText.size());
      FPendingText.clear();
      FGrown = false;
    }
    FPending = nullptr;
  }
  void Append(TXMLNode* n) {
    TXMLNode* parent = FOpen.back();
    n->FParent = parent;
    TXMLNode*& last = FLast.back();
    if (last) last->FNext = n;
    else Elem(parent)->FirstChild = n;
    last = n;
  }
  // The innermost declaration of `prefix` (a dictionary string, so compared by address).
  TNsDecl* InScope(const xmlChar* prefix, size_t upTo) const {
    for (size_t i = upTo; i-- > 0;)
      if (FScope[i]->Prefix == C(prefix) && FScope[i]->Href) return FScope[i];
    return nullptr;
  }

  static void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI,
                           int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                           const xmlChar** attributes) {
    TBuilder* b = Of(ctx);
    if (!b) return;
    xmlParserCtxtPtr ctxt = b->FCtxt;
    TTree& t = b->FTree;
    b->Flush();
    TElement* e = t.Arena.New<TElement>();
    e->FWord = NodeLine(ctxt->input ? ctxt->input->line : 0);
    const xmlChar* name = localname;
    if (prefix && !URI)
      if (const xmlChar* full = xmlDictQLookup(ctxt->dict, prefix, localname)) name = full;
    e->Name = C(name);
    b->Append(e);

    const size_t outer = b->FScope.size();
    TXMLNode** link = &e->Attrs;
    for (int i = 0; i < nbNamespaces; ++i) {
      const xmlChar* pref = namespaces[2 * i];
      const xmlChar* uri = namespaces[2 * i + 1];
      if (pref && xmlStrEqual(pref, X("xml")) && xmlStrEqual(uri, X(XMLNamespaceURI))) continue;
      TNsDecl* d = t.Arena.New<TNsDecl>();
      d->Prefix = C(pref);
      if (uri) {
        d->Href = C(uri);
        d->FWord = static_cast<uint32_t>(std::strlen(C(uri)));
      }
      d->FParent = e;
      *link = d;
      link = &d->FNext;
      if (URI && prefix == pref) e->Ns = d;
      b->FScope.push_back(d);
    }
    if (URI && !e->Ns) {
      if (prefix && xmlStrEqual(prefix, X("xml"))) e->Ns = XmlNs();
      else e->Ns = b->InScope(prefix, outer);
      // libxml2 would make up a declaration here; leave that to it.
      if (!e->Ns) b->NeedTreeParse = true;
    }

    // Defaulted attributes stay out, as the tree builder leaves them out.
    if (nbDefaulted != 0 && (ctxt->loadsubset & XML_COMPLETE_ATTRS) == 0) nbAttributes -= nbDefaulted;
    for (int j = 0; j < nbAttributes * 5; j += 5) {
      const xmlChar* lname = attributes[j];
      const xmlChar* apre = attributes[j + 1];
      const xmlChar* auri = attributes[j + 2];
      const char* value = C(attributes[j + 3]);
      const char* end = C(attributes[j + 4]);
      if (apre && !auri) {
        if (const xmlChar* full = xmlDictQLookup(ctxt->dict, apre, lname)) {
          lname = full;
          apre = nullptr;
        }
      }
      TAttr* a = t.Arena.New<TAttr>();
      a->Name = C(lname);
      if (apre) a->Ns = xmlStrEqual(apre, X("xml")) ? XmlNs() : b->InScope(apre, b->FScope.size());
      // A value the parser copied ends with a NUL and still holds its
      // references; one read in place ends at its quote.
      if (*end != 0) {
        a->Value = t.Arena.Copy(std::string_view(value, static_cast<size_t>(end - value)));
        a->FWord = static_cast<uint32_t>(end - value);
      } else if (DecodeAttrValue(value, end, b->FScratch)) {
        a->Value = t.Arena.Copy(b->FScratch);
        a->FWord = static_cast<uint32_t>(b->FScratch.size());
      } else {
        b->NeedTreeParse = true;
      }
      a->FParent = e;
      *link = a;
      link = &a->FNext;
    }

    b->FOpen.push_back(e);
    b->FLast.push_back(nullptr);
    b->FScopeMark.push_back(outer);
    if (b->NeedTreeParse) xmlStopParser(ctxt);
  }

  static void EndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    TBuilder* b = Of(ctx);
    if (!b || b->FOpen.size() <= 1) return;
    b->Flush();
    b->FOpen.pop_back();
    b->FLast.pop_back();
    b->FScope.resize(b->FScopeMark.back());
    b->FScopeMark.pop_back();
  }

  static void Characters(void* ctx, const xmlChar* ch, int len) {
    TBuilder* b = Of(ctx);
    if (!b || b->FOpen.size() <= 1 || len < 0) return;
    std::string_view s(C(ch), static_cast<size_t>(len));
    // Adjacent character runs make one text node, as in the tree builder.
    if (b->FPending && b->FLast.back() == b->FPending) {
      if (!b->FGrown) {
        b->FPendingText.assign(b->FPending->View());
        b->FGrown = true;
      }
      b->FPendingText += s;
      return;
    }
    b->Flush();
    TText* n = b->FTree.Arena.New<TText>(static_cast<uint8_t>(ntText));
    n->FWord = TextLine(b->FCtxt->input ? b->FCtxt->input->line : 0);
    n->Data = IsIndent(s) ? IndentText : b->FTree.Arena.Copy(s);
    n->Len = static_cast<uint32_t>(s.size());
    b->Append(n);
    b->FPending = n;
  }

  static void Comment(void* ctx, const xmlChar* value) {
    TBuilder* b = Of(ctx);
    if (!b) return;
    b->Flush();
    TText* n = b->FTree.Arena.New<TText>(static_cast<uint8_t>(ntComment));
    n->FWord = NodeLine(b->FCtxt->input ? b->FCtxt->input->line : 0);
    std::string_view v = value ? C(value) : "";
    n->Data = b->FTree.Arena.Copy(v);
    n->Len = static_cast<uint32_t>(v.size());
    b->Append(n);
  }

  static void ProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    TBuilder* b = Of(ctx);
    if (!b) return;
    b->Flush();
    TNamed* n = b->FTree.Arena.New<TNamed>(static_cast<uint8_t>(ntProcessingInstr));
    n->FWord = NodeLine(b->FCtxt->input ? b->FCtxt->input->line : 0);
    n->Name = b->FTree.Intern(C(target));
    if (data) {
      std::string_view v = C(data);
      n->Data = b->FTree.Arena.Copy(v);
      n->Len = static_cast<uint32_t>(v.size());
      n->FFlags |= nfHasData;
    }
    b->Append(n);
  }

  static void Reference(void* ctx, const xmlChar*) {
    if (TBuilder* b = Of(ctx)) {
      b->NeedTreeParse = true;
      xmlStopParser(b->FCtxt);
    }
  }

  static void InternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    if (TBuilder* b = Of(ctx)) {
      b->NeedTreeParse = true;
      xmlStopParser(b->FCtxt);
    }
  }

  xmlParserCtxtPtr FCtxt;
  TTree& FTree;
  std::vector<TXMLNode*> FOpen;  // open elements; the document node first
  std::vector<TXMLNode*> FLast;  // the last child of each
  std::vector<TNsDecl*> FScope;  // declarations in scope, innermost last
  std::vector<size_t> FScopeMark;
  TText* FPending = nullptr;  // the text node that more characters would join
  bool FGrown = false;
  std::string FPendingText, FScratch;
};

// ---------------------------------------------------------------------------
// Taking over a tree built by libxml2

TXMLNode* TXMLTree::ConvertNode(TTree& t, TXMLNode* parent, xmlNodePtr n,
                                std::unordered_map<const xmlNs*, TNsDecl*>& nsMap) {
  auto mapNs = [&](xmlNsPtr ns) -> TNsDecl* {
    if (!ns) return nullptr;
    auto it = nsMap.find(ns);
    if (it != nsMap.end()) return it->second;
    if (ns->prefix && xmlStrEqual(ns->prefix, X("xml"))) return XmlNs();
    // A binding declared nowhere in the tree: keep it, unattached.
    TNsDecl* d = t.Arena.New<TNsDecl>();
    d->Prefix = ns->prefix ? t.Intern(C(ns->prefix)) : nullptr;
    if (ns->href) {
      d->Href = t.Intern(C(ns->href));
      d->FWord = static_cast<uint32_t>(std::strlen(C(ns->href)));
    }
    nsMap[ns] = d;
    return d;
  };
  auto textOf = [&](TText* tn, const xmlChar* s) {
    std::string_view v = s ? C(s) : "";
    tn->Data = t.Arena.Copy(v);
    tn->Len = static_cast<uint32_t>(v.size());
  };
  TXMLNode* r = nullptr;
  switch (n->type) {
    case XML_ELEMENT_NODE: {
      TElement* e = t.Arena.New<TElement>();
      e->FWord = n->line;
      e->Name = t.Intern(C(n->name));
      e->FParent = parent;
      TXMLNode** link = &e->Attrs;
      for (xmlNsPtr d = n->nsDef; d; d = d->next) {
        TNsDecl* nd = t.Arena.New<TNsDecl>();
        nd->Prefix = d->prefix ? t.Intern(C(d->prefix)) : nullptr;
        if (d->href) {
          nd->Href = t.Intern(C(d->href));
          nd->FWord = static_cast<uint32_t>(std::strlen(C(d->href)));
        }
        nd->FParent = e;
        nsMap[d] = nd;
        *link = nd;
        link = &nd->FNext;
      }
      e->Ns = mapNs(n->ns);
      for (xmlAttrPtr a = n->properties; a; a = a->next) {
        TAttr* na = t.Arena.New<TAttr>();
        na->Name = t.Intern(C(a->name));
        na->Ns = mapNs(a->ns);
        na->FParent = e;
        std::string v;
        if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE) {
          v = Str(a->children->content);
        } else {
          v = Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
          if (a->children) {
            auto& parts = t.RawAttrs[na];
            for (xmlNodePtr c = a->children; c; c = c->next) {
              if (c->type == XML_ENTITY_REF_NODE) parts.emplace_back(true, Str(c->name));
              else parts.emplace_back(false, Take(xmlNodeGetContent(c)));
            }
          }
        }
        na->Value = t.Arena.Copy(v);
        na->FWord = static_cast<uint32_t>(v.size());
        *link = na;
        link = &na->FNext;
      }
      TXMLNode** child = &e->FirstChild;
      for (xmlNodePtr c = n->children; c; c = c->next)
        if (TXMLNode* cn = ConvertNode(t, e, c, nsMap)) {
          *child = cn;
          child = &cn->FNext;
        }
      return e;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: {
      TText* tn = t.Arena.New<TText>(static_cast<uint8_t>(ntText));
      tn->FWord = n->line == 65535 && n->psvi ? static_cast<uint32_t>(reinterpret_cast<ptrdiff_t>(n->psvi)) : n->line;
      textOf(tn, n->content);
      r = tn;
      break;
    }
    case XML_COMMENT_NODE: {
      TText* tn = t.Arena.New<TText>(static_cast<uint8_t>(ntComment));
      tn->FWord = n->line;
      textOf(tn, n->content);
      r = tn;
      break;
    }
    case XML_PI_NODE: {
      TNamed* pn = t.Arena.New<TNamed>(static_cast<uint8_t>(ntProcessingInstr));
      pn->FWord = n->line;
      pn->Name = t.Intern(C(n->name));
      if (n->content) {
        textOf(pn, n->content);
        pn->FFlags |= nfHasData;
      }
      r = pn;
      break;
    }
    case XML_ENTITY_REF_NODE: {
      TNamed* rn = t.Arena.New<TNamed>(static_cast<uint8_t>(ntEntityRef));
      rn->Name = t.Intern(C(n->name));
      r = rn;
      break;
    }
    case XML_DTD_NODE: {
      TNamed* dn = t.Arena.New<TNamed>(static_cast<uint8_t>(ntDocType));
      dn->Name = n->name ? t.Intern(C(n->name)) : nullptr;
      r = dn;
      break;
    }
    default: return nullptr;
  }
  r->FParent = parent;
  return r;
}

void TXMLTree::Convert(TTree& t, xmlDocPtr doc) {
  t.Init(doc->dict);
  t.HasVersion = doc->version != nullptr;
  t.Version = Str(doc->version);
  t.HasEncoding = doc->encoding != nullptr;
  t.Encoding = Str(doc->encoding);
  t.Standalone = doc->standalone;
  std::unordered_map<const xmlNs*, TNsDecl*> nsMap;
  TXMLNode** child = &t.DocNode->FirstChild;
  for (xmlNodePtr c = doc->children; c; c = c->next)
    if (TXMLNode* cn = ConvertNode(t, t.DocNode, c, nsMap)) {
      *child = cn;
      child = &cn->FNext;
    }
}

// ---------------------------------------------------------------------------
// Writing: the tree is rebuilt as a libxml2 tree, node for node, and libxml2
// writes it, so the text is byte for byte what it writes for such a tree.

class TXMLTree::TWriterTree {
public:
  explicit TWriterTree(const TTree& t) : FTree(t) {
    FDoc = xmlNewDoc(t.HasVersion ? X(t.Version.c_str()) : nullptr);
    if (!FDoc) throw std::bad_alloc();
    if (t.HasEncoding) FDoc->encoding = xmlStrdup(X(t.Encoding.c_str()));
    FDoc->standalone = t.Standalone;
    if (t.DtdDoc && t.DtdDoc->intSubset) {
      FDtd = xmlCopyDtd(t.DtdDoc->intSubset);
      if (FDtd) {
        FDoc->intSubset = FDtd;
        xmlSetTreeDoc(reinterpret_cast<xmlNodePtr>(FDtd), FDoc);
        FDtd->parent = FDoc;
      }
    }
  }
  ~TWriterTree() {
    // A DTD copy that never got linked is not freed with the document.
    if (FDtd && !FDtdLinked) {
      FDoc->intSubset = nullptr;
      xmlFreeDtd(FDtd);
    }
    xmlFreeDoc(FDoc);
    for (xmlNsPtr ns : FDetached) xmlFreeNs(ns);
  }
  TWriterTree(const TWriterTree&) = delete;
  TWriterTree& operator=(const TWriterTree&) = delete;

  // Builds the whole document; returns the libxml2 node made for `want`.
  xmlNodePtr Build(const TXMLNode* want = nullptr) {
    FWant = want;
    for (TXMLNode* c = FTree.DocNode->FirstChild; c; c = c->FNext)
      if (xmlNodePtr n = Make(c)) Link(reinterpret_cast<xmlNodePtr>(FDoc), n);
    return FFound;
  }
  xmlDocPtr Doc() const { return FDoc; }

private:
  void Link(xmlNodePtr parent, xmlNodePtr c) {
    c->parent = parent;
    c->doc = FDoc;
    c->next = nullptr;
    c->prev = parent->last;
    if (parent->last) parent->last->next = c;
    else parent->children = c;
    parent->last = c;
  }
  xmlNsPtr MapNs(const TNsDecl* d, xmlNodePtr at) {
    if (!d) return nullptr;
    if (d == XmlNs()) return xmlSearchNs(FDoc, at, X("xml"));
    auto it = FNs.find(d);
    if (it != FNs.end()) return it->second;
    xmlNsPtr ns = xmlNewNs(nullptr, d->Href ? X(d->Href) : nullptr, d->Prefix ? X(d->Prefix) : nullptr);
    if (ns) FDetached.push_back(ns);
    FNs[d] = ns;
    return ns;
  }
  xmlNodePtr Make(const TXMLNode* n) {
    xmlNodePtr r = nullptr;
    switch (n->FKind) {
      case ntElement: {
        const TElement* e = Elem(n);
        r = xmlNewDocNode(FDoc, nullptr, X(e->Name), nullptr);
        for (TNsDecl* d = FirstDecl(e); d; d = NextDecl(d))
          if (xmlNsPtr ns = xmlNewNs(r, d->Href ? X(d->Href) : nullptr, d->Prefix ? X(d->Prefix) : nullptr))
            FNs[d] = ns;
        r->ns = MapNs(e->Ns, r);
        for (TAttr* a = FirstAttr(e); a; a = NextAttr(a)) {
          xmlAttrPtr xa = xmlNewNsProp(r, MapNs(a->Ns, r), X(a->Name), X(a->Value));
          auto raw = FTree.RawAttrs.find(a);
          if (xa && raw != FTree.RawAttrs.end()) {
            xmlFreeNodeList(xa->children);
            xa->children = xa->last = nullptr;
            for (auto& [isRef, s] : raw->second) {
              xmlNodePtr part = isRef ? xmlNewReference(FDoc, X(s.c_str())) : xmlNewDocText(FDoc, X(s.c_str()));
              if (part) Link(reinterpret_cast<xmlNodePtr>(xa), part);
            }
          }
          if (xa && a == FWant) FFound = reinterpret_cast<xmlNodePtr>(xa);
        }
        for (TXMLNode* c = e->FirstChild; c; c = c->FNext)
          if (xmlNodePtr cn = Make(c)) Link(r, cn);
        break;
      }
      case ntText: r = xmlNewDocTextLen(FDoc, X(Text(n)->Data), static_cast<int>(Text(n)->Len)); break;
      case ntComment: r = xmlNewDocComment(FDoc, X(Text(n)->Data)); break;
      case ntProcessingInstr:
        r = xmlNewDocPI(FDoc, X(Named(n)->Name), (n->FFlags & nfHasData) ? X(Text(n)->Data) : nullptr);
        break;
      case ntEntityRef: r = xmlNewReference(FDoc, X(Named(n)->Name)); break;
      case ntDocType:
        if (FDtd && !FDtdLinked) {
          r = reinterpret_cast<xmlNodePtr>(FDtd);
          FDtdLinked = true;
        }
        break;
      default: break;
    }
    if (!r && n->FKind != ntDocType) throw std::bad_alloc();
    if (n == FWant) FFound = r;
    return r;
  }

  const TTree& FTree;
  xmlDocPtr FDoc = nullptr;
  xmlDtdPtr FDtd = nullptr;
  bool FDtdLinked = false;
  std::unordered_map<const TNsDecl*, xmlNsPtr> FNs;
  std::vector<xmlNsPtr> FDetached;
  const TXMLNode* FWant = nullptr;
  xmlNodePtr FFound = nullptr;
};

std::string TXMLNode::XML(bool indent) const {
  if (FKind == ntAttribute) {
    std::string r = NodeName() + "=\"";
    r += Take(xmlEncodeSpecialChars(nullptr, X(Text().c_str())));
    return r + "\"";
  }
  T::TWriterTree w(T::Tree(this));
  xmlNodePtr n = w.Build(this);
  if (!n) return {};
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) throw std::bad_alloc();
  xmlNodeDump(buf, w.Doc(), n, 0, indent ? 1 : 0);
  std::string r(C(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return r;
}

// ---------------------------------------------------------------------------
// TXMLDocument

TXMLDocument::TXMLDocument() { static TXmlInit init; }

TXMLDocument::~TXMLDocument() { Clear(); }

void TXMLDocument::Clear() {
  FTree.reset();
  FEncoding.clear();
  FVersion.clear();
}

TXMLNode* TXMLDocument::DocumentElement() const {
  if (!FTree) return nullptr;
  TXMLNode* c = FTree->DocNode->FirstChild;
  while (c && c->FKind != ntElement) c = c->FNext;
  return c;
}

namespace {

// Reads a stream to its end in large pieces.
std::string ReadAll(std::istream& in) {
  std::string bytes;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

void TXMLDocument::LoadFromFile(const std::string& fileName, const TXMLParseOptions& opts) {
  std::ifstream f(fileName, std::ios::binary);
  if (!f) throw rtl::EFOpenError("Cannot open file \"" + fileName + "\". No such file or directory");
  std::string bytes;
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  f.seekg(0, std::ios::beg);
  if (size > 0 && f) {
    bytes.resize(static_cast<size_t>(size));
    f.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(f.gcount()));
    if (f.gcount() == size) bytes += ReadAll(f);  // a file that grew meanwhile
  } else {
    f.clear();
    f.seekg(0, std::ios::beg);
    bytes = ReadAll(f);
  }
  if (f.bad()) throw rtl::EInOutError("Cannot read file \"" + fileName + "\"");
  LoadFromXML(bytes, fileName, opts);
}

void TXMLDocument::LoadFromStream(std::istream& stream, const std::string& location, const TXMLParseOptions& opts) {
  LoadFromXML(ReadAll(stream), location, opts);
}

void TXMLDocument::LoadFromStream(rtl::TStream& stream, const std::string& location, const TXMLParseOptions& opts) {
  LoadFromXML(stream.ReadAllText(), location, opts);
}

namespace {

// Runs one parse of `bytes` on a fresh context; `prepare` adjusts the SAX
// handler and context first. Returns the document libxml2 hands back (null
// when not well-formed); the error is described in `line` and `reason`.
struct TParseRun {
  xmlParserCtxtPtr Ctxt = nullptr;
  xmlDocPtr Doc = nullptr;
  TParseRun() {
    // Errors reach the caller as exceptions; the parser prints nothing itself
    // (some encoding errors bypass the context's options and go to the
    // library-wide handler, which is per thread).
    xmlSetGenericErrorFunc(nullptr, QuietGenericError);
    Ctxt = xmlNewParserCtxt();
    if (!Ctxt) throw rtl::Exception("Out of memory creating the XML parser");
  }
  ~TParseRun() {
    if (Doc) xmlFreeDoc(Doc);
    xmlFreeParserCtxt(Ctxt);
  }
  // The parser reads the bytes piece by piece: handed them whole, it would
  // first copy the entire document into a buffer of its own.
  void Run(std::string_view bytes, const std::string& location, const TXMLParseOptions& opts) {
    const char* url = location.empty() ? nullptr : location.c_str();
    std::string_view rest = bytes;
    auto read = [](void* ctx, char* buf, int len) -> int {
      auto* r = static_cast<std::string_view*>(ctx);
      const size_t n = std::min(r->size(), static_cast<size_t>(len));
      std::memcpy(buf, r->data(), n);
      r->remove_prefix(n);
      return static_cast<int>(n);
    };
    Doc = xmlCtxtReadIO(Ctxt, read, nullptr, &rest, url, nullptr, ParserOptions(opts));
  }
  // Why the parse failed.
  void Failure(int& line, std::string& reason) const {
    const xmlError* err = xmlCtxtGetLastError(Ctxt);
    if (err && err->message) {
      // Some messages run over lines ("...indicate encoding !\nBytes: 0xE9 ..."):
      // an error is one line wherever it is shown.
      for (const char* p = err->message; *p; ++p)
        if (*p != '\r' && *p != '\n') reason += *p;
        else if (!reason.empty() && reason.back() != ' ') reason += ' ';
      reason = Trim(reason);
      line = err->line;
    } else {
      reason = "malformed XML";
    }
  }
};

}  // namespace

void TXMLDocument::LoadFromXML(std::string_view bytes, const std::string& location, const TXMLParseOptions& opts) {
  if (bytes.size() > opts.MaxDocumentSize || bytes.size() > static_cast<size_t>(INT_MAX))
    RaiseParseError(location, 0,
                    "document too large (" + std::to_string(bytes.size()) + " bytes; at most " +
                        std::to_string(std::min(opts.MaxDocumentSize, static_cast<size_t>(INT_MAX))) +
                        " are read)");
  TXMLDeclInfo decl = DetectXMLDecl(bytes);
  auto tree = std::make_unique<TTree>(this);

  // Our builder, straight from the SAX callbacks. Documents with a DOCTYPE
  // (entities, defaulted attributes) and those parsed without blank text
  // (whose blank test looks at the parser's own tree) take the tree parse.
  bool needTree = !opts.KeepBlankText;
  if (!needTree) {
    TParseRun run;
    tree->Init(run.Ctxt->dict);
    TXMLTree::TBuilder builder(run.Ctxt, *tree);
    TXMLTree::TBuilder::Install(run.Ctxt->sax);
    run.Ctxt->_private = &builder;
    run.Run(bytes, location, opts);
    // The names are the parser's dictionary strings: that dictionary must be the one kept.
    needTree = builder.NeedTreeParse || (run.Doc && run.Doc->dict != tree->Dict);
    if (!needTree) {
      bool failed = !run.Doc || (!run.Ctxt->nsWellFormed && !opts.AllowUndeclaredPrefixes);
      if (failed) {
        int line = 0;
        std::string reason;
        run.Failure(line, reason);
        RaiseParseError(location, line, reason);
      }
      TXMLNode* root = tree->DocNode->FirstChild;
      while (root && root->NodeType() != ntElement) root = root->NextSibling();
      if (!root) RaiseParseError(location, 0, "no document element");
      tree->HasVersion = run.Doc->version != nullptr;
      tree->Version = Str(run.Doc->version);
      tree->HasEncoding = run.Doc->encoding != nullptr;
      tree->Encoding = Str(run.Doc->encoding);
      tree->Standalone = run.Doc->standalone;
    } else {
      tree = std::make_unique<TTree>(this);
    }
  }
  if (needTree) {
    TParseRun run;
    TParseGuard guard;
    run.Ctxt->_private = &guard;
    if (opts.RefuseEntityDeclarations && run.Ctxt->sax) run.Ctxt->sax->entityDecl = RefuseEntityDecl;
    run.Run(bytes, location, opts);
    int line = 0;
    std::string reason;
    bool failed = !run.Doc;
    if (guard.EntityDeclSeen) {
      failed = true;
      line = run.Ctxt->input ? run.Ctxt->input->line : 0;
      reason = "entity declarations are not accepted";
    } else if (run.Doc && !run.Ctxt->nsWellFormed && !opts.AllowUndeclaredPrefixes) {
      failed = true;
    }
    if (failed && reason.empty()) run.Failure(line, reason);
    if (failed) RaiseParseError(location, line, reason);
    if (!xmlDocGetRootElement(run.Doc)) RaiseParseError(location, 0, "no document element");
    TXMLTree::Convert(*tree, run.Doc);
    // Keep the DOCTYPE's declarations; the element tree is ours now.
    if (run.Doc->intSubset) {
      xmlNodePtr c = run.Doc->children;
      while (c) {
        xmlNodePtr next = c->next;
        if (c->type != XML_DTD_NODE) {
          xmlUnlinkNode(c);
          xmlFreeNode(c);
        }
        c = next;
      }
      tree->DtdDoc = run.Doc;
      run.Doc = nullptr;
    }
  }
  Clear();
  FTree = std::move(tree);
  FFileName = location;
  if (decl.HasDeclaration) {
    FEncoding = decl.Encoding;
    FVersion = decl.Version;
  }
}

TXMLNode* TXMLDocument::CreateDocument(std::string_view rootQualifiedName, std::string_view ns) {
  auto tree = std::make_unique<TTree>(this);
  tree->Init(nullptr);
  tree->HasVersion = true;
  tree->Version = "1.0";
  Clear();
  FTree = std::move(tree);
  auto [p, l] = SplitQName(rootQualifiedName);
  std::string pre(p);
  TElement* root = FTree->Arena.New<TElement>();
  root->Name = FTree->Intern(l);
  TXMLTree::Link(FTree->DocNode, root);
  if (!ns.empty()) root->Ns = TXMLTree::AddDecl(root, pre.empty() ? nullptr : pre.c_str(), ns);
  FVersion = "1.0";
  FEncoding = "UTF-8";
  return root;
}

std::string TXMLDocument::SaveToXML(bool indent) const {
  if (!FTree) return {};
  TXMLTree::TWriterTree w(*FTree);
  w.Build();
  xmlChar* mem = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(w.Doc(), &mem, &size, "UTF-8", indent ? 1 : 0);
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
