/*
 * Checks memory, string and file streams through the interface they share: a position that reads
 * and writes advance, seeking, sizes and copying. Read may return less than asked, while
 * ReadBuffer, WriteBuffer and CopyFrom raise when they cannot transfer the full amount. File tests
 * work in a temporary folder and close each stream by ending its block before the content is
 * checked through another route.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Classes.h"

using namespace rtl;

namespace {

class Streams : public ::testing::Test {
protected:
  void SetUp() override { FDir = CreateUniqueDir({}, "rtl-stream"); }
  void TearDown() override {
    for (const char* f : {"a.bin", "b.bin"}) DeleteFile(FDir + "/" + f);
    RemoveDir(FDir);
  }
  std::string FDir;
};

TEST_F(Streams, MemoryStreamSeekReadWrite) {
  TMemoryStream m;
  m.WriteString("hello");
  EXPECT_EQ(m.Position(), 5);
  // The position is 5 minus 2, which leaves two bytes for the read of 8 below.
  EXPECT_EQ(m.Seek(-2, soFromEnd), 3);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2);  // a short read answers what it got
  EXPECT_EQ(std::string(buf, 2), "lo");
  m.Seek(1, soFromBeginning);
  m.Seek(1, soFromCurrent);
  m.WriteString("LLO!");  // overwrites and extends
  EXPECT_EQ(m.Size(), 6);
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), 6), "heLLO!");
  m.SetPosition(10);  // past the end, then writing fills the gap with zeros
  m.WriteString("x");
  // One byte written at position 10 makes the size 11, with zeros in positions 6 to 9.
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(static_cast<const char*>(m.Memory())[8], '\0');
  m.SetSize(3);
  // Shrinking pulls the position back from 11 to the new end.
  EXPECT_EQ(m.Position(), 3);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  // Seeking before the start stops at 0 instead of giving a negative position.
  EXPECT_EQ(m.Seek(-5, soFromCurrent), 0);
}

TEST_F(Streams, ReadBufferAndWriteBufferRaise) {
  TStringStream s("abc");
  char buf[4];
  s.ReadBuffer(buf, 3);
  try {
    // The first read used up all three bytes, so even a single byte more must raise.
    s.ReadBuffer(buf, 1);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream read error");
  }
  std::string name = FDir + "/a.bin";
  SaveStringToFile(name, "data");
  TFileStream ro(name, fmOpenRead | fmShareDenyNone);
  EXPECT_THROW(ro.WriteBuffer("x", 1), EWriteError);
}

TEST_F(Streams, CopyFromWholeSourceOrPart) {
  TStringStream src("0123456789");
  src.SetPosition(7);
  TMemoryStream dst;
  // The position was 7, yet all ten bytes are copied, because a count of 0 rewinds the source
  // first.
  EXPECT_EQ(dst.CopyFrom(src, 0), 10);  // 0: the whole source from its start
  src.SetPosition(2);
  EXPECT_EQ(dst.CopyFrom(src, 3), 3);
  TStringStream out;
  dst.SaveToStream(out);
  // The ten digits of the first copy are followed by 234, the three bytes from position 2.
  EXPECT_EQ(out.DataString(), "0123456789234");
  src.SetPosition(8);
  // Only two bytes are left after position 8, so a request for five fails.
  EXPECT_THROW(dst.CopyFrom(src, 5), EReadError);
}

TEST_F(Streams, FileStreamModes) {
  std::string name = FDir + "/a.bin";
  {
    TFileStream f(name, fmCreate);
    f.WriteString("first");
  }
  {
    TFileStream f(name, fmOpenReadWrite | fmShareExclusive);
    EXPECT_EQ(f.Size(), 5);
    // An opened file starts at position 0, so appending needs this seek; without it the text would
    // overwrite "first".
    f.Seek(0, soFromEnd);
    f.WriteString("+more");
  }
  {
    TFileStream f(name, fmOpenWrite);
    f.WriteString("F");  // opening for writing keeps the content
  }
  EXPECT_EQ(LoadFileToString(name), "First+more");
  {
    TFileStream f(name, fmCreate);  // create truncates
  }
  EXPECT_EQ(LoadFileToString(name), "");
  TMemoryStream m;
  m.WriteString("mem");
  m.SaveToFile(FDir + "/b.bin");
  TMemoryStream back;
  back.LoadFromFile(FDir + "/B.BIN");  // found without regard to case
  EXPECT_EQ(back.Size(), 3);
  // Loading leaves the position at the start, ready for reading.
  EXPECT_EQ(back.Position(), 0);
}

TEST_F(Streams, OpenErrorsNameTheFileAndReason) {
  std::string missing = FDir + "/none.bin";
  try {
    TFileStream f(missing, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, "Cannot open file \"" + missing + "\". No such file or directory");
  }
  EXPECT_THROW(TFileStream(FDir, fmOpenRead), EFOpenError);  // a folder is not a file
  try {
    TFileStream f(FDir + "/no/dir/x.bin", fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    // Only the start of the message is compared, which leaves the reason given by the system open.
    EXPECT_TRUE(StartsStr("Cannot create file \"" + FDir + "/no/dir/x.bin\". ", e.Message)) << e.Message;
  }
}

}  // namespace
