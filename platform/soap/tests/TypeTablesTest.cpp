/*
 * Checks the lookups that join XML Schema names, run-time types, nillable wrapper classes,
 * serialization options and C++ spellings. XSDToTypeInfo turns a namespace and local name into
 * type information, or null when the pair is unknown. The mapping table refers to predefined types
 * by name only, so a test of its own walks the rows and resolves each name. The tests share
 * nothing but constant namespace strings and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/soap/IntfInfo.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/soap/XSBuiltIns.h"

using namespace soap;

namespace {

// Owned strings, because a std::string member such as XSCase::ns cannot be initialized implicitly
// from a string_view.
const std::string kXS2001(SXMLSchemaURI_2001);
const std::string kXS1999(SXMLSchemaURI_1999);
const std::string kXS2000(SXMLSchemaURI_2000_10);
const std::string kEnc(SSoapEncodingURI);

// One lookup and its expected answer. When runtime is null, kind and isClass are not looked at.
struct XSCase {
  std::string ns;
  std::string name;
  const char* runtime;  // nullptr: unknown
  TTypeKind kind;
  bool isClass;
};

}  // namespace

TEST(TypeTables, XSDToTypeInfoMapsBuiltInsOfEveryKnownNamespace) {
  // Name and kind are separate expectations because they need not match one to one: UInt64 reports
  // tkInt64, and Boolean reports tkEnumeration. The TSOAPAttachment row is outside the schema and
  // encoding namespaces, so XSDToTypeInfo has to look further than XSBuiltInTypeInfo does.
  const XSCase cases[] = {
      {kXS2001, "string", "AnsiString", tkLString, false},
      {kXS2001, "int", "Integer", tkInteger, false},
      {kXS2001, "long", "Int64", tkInt64, false},
      {kXS2001, "boolean", "Boolean", tkEnumeration, false},
      {kXS2001, "double", "Double", tkFloat, false},
      {kXS2001, "float", "Single", tkFloat, false},
      {kXS2001, "dateTime", "TXSDateTime", tkClass, true},
      {kXS2001, "decimal", "TXSDecimal", tkClass, true},
      {kXS2001, "duration", "TXSDuration", tkClass, true},
      {kXS2001, "base64Binary", "TByteDynArray", tkDynArray, false},
      {kXS2001, "QName", "AnsiString", tkLString, false},
      {kXS2001, "anyType", "Variant", tkVariant, false},
      {kXS2001, "unsignedLong", "UInt64", tkInt64, false},
      // Names are case-sensitive in XML.
      {kXS2001, "String", nullptr, tkUnknown, false},
      // Draft names live only in the draft namespaces.
      {kXS2001, "timeInstant", nullptr, tkUnknown, false},
      {kXS1999, "timeInstant", "TXSDateTime", tkClass, true},
      {kXS2000, "timeDuration", "TXSDuration", tkClass, true},
      {kXS1999, "int", "Integer", tkInteger, false},
      {kEnc, "string", "AnsiString", tkLString, false},
      {kEnc, "base64", "TByteDynArray", tkDynArray, false},
      {kEnc, "anyType", nullptr, tkUnknown, false},
      {"urn:other", "string", nullptr, tkUnknown, false},
      {std::string(SOAPRuntimeTypesNamespace), "TSOAPAttachment", "TSOAPAttachment", tkClass, true},
      // A nillable wrapper is not the simple type itself.
      {kXS2001, "TXSString", nullptr, tkUnknown, false},
  };
  for (const XSCase& c : cases) {
    SCOPED_TRACE(c.ns + " " + c.name);
    PTypeInfo info = XSDToTypeInfo(c.ns, c.name);
    if (!c.runtime) {
      EXPECT_EQ(info, nullptr);
      // There is nothing to inspect for an unknown type, and the checks below would dereference
      // null.
      continue;
    }
    // A failure here leaves the whole test, so the later rows are not tried.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Name(), c.runtime);
    EXPECT_EQ(info->Kind(), c.kind);
    EXPECT_EQ(info->IsClass(), c.isClass);
  }
}

TEST(TypeTables, EveryTableRowNamesAPredefinedType) {
  for (const TXSTypeMapping& m : XSTypeTable()) {
    SCOPED_TRACE(m.XSName);
    // A misspelt RuntimeName would compile, as it is plain text; this lookup is what catches it.
    EXPECT_NE(FindPredefinedTypeInfo(m.RuntimeName), nullptr);
    // A row without any version bit would apply to no namespace.
    EXPECT_NE(m.Versions, 0u);
  }
}

TEST(TypeTables, NamespacesAndStringTypes) {
  EXPECT_EQ(XMLSchemaNamespaces().size(), 3u);
  EXPECT_EQ(XMLSchemaNameSpace, "http://www.w3.org/2001/XMLSchema");
  for (const std::string& ns : XMLSchemaNamespaces()) EXPECT_TRUE(IsXMLSchemaNamespace(ns));
  EXPECT_FALSE(IsXMLSchemaNamespace(kEnc));
  EXPECT_TRUE(IsRuntimeTypesNamespace("urn:Types"));
  EXPECT_TRUE(IsRuntimeTypesNamespace(SOAPRuntimeTypesNamespace));

  EXPECT_EQ(AnsiStringTypeInfo()->Kind(), tkLString);
  EXPECT_EQ(WideStringTypeInfo()->Name(), "WideString");
  EXPECT_EQ(NativeStringTypeInfo()->Name(), "string");
  // Compares addresses: the lookup has to return the one shared AnsiString object, not an equal
  // copy.
  EXPECT_EQ(XSDToTypeInfo(kXS2001, "string"), AnsiStringTypeInfo());
  EXPECT_TRUE(NativeStringTypeInfo()->IsString());
  EXPECT_FALSE(FindPredefinedTypeInfo("Integer")->IsString());
}

TEST(TypeTables, NillableWrappersAreScalarRemotableXSClasses) {
  const TRemotableClassRegistry& reg = RemClassRegistry();
  // The lookup key is the simple type's name, "string", and the entry holds the wrapper class,
  // TXSString.
  const TRemRegEntry* s = reg.FindXSWrapper(kXS2001, "string");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ClassType->Name(), "TXSString");
  EXPECT_TRUE(s->ClassType->InheritsFrom(TRemotableXSTypeInfo()));
  // The overload that takes a name ignores case.
  EXPECT_TRUE(s->ClassType->InheritsFrom("tremotable"));
  ASSERT_NE(reg.FindXSWrapper(kXS2001, "int"), nullptr);
  EXPECT_EQ(reg.FindXSWrapper(kXS2001, "int")->ClassType->Name(), "TXSInteger");
  EXPECT_EQ(reg.FindXSWrapper(kXS2001, "boolean")->ClassType->Name(), "TXSBoolean");
  // Only the current namespace carries the wrappers.
  EXPECT_EQ(reg.FindXSWrapper(kXS1999, "string"), nullptr);

  const TRemRegEntry* att = reg.FindEntry(SOAPRuntimeTypesNamespace, "TSOAPAttachment");
  ASSERT_NE(att, nullptr);
  // An attachment is registered too, but as neither a scalar nor a TRemotableXS class, unlike the
  // wrappers above.
  EXPECT_FALSE(att->IsScalar);
  EXPECT_FALSE(att->IsRemotableXS());
  EXPECT_TRUE(att->ClassType->InheritsFrom(TSOAPAttachmentTypeInfo()));
  EXPECT_FALSE(FindPredefinedTypeInfo("TXSDateTime")->InheritsFrom(TXMLDataTypeInfo()));
  // Asking a type that is not a class gives false and no error.
  EXPECT_FALSE(FindPredefinedTypeInfo("Integer")->InheritsFrom("TObject"));
}

TEST(TypeTables, SerializationOptionNamesByOrdinal) {
  EXPECT_EQ(SerializationOptionName(0), "xoHolderClass");
  EXPECT_EQ(SerializationOptionName(2), "xoInlineArrays");
  EXPECT_EQ(SerializationOptionName(3), "xoLiteralParam");
  EXPECT_EQ(SerializationOptionName(4), "xoSimpleTypeWrapper");
  // Ordinals just past the end and below zero give an empty name instead of failing.
  EXPECT_EQ(SerializationOptionName(SerializationOptionCount), "");
  EXPECT_EQ(SerializationOptionName(-1), "");
  // The enum's type information has to list as many names as there are options, so a new option
  // must be added in both places.
  EXPECT_EQ(SerializationOptionTypeInfo()->EnumNames().size(), static_cast<size_t>(SerializationOptionCount));

  TSerializationOptions o{xoSimpleTypeWrapper, xoHolderClass};
  // Each option sets the bit of its ordinal: xoHolderClass is 0 and gives 0x01,
  // xoSimpleTypeWrapper is 4 and gives 0x10, together 0x11.
  EXPECT_EQ(o.Bits(), 0x11u);
  // The text follows ordinal order, not the order in which the options were given.
  EXPECT_EQ(SerializationOptionsToStr(o), "xoHolderClass,xoSimpleTypeWrapper");
  EXPECT_EQ(SerializationOptionsToStr({}), "");
}

TEST(TypeTables, OtherTypeNameGivesTheCppSpelling) {
  // "Integer" and "integer" both give int, so the lookup ignores case. Types without another
  // spelling give an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"string", "UnicodeString"}, {"AnsiString", "AnsiString"}, {"WideString", "WideString"},
      {"Integer", "int"},          {"integer", "int"},           {"Int64", "__int64"},
      {"Boolean", "bool"},         {"Double", "double"},         {"Single", "float"},
      {"TXSDateTime", ""},         {"TByteDynArray", ""},
  };
  for (const auto& [pas, cpp] : cases) EXPECT_EQ(OtherTypeName(pas), cpp) << pas;
}
