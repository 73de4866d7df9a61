/*
 * Keeps two process-wide tables, one of format names and one of memory blocks, each behind its own
 * mutex, and builds the clipboard on top of them. Text is converted to UTF-16, copied into a new
 * block and handed over by handle; reading locks the block, copies the units out and converts them
 * back. The clipboard stores handles, not pointers, and frees a block when its entry is replaced
 * or cleared.
 */
#include "platform/vcl/Clipbrd.h"
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include "platform/rtl/SysUtils.h"

namespace vcl {

namespace {

struct TFormatTable {
  std::mutex Lock;
  // Names are only ever appended, so a number once given out keeps its meaning.
  std::vector<std::string> Names;  // format $C000 + i
};

TFormatTable& Formats() {
  static TFormatTable table;
  return table;
}

constexpr TClipFormat FirstRegisteredFormat = 0xC000;

struct TBlock {
  std::unique_ptr<uint8_t[]> Data;
  size_t Size = 0;
  int Locks = 0;
};

struct TMemoryTable {
  std::mutex Lock;
  std::map<HGLOBAL, TBlock> Blocks;
  HGLOBAL Next = 1;
  // Allocations still to be refused; GlobalAlloc counts this down to 0.
  int Failures = 0;
};

TMemoryTable& Memory() {
  static TMemoryTable table;
  return table;
}

}  // namespace

TClipFormat RegisterClipboardFormat(const std::string& name) {
  if (name.empty()) return 0;
  TFormatTable& t = Formats();
  std::lock_guard<std::mutex> guard(t.Lock);
  for (size_t i = 0; i < t.Names.size(); ++i)
    if (rtl::SameText(t.Names[i], name)) return TClipFormat(FirstRegisteredFormat + i);
  // The last number given out is $FFFE (index $3FFE). The search comes first, so known names still
  // resolve when the table is full.
  if (t.Names.size() >= 0x3FFF) return 0;
  t.Names.push_back(name);
  return TClipFormat(FirstRegisteredFormat + t.Names.size() - 1);
}

std::string GetClipboardFormatName(TClipFormat format) {
  TFormatTable& t = Formats();
  std::lock_guard<std::mutex> guard(t.Lock);
  if (format < FirstRegisteredFormat) return {};
  size_t i = format - FirstRegisteredFormat;
  return i < t.Names.size() ? t.Names[i] : std::string();
}

HGLOBAL GlobalAlloc(unsigned flags, size_t bytes) {
  TMemoryTable& m = Memory();
  std::lock_guard<std::mutex> guard(m.Lock);
  if (m.Failures > 0) {
    --m.Failures;
    return 0;
  }
  TBlock block;
  block.Size = bytes;
  // nothrow turns a failed allocation into handle 0. A request for 0 bytes still gets one byte, so
  // the pointer from GlobalLock is not null, while Size stays 0.
  block.Data.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
  if (!block.Data) return 0;
  if (flags & GMEM_ZEROINIT) std::memset(block.Data.get(), 0, bytes);
  HGLOBAL h = m.Next++;
  // Handle 0 means none, so the counter skips it when it wraps after $FFFFFFFF.
  if (m.Next == 0) m.Next = 1;
  m.Blocks.emplace(h, std::move(block));
  return h;
}

void* GlobalLock(HGLOBAL handle) {
  TMemoryTable& m = Memory();
  std::lock_guard<std::mutex> guard(m.Lock);
  auto it = m.Blocks.find(handle);
  if (it == m.Blocks.end()) return nullptr;
  ++it->second.Locks;
  return it->second.Data.get();
}

bool GlobalUnlock(HGLOBAL handle) {
  TMemoryTable& m = Memory();
  std::lock_guard<std::mutex> guard(m.Lock);
  auto it = m.Blocks.find(handle);
  if (it == m.Blocks.end() || it->second.Locks == 0) return false;
  // True while locks remain: after two locks, the first unlock gives true and the second false.
  // False is therefore also the normal answer to the last unlock.
  return --it->second.Locks > 0;
}

size_t GlobalSize(HGLOBAL handle) {
  TMemoryTable& m = Memory();
  std::lock_guard<std::mutex> guard(m.Lock);
  auto it = m.Blocks.find(handle);
  return it == m.Blocks.end() ? 0 : it->second.Size;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  TMemoryTable& m = Memory();
  std::lock_guard<std::mutex> guard(m.Lock);
  return m.Blocks.erase(handle) ? 0 : handle;
}

size_t GlobalBlockCount() {
  TMemoryTable& m = Memory();
  std::lock_guard<std::mutex> guard(m.Lock);
  return m.Blocks.size();
}

void FailGlobalAllocs(int count) {
  TMemoryTable& m = Memory();
  std::lock_guard<std::mutex> guard(m.Lock);
  m.Failures = count;
}

void ReleaseStgMedium(TStgMedium& medium) {
  // A medium with a release object keeps its block here; only the fields are reset.
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal && !medium.pUnkForRelease) GlobalFree(medium.hGlobal);
  medium = TStgMedium();
}

HGLOBAL GlobalAllocWideText(const std::string& text) {
  std::u16string wide = rtl::Utf8ToUtf16(text);
  // "abc" takes 2 * 3 + 2 = 8 bytes; c_str() ends in a NUL, so copying that many bytes includes
  // it.
  size_t bytes = 2 * wide.size() + 2;
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, bytes);
  if (!h) return 0;
  void* p = GlobalLock(h);
  std::memcpy(p, wide.c_str(), bytes);
  GlobalUnlock(h);
  return h;
}

std::string GlobalWideText(HGLOBAL handle) {
  const void* p = GlobalLock(handle);
  if (!p) return {};
  // Rounds down, so an odd last byte is ignored: 7 bytes give 3 units.
  size_t units = GlobalSize(handle) / 2;
  std::u16string wide(units, u'\0');
  std::memcpy(wide.data(), p, units * 2);
  GlobalUnlock(handle);
  size_t nul = wide.find(u'\0');
  if (nul != std::u16string::npos) wide.resize(nul);
  return rtl::Utf16ToUtf8(wide);
}

TClipboard::~TClipboard() { Clear(); }

void TClipboard::Clear() {
  for (const TEntry& e : FEntries) GlobalFree(e.Data);
  FEntries.clear();
}

void TClipboard::SetAsHandle(TClipFormat format, HGLOBAL data) {
  for (TEntry& e : FEntries)
    if (e.Format == format) {
      // Setting the same handle again must not free it, or the entry would be left with a dead
      // block.
      if (e.Data != data) GlobalFree(e.Data);
      e.Data = data;
      return;
    }
  FEntries.push_back({format, data});
}

HGLOBAL TClipboard::GetAsHandle(TClipFormat format) const {
  for (const TEntry& e : FEntries)
    if (e.Format == format) return e.Data;
  return 0;
}

std::vector<TClipFormat> TClipboard::Formats() const {
  std::vector<TClipFormat> r;
  for (const TEntry& e : FEntries) r.push_back(e.Format);
  return r;
}

void TClipboard::SetWideText(TClipFormat format, const std::string& text) {
  HGLOBAL h = GlobalAllocWideText(text);
  // Thrown before the entry is touched, so the format's former data stays in place.
  if (!h) throw rtl::Exception("Out of memory while setting clipboard data");
  SetAsHandle(format, h);
}

// A format not held gives handle 0, which is never a live block, so the result is empty text.
std::string TClipboard::GetWideText(TClipFormat format) const { return GlobalWideText(GetAsHandle(format)); }

TClipboard& Clipboard() {
  Memory();  // made first, so it outlives the clipboard's blocks at exit
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace vcl
