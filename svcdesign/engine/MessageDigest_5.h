// MD5 message digest (RFC 1321), used to derive stable interface GUIDs.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"

namespace svcdesign {

using TMD5Digest = std::array<uint8_t, 16>;

struct IMD5 : com::IInterface {
  using Base = com::IInterface;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{CDFADE97-C0BF-4BC4-BD39-C9E4163656B6}");
  // Starts a new digest.
  virtual void Init() = 0;
  virtual void Update(const uint8_t* Data, size_t Len) = 0;
  // The text's UTF-8 bytes; an empty text adds nothing.
  virtual void Update(const std::string& Text) = 0;
  // Ends the digest and returns it; later calls return the same digest.
  virtual TMD5Digest Final() = 0;
  // The digest as 32 upper-case hexadecimal digits.
  virtual std::string AsHexString() = 0;
  // The digest bytes in order, upper-case hex in braces, grouped 4-2-2-2-6.
  virtual std::string AsGUIDString() = 0;

protected:
  ~IMD5() = default;
};

// A new digest object, already initialised.
com::IPtr<IMD5> GetMD5();

// The 16 digest bytes laid into a GUID in memory order: the first four as a
// little-endian 32-bit number, the next two pairs as little-endian 16-bit
// numbers, the last eight unchanged.  No version or variant bits are set.
rtl::TGUID DigestToGUID(const TMD5Digest& Digest);

}  // namespace svcdesign
