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
