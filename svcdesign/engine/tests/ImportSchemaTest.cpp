// Schema constructs arriving in the model.
#include <gtest/gtest.h>
#include "svcdesign/engine/tests/ImportTestSupport.h"

using namespace importtest;

namespace {

// All tests of the suite read one shared import, so a test must not change the model, or the
// outcome of the others would depend on the order they run in.
class ImportSchemaTest : public ::testing::Test {
protected:
  // The fixture is imported once, before the first test. The tests differ only in which part of
  // the resulting model they look at.
  static void SetUpTestSuite() { Run = new TImportRun(RunImport(Fixture("schema/constructs.wsdl"))); }
  static void TearDownTestSuite() {
    delete Run;
    // Cleared after the delete, so that no stale pointer is left if the suite is set up again in
    // the same process.
    Run = nullptr;
  }
  // The namespace is fixed to urn:t, so a built-in or foreign type of the same name is not picked
  // up by mistake. A missing type comes back as null.
  static IPtr<IWSDLType> T(const std::string& name) { return TypeNamed(Run->Imp, name, "urn:t"); }
  static TImportRun* Run;
};
TImportRun* ImportSchemaTest::Run = nullptr;

TEST_F(ImportSchemaTest, MemberFlagsFollowOccursNillableFormAndChoice) {
  IPtr<IWSDLType> t = T("Occurs");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetDataKind(), wtClass);
  // Each entry is the complete flag set of a member. An empty set therefore demands that the
  // importer added nothing, as for "one" and "junk".
  const struct {
    const char* Member;
    TPartFlag Flags;
  } cases[] = {
      {"five", {pfUnbounded}},
      {"one", {}},
      {"junk", {}},
      {"opt", {pfOptional, pfNillable}},
      {"plain", {pfFormUnqualified}},
      {"left", {pfOptional}},  // inside a choice, whatever its minOccurs
      {"right", {pfOptional}},
  };
  for (const auto& c : cases) {
    IPtr<IWSDLPart> m = MemberNamed(t, c.Member);
    ASSERT_TRUE(m) << c.Member;
    // Sets are compared for equality, so a surplus flag fails just like a missing one.
    EXPECT_EQ(m->GetPartFlags(), c.Flags) << c.Member;
  }
  // The default value is kept as text, not converted to the type of the member.
  EXPECT_EQ(MemberNamed(t, "opt")->GetDefaultValue(), "7");
  // The test sets none of these options itself; they are expected to be in the importer's options
  // once the import has run. Only their presence is checked, so other options may be on as well.
  TWSDLImporterOpts features = Run->Imp->GetOptions();
  for (WSDLImporterOpts f : {woHasUnboundedElem, woHasOptionalElem, woHasNillableElem, woHasUnqualifiedElem,
                             woHasAttribute, woHasText, woHasRef})
    EXPECT_TRUE(features.Contains(f)) << int(f);
}

TEST_F(ImportSchemaTest, AttributesBecomeAttributeMembers) {
  IPtr<IWSDLType> t = T("Occurs");
  const struct {
    const char* Member;
    const char* Type;
    // Only "needed" is required. "banned" still arrives as an ordinary optional attribute member
    // instead of being dropped.
    bool Required;
  } cases[] = {{"untyped", "string", false},
               {"needed", "int", true},
               {"maybe", "int", false},
               {"banned", "int", false}};
  for (const auto& c : cases) {
    IPtr<IWSDLPart> m = MemberNamed(t, c.Member);
    ASSERT_TRUE(m) << c.Member;
    EXPECT_EQ(m->GetPartType(), pAttribute) << c.Member;
    ASSERT_TRUE(m->GetDataType()) << c.Member;
    EXPECT_EQ(m->GetDataType()->GetName(), c.Type) << c.Member;
    // The name alone would also match a type called "int" in the fixture's own namespace, so the
    // schema namespace is checked too.
    EXPECT_EQ(m->GetDataType()->GetNamespace(), XS) << c.Member;
    EXPECT_EQ(m->GetRequired(), c.Required) << c.Member;
  }
}

