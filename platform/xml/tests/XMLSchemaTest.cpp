#include <gtest/gtest.h>

#include <map>

#include "platform/xml/Locations.h"
#include "platform/xml/XMLSchema.h"

using namespace xml;

namespace {

std::string Fixture(const std::string& name) { return std::string(SUITE_FIXTURES) + "/schema/" + name; }

template <class T>
T* Named(const std::vector<T*>& list, const std::string& name) {
  for (T* i : list)
    if (i->Name() == name) return i;
  return nullptr;
}

std::vector<std::string> Names(const std::vector<TXMLElementDecl*>& list) {
  std::vector<std::string> r;
  for (auto* e : list) r.push_back(e->Name());
  return r;
}
std::vector<std::string> Names(const std::vector<TXMLAttributeDecl*>& list) {
  std::vector<std::string> r;
  for (auto* e : list) r.push_back(e->Name());
  return r;
}

class SchemaTest : public ::testing::Test {
protected:
  void SetUp() override {
    Set = NewXMLSchemaSet();
    S = Set->LoadSchema(Fixture("types.xsd"));
  }
  TXMLComplexTypeDef* CT(const std::string& n) { return Named(S->ComplexTypes(), n); }
  TXMLSimpleTypeDef* ST(const std::string& n) { return Named(S->SimpleTypes(), n); }
  PXMLSchemaSet Set;
  TXMLSchemaDef* S = nullptr;
};

}  // namespace

TEST_F(SchemaTest, SchemaDefinitionAndTopLevelDeclarationsInOrder) {
  EXPECT_EQ(S->TargetNamespace(), "urn:t");
  EXPECT_EQ(S->ElementFormDefault(), sfQualified);
  EXPECT_EQ(S->AttributeFormDefault(), sfUnqualified);
  std::vector<std::string> ct;
  for (auto* t : S->ComplexTypes()) ct.push_back(t->Name());
  EXPECT_EQ(ct, (std::vector<std::string>{"Base", "Derived", "Restricted", "Price", "Short", "Nested", "ArrayOfString",
                                          "Mixed", "UsesOthers"}));
  ASSERT_EQ(S->SimpleTypes().size(), 3u);
  EXPECT_EQ(S->SimpleTypes()[2]->Name(), "U");
  EXPECT_EQ(Names(S->Elements()), (std::vector<std::string>{"Order", "Ref"}));
  EXPECT_EQ(Names(S->Attributes()), (std::vector<std::string>{"lang"}));
  ASSERT_EQ(S->Groups().size(), 1u);
  ASSERT_EQ(S->AttributeGroups().size(), 1u);
  for (auto* t : S->ComplexTypes()) {
    EXPECT_EQ(t->Schema(), S);
    EXPECT_EQ(t->Namespace(), "urn:t");
    EXPECT_FALSE(t->IsAnonymous());
  }
  EXPECT_EQ(CT("Base")->Documentation(), "The base.");
  EXPECT_EQ(CT("Derived")->Documentation(), "");
}

