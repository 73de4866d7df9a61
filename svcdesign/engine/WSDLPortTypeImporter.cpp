/*
 * Turns each port type of a WSDL document into an IWSDLPortType model and adds it to the caller's
 * list. ImportPortType picks the binding, service, port and address, sets the GUID, has
 * ImportOperations read the operations and their parts, then runs DecideUnwrapping and
 * SummarizeSOAPActions over the result. The order matters: AddPart relies on the MIME parts of the
 * chosen binding being loaded, and the last two steps read what the operations hold. FRoot
 * resolves bindings, services and addresses, while FDoc supplies messages and SOAP details, so
 * ImportPortTypes sets both before anything else runs. Options and type flags are changed on the
 * shared importer and its types, not on copies.
 */
#include "svcdesign/engine/WSDLPortTypeImporter.h"
#include <algorithm>
#include <random>
#include "platform/rtl/SysUtils.h"
#include "platform/soap/XSBuiltIns.h"
#include "platform/soap/WSDLItems.h"
#include "platform/xml/XMLDoc.h"
#include "svcdesign/engine/MessageDigest_5.h"
#include "svcdesign/engine/WSDLImpModel.h"

namespace svcdesign {

// The order counts: a port type's first seven operations are compared with these position by
// position, and the same seven are then skipped on import.
const char* const AppServerSOAPOperations[7] = {"SAS_ApplyUpdates",    "SAS_GetRecords", "SAS_DataRequest",
                                                "SAS_GetProviderNames", "SAS_GetParams",  "SAS_RowRequest",
                                                "SAS_Execute"};

namespace {

enum TPartTarget { ptParts, ptHeaders, ptFaults };

// In order of preference. SummarizeSOAPActions takes the first one that occurs in none of the
// actions.
const char* const ActionSeparators[] = {"|", ",", ";", "-", "&"};

// Must map targets as AppendTo does, because AddPart searches for duplicates through this function
// and appends through the other.
IWSDLPartArray TargetList(const IPtr<IWSDLOperation>& Op, int Target) {
  switch (Target) {
    case ptHeaders: return Op->GetHeaders();
    case ptFaults: return Op->GetFaults();
    default: return Op->GetParts();
  }
}

// Messages of that name in the document, else the first one found in the
// other loaded documents.
std::vector<const soap::TWSDLMessage*> MessagesNamed(soap::TWSDLItems* Doc, const std::string& Name) {
  std::vector<const soap::TWSDLMessage*> r = Doc->FindMessages(Name);
  if (r.empty())
    if (const soap::TWSDLMessage* m = Doc->FindMessage(Name)) r.push_back(m);
  return r;
}

void AppendTo(const IPtr<IWSDLOperation>& Op, int Target, const IPtr<IWSDLPart>& Part) {
  switch (Target) {
    case ptHeaders: Op->AddHeader(Part); break;
    case ptFaults: Op->AddFault(Part); break;
    default: Op->AddPart(Part); break;
  }
}

}  // namespace

// Replaces the first occurrence only: "Add/Add" with Find "Add" and Replace "X" gives "X/Add". The
// empty Find is returned early because find would match it at position 0 and put Replace in front
// of the text.
std::string SubstituteStrings(const std::string& Text, const std::string& Find, const std::string& Replace) {
  if (Find.empty()) return Text;
  size_t p = Text.find(Find);
  if (p == std::string::npos) return Text;
  std::string r = Text;
  r.replace(p, Find.size(), Replace);
  return r;
}

// The base interface itself is excluded, or it would become its own ancestor. Names are compared
// without case, and further operations may follow the seven.
bool IsPortTypeDerivedFromIAppServerSOAP(const soap::TWSDLPortType& PortType) {
  if (rtl::SameText(PortType.Name, SAppServerSOAP) || PortType.Operations.size() < 7) return false;
  for (size_t i = 0; i < 7; ++i)
    if (!rtl::SameText(PortType.Operations[i].Name, AppServerSOAPOperations[i])) return false;
  return true;
}

// The same five strings give the same GUID, so importing an unchanged document again keeps the
// interface identity. The chosen binding, service and port take part, so a different choice among
// them changes the GUID.
TGUID MakePortTypeGUID(const std::string& Name, const std::string& Namespace, const std::string& Binding,
                       const std::string& Service, const std::string& Port) {
  IPtr<IMD5> md5 = GetMD5();
  md5->Update(rtl::Format(SGUIDTemplate, {Name, Namespace, Binding, Service, Port}));
  return DigestToGUID(md5->Final());
}

namespace {

TGUID NewRandomGUID() {
  std::random_device rd;
  uint8_t b[16];
  // Four 32-bit draws fill the 16 bytes, low byte first: with i = 4 and j = 1, bits 8 to 15 of the
  // second draw go to b[5].
  for (int i = 0; i < 16; i += 4) {
    uint32_t v = rd();
    for (int j = 0; j < 4; ++j) b[i + j] = static_cast<uint8_t>(v >> (8 * j));
  }
  // b[7] becomes the high byte of D3 below, so the version lands in the top four bits of D3: 0xAB
  // turns into 0x4B.
  b[7] = static_cast<uint8_t>((b[7] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant
  TGUID g;
  // The casts come before the shifts because a byte promotes to int, where shifting 0x80 or more
  // by 24 would reach the sign bit.
  g.D1 = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  g.D2 = static_cast<uint16_t>(b[4] | b[5] << 8);
  g.D3 = static_cast<uint16_t>(b[6] | b[7] << 8);
  for (int i = 0; i < 8; ++i) g.D4[i] = b[8 + i];
  return g;
}

}  // namespace

TWSDLInterfaceImporter::TWSDLInterfaceImporter(const IPtr<IWSDLImporter>& Importer, const TWriteCallback& OnWrite,
                                               rtl::TStringList* Warnings)
    : TWSDLBaseImporter(OnWrite, Warnings), FImporter(Importer) {}

void TWSDLInterfaceImporter::ImportPortTypes(soap::TWSDLItems* Root, soap::TWSDLItems* Doc,
                                             const IPtr<IWSDLPortTypes>& List) {
  if (!Root || !Doc) return;
  FRoot = Root;
  FDoc = Doc;
  // Consulted, and nothing is dropped: a port type bound only over plain
  // HTTP still gets its interface.
  (void)Global_WSDLGenFlags.Contains(wfSkipHttpBindings);
  for (const soap::TWSDLPortType& pt : Doc->PortTypes()) ImportPortType(pt, List);
}

void TWSDLInterfaceImporter::ImportPortType(const soap::TWSDLPortType& PortType, const IPtr<IWSDLPortTypes>& List) {
  const std::string tns = FDoc->TargetNamespace();
  IPtr<IWSDLPortType> pt = NewWSDLPortType(PortType.Name, tns);
  List->AddPortType(pt);
  // Clears the MIME parts on every way out, exceptions included, so that those of one binding are
  // not matched against the parts of the next port type.
  struct TClearMIME {
    IWSDLImporter* Imp;
    ~TClearMIME() { Imp->ClearMIMEParts(); }
  } clearMime{FImporter.get()};

  // Binding, service, port and address.
  std::string binding, service, port, url;
  bool chosen = false;
  std::vector<const soap::TWSDLBinding*> bindings = FRoot->GetBindingsOfPortType(tns, PortType.Name);
  // The first binding with a port and an address wins. Failing that, the last one with a port is
  // kept, since each pass overwrites the values. With A (no port), B (port, no address) and C
  // (both), C is taken; without C it is B.
  for (const soap::TWSDLBinding* b : bindings) {
    std::string svc, prt;
    if (!FRoot->GetServiceAndPort(b->Name, svc, prt)) continue;
    chosen = true;
    binding = b->Name;
    service = svc;
    port = prt;
    url = FRoot->GetSoapAddress(svc, prt);
    if (!url.empty()) break;
  }
  // No binding has a port, so the first one is used with empty service, port and address; style,
  // transport and SOAP actions can still be looked up through it.
  if (!chosen && !bindings.empty()) {
    chosen = true;
    binding = bindings.front()->Name;
  }
  pt->SetBinding(binding);
  pt->SetService(service);
  pt->SetPort(port);
  pt->SetURL(url);
  if (chosen) {
    pt->SetStyle(FDoc->GetSoapBindingStyle(binding));
    pt->SetTransport(FDoc->GetSoapBindingTransport(binding));
    FImporter->GetMIMEParts(binding);
  }
  if (IPtr<IImportBindingInfo> info = FImporter->GetUDDIImportInfo()) {
    pt->SetFlags(pt->GetFlags() | pfUDDIBinding);
    // The UDDI access point only fills a gap; an address found in the document stays.
    if (pt->GetURL().empty()) pt->SetURL(info->GetAccessPoint());
  }
  if (Global_WSDLGenFlags.Contains(wfGenTrueGUIDs))
    pt->SetGUID(NewRandomGUID());
  else
    pt->SetGUID(MakePortTypeGUID(PortType.Name, tns, binding, service, port));

  ImportOperations(PortType, pt, chosen ? binding : std::string());
  uint16_t literal = DecideUnwrapping(pt);
  SummarizeSOAPActions(pt);
  // The flags are read again here so that those set earlier, such as pfUDDIBinding and
  // pfAppServerSOAP, survive the SetFlags below.
  uint16_t flags = pt->GetFlags() | literal;
  if (rtl::SameText(pt->GetStyle(), "document")) flags |= pfDocumentStyle;
  pt->SetFlags(flags);
  if (pt->GetStyle() == "document") {
    TWSDLImporterOpts opts = FImporter->GetOptions();
    if (!opts.Contains(woHasDocumentStyle)) FImporter->SetOptions(opts + woHasDocumentStyle);
  }
}

void TWSDLInterfaceImporter::ImportOperations(const soap::TWSDLPortType& PortType, const IPtr<IWSDLPortType>& PT,
                                              const std::string& Binding) {
  const auto& ops = PortType.Operations;
  size_t first = 0;
  if (IsPortTypeDerivedFromIAppServerSOAP(PortType)) {
    PT->SetAncestor(SAppServerSOAP);
    PT->SetFlags(PT->GetFlags() | pfAppServerSOAP);
    TWSDLImporterOpts opts = FImporter->GetOptions();
    if (!opts.Contains(woHasSOAPDM)) FImporter->SetOptions(opts + woHasSOAPDM);
    // The ancestor already declares the first seven operations, so only those after them are
    // imported.
    first = 7;
  }
  for (size_t i = first; i < ops.size(); ++i) {
    const soap::TWSDLOperation& opNode = ops[i];
    IPtr<IWSDLOperation> op = NewWSDLOperation(opNode.Name);
    PT->AddOperation(op);
    // The overload index is the number of earlier operations with the same name: Get, Put, Get
    // yield 0, 0, 1. Counting starts at 0, not at first, so skipped operations count too. The
    // index tells same-named operations apart in the binding lookups below.
    int overload = 0;
    for (size_t j = 0; j < i; ++j)
      if (ops[j].Name == opNode.Name) ++overload;
    op->SetSOAPAction(FDoc->GetSoapAction(Binding, opNode.Name, overload));
    op->SetStyle(FDoc->GetSoapOperationStyle(Binding, opNode.Name, overload));
    op->SetInputUse(FDoc->GetSoapBodyUse(Binding, opNode.Name, overload, true));
    op->SetInputNamespace(FDoc->GetSoapBodyNamespace(Binding, opNode.Name, overload, true));
    op->SetOutputUse(FDoc->GetSoapBodyUse(Binding, opNode.Name, overload, false));
    op->SetOutputNamespace(FDoc->GetSoapBodyNamespace(Binding, opNode.Name, overload, false));

    // Input parts first, then output parts.
    const struct {
      const soap::TWSDLOperationMessage* Msg;
      ArgumentType Dir;
    } dirs[] = {{&opNode.Input, argIn}, {&opNode.Output, argOut}};
    for (const auto& d : dirs) {
      if (!d.Msg->Present || d.Msg->Message.Name.empty()) continue;
      for (const soap::TWSDLMessage* msg : MessagesNamed(FDoc, d.Msg->Message.Name))
        for (const soap::TWSDLPart& part : msg->Parts) AddPart(part, d.Dir, ptParts, op, true, msg->Name);
    }
    // Headers are declared in the binding, so without one there is nothing to read. Faults come
    // from the port type and need no binding.
    if (Global_WSDLGenFlags.Contains(wfProcessHeaders) && !Binding.empty()) ImportHeaders(op, Binding, overload);
    if (Global_WSDLGenFlags.Contains(wfProcessFaults)) ImportFaults(opNode, op);
  }
}

// Resolves the part's qualified name to a type, then either merges the part with an equal one
// already in the target list or appends a new one. The returned part may therefore be an existing
// one.
IPtr<IWSDLPart> TWSDLInterfaceImporter::AddPart(const soap::TWSDLPart& Part, ArgumentType Dir, int Target,
                                                const IPtr<IWSDLOperation>& Op, bool MIMECheck,
                                                const std::string& MIMEOpName) {
  xml::TXMLNode* node = Part.Node;
  // An element reference takes precedence over a type reference, with or without a node.
  const std::string typeText = !node ? (Part.Element.Name.empty() ? Part.Type.Text : Part.Element.Text)
                               : node->HasAttribute("element") ? node->GetAttribute("element")
                                                               : node->GetAttribute("type");
  std::string ns, local;
  // A MIME part becomes an attachment whatever type it declares.
  if (MIMECheck && FImporter->FindMimePart(Part.Name, MIMEOpName, Dir)) {
    ns = std::string(soap::SOAPRuntimeTypesNamespace);
    local = "TSOAPAttachment";
  } else if (!xml::ExtractPrefix(typeText).empty()) {
    // The prefix is looked up from the part's own node, where nested namespace declarations are in
    // scope. A name without a prefix falls to the target namespace instead.
    ns = node ? node->FindNamespaceURI(xml::ExtractPrefix(typeText)) : std::string();
    local = xml::ExtractLocalName(typeText);
  } else {
    ns = FDoc->TargetNamespace();
    local = typeText;
  }
  // Each lookup is less restricted than the one before and runs only if that found nothing, so a
  // global element is preferred to another type of the same name.
  IPtr<IWSDLType> t = FImporter->FindType(local, ns, {xtiGlobal, xtiElement}, {}, false);
  if (!t) t = FImporter->FindType(local, ns, {xtiGlobal}, {}, false);
  if (!t) t = FImporter->FindType(local, ns, {}, {}, true);

  for (const IPtr<IWSDLPart>& p : TargetList(Op, Target)) {
    // Types are compared by identity, so parts that share a name but not a type stay separate.
    if (p->GetName() != Part.Name || p->GetDataType().get() != t.get()) continue;
    // The same part in the request and the response is one in/out
    // parameter; met twice in one direction it is kept once.
    if ((p->GetPartType() == pIn && Dir == argOut) || (p->GetPartType() == pOut && Dir == argIn))
      p->SetPartType(pInOut);
    return p;
  }
  IPtr<IWSDLPart> part = NewWSDLPart(Part.Name, Dir == argOut ? pOut : pIn, t, ns);
  AppendTo(Op, Target, part);
  return part;
}

// Input headers go first, so a header of both directions ends as one in/out part. Its required
// flag and namespace are then those of the output header, which is read last.
void TWSDLInterfaceImporter::ImportHeaders(const IPtr<IWSDLOperation>& Op, const std::string& Binding, int Overload) {
  for (bool input : {true, false}) {
    for (const soap::TSOAPHeaderInfo& h : FDoc->GetSoapHeaders(Binding, Op->GetName(), Overload, input)) {
      if (!h.PartNode) continue;
      soap::TWSDLPart part;
      part.Node = h.PartNode;
      part.Name = h.PartNode->GetAttribute("name");
      IPtr<IWSDLPart> p = AddPart(part, input ? argIn : argOut, ptHeaders, Op, false, std::string());
      p->SetRequired(h.Required);
      p->SetNamespace(h.Namespace);
    }
  }
  // Wrapping comes before flagging, so that the flags land on the wrapper created for the part and
  // not on the built-in type it replaces.
  WrapSimpleTypes(ptHeaders, Op);
  for (const IPtr<IWSDLPart>& p : Op->GetHeaders()) {
    IPtr<IWSDLType> t = p->GetDataType();
    if (!t) continue;
    t->SetTypeFlag(wfHeader);
    t->SetUsed(true);
    // Along the alias chain; a type that already has the flag ends it (and any cycle).
    while (t->GetDataKind() == wtAlias) {
      IPtr<IWSDLType> b = t->GetBaseType();
      if (!b || b->GetTypeFlag() == wfHeader) break;
      b->SetTypeFlag(wfHeader);
      b->SetUsed(true);
      t = b;
    }
  }
}

// Faults are added as output parts. Two faults whose parts agree in name and type share a single
// entry.
void TWSDLInterfaceImporter::ImportFaults(const soap::TWSDLOperation& OpNode, const IPtr<IWSDLOperation>& Op) {
  for (const soap::TWSDLOperationMessage& f : OpNode.Faults) {
    if (f.Message.Name.empty()) continue;
    for (const soap::TWSDLMessage* msg : MessagesNamed(FDoc, f.Message.Name))
      for (const soap::TWSDLPart& part : msg->Parts) AddPart(part, argOut, ptFaults, Op, false, std::string());
  }
  WrapSimpleTypes(ptFaults, Op);
  for (const IPtr<IWSDLPart>& p : Op->GetFaults())
    if (IPtr<IWSDLType> t = p->GetDataType()) {
      t->SetTypeFlag(wfFault);
      t->SetUsed(true);
    }
}

// Gives each part of a built-in schema type, even behind aliases, a serializer with a "Value"
// member. A part "Code" whose alias from "urn:a" unwinds to xs:int gets one named "Code" in
// "urn:a". Other types are left alone.
void TWSDLInterfaceImporter::WrapSimpleTypes(int Target, const IPtr<IWSDLOperation>& Op) {
  for (const IPtr<IWSDLPart>& p : TargetList(Op, Target)) {
    IPtr<IWSDLType> declared = p->GetDataType();
    if (!declared) continue;
    IPtr<IWSDLType> t = UnwindType(declared);
    if (!t || !soap::IsXMLSchemaNamespace(t->GetNamespace())) continue;
    p->SetDataType(FImporter->CreateSerializer(t, p->GetName(), declared->GetNamespace(), "Value",
                                               TSerializationOptions{soap::xoSimpleTypeWrapper}, false));
  }
}

// Decides for the port type as a whole, so the status of every operation is collected before any
// is unwrapped. Any style but "rpc" takes part, an empty one included. With no operations,
// allNotReq stays true and the result is 0.
uint16_t TWSDLInterfaceImporter::DecideUnwrapping(const IPtr<IWSDLPortType>& PT) {
  const std::string style = PT->GetStyle();
  IWSDLOperationArray ops = PT->GetOperations();
  uint16_t literal = 0;
  if (style != "rpc") {
    std::vector<std::pair<UnwrapStatus, UnwrapStatus>> status;
    bool allNotReq = true, allCan = true;
    for (const IPtr<IWSDLOperation>& op : ops) {
      UnwrapStatus in = op->GetUnwrapStatus(true);
      UnwrapStatus out = op->GetUnwrapStatus(false);
      status.emplace_back(in, out);
      allNotReq = allNotReq && in == usNotReq && out == usNotReq;
      allCan = allCan && in == usCan && out == usCan;
    }
    const bool unwind = Global_WSDLGenFlags.Contains(wfUnwindLiteralParameters);
    if (allNotReq) {
      literal = 0;
    } else if (allCan) {
      if (unwind) {
        // Every operation can be unwrapped in both directions. The port type flag set next is what
        // makes FixupParts below receive tpUnwrapped.
        for (const IPtr<IWSDLOperation>& op : ops) op->UnwrapParts(1, true);
        PT->SetPortTypeFlags(PT->GetPortTypeFlags() + ptfWasUnwrapped);
      } else {
        literal = pfLiteralUse;
      }
    } else {
      // Mixed case: operations that need no unwrapping in either direction are left untouched.
      for (size_t i = 0; i < ops.size(); ++i)
        if (status[i].first != usNotReq || status[i].second != usNotReq) ops[i]->UnwrapParts(2, unwind);
      literal = unwind ? pfLiteralUse : 0;
    }
  }
  TTweakPartOpts tweak;
  if (PT->GetPortTypeFlags().Contains(ptfWasUnwrapped)) tweak += tpUnwrapped;
  // Runs for "rpc" too, and after any unwrapping, because it works on the final parts.
  for (const IPtr<IWSDLOperation>& op : ops) op->FixupParts(FImporter, tweak);
  return literal;
}

// Reduces the operations' namespaces and SOAP actions to one of each. The namespace is the first
// one given by an operation, input before output, else the target namespace.
void TWSDLInterfaceImporter::SummarizeSOAPActions(const IPtr<IWSDLPortType>& PT) {
  IWSDLOperationArray ops = PT->GetOperations();
  std::string ns = FDoc->TargetNamespace();
  for (const IPtr<IWSDLOperation>& op : ops) {
    std::string n = op->GetInputNamespace();
    if (n.empty()) n = op->GetOutputNamespace();
    if (!n.empty()) {
      ns = n;
      break;
    }
  }
  PT->SetNamespace(ns);

  std::vector<std::string> actions, templates;
  for (const IPtr<IWSDLOperation>& op : ops) {
    std::string a = op->GetSOAPAction();
    if (std::find(actions.begin(), actions.end(), a) == actions.end()) actions.push_back(a);
    // With the name replaced by the marker, actions that follow one pattern become equal:
    // "urn:a#Add" of Add and "urn:a#Sub" of Sub leave a single template.
    std::string t = SubstituteStrings(a, op->GetName(), SOperationNameMarker);
    if (std::find(templates.begin(), templates.end(), t) == templates.end()) templates.push_back(t);
  }
  if (actions.size() == 1) {
    PT->SetSOAPAction(actions.front(), false);
    return;
  }
  if (templates.size() == 1) {
    PT->SetSOAPAction(templates.front(), false);
    return;
  }
  // Each action is written after the separator, so "urn:x" and "urn:y" become "|urn:x|urn:y".
  // Duplicates were dropped above, so positions in the list need not match the operations. With no
  // operations the result is an empty action.
  for (const char* sep : ActionSeparators) {
    bool used = std::any_of(actions.begin(), actions.end(),
                            [&](const std::string& a) { return a.find(sep) != std::string::npos; });
    if (used) continue;
    std::string list;
    for (const std::string& a : actions) list += sep + a;
    PT->SetSOAPAction(list, true);
    return;
  }
  // Reached when each separator occurs in some action, so no list could be split again; the last
  // operation's action stands for all.
  PT->SetSOAPAction(ops.empty() ? std::string() : ops.back()->GetSOAPAction(), true);
}

}  // namespace svcdesign
