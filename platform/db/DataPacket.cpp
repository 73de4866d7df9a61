/*
 * Turns the contents of a dataset (field definitions, parameters, rows and row states) into a
 * packet of bytes and back, either as checksummed binary or as XML. EncodePacketAs picks the form;
 * DecodeAny recognises it from the leading bytes and hands over to DecodeBinary or ReadXMLPacket.
 * A dataset-typed value is itself an encoded packet, so the readers and the XML writer recurse,
 * and the readers pass a depth along to stop runaway nesting. Input that breaks the format ends in
 * Bad, which throws EDataPacketError.
 */
#include "platform/db/DataPacket.h"
#include <array>
#include <cstring>
#include "platform/xml/XMLDoc.h"

namespace db {

namespace {

// Eight bytes with no terminating zero, so it is compared and written by sizeof and must not be
// used as a C string.
constexpr char kMagic[8] = {'C', 'D', 'S', 'P', 'A', 'C', 'K', '\x1a'};
constexpr const char* kXMLRoot = "clientdata";
// Nested packets deeper than this are refused rather than followed.
constexpr int kMaxNesting = 32;

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // One step per bit of the reflected CRC-32. For i = 128 seven shifts bring c to 1, and the
      // eighth step makes it 0xEDB88320, which is entry 128.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones and inverting at the end belongs to the standard checksum; empty input
  // gives 0.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

[[noreturn]] void Bad(const std::string& why) { throw EDataPacketError(why); }

// ---- binary -----------------------------------------------------------------

class TWriter {
public:
  void U8(uint8_t v) { FOut.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I64(int64_t v) { Le(static_cast<uint64_t>(v), 8); }
  void Str(std::string_view s) {
    // The length goes first, in four bytes: the text ID becomes 02 00 00 00 49 44, which
    // TReader::Str reads back.
    U32(static_cast<uint32_t>(s.size()));
    FOut.append(s);
  }
  void Raw(std::string_view s) { FOut.append(s); }
  std::string& Out() { return FOut; }

private:
  void Le(uint64_t v, int n) {
    // The lowest byte goes first whatever the machine's own order, so 258 in two bytes is 02 01.
    for (int i = 0; i < n; ++i) FOut.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  std::string FOut;
};

// Reads from a view without copying, so the packet must outlive the reader. Each read goes through
// Take, which refuses to pass the end.
class TReader {
public:
  explicit TReader(std::string_view in) : FIn(in) {}
  uint8_t U8() { return static_cast<uint8_t>(Take(1)[0]); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  int64_t I64() { return static_cast<int64_t>(Le(8)); }
  std::string Str() {
    uint32_t n = U32();
    return std::string(Take(n));
  }
  // A count of items each at least `minSize` bytes long, checked against what is left.
  uint32_t Count(size_t minSize) {
    uint32_t n = U32();
    // Dividing what is left avoids a product that could overflow. With 35 bytes left and items of
    // 10, a count of 4 is refused before a loop starts on it.
    if (minSize && n > Left() / minSize) Bad("the data is truncated or damaged");
    return n;
  }
  size_t Left() const { return FIn.size() - FPos; }

private:
  std::string_view Take(size_t n) {
    if (n > Left()) Bad("the data is truncated");
    std::string_view r = FIn.substr(FPos, n);
    FPos += n;
    return r;
  }
  uint64_t Le(int n) {
    std::string_view b = Take(static_cast<size_t>(n));
    uint64_t v = 0;
    // Starts at the last byte, which is the highest: 02 01 gives 1, then 256 + 2 = 258. The cast
    // keeps bytes above 0x7F from spreading their sign bit.
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<size_t>(i)]);
    return v;
  }
  std::string_view FIn;
  size_t FPos = 0;
};

// A presence byte comes first, so null and an empty string stay apart. A value that is not null
// must hold the alternative its type calls for, or std::get throws std::bad_variant_access.
void WriteValue(TWriter& w, TFieldType type, const TFieldValue& v) {
  if (IsNullValue(v)) {
    w.U8(0);
    return;
  }
  w.U8(1);
  switch (type) {
    case ftInteger: w.I64(std::get<int64_t>(v)); break;
    case ftFloat: {
      double d = std::get<double>(v);
      uint64_t bits;
      // Copying the bits keeps the double exact; converting it to an integer would drop the
      // fraction.
      std::memcpy(&bits, &d, sizeof bits);
      w.I64(static_cast<int64_t>(bits));
      break;
    }
    case ftBoolean: w.U8(std::get<bool>(v) ? 1 : 0); break;
    default: w.Str(std::get<std::string>(v)); break;
  }
}

TDataPacketContents DecodeAny(std::string_view bytes, int depth);

TFieldValue ReadValue(TReader& r, TFieldType type, int depth) {
  uint8_t present = r.U8();
  if (present == 0) return {};
  if (present != 1) Bad("the data is damaged");
  switch (type) {
    case ftInteger: return r.I64();
    case ftFloat: {
      uint64_t bits = static_cast<uint64_t>(r.I64());
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    case ftBoolean: {
      uint8_t b = r.U8();
      if (b > 1) Bad("the data is damaged");
      return b == 1;
    }
    case ftDataSet: {
      // The nested packet is returned still encoded, in whichever form it came; its decoded
      // contents serve only as a check.
      std::string nested = r.Str();
      if (depth >= kMaxNesting) Bad("nested datasets go too deep");
      DecodeAny(nested, depth + 1);  // refuses a damaged nested packet now, not when it is opened
      return nested;
    }
    default: return r.Str();
  }
}

// Must hold before a byte is cast to TFieldType, since that type decides how the bytes after it
// are parsed.
bool KnownType(uint8_t t) { return t >= ftString && t <= ftDataSet; }

TDataPacketContents DecodeBinary(std::string_view bytes, int depth) {
  if (bytes.size() < sizeof kMagic + 2 + 2 + 4) Bad("the data is truncated");
  // Read by hand ahead of the checksum, so that a packet of another format version is reported as
  // such and not as damaged.
  uint16_t version = static_cast<uint16_t>(static_cast<unsigned char>(bytes[8]) |
                                           (static_cast<unsigned char>(bytes[9]) << 8));
  if (version != DataPacketVersion)
    Bad("the data is in version " + std::to_string(version) + " of the format, which this program does not read");
  std::string_view body = bytes.substr(0, bytes.size() - 4);
  TReader tail(bytes.substr(bytes.size() - 4));
  if (tail.U32() != Crc32(body)) Bad("the data is damaged or truncated (its checksum does not match)");
  TReader r(body.substr(sizeof kMagic + 2));
  TDataPacketContents c;
  r.U16();  // flags, none defined yet
  // A field takes at least 4 bytes of name length, 1 of type, 4 of size and 1 for Required.
  uint32_t nf = r.Count(10);
  for (uint32_t i = 0; i < nf; ++i) {
    TFieldDef d;
    d.Name = r.Str();
    uint8_t t = r.U8();
    if (!KnownType(t)) Bad("field '" + d.Name + "' has an unknown type");
    d.DataType = static_cast<TFieldType>(t);
    d.Size = static_cast<int>(r.U32());
    d.Required = (r.U8() & 1) != 0;
    c.Fields.push_back(std::move(d));
  }
  // A parameter takes at least 4 bytes of name length, 1 of type and 1 of presence.
  uint32_t np = r.Count(6);
  for (uint32_t i = 0; i < np; ++i) {
    TParam p;
    p.Name = r.Str();
    uint8_t t = r.U8();
    if (!KnownType(t)) Bad("parameter '" + p.Name + "' has an unknown type");
    p.DataType = static_cast<TFieldType>(t);
    p.Value = ReadValue(r, p.DataType, depth + 1);
    c.Params.push_back(std::move(p));
  }
  // A row takes a state byte and at least a presence byte per field, so with 3 fields it needs 4
  // bytes or more.
  uint32_t nr = r.Count(1 + nf);
  bool anyState = false;
  for (uint32_t i = 0; i < nr; ++i) {
    uint8_t state = r.U8();
    if (state > rsDeleted) Bad("the data is damaged");
    anyState |= state != rsUnchanged;
    c.RowStates.push_back(static_cast<TRowState>(state));
    TRecordData row;
    row.reserve(nf);
    // Values carry no type of their own; the field definitions read earlier tell how to parse
    // them.
    for (const TFieldDef& d : c.Fields) row.push_back(ReadValue(r, d.DataType, depth + 1));
    c.Rows.push_back(std::move(row));
  }
  if (r.Left() != 0) Bad("the data is damaged (bytes after the records)");
  // When all rows are unchanged the list is left empty, which the encoders take as rsUnchanged for
  // every row.
  if (!anyState) c.RowStates.clear();
  return c;
}

// ---- XML --------------------------------------------------------------------

const char* RowStateName(TRowState s) {
  switch (s) {
    case rsOriginal: return "original";
    case rsModified: return "modified";
    case rsInserted: return "inserted";
    case rsDeleted: return "deleted";
    default: return "unchanged";
  }
}

// Escapes for element text and attribute values; in windows-1252 output a
// character the code page lacks becomes a character reference.
void AppendEscaped(std::string& out, std::string_view s, bool utf8) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        // Line breaks and tabs go out as character references because an XML parser would
        // otherwise normalise them: a carriage return becomes a line feed, and in attributes all
        // three become blanks.
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        case '\t': out += "&#9;"; break;
        default:
          if (c < 0x20) Bad("text holds a control character that XML cannot carry");
          out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // The lead byte gives the length: 0xE2, which starts the euro sign, is at least 0xE0 and below
    // 0xF0, so 3 bytes.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    std::string_view ch = s.substr(i, len);
    i += len;
    if (utf8) {
      out += ch;
      continue;
    }
    std::string ansi = rtl::Utf8ToAnsi(ch);
    // ASCII has been dealt with above, so a lone question mark here can only stand for a character
    // the code page lacks.
    if (ansi.size() == 1 && ansi != "?") {
      out += ansi;
    } else {
      std::u16string u = rtl::Utf8ToUtf16(ch);
      // Two UTF-16 units are joined first: U+1F600 is D83D DE00, so 0x10000 + (0x3D << 10) + 0x200
      // = 128512.
      uint32_t cp = u.size() == 2 ? 0x10000u + ((u[0] - 0xD800u) << 10) + (u[1] - 0xDC00u) : u[0];
      out += "&#" + std::to_string(cp) + ";";
    }
  }
}

void WriteXMLPacket(std::string& out, const TDataPacketContents& c, bool utf8, const std::string& indent);

void WriteXMLValue(std::string& out, TFieldType type, const TFieldValue& v, bool utf8, const std::string& indent) {
  if (IsNullValue(v)) {
    out += "<v null=\"true\"/>";
  } else if (type == ftDataSet) {
    out += "<v>\n";
    // The stored packet may be binary, so it is decoded and written out again as XML in the
    // encoding of the outer document.
    WriteXMLPacket(out, DecodePacket(std::get<std::string>(v)), utf8, indent + "  ");
    out += indent + "</v>";
  } else {
    out += "<v>";
    std::string text = type == ftBoolean ? (std::get<bool>(v) ? "true" : "false") : ValueToText(v);
    AppendEscaped(out, text, utf8);
    out += "</v>";
  }
}

void WriteXMLPacket(std::string& out, const TDataPacketContents& c, bool utf8, const std::string& indent) {
  auto attr = [&](const char* name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value, utf8);
    out += '"';
  };
  out += indent + "<" + kXMLRoot;
  attr("version", std::to_string(DataPacketVersion));
  out += ">\n" + indent + "  <fields>\n";
  for (const TFieldDef& d : c.Fields) {
    out += indent + "    <field";
    attr("name", d.Name);
    attr("type", rtl::LowerCase(FieldTypeName(d.DataType)));
    if (d.Size) attr("size", std::to_string(d.Size));
    if (d.Required) attr("required", "true");
    out += "/>\n";
  }
  out += indent + "  </fields>\n" + indent + "  <params>\n";
  for (const TParam& p : c.Params) {
    out += indent + "    <param";
    attr("name", p.Name);
    attr("type", rtl::LowerCase(FieldTypeName(p.DataType)));
    out += ">";
    WriteXMLValue(out, p.DataType, p.Value, utf8, indent + "    ");
    out += "</param>\n";
  }
  out += indent + "  </params>\n" + indent + "  <rows>\n";
  for (size_t i = 0; i < c.Rows.size(); ++i) {
    out += indent + "    <row";
    if (i < c.RowStates.size() && c.RowStates[i] != rsUnchanged) attr("state", RowStateName(c.RowStates[i]));
    out += ">";
    // Goes by the fields and not by the row, so a short row is filled up with nulls; ReadXMLPacket
    // insists on one value per field.
    for (size_t k = 0; k < c.Fields.size(); ++k)
      WriteXMLValue(out, c.Fields[k].DataType, k < c.Rows[i].size() ? c.Rows[i][k] : TFieldValue(), utf8,
                    indent + "    ");
    out += "</row>\n";
  }
  out += indent + "  </rows>\n" + indent + "</" + kXMLRoot + ">\n";
}

TFieldType XMLType(const xml::TXMLNode& n, const std::string& what) {
  TFieldType t = FieldTypeFromName(n.GetAttribute("type"));
  if (t == ftUnknown) Bad(what + " has an unknown type '" + n.GetAttribute("type") + "'");
  return t;
}

TDataPacketContents ReadXMLPacket(const xml::TXMLNode& root, int depth);

TFieldValue ReadXMLValue(const xml::TXMLNode& v, TFieldType type, int depth) {
  if (v.LocalName() != "v") Bad("<v> expected, found <" + v.LocalName() + ">");
  if (v.GetAttribute("null") == "true") return {};
  if (type == ftDataSet) {
    xml::TXMLNode* nested = v.FindChildElement(kXMLRoot);
    if (!nested) Bad("a nested dataset value has no <clientdata>");
    if (depth >= kMaxNesting) Bad("nested datasets go too deep");
    // Kept as a binary packet even though it came as XML, so the value holds encoded bytes like
    // one read from binary.
    return EncodePacket(ReadXMLPacket(*nested, depth + 1));
  }
  try {
    return ValueFromText(type, v.Text());
  } catch (const rtl::EConvertError& e) {
    Bad("line " + std::to_string(v.Line()) + ": " + e.Message);
  }
}

TDataPacketContents ReadXMLPacket(const xml::TXMLNode& root, int depth) {
  if (root.LocalName() != kXMLRoot || !root.NamespaceURI().empty()) Bad("it is not client data");
  std::string version = root.GetAttribute("version");
  if (version != std::to_string(DataPacketVersion))
    Bad("the data is in version " + (version.empty() ? std::string("(none)") : version) +
        " of the format, which this program does not read");
  TDataPacketContents c;
  xml::TXMLNode* fields = root.FindChildElement("fields");
  xml::TXMLNode* rows = root.FindChildElement("rows");
  if (!fields || !rows) Bad("the data has no <fields> or no <rows>");
  for (xml::TXMLNode* f : fields->ChildElementsNamed("field")) {
    TFieldDef d;
    d.Name = f->GetAttribute("name");
    if (d.Name.empty()) Bad("a field has no name");
    d.DataType = XMLType(*f, "field '" + d.Name + "'");
    // A missing size leaves the default of TFieldDef, but a size that is present must be a number.
    if (f->HasAttribute("size") && !rtl::TryStrToInt(f->GetAttribute("size"), d.Size))
      Bad("field '" + d.Name + "' has a bad size");
    d.Required = f->GetAttribute("required") == "true";
    c.Fields.push_back(std::move(d));
  }
  if (xml::TXMLNode* params = root.FindChildElement("params")) {
    for (xml::TXMLNode* p : params->ChildElementsNamed("param")) {
      TParam prm;
      prm.Name = p->GetAttribute("name");
      prm.DataType = XMLType(*p, "parameter '" + prm.Name + "'");
      xml::TXMLNode* v = p->FirstChildElement();
      if (!v) Bad("parameter '" + prm.Name + "' has no value");
      prm.Value = ReadXMLValue(*v, prm.DataType, depth);
      c.Params.push_back(std::move(prm));
    }
  }
  bool anyState = false;
  for (xml::TXMLNode* row : rows->ChildElementsNamed("row")) {
    std::string s = row->GetAttribute("state");
    TRowState state = rsUnchanged;
    if (!s.empty()) {
      bool known = false;
      // Relies on the row states being consecutive from rsUnchanged to rsDeleted, and on
      // RowStateName, so that reading and writing share one spelling.
      for (uint8_t k = rsUnchanged; k <= rsDeleted; ++k)
        if (s == RowStateName(static_cast<TRowState>(k))) state = static_cast<TRowState>(k), known = true;
      if (!known) Bad("a row has an unknown state '" + s + "'");
    }
    anyState |= state != rsUnchanged;
    TRecordData r;
    for (xml::TXMLNode* v = row->FirstChildElement(); v; v = v->NextSiblingElement()) {
      // Must come before the value is read, because r.size() then serves as the index into the
      // fields.
      if (r.size() == c.Fields.size()) Bad("line " + std::to_string(row->Line()) + ": a row has too many values");
      r.push_back(ReadXMLValue(*v, c.Fields[r.size()].DataType, depth));
    }
    if (r.size() != c.Fields.size()) Bad("line " + std::to_string(row->Line()) + ": a row has too few values");
    c.Rows.push_back(std::move(r));
    c.RowStates.push_back(state);
  }
  if (!anyState) c.RowStates.clear();
  return c;
}

}  // namespace

