#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"

using namespace xml;

namespace {

std::string Fixture(const std::string& name) { return std::string(SUITE_FIXTURES) + "/" + name; }

}  // namespace

TEST(XMLDoc, NamesNamespacesAndPrefixLookup) {
  PXMLDocument doc = LoadXMLDocument(Fixture("ns.xml"));
  TXMLNode* root = doc->DocumentElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->NodeName(), "root");
  EXPECT_EQ(root->NamespaceURI(), "urn:default");
  EXPECT_EQ(root->ParentNode(), nullptr);

  TXMLNodeList items = root->ChildElementsNamed("item", "urn:a");
  ASSERT_EQ(items.size(), 2u);
  TXMLNode* item = items[0];
  EXPECT_EQ(item->NodeName(), "a:item");
  EXPECT_EQ(item->LocalName(), "item");
  EXPECT_EQ(item->Prefix(), "a");
  EXPECT_EQ(item->ParentNode(), root);
  EXPECT_EQ(item->OwnerDocument(), doc.get());

  TXMLNode* leaf = item->FindChildElement("leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->NamespaceURI(), "urn:b");
  EXPECT_EQ(leaf->Text(), "text more");
  // Same wrapper every time: the walk does not allocate per query.
  EXPECT_EQ(item->FindChildElement("leaf"), leaf);

  // Prefix lookup in scope, including declarations on ancestors.
  struct {
    TXMLNode* at;
    const char* prefix;
    bool found;
    const char* uri;
  } cases[] = {
      {leaf, "b", true, "urn:b"},   {leaf, "a", true, "urn:a"},     {leaf, "", true, "urn:default"},
      {leaf, "zz", false, ""},      {root, "b", false, ""},         {leaf, "xml", true, XMLNamespaceURI},
  };
  for (auto& c : cases) {
    bool found = !c.found;
    EXPECT_EQ(c.at->FindNamespaceURI(c.prefix, &found), c.uri) << c.prefix;
    EXPECT_EQ(found, c.found) << c.prefix;
  }
  // xmlns="" undeclares the default namespace below it.
  TXMLNode* inner = item->FindChildElement("inner");
  ASSERT_NE(inner, nullptr);
  TXMLNode* deep = inner->FindChildElement("deep");
  EXPECT_EQ(deep->NamespaceURI(), "");
  EXPECT_EQ(deep->FindNamespaceURI(""), "");

  std::string ns, local;
  EXPECT_TRUE(leaf->ResolveQName(leaf->GetAttribute("type"), ns, local));
  EXPECT_EQ(ns, "urn:b");
  EXPECT_EQ(local, "T");
  EXPECT_FALSE(leaf->ResolveQName("nope:T", ns, local));
  EXPECT_TRUE(leaf->ResolveQName("T", ns, local));
  EXPECT_EQ(ns, "urn:default");

  auto scope = leaf->NamespacesInScope();
  ASSERT_EQ(scope.size(), 3u);
  EXPECT_EQ(scope[0], TXMLNamespaceDecl("b", "urn:b"));
  EXPECT_EQ(item->NamespaceDeclarations().size(), 1u);
}

TEST(XMLDoc, AttributesByNameAndNamespaceAndWriteBack) {
  PXMLDocument doc = LoadXMLDocument(Fixture("ns.xml"));
  TXMLNode* item = doc->DocumentElement()->FirstChildElement();
  EXPECT_TRUE(item->HasAttribute("a:kind"));
  EXPECT_FALSE(item->HasAttribute("kind"));  // by name is the qualified name
  EXPECT_EQ(item->GetAttributeNS("urn:a", "kind"), "x");
  EXPECT_EQ(item->GetAttribute("plain"), "1");
  EXPECT_EQ(item->GetAttributeNS("", "plain"), "1");
  EXPECT_EQ(item->GetAttribute("missing"), "");
  // Namespace declarations answer as attributes by name, not in the list.
  EXPECT_TRUE(item->HasAttribute("xmlns:b"));
  EXPECT_EQ(item->GetAttribute("xmlns:b"), "urn:b");
  EXPECT_EQ(doc->DocumentElement()->GetAttribute("xmlns"), "urn:default");
  ASSERT_EQ(item->AttributeNodes().size(), 2u);
  TXMLNode* kind = item->AttributeNodes()[0];
  EXPECT_EQ(kind->NodeType(), ntAttribute);
  EXPECT_EQ(kind->NodeName(), "a:kind");
  EXPECT_EQ(kind->NamespaceURI(), "urn:a");
  EXPECT_EQ(kind->ParentNode(), item);

  item->SetAttribute("plain", "a<b&\"c\"");
  item->SetAttribute("added", "new");
  item->SetAttributeNS("urn:a", "a:more", "m");
  EXPECT_EQ(item->GetAttribute("plain"), "a<b&\"c\"");
  EXPECT_EQ(item->GetAttributeNS("urn:a", "more"), "m");
  EXPECT_THROW(item->SetAttribute("undeclared:x", "1"), rtl::Exception);

  // The write-back survives a save and a reload.
  PXMLDocument again = LoadXMLData(doc->SaveToXML());
  TXMLNode* item2 = again->DocumentElement()->FirstChildElement();
  EXPECT_EQ(item2->GetAttribute("plain"), "a<b&\"c\"");
  EXPECT_EQ(item2->GetAttribute("added"), "new");
  EXPECT_EQ(item2->GetAttribute("a:more"), "m");
}

