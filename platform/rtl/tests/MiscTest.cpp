/*
 * Covers a mix of small runtime helpers: file masks, string pieces, directory search, process
 * information and exception classes. The directory search test builds its own temporary folder and
 * removes it at the end. The exception tests use a class declared in another namespace, to check
 * that the declaring macro and the class name lookup do not depend on the namespace they are used
 * in.
 */
#include <gtest/gtest.h>


#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

using namespace rtl;

namespace {

TEST(Masks, Wildcards) {
  struct Case {
    const char* Name;
    const char* Mask;
    bool Match;
  };
  // The pair abcb and a*b needs the star to try again: stopping at the first b would leave "cb"
  // unmatched. The mask *.* also accepts a name without a dot, and the last pair checks that case
  // is ignored for accented UTF-8 letters too.
  for (const Case& c : {Case{"Unit1.PAS", "*.pas", true}, Case{"unit1.pas", "Unit?.pas", true},
                        Case{"unit12.pas", "Unit?.pas", false}, Case{"noext", "*.*", true},
                        Case{"a.b.c", "*.c", true}, Case{"abc", "a*b*c", true}, Case{"abcb", "a*b", true},
                        Case{"ab", "a*b*c", false}, Case{"", "*", true}, Case{"x", "", false},
                        Case{"\xC3\x89t\xC3\xA9.txt", "\xC3\xA9*.TXT", true}}) {
    EXPECT_EQ(MatchesMask(c.Name, c.Mask), c.Match) << c.Name << " ~ " << c.Mask;
  }
}

TEST(StrUtils, PiecesAndLookups) {
  EXPECT_EQ(LeftStr("abc", 2), "ab");
  EXPECT_EQ(RightStr("abc", 5), "abc");
  EXPECT_EQ(RightStr("abc", 1), "c");
  EXPECT_EQ(DupeString("ab", 3), "ababab");
  // The Text variant ignores case and finds index 1; the Str variant compares exactly and answers
  // -1 for not found.
  EXPECT_EQ(AnsiIndexText("CS", {"vb", "cs"}), 1);
  EXPECT_EQ(AnsiIndexStr("CS", {"vb", "cs"}), -1);
  EXPECT_EQ(SplitString("a;;b", ";"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(AnsiReplaceText("Foo foo", "FOO", "x"), "x x");
}

TEST(FindFiles, ListsMatchingNamesInOrder) {
  std::string dir = CreateUniqueDir({}, "rtl-find");
  for (const char* f : {"b.pas", "A.PAS", "c.txt", ".hidden.pas"}) SaveStringToFile(dir + "/" + f, "12");
  ForceDirectories(dir + "/sub.pas");
  TSearchRec sr;
  std::vector<std::string> names;
  // The attribute argument says which special entries may appear: leaving out faDirectory and
  // faHidden drops sub.pas and the dot file. A result of 0 means an entry was found, and any other
  // value ends the loop.
  for (int r = FindFirst(dir + "/*.pas", faAnyFile & ~faDirectory & ~faHidden, sr); r == 0; r = FindNext(sr))
    names.push_back(sr.Name);
  FindClose(sr);
  EXPECT_EQ(names, (std::vector<std::string>{"A.PAS", "b.pas"}));
  names.clear();
  for (int r = FindFirst(dir + "/*.PAS", faAnyFile, sr); r == 0; r = FindNext(sr)) {
    names.push_back(sr.Name);
    if (sr.Name == "sub.pas") {
      EXPECT_TRUE(sr.Attr & faDirectory);
    }
    if (sr.Name == "b.pas") {
      EXPECT_EQ(sr.Size, 2);
    }
  }
  FindClose(sr);
  // Names come in byte order, where the dot sorts before capitals and capitals before small
  // letters.
  EXPECT_EQ(names, (std::vector<std::string>{".hidden.pas", "A.PAS", "b.pas", "sub.pas"}));
  EXPECT_NE(FindFirst(dir + "/*.none", faAnyFile, sr), 0);
  EXPECT_NE(FindFirst(dir + "/missing/*", faAnyFile, sr), 0);
  for (const char* f : {"b.pas", "A.PAS", "c.txt", ".hidden.pas"}) DeleteFile(dir + "/" + f);
  RemoveDir(dir + "/sub.pas");
  RemoveDir(dir);
}

TEST(StringsIteration, RangeFor) {
  TStringList l{"a", "b"};
  std::string all;
  for (const std::string& s : l) all += s;
  EXPECT_EQ(all, "ab");
}

TEST(Process, ParamStrAndTicks) {
  EXPECT_TRUE(EndsStr("rtl_tests", ParamStr(0)));
  EXPECT_GE(ParamCount(), 0);
  uint32_t t0 = GetTickCount();
  Sleep(20);
  // Unsigned subtraction still gives the right difference if the counter wraps between the two
  // calls. The limit of 15 for a sleep of 20 leaves room for a coarse tick.
  EXPECT_GE(GetTickCount() - t0, 15u);
}

}  // namespace

namespace outside {
RTL_DECLARE_EXCEPTION(EQualified, rtl::EConvertError);
}

namespace {
TEST(Exceptions, DeclaredOutsideTheNamespaceWithAQualifiedBase) {
  try {
    throw outside::EQualified("bad");
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message, "bad");
  }
}
}  // namespace

namespace {
TEST(Exceptions, ClassNameWithoutNamespace) {
  EXPECT_EQ(ExceptionClassName(EConvertError("x")), "EConvertError");
  EXPECT_EQ(ExceptionClassName(outside::EQualified("x")), "EQualified");
  // Text that looks like a format stays as it is in messages.
  try {
    StrToInt("%s%d");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'%s%d' is not a valid integer value");
  }
}
}  // namespace
