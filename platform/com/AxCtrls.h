// Streams across the COM boundary: a class-library stream handed out as an
// IStream (lent, or owned by the adapter), and an IStream used as a
// class-library stream.
#pragma once
#include <memory>
#include "platform/com/ActiveX.h"
#include "platform/rtl/Classes.h"

namespace com {

enum TStreamOwnership { soReference, soOwned };

// An IStream over a class-library stream. With soReference the caller keeps
// the stream and must keep it alive while the adapter is used; with soOwned
// the adapter frees it with its last reference.
class TStreamAdapter : public TInterfaced<IStream> {
public:
  TStreamAdapter(rtl::TStream* stream, TStreamOwnership ownership = soReference);
  ~TStreamAdapter() override;
  rtl::TStream* Stream() const { return FStream; }
  TStreamOwnership StreamOwnership() const { return FOwnership; }

  HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override;
  HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) override;
  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
  HRESULT SetSize(uint64_t size) override;
  HRESULT CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) override;
  HRESULT Commit(uint32_t) override { return S_OK; }
  HRESULT Revert() override { return STG_E_REVERTED; }
  HRESULT LockRegion(uint64_t, uint64_t, uint32_t) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) override { return STG_E_INVALIDFUNCTION; }
  HRESULT Stat(STATSTG* stat, uint32_t flags) override;
  HRESULT Clone(IStream** stream) override;

  static constexpr HRESULT STG_E_REVERTED = static_cast<HRESULT>(0x80030102u);

private:
  rtl::TStream* FStream;
  TStreamOwnership FOwnership;
};

// A class-library stream over an IStream (the class library's TOleStream);
// a failing result of the IStream raises EOleSysError.
class TOleStream : public rtl::TStream {
public:
  explicit TOleStream(IPtr<IStream> stream) : FStream(std::move(stream)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  using rtl::TStream::Seek;
  void SetSize(int64_t size) override;
  IStream* GetIStream() const { return FStream.get(); }

private:
  IPtr<IStream> FStream;
};

// The whole of an IStream from its current position, read into memory.
std::string ReadRemaining(IStream* stream);

}  // namespace com