// DecodeBinary reads the parts in exactly this order, so the two have to change together.
std::string EncodePacket(const TDataPacketContents& c) {
  TWriter w;
  w.Raw(std::string_view(kMagic, sizeof kMagic));
  w.U16(DataPacketVersion);
  w.U16(0);
  w.U32(static_cast<uint32_t>(c.Fields.size()));
  for (const TFieldDef& d : c.Fields) {
    w.Str(d.Name);
    w.U8(static_cast<uint8_t>(d.DataType));
    w.U32(static_cast<uint32_t>(d.Size));
    w.U8(d.Required ? 1 : 0);
  }
  w.U32(static_cast<uint32_t>(c.Params.size()));
  for (const TParam& p : c.Params) {
    w.Str(p.Name);
    w.U8(static_cast<uint8_t>(p.DataType));
    WriteValue(w, p.DataType, p.Value);
  }
  w.U32(static_cast<uint32_t>(c.Rows.size()));
  for (size_t i = 0; i < c.Rows.size(); ++i) {
    // A row without a state counts as unchanged, and a missing value is written as null.
    w.U8(i < c.RowStates.size() ? c.RowStates[i] : rsUnchanged);
    for (size_t k = 0; k < c.Fields.size(); ++k)
      WriteValue(w, c.Fields[k].DataType, k < c.Rows[i].size() ? c.Rows[i][k] : TFieldValue());
  }
  // The checksum covers everything written so far, from the magic on, and is computed before U32
  // appends to the buffer. It has to come last, since DecodeBinary takes the final 4 bytes for it.
  w.U32(Crc32(w.Out()));
  // Out returns a reference, so without the move the whole buffer would be copied.
  return std::move(w.Out());
}

