/*
 * Checks the MD5 object from GetMD5 against known digests in three ways: whole strings fed at
 * once, a long text fed in pieces, and the GUID forms of one digest. The order of calls is Update,
 * once or more, and then a read through AsHexString, AsGUIDString or Final; Init readies a used
 * object for a new text. The hex constants are in upper case, so they fix the letter case of the
 * output too.
 */
#include <gtest/gtest.h>
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/MessageDigest_5.h"

using namespace svcdesign;

TEST(DigestMD5, RFC1321TestSuite) {
  const std::pair<const char*, const char*> Cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [Text, Hex] : Cases) {
    com::IPtr<IMD5> MD5 = GetMD5();
    MD5->Update(std::string(Text));
    EXPECT_EQ(MD5->AsHexString(), Hex) << '"' << Text << '"';
  }
}

TEST(DigestMD5, PiecewiseUpdatesAcrossBlockEdgesMatchOneUpdate) {
  std::string Text;
  for (int i = 0; i < 200; ++i) Text += static_cast<char>('a' + i % 26);
  com::IPtr<IMD5> Whole = GetMD5();
  Whole->Update(Text);
  // MD5 works on 64-byte blocks and pads with at least one byte plus an 8-byte length, so 55 bytes
  // still fit one block and 56 need a second. The splits lie on both sides of these edges; 128
  // fills two blocks exactly and leaves 72 bytes for the last Update.
  for (size_t Split : {1u, 55u, 56u, 63u, 64u, 65u, 128u}) {
    com::IPtr<IMD5> MD5 = GetMD5();
    MD5->Update(reinterpret_cast<const uint8_t*>(Text.data()), Split);
    MD5->Update(std::string());  // adds nothing
    MD5->Update(Text.substr(Split));
    // Whole is read again for each split, so Final must give the same digest however often it is
    // called.
    EXPECT_EQ(MD5->Final(), Whole->Final()) << Split;
  }
  // Init starts over.
  Whole->Init();
  Whole->Update("abc");
  EXPECT_EQ(Whole->AsHexString(), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(DigestMD5, GuidStringKeepsByteOrderWhileGuidIsLittleEndian) {
  com::IPtr<IMD5> MD5 = GetMD5();
  MD5->Update(std::string("Name(StockQuote), Namespace(urn:stock), BindingName(StockQuoteBinding), "
                          "Service(StockService), Port(StockPort)"));
  EXPECT_EQ(MD5->AsHexString(), "A464FF840026AD888947BE6822BF7E0C");
  EXPECT_EQ(MD5->AsGUIDString(), "{A464FF84-0026-AD88-8947-BE6822BF7E0C}");
  // The first three GUID fields are read from the digest with their low byte first: A464FF84
  // becomes 84FF64A4, 0026 becomes 2600 and AD88 becomes 88AD. The last eight bytes keep their
  // order.
  EXPECT_EQ(DigestToGUID(MD5->Final()), rtl::MakeGUID("{84FF64A4-2600-88AD-8947-BE6822BF7E0C}"));
}
