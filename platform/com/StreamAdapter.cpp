/*
 * Carries stream calls across the COM boundary in both directions. In the adapter, the methods
 * that touch the wrapped stream run inside SafeCall, check their arguments first and answer an
 * HRESULT. In TOleStream, calls go to the held IStream, and a failing result is raised through
 * OleCheck. Neither class keeps a position of its own, so any other user of the same underlying
 * stream moves it for both.
 */
#include "platform/com/StreamAdapter.h"
#include <algorithm>
#include <limits>

namespace com {

TStreamAdapter::TStreamAdapter(rtl::TStream* stream, TStreamOwnership ownership)
    : FStream(stream), FOwnership(ownership) {}

TStreamAdapter::~TStreamAdapter() {
  if (FOwnership == soOwned) delete FStream;
}

HRESULT TStreamAdapter::Read(void* buffer, uint32_t count, uint32_t* read) {
  return SafeCall([&] {
    if (!buffer) return STG_E_INVALIDPOINTER;
    // Reaching the end is not an error: a short read still answers S_OK, and only *read tells the
    // caller how much arrived.
    int64_t n = FStream->Read(buffer, count);
    if (read) *read = static_cast<uint32_t>(n);
    return S_OK;
  }, IStream::IID);
}

HRESULT TStreamAdapter::Write(const void* buffer, uint32_t count, uint32_t* written) {
  return SafeCall([&] {
    if (!buffer) return STG_E_INVALIDPOINTER;
    int64_t n = FStream->Write(buffer, count);
    if (written) *written = static_cast<uint32_t>(n);
    // The count is stored before the result is chosen, so a caller that asked for 100 bytes and
    // got 60 written sees 60 together with STG_E_CANTSAVE.
    return n == int64_t(count) ? S_OK : STG_E_CANTSAVE;
  }, IStream::IID);
}

HRESULT TStreamAdapter::Seek(int64_t move, uint32_t origin, uint64_t* newPosition) {
  return SafeCall([&] {
    if (origin > STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
    int64_t pos = FStream->Seek(move, static_cast<int>(origin));
    if (pos < 0) return STG_E_INVALIDFUNCTION;
    if (newPosition) *newPosition = static_cast<uint64_t>(pos);
    return S_OK;
  }, IStream::IID);
}

HRESULT TStreamAdapter::SetSize(uint64_t size) {
  return SafeCall([&] {
    // Checked before the cast: a size of 2^63 or more would turn negative as int64_t.
    if (size > uint64_t(std::numeric_limits<int64_t>::max())) return E_INVALIDARG;
    FStream->SetSize(static_cast<int64_t>(size));
    // The size is read back to find out whether the stream really took it; a stream that stayed at
    // another size gives E_FAIL.
    return FStream->Size() == int64_t(size) ? S_OK : E_FAIL;
  }, IStream::IID);
}

HRESULT TStreamAdapter::CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) {
  return SafeCall([&] {
    if (!dest) return STG_E_INVALIDPOINTER;
    uint64_t totalRead = 0, totalWritten = 0;
    char buf[8192];
    HRESULT hr = S_OK;
    while (totalRead < count) {
      // The minimum is taken in 64 bits and only then narrowed, so a huge count is not truncated.
      // A count of 10000 gives chunks of 8192 and 1808.
      uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(sizeof buf, count - totalRead));
      int64_t got = FStream->Read(buf, want);
      // A source that ends before count stops the copy with S_OK; the totals show the shortfall.
      if (got <= 0) break;
      totalRead += uint64_t(got);
      uint32_t put = 0;
      hr = dest->Write(buf, static_cast<uint32_t>(got), &put);
      // Added before the check so that bytes accepted by a failing Write still count. The source
      // has already moved past the whole chunk by then.
      totalWritten += put;
      if (Failed(hr)) break;
    }
    if (read) *read = totalRead;
    if (written) *written = totalWritten;
    return hr;
  }, IStream::IID);
}

HRESULT TStreamAdapter::Commit(uint32_t) { return S_OK; }
HRESULT TStreamAdapter::Revert() { return STG_E_INVALIDFUNCTION; }
HRESULT TStreamAdapter::LockRegion(uint64_t, uint64_t, uint32_t) { return STG_E_INVALIDFUNCTION; }
HRESULT TStreamAdapter::UnlockRegion(uint64_t, uint64_t, uint32_t) { return STG_E_INVALIDFUNCTION; }

HRESULT TStreamAdapter::Stat(STATSTG* stat, uint32_t) {
  return SafeCall([&] {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->cbSize = static_cast<uint64_t>(FStream->Size());
    return S_OK;
  }, IStream::IID);
}

HRESULT TStreamAdapter::Clone(IStream** stream) {
  if (stream) *stream = nullptr;
  return E_NOTIMPL;
}

int64_t TOleStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<char*>(buffer);
  // IStream moves at most 4 GiB - 1 per call.
  while (count > 0) {
    // For 5 GiB the first pass asks for 4294967295 bytes and the second for the remaining
    // 1073741825.
    uint32_t want = static_cast<uint32_t>(std::min<int64_t>(count, std::numeric_limits<uint32_t>::max()));
    uint32_t got = 0;
    OleCheck(FStream->Read(p + total, want, &got));
    total += got;
    count -= got;
    // A short read means the source has no more for now, so the loop returns what it has instead
    // of asking again.
    if (got < want) break;
  }
  return total;
}

int64_t TOleStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    uint32_t want = static_cast<uint32_t>(std::min<int64_t>(count, std::numeric_limits<uint32_t>::max()));
    uint32_t put = 0;
    OleCheck(FStream->Write(p + total, want, &put));
    total += put;
    count -= put;
    // A short write with a successful result is returned as a smaller total. Over a TStreamAdapter
    // it raises instead, because that side answers STG_E_CANTSAVE.
    if (put < want) break;
  }
  return total;
}

int64_t TOleStream::Seek(int64_t offset, int origin) {
  uint64_t pos = 0;
  OleCheck(FStream->Seek(offset, static_cast<uint32_t>(origin), &pos));
  return static_cast<int64_t>(pos);
}

void TOleStream::SetSize(int64_t size) {
  // Refused before the cast, which would turn -1 into 2^64 - 1, an enormous valid-looking size.
  if (size < 0) throw EOleSysError(OleErrorMessage(E_INVALIDARG), E_INVALIDARG);
  OleCheck(FStream->SetSize(static_cast<uint64_t>(size)));
}

}  // namespace com
