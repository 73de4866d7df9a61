/*
 * Checks both directions of the boundary between exceptions and result codes. SafeCall turns what
 * its body throws into a failure code and leaves an error record; OleCheck and SafeCallCheck turn
 * a code back into an exception, with the recorded text when the record belongs to that code. The
 * record outlives the call that made it and is used up when read, so the order of calls within a
 * test matters.
 */
#include <gtest/gtest.h>
#include "platform/com/ComObj.h"

using namespace com;

namespace {
constexpr TGUID kIntf = rtl::MakeGUID("{6E2F3A10-0003-4000-8000-000000000001}");
}

TEST(SafeCall, ExceptionBecomesResultAndCheckRaisesWithTheMessage) {
  struct Case {
    const char* name;
    std::function<void()> body;
    HRESULT expected;
    const char* message;
  };
  // The S_FALSE case matters most: passing that code through would make a thrown error look like
  // success, so it becomes E_UNEXPECTED. A null message skips the text check.
  const Case cases[] = {
      {"plain", [] { throw rtl::EConvertError("'x' is not a valid integer value"); }, E_UNEXPECTED,
       "'x' is not a valid integer value"},
      {"sys error keeps code", [] { throw EOleSysError("no such member", DISP_E_MEMBERNOTFOUND); },
       DISP_E_MEMBERNOTFOUND, "no such member"},
      {"abort", [] { rtl::Abort(); }, E_ABORT, nullptr},
      {"std", [] { throw std::runtime_error("disk full"); }, E_UNEXPECTED, "disk full"},
      {"success code is not a failure", [] { throw EOleSysError("odd", S_FALSE); }, E_UNEXPECTED, "odd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRESULT hr = SafeCall(c.body, kIntf);
    EXPECT_EQ(hr, c.expected);
    try {
      OleCheck(hr);
      ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode, c.expected);
      if (c.message) {
        EXPECT_EQ(e.Message, c.message);
      }
    }
  }
}

TEST(SafeCall, RecordIsConsumedAndOnlyLendsItsTextToItsOwnResult) {
  HRESULT hr = SafeCall([] { throw rtl::Exception("first"); });
  auto info = GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Description, "first");
  EXPECT_TRUE(info->Guid == IInterface::IID);
  EXPECT_TRUE(info->Source.empty() && info->HelpFile.empty());
  EXPECT_FALSE(GetErrorInfo());  // taken

  // Leaves a record for E_UNEXPECTED pending. The E_FAIL checked next does not match it, so the
  // raised error must carry the system's own text.
  hr = SafeCall([] { throw rtl::Exception("stale"); });
  EXPECT_EQ(hr, E_UNEXPECTED);
  // A different failure must not take the stale message.
  try {
    OleCheck(E_FAIL);
    ADD_FAILURE();
  } catch (const EOleException&) {
    ADD_FAILURE() << "took another call's record";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode, E_FAIL);
    EXPECT_EQ(e.Message, "Unspecified error");
  }
  EXPECT_THROW(SafeCallCheck(E_NOTIMPL), ESafecallException);
  EXPECT_EQ(OleCheck(S_FALSE), S_FALSE);
}

TEST(SafeCall, BodyResultPassesAndNestedBoundariesKeepCodeAndSource) {
  EXPECT_EQ(SafeCall([] { return S_FALSE; }), S_FALSE);
  EXPECT_EQ(SafeCall([] {}), S_OK);
  // A failure raised by an inner call travels out through an outer boundary.
  HRESULT outer = SafeCall([] {
    // The inner code and record become an exception again in OleCheck, and the outer SafeCall
    // records that afresh. Code, text and source must all survive both conversions.
    HRESULT inner = SafeCall([] { throw EOleException("inner text", E_ACCESSDENIED, "Peer.Object"); });
    OleCheck(inner);
  });
  EXPECT_EQ(outer, E_ACCESSDENIED);
  try {
    SafeCallCheck(outer);
    ADD_FAILURE();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message, "inner text");
    EXPECT_EQ(e.Source, "Peer.Object");
  }
}
