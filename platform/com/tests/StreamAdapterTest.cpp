/*
 * Runs the two stream wrappers back to back, a class-library stream over an IStream over another
 * class-library stream, and checks that sizes, positions and failures come through both layers.
 */
#include <gtest/gtest.h>
#include "platform/com/StreamAdapter.h"

using namespace com;

TEST(StreamAdapter, ClassLibraryStreamRoundTripsThroughIStream) {
  // The adapter owns this stream; the raw pointer is kept only to look at the size from
  // underneath.
  auto* mem = new rtl::TMemoryStream;
  IPtr<IStream> is(new TStreamAdapter(mem, soOwned));
  TOleStream ole(is);
  ole.WriteString("line one\r\nline two");
  // 8 + 2 + 8 bytes: the text and its CR LF, with no length prefix or terminator.
  EXPECT_EQ(mem->Size(), 18);
  STATSTG st;
  ASSERT_EQ(is->Stat(&st, 0), S_OK);
  EXPECT_EQ(st.cbSize, 18u);
  ole.SetPosition(5);
  EXPECT_EQ(ole.ReadAllText(), "one\r\nline two");
  EXPECT_EQ(ole.Seek(-3, rtl::soEnd), 15);
  ole.SetSize(4);
  ole.SetPosition(0);
  EXPECT_EQ(ole.ReadAllText(), "line");

  // Copy into a second adapter-wrapped stream.
  rtl::TMemoryStream target;
  IPtr<IStream> dest(new TStreamAdapter(&target));
  ole.SetPosition(0);
  uint64_t read = 0, written = 0;
  // Asks for 100 bytes of a 4-byte stream; running out early still counts as success.
  ASSERT_EQ(is->CopyTo(dest.get(), 100, &read, &written), S_OK);
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(written, 4u);
}

TEST(StreamAdapter, BadCallsAnswerFailuresThatRaiseOnTheOtherSide) {
  rtl::TMemoryStream mem;
  IPtr<IStream> is(new TStreamAdapter(&mem));
  EXPECT_EQ(is->Read(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(is->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
  // A non-null start value shows that the failing call itself clears the pointer.
  IStream* clone = reinterpret_cast<IStream*>(1);
  EXPECT_EQ(is->Clone(&clone), E_NOTIMPL);
  EXPECT_EQ(clone, nullptr);
  TOleStream ole(is);
  EXPECT_THROW(ole.Seek(0, 9), EOleSysError);
}
