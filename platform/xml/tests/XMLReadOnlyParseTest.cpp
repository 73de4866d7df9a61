// Trees parsed read-only keep short texts inside their nodes: they read the
// same as any other tree, and the few edits schema loading makes (attributes
// set on the schema element) still work on them.
#include <gtest/gtest.h>

#include "platform/xml/XMLDoc.h"

using namespace xml;

TEST(XMLReadOnlyParse, ReadsLikeAnOrdinaryTreeAndTakesAttributeEdits) {
  const char* Text =
      "<s:schema xmlns:s='urn:s' targetNamespace='ab'>\n  <s:e n='x'>hi</s:e>\n"
      "  <s:e n='a much longer attribute value'>a text longer than sixteen bytes</s:e>\n</s:schema>";
  TXMLParseOptions ReadOnly;
  ReadOnly.ReadOnly = true;
  PXMLDocument Plain = LoadXMLData(Text);
  PXMLDocument Compact = LoadXMLData(Text, "", ReadOnly);
  EXPECT_EQ(Compact->SaveToXML(), Plain->SaveToXML());

  TXMLNode* Root = Compact->DocumentElement();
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
