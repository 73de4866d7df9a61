// Queries on the XML schema object model, and the schema walker that visits
// a schema together with what it includes and imports, each location once.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "platform/xml/XMLSchema.h"
#include "svcdesign/engine/WSDLImporterIntf.h"
#include "svcdesign/engine/WSDLModelIntf.h"

namespace svcdesign {

// Where an element is declared: top level, or inside all, choice or sequence.
enum TElementType : uint8_t { etGlobal, etAll, etChoice, etSequence };
// How an element or attribute names its type.
enum TDataTypeTie : uint8_t { dtUnknown, dtRef, dtType };

inline constexpr const char* DerivationMethodStr[] = {"dmNone", "dmComplexExtension", "dmComplexRestriction",
                                                      "dmSimpleExtension", "dmSimpleRestriction"};

using ArrayOfXMLNode = std::vector<xml::TXMLNode*>;

inline constexpr const char* SXMLSchemaNS = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* SWSDLNS = "http://schemas.xmlsoap.org/wsdl/";
inline constexpr const char* SWSDLSoapNS = "http://schemas.xmlsoap.org/wsdl/soap/";
inline constexpr const char* SSoapEncodingNS = "http://schemas.xmlsoap.org/soap/encoding/";

TDataTypeTie GetDataTypeTie(const xml::TXMLDeclaration* Item);
bool HasRefAttr(const xml::TXMLDeclaration* Item);
std::string GetDataTypeName(const xml::TXMLDeclaration* Item);
// Raises xml::ESchemaParseError when the item's type cannot be resolved.
std::string GetDataTypeNamespace(const xml::TXMLDeclaration* Item);
// The same for a caller that has read the tie and the "ref" or "type" text
// (empty for dtUnknown) already.
std::string GetDataTypeName(const xml::TXMLDeclaration* Item, TDataTypeTie Tie, std::string_view QName);
std::string GetDataTypeNamespace(const xml::TXMLDeclaration* Item, TDataTypeTie Tie, std::string_view QName);
// The local part of "ref" when present, else the item's name.
std::string GetNameOf(const xml::TXMLDeclaration* Item);
std::string GetNameOf(const xml::TXMLTypeDef* Type, const std::string& Default);
// The namespace of a schema item: for built-in types the XML Schema
// namespace; else its schema's target namespace, or the nearest default
// namespace declaration when the schema has none.
std::string GetNamespaceOf(const xml::TXMLSchemaItem* Item);
bool IsKnownType(const xml::TXMLTypeDef* Type);
// No "ref", no "type", and a complexType or simpleType child: the type the
// schema model reads as the element's inline type.
bool ElementDefinedInline(const xml::TXMLElementDecl* Element);
// What an element's declaration says about its type, read once for the
// visitor and the walk.
struct TElementShape {
  bool Ref = false;     // has "ref"
  bool Type = false;    // has "type"
  bool Inline = false;  // as ElementDefinedInline
  // The texts of "ref" and "type", read in place in the schema's document.
  std::string_view RefText;
  std::string_view TypeText;
};
TElementShape ShapeOf(const xml::TXMLElementDecl* Element);
bool AttributeDefinedInline(const xml::TXMLAttributeDecl* Attribute);
std::string GetDocumentation(const xml::TXMLComplexTypeDef* Type);
ArrayOfXMLNode GetChildNodesOfName(xml::TXMLNode* Node, const std::string& Name);
// A SOAP-encoded array: its item type and number of dimensions (from 1).
bool SOAPArray(const xml::TXMLComplexTypeDef* Type, std::string& ItemName, std::string& ItemNamespace,
               int& Dimensions);
// Exactly one element, and it repeats.
bool IsPureCollection(const xml::TXMLComplexTypeDef* Type, bool& Inline);
bool IsPureCollection(const xml::TXMLComplexTypeDef* Type, std::string& ItemName, std::string& ItemNamespace);
// The nearest default namespace declaration in scope at a node.
std::string NearestDefaultNamespace(xml::TXMLNode* Node);
// "unbounded", or a number above 1.
bool IsUnboundedOccurs(std::string_view MaxOccurs);

IPtr<IProcessedTracker> GetProcessedTracker();

// Receives the declarations of a walked schema. Parent and result types are
// model types. Returning no type from VisitComplexType or VisitElement skips
// what is nested in the declaration.
struct IXMLSchemaVisitor {
  virtual ~IXMLSchemaVisitor() = default;
  virtual void BeginSchema(xml::TXMLSchemaDef* Schema, const std::string& Location, IPtr<IWSDLType>& Context) = 0;
  virtual void VisitAttribute(const xml::TXMLAttributeDecl* Attribute, const IPtr<IWSDLType>& Parent,
                              IPtr<IWSDLType>& Result) = 0;
  virtual void VisitElement(const xml::TXMLElementDecl* Element, const TElementShape& Shape, TElementType Kind,
                            IPtr<IWSDLType>& Result, const IPtr<IWSDLType>& Parent, int Position) = 0;
  virtual void VisitSimpleType(const xml::TXMLSimpleTypeDef* Type, const IPtr<IWSDLType>& Parent,
                               IPtr<IWSDLType>& Result) = 0;
  virtual void VisitComplexType(const xml::TXMLComplexTypeDef* Type, const IPtr<IWSDLType>& Parent,
                                IPtr<IWSDLType>& Result) = 0;
  virtual void VisitAny(xml::TXMLNode* Any, const IPtr<IWSDLType>& Parent, IPtr<IWSDLType>& Result) = 0;
  virtual void SkipSchema(const std::string& Location) = 0;
  virtual void EndSchema(const std::string& Location) = 0;
  virtual void SchemaError(const std::string& Location, const std::string& Message) = 0;
};

struct IXMLSchemaGuide {
  virtual ~IXMLSchemaGuide() = default;
  virtual void Walk(xml::TXMLSchemaDef* Schema, const std::string& Location, const std::string& NamespaceHint,
                    const IPtr<IProcessedTracker>& Tracker) = 0;
};

class TXMLSchemaGuide : public IXMLSchemaGuide {
public:
  explicit TXMLSchemaGuide(IXMLSchemaVisitor* Visitor) : FVisitor(Visitor) {}
  void Walk(xml::TXMLSchemaDef* Schema, const std::string& Location, const std::string& NamespaceHint,
            const IPtr<IProcessedTracker>& Tracker) override;

private:
  void VisitComplex(const xml::TXMLComplexTypeDef* Type, const IPtr<IWSDLType>& Parent);
  void VisitElem(const xml::TXMLElementDecl* Element, TElementType Kind, const IPtr<IWSDLType>& Parent,
                 int Position);
  void VisitContent(const xml::TXMLCompositor* Compositor, const IPtr<IWSDLType>& Parent, int Depth);
  IXMLSchemaVisitor* FVisitor;
  int FDepth = 0;
};

// Walks a schema with a new guide; always true.
bool VisitSchema(xml::TXMLSchemaDef* Schema, const std::string& Location, IXMLSchemaVisitor* Visitor,
                 const IPtr<IProcessedTracker>& Tracker);

}  // namespace svcdesign