TEST_F(SchemaTest, DerivationOfEachKind) {
  struct {
    const char* type;
    TDerivationMethod method;
    const char* baseName;
    const char* baseNs;
    const char* baseQName;
  } cases[] = {
      {"Base", dmNone, nullptr, nullptr, ""},
      {"Derived", dmComplexExtension, "Base", "urn:t", "tns:Base"},
      {"Restricted", dmComplexRestriction, "Base", "urn:t", "tns:Base"},
      {"Price", dmSimpleExtension, "decimal", XMLSchemaNamespace, "xs:decimal"},
      {"Short", dmSimpleRestriction, "Price", "urn:t", "tns:Price"},
      {"ArrayOfString", dmComplexRestriction, "Array", SOAPEncodingNamespace, "soapenc:Array"},
  };
  for (auto& c : cases) {
    TXMLComplexTypeDef* t = CT(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_EQ(t->DerivationMethod(), c.method) << c.type;
    EXPECT_EQ(t->BaseTypeName(), c.baseQName) << c.type;
    TXMLTypeDef* b = t->BaseType();
    if (!c.baseName) {
      EXPECT_EQ(b, nullptr) << c.type;
      continue;
    }
    ASSERT_NE(b, nullptr) << c.type;
    EXPECT_EQ(b->Name(), c.baseName);
    EXPECT_EQ(b->Namespace(), c.baseNs);
  }
  EXPECT_TRUE(CT("Price")->HasSimpleContent());
  EXPECT_FALSE(CT("Derived")->HasSimpleContent());
  EXPECT_TRUE(CT("Price")->BaseType()->IsBuiltIn());
  EXPECT_TRUE(CT("ArrayOfString")->BaseType()->IsPredefined());
  EXPECT_FALSE(CT("ArrayOfString")->BaseType()->IsBuiltIn());
  EXPECT_EQ(std::string(DerivationMethodName(dmSimpleRestriction)), "dmSimpleRestriction");
  // The "base" QName resolves at the derivation node.
  std::string ns, local;
  TXMLNode* d = CT("ArrayOfString")->DerivationNode();
  ASSERT_TRUE(d->ResolveQName(d->GetAttribute("base"), ns, local));
  EXPECT_EQ(ns, SOAPEncodingNamespace);
  EXPECT_EQ(local, "Array");
}

TEST_F(SchemaTest, AttributesOfComplexTypes) {
  EXPECT_EQ(Names(CT("Derived")->AttributeDecls()), (std::vector<std::string>{"attr"}));
  EXPECT_EQ(CT("Derived")->AttributeDecls()[0]->Use(), "required");
  EXPECT_EQ(Names(CT("Price")->AttributeDecls()), (std::vector<std::string>{"currency"}));
  // Attribute groups expand in place; a ref keeps its local name.
  auto nested = CT("Nested")->AttributeDecls();
  EXPECT_EQ(Names(nested), (std::vector<std::string>{"ag1", "ag2", "lang"}));
  EXPECT_TRUE(nested[2]->IsRef());
  EXPECT_EQ(nested[2]->DataType()->Name(), "language");
  EXPECT_EQ(nested[2]->ReferencedAttribute(), S->Attributes()[0]);
  // The SOAP array attribute and its wsdl:arrayType.
  auto arr = CT("ArrayOfString")->AttributeDecls();
  ASSERT_EQ(arr.size(), 1u);
  EXPECT_EQ(arr[0]->Node()->GetAttributeNS("http://schemas.xmlsoap.org/wsdl/", "arrayType"), "xs:string[]");
  EXPECT_EQ(arr[0]->Name(), "arrayType");
  EXPECT_EQ(arr[0]->ReferencedAttribute()->Name(), "arrayType");
  EXPECT_EQ(arr[0]->DataType()->Name(), "string");
  // No type: anySimpleType; the inline test is for the caller.
  auto mixed = CT("Mixed")->AttributeDecls();
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0]->DataType()->Name(), "anySimpleType");
  EXPECT_EQ(mixed[0]->InlineType(), nullptr);
}

