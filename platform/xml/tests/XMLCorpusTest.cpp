// Reads every WSDL and XSD document of the shared corpus through the DOM and
// the schema model and asks every query: nothing may crash, hang or leak.
// Skips when the corpus folder is not there (a clone of the project alone).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/xml/XMLSchema.h"

using namespace xml;
namespace fs = std::filesystem;

namespace {

bool Verbose() { return std::getenv("XML_CORPUS_VERBOSE") != nullptr; }

struct TCounts {
  size_t Types = 0, Elements = 0, Attributes = 0, Unresolved = 0, RefFailures = 0;
};

void Query(TXMLSchemaDef* s, TCounts& n) {
  auto type = [&](TXMLDeclaration* d) {
    try {
      TXMLTypeDef* t = d->DataType();
      ASSERT_NE(t, nullptr);
      (void)t->Namespace();
    } catch (const ESchemaParseError& e) {
      ++n.Unresolved;
      if (Verbose()) std::cout << "  " << e.Message << "\n";
    }
  };
  auto complex = [&](TXMLComplexTypeDef* t) {
    ++n.Types;
    (void)t->DerivationMethod();
    (void)t->BaseType();
    (void)t->Documentation();
    (void)t->HasMixedAttr();
    try {
      for (TXMLAttributeDecl* a : t->AttributeDecls()) {
        ++n.Attributes;
        type(a);
      }
      if (TXMLCompositor* c = t->ContentModel()) (void)c->HasNestedCompositors();
      for (TXMLElementDecl* e : t->ElementDecls()) {
        ++n.Elements;
        type(e);
      }
      (void)t->AnyNode();
    } catch (const ESchemaParseError&) {
      ++n.Unresolved;
    }
  };
  for (TXMLComplexTypeDef* t : s->ComplexTypes()) complex(t);
  for (TXMLSimpleTypeDef* t : s->SimpleTypes()) {
    ++n.Types;
    (void)t->Enumerations();
    (void)t->BaseType();
    try {
      (void)t->ItemType();
      (void)t->MemberTypes();
    } catch (const ESchemaParseError&) {
      ++n.Unresolved;
    }
  }
  for (TXMLElementDecl* e : s->Elements()) {
    ++n.Elements;
    type(e);
    if (TXMLTypeDef* t = e->InlineType())
      if (t->IsComplex()) complex(static_cast<TXMLComplexTypeDef*>(t));
  }
  for (TXMLAttributeDecl* a : s->Attributes()) type(a);
}

}  // namespace

TEST(XMLCorpus, EveryDocumentReadsWithoutCrash) {
  fs::path corpus = fs::path(SUITE_SOURCE_DIR) / ".." / "shared" / "corpus";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus folder at " << corpus;
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(corpus)) {
    auto ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".wsdl" || ext == ".xsd")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  size_t parseErrors = 0;
  TCounts n;
  for (const fs::path& f : files) {
    PXMLDocument doc;
    try {
      doc = LoadXMLDocument(f.string());
    } catch (const EDOMParseError& e) {
      ++parseErrors;
      if (Verbose()) std::cout << "  " << e.Message << "\n";
      EXPECT_GT(e.Message.size(), 0u);
      continue;
    }
    PXMLSchemaSet set = NewXMLSchemaSet();
    set->SetMaxLoadedDocuments(50);
    TXMLNode* root = doc->DocumentElement();
    try {
      if (root->LocalNameView() == "schema") {
        set->AddSchemaDocument(doc, f.string());
      } else if (TXMLNode* types = root->FindChildElement("types")) {
        int i = 0;
        for (TXMLNode* s : types->ChildElementsNamed("schema"))
          if (IsXMLSchemaNamespace(s->NamespaceURIView())) set->AddSchema(s, f.string() + ">" + std::to_string(i++));
      }
    } catch (const ESchemaParseError&) {
      ++n.Unresolved;
      continue;
    }
    // The set grows as references load; walk it by index.
    for (size_t i = 0; i < set->Schemas().size(); ++i) {
      TXMLSchemaDef* s = set->Schemas()[i];
      for (TXMLSchemaRef* r : s->References()) {
        try {
          (void)r->SchemaDef();
        } catch (const rtl::Exception& e) {
          ++n.RefFailures;
          if (Verbose()) std::cout << "  " << e.Message << "\n";
        }
      }
      Query(s, n);
    }
  }
  std::cout << files.size() << " documents, " << parseErrors << " parse errors, " << n.Types << " types, "
            << n.Elements << " elements, " << n.Attributes << " attributes, " << n.Unresolved << " unresolved, "
            << n.RefFailures << " unreadable references\n";
  EXPECT_GT(files.size(), 0u);
}

// Random damage to a schema that uses every construct: references pointed at
// the wrong kind of declaration, at nothing, or at themselves, and removed
// nodes. Every query must answer or raise an rtl::Exception.
TEST(XMLCorpus, DamagedSchemasNeverCrash) {
  const std::string source = std::string(SUITE_FIXTURES) + "/schema/types.xsd";
  const char* attrs[] = {"type", "ref", "base", "name", "maxOccurs", "itemType", "memberTypes", "mixed", "targetNamespace"};
  const char* values[] = {"tns:Base", "xs:string", "tns:G", "tns:AG", "nope:x", "", "tns:Order", "Base",
                          "G", "unbounded", "tns:Nested", "tns:lang", "soapenc:Array", "tns:Derived"};
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  TCounts n;
  for (int round = 0; round < 300; ++round) {
    PXMLDocument doc = LoadXMLDocument(source);
    std::vector<TXMLNode*> all;
    std::vector<TXMLNode*> stack{doc->DocumentElement()};
    while (!stack.empty()) {
      TXMLNode* e = stack.back();
      stack.pop_back();
      all.push_back(e);
      for (TXMLNode* c : e->ChildElements()) stack.push_back(c);
    }
    for (int k = 0; k < 4; ++k) {
      TXMLNode* e = all[next(static_cast<uint32_t>(all.size()))];
      if (next(5) == 0 && e->ParentNode()) {
        // Removing a subtree invalidates its nodes: stop mutating this round.
        e->ParentNode()->RemoveChild(e);
        break;
      }
      e->SetAttribute(attrs[next(std::size(attrs))], values[next(std::size(values))]);
    }
    PXMLSchemaSet set = NewXMLSchemaSet();
    try {
      TXMLSchemaDef* s = set->AddSchemaDocument(LoadXMLData(doc->SaveToXML(), source), source);
      for (size_t i = 0; i < set->Schemas().size(); ++i) {
        for (TXMLSchemaRef* r : set->Schemas()[i]->References()) {
          try {
            (void)r->SchemaDef();
          } catch (const rtl::Exception&) {
          }
        }
        Query(set->Schemas()[i], n);
      }
      (void)s;
    } catch (const rtl::Exception&) {
    }
  }
}
