// The WSDL 1.1 document model: one WSDL document (the main one, or one it
// imports) with its messages, port types, bindings (SOAP 1.1 and 1.2 binding
// extensions, MIME parts) and services, and the walk over everything the
// document imports.
//
// The main document owns the documents it imports, one schema set shared by
// all of them (the schemas of every types section plus what they include and
// import) and the document loader that reads them all. Queries that look for
// bindings, services and messages by name search the asking document first
// and then every other loaded document, so a concrete WSDL that imports its
// abstract part answers both ways.
//
// Names compare by local name, exactly; prefixes are ignored. Where a
// namespace is given too and both sides have one, it must match.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/soap/StreamLoader.h"
#include "platform/xml/XMLDoc.h"
#include "platform/xml/XMLSchema.h"

namespace rtl {
class TStream;
}

namespace soap {

inline constexpr std::string_view SWSDLNamespace = "http://schemas.xmlsoap.org/wsdl/";
inline constexpr std::string_view SWSDLSoapNamespace = "http://schemas.xmlsoap.org/wsdl/soap/";
inline constexpr std::string_view SWSDLSoap12Namespace = "http://schemas.xmlsoap.org/wsdl/soap12/";
inline constexpr std::string_view SWSDLMIMENamespace = "http://schemas.xmlsoap.org/wsdl/mime/";
inline constexpr std::string_view SWSDLHTTPNamespace = "http://schemas.xmlsoap.org/wsdl/http/";
inline constexpr std::string_view SSoapHTTPTransport = "http://schemas.xmlsoap.org/soap/http";

// A load failure of the main document that is not the loader's or the
// parser's own (e.g. nothing loaded).
class EWSDLItemsError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

class TWSDLItems;

// A QName as written and resolved at its node.
struct TWSDLQName {
  std::string Namespace;  // "" when unprefixed without a default namespace, or unresolvable
  std::string Name;       // local part
  std::string Text;       // as written
};

struct TWSDLPart {
  std::string Name;
  TWSDLQName Element;  // Name empty when the part names no element
  TWSDLQName Type;     // Name empty when the part names no type
  xml::TXMLNode* Node = nullptr;
};

struct TWSDLMessage {
  std::string Name;
  std::vector<TWSDLPart> Parts;
  xml::TXMLNode* Node = nullptr;
  TWSDLItems* Owner = nullptr;
  const TWSDLPart* FindPart(std::string_view name) const;
};

// wsdl:input, wsdl:output or wsdl:fault of a port type operation.
struct TWSDLOperationMessage {
  bool Present = false;
  std::string Name;     // the "name" attribute
  TWSDLQName Message;   // the "message" attribute
  xml::TXMLNode* Node = nullptr;
};

struct TWSDLOperation {
  std::string Name;
  TWSDLOperationMessage Input;
  TWSDLOperationMessage Output;
  std::vector<TWSDLOperationMessage> Faults;
  std::string ParameterOrder;
  xml::TXMLNode* Node = nullptr;
};

struct TWSDLPortType {
  std::string Name;
  std::string Namespace;  // the owning document's targetNamespace
  std::vector<TWSDLOperation> Operations;
  xml::TXMLNode* Node = nullptr;
  TWSDLItems* Owner = nullptr;
};

// soap:header (or soap12:header) of a binding operation's input or output.
struct TSOAPHeaderInfo {
  TWSDLQName Message;
  std::string PartName;
  // The part node of that message, when the message and part are found.
  xml::TXMLNode* PartNode = nullptr;
  bool Required = false;  // wsdl:required="true"
  std::string Use;
  std::string Namespace;
  std::string EncodingStyle;
  xml::TXMLNode* Node = nullptr;
};

// One mime:part of a mime:multipartRelated, with its first content that names a part.
struct TMIMEPartInfo {
  std::string OperationName;  // the "message" attribute of the input/output ("" when absent)
  std::string PartName;
  std::string MIMEType;
  bool Input = true;
};

struct TWSDLBindingMessage {
  bool Present = false;
  std::string Name;
  xml::TXMLNode* Node = nullptr;  // wsdl:input / wsdl:output
  // soap:body
  bool HasBody = false;
  std::string Use;
  std::string Namespace;
  std::string EncodingStyle;
  std::string Parts;
  std::vector<TSOAPHeaderInfo> Headers;
};

struct TWSDLBindingOperation {
  std::string Name;
  int OverloadIndex = 0;  // operations of the same name before it in this binding
  std::string SOAPAction;
  std::string Style;
  TWSDLBindingMessage Input;
  TWSDLBindingMessage Output;
  xml::TXMLNode* Node = nullptr;
};

struct TWSDLBinding {
  std::string Name;
  std::string Namespace;  // the owning document's targetNamespace
  TWSDLQName Type;        // the port type
  bool IsSOAP = false;    // has soap:binding or soap12:binding
  bool IsSOAP12 = false;
  bool IsHTTP = false;    // has http:binding
  std::string Style;
  std::string Transport;
  std::vector<TWSDLBindingOperation> Operations;
  xml::TXMLNode* Node = nullptr;
  TWSDLItems* Owner = nullptr;
  // Operation positions by name, in document order.
  std::unordered_map<std::string, std::vector<size_t>> OperationIndex;
  // The operation by name and overload index, or none.
  const TWSDLBindingOperation* FindOperation(std::string_view name, int overloadIndex = 0) const;
};

struct TWSDLPort {
  std::string Name;
  TWSDLQName Binding;
  std::string Address;  // soap:address (or soap12:address, http:address) location
  xml::TXMLNode* Node = nullptr;
};

struct TWSDLService {
  std::string Name;
  std::vector<TWSDLPort> Ports;
  xml::TXMLNode* Node = nullptr;
  TWSDLItems* Owner = nullptr;
};

// wsdl:import as written.
struct TWSDLImport {
  std::string Namespace;
  std::string Location;
  xml::TXMLNode* Node = nullptr;
};

enum TImportNotification { inAnnounce, inAfterRead };

// For each import found by the walk: the imported WSDL document (a WSDL
// import) or the schema (a schema include or import, or a wsdl:import of a
// schema document), and its location.
using TImportsCallback =
    std::function<void(TImportNotification notification, TWSDLItems* wsdl, xml::TXMLSchemaDef* schema,
                       const std::string& location)>;
// An import that could not be read. Without this callback, a WSDL import that
// fails raises, and a schema that fails is passed over (as the schema import
// does). When the document cap is reached the walk stops; without the
// callback the cap error raises.
using TImportErrorCallback = std::function<void(const std::string& location, const std::string& message)>;

class TWSDLItems : public rtl::TObject {
public:
  // A main document: owns its loader, schema set and imported documents.
  explicit TWSDLItems(rtl::TObject* owner = nullptr);
  ~TWSDLItems() override;

