/*
 * Reads the name, version, culture and public key of a .NET assembly straight from its bytes,
 * without loading it into a runtime. The reader follows a chain of headers, from the DOS and PE
 * headers through the CLI header to the metadata streams, then steps over the preceding tables to
 * reach the Assembly row and resolves that row's heap indexes. Reads of the image go through
 * bounds-checked spans, and malformed input raises EAssemblyFormatError with the file's name in
 * it. Row sizes depend on the heap flags and row counts, so these must all be known before any
 * table is stepped over.
 */
#include "platform/dotnet/AssemblyIdentity.h"
#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <fstream>

namespace dotnet {

namespace {

// A window on the image's bytes: every read is checked against its bounds
// (64-bit arithmetic, so no offset in the file can wrap around).
class TSpan {
public:
  // Keeps bare pointers to the bytes and the origin text, so both must outlive this span and the
  // spans cut from it.
  TSpan(const uint8_t* data, uint64_t size, const std::string* origin) : FData(data), FSize(size), FOrigin(origin) {}

  uint64_t Size() const { return FSize; }
  const uint8_t* Data() const { return FData; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw EAssemblyFormatError(*FOrigin + " is no valid .NET assembly: " + what);
  }
  // Compares by subtraction because offset + count could overflow. With a size of 100, offset 96
  // and count 8 fail, since 8 > 4; offset 100 with count 0 passes.
  void Need(uint64_t offset, uint64_t count, const char* what) const {
    if (offset > FSize || count > FSize - offset) Fail(std::string(what) + " lies outside the file");
  }
  // Offsets in the result start at 0 again and its end is the part's own end, so a bad index in
  // one stream cannot read from its neighbour.
  TSpan Sub(uint64_t offset, uint64_t count, const char* what) const {
    Need(offset, count, what);
    return TSpan(FData + offset, count, FOrigin);
  }
  uint8_t U8(uint64_t offset, const char* what) const {
    Need(offset, 1, what);
    return FData[offset];
  }
  uint16_t U16(uint64_t offset, const char* what) const {
    Need(offset, 2, what);
    // Assembled byte by byte, which gives little-endian values on any host and needs no alignment.
    return static_cast<uint16_t>(FData[offset] | FData[offset + 1] << 8);
  }
  uint32_t U32(uint64_t offset, const char* what) const {
    Need(offset, 4, what);
    return static_cast<uint32_t>(FData[offset]) | static_cast<uint32_t>(FData[offset + 1]) << 8 |
           static_cast<uint32_t>(FData[offset + 2]) << 16 | static_cast<uint32_t>(FData[offset + 3]) << 24;
  }
  uint64_t U64(uint64_t offset, const char* what) const {
    return U32(offset, what) | static_cast<uint64_t>(U32(offset + 4, what)) << 32;
  }
  // An index of 2 or 4 bytes.
  uint32_t Index(uint64_t offset, unsigned width, const char* what) const {
    return width == 2 ? U16(offset, what) : U32(offset, what);
  }

private:
  const uint8_t* FData;
  uint64_t FSize;
  const std::string* FOrigin;
};

// The order here is not the order in the file, where the virtual size comes before the virtual
// address.
struct TSection {
  uint32_t VirtualAddress, VirtualSize, RawSize, RawPointer;
};

// File offset of a relative virtual address range inside one section's raw data.
uint64_t RvaToOffset(const TSpan& file, const std::vector<TSection>& sections, uint32_t rva, uint32_t size,
                     const char* what) {
  for (const TSection& s : sections) {
    // Either size can be the larger one: raw data is padded to the file's alignment, while a
    // virtual size may include a zero-filled tail that exists only in memory.
    uint64_t extent = std::max(s.VirtualSize, s.RawSize);
    if (rva >= s.VirtualAddress && rva - static_cast<uint64_t>(s.VirtualAddress) < extent) {
      uint64_t within = rva - static_cast<uint64_t>(s.VirtualAddress);
      // Rejects a range that reaches into that memory-only tail. For a section at 0x2000 with
      // 0x400 raw bytes at file offset 0x200, address 0x2008 gives within = 8 and offset 0x208.
      if (within + size > s.RawSize) file.Fail(std::string(what) + " lies outside its section's data");
      uint64_t offset = static_cast<uint64_t>(s.RawPointer) + within;
      // The section header is itself input and may point past the end of the file.
      file.Need(offset, size, what);
      return offset;
    }
  }
  file.Fail(std::string(what) + " lies in no section");
}

// ---- metadata tables

enum TColumn : uint8_t {
  // The first two have a fixed size; the other three are heap indexes, 2 or 4 bytes wide depending
  // on flags in the tables header.
  cU16, cU32, cString, cGuid, cBlob,
  // a row index of one table
  cTypeDef, cField, cMethodDef, cParam, cEvent, cProperty, cModuleRef,
  // coded indexes
  cTypeDefOrRef, cHasConstant, cHasCustomAttribute, cHasFieldMarshal, cHasDeclSecurity, cMemberRefParent,
  cHasSemantics, cMethodDefOrRef, cMemberForwarded, cImplementation, cCustomAttributeType, cResolutionScope,
  cTypeOrMethodDef,
};

// A coded index keeps a tag in its low Bits bits and a row number above them. Tables lists the
// candidate tables by tag; here they serve only to work out the index's width.
struct TCoded {
  unsigned Bits;
  std::vector<int> Tables;  // -1: a tag that names no table
};

// Meant for the coded kinds alone, since anything not listed falls through to typeOrMethodDef.
// TTables::Width handles the other kinds first, and a new coded kind needs its own case here.
const TCoded& CodedOf(TColumn c) {
  static const TCoded typeDefOrRef{2, {0x02, 0x01, 0x1B}};
  static const TCoded hasConstant{2, {0x04, 0x08, 0x17}};
  static const TCoded hasCustomAttribute{5, {0x06, 0x04, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x00, 0x0E, 0x17, 0x14,
                                             0x11, 0x1A, 0x1B, 0x20, 0x23, 0x26, 0x27, 0x28, 0x2A, 0x2C, 0x2B}};
  static const TCoded hasFieldMarshal{1, {0x04, 0x08}};
  static const TCoded hasDeclSecurity{2, {0x02, 0x06, 0x20}};
  static const TCoded memberRefParent{3, {0x02, 0x01, 0x1A, 0x06, 0x1B}};
  static const TCoded hasSemantics{1, {0x14, 0x17}};
  static const TCoded methodDefOrRef{1, {0x06, 0x0A}};
  static const TCoded memberForwarded{1, {0x04, 0x06}};
  static const TCoded implementation{2, {0x26, 0x23, 0x27}};
  static const TCoded customAttributeType{3, {-1, -1, 0x06, 0x0A, -1}};
  static const TCoded resolutionScope{2, {0x00, 0x1A, 0x23, 0x01}};
  static const TCoded typeOrMethodDef{1, {0x02, 0x06}};
  switch (c) {
    case cTypeDefOrRef: return typeDefOrRef;
    case cHasConstant: return hasConstant;
    case cHasCustomAttribute: return hasCustomAttribute;
    case cHasFieldMarshal: return hasFieldMarshal;
    case cHasDeclSecurity: return hasDeclSecurity;
    case cMemberRefParent: return memberRefParent;
    case cHasSemantics: return hasSemantics;
    case cMethodDefOrRef: return methodDefOrRef;
    case cMemberForwarded: return memberForwarded;
    case cImplementation: return implementation;
    case cCustomAttributeType: return customAttributeType;
    case cResolutionScope: return resolutionScope;
    default: return typeOrMethodDef;
  }
}

// The columns of the tables before the Assembly table (0x20), which must be
// stepped over to reach it.
const std::array<std::vector<TColumn>, 0x21>& TableSchemas() {
  // The array index is the table number. A row's size is the sum of its columns, so one missing
  // 2-byte column in a table of 10 rows would move the computed Assembly row by 20 bytes.
  static const std::array<std::vector<TColumn>, 0x21> schemas = {{
      /*00 Module*/ {cU16, cString, cGuid, cGuid, cGuid},
      /*01 TypeRef*/ {cResolutionScope, cString, cString},
      /*02 TypeDef*/ {cU32, cString, cString, cTypeDefOrRef, cField, cMethodDef},
      /*03 FieldPtr*/ {cField},
      /*04 Field*/ {cU16, cString, cBlob},
      /*05 MethodPtr*/ {cMethodDef},
      /*06 MethodDef*/ {cU32, cU16, cU16, cString, cBlob, cParam},
      /*07 ParamPtr*/ {cParam},
      /*08 Param*/ {cU16, cU16, cString},
      /*09 InterfaceImpl*/ {cTypeDef, cTypeDefOrRef},
      /*0A MemberRef*/ {cMemberRefParent, cString, cBlob},
      /*0B Constant*/ {cU16, cHasConstant, cBlob},
      /*0C CustomAttribute*/ {cHasCustomAttribute, cCustomAttributeType, cBlob},
      /*0D FieldMarshal*/ {cHasFieldMarshal, cBlob},
      /*0E DeclSecurity*/ {cU16, cHasDeclSecurity, cBlob},
      /*0F ClassLayout*/ {cU16, cU32, cTypeDef},
      /*10 FieldLayout*/ {cU32, cField},
      /*11 StandAloneSig*/ {cBlob},
      /*12 EventMap*/ {cTypeDef, cEvent},
      /*13 EventPtr*/ {cEvent},
      /*14 Event*/ {cU16, cString, cTypeDefOrRef},
      /*15 PropertyMap*/ {cTypeDef, cProperty},
      /*16 PropertyPtr*/ {cProperty},
      /*17 Property*/ {cU16, cString, cBlob},
      /*18 MethodSemantics*/ {cU16, cMethodDef, cHasSemantics},
      /*19 MethodImpl*/ {cTypeDef, cMethodDefOrRef, cMethodDefOrRef},
      /*1A ModuleRef*/ {cString},
      /*1B TypeSpec*/ {cBlob},
      /*1C ImplMap*/ {cU16, cMemberForwarded, cString, cModuleRef},
      /*1D FieldRVA*/ {cU32, cField},
      /*1E EncLog*/ {cU32, cU32},
      /*1F EncMap*/ {cU32},
      /*20 Assembly*/ {cU32, cU16, cU16, cU16, cU16, cU32, cBlob, cString, cString},
  }};
  return schemas;
}

// Absent tables keep a row count of 0, which gives indexes into them the narrow width. There are
// 64 counters because the mask of present tables has 64 bits.
struct TTables {
  std::array<uint32_t, 64> Rows{};
  unsigned StringWidth = 2, GuidWidth = 2, BlobWidth = 2;

