/*
 * Carries stream calls between two error styles. TStreamAdapter runs its stream work inside
 * SafeCall, so an exception from the class-library stream becomes a failing HRESULT, while
 * TOleStream and ReadRemaining pass each HRESULT through OleCheck, which turns a failure back into
 * an exception.
 */
#include "platform/com/AxCtrls.h"
#include <algorithm>
#include <limits>

namespace com {

TStreamAdapter::TStreamAdapter(rtl::TStream* stream, TStreamOwnership ownership)
    : FStream(stream), FOwnership(ownership) {}

TStreamAdapter::~TStreamAdapter() {
  if (FOwnership == soOwned) delete FStream;
}

HRESULT TStreamAdapter::Read(void* buffer, uint32_t count, uint32_t* done) {
  return SafeCall([&] {
    // Cleared first, so a bad pointer or an exception from the stream leaves a count of 0.
    if (done) *done = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    int64_t n = FStream->Read(buffer, count);
    if (done) *done = uint32_t(n);
    // A short read still succeeds: 100 bytes asked and 40 got gives a count of 40 with S_FALSE,
    // which OleCheck lets through.
    return n == int64_t(count) ? S_OK : S_FALSE;
  });
}

HRESULT TStreamAdapter::Write(const void* buffer, uint32_t count, uint32_t* done) {
  return SafeCall([&] {
    if (done) *done = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    int64_t n = FStream->Write(buffer, count);
    if (done) *done = uint32_t(n);
    // Unlike a short read, a short write is a failure, though the count still tells how much went
    // out.
    return n == int64_t(count) ? S_OK : STG_E_CANTSAVE;
  });
}

HRESULT TStreamAdapter::Seek(int64_t move, uint32_t origin, uint64_t* newPosition) {
  return SafeCall([&] {
    if (origin > STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
    int64_t pos = FStream->Seek(move, int(origin));
    if (newPosition) *newPosition = uint64_t(pos);
    return S_OK;
  });
}

HRESULT TStreamAdapter::SetSize(uint64_t size) {
  return SafeCall([&] {
    // A larger value would turn negative in the cast below.
    if (size > uint64_t(std::numeric_limits<int64_t>::max())) return STG_E_INVALIDFUNCTION;
    FStream->SetSize(int64_t(size));
    return S_OK;
  });
}

HRESULT TStreamAdapter::CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) {
  return SafeCall([&] {
    if (read) *read = 0;
    if (written) *written = 0;
    if (!dest) return STG_E_INVALIDPOINTER;
    uint8_t buffer[8192];
    uint64_t left = count;
    while (left > 0) {
      // A count of 20000 goes in chunks of 8192, 8192 and 3616.
      uint32_t chunk = uint32_t(std::min<uint64_t>(left, sizeof buffer));
      int64_t n = FStream->Read(buffer, chunk);
      if (n <= 0) break;
      if (read) *read += uint64_t(n);
      uint32_t w = 0;
      // A failing write throws out of the loop and SafeCall turns it back into a result; by then
      // the chunk is counted as read but not as written.
      OleCheck(dest->Write(buffer, uint32_t(n), &w));
      if (written) *written += w;
      left -= uint64_t(n);
      // A short read counts as the end of the stream, so a copy cut short still answers S_OK.
      if (n < chunk) break;
    }
    return S_OK;
  });
}

HRESULT TStreamAdapter::Stat(STATSTG* stat, uint32_t flags) {
  return SafeCall([&] {
    (void)flags;
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize = uint64_t(FStream->Size());
    return S_OK;
  });
}

HRESULT TStreamAdapter::Clone(IStream** stream) {
  if (stream) *stream = nullptr;
  return E_NOTIMPL;
}

int64_t TOleStream::Read(void* buffer, int64_t count) {
  uint32_t done = 0;
  // The IStream counts in 32 bits, so a larger request is cut to 4294967295 bytes and the answer
  // may be less than asked.
  OleCheck(FStream->Read(buffer, uint32_t(std::min<int64_t>(count, std::numeric_limits<uint32_t>::max())), &done));
  return done;
}

int64_t TOleStream::Write(const void* buffer, int64_t count) {
  uint32_t done = 0;
  OleCheck(FStream->Write(buffer, uint32_t(std::min<int64_t>(count, std::numeric_limits<uint32_t>::max())), &done));
  return done;
}

int64_t TOleStream::Seek(int64_t offset, int origin) {
  uint64_t pos = 0;
  OleCheck(FStream->Seek(offset, uint32_t(origin), &pos));
  return int64_t(pos);
}

void TOleStream::SetSize(int64_t size) { OleCheck(FStream->SetSize(uint64_t(size))); }

std::string ReadRemaining(IStream* stream) {
  std::string r;
  if (!stream) return r;
  char buffer[8192];
  for (;;) {
    uint32_t done = 0;
    OleCheck(stream->Read(buffer, sizeof buffer, &done));
    // Only an empty read ends the loop; a short one is followed by another.
    if (done == 0) break;
    r.append(buffer, done);
  }
  return r;
}

}  // namespace com