  rtl::TObject* Owner() const { return FOwner; }

  // --- Loading ---------------------------------------------------------
  // The location of the document; relative imports resolve against it and,
  // when it is a URL, the loader sends the credentials only to its host.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& name) { FFileName = name; }
  // Loads FileName (a file or an http(s) URL) through the loader.
  void Load();
  void LoadFromLocation(const std::string& location);
  // Content whose encoding is detected from the bytes; FileName stays.
  void LoadFromXML(std::string_view bytes);
  void LoadFromStream(std::istream& stream);
  void LoadFromStream(rtl::TStream& stream);
  bool Active() const { return FDoc != nullptr; }

  // The loader of this import (shared with imported documents).
  TStreamLoader* StreamLoader() const { return FLoader.get(); }
  // The schema set of this import (shared with imported documents).
  xml::TXMLSchemaSet* SchemaSet() const { return FSchemaSet.get(); }

  xml::TXMLDocument* Document() const { return FDoc.get(); }
  // The XML declaration's texts ("" when absent).
  std::string Encoding() const;
  std::string Version() const;

  // --- The definition ----------------------------------------------------
  // The wsdl:definitions root element, or nullptr when the root is another element.
  xml::TXMLNode* GetWSDLDefinition() const { return FDefinition; }
  std::string DefinitionName() const;
  std::string TargetNamespace() const;
  // The namespace a prefix is bound to at a node ("" prefix: the default namespace).
  static std::string NamespaceAt(xml::TXMLNode* node, std::string_view prefix);
  // Resolves a QName attribute value written at a node.
  static TWSDLQName ResolveQName(xml::TXMLNode* node, std::string_view text);

  // The main document (itself for the main one).
  TWSDLItems* Root() const { return FRoot; }
  bool IsImported() const { return FRoot != this; }
  // The main document, then every imported WSDL document, in load order.
  std::vector<TWSDLItems*> AllDocuments() const;

  // --- Imports -----------------------------------------------------------
  const std::vector<TWSDLImport>& Imports() const { return FImports; }
  // The schema elements of the types section, in document order.
  const std::vector<xml::TXMLSchemaDef*>& Schemas() const { return FSchemas; }
  // Walks the wsdl:imports of this document and the includes and imports of
  // its schemas, at any depth, in document order: for each one found it
  // loads the document (once per location: the walk keeps its own visited
  // set, so cycles end), calls `callback` with inAnnounce and then with
  // inAfterRead, and then walks the imports of what it found. A location seen
  // again (in any letter case or spelling of the same path or URL) is
  // announced again, in the spelling first reported, but not walked again.
  // Locations are resolved against the naming document with
  // ResolveLocation, the rule the schema model and the schema import use; a
  // schema already loaded is reported under the location the schema set read
  // it from. A wsdl:import of a schema document reports a schema.
  void IterateImports(const TImportsCallback& callback, const TImportErrorCallback& onError = {});