  // 65535 rows still fit a 2-byte index; 65536 rows make it 4 bytes.
  unsigned TableIndexWidth(int table) const { return Rows[static_cast<size_t>(table)] < 0x10000 ? 2 : 4; }
  unsigned Width(TColumn c) const {
    switch (c) {
      case cU16: return 2;
      case cU32: return 4;
      case cString: return StringWidth;
      case cGuid: return GuidWidth;
      case cBlob: return BlobWidth;
      case cTypeDef: return TableIndexWidth(0x02);
      case cField: return TableIndexWidth(0x04);
      case cMethodDef: return TableIndexWidth(0x06);
      case cParam: return TableIndexWidth(0x08);
      case cEvent: return TableIndexWidth(0x14);
      case cProperty: return TableIndexWidth(0x17);
      case cModuleRef: return TableIndexWidth(0x1A);
      default: {
        const TCoded& coded = CodedOf(c);
        uint32_t most = 0;
        for (int t : coded.Tables)
          if (t >= 0) most = std::max(most, Rows[static_cast<size_t>(t)]);
        // The tag takes bits away from the row number, and the largest candidate table decides.
        // With 5 tag bits 11 remain, so 2047 rows give 2 bytes and 2048 give 4.
        return most < (1u << (16 - coded.Bits)) ? 2 : 4;
      }
    }
  }
  // Valid for tables up to 0x20, the last with a schema, and only once the widths and row counts
  // are set. With narrow heaps an Assembly row takes 4 + 4*2 + 4 + 2 + 2 + 2 = 22 bytes.
  uint64_t RowSize(int table) const {
    uint64_t size = 0;
    for (TColumn c : TableSchemas()[static_cast<size_t>(table)]) size += Width(c);
    return size;
  }
};

std::string HeapString(const TSpan& heap, uint32_t index) {
  if (index >= heap.Size()) heap.Fail("a name lies outside the string heap");
  const uint8_t* begin = heap.Data() + index;
  const uint8_t* end = heap.Data() + heap.Size();
  const uint8_t* nul = std::find(begin, end, uint8_t(0));
  // The terminator must lie inside the heap; otherwise the name would run on into whatever follows
  // it.
  if (nul == end) heap.Fail("a name in the string heap has no end");
  return std::string(reinterpret_cast<const char*>(begin), static_cast<size_t>(nul - begin));
}

std::vector<uint8_t> HeapBlob(const TSpan& heap, uint32_t index) {
  // Index 0 stands for the empty blob, so it is accepted even when the image has no blob heap.
  if (index == 0 && heap.Size() == 0) return {};
  uint8_t first = heap.U8(index, "a blob");
  uint64_t length, start;
  // The leading bits of the first byte tell how long the length prefix is: 0 means one byte, 10
  // two and 110 four. So 0x08 announces 8 bytes, and 0x80 0xA0 announces 160 bytes that start at
  // index + 2.
  if ((first & 0x80) == 0) {
    length = first;
    // The 64-bit constant keeps an index near the 32-bit limit from wrapping around to the start
    // of the heap.
    start = index + 1ull;
  } else if ((first & 0xC0) == 0x80) {
    length = (first & 0x3Fu) << 8 | heap.U8(index + 1ull, "a blob's length");
    start = index + 2ull;
  } else if ((first & 0xE0) == 0xC0) {
    length = static_cast<uint64_t>(first & 0x1Fu) << 24 | static_cast<uint64_t>(heap.U8(index + 1ull, "a blob's length")) << 16 |
             static_cast<uint64_t>(heap.U8(index + 2ull, "a blob's length")) << 8 | heap.U8(index + 3ull, "a blob's length");
    start = index + 4ull;
  } else {
    heap.Fail("a blob has a bad length");
  }
  heap.Need(start, length, "a blob");
  return std::vector<uint8_t>(heap.Data() + start, heap.Data() + start + length);
}

// Two lower-case digits per byte with leading zeros kept, so 0x0F becomes "0f".
std::string Hex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

constexpr uint32_t afPublicKey = 0x0001;

}  // namespace

std::string TAssemblyIdentity::Version() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build) + "." +
         std::to_string(Revision);
}