std::string EncodeXMLPacket(const TDataPacketContents& c, bool utf8) {
  // The declared encoding has to match utf8, which decides what AppendEscaped writes.
  std::string out = utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         : "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";
  WriteXMLPacket(out, c, utf8, "");
  return out;
}

std::string EncodePacketAs(const TDataPacketContents& c, TDataPacketFormat format) {
  switch (format) {
    case dfXML: return EncodeXMLPacket(c, false);
    case dfXMLUTF8: return EncodeXMLPacket(c, true);
    default: return EncodePacket(c);
  }
}

namespace {
TDataPacketContents DecodeAny(std::string_view bytes, int depth) {
  if (bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0)
    return DecodeBinary(bytes, depth);
  // start only helps to find the first character after a byte order mark and blanks; the parser
  // still gets the input from its beginning.
  size_t start = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' ||
                                  bytes[start] == '\n'))
    ++start;
  if (start >= bytes.size() || bytes[start] != '<') Bad("it is not client data");
  xml::PXMLDocument doc;
  try {
    xml::TXMLParseOptions opts;
    opts.KeepBlankText = false;
    doc = xml::LoadXMLData(bytes, "client data", opts);
  } catch (const rtl::Exception& e) {
    // Raised again as a packet error, so callers of DecodePacket can treat unreadable XML like a
    // damaged binary packet.
    Bad("the XML cannot be read: " + e.Message);
  }
  return ReadXMLPacket(*doc->DocumentElement(), depth);
}
}  // namespace

TDataPacketContents DecodePacket(std::string_view bytes) { return DecodeAny(bytes, 0); }

}  // namespace db
