/*
 * Loads a WSDL document into an XML tree, turns it in one pass into vectors of messages, port
 * types, bindings and services with indexes by name, and answers lookups on them. The loading
 * methods all go through ParseBytes, which clears the old state and builds the tree, and then
 * ParseDocument. Parsing only records imports; IterateImports loads and reports them depth first.
 * Imported WSDL documents belong to the root and share its loader and schema set, so a lookup
 * across documents finds only what a walk has loaded. Records and results point into the trees and
 * vectors and go stale on the next load or Clear.
 */
#include "platform/soap/WSDLItems.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <iterator>
#include <sstream>

#include "platform/rtl/Classes.h"
#include "platform/soap/Locations.h"
#include "platform/soap/SchemaLoader.h"

namespace soap {

using xml::TXMLNode;
using xml::TXMLSchemaDef;

namespace {

// Cuts at the first colon: "tns:Add" gives "Add", "Add" stays whole and "tns:" gives an empty
// string. The prefix is dropped without being resolved.
std::string LocalOf(std::string_view qname) {
  size_t c = qname.find(':');
  return std::string(c == std::string_view::npos ? qname : qname.substr(c + 1));
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 can be where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The namespace has to be tested with the local name, since WSDL and its SOAP extension both have
// elements called "binding" and "operation".
bool IsWSDL(TXMLNode* n, std::string_view local) {
  return n->LocalNameView() == local && n->NamespaceURIView() == SWSDLNamespace;
}

bool IsSoapNs(std::string_view ns) { return ns == SWSDLSoapNamespace || ns == SWSDLSoap12Namespace; }

// The key of a location in the walk's visited set: one normal spelling, in
// any letter case (the importer's trackers compare without regard to case).
std::string VisitKey(const std::string& location) { return Lower(ResolveLocation({}, location)); }

// Text of nothing but white space comes out empty, which the import walk relies on to recognise a
// location that was not really given.
std::string TrimCopy(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// A reference resolved against the location of the document that names it,
// by the same rule the schema model and the schema import use, so that one
// document gets one spelling everywhere.
std::string ResolveReference(const std::string& base, std::string_view loc) { return ResolveLocation(base, loc); }

// Both namespaces known and different: no match. A QName that resolved to
// the WSDL namespace itself was written unprefixed under the WSDL default
// namespace, a common slip for "this document's namespace": it counts as unknown.
bool NamespacesAgree(std::string_view a, std::string_view b) {
  // "urn:a" against "urn:b" fails, while an empty namespace against "urn:b" agrees. Lookups
  // therefore reject a candidate only on a definite conflict.
  return a.empty() || b.empty() || a == b || a == SWSDLNamespace || b == SWSDLNamespace;
}

}  // namespace

// --- Small lookups -------------------------------------------------------

const TWSDLPart* TWSDLMessage::FindPart(std::string_view name) const {
  // If two parts share a name, the first in document order is returned. The pointer refers into
  // Parts and is lost if that vector changes.
  for (const TWSDLPart& p : Parts)
    if (p.Name == name) return &p;
  return nullptr;
}

// The index counts the operations of one name from zero, in document order. If "Add" stands at
// positions 0 and 3 of Operations, index 1 gives Operations[3] and index 2 gives null.
const TWSDLBindingOperation* TWSDLBinding::FindOperation(std::string_view name, int overloadIndex) const {
  auto it = OperationIndex.find(std::string(name));
  if (it == OperationIndex.end() || overloadIndex < 0 || static_cast<size_t>(overloadIndex) >= it->second.size())
    return nullptr;
  return &Operations[it->second[static_cast<size_t>(overloadIndex)]];
}

// --- Construction and loading ----------------------------------------------

TWSDLItems::TWSDLItems(rtl::TObject* owner) : FOwner(owner), FRoot(this) {
  // The loader has to exist before the schema set, whose own loader is built on it; WSDL documents
  // and schemas are thus read through the same object.
  FLoader = new TStreamLoader();
  FSchemaSet = xml::NewXMLSchemaSet(com::IPtr<xml::IXMLSchemaLoader>(new TStreamSchemaLoader(FLoader.get())));
}

// Makes a document for an import. It takes the root's loader and schema set instead of creating
// its own, so a schema met through several documents is held in one place.
TWSDLItems::TWSDLItems(TWSDLItems* root, std::string location)
    : FRoot(root), FFileName(std::move(location)), FLoader(root->FLoader), FSchemaSet(root->FSchemaSet) {}

TWSDLItems::~TWSDLItems() = default;

// Empties the records before the tree is let go, since they hold plain pointers to its nodes.
// FFileName is kept, because Load has set or used it by the time this runs.
void TWSDLItems::Clear() {
  FDefinition = nullptr;
  FImports.clear();
  FSchemas.clear();
  FMessages.clear();
  FPortTypes.clear();
  FBindings.clear();
  FServices.clear();
  FMessageIndex.clear();
  FPortTypeIndex.clear();
  FBindingIndex.clear();
  FBindingsByType.clear();
  // Only the root may drop the shared state. A child clearing itself must not destroy its siblings
  // or the schemas that other documents still point to. On the root, this invalidates pointers to
  // imported documents too.
  if (FRoot == this) {
    FImported.clear();
    // A fresh set keeps schemas of the former document from being found by FindSchema in
    // LoadImport. The loader is kept.
    FSchemaSet = xml::NewXMLSchemaSet(com::IPtr<xml::IXMLSchemaLoader>(new TStreamSchemaLoader(FLoader.get())));
  }
  FDoc = nullptr;
}

// A missing location or a failed read throws before ParseBytes is reached, so the previous
// contents survive. Text that cannot be parsed fails after Clear and leaves the object empty.
void TWSDLItems::Load() {
  if (FFileName.empty()) throw EWSDLItemsError("No WSDL document location was given");
  {
    // The bytes go once the tree is built, before the document is walked.
    std::string bytes = FLoader->Load(FFileName);
    ParseBytes(bytes);
  }
  ParseDocument();
}

// The location is replaced before the read, so it stays changed even when loading fails.
void TWSDLItems::LoadFromLocation(const std::string& location) {
  FFileName = location;
  Load();
}

void TWSDLItems::ParseBytes(std::string_view bytes) {
  Clear();
  // The user named this location: it is the one that gets the credentials.
  if (FRoot == this && FLoader->UserLocation().empty() && IsHttpURL(FFileName)) FLoader->SetUserLocation(FFileName);
  // The tree gets its location without the user information part, while FFileName keeps the full
  // spelling for loading and for resolving references.
  FDoc = xml::LoadXMLData(bytes, StripUserInfo(FFileName), DocumentParseOptions());
}

// FFileName is left as it is, and it remains the base against which IterateImports resolves
// relative import locations.
void TWSDLItems::LoadFromXML(std::string_view bytes) {
  ParseBytes(bytes);
  ParseDocument();
}

// Reads from the stream's current position to its end. The view passed on stays valid because
// `text` lives until the call returns.
void TWSDLItems::LoadFromStream(std::istream& stream) {
  std::ostringstream text;
  text << stream.rdbuf();
  LoadFromXML(text.view());
}

void TWSDLItems::LoadFromStream(rtl::TStream& stream) { LoadFromXML(stream.ReadAllText()); }

std::string TWSDLItems::Encoding() const { return FDoc ? FDoc->Encoding() : std::string(); }
std::string TWSDLItems::Version() const { return FDoc ? FDoc->Version() : std::string(); }

std::string TWSDLItems::DefinitionName() const { return FDefinition ? FDefinition->GetAttribute("name") : ""; }
// Empty before a load or when the attribute is missing. NamespacesAgree treats that as unknown, so
// such a document matches references in whatever namespace.
std::string TWSDLItems::TargetNamespace() const {
  return FDefinition ? FDefinition->GetAttribute("targetNamespace") : "";
}

std::string TWSDLItems::NamespaceAt(TXMLNode* node, std::string_view prefix) {
  return node ? node->FindNamespaceURI(prefix) : std::string();
}

// Uses the namespace declarations in scope at `node`, so pass the element that carries the
// attribute. With tns bound to "urn:a", " tns:Add " gives Text "tns:Add", Name "Add" and Namespace
// "urn:a".
TWSDLQName TWSDLItems::ResolveQName(TXMLNode* node, std::string_view text) {
  TWSDLQName q;
  q.Text = TrimCopy(text);
  auto [prefix, local] = xml::SplitQName(q.Text);
  q.Name = std::string(local);
  if (node && !q.Text.empty()) {
    bool found = false;
    std::string ns = node->FindNamespaceURI(prefix, &found);
    // An undeclared prefix leaves Namespace empty instead of raising an error; later lookups then
    // match by local name.
    if (found) q.Namespace = std::move(ns);
  }
  return q;
}

// The root comes first, then the imports in the order they were loaded, even when called on a
// child. The pointers are borrowed from the root.
std::vector<TWSDLItems*> TWSDLItems::AllDocuments() const {
  std::vector<TWSDLItems*> r{FRoot};
  for (const auto& d : FRoot->FImported) r.push_back(d.get());
  return r;
}

// --- Parsing --------------------------------------------------------------

void TWSDLItems::ParseDocument() {
  TXMLNode* root = FDoc ? FDoc->DocumentElement() : nullptr;
  // Another root element is no error here: the object just stays without definitions and its
  // queries find nothing. LoadImport makes the stricter check for imported documents.
  if (!root || !IsWSDL(root, "definitions")) return;
  // Must be set before the loop, because ParsePortType and ParseBinding call TargetNamespace,
  // which reads the attribute through FDefinition.
  FDefinition = root;
  for (TXMLNode* c = root->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (c->NamespaceURIView() != SWSDLNamespace) continue;
    const std::string_view local = c->LocalNameView();
    if (local == "import") {
      FImports.push_back({c->GetAttribute("namespace"), c->GetAttribute("location"), c});
    } else if (local == "types") {
      ParseTypes(c);
    } else if (local == "message") {
      ParseMessage(c);
    } else if (local == "portType") {
      ParsePortType(c);
    } else if (local == "binding") {
      ParseBinding(c);
    } else if (local == "service") {
      ParseService(c);
    }
  }
}

void TWSDLItems::ParseTypes(TXMLNode* types) {
  for (TXMLNode* c = types->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (c->LocalNameView() != "schema" || !xml::IsXMLSchemaNamespace(c->NamespaceURIView())) continue;
    // An embedded schema has no location of its own, so it gets one made from the document's: the
    // second schema of "a.wsdl" becomes "a.wsdl>1". The count runs on across several types
    // elements, which keeps the names distinct.
    FSchemas.push_back(FSchemaSet->AddSchema(c, FFileName + ">" + std::to_string(FSchemas.size())));
  }
}

void TWSDLItems::ParseMessage(TXMLNode* node) {
  TWSDLMessage m;
  m.Name = node->GetAttribute("name");
  m.Node = node;
  m.Owner = this;
  for (TXMLNode* c = node->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (!IsWSDL(c, "part")) continue;
    TWSDLPart p;
    p.Name = c->GetAttribute("name");
    // Resolved at the part element itself, so a prefix declared right there is understood. A part
    // may have an element, a type or neither; the one not given keeps its default.
    if (c->HasAttribute("element")) p.Element = ResolveQName(c, c->GetAttribute("element"));
    if (c->HasAttribute("type")) p.Type = ResolveQName(c, c->GetAttribute("type"));
    p.Node = c;
    m.Parts.push_back(std::move(p));
  }
  // The size before push_back is the position the message is about to take, so these two lines
  // must keep their order. Duplicate names share one index entry that lists all their positions.
  FMessageIndex[m.Name].push_back(FMessages.size());
  FMessages.push_back(std::move(m));
}

void TWSDLItems::ParsePortType(TXMLNode* node) {
  TWSDLPortType pt;
  pt.Name = node->GetAttribute("name");
  pt.Namespace = TargetNamespace();
  pt.Node = node;
  pt.Owner = this;
  for (TXMLNode* o = node->FirstChildElement(); o; o = o->NextSiblingElement()) {
    if (!IsWSDL(o, "operation")) continue;
    TWSDLOperation op;
    op.Name = o->GetAttribute("name");
    op.ParameterOrder = o->GetAttribute("parameterOrder");
    op.Node = o;
    for (TXMLNode* m = o->FirstChildElement(); m; m = m->NextSiblingElement()) {
      if (m->NamespaceURIView() != SWSDLNamespace) continue;
      // Built before the kind of child is known; a documentation element also gets this far and is
      // then dropped, as no branch below takes it.
      TWSDLOperationMessage om;
      om.Present = true;
      om.Name = m->GetAttribute("name");
      om.Message = ResolveQName(m, m->GetAttribute("message"));
      om.Node = m;
      const std::string_view local = m->LocalNameView();
      // The first input and the first output count and later ones are ignored, whereas faults are
      // collected in document order.
      if (local == "input" && !op.Input.Present)
        op.Input = std::move(om);
      else if (local == "output" && !op.Output.Present)
        op.Output = std::move(om);
      else if (local == "fault")
        op.Faults.push_back(std::move(om));
    }
    pt.Operations.push_back(std::move(op));
  }
  // emplace does not replace an existing key, so of two port types with the same name both are
  // stored but FindPortType returns the first.
  FPortTypeIndex.emplace(pt.Name, FPortTypes.size());
  FPortTypes.push_back(std::move(pt));
}

namespace {

// Setting HasBody is what makes ReadBindingMessage pass over further body elements.
void ReadBody(TXMLNode* body, TWSDLBindingMessage& m) {
  m.HasBody = true;
  m.Use = body->GetAttribute("use");
  m.Namespace = body->GetAttribute("namespace");
  m.EncodingStyle = body->GetAttribute("encodingStyle");
  // Kept as the attribute's raw text, a list of part names that is not split here.
  m.Parts = body->GetAttribute("parts");
}

// Collects what the element itself says. PartNode is left to GetSoapHeaders, since the message may
// be in a document that has not been imported yet.
void ReadHeader(TXMLNode* h, TWSDLBindingMessage& m) {
  TSOAPHeaderInfo info;
  info.Message = TWSDLItems::ResolveQName(h, h->GetAttribute("message"));
  info.PartName = h->GetAttribute("part");
  // The attribute belongs to the WSDL namespace, so it has to be asked for by namespace. The next
  // line accepts both XML Schema spellings of true; an absent attribute means not required.
  std::string req = h->GetAttributeNS(SWSDLNamespace, "required");
  info.Required = req == "true" || req == "1";
  info.Use = h->GetAttribute("use");
  info.Namespace = h->GetAttribute("namespace");
  info.EncodingStyle = h->GetAttribute("encodingStyle");
  info.Node = h;
  m.Headers.push_back(std::move(info));
}

// SOAP extensions of a binding input/output, directly or inside MIME parts.
void ReadBindingMessage(TXMLNode* node, TWSDLBindingMessage& m) {
  m.Present = true;
  m.Name = node->GetAttribute("name");
  m.Node = node;
  for (TXMLNode* c = node->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const std::string_view ns = c->NamespaceURIView(), local = c->LocalNameView();
    if (IsSoapNs(ns) && local == "body" && !m.HasBody) {
      ReadBody(c, m);
    } else if (IsSoapNs(ns) && local == "header") {
      ReadHeader(c, m);
    } else if (ns == SWSDLMIMENamespace && local == "multipartRelated") {
      // Here the SOAP elements sit two levels down, inside the parts of the multipart element. A
      // body found directly or in an earlier part takes precedence, while headers add up from
      // everywhere.
      for (TXMLNode* part = c->FirstChildElement(); part; part = part->NextSiblingElement())
        for (TXMLNode* e = part->FirstChildElement(); e; e = e->NextSiblingElement()) {
          if (!IsSoapNs(e->NamespaceURIView())) continue;
          if (e->LocalNameView() == "body" && !m.HasBody) ReadBody(e, m);
          if (e->LocalNameView() == "header") ReadHeader(e, m);
        }
    }
  }
}

}  // namespace

void TWSDLItems::ParseBinding(TXMLNode* node) {
  TWSDLBinding b;
  b.Name = node->GetAttribute("name");
  b.Namespace = TargetNamespace();
  b.Type = ResolveQName(node, node->GetAttribute("type"));
  b.Node = node;
  b.Owner = this;
  for (TXMLNode* c = node->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const std::string_view ns = c->NamespaceURIView(), local = c->LocalNameView();
    // The first SOAP binding element settles version, style and transport. An HTTP one only sets a
    // flag, so both flags can be true for one binding.
    if (local == "binding" && IsSoapNs(ns) && !b.IsSOAP) {
      b.IsSOAP = true;
      b.IsSOAP12 = ns == SWSDLSoap12Namespace;
      b.Style = c->GetAttribute("style");
      b.Transport = c->GetAttribute("transport");
    } else if (local == "binding" && ns == SWSDLHTTPNamespace) {
      b.IsHTTP = true;
    } else if (local == "operation" && ns == SWSDLNamespace) {
      TWSDLBindingOperation op;
      op.Name = c->GetAttribute("name");
      op.Node = c;
      // Overloads are numbered by how many operations of that name came before: the first "Add"
      // gets 0, the second 1. The position noted is the current size of Operations, so nothing may
      // be added there before the push_back below.
      auto& positions = b.OperationIndex[op.Name];
      op.OverloadIndex = static_cast<int>(positions.size());
      positions.push_back(b.Operations.size());
      for (TXMLNode* e = c->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string_view ens = e->NamespaceURIView(), elocal = e->LocalNameView();
        if (IsSoapNs(ens) && elocal == "operation") {
          op.SOAPAction = e->GetAttribute("soapAction");
          op.Style = e->GetAttribute("style");
        } else if (ens == SWSDLNamespace && elocal == "input" && !op.Input.Present) {
          ReadBindingMessage(e, op.Input);
        } else if (ens == SWSDLNamespace && elocal == "output" && !op.Output.Present) {
          ReadBindingMessage(e, op.Output);
        }
      }
      b.Operations.push_back(std::move(op));
    }
  }
  FBindingIndex.emplace(b.Name, FBindings.size());
  // Indexed by the port type's local name alone; GetBindingsOfPortType compares the namespaces
  // afterwards. Like the line above, this must run before the push_back.
  FBindingsByType[b.Type.Name].push_back(FBindings.size());
  FBindings.push_back(std::move(b));
}

void TWSDLItems::ParseService(TXMLNode* node) {
  TWSDLService s;
  s.Name = node->GetAttribute("name");
  s.Node = node;
  s.Owner = this;
  for (TXMLNode* p = node->FirstChildElement(); p; p = p->NextSiblingElement()) {
    if (!IsWSDL(p, "port")) continue;
    TWSDLPort port;
    port.Name = p->GetAttribute("name");
    port.Binding = ResolveQName(p, p->GetAttribute("binding"));
    port.Node = p;
    for (TXMLNode* a = p->FirstChildElement(); a; a = a->NextSiblingElement()) {
      const std::string ns = a->NamespaceURI();
      if (a->LocalName() == "address" && (IsSoapNs(ns) || ns == SWSDLHTTPNamespace)) {
        // An HTTP address is provisional: a later address overwrites it, and the first SOAP
        // address ends the search. With HTTP first and SOAP second, the SOAP location is kept.
        port.Address = a->GetAttribute("location");
        if (IsSoapNs(ns)) break;  // a SOAP address wins over an HTTP one
      }
    }
    s.Ports.push_back(std::move(port));
  }
  FServices.push_back(std::move(s));
}

// --- Queries ----------------------------------------------------------------

std::vector<const TWSDLMessage*> TWSDLItems::FindMessages(std::string_view name) const {
  // Looks in this document alone and returns the messages of that name in document order; unlike
  // FindMessage it does not consult imports.
  std::vector<const TWSDLMessage*> r;
  auto it = FMessageIndex.find(LocalOf(name));
  if (it != FMessageIndex.end())
    for (size_t i : it->second) r.push_back(&FMessages[i]);
  return r;
}

const TWSDLMessage* TWSDLItems::FindMessage(std::string_view name) const {
  // The namespace stays empty, meaning unknown, so the first message with this local name matches
  // wherever it is found.
  TWSDLQName q;
  q.Name = LocalOf(name);
  return FindMessage(q);
}

const TWSDLMessage* TWSDLItems::FindMessage(const TWSDLQName& name) const {
  // A document's messages share its target namespace, so one comparison covers them. Among
  // duplicates, front() is the first in the document.
  auto search = [&](const TWSDLItems* d) -> const TWSDLMessage* {
    auto it = d->FMessageIndex.find(name.Name);
    if (it == d->FMessageIndex.end() || !NamespacesAgree(name.Namespace, d->TargetNamespace())) return nullptr;
    return &d->FMessages[it->second.front()];
  };
  if (const TWSDLMessage* m = search(this)) return m;
  // Covers the root and its imports, not just what this document imports itself, so a message
  // defined by the importing document is found too.
  for (TWSDLItems* d : AllDocuments())
    if (d != this)
      if (const TWSDLMessage* m = search(d)) return m;
  // A namespace that matches nothing: fall back to the local name, this document first.
  if (!name.Namespace.empty()) {
    // The repeated call has an empty namespace and so cannot enter this branch again; the
    // recursion ends after one step.
    TWSDLQName local;
    local.Name = name.Name;
    return FindMessage(local);
  }
  return nullptr;
}

// Searches this document only, and a prefix in the name is dropped unchecked.
const TWSDLPortType* TWSDLItems::FindPortType(std::string_view name) const {
  auto it = FPortTypeIndex.find(LocalOf(name));
  return it == FPortTypeIndex.end() ? nullptr : &FPortTypes[it->second];
}

std::vector<const TWSDLBinding*> TWSDLItems::GetBindingsOfPortType(std::string_view portTypeNamespace,
                                                                   std::string_view portTypeName) const {
  std::vector<const TWSDLBinding*> r;
  const std::string local = LocalOf(portTypeName);
  // This document goes first so that its bindings lead the result; the others follow in
  // AllDocuments order.
  std::vector<const TWSDLItems*> docs{this};
  for (TWSDLItems* d : AllDocuments())
    if (d != this) docs.push_back(d);
  for (const TWSDLItems* d : docs) {
    auto it = d->FBindingsByType.find(local);
    if (it == d->FBindingsByType.end()) continue;
    for (size_t i : it->second) {
      const TWSDLBinding& b = d->FBindings[i];
      if (NamespacesAgree(portTypeNamespace, b.Type.Namespace)) r.push_back(&b);
    }
  }
  return r;
}

const TWSDLBinding* TWSDLItems::FindBinding(std::string_view name) const {
  const std::string local = LocalOf(name);
  // Without this test an empty name would match a binding that has no name attribute.
  if (local.empty()) return nullptr;
  auto it = FBindingIndex.find(local);
  // A binding in this document hides one of the same name elsewhere. The namespace plays no part
  // in the choice.
  if (it != FBindingIndex.end()) return &FBindings[it->second];
  for (TWSDLItems* d : AllDocuments()) {
    if (d == this) continue;
    auto jt = d->FBindingIndex.find(local);
    if (jt != d->FBindingIndex.end()) return &d->FBindings[jt->second];
  }
  return nullptr;
}

// An empty answer can mean an unknown binding as well as one that states no style; callers who
// care must use FindBinding.
std::string TWSDLItems::GetSoapBindingStyle(std::string_view binding) const {
  const TWSDLBinding* b = FindBinding(binding);
  return b ? b->Style : std::string();
}

std::string TWSDLItems::GetSoapBindingTransport(std::string_view binding) const {
  const TWSDLBinding* b = FindBinding(binding);
  return b ? b->Transport : std::string();
}

const TWSDLBindingOperation* TWSDLItems::FindBindingOperation(std::string_view binding, std::string_view operation,
                                                              int overloadIndex) const {
  const TWSDLBinding* b = FindBinding(binding);
  return b ? b->FindOperation(operation, overloadIndex) : nullptr;
}

std::string TWSDLItems::GetSoapAction(std::string_view binding, std::string_view operation, int overloadIndex) const {
  const TWSDLBindingOperation* op = FindBindingOperation(binding, operation, overloadIndex);
  return op ? op->SOAPAction : std::string();
}

std::string TWSDLItems::GetSoapOperationStyle(std::string_view binding, std::string_view operation,
                                              int overloadIndex) const {
  // There is no fallback to the binding's style. If the operation gives none the answer is empty,
  // and the caller has to ask GetSoapBindingStyle.
  const TWSDLBindingOperation* op = FindBindingOperation(binding, operation, overloadIndex);
  return op ? op->Style : std::string();
}

std::string TWSDLItems::GetSoapBodyUse(std::string_view binding, std::string_view operation, int overloadIndex,
                                       bool input) const {
  const TWSDLBindingOperation* op = FindBindingOperation(binding, operation, overloadIndex);
  return op ? (input ? op->Input : op->Output).Use : std::string();
}

std::string TWSDLItems::GetSoapBodyNamespace(std::string_view binding, std::string_view operation,
                                             int overloadIndex, bool input) const {
  const TWSDLBindingOperation* op = FindBindingOperation(binding, operation, overloadIndex);
  return op ? (input ? op->Input : op->Output).Namespace : std::string();
}

std::vector<TSOAPHeaderInfo> TWSDLItems::GetSoapHeaders(std::string_view binding, std::string_view operation,
                                                        int overloadIndex, bool input) const {
  std::vector<TSOAPHeaderInfo> r;
  // Looks up the binding itself instead of using FindBindingOperation, because the loop below
  // needs the binding's Owner.
  const TWSDLBinding* b = FindBinding(binding);
  const TWSDLBindingOperation* op = b ? b->FindOperation(operation, overloadIndex) : nullptr;
  if (!op) return r;
  // Works on a copy, so the part nodes filled in below do not alter the stored binding and are
  // looked up afresh on each call, after later imports as well.
  r = (input ? op->Input : op->Output).Headers;
  for (TSOAPHeaderInfo& h : r) {
    // The search starts at the document that holds the binding, which may be an import: its own
    // messages must win over equally named ones here. A message or part that is not found leaves
    // PartNode null.
    const TWSDLMessage* m = b->Owner->FindMessage(h.Message);
    const TWSDLPart* p = m ? m->FindPart(h.PartName) : nullptr;
    h.PartNode = p ? p->Node : nullptr;
  }
  return r;
}

std::vector<TMIMEPartInfo> TWSDLItems::GetMIMEParts(std::string_view binding) const {
  std::vector<TMIMEPartInfo> r;
  const TWSDLBinding* b = FindBinding(binding);
  if (!b) return r;
  for (const TWSDLBindingOperation& op : b->Operations) {
    for (bool input : {true, false}) {
      const TWSDLBindingMessage& m = input ? op.Input : op.Output;
      // Present has to be tested first: Node is set together with it, and an operation may lack an
      // input or an output.
      if (!m.Present || !m.Node->HasChildNodes()) continue;
      const std::string opName = m.Node->GetAttribute("message");
      for (TXMLNode* mp : m.Node->ChildElementsNamed("multipartRelated"))
        for (TXMLNode* part = mp->FirstChildElement(); part; part = part->NextSiblingElement()) {
          if (!part->HasChildNodes()) continue;
          // Content elements within one MIME part are alternatives, so the first that names a
          // message part stands for the whole and the loop stops there.
          for (TXMLNode* content = part->FirstChildElement(); content; content = content->NextSiblingElement())
            if (content->HasAttribute("part")) {
              r.push_back({opName, content->GetAttribute("part"), content->GetAttribute("type"), input});
              break;
            }
        }
    }
  }
  return r;
}

bool TWSDLItems::GetServiceAndPort(std::string_view binding, std::string& service, std::string& port) const {
  const std::string local = LocalOf(binding);
  std::vector<const TWSDLItems*> docs{this};
  for (TWSDLItems* d : AllDocuments())
    if (d != this) docs.push_back(d);
  for (const TWSDLItems* d : docs)
    for (const TWSDLService& s : d->FServices)
      for (const TWSDLPort& p : s.Ports)
        if (!local.empty() && p.Binding.Name == local) {
          service = s.Name;
          port = p.Name;
          return true;
        }
  // On failure both outputs are emptied, so a caller never sees left-over values. On success they
  // name the first matching port, with this document searched before the others.
  service.clear();
  port.clear();
  return false;
}

std::string TWSDLItems::GetSoapAddress(std::string_view service, std::string_view port) const {
  // Own services are searched first. An empty result may mean that no such port exists or that it
  // has no address.
  std::vector<const TWSDLItems*> docs{this};
  for (TWSDLItems* d : AllDocuments())
    if (d != this) docs.push_back(d);
  for (const TWSDLItems* d : docs)
    for (const TWSDLService& s : d->FServices)
      if (s.Name == service)
        for (const TWSDLPort& p : s.Ports)
          if (p.Name == port) return p.Address;
  return {};
}

// --- The import walk -------------------------------------------------------------

struct TWSDLItems::TWalk {
  // Held by reference: the callbacks must outlive the walk, which they do because the walk lives
  // inside IterateImports.
  const TImportsCallback& Callback;
  const TImportErrorCallback& OnError;
  // An entry has at most one of the two pointers set. With both null, the location has been tried
  // and has not yielded a document, or is being loaded right now.
  struct TSeen {
    TWSDLItems* WSDL = nullptr;
    TXMLSchemaDef* Schema = nullptr;
    std::string Location;  // the spelling first reported
  };
  std::unordered_map<std::string, TSeen> Visited;
  // Set after a document limit error; the loops at each level of the recursion test it and wind
  // up.
  bool Stopped = false;
};

void TWSDLItems::IterateImports(const TImportsCallback& callback, const TImportErrorCallback& onError) {
  TWalk walk{callback, onError, {}, false};
  // The starting document is entered first, so an import that leads back to it is reported as a
  // sighting and not loaded again. Without a location there is no key to enter.
  if (!FFileName.empty()) walk.Visited[VisitKey(FFileName)] = {this, nullptr, FFileName};
  WalkDocument(this, walk);
}

// Repeated sightings get both stages as well, in the same order as a first one. Without a callback
// the walk still loads documents, which is enough to make the cross-document lookups work.
void TWSDLItems::ReportSighting(TWSDLItems* wsdl, TXMLSchemaDef* schema, const std::string& location,
                                TWalk& walk) {
  if (!walk.Callback) return;
  walk.Callback(inAnnounce, wsdl, schema, location);
  walk.Callback(inAfterRead, wsdl, schema, location);
}

void TWSDLItems::WalkDocument(TWSDLItems* doc, TWalk& walk) {
  TXMLNode* def = doc->FDefinition;
  if (!def) return;
  for (TXMLNode* c = def->FirstChildElement(); c && !walk.Stopped; c = c->NextSiblingElement()) {
    if (c->NamespaceURIView() != SWSDLNamespace) continue;
    if (c->LocalName() == "types") {
      for (TXMLSchemaDef* s : doc->FSchemas) {
        if (walk.Stopped) return;
        WalkSchema(s, doc->FFileName, walk);
      }
      continue;
    }
    if (c->LocalName() != "import") continue;
    const std::string written = c->GetAttribute("location");
    // An import may give only a namespace; there is nothing to fetch then, so it is passed over
    // without an error.
    if (TrimCopy(written).empty()) continue;
    const std::string location = ResolveReference(doc->FFileName, written);
    const std::string key = VisitKey(location);
    if (auto it = walk.Visited.find(key); it != walk.Visited.end()) {
      const TWalk::TSeen seen = it->second;
      if (seen.WSDL || seen.Schema) ReportSighting(seen.WSDL, seen.Schema, seen.Location, walk);
      continue;
    }
    // Entered before loading so that a failure leaves its mark: a second import of the same
    // location finds both pointers null and is neither fetched nor reported again.
    walk.Visited[key] = {nullptr, nullptr, location};
    TWSDLItems* wsdl = nullptr;
    TXMLSchemaDef* schema = nullptr;
    try {
      LoadImport(location, doc->FFileName, wsdl, schema);
    } catch (const EDocumentLimitError& e) {
      // Without an error callback the exception goes on to the caller of IterateImports. With one,
      // a limit error ends the whole walk, while other errors cost just this import.
      if (!walk.OnError) throw;
      walk.OnError(location, e.Message);
      walk.Stopped = true;
      return;
    } catch (const rtl::Exception& e) {
      if (!walk.OnError) throw;
      walk.OnError(location, e.Message);
      continue;
    }
    // The real entry has to be in place before the walk goes deeper. If A imports B and B imports
    // A, the second meeting with A finds it here and the recursion ends.
    walk.Visited[key] = {wsdl, schema, location};
    ReportSighting(wsdl, schema, location, walk);
    if (wsdl)
      WalkDocument(wsdl, walk);
    else if (schema)
      WalkSchema(schema, location, walk);
  }
}

void TWSDLItems::WalkSchema(TXMLSchemaDef* schema, const std::string& base, TWalk& walk) {
  // By index: the callbacks run the schema import, which may touch the set.
  const auto& refs = schema->References();
  for (size_t i = 0; i < refs.size() && !walk.Stopped; ++i) {
    xml::TXMLSchemaRef* ref = refs[i];
    const std::string written = ref->SchemaLocation();
    if (TrimCopy(written).empty()) continue;
    // A loaded reference keeps the spelling it was read under.
    std::string location = ref->Loaded() ? ref->SchemaDef()->Location() : ResolveReference(base, written);
    const std::string key = VisitKey(location);
    if (auto it = walk.Visited.find(key); it != walk.Visited.end()) {
      const TWalk::TSeen seen = it->second;
      if (seen.WSDL || seen.Schema) ReportSighting(seen.WSDL, seen.Schema, seen.Location, walk);
      continue;
    }
    walk.Visited[key] = {nullptr, nullptr, location};
    TXMLSchemaDef* loaded = nullptr;
    try {
      // Asking for the definition is what loads a schema not read so far, so the errors of reading
      // surface here.
      loaded = ref->SchemaDef();
    } catch (const EDocumentLimitError& e) {
      // A limit error is passed on when there is no error callback. The handler below differs:
      // there an ordinary failure is skipped even then, whereas WalkDocument rethrows it.
      if (!walk.OnError) throw;
      walk.OnError(location, e.Message);
      walk.Stopped = true;
      return;
    } catch (const rtl::Exception& e) {
      // A schema that cannot be read does not stop the walk.
      if (walk.OnError) walk.OnError(location, e.Message);
      continue;
    }
    if (!loaded) continue;
    // The schema set may hold this document under another spelling already:
    // that spelling is the one to report.
    const std::string loadedKey = VisitKey(loaded->Location());
    // Say the reference resolved to "b.xsd" but the set holds the schema as "a.xsd". If "a.xsd"
    // was visited, its first spelling is reported and its references are not walked again.
    if (loadedKey != key) {
      auto jt = walk.Visited.find(loadedKey);
      if (jt != walk.Visited.end() && jt->second.Schema) {
        const TWalk::TSeen seen = jt->second;
        walk.Visited[key] = seen;
        ReportSighting(nullptr, seen.Schema, seen.Location, walk);
        continue;
      }
    }
    location = loaded->Location();
    // Both keys lead to the same schema, so either spelling is recognised later. They are written
    // before the recursive call, which lets schemas that include each other come to an end.
    walk.Visited[loadedKey] = {nullptr, loaded, location};
    walk.Visited[key] = {nullptr, loaded, location};
    ReportSighting(nullptr, loaded, location, walk);
    WalkSchema(loaded, location, walk);
  }
}

// Sets one of the two outputs or throws. The other is left untouched, so the caller must pass both
// in as null.
void TWSDLItems::LoadImport(const std::string& location, const std::string& referrer, TWSDLItems*& wsdl,
                            TXMLSchemaDef*& schema) {
  // A schema the set already holds is reused without another download; WSDL documents are kept
  // apart from repeats by the walk's visited set.
  if (TXMLSchemaDef* s = FSchemaSet->FindSchema(location)) {
    schema = s;
    return;
  }
  xml::PXMLDocument doc;
  {
    std::string bytes = FLoader->Load(location, referrer);
    doc = xml::LoadXMLData(bytes, StripUserInfo(location), DocumentParseOptions());
  }
  TXMLNode* root = doc->DocumentElement();
  if (root && root->LocalName() == "schema" && xml::IsXMLSchemaNamespace(root->NamespaceURI())) {
    schema = FSchemaSet->AddSchemaDocument(doc, location);
    return;
  }
  if (root && IsWSDL(root, "definitions")) {
    // Attached to FRoot even when a child is importing, so ownership stays flat and AllDocuments
    // sees it.
    std::unique_ptr<TWSDLItems> child(new TWSDLItems(FRoot, location));
    // The tree is already built, so the child gets it directly and ParseBytes is not needed. Until
    // the push_back below, an exception frees the child and leaves the root's list unchanged.
    child->FDoc = doc;
    child->ParseDocument();
    // The raw pointer has to be taken before the move, which leaves `child` null.
    wsdl = child.get();
    FRoot->FImported.push_back(std::move(child));
    return;
  }
  throw EWSDLItemsError("The document '" + StripUserInfo(location) +
                        "' is neither a WSDL document nor an XML schema");
}

}  // namespace soap
