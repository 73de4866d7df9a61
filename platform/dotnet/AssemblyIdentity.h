// The identity of a .NET assembly (name, version, culture, public key token)
// read from its CLI metadata: the PE headers, the CLI header, the metadata
// root and its streams, and the one row of the Assembly table. The file is
// only read, never loaded or run. Every offset, size and count in it is
// checked before use, so a truncated or hostile file gives an
// EAssemblyFormatError, never a read outside the bytes given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/rtl/SysUtils.h"

namespace dotnet {

// A file that is no .NET assembly, or a damaged one. The message names the
// file (when read from one) and what was wrong.
RTL_DECLARE_EXCEPTION(EAssemblyFormatError, rtl::Exception);

struct TAssemblyIdentity {
  std::string Name;
  uint16_t Major = 0, Minor = 0, Build = 0, Revision = 0;
  std::string Culture;              // empty: neutral
  std::vector<uint8_t> PublicKey;   // empty for an assembly without a strong name
  std::string PublicKeyToken;       // 16 lower-case hex digits, empty without a key
  std::string RuntimeVersion;       // of the metadata root, e.g. "v4.0.30319"
  uint32_t Flags = 0;
  uint32_t HashAlgId = 0;

  // "4.0.0.0"
  std::string Version() const;
  // "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
  // ("PublicKeyToken=null" without a key).
  std::string DisplayName() const;
};

// Reads the identity from an image held in memory. `origin` names it in
// error messages.
TAssemblyIdentity ReadAssemblyIdentity(const uint8_t* data, size_t size, const std::string& origin = "image");
// Reads the identity of an assembly file (EAssemblyFormatError also when the
// file cannot be read).
TAssemblyIdentity ReadAssemblyIdentity(const std::string& fileName);
// The same, answering false instead of raising.
bool TryReadAssemblyIdentity(const std::string& fileName, TAssemblyIdentity& identity);

// The token of a public key: the last eight bytes of its SHA-1 hash, in
// reverse order, as lower-case hex.
std::string PublicKeyToken(const std::vector<uint8_t>& publicKey);

// The SHA-1 digest of the bytes (20 bytes).
std::vector<uint8_t> Sha1(const uint8_t* data, size_t size);

}  // namespace dotnet