TEST(XMLDoc, ChildNodesWithAndWithoutText) {
  PXMLDocument doc = LoadXMLData("<r>a<x/><!--c-->b<y/></r>");
  TXMLNode* r = doc->DocumentElement();
  TXMLNodeList all = r->ChildNodes();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->NodeType(), ntText);
  EXPECT_EQ(all[0]->NodeName(), "#text");
  EXPECT_EQ(all[2]->NodeType(), ntComment);
  EXPECT_EQ(r->ChildElements().size(), 2u);
  EXPECT_EQ(r->FirstChildElement()->NextSiblingElement()->LocalName(), "y");
  EXPECT_EQ(r->FirstChildElement()->NextSiblingElement()->NextSiblingElement(), nullptr);
  EXPECT_EQ(r->Text(), "ab");
}

TEST(XMLDoc, DeclarationTextsAndEncodings) {
  struct {
    const char* file;
    const char* encoding;
    const char* version;
    const char* text;
  } cases[] = {
      {"utf16le.xml", "UTF-16", "1.0", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"utf16be.xml", "", "1.0", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"latin1.xml", "ISO-8859-1", "1.0", "caf\xC3\xA9 na\xC3\xAFve"},
      {"ns.xml", "UTF-8", "1.0", nullptr},
  };
  for (auto& c : cases) {
    PXMLDocument doc = LoadXMLDocument(Fixture(c.file));
    EXPECT_EQ(doc->Encoding(), c.encoding) << c.file;
    EXPECT_EQ(doc->Version(), c.version) << c.file;
    EXPECT_EQ(doc->FileName(), Fixture(c.file));
    if (c.text) {
      TXMLNode* r = doc->DocumentElement();
      EXPECT_EQ(r->Text(), c.text) << c.file;
    }
  }
  // No declaration at all: both texts empty.
  PXMLDocument plain = LoadXMLData("<r/>");
  EXPECT_EQ(plain->Encoding(), "");
  EXPECT_EQ(plain->Version(), "");
}

TEST(XMLDoc, DetectXMLDeclSniffsBytes) {
  std::string le = "\xFF\xFE";
  for (char c : std::string("<?xml version='1.0'?><r/>")) le += std::string{c, '\0'};
  TXMLDeclInfo a = DetectXMLDecl(le);
  EXPECT_TRUE(a.HasDeclaration);
  EXPECT_EQ(a.Version, "1.0");
  EXPECT_EQ(a.Encoding, "");
  EXPECT_EQ(a.DetectedEncoding, "UTF-16LE");
  EXPECT_EQ(a.BOMSize, 2u);
  TXMLDeclInfo b = DetectXMLDecl("<?xml version=\"1.1\"  encoding = \"windows-1252\" standalone='yes'?><r/>");
  EXPECT_EQ(b.Version, "1.1");
  EXPECT_EQ(b.Encoding, "windows-1252");
  EXPECT_EQ(b.DetectedEncoding, "windows-1252");
  EXPECT_FALSE(DetectXMLDecl("<?xml-stylesheet href='a'?><r/>").HasDeclaration);
  EXPECT_FALSE(DetectXMLDecl("").HasDeclaration);
}

