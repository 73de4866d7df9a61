// The lowering of the dialect's property declarations the C++ compile checks use.
#include "testsupport/CppCompile.h"

#include <gtest/gtest.h>

using testsupport::LowerDialect;

// A field is read by its bare name, but read=GetLength must become the call GetLength(). An index
// becomes the first argument of the setter and the argument of the stored test, while the field
// FPrice is still read without it. With no write part, as in __propType, no assignment is
// produced.
TEST(CppWriterLowering, PropertyForms) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  __property UnicodeString     Name = { read=FName, write=FName };",
       "  void __prop_check_Name() { UnicodeString __v = FName; FName = __v; (void)__v; }"},
      {"  __property double          Price = { index=(IS_OPTN), read=FPrice, write=SetPrice, stored = "
       "Price_Specified };",
       "  void __prop_check_Price() { double __v = FPrice; SetPrice((IS_OPTN), __v); (void)Price_Specified((IS_OPTN)); "
       "(void)__v; }"},
      {"  __property Quote*     Item = { read=FItem, write=SetItem };",
       "  void __prop_check_Item() { Quote* __v = FItem; SetItem(__v); (void)__v; }"},
      {"  __property int Len = { read=GetLength, write=SetLength };",
       "  void __prop_check_Len() { int __v = GetLength(); SetLength(__v); (void)__v; }"},
      {"  __property Color __propType = { read=__instanceType };",
       "  void __prop_check___propType() { Color __v = __instanceType; (void)__v; }"},
  };
  // The line end is added to both sides, so a lowering that drops or doubles the carriage return
  // fails too.
  for (const auto& c : cases) EXPECT_EQ(LowerDialect(std::string(c.in) + "\r\n"), std::string(c.out) + "\r\n") << c.in;
}

// __propertyLike begins with the keyword without being it, so a match on the bare prefix would
// fail here. The mixed "\r\n" and "\n" line ends must come back unchanged.
TEST(CppWriterLowering, LeavesOtherLinesAlone) {
  const std::string text = "class A {\r\n  int __propertyLike;\r\n};\n";
  EXPECT_EQ(LowerDialect(text), text);
}
