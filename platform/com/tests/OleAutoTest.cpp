/*
 * Checks the OLE automation layer against small, fixed inputs: wide strings, safe arrays,
 * variants, stream adapters and the table that gives pointers integer ids. The tests share no
 * objects, so they can run in any order. Much of what they pin down is ownership: who frees a
 * string, array, reference or stream, and that a failed call leaves no lock or changed target
 * behind. Some of those checks show up only as leak reports under ASan.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include "platform/com/ActiveX.h"
#include "platform/com/AxCtrls.h"
#include "platform/com/HandleTable.h"
#include "platform/com/OleAuto.h"

using namespace com;

TEST(BStr, RoundTripsUtf8AndCountsUtf16Units) {
  // The last literal is split after \x9F because the following "e" is a hex digit and would be
  // read as part of the escape. That string is 12 bytes of UTF-8 but 8 UTF-16 units: six single
  // units and a surrogate pair for the emoji.
  for (std::string s : {std::string(), std::string("Form1"), std::string("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80")}) {
    WideString w(s);
    EXPECT_EQ(w.str(), s);
    EXPECT_EQ(w.Length(), rtl::Utf8ToUtf16(s).size());
  }
  // A callee overwrites the slot without looking at it, so a string still held there would be
  // lost.
  WideString out("old");
  BSTR* slot = out.put();
  EXPECT_EQ(*slot, nullptr) << "an out-string is cleared before the call";
}

namespace {
// Returns an array that the caller must destroy. The pointer starts as null because
// StringsToSafeArray replaces whatever array the slot already holds.
SAFEARRAY* Strings(std::vector<std::string> v) {
  SAFEARRAY* a = nullptr;
  StringsToSafeArray(v, &a);
  return a;
}
}  // namespace

TEST(SafeArrays, StringListsRoundTripAndWritingReplacesTheOldArray) {
  TSafeArrayHolder a(Strings({"Button1", "", "\xC3\xA9t\xC3\xA9"}));
  EXPECT_EQ(SafeArrayToStrings(a.get()), (std::vector<std::string>{"Button1", "", "\xC3\xA9t\xC3\xA9"}));

  // An empty list and a null array are different things to the writer but read back alike: writing
  // gives a real array with no elements, and reading accepts null as no strings.
  TSafeArrayHolder empty(Strings({}));
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(empty.get()->rgsabound[0].cElements, 0u) << "zero strings are an array of zero elements";
  EXPECT_TRUE(SafeArrayToStrings(empty.get()).empty());
  EXPECT_TRUE(SafeArrayToStrings(nullptr).empty());

  // This slot is a plain pointer rather than a holder because the second write swaps the array
  // behind it. The test therefore destroys the final array itself.
  SAFEARRAY* slot = Strings({"old"});
  StringsToSafeArray({"new", "two"}, &slot);  // ASan reports the old one if it leaks
  EXPECT_EQ(SafeArrayToStrings(slot), (std::vector<std::string>{"new", "two"}));
  EXPECT_EQ(slot->cLocks, 0u) << "the data is released after the copy";
  SafeArrayDestroy(slot);
}

TEST(SafeArrays, ReadingChecksShapeAndElementTypeFirst) {
  SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
  struct Case {
    const char* name;
    SAFEARRAY* array;
    HRESULT code;
  };
  // Each array breaks one or more of the rules for a string list: one dimension, BSTR elements,
  // indices from 0. The first has the right element type but is 2 by 2; the last has the right
  // type and shape but runs from 1 to 3.
  Case cases[] = {
      {"two dimensions", SafeArrayCreate(VT_BSTR, 2, two), DISP_E_TYPEMISMATCH},
      {"integers", SafeArrayCreateVector(VT_I4, 0, 3), DISP_E_TYPEMISMATCH},
      {"variants", SafeArrayCreateVector(VT_VARIANT, 0, 1), DISP_E_TYPEMISMATCH},
      {"lower bound 1", SafeArrayCreateVector(VT_BSTR, 1, 3), DISP_E_BADINDEX},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The holder takes the array before the read, so the array is still released when the read
    // throws.
    TSafeArrayHolder hold(c.array);
    try {
      SafeArrayToStrings(c.array);
      ADD_FAILURE() << "read";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode, c.code);
    }
    // A lock left behind by the failed read would keep the array from being destroyed.
    EXPECT_EQ(c.array->cLocks, 0u);
  }
  // A text array is 16-bit characters only.
  TSafeArrayHolder strings(Strings({"a"}));
  EXPECT_THROW(TextArrayToString(strings.get()), EOleSysError);
}

TEST(SafeArrays, AFailedAccessRaisesTheLastSystemError) {
  void* data = nullptr;
  // Cleared first, so that EINVAL afterwards can only come from the access that follows.
  errno = 0;
  EXPECT_TRUE(Failed(SafeArrayAccessData(nullptr, &data)));
  EXPECT_EQ(errno, EINVAL);
  // A locked array is not destroyed under its reader.
  TSafeArrayHolder a(SafeArrayCreateVector(VT_BSTR, 0, 1));
  ASSERT_EQ(SafeArrayAccessData(a.get(), &data), S_OK);
  EXPECT_EQ(SafeArrayDestroy(a.get()), DISP_E_ARRAYISLOCKED);
  // The lock has to go before the holder leaves scope, or its own destroy would be refused just
  // like the one above.
  SafeArrayUnaccessData(a.get());
}

TEST(SafeArrays, TextArraysStopAtCountOrFirstNul) {
  struct Case {
    std::u16string chars;
    std::string expected;
  };
  // The two strings with a NUL inside are built with an explicit length, because the constructor
  // without one would stop at the NUL and lose the rest.
  const Case cases[] = {
      {u"abc", "abc"},            // no NUL: every element
      {std::u16string(u"\0bc", 3), ""},  // NUL at index 0
      {std::u16string(u"ab\0d", 4), "ab"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    TSafeArrayHolder a(SafeArrayCreateVector(VT_UI2, 0, uint32_t(c.chars.size())));
    // Each VT_UI2 element is 16 bits wide, as char16_t is, so the units go in unchanged. No
    // terminator is added: "abc" fills exactly three elements, and the reader must stop at the
    // element count.
    for (size_t i = 0; i < c.chars.size(); ++i) static_cast<char16_t*>(a.get()->pvData)[i] = c.chars[i];
    EXPECT_EQ(TextArrayToString(a.get()), c.expected);
  }
  EXPECT_EQ(TextArrayToString(nullptr), "");
  TSafeArrayHolder back(StringToTextArray("unit Form1;"));
  EXPECT_EQ(TextArrayToString(back.get()), "unit Form1;");
}

TEST(Variants, ConvertAsTheConversionRoutinesDo) {
  struct Case {
    const char* name;
    OleVariant from;
    VARTYPE to;
    HRESULT hr;
    std::string text;  // the result as a string, when it converted
  };
  // 70000 overflows VT_I2, whose largest value is 32767. 2.5 lies halfway between two integers and
  // goes to the even one, 2, where rounding half up would give 3.
  const Case cases[] = {
      {"int to string", OleVariant::I4(-12), VT_BSTR, S_OK, "-12"},
      {"string to int", OleVariant::Str("42"), VT_I4, S_OK, "42"},
      {"bad string", OleVariant::Str("4x"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"bool to string", OleVariant::Bool(true), VT_BSTR, S_OK, "True"},
      {"string to bool", OleVariant::Str("false"), VT_BOOL, S_OK, "False"},
      {"overflow", OleVariant::I8(70000), VT_I2, DISP_E_OVERFLOW, ""},
      {"double rounds to even", OleVariant::R8(2.5), VT_I4, S_OK, "2"},
      {"empty to int", OleVariant(), VT_I4, S_OK, "0"},
      {"empty to string", OleVariant(), VT_BSTR, S_OK, ""},
      {"int to unknown", OleVariant::I4(1), VT_UNKNOWN, DISP_E_TYPEMISMATCH, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh, empty target for each case, which is what lets the failure branch recognise an
    // untouched one.
    OleVariant r;
    EXPECT_EQ(VariantChangeType(r.put(), &c.from.v(), c.to), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(r.Type(), c.to);
      EXPECT_EQ(r.AsString(), c.text);
    } else {
      EXPECT_TRUE(r.IsEmpty()) << "a failed conversion leaves the target as it was";
    }
  }
}

namespace {
// Adds no methods of its own; it is there so that a concrete object exists whose reference count
// can be read.
struct ICounted : IInterface {
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0004-4000-8000-000000000001}");
};
class TCounted : public TInterfaced<ICounted> {};
}  // namespace

TEST(Variants, CopiesHoldTheirOwnReferencesAndStrings) {
  IPtr<ICounted> obj(new TCounted);
  {
    OleVariant a = OleVariant::Unknown(obj.get());
    OleVariant b = a;
    // Three references: obj itself, the variant a and its copy b. Leaving the block drops the two
    // variants' references, which the count of 1 at the end confirms.
    EXPECT_EQ(static_cast<TCounted*>(obj.get())->RefCount(), 3u);
    OleVariant s = OleVariant::Str("text");
    OleVariant t = s;
    // Emptying the source shows that t holds its own string, since a shared one would be gone by
    // now.
    s = OleVariant();
    EXPECT_EQ(t.AsString(), "text");
  }
  EXPECT_EQ(static_cast<TCounted*>(obj.get())->RefCount(), 1u);
}

TEST(StreamAdapters, LendOrOwnTheStreamAndReadBothWays) {
  rtl::TMemoryStream lent;
  {
    IPtr<IStream> s(new TStreamAdapter(&lent));
    uint32_t done = 0;
    EXPECT_EQ(s->Write("object Form1", 12, &done), S_OK);
    EXPECT_EQ(done, 12u);
    // Preset to a value the seek cannot produce here, so that 7 proves the position was written.
    // Offset 7 is just past "object ", which leaves "Form1" to read.
    uint64_t pos = 99;
    EXPECT_EQ(s->Seek(7, STREAM_SEEK_SET, &pos), S_OK);
    EXPECT_EQ(pos, 7u);
    EXPECT_EQ(ReadRemaining(s.get()), "Form1");
    STATSTG st;
    EXPECT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(st.cbSize, 12u);
  }
  EXPECT_EQ(lent.Size(), 12) << "a lent stream outlives its adapter";

  // An owned stream goes with the adapter (ASan reports a leak otherwise),
  // and a class-library stream over the IStream reads what it holds.
  auto* owned = new rtl::TStringStream("end");
  IPtr<IStream> s(new TStreamAdapter(owned, soOwned));
  TOleStream ole(s);
  EXPECT_EQ(ole.ReadAllText(), "end");
  EXPECT_EQ(ole.Size(), 3);
}

// The two ints serve only as distinct addresses; their values are not used. 0 is the id of null,
// so real ids start above it. Once a pointer is removed its old id finds nothing, and adding the
// same pointer again gives a new id, so a stale id cannot come to mean a later entry.
TEST(HandleTable, IdsAreStableDistinctAndGoStale) {
  THandleTable t;
  int a = 0, b = 0;
  THandleId ia = t.IdOf(&a), ib = t.IdOf(&b);
  EXPECT_NE(ia, ib);
  EXPECT_GT(ia, 0);
  EXPECT_EQ(t.IdOf(&a), ia);
  EXPECT_EQ(t.Find(ia), &a);
  EXPECT_EQ(t.IdOf(nullptr), 0);
  t.Remove(&a);
  EXPECT_EQ(t.Find(ia), nullptr);
  EXPECT_NE(t.IdOf(&a), ia) << "an id is never handed out twice";
}