TEST(XMLDoc, ExternalEntityIsNeitherFetchedNorExpanded) {
  // Refused outright by default.
  EXPECT_THROW(LoadXMLDocument(Fixture("xxe.xml")), EDOMParseError);
  // Even when entity declarations are let through, the file is not read in.
  TXMLParseOptions lenient;
  lenient.RefuseEntityDeclarations = false;
  try {
    PXMLDocument doc = LoadXMLDocument(Fixture("xxe.xml"), lenient);
    EXPECT_EQ(doc->DocumentElement()->Text().find("root:"), std::string::npos);
  } catch (const EDOMParseError&) {
    // Refusing is as good.
  }
}

TEST(XMLDoc, ExternalDTDIsNotLoaded) {
  PXMLDocument doc = LoadXMLDocument(Fixture("extdtd.xml"));
  EXPECT_EQ(doc->DocumentElement()->GetAttribute("a"), "1");
  // The DTD would add a default attribute b="fetched".
  EXPECT_FALSE(doc->DocumentElement()->HasAttribute("b"));
}

TEST(XMLDoc, EntityBombDoesNotExplode) {
  try {
    LoadXMLDocument(Fixture("bomb.xml"));
    FAIL() << "bomb accepted";
  } catch (const EDOMParseError& e) {
    EXPECT_NE(e.Message.find("entity declarations are not accepted"), std::string::npos) << e.Message;
    EXPECT_EQ(e.Line, 3);
  }
  TXMLParseOptions lenient;
  lenient.RefuseEntityDeclarations = false;
  try {
    PXMLDocument doc = LoadXMLDocument(Fixture("bomb.xml"), lenient);
    EXPECT_LT(doc->DocumentElement()->Text().size(), 1000000u);
  } catch (const EDOMParseError&) {
  }
}

TEST(XMLDoc, ParseErrorsNameLocationAndLine) {
  struct {
    std::string bytes;
    std::string location;
    int line;
  } cases[] = {
      {"<r>\n<a>\n</b>\n</r>", "mem.xml", 3},
      {"<r>\n\n<p:x/></r>", "http://h/doc.wsdl", 3},  // undeclared prefix
      {"", "empty.xml", 1},
      {"<r></r><r2/>", "two.xml", 1},
      // libxml2's own text has a line break here; the message is one line.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>caf\xE9 </r>", "latin.xml", 2},
  };
  for (auto& c : cases) {
    try {
      LoadXMLData(c.bytes, c.location);
      ADD_FAILURE() << c.location << " parsed";
    } catch (const EDOMParseError& e) {
      EXPECT_EQ(e.Line, c.line) << e.Message;
      EXPECT_EQ(e.Location, c.location);
      EXPECT_EQ(e.Message.rfind(c.location + "(" + std::to_string(c.line) + "): ", 0), 0u) << e.Message;
      EXPECT_FALSE(e.Reason.empty());
      EXPECT_EQ(e.Message.find_first_of("\r\n"), std::string::npos) << e.Message;
    }
  }
  try {
    LoadXMLDocument(Fixture("broken.xml"));
    FAIL();
  } catch (const EDOMParseError& e) {
    EXPECT_EQ(e.Line, 4);
    EXPECT_NE(e.Message.find("broken.xml(4): "), std::string::npos) << e.Message;
  }
  EXPECT_THROW(LoadXMLDocument(Fixture("no-such-file.xml")), rtl::EFOpenError);
}

TEST(XMLDoc, NodesKeepTheirDocumentAlive) {
  com::IPtr<TXMLNode> held;
  {
    PXMLDocument doc = LoadXMLData("<r><c>v</c></r>");
    held = doc->DocumentElement()->FirstChildElement();
  }
  EXPECT_EQ(held->Text(), "v");
}

TEST(XMLDoc, BuildAndSave) {
  PXMLDocument doc = NewXMLDocument();
  TXMLNode* root = doc->CreateDocument("t:root", "urn:t");
  TXMLNode* c = root->AddChild("t:child", "urn:t");
  c->AddText("x & y");
  root->AddChild("plain");
  root->SetAttribute("v", "1");
  std::string text = doc->SaveToXML();
  PXMLDocument back = LoadXMLData(text, "saved");
  TXMLNode* r = back->DocumentElement();
  EXPECT_EQ(r->NamespaceURI(), "urn:t");
  EXPECT_EQ(r->FirstChildElement()->Text(), "x & y");
  EXPECT_EQ(r->FirstChildElement()->NamespaceURI(), "urn:t");
  EXPECT_EQ(r->ChildElements()[1]->NamespaceURI(), "");
  EXPECT_NE(c->XML().find("x &amp; y"), std::string::npos);
}

