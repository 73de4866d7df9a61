/*
 * Checks the clipboard layer from the bottom up: format numbers, global memory blocks, UTF-16 text
 * in such blocks, and the clipboard that owns them. The block count belongs to the whole process,
 * so tests compare it with its value at their start to find leaks.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "platform/vcl/Clipbrd.h"

using namespace vcl;

TEST(Clipbrd, RegisteredFormatsKeepOneNumberPerName) {
  TClipFormat a = RegisterClipboardFormat("Test Format A");
  TClipFormat b = RegisterClipboardFormat("Test Format B");
  EXPECT_GE(a, 0xC000);
  EXPECT_NE(a, b);
  // Names match without regard to case, and the empty name gets no number.
  EXPECT_EQ(RegisterClipboardFormat("TEST FORMAT a"), a);
  EXPECT_EQ(GetClipboardFormatName(b), "Test Format B");
  EXPECT_EQ(RegisterClipboardFormat(""), 0);
  EXPECT_EQ(GetClipboardFormatName(1), "");
  // Within the range of registered formats, but nobody registered it.
  EXPECT_EQ(GetClipboardFormatName(0xFFFF), "");
}

TEST(Clipbrd, GlobalHandlesAreTableIdsAndStaleOnesAreRefused) {
  size_t before = GlobalBlockCount();
  HGLOBAL h = GlobalAlloc(GHND, 6);
  ASSERT_NE(h, 0u);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "\0\0\0\0\0\0", 6), 0);  // zero-initialised
  EXPECT_EQ(GlobalSize(h), 6u);
  EXPECT_FALSE(GlobalUnlock(h));  // no lock left
  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  // GlobalFree answers 0 on success and the handle itself on failure.
  EXPECT_EQ(GlobalFree(h), h);  // freeing twice is refused
  EXPECT_EQ(GlobalLock(0x7FFFFFF0u), nullptr);
  EXPECT_EQ(GlobalBlockCount(), before);

  // Makes just the next allocation fail; the one after it succeeds.
  FailGlobalAllocs(1);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 4), 0u);
  HGLOBAL again = GlobalAlloc(GMEM_FIXED, 4);
  EXPECT_NE(again, 0u);
  GlobalFree(again);
}

// Sizes count two bytes per UTF-16 unit plus the NUL: "Vcl.Button" is (10 + 1) * 2 = 22, and the
// emoji takes a surrogate pair, (2 + 1) * 2 = 6.
TEST(Clipbrd, WideTextBlocksHoldUtf16AndTheirNul) {
  struct {
    const char* Text;
    size_t Bytes;
  } cases[] = {{"", 2}, {"Vcl.Button", 22}, {"\xC3\xA9t\xC3\xA9", 8}, {"\xF0\x9F\x98\x80", 6}};
  for (const auto& c : cases) {
    HGLOBAL h = GlobalAllocWideText(c.Text);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), c.Bytes) << c.Text;
    const auto* units = static_cast<const char16_t*>(GlobalLock(h));
    EXPECT_EQ(units[c.Bytes / 2 - 1], u'\0');
    GlobalUnlock(h);
    EXPECT_EQ(GlobalWideText(h), c.Text);
    GlobalFree(h);
  }
  // A block without a NUL reads to its end.
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 4);
  // Four bytes hold the two letters only, leaving no room for a NUL.
  std::memcpy(GlobalLock(h), u"ab", 4);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalWideText(h), "ab");
  GlobalFree(h);
}

TEST(Clipbrd, TheClipboardOwnsItsBlocksAndFreesReplacedOnes) {
  size_t before = GlobalBlockCount();
  TClipFormat f = RegisterClipboardFormat("Test Clip Text");
  TClipFormat g = RegisterClipboardFormat("Test Clip Other");
  {
    TClipboard clip;
    clip.SetWideText(f, "first");
    clip.SetWideText(f, "second");
    clip.SetWideText(g, "other");
    // Three texts but two blocks: "second" replaced "first" under the same format, and its block
    // was freed.
    EXPECT_EQ(GlobalBlockCount(), before + 2);
    EXPECT_EQ(clip.GetWideText(f), "second");
    EXPECT_EQ(clip.Formats(), (std::vector<TClipFormat>{f, g}));
    EXPECT_FALSE(clip.HasFormat(RegisterClipboardFormat("Test Clip Unused")));
    clip.Clear();
    EXPECT_FALSE(clip.HasFormat(f));
    EXPECT_EQ(GlobalBlockCount(), before);
    // Left in place so that the destructor has a block to free.
    clip.SetWideText(g, "kept until the clipboard goes");
  }
  EXPECT_EQ(GlobalBlockCount(), before);

  TStgMedium m;
  m.tymed = TYMED_HGLOBAL;
  m.hGlobal = GlobalAllocWideText("x");
  ReleaseStgMedium(m);
  // The handle is zeroed as well as freed, so the medium no longer names the block.
  EXPECT_EQ(m.hGlobal, 0u);
  EXPECT_EQ(GlobalBlockCount(), before);
}