TEST_F(SchemaTest, CompositorsAndNesting) {
  TXMLCompositor* base = CT("Base")->ContentModel();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->CompositorKind(), ckSequence);
  EXPECT_FALSE(base->HasNestedCompositors());
  EXPECT_EQ(Names(base->Elements()), (std::vector<std::string>{"a", "b"}));

  TXMLCompositor* n = CT("Nested")->ContentModel();
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->HasNestedCompositors());
  const auto& parts = n->Particles();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0]->Kind(), siElement);
  ASSERT_EQ(parts[1]->Kind(), siCompositor);
  auto* choice = static_cast<TXMLCompositor*>(parts[1]);
  EXPECT_EQ(choice->CompositorKind(), ckChoice);
  ASSERT_EQ(parts[2]->Kind(), siCompositor);
  auto* group = static_cast<TXMLCompositor*>(parts[2]);
  EXPECT_NE(group->GroupRefNode(), nullptr);
  EXPECT_EQ(group->MinOccurs(), "0");
  EXPECT_EQ(parts[3]->Kind(), siAny);
  EXPECT_EQ(n->AnyNode(), parts[3]->Node());
  EXPECT_EQ(Names(n->Elements()), (std::vector<std::string>{"x"}));
  // The flat element list goes through choice and group.
  auto all = CT("Nested")->ElementDecls();
  EXPECT_EQ(Names(all), (std::vector<std::string>{"x", "y", "z", "g1", "g2"}));
  EXPECT_EQ(all[1]->CompositorKind(), ckChoice);
  EXPECT_EQ(all[0]->CompositorKind(), ckSequence);
  EXPECT_NE(CT("Nested")->AnyNode(), nullptr);
  EXPECT_EQ(CT("UsesOthers")->ContentModel()->CompositorKind(), ckAll);
  EXPECT_EQ(CT("Mixed")->ContentModel(), nullptr);
  EXPECT_TRUE(CT("Mixed")->ElementDecls().empty());
  EXPECT_TRUE(CT("Mixed")->HasMixedAttr());
  EXPECT_FALSE(CT("Mixed")->IsMixed());
  // Extension: only the elements the extension adds.
  EXPECT_EQ(Names(CT("Derived")->ElementDecls()), (std::vector<std::string>{"c"}));
}

TEST_F(SchemaTest, ElementQueries) {
  auto els = CT("Base")->ElementDecls();
  TXMLElementDecl* a = els[0];
  TXMLElementDecl* b = els[1];
  EXPECT_EQ(a->MinOccurs(), "");
  EXPECT_EQ(b->MinOccurs(), "0");
  EXPECT_EQ(b->MaxOccurs(), "unbounded");
  EXPECT_TRUE(b->IsNillable());
  EXPECT_FALSE(a->IsNillable());
  EXPECT_EQ(b->Form(), "unqualified");
  EXPECT_EQ(b->EffectiveForm(), sfUnqualified);
  EXPECT_EQ(a->EffectiveForm(), sfQualified);  // elementFormDefault
  EXPECT_EQ(b->DefaultValue(), "7");
  EXPECT_FALSE(a->IsGlobal());
  EXPECT_EQ(a->Schema(), S);
  EXPECT_EQ(a->DataType()->Name(), "string");
  EXPECT_TRUE(a->DataType()->IsBuiltIn());
  EXPECT_EQ(a->DataType()->Namespace(), XMLSchemaNamespace);

  auto uses = CT("UsesOthers")->ElementDecls();
  ASSERT_EQ(uses.size(), 4u);
  // Imported namespace, chameleon include, element ref, no type.
  EXPECT_EQ(uses[0]->DataType()->Namespace(), "urn:other");
  EXPECT_EQ(uses[1]->DataType()->Name(), "ChamType");
  EXPECT_EQ(uses[1]->DataType()->Namespace(), "urn:t");
  EXPECT_TRUE(uses[2]->IsRef());
  EXPECT_EQ(uses[2]->Name(), "Order");
  EXPECT_EQ(uses[2]->ReferencedElement(), S->Elements()[0]);
  EXPECT_TRUE(uses[2]->DataType()->IsAnonymous());
  EXPECT_EQ(uses[3]->DataType()->Name(), "anyType");
  EXPECT_TRUE(uses[3]->DataType()->IsBuiltIn());

  TXMLElementDecl* ref = S->Elements()[1];
  EXPECT_TRUE(ref->IsGlobal());
  EXPECT_EQ(ref->DataType(), CT("Base"));
  EXPECT_EQ(ref->InlineType(), nullptr);
}