std::string TAssemblyIdentity::DisplayName() const {
  return Name + ", Version=" + Version() + ", Culture=" + (Culture.empty() ? "neutral" : Culture) +
         ", PublicKeyToken=" + (PublicKeyToken.empty() ? "null" : PublicKeyToken);
}

std::vector<uint8_t> Sha1(const uint8_t* data, size_t size) {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::vector<uint8_t> msg(data, data + size);
  uint64_t bits = static_cast<uint64_t>(size) * 8;
  // Padding fills whole 64-byte blocks: a 0x80 byte, zeros up to 56 modulo 64, then the length in
  // bits as 8 big-endian bytes. A 3-byte input fills one block; 60 bytes need two, because the
  // length no longer fits in the first.
  msg.push_back(0x80);
  while (msg.size() % 64 != 56) msg.push_back(0);
  for (int i = 7; i >= 0; --i) msg.push_back(static_cast<uint8_t>(bits >> (i * 8)));
  for (size_t chunk = 0; chunk < msg.size(); chunk += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
      w[i] = static_cast<uint32_t>(msg[chunk + 4 * i]) << 24 | static_cast<uint32_t>(msg[chunk + 4 * i + 1]) << 16 |
             static_cast<uint32_t>(msg[chunk + 4 * i + 2]) << 8 | msg[chunk + 4 * i + 3];
    // Stretches the block's 16 words to the 80 that the rounds use, each new one mixed from four
    // earlier ones.
    for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
      else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
      else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
      else f = b ^ c ^ d, k = 0xCA62C1D6;
      uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
      // The order matters: each variable takes its neighbour's old value before that neighbour is
      // overwritten.
      e = d, d = c, c = std::rotl(b, 30), b = a, a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
  std::vector<uint8_t> out;
  for (uint32_t v : h)
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (i * 8)));
  return out;
}