TEST_F(ImportSchemaTest, GlobalElementWithInlineTypeIsAClassAndLocalInlineTypesGetTheirOwn) {
  IPtr<IWSDLType> order = T("Order");
  ASSERT_TRUE(order);
  EXPECT_EQ(order->GetDataKind(), wtClass);
  // It stays an element only, so that a ref to it (which excludes complex
  // types) finds it.
  EXPECT_EQ(order->GetXMLInfo(), (TXMLItemInfo{xtiGlobal, xtiElement}));
  // A local element with an inline complex type yields a class named after the element. Finding
  // "qty" in it shows that the inline content was read, not just the name.
  IPtr<IWSDLPart> line = MemberNamed(order, "line");
  ASSERT_TRUE(line && line->GetDataType());
  EXPECT_EQ(line->GetDataType()->GetName(), "line");
  EXPECT_EQ(line->GetDataType()->GetDataKind(), wtClass);
  EXPECT_TRUE(MemberNamed(line->GetDataType(), "qty"));
  // An inline simple type takes the other route: the result is an alias whose base is the built-in
  // string type, not a class.
  IPtr<IWSDLPart> state = MemberNamed(order, "state");
  ASSERT_TRUE(state && state->GetDataType());
  EXPECT_EQ(state->GetDataType()->GetDataKind(), wtAlias);
  EXPECT_EQ(state->GetDataType()->GetBaseType()->GetName(), "string");
}

TEST_F(ImportSchemaTest, SimpleContentGivesATextMemberAndTheBase) {
  IPtr<IWSDLType> t = T("Price");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetDataKind(), wtClass);
  IPtr<IWSDLPart> text = MemberNamed(t, "Text");
  ASSERT_TRUE(text);
  // Exactly pfText: the text member carries neither an optional nor a nillable flag.
  EXPECT_EQ(text->GetPartFlags(), TPartFlag{pfText});
  EXPECT_EQ(text->GetDataType()->GetName(), "string");
  ASSERT_TRUE(t->GetBaseType());
  // Pointers are compared on purpose. The base and the type of the Text member must be the same
  // object, not two types with equal names.
  EXPECT_EQ(t->GetBaseType().get(), text->GetDataType().get());
  EXPECT_TRUE(MemberNamed(t, "currency"));
}

TEST_F(ImportSchemaTest, EnumerationsAliasesAndDerivation) {
  IPtr<IWSDLType> color = T("Color");
  ASSERT_TRUE(color);
  EXPECT_EQ(color->GetDataKind(), wtEnumeration);
  std::vector<std::string> values;
  for (const auto& v : color->GetEnumValues()) values.push_back(v->GetName());
  // The vectors are compared element by element, so the values must also keep this order.
  EXPECT_EQ(values, (std::vector<std::string>{"red", "green", "blue"}));

  IPtr<IWSDLType> code = T("Code");
  EXPECT_EQ(code->GetDataKind(), wtAlias);
  EXPECT_EQ(code->GetBaseType()->GetName(), "int");

  IPtr<IWSDLType> derived = T("Derived");
  // Identity again: the base has to be the very type found in the list under the name Base, not a
  // copy.
  EXPECT_EQ(derived->GetBaseType().get(), T("Base").get());
  // Derived lists just its own "b". Whatever comes from Base is reached through GetBaseType and is
  // not repeated here.
  ASSERT_EQ(derived->GetMembers().size(), 1u);
  EXPECT_EQ(derived->GetMembers()[0]->GetName(), "b");
}

// A two-dimensional array is one array type with a dimension count of 2 whose base is the item
// type. Grid, for example, has int as its direct base, not an inner array of int.
TEST_F(ImportSchemaTest, SoapEncodedArraysCountTheirDimensions) {
  const struct {
    const char* Name;
    const char* Item;
    int Dims;
  } cases[] = {{"Strings", "string", 1}, {"Grid", "int", 2}, {"Matrix", "int", 2}};
  for (const auto& c : cases) {
    IPtr<IWSDLType> t = T(c.Name);
    ASSERT_TRUE(t) << c.Name;
    EXPECT_EQ(t->GetDataKind(), wtArray) << c.Name;
    EXPECT_EQ(t->GetDimensions(), c.Dims) << c.Name;
    ASSERT_TRUE(t->GetBaseType()) << c.Name;
    EXPECT_EQ(t->GetBaseType()->GetName(), c.Item) << c.Name;
    EXPECT_EQ(t->GetBaseType()->GetNamespace(), XS) << c.Name;
  }
}