TEST_F(SchemaTest, AnonymousTypesAreNamedAfterTheirElement) {
  TXMLElementDecl* order = S->Elements()[0];
  TXMLTypeDef* ot = order->InlineType();
  ASSERT_NE(ot, nullptr);
  EXPECT_TRUE(ot->IsComplex());
  EXPECT_TRUE(ot->IsAnonymous());
  EXPECT_EQ(ot->Name(), "Order");
  EXPECT_EQ(ot->Namespace(), "urn:t");
  EXPECT_EQ(order->DataType(), ot);
  auto* oc = static_cast<TXMLComplexTypeDef*>(ot);
  TXMLElementDecl* item = oc->ElementDecls()[0];
  EXPECT_EQ(item->MaxOccurs(), "5");
  TXMLTypeDef* it = item->InlineType();
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->Name(), "item");
  TXMLElementDecl* code = static_cast<TXMLComplexTypeDef*>(it)->ElementDecls()[0];
  TXMLTypeDef* st = code->InlineType();
  ASSERT_NE(st, nullptr);
  EXPECT_FALSE(st->IsComplex());
  EXPECT_EQ(st->Name(), "code");
  EXPECT_EQ(st->BaseType()->Name(), "token");
  // Asking again gives the same object.
  EXPECT_EQ(code->InlineType(), st);
}

TEST_F(SchemaTest, SimpleTypes) {
  TXMLSimpleTypeDef* color = ST("Color");
  EXPECT_EQ(color->Variety(), svRestriction);
  EXPECT_EQ(color->Enumerations(), (std::vector<std::string>{"red", "green", "blue"}));
  EXPECT_EQ(color->BaseType()->Name(), "string");
  EXPECT_FALSE(color->IsBuiltIn());
  TXMLSimpleTypeDef* list = ST("IntList");
  EXPECT_EQ(list->Variety(), svList);
  EXPECT_EQ(list->ItemType()->Name(), "int");
  EXPECT_EQ(list->BaseType()->Name(), "string");
  EXPECT_TRUE(list->Enumerations().empty());
  TXMLSimpleTypeDef* u = ST("U");
  EXPECT_EQ(u->Variety(), svUnion);
  auto members = u->MemberTypes();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1], color);
  EXPECT_EQ(u->BaseType()->Name(), "string");
}

TEST_F(SchemaTest, IncludesAndImportsWithLocationWriteBack) {
  auto inc = S->Includes();
  auto imp = S->Imports();
  ASSERT_EQ(inc.size(), 1u);
  ASSERT_EQ(imp.size(), 2u);
  EXPECT_EQ(S->References()[0], inc[0]);
  EXPECT_EQ(imp[0]->Namespace(), "urn:other");
  EXPECT_EQ(imp[0]->SchemaLocation(), "sub/other.xsd");
  EXPECT_EQ(imp[1]->SchemaLocation(), "");
  EXPECT_EQ(imp[1]->SchemaDef(), nullptr);

  std::string resolved = ResolveLocation(S->Location(), imp[0]->SchemaLocation());
  EXPECT_EQ(resolved, Fixture("sub/other.xsd"));
  imp[0]->SetSchemaLocation(resolved);
  EXPECT_EQ(imp[0]->SchemaLocation(), resolved);
  TXMLSchemaDef* other = imp[0]->SchemaDef();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->TargetNamespace(), "urn:other");
  EXPECT_EQ(other->Location(), resolved);
  // Mutual import: the way back is the schema already in the set.
  EXPECT_EQ(other->Imports()[0]->SchemaDef(), S);
  // The written-back value is in the document.
  EXPECT_NE(S->Document()->SaveToXML().find("schemaLocation=\"" + resolved + "\""), std::string::npos);

  TXMLSchemaDef* cham = inc[0]->SchemaDef();
  ASSERT_NE(cham, nullptr);
  EXPECT_EQ(cham->TargetNamespace(), "urn:t");
  EXPECT_EQ(cham->Node()->FindNamespaceURI("tns"), "urn:t");
  EXPECT_EQ(cham->ComplexTypes()[0]->Namespace(), "urn:t");
  EXPECT_EQ(Set->FindType("urn:t", "ChamType"), cham->ComplexTypes()[0]);
  // The chameleon's own unprefixed reference lands in its new namespace.
  EXPECT_EQ(cham->ComplexTypes()[0]->ElementDecls()[0]->DataType(), cham->SimpleTypes()[0]);
}