TEST(XMLDoc, StreamLoading) {
  std::ifstream f(Fixture("latin1.xml"), std::ios::binary);
  TXMLDocument* raw = new TXMLDocument();
  PXMLDocument doc(raw);
  doc->LoadFromStream(f, "stream.xml");
  EXPECT_EQ(doc->Encoding(), "ISO-8859-1");
  EXPECT_EQ(doc->FileName(), "stream.xml");
}

TEST(XMLDoc, LargeDocumentParsesAndWalksCompletely) {
  std::string s = "<schema xmlns='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:big'>";
  for (int i = 0; i < 50000; ++i)
    s += "<complexType name='T" + std::to_string(i) + "'><sequence><element name='a' type='string'/></sequence></complexType>";
  s += "</schema>";
  PXMLDocument doc = LoadXMLData(s);
  size_t n = 0;
  for (TXMLNode* t = doc->DocumentElement()->FirstChildElement(); t; t = t->NextSiblingElement()) {
    if (!t->GetAttribute("name").empty()) ++n;
    n += t->FindChildElement("sequence")->ChildElements().size();
  }
  EXPECT_EQ(n, 100000u);
}

TEST(XMLDoc, RtlStreamsInAndOut) {
  rtl::TStringStream in("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"1\"/>");
  PXMLDocument doc = NewXMLDocument();
  doc->LoadFromStream(in, "mem");
  EXPECT_EQ(doc->Encoding(), "utf-8");
  EXPECT_EQ(doc->DocumentElement()->GetAttribute("a"), "1");
  rtl::TMemoryStream out;
  doc->SaveToStream(out);
  out.SetPosition(0);
  PXMLDocument back = NewXMLDocument();
  back->LoadFromStream(out);
  EXPECT_EQ(back->DocumentElement()->GetAttribute("a"), "1");
}

TEST(XMLDoc, UndeclaredPrefixesOnlyWhenAllowed) {
  const char* text = "<r xmlns:a='urn:a'><soap:address location='x'/><a:b/></r>";
  EXPECT_THROW(LoadXMLData(text, "strict"), EDOMParseError);
  TXMLParseOptions lenient;
  lenient.AllowUndeclaredPrefixes = true;
  PXMLDocument doc = LoadXMLData(text, "lenient", lenient);
  TXMLNode* addr = doc->DocumentElement()->FirstChildElement();
  EXPECT_EQ(addr->NodeName(), "soap:address");
  EXPECT_EQ(addr->LocalName(), "address");
  EXPECT_EQ(addr->Prefix(), "soap");
  EXPECT_EQ(addr->NamespaceURI(), "");
  EXPECT_EQ(addr->GetAttribute("location"), "x");
  EXPECT_EQ(addr->NextSiblingElement()->NamespaceURI(), "urn:a");
}

TEST(XMLDoc, InsertAndRemoveChildren) {
  PXMLDocument doc = LoadXMLData("<r xmlns='urn:r'><a/><c/></r>");
  TXMLNode* r = doc->DocumentElement();
  TXMLNode* c = r->ChildElements()[1];
  TXMLNode* b = r->InsertChild("b", "urn:r", c);
  r->AddChild("d", "urn:r");
  std::vector<std::string> names;
  for (TXMLNode* e : r->ChildElements()) names.push_back(e->LocalName());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(b->NamespaceURI(), "urn:r");
  r->RemoveChild(r->FirstChildElement());
  EXPECT_EQ(r->FirstChildElement(), b);
  EXPECT_THROW(b->RemoveChild(c), rtl::Exception);
  EXPECT_EQ(doc->SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r xmlns=\"urn:r\"><b/><c/><d/></r>\n");
}

TEST(XMLDoc, MangledBytesParseOrFailCleanly) {
  std::string base;
  {
    std::ifstream f(std::string(SUITE_FIXTURES) + "/utf16le.xml", std::ios::binary);
    base.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  base += "<?xml version='1.0' encoding='ISO-8859-1'?><r a='1'>x</r>";
  uint32_t seed = 7;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string s = base.substr(next(4) * 2, next(static_cast<uint32_t>(base.size())) + 1);
    for (int k = 0; k < 3; ++k)
      if (!s.empty()) s[next(static_cast<uint32_t>(s.size()))] = static_cast<char>(next(256));
    (void)DetectXMLDecl(s);
    try {
      PXMLDocument d = LoadXMLData(s, "m");
      (void)d->DocumentElement()->XML();
    } catch (const EDOMParseError&) {
    }
  }
}