std::string PublicKeyToken(const std::vector<uint8_t>& publicKey) {
  if (publicKey.empty()) return {};
  std::vector<uint8_t> digest = Sha1(publicKey.data(), publicKey.size());
  uint8_t token[8];
  // The token is the last 8 digest bytes in reverse, from digest[19] down to digest[12].
  for (int i = 0; i < 8; ++i) token[i] = digest[19 - i];
  return Hex(token, 8);
}

TAssemblyIdentity ReadAssemblyIdentity(const uint8_t* data, size_t size, const std::string& origin) {
  TSpan file(data, size, &origin);
  // 0x40 bytes are the least that hold the 4-byte PE offset at 0x3C. The value compared is "MZ"
  // read as a little-endian number.
  if (file.Size() < 0x40 || file.U16(0, "the DOS header") != 0x5A4D) file.Fail("no DOS header");
  uint64_t pe = file.U32(0x3C, "the PE header's offset");
  if (file.U32(pe, "the PE signature") != 0x00004550) file.Fail("no PE signature");
  uint64_t coff = pe + 4;
  uint16_t sectionCount = file.U16(coff + 2, "the COFF header");
  uint16_t optionalSize = file.U16(coff + 16, "the COFF header");
  uint64_t opt = coff + 20;
  file.Need(opt, optionalSize, "the optional header");
  uint16_t magic = file.U16(opt, "the optional header");
  uint64_t countAt, dirsAt;
  // PE32 and PE32+ differ in the width of some fields, which puts the directory count and the
  // directories 16 bytes further on in PE32+.
  if (magic == 0x10B) countAt = 92, dirsAt = 96;
  else if (magic == 0x20B) countAt = 108, dirsAt = 112;
  else file.Fail("an unknown optional header");
  // Must come before the subtraction below, which is unsigned and would wrap to a huge number for
  // a short header.
  if (optionalSize < dirsAt) file.Fail("the optional header is too short");
  uint32_t dirCount = file.U32(opt + countAt, "the optional header");
  // The CLI header is directory 14, so at least 15 must be both declared and present. A PE32
  // header of 224 bytes has room for (224 - 96) / 8 = 16.
  if (dirCount <= 14 || (optionalSize - dirsAt) / 8 <= 14) file.Fail("no CLI header (not a .NET image)");
  uint32_t cliRva = file.U32(opt + dirsAt + 14 * 8, "the CLI directory");
  uint32_t cliSize = file.U32(opt + dirsAt + 14 * 8 + 4, "the CLI directory");
  // The metadata's address and size occupy bytes 8 to 15 of the CLI header, hence the minimum of
  // 16.
  if (cliRva == 0 || cliSize < 16) file.Fail("no CLI header (not a .NET image)");

  std::vector<TSection> sections;
  // Sections follow the optional header at its declared size, not at the size its kind would
  // suggest.
  uint64_t sectionTable = opt + optionalSize;
  for (uint16_t i = 0; i < sectionCount; ++i) {
    uint64_t s = sectionTable + 40ull * i;
    file.Need(s, 40, "the section table");
    // The 40 bytes were checked just above, so these reads cannot fail and need no description.
    sections.push_back({file.U32(s + 12, ""), file.U32(s + 8, ""), file.U32(s + 16, ""), file.U32(s + 20, "")});
  }

  uint64_t cli = RvaToOffset(file, sections, cliRva, 16, "the CLI header");
  uint32_t mdRva = file.U32(cli + 8, "the CLI header");
  uint32_t mdSize = file.U32(cli + 12, "the CLI header");
  // From here on offsets count from the start of the metadata, as the stream headers do.
  TSpan md = file.Sub(RvaToOffset(file, sections, mdRva, mdSize, "the metadata"), mdSize, "the metadata");

  if (md.U32(0, "the metadata root") != 0x424A5342) md.Fail("the metadata has no signature");
  uint32_t versionLength = md.U32(12, "the metadata root");
  TSpan versionBytes = md.Sub(16, versionLength, "the metadata version");
  TAssemblyIdentity id;
  {
    const char* v = reinterpret_cast<const char*>(versionBytes.Data());
    // The version text is padded with zero bytes, so it is cut at the first one, or at the full
    // length when there is none.
    id.RuntimeVersion.assign(v, std::find(v, v + versionLength, '\0'));
  }
  // With a version length of 12 this is 28: two bytes of flags, the stream count at 30, and the
  // first stream header at 32.
  uint64_t at = 16ull + versionLength;
  uint16_t streamCount = md.U16(at + 2, "the metadata root");
  at += 4;
  // Empty spans that still carry the origin, so looking up a name in a missing heap fails with the
  // usual message.
  TSpan tables(nullptr, 0, &origin), strings(nullptr, 0, &origin), blobs(nullptr, 0, &origin);
  bool haveTables = false;
  for (uint16_t i = 0; i < streamCount; ++i) {
    uint32_t offset = md.U32(at, "a stream header");
    uint32_t streamSize = md.U32(at + 4, "a stream header");
    uint64_t nameAt = at + 8;
    std::string name;
    for (;;) {
      uint8_t c = md.U8(nameAt + name.size(), "a stream name");
      if (c == 0) break;
      // Bounds the name, so a missing terminator cannot make the loop collect the rest of the
      // metadata.
      if (name.size() >= 32) md.Fail("a stream name has no end");
      name += static_cast<char>(c);
    }
    // The name and its zero byte are padded to a multiple of 4: "#~" takes 4 bytes, "#Blob" 8 and
    // "#Strings" 12.
    at = nameAt + ((name.size() + 4) & ~uint64_t(3));
    TSpan stream = md.Sub(offset, streamSize, "a metadata stream");
    if (name == "#~" || name == "#-") tables = stream, haveTables = true;
    else if (name == "#Strings") strings = stream;
    else if (name == "#Blob") blobs = stream;
  }
  if (!haveTables) md.Fail("the metadata has no tables");

  TTables t;
  uint8_t heapSizes = tables.U8(6, "the tables header");
  t.StringWidth = heapSizes & 0x01 ? 4 : 2;
  t.GuidWidth = heapSizes & 0x02 ? 4 : 2;
  t.BlobWidth = heapSizes & 0x04 ? 4 : 2;
  uint64_t valid = tables.U64(8, "the tables header");
  uint64_t rowAt = 24;
  // Counts are stored only for the tables present, so rowAt moves only for set bits. All 64 bits
  // are visited, because the rows start after the last count and some coded indexes refer to
  // tables beyond 0x20.
  for (int table = 0; table < 64; ++table)
    if (valid >> table & 1) {
      t.Rows[static_cast<size_t>(table)] = tables.U32(rowAt, "the table row counts");
      rowAt += 4;
    }
  // Uncompressed tables may carry four more bytes before the rows.
  if (heapSizes & 0x40) rowAt += 4;
  if (!(valid >> 0x20 & 1) || t.Rows[0x20] == 0) tables.Fail("no assembly manifest (a module, not an assembly)");
  // Tables after 0x2C are of no kind this reader knows; they lie after the
  // Assembly table and are not stepped over.
  uint64_t row = rowAt;
  // Adds up the bytes of the tables in front of the Assembly table. Checking after each one stops
  // at the first table that cannot fit.
  for (int table = 0; table < 0x20; ++table) {
    if (!(valid >> table & 1)) continue;
    row += t.RowSize(table) * t.Rows[static_cast<size_t>(table)];
    if (row > tables.Size()) tables.Fail("the tables are larger than their stream");
  }
  // Covers the whole row at once, which is why the reads below pass an empty description.
  tables.Need(row, t.RowSize(0x20), "the assembly row");
  id.HashAlgId = tables.U32(row, "");
  id.Major = tables.U16(row + 4, "");
  id.Minor = tables.U16(row + 6, "");
  id.Build = tables.U16(row + 8, "");
  id.Revision = tables.U16(row + 10, "");
  id.Flags = tables.U32(row + 12, "");
  // The fixed columns take 4 + 4*2 + 4 = 16 bytes. The key, name and culture indexes follow in
  // that order, at offsets that depend on the heap widths.
  uint64_t col = row + 16;
  uint32_t keyIndex = tables.Index(col, t.BlobWidth, "");
  col += t.BlobWidth;
  uint32_t nameIndex = tables.Index(col, t.StringWidth, "");
  col += t.StringWidth;
  uint32_t cultureIndex = tables.Index(col, t.StringWidth, "");

  id.Name = HeapString(strings, nameIndex);
  if (id.Name.empty()) strings.Fail("the assembly has no name");
  // Index 0 means no culture is recorded. That and a literal "neutral" both end up as an empty
  // string, so callers have one form to compare.
  id.Culture = cultureIndex ? HeapString(strings, cultureIndex) : std::string();
  if (rtl::SameText(id.Culture, "neutral")) id.Culture.clear();
  if (keyIndex) id.PublicKey = HeapBlob(blobs, keyIndex);
  // A key with the flag set is hashed. Without the flag, 8 bytes are written out as they are, and
  // a blob of another length is still hashed as a key.
  if (!id.PublicKey.empty()) {
    // Without the full-key flag the blob holds the token itself.
    if (id.Flags & afPublicKey) id.PublicKeyToken = PublicKeyToken(id.PublicKey);
    else if (id.PublicKey.size() == 8) id.PublicKeyToken = Hex(id.PublicKey.data(), 8);
    else id.PublicKeyToken = PublicKeyToken(id.PublicKey);
  }
  return id;
}

TAssemblyIdentity ReadAssemblyIdentity(const std::string& fileName) {
  namespace fs = std::filesystem;
  // Only regular files: a FIFO or a device would block or never end.
  std::error_code ec;
  // With an error code the test answers false for a missing path instead of throwing, so the
  // caller gets the same exception type as for other unreadable files.
  if (!fs::is_regular_file(fileName, ec)) throw EAssemblyFormatError("Cannot open assembly " + fileName);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EAssemblyFormatError("Cannot open assembly " + fileName);
  std::vector<uint8_t> bytes(static_cast<size_t>(fs::file_size(fileName, ec)));
  if (ec || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw EAssemblyFormatError("Cannot read assembly " + fileName);
  return ReadAssemblyIdentity(bytes.data(), bytes.size(), fileName);
}

// On failure identity keeps its earlier value, because the assignment happens only after a
// complete read. Exceptions of other types still reach the caller.
bool TryReadAssemblyIdentity(const std::string& fileName, TAssemblyIdentity& identity) {
  try {
    identity = ReadAssemblyIdentity(fileName);
    return true;
  } catch (const EAssemblyFormatError&) {
    return false;
  }
}

}  // namespace dotnet