TEST(Schema, ChameleonSetTargetNamespaceMovesTheIndex) {
  PXMLSchemaSet set = NewXMLSchemaSet();
  PXMLDocument doc = LoadXMLDocument(Fixture("chameleon.xsd"));
  TXMLSchemaDef* s = set->AddSchemaDocument(doc, "cham");
  EXPECT_FALSE(s->HasTargetNamespace());
  EXPECT_NE(set->FindType("", "ChamType"), nullptr);
  s->SetTargetNamespace("urn:new");
  EXPECT_EQ(set->FindType("", "ChamType"), nullptr);
  EXPECT_EQ(set->FindType("urn:new", "ChamType"), s->ComplexTypes()[0]);
  EXPECT_EQ(s->ComplexTypes()[0]->Namespace(), "urn:new");
  EXPECT_EQ(s->Node()->GetAttribute("targetNamespace"), "urn:new");
  EXPECT_EQ(s->Node()->GetAttribute("xmlns:tns"), "urn:new");
}

TEST(Schema, UnresolvedTypesRaiseSchemaParseError) {
  PXMLSchemaSet set = NewXMLSchemaSet();
  TXMLSchemaDef* s = set->LoadSchema(Fixture("unresolved.xsd"));
  struct {
    size_t element;
    const char* expect;
  } cases[] = {
      {0, "Type \"tns:Missing\" (namespace \"urn:u\") is not declared in any schema at "},
      {1, "Type \"nope:Thing\": the prefix \"nope\" is not declared at "},
      {2, "Element \"tns:NoSuchElement\" (namespace \"urn:u\") is not declared"},
  };
  for (auto& c : cases) {
    try {
      s->Elements()[c.element]->DataType();
      ADD_FAILURE() << c.expect;
    } catch (const ESchemaParseError& e) {
      EXPECT_NE(e.Message.find(c.expect), std::string::npos) << e.Message;
      EXPECT_NE(e.Message.find("unresolved.xsd("), std::string::npos) << e.Message;
    }
  }
  // An unresolvable base is no base; its QName stays readable.
  TXMLComplexTypeDef* bad = s->ComplexTypes()[0];
  EXPECT_EQ(bad->BaseType(), nullptr);
  EXPECT_EQ(bad->BaseTypeName(), "tns:Gone");
  EXPECT_EQ(bad->DerivationMethod(), dmComplexExtension);
}

TEST(Schema, SiblingSchemasAndOldNamespaces) {
  PXMLDocument doc = LoadXMLDocument(Fixture("wsdltypes.xml"));
  PXMLSchemaSet set = NewXMLSchemaSet();
  TXMLNode* types = doc->DocumentElement()->FindChildElement("types");
  TXMLNodeList schemas = types->ChildElementsNamed("schema");
  ASSERT_EQ(schemas.size(), 2u);
  TXMLSchemaDef* a = set->AddSchema(schemas[0], "doc.wsdl>0");
  TXMLSchemaDef* b = set->AddSchema(schemas[1], "doc.wsdl>1");
  TXMLComplexTypeDef* B = b->ComplexTypes()[0];
  auto els = a->ComplexTypes()[0]->ElementDecls();
  ASSERT_EQ(els.size(), 3u);
  EXPECT_EQ(els[0]->DataType(), B);       // prefixed, no import
  EXPECT_EQ(els[1]->DataType()->Name(), "string");
  EXPECT_TRUE(els[1]->DataType()->IsBuiltIn());
  EXPECT_EQ(els[2]->DataType(), B);       // unprefixed, found by local name in the set
  // 1999 schema elements are read; its built-ins report the 2001 namespace.
  TXMLTypeDef* t = B->ElementDecls()[0]->DataType();
  EXPECT_EQ(t->Name(), "timeInstant");
  EXPECT_EQ(t->Namespace(), XMLSchemaNamespace);
  EXPECT_TRUE(t->IsBuiltIn());
  EXPECT_EQ(set->FindType(XMLSchemaNamespace2000, "int"), set->BuiltInType("int"));
  EXPECT_EQ(B->Schema()->Location(), "doc.wsdl>1");
}