// The two types part on xtiMixed: Free carries it and turns into an alias of "schema", while
// NotMixed lacks it and stays a class with its member "flag".
TEST_F(ImportSchemaTest, MixedWithoutElementsIsXmlDataButMixedFalseIsNot) {
  IPtr<IWSDLType> free = T("Free");
  EXPECT_EQ(free->GetDataKind(), wtAlias);
  EXPECT_TRUE(free->GetXMLInfo().Contains(xtiMixed));
  EXPECT_EQ(free->GetBaseType()->GetName(), "schema");

  IPtr<IWSDLType> notMixed = T("NotMixed");
  EXPECT_EQ(notMixed->GetDataKind(), wtClass);
  EXPECT_FALSE(notMixed->GetXMLInfo().Contains(xtiMixed));
  EXPECT_TRUE(MemberNamed(notMixed, "flag"));
}

TEST_F(ImportSchemaTest, EveryMemberHasADataType) {
  // References, unknown types, unresolvable attribute types and look-alike
  // inline types hidden in annotations all leave a typed member.
  IPtr<IWSDLType> refs = T("Refs");
  IPtr<IWSDLPart> order = MemberNamed(refs, "Order");
  ASSERT_TRUE(order);
  EXPECT_TRUE(order->GetPartFlags().Contains(pfRef));
  EXPECT_TRUE(order->GetDataType()->GetXMLInfo().Contains(xtiElement));
  // An unknown type name does not leave the member empty; it gets a type that keeps the unresolved
  // name. An attribute is treated differently, as "badattr" shows: it falls back to string.
  EXPECT_EQ(MemberNamed(refs, "lost")->GetDataType()->GetName(), "NoSuchType");
  EXPECT_EQ(MemberNamed(refs, "badattr")->GetDataType()->GetName(), "string");
  IPtr<IWSDLPart> note = MemberNamed(T("Annotated"), "note");
  ASSERT_TRUE(note && note->GetDataType());
  EXPECT_EQ(note->GetDataType()->GetName(), "anyType");

  // Sweeps every type of the import, not only those named above, since code that walks the members
  // may rely on a data type being there.
  for (const auto& t : Run->Imp->GetTypes())
    for (const auto& m : t->GetMembers()) EXPECT_TRUE(m->GetDataType()) << t->GetName() << "." << m->GetName();
}

}  // namespace

namespace {

// Runs its own import, as the broken reference must not disturb the shared model. Good keeps its
// member, Bad still exists as a type, and a warning names the group that was not found.
TEST(ImportSchemaErrors, AnUnresolvableReferenceLosesOnlyItsDeclaration) {
  TImportRun run = RunImport(Fixture("schema/badref.wsdl"));
  IPtr<IWSDLType> good = TypeNamed(run.Imp, "Good", "urn:b");
  ASSERT_TRUE(good);
  EXPECT_TRUE(MemberNamed(good, "g"));
  EXPECT_TRUE(TypeNamed(run.Imp, "Bad", "urn:b"));
  EXPECT_TRUE(Contains(run.Warnings(), "NoGroup")) << ::testing::PrintToString(run.Warnings());
}

}  // namespace

namespace {

TEST(ImportSchemaArrays, PureCollectionsAndUnboundedMembersBecomeArrays) {
  // Starts from the default options, so that the result does not depend on what an earlier test
  // left in the global set. The old set returns at the end of the test.
  TFlagsGuard flags(Default_WSDLGenFlags);
  const struct {
    TImporterFlags Writer;
    // The writer flags decide the fate of a pure collection: List is an array for the first writer
    // and stays a class for the second.
    WSDLTypeKind ListKind;
  } cases[] = {{{ifWriterHasOutParams}, wtArray}, {{ifWriterHasWeakAliases}, wtClass}};
  for (const auto& c : cases) {
    TImportRun run = RunImport(Fixture("schema/arrays.wsdl"), c.Writer);
    IPtr<IWSDLType> list = TypeNamed(run.Imp, "List", "urn:a");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetDataKind(), c.ListKind);
    if (c.ListKind == wtArray) {
      // An array of an alias named after the element.
      EXPECT_EQ(list->GetBaseType()->GetName(), "item");
      EXPECT_EQ(list->GetBaseType()->GetDataKind(), wtAlias);
      EXPECT_EQ(list->GetDimensions(), 1);
    }
    // Outside the branch because it holds for both writers: an unbounded member gets an array type
    // named after its item, here Array_Of_string for string.
    IPtr<IWSDLPart> names = MemberNamed(TypeNamed(run.Imp, "Holder", "urn:a"), "names");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->GetDataType()->GetName(), "Array_Of_string");
    EXPECT_EQ(names->GetDataType()->GetDataKind(), wtArray);
    EXPECT_TRUE(names->GetDataType()->GetXMLInfo().Contains(xtiFakeUnboundedType));
  }
}

}  // namespace
