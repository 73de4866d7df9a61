// The schema type import: a schema visitor that creates and completes the
// model types of the importer's type list.
#pragma once
#include <string>
#include <unordered_set>
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/XMLSchemaHelper.h"

namespace svcdesign {

struct ISchemaTypeImporter {
  virtual ~ISchemaTypeImporter() = default;
  // Every schema of the document's types section, in order, with the
  // location "<document location>><index>".
  virtual void ImportFromWSDL(const std::vector<xml::TXMLSchemaDef*>& Schemas, const IPtr<IWSDLTypes>& Types,
                              bool ClearFirst, const IPtr<IProcessedTracker>& Tracker,
                              const std::string& Location) = 0;
  virtual void ImportFromSchema(xml::TXMLSchemaDef* Schema, const IPtr<IWSDLTypes>& Types,
                                const IPtr<IProcessedTracker>& Tracker, const std::string& Location) = 0;
};

class TWSDLTypeImporter : public TWSDLBaseImporter, public IXMLSchemaVisitor, public ISchemaTypeImporter {
public:
  TWSDLTypeImporter(const IPtr<IWSDLImporter>& Importer, const TWriteCallback& OnWrite, rtl::TStringList* Warnings,
                    TWSDLImporter* Owner);

  void ImportFromWSDL(const std::vector<xml::TXMLSchemaDef*>& Schemas, const IPtr<IWSDLTypes>& Types,
                      bool ClearFirst, const IPtr<IProcessedTracker>& Tracker, const std::string& Location) override;
  void ImportFromSchema(xml::TXMLSchemaDef* Schema, const IPtr<IWSDLTypes>& Types,
                        const IPtr<IProcessedTracker>& Tracker, const std::string& Location) override;

  void BeginSchema(xml::TXMLSchemaDef* Schema, const std::string& Location, IPtr<IWSDLType>& Context) override;
  void VisitAttribute(const xml::TXMLAttributeDecl* Attribute, const IPtr<IWSDLType>& Parent,
                      IPtr<IWSDLType>& Result) override;
  void VisitElement(const xml::TXMLElementDecl* Element, const TElementShape& Shape, TElementType Kind,
                    IPtr<IWSDLType>& Result, const IPtr<IWSDLType>& Parent, int Position) override;
  void VisitSimpleType(const xml::TXMLSimpleTypeDef* Type, const IPtr<IWSDLType>& Parent,
                       IPtr<IWSDLType>& Result) override;
  void VisitComplexType(const xml::TXMLComplexTypeDef* Type, const IPtr<IWSDLType>& Parent,
                        IPtr<IWSDLType>& Result) override;
  void VisitAny(xml::TXMLNode* Any, const IPtr<IWSDLType>& Parent, IPtr<IWSDLType>& Result) override;
  void SkipSchema(const std::string& Location) override;
  void EndSchema(const std::string& Location) override;
  void SchemaError(const std::string& Location, const std::string& Message) override;

private:
  IPtr<IWSDLType> Find(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                       TXMLItemInfo Excluded);
  void AddFeature(WSDLImporterOpts Feature);
  void AddFlagFeatures(TPartFlag Flags);
  // The data type an element or attribute names, found or created; an
  // unresolvable name still gives a type (with a warning).
  IPtr<IWSDLType> FindDataType(const xml::TXMLDeclaration* Item, TXMLItemInfo Required, TXMLItemInfo Excluded);
  // The same with the tie and its "ref" or "type" text read already.
  IPtr<IWSDLType> FindDataType(const xml::TXMLDeclaration* Item, TDataTypeTie Tie, std::string_view QName,
                               TXMLItemInfo Required, TXMLItemInfo Excluded);
  // The schema's elementFormDefault is unqualified; the last schema asked
  // about is remembered, as members come one schema at a time.
  bool FormUnqualifiedByDefault(const xml::TXMLSchemaDef* Schema);
  bool BaseFallback(const xml::TXMLComplexTypeDef* Type, const IPtr<IWSDLType>& T);
  // The built-in declaration an attribute reference into the XML namespace
  // stands for, or null.
  static const xml::TXMLAttributeDecl* PredefinedAttribute(const xml::TXMLAttributeDecl* A);
  bool FirstDeclaration(const IPtr<IWSDLType>& T, const char* What);

  IPtr<IWSDLImporter> FImporter;
  IPtr<IWSDLTypes> FTypes;
  TWSDLImporter* FOwner;
  std::string FLocation;
  const xml::TXMLSchemaDef* FFormSchema = nullptr;
  bool FFormUnqualified = false;
};

}  // namespace svcdesign