TEST(Schema, LocalLoaderRefusesNetworkAndRemoteToLocal) {
  PXMLSchemaSet set = NewXMLSchemaSet();
  EXPECT_THROW(set->LoadSchema("http://127.0.0.1:9/x.xsd"), rtl::Exception);
  EXPECT_THROW(set->LoadSchema(Fixture("types.xsd"), "http://evil/doc.wsdl"), rtl::Exception);
  EXPECT_THROW(set->LoadSchema(Fixture("nothere.xsd")), rtl::EFOpenError);
  // Not a schema at all.
  EXPECT_THROW(set->LoadSchema(std::string(SUITE_FIXTURES) + "/ns.xml"), ESchemaParseError);
}

TEST(Schema, LoadCapStopsEndlessImports) {
  PXMLSchemaSet set = NewXMLSchemaSet();
  set->SetMaxLoadedDocuments(1);
  TXMLSchemaDef* s = set->LoadSchema(Fixture("types.xsd"));
  EXPECT_THROW(s->Includes()[0]->SchemaDef(), rtl::Exception);
}

TEST(Schema, CircularGroupsAndAttributeGroupsAreErrors) {
  PXMLDocument doc = LoadXMLData(
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:c' targetNamespace='urn:c'>"
      "<xs:group name='G'><xs:sequence><xs:group ref='t:G'/></xs:sequence></xs:group>"
      "<xs:attributeGroup name='AG'><xs:attributeGroup ref='t:AG'/></xs:attributeGroup>"
      "<xs:complexType name='T'><xs:sequence><xs:group ref='t:G'/></xs:sequence></xs:complexType>"
      "<xs:complexType name='A'><xs:attributeGroup ref='t:AG'/></xs:complexType>"
      "</xs:schema>");
  PXMLSchemaSet set = NewXMLSchemaSet();
  TXMLSchemaDef* s = set->AddSchemaDocument(doc, "circ");
  EXPECT_THROW(s->ComplexTypes()[0]->ElementDecls(), ESchemaParseError);
  EXPECT_THROW(s->ComplexTypes()[0]->ElementDecls(), ESchemaParseError);  // every time, not once
  EXPECT_THROW(s->ComplexTypes()[1]->AttributeDecls(), ESchemaParseError);
  // A broken reference fails only the query that needs it.
  EXPECT_EQ(s->ComplexTypes()[1]->DerivationMethod(), dmNone);
  EXPECT_EQ(s->ComplexTypes()[1]->ContentModel(), nullptr);
}

