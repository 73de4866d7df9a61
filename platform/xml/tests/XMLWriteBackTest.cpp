// Our tree against libxml2's own for the same text: what is saved and the
// lines reported must be what libxml2 gives, whichever way the document was
// built (SAX callbacks, or libxml2's tree for DOCTYPE documents and parses
// without blank text).
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "platform/xml/XMLDoc.h"

using namespace xml;

namespace {

// KeepBlankText is the one option carried over to libxml2. XML_PARSE_NOCDATA turns CDATA sections
// into plain text nodes, so the reference saves <![CDATA[a<b]]> as escaped text, and
// XML_PARSE_BIG_LINES lets text nodes hold line numbers above 65535.
int LibxmlOptions(const TXMLParseOptions& o) {
  int f = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA;
  if (!o.KeepBlankText) f |= XML_PARSE_NOBLANKS;
  return f;
}

// Owns the reference tree. Doc is null when libxml2 gives no tree, so a test must assert on it
// before it calls Save or RootXML.
struct TLibxmlDoc {
  xmlDocPtr Doc;
  TLibxmlDoc(const std::string& text, const TXMLParseOptions& o)
      : Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, LibxmlOptions(o))) {}
  ~TLibxmlDoc() { xmlFreeDoc(Doc); }
  std::string Save(bool indent) const {
    xmlChar* mem = nullptr;
    int size = 0;
    // libxml2 allocates mem, so the bytes are copied into r before xmlFree. The output is UTF-8
    // even for the document that declares ISO-8859-1.
    xmlDocDumpFormatMemoryEnc(Doc, &mem, &size, "UTF-8", indent ? 1 : 0);
    std::string r(reinterpret_cast<char*>(mem), static_cast<size_t>(size));
    xmlFree(mem);
    return r;
  }
  std::string RootXML(bool indent) const {
    xmlBufferPtr buf = xmlBufferCreate();
    // Dumps the root element alone, without the XML declaration or the comments and instructions
    // around the root.
    xmlNodeDump(buf, Doc, xmlDocGetRootElement(Doc), 0, indent ? 1 : 0);
    std::string r(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return r;
  }
};

}  // namespace

TEST(XMLWriteBack, SavedTextIsLibxml2s) {
  const char* docs[] = {
      "<r/>",
      "<?xml version=\"1.0\" standalone=\"yes\"?>\n<!--before--><?pi data?><r><a/>\n  <b>t</b>\n</r><!--after--><?end?>",
      "<?xml version=\"1.1\" encoding=\"ISO-8859-1\"?><r a=\"caf\xE9\"/>",
      "<r a=\"x&amp;y&#x41;&#66;&lt;&gt;&quot;&apos;\" b=\"l1\nl2\tt\r\" c=\"caf\xC3\xA9\" xml:lang=\"en\">"
      "<![CDATA[a<b]]>&amp;&#x20AC;\r\n<i xmlns=\"\"><j/></i>   </r>",
      "<s:r xmlns:s=\"urn:s\" xmlns=\"urn:d\"><s:e n=\"1\">\n    <x/>\n  </s:e><e xmlns=\"\"/><e/>\n</s:r>",
      "<!DOCTYPE r [\n<!ATTLIST r xmlns:d CDATA #FIXED \"urn:dd\" def CDATA \"dv\">\n<!ELEMENT r ANY>\n]>\n"
      "<r a=\"1\"><d:x/>text</r>",
      "<!DOCTYPE r SYSTEM \"nowhere.dtd\">\n<r a=\"1\">\n  <c/>\n</r>",
      "<r xmlns:a=\"urn:a\"><soap:address p:loc=\"x\" a:b=\"y\"/><a:b/>\n</r>",
      "<r>\n  <a>  </a>\n  <b> x </b>\n  <c xml:space=\"preserve\">  </c>\n  <d>&#32;</d><e><![CDATA[  ]]></e>\n</r>",
  };
  for (const char* text : docs) {
    for (int variant = 0; variant < 2; ++variant) {
      TXMLParseOptions o;
      // Needed by both variants: the prefixes soap and p in one of the documents are declared
      // nowhere.
      o.AllowUndeclaredPrefixes = true;
      if (variant == 1) o.KeepBlankText = false;
      TLibxmlDoc ref(text, o);
      ASSERT_NE(ref.Doc, nullptr) << text;
      PXMLDocument doc = LoadXMLData(text, "case", o);
      for (bool indent : {false, true}) {
        EXPECT_EQ(doc->SaveToXML(indent), ref.Save(indent)) << text << " variant " << variant;
        EXPECT_EQ(doc->DocumentElement()->XML(indent), ref.RootXML(indent)) << text << " variant " << variant;
      }
    }
  }
}

TEST(XMLWriteBack, LinesBeyondSixteenBitsAreLibxml2s) {
  // libxml2 keeps element lines in 16 bits and answers larger ones from
  // neighbouring text nodes; so must we, line for line.
  std::string text = "<r>\n";
  // A pass adds two line breaks when i is a multiple of 3 and one otherwise, so three passes add 4
  // and all 54000 add 72000, well past 65535.
  for (int i = 0; i < 54000; ++i) {
    text += "  <e n='" + std::to_string(i) + "'/>\n";
    text += "  <f>t<g/></f><h/>";
    if (i % 3 == 0) text += "\n";
  }
  // The start tag spans three lines, so recording the line where it begins or where it ends would
  // give different answers.
  text += "<last\n a='1'\n/></r>";
  TXMLParseOptions o;
  TLibxmlDoc ref(text, o);
  ASSERT_NE(ref.Doc, nullptr);
  PXMLDocument doc = LoadXMLData(text, "lines", o);
  size_t compared = 0;
  xmlNodePtr x = xmlDocGetRootElement(ref.Doc)->children;
  // Both sibling lists are walked in step and the loop stops at the shorter one, which is why the
  // number of compared nodes is checked at the end.
  for (TXMLNode* n = doc->DocumentElement()->FirstChild(); n && x; n = n->NextSibling(), x = x->next) {
    ASSERT_EQ(n->Line(), xmlGetLineNo(x)) << n->NodeName() << " #" << compared;
    if (n->IsElement() && n->FirstChild()) {
      xmlNodePtr xc = x->children;
      for (TXMLNode* c = n->FirstChild(); c && xc; c = c->NextSibling(), xc = xc->next)
        ASSERT_EQ(c->Line(), xmlGetLineNo(xc)) << c->NodeName() << " in #" << compared;
    }
    ++compared;
  }
  // Past line 65535 an element answers from the text after it.
  TXMLNode* lastE = nullptr;
  for (TXMLNode* e : doc->DocumentElement()->ChildElementsNamed("e")) lastE = e;
  EXPECT_GT(lastE->Line(), 70000);
  EXPECT_GT(compared, 100000u);
}
