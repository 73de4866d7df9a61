// Data packets: what a provider hands a client dataset and what client data
// files hold (field list, parameters, records). Two encodings, a binary one
// and an XML one; DataPacketFormats.md beside this file describes both.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/db/DB.h"

namespace db {

// The formats SaveToFile writes.
enum TDataPacketFormat { dfBinary = 0, dfXML = 1, dfXMLUTF8 = 2 };

// What a record in a delta packet says happened to it.
enum TRowState : uint8_t { rsUnchanged = 0, rsOriginal = 1, rsModified = 2, rsInserted = 3, rsDeleted = 4 };

struct TDataPacketContents {
  std::vector<TFieldDef> Fields;
  std::vector<TParam> Params;
  std::vector<TRecordData> Rows;
  // One per row; empty means every row is unchanged.
  std::vector<TRowState> RowStates;
};

// A packet that cannot be read; the message says what is wrong with it.
RTL_DECLARE_EXCEPTION(EDataPacketError, EDatabaseError);

// The binary encoding, which is what a dataset's Data holds.
std::string EncodePacket(const TDataPacketContents& contents);
// The XML encoding: dfXML writes windows-1252 (characters outside it as
// character references), dfXMLUTF8 writes UTF-8.
std::string EncodeXMLPacket(const TDataPacketContents& contents, bool utf8);
std::string EncodePacketAs(const TDataPacketContents& contents, TDataPacketFormat format);
// Reads either encoding, told apart by their first bytes. Nested dataset
// values come back in the binary encoding.
TDataPacketContents DecodePacket(std::string_view bytes);

inline constexpr uint16_t DataPacketVersion = 1;

}  // namespace db