TEST(Schema, IndirectCyclesFailAndRepeatedGroupsExpand) {
  PXMLDocument doc = LoadXMLData(
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:c' targetNamespace='urn:c'>"
      "<xs:group name='G1'><xs:choice><xs:element name='x'/><xs:group ref='t:G2'/></xs:choice></xs:group>"
      "<xs:group name='G2'><xs:sequence><xs:group ref='t:G1'/></xs:sequence></xs:group>"
      "<xs:group name='P'><xs:sequence><xs:element name='p'/></xs:sequence></xs:group>"
      "<xs:complexType name='Cyc'><xs:group ref='t:G1'/></xs:complexType>"
      "<xs:complexType name='Twice'><xs:sequence><xs:group ref='t:P'/><xs:group ref='t:P'/></xs:sequence>"
      "</xs:complexType>"
      "<xs:element name='e1' ref='t:e2'/><xs:element name='e2' ref='t:e1'/>"
      "</xs:schema>");
  PXMLSchemaSet set = NewXMLSchemaSet();
  TXMLSchemaDef* s = set->AddSchemaDocument(doc, "cyc");
  EXPECT_THROW(s->ComplexTypes()[0]->ElementDecls(), ESchemaParseError);
  EXPECT_EQ(Names(s->ComplexTypes()[1]->ElementDecls()), (std::vector<std::string>{"p", "p"}));
  EXPECT_EQ(s->ComplexTypes()[1]->ContentModel()->CompositorKind(), ckSequence);
  EXPECT_THROW(s->Elements()[0]->DataType(), ESchemaParseError);
}

// Cost on large inputs is measured under bench/; this only checks that a ring
// of many types resolves completely.
TEST(Schema, FiftyThousandTypesAllResolve) {
  std::string x = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:big' targetNamespace='urn:big'>";
  const int n = 50000;
  for (int i = 0; i < n; ++i)
    x += "<xs:complexType name='T" + std::to_string(i) + "'><xs:sequence><xs:element name='next' type='t:T" +
         std::to_string((i + 1) % n) + "'/></xs:sequence></xs:complexType>";
  x += "</xs:schema>";
  PXMLSchemaSet set = NewXMLSchemaSet();
  TXMLSchemaDef* s = set->AddSchemaDocument(LoadXMLData(x), "big");
  size_t resolved = 0;
  for (TXMLComplexTypeDef* t : s->ComplexTypes())
    if (t->ElementDecls()[0]->DataType()->IsComplex()) ++resolved;
  EXPECT_EQ(resolved, static_cast<size_t>(n));
}

TEST(Schema, ItemsKeepTheSetAlive) {
  com::IPtr<TXMLComplexTypeDef> held;
  {
    PXMLSchemaSet set = NewXMLSchemaSet();
    held = set->LoadSchema(Fixture("types.xsd"))->ComplexTypes()[0];
  }
  EXPECT_EQ(held->Name(), "Base");
  EXPECT_EQ(held->ElementDecls().size(), 2u);
}

TEST_F(SchemaTest, OneFileNamedTwoWaysIsOneSchema) {
  EXPECT_EQ(Set->FindSchema(Fixture("sub/../types.xsd")), S);
  EXPECT_EQ(Set->LoadSchema(Fixture("./sub/../types.xsd")), S);
  EXPECT_EQ(Set->Schemas().size(), 1u);
}

TEST(Schema, ChameleonKeepsAForeignTnsBinding) {
  PXMLSchemaSet set = NewXMLSchemaSet();
  TXMLSchemaDef* s = set->AddSchemaDocument(
      LoadXMLData("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:tns='urn:else'>"
                  "<xs:element name='e' type='tns:T'/></xs:schema>"),
      "c");
  s->SetTargetNamespace("urn:new");
  EXPECT_EQ(s->TargetNamespace(), "urn:new");
  EXPECT_EQ(s->Node()->FindNamespaceURI("tns"), "urn:else");
  EXPECT_EQ(set->FindElement("urn:new", "e"), s->Elements()[0]);
}

TEST(Schema, QNameWhitespaceIsCollapsed) {
  PXMLSchemaSet set = NewXMLSchemaSet();
  TXMLSchemaDef* s = set->AddSchemaDocument(
      LoadXMLData("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                  "<xs:element name='e' type=' xs:int&#10;'/><xs:element name='f' type='  '/></xs:schema>"),
      "ws");
  EXPECT_EQ(s->Elements()[0]->DataType()->Name(), "int");
  EXPECT_THROW(s->Elements()[1]->DataType(), ESchemaParseError);
}
