// The system's clipboard and data-transfer layer: registered clipboard
// formats, movable global memory blocks, the transfer structures a data
// source fills, and the clipboard that holds one block per format.
//
// Memory blocks are reached through handles that are ids in a table, never
// addresses, so a handle that crosses a 32-bit boundary stays exact, and a
// stale or made-up handle is refused instead of touching memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"

namespace vcl {

using TClipFormat = uint16_t;

// Formats registered by name get numbers from $C000 up; the same name
// (without regard to case) always gets the same number. 0 for an empty name.
TClipFormat RegisterClipboardFormat(const std::string& name);
// The name of a registered format; empty for another number.
std::string GetClipboardFormatName(TClipFormat format);

// ---- global memory

using HGLOBAL = uint32_t;  // 0: none
inline constexpr unsigned GMEM_FIXED = 0x0000;
inline constexpr unsigned GMEM_MOVEABLE = 0x0002;
inline constexpr unsigned GMEM_ZEROINIT = 0x0040;
inline constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// 0 when the block cannot be had (see FailGlobalAllocs).
HGLOBAL GlobalAlloc(unsigned flags, size_t bytes);
// The block's memory; nullptr for a handle that is no live block. Locks nest.
void* GlobalLock(HGLOBAL handle);
bool GlobalUnlock(HGLOBAL handle);
// 0 for a handle that is no live block.
size_t GlobalSize(HGLOBAL handle);
// Answers 0 when freed, the handle itself when it was no live block.
HGLOBAL GlobalFree(HGLOBAL handle);
// The live blocks (tests check that none leaks).
size_t GlobalBlockCount();
// The next `count` calls of GlobalAlloc fail (tests of low-memory paths).
void FailGlobalAllocs(int count);

// ---- transfer structures

inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t TYMED_NULL = 0;
inline constexpr uint32_t TYMED_HGLOBAL = 1;

struct TFormatEtc {
  TClipFormat cfFormat = 0;
  void* ptd = nullptr;  // the target device; none here
  uint32_t dwAspect = DVASPECT_CONTENT;
  int32_t lindex = -1;
  uint32_t tymed = TYMED_NULL;
  bool operator==(const TFormatEtc&) const = default;
};

struct TStgMedium {
  uint32_t tymed = TYMED_NULL;
  HGLOBAL hGlobal = 0;
  com::IPtr<com::IInterface> pUnkForRelease;  // who frees the data; none: the receiver does
};

// Frees what the medium holds (the block, unless a release object owns it)
// and empties it.
void ReleaseStgMedium(TStgMedium& medium);

// A fixed block holding the UTF-8 text as UTF-16 with its NUL (2 x units + 2
// bytes); 0 when the block cannot be had.
HGLOBAL GlobalAllocWideText(const std::string& text);
// The UTF-16 text of a block up to its first NUL (or its end), as UTF-8.
std::string GlobalWideText(HGLOBAL handle);

// ---- the clipboard

// One block per format. Setting a format's data takes the block over (the
// clipboard frees it when it is replaced or cleared); the data is reached
// through the clipboard's handle and stays the clipboard's.
class TClipboard {
public:
  TClipboard() = default;
  ~TClipboard();
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  void Clear();
  void SetAsHandle(TClipFormat format, HGLOBAL data);
  // 0 when the clipboard holds nothing of that format.
  HGLOBAL GetAsHandle(TClipFormat format) const;
  bool HasFormat(TClipFormat format) const { return GetAsHandle(format) != 0; }
  // The formats held, in the order they were set.
  std::vector<TClipFormat> Formats() const;
  // Text in a registered format (UTF-16 with a NUL in the block).
  void SetWideText(TClipFormat format, const std::string& text);
  std::string GetWideText(TClipFormat format) const;

private:
  struct TEntry {
    TClipFormat Format;
    HGLOBAL Data;
  };
  std::vector<TEntry> FEntries;
};

// The system's clipboard.
TClipboard& Clipboard();

}  // namespace vcl
