// Parsed trees take the few edits schema loading makes (attributes set on the
// schema element), with values longer and shorter than what they replace.
#include <gtest/gtest.h>

#include "platform/xml/XMLDoc.h"

using namespace xml;

TEST(XMLParsedEdit, ReadsAndTakesAttributeAndTextEdits) {
  const char* Text =
      "<s:schema xmlns:s='urn:s' targetNamespace='ab'>\n  <s:e n='x'>hi</s:e>\n"
      "  <s:e n='a much longer attribute value'>a text longer than sixteen bytes</s:e>\n</s:schema>";
  PXMLDocument Doc = LoadXMLData(Text);

  TXMLNode* Root = Doc->DocumentElement();
  TXMLNode* First = Root->FirstChildElement();
  EXPECT_EQ(First->Text(), "hi");
  EXPECT_EQ(First->GetAttribute("n"), "x");
  EXPECT_EQ(First->NextSiblingElement()->Text(), "a text longer than sixteen bytes");

  Root->SetAttribute("targetNamespace", "urn:a-namespace-longer-than-the-node");
  First->SetAttribute("n", "y");
  First->SetText("changed");
  EXPECT_EQ(Root->GetAttribute("targetNamespace"), "urn:a-namespace-longer-than-the-node");
  EXPECT_EQ(First->GetAttribute("n"), "y");
  EXPECT_EQ(First->Text(), "changed");
}