  // --- Messages ------------------------------------------------------------
  const std::vector<TWSDLMessage>& Messages() const { return FMessages; }
  // Messages of this document with that local name, in document order.
  std::vector<const TWSDLMessage*> FindMessages(std::string_view name) const;
  // The first of them, else the first in the other loaded documents; none when absent.
  const TWSDLMessage* FindMessage(std::string_view name) const;
  const TWSDLMessage* FindMessage(const TWSDLQName& name) const;

  // --- Port types ------------------------------------------------------------
  const std::vector<TWSDLPortType>& PortTypes() const { return FPortTypes; }
  const TWSDLPortType* FindPortType(std::string_view name) const;

  // --- Bindings ----------------------------------------------------------------
  const std::vector<TWSDLBinding>& Bindings() const { return FBindings; }
  // The bindings whose type is the port type (namespace, name), from every
  // loaded document, this one first, each in document order.
  std::vector<const TWSDLBinding*> GetBindingsOfPortType(std::string_view portTypeNamespace,
                                                         std::string_view portTypeName) const;
  // A binding by local name, this document first, then the other loaded ones.
  const TWSDLBinding* FindBinding(std::string_view name) const;
  // soap:binding "style" / "transport" of a binding ("" when absent).
  std::string GetSoapBindingStyle(std::string_view binding) const;
  std::string GetSoapBindingTransport(std::string_view binding) const;
  // The binding operation by binding name, operation name and overload index.
  const TWSDLBindingOperation* FindBindingOperation(std::string_view binding, std::string_view operation,
                                                    int overloadIndex = 0) const;
  // soap:operation "soapAction" and "style" ("" when absent).
  std::string GetSoapAction(std::string_view binding, std::string_view operation, int overloadIndex = 0) const;
  std::string GetSoapOperationStyle(std::string_view binding, std::string_view operation,
                                    int overloadIndex = 0) const;
  // soap:body "use" and "namespace" of the input (true) or output (false).
  std::string GetSoapBodyUse(std::string_view binding, std::string_view operation, int overloadIndex,
                             bool input) const;
  std::string GetSoapBodyNamespace(std::string_view binding, std::string_view operation, int overloadIndex,
                                   bool input) const;
  // The SOAP headers of the input (true) or output (false); empty for an empty binding name.
  std::vector<TSOAPHeaderInfo> GetSoapHeaders(std::string_view binding, std::string_view operation,
                                              int overloadIndex, bool input) const;
  // The MIME parts of every operation of a binding, input before output.
  std::vector<TMIMEPartInfo> GetMIMEParts(std::string_view binding) const;

  // --- Services ----------------------------------------------------------------
  const std::vector<TWSDLService>& Services() const { return FServices; }
  // The first service port (this document first) whose binding is `binding`;
  // false when none.
  bool GetServiceAndPort(std::string_view binding, std::string& service, std::string& port) const;
  // The address location of a service port ("" when absent).
  std::string GetSoapAddress(std::string_view service, std::string_view port) const;

private:
  // An imported document of `root`.
  TWSDLItems(TWSDLItems* root, std::string location);
  void ParseDocument();
  // Parses the bytes into FDoc (after Clear), without walking the document.
  void ParseBytes(std::string_view bytes);
  void Clear();
  void ParseTypes(xml::TXMLNode* types);
  void ParseMessage(xml::TXMLNode* node);
  void ParsePortType(xml::TXMLNode* node);
  void ParseBinding(xml::TXMLNode* node);
  void ParseService(xml::TXMLNode* node);

  struct TWalk;
  void WalkDocument(TWSDLItems* doc, TWalk& walk);
  void WalkSchema(xml::TXMLSchemaDef* schema, const std::string& base, TWalk& walk);
  void ReportSighting(TWSDLItems* wsdl, xml::TXMLSchemaDef* schema, const std::string& location, TWalk& walk);
  // Loads a wsdl:import target: a WSDL document, or a schema document.
  void LoadImport(const std::string& location, const std::string& referrer, TWSDLItems*& wsdl,
                  xml::TXMLSchemaDef*& schema);

  rtl::TObject* FOwner = nullptr;
  TWSDLItems* FRoot;
  std::string FFileName;
  xml::PXMLDocument FDoc;
  xml::TXMLNode* FDefinition = nullptr;

  // Shared through the root.
  PStreamLoader FLoader;
  xml::PXMLSchemaSet FSchemaSet;
  std::vector<std::unique_ptr<TWSDLItems>> FImported;  // root only

  std::vector<TWSDLImport> FImports;
  std::vector<xml::TXMLSchemaDef*> FSchemas;
  std::vector<TWSDLMessage> FMessages;
  std::vector<TWSDLPortType> FPortTypes;
  std::vector<TWSDLBinding> FBindings;
  std::vector<TWSDLService> FServices;
  std::unordered_map<std::string, std::vector<size_t>> FMessageIndex;
  std::unordered_map<std::string, size_t> FPortTypeIndex;
  std::unordered_map<std::string, size_t> FBindingIndex;
  // Bindings by the local name of their port type, in document order.
  std::unordered_map<std::string, std::vector<size_t>> FBindingsByType;
};

}  // namespace soap
