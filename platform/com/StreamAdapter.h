// IStream at the COM boundary, in both directions: a class-library stream
// handed out as IStream (TStreamAdapter), and an IStream read and written as a
// class-library stream (TOleStream).
#pragma once
#include <cstdint>
#include "platform/com/ComObj.h"
#include "platform/rtl/Classes.h"

namespace com {

struct ISequentialStream : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
  virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
  virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) = 0;
};

enum : uint32_t { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
enum : uint32_t { STGTY_STREAM = 2 };

struct STATSTG {
  uint32_t type = STGTY_STREAM;
  uint64_t cbSize = 0;
};

struct IStream : ISequentialStream {
  using Base = ISequentialStream;
  static constexpr TGUID IID = rtl::MakeGUID("{0000000C-0000-0000-C000-000000000046}");
  virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
  virtual HRESULT SetSize(uint64_t size) = 0;
  virtual HRESULT CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) = 0;
  virtual HRESULT Commit(uint32_t flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lockType) = 0;
  virtual HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lockType) = 0;
  virtual HRESULT Stat(STATSTG* stat, uint32_t flags) = 0;
  virtual HRESULT Clone(IStream** stream) = 0;
};

enum TStreamOwnership { soReference, soOwned };

// A class-library stream as IStream. With soOwned the adapter frees the
// stream with its last reference; with soReference the stream must outlive it.
class TStreamAdapter : public TInterfaced<IStream> {
public:
  TStreamAdapter(rtl::TStream* stream, TStreamOwnership ownership = soReference);
  ~TStreamAdapter() override;
  rtl::TStream* Stream() const { return FStream; }

  HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;
  HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override;
  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
  HRESULT SetSize(uint64_t size) override;
  HRESULT CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) override;
  HRESULT Commit(uint32_t flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lockType) override;
  HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lockType) override;
  HRESULT Stat(STATSTG* stat, uint32_t flags) override;
  HRESULT Clone(IStream** stream) override;

private:
  rtl::TStream* FStream;
  TStreamOwnership FOwnership;
};

// An IStream as a class-library stream; failing results raise (OleCheck).
class TOleStream : public rtl::TStream {
public:
  explicit TOleStream(IPtr<IStream> stream) : FStream(std::move(stream)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  using rtl::TStream::Seek;
  void SetSize(int64_t size) override;
  IStream* Stream() const { return FStream.get(); }

private:
  IPtr<IStream> FStream;
};

}  // namespace com
