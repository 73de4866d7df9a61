/*
 * Computes MD5 digests incrementally and turns them into text or a GUID. Update gathers input in a
 * 64-byte buffer and mixes each full block into four 32-bit state words; Final pads the rest,
 * appends the length and stores the digest. The text forms call Final themselves, so asking for
 * one ends the digest. After that, Update is ignored until Init starts a new one.
 */
#include "svcdesign/engine/MessageDigest_5.h"
#include <algorithm>
#include <cstring>

namespace svcdesign {

namespace {

// One additive constant per step, indexed by the step number, so the order matters.
constexpr uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint8_t S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Needs c from 1 to 31, as a shift by 32 is undefined; the amounts in S run from 4 to 23.
inline uint32_t RotL(uint32_t x, unsigned c) { return (x << c) | (x >> (32 - c)); }

const char HexDigits[] = "0123456789ABCDEF";

class TMD5 : public com::TInterfaced<IMD5> {
public:
  TMD5() { Init(); }

  void Init() override {
    FState[0] = 0x67452301;
    FState[1] = 0xefcdab89;
    FState[2] = 0x98badcfe;
    FState[3] = 0x10325476;
    FLength = 0;
    FBufLen = 0;
    FFinished = false;
    FDigest = {};
  }

  void Update(const uint8_t* Data, size_t Len) override {
    // Dropping input after Final keeps the stored digest and state in step; the length test also
    // keeps a null pointer with zero length away from memcpy.
    if (FFinished || Len == 0) return;
    FLength += Len;
    while (Len > 0) {
      // With 60 bytes buffered and 10 arriving, 4 complete the block, which is mixed in, and the
      // other 6 start the next.
      size_t n = std::min(Len, sizeof(FBuffer) - FBufLen);
      std::memcpy(FBuffer + FBufLen, Data, n);
      FBufLen += n;
      Data += n;
      Len -= n;
      if (FBufLen == sizeof(FBuffer)) {
        Transform(FBuffer);
        FBufLen = 0;
      }
    }
  }

  void Update(const std::string& Text) override {
    Update(reinterpret_cast<const uint8_t*>(Text.data()), Text.size());
  }

  TMD5Digest Final() override {
    if (!FFinished) {
      // Taken before padding, because Update adds the padding to FLength too.
      uint64_t Bits = FLength * 8;
      static const uint8_t Pad[64] = {0x80};
      // Padding fills up to byte 56 of a block, leaving 8 for the length. With 3 bytes buffered it
      // is 53; with 56 buffered there is no room left, so it is 64 and runs into another block.
      size_t PadLen = FBufLen < 56 ? 56 - FBufLen : 120 - FBufLen;
      uint64_t SavedLength = FLength;
      Update(Pad, PadLen);
      uint8_t LenBytes[8];
      // The bit count goes in lowest byte first, which fills the block and triggers the last
      // Transform.
      for (int i = 0; i < 8; ++i) LenBytes[i] = static_cast<uint8_t>(Bits >> (8 * i));
      Update(LenBytes, 8);
      FLength = SavedLength;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) FDigest[4 * i + j] = static_cast<uint8_t>(FState[i] >> (8 * j));
      // Set only now, since Update would otherwise ignore the padding and length above.
      FFinished = true;
    }
    return FDigest;
  }

  std::string AsHexString() override {
    TMD5Digest D = Final();
    std::string R;
    for (uint8_t b : D) {
      R += HexDigits[b >> 4];
      R += HexDigits[b & 15];
    }
    return R;
  }

  std::string AsGUIDString() override {
    std::string Hex = AsHexString();
    // Cuts the hex text in byte order, unlike DigestToGUID: a digest starting D4 1D 8C D9 gives
    // "{D41D8CD9-" here, but a D1 of 0xD98C1DD4 there.
    return "{" + Hex.substr(0, 8) + "-" + Hex.substr(8, 4) + "-" + Hex.substr(12, 4) + "-" + Hex.substr(16, 4) +
           "-" + Hex.substr(20, 12) + "}";
  }

private:
  // Mixes one 64-byte block into the state in 64 steps. All sums are unsigned and wrap at 32 bits,
  // as the algorithm requires.
  void Transform(const uint8_t* Block) {
    uint32_t M[16];
    // Built byte by byte, so the words come out little-endian on any host and Block needs no
    // alignment.
    for (int i = 0; i < 16; ++i)
      M[i] = uint32_t(Block[4 * i]) | (uint32_t(Block[4 * i + 1]) << 8) | (uint32_t(Block[4 * i + 2]) << 16) |
             (uint32_t(Block[4 * i + 3]) << 24);
    uint32_t A = FState[0], B = FState[1], C = FState[2], D = FState[3];
    for (unsigned i = 0; i < 64; ++i) {
      uint32_t F;
      unsigned g;
      if (i < 16) {
        F = (B & C) | (~B & D);
        g = i;
      } else if (i < 32) {
        F = (D & B) | (~D & C);
        // Each later round reads the 16 words in another order: this one starts with words 1, 6,
        // 11, the next with 5, 8, 11, the last with 0, 7, 14.
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        F = B ^ C ^ D;
        g = (3 * i + 5) % 16;
      } else {
        F = C ^ (B | ~D);
        g = (7 * i) % 16;
      }
      // The four words shift by one place each step; the old D is saved because it becomes A after
      // D is overwritten.
      uint32_t Tmp = D;
      D = C;
      C = B;
      B = B + RotL(A + F + K[i] + M[g], S[i]);
      A = Tmp;
    }
    // Added to the state rather than replacing it, so that each block's result depends on all
    // blocks before it.
    FState[0] += A;
    FState[1] += B;
    FState[2] += C;
    FState[3] += D;
  }

  uint32_t FState[4];
  uint64_t FLength;
  uint8_t FBuffer[64];
  size_t FBufLen;
  bool FFinished;
  TMD5Digest FDigest;
};

}  // namespace

com::IPtr<IMD5> GetMD5() { return com::IPtr<IMD5>(new TMD5); }

rtl::TGUID DigestToGUID(const TMD5Digest& Digest) {
  rtl::TGUID G;
  G.D1 = uint32_t(Digest[0]) | (uint32_t(Digest[1]) << 8) | (uint32_t(Digest[2]) << 16) |
         (uint32_t(Digest[3]) << 24);
  G.D2 = static_cast<uint16_t>(Digest[4] | (Digest[5] << 8));
  G.D3 = static_cast<uint16_t>(Digest[6] | (Digest[7] << 8));
  for (int i = 0; i < 8; ++i) G.D4[i] = Digest[8 + i];
  return G;
}

}  // namespace svcdesign
