// The system interfaces of the COM boundary: IDispatch (the base of every
// dual contract interface), the stream interfaces and the class factory.
#pragma once
#include <cstdint>
#include "platform/com/Interfaces.h"
#include "platform/com/OleAuto.h"

namespace com {

// Dual interfaces derive from it; our contracts are bound early, so nothing
// calls the late-bound members and they answer E_NOTIMPL (TAutoIntfObject).
struct IDispatch : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{00020400-0000-0000-C000-000000000046}");
  virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(uint32_t index, uint32_t locale, void** typeInfo) = 0;
  virtual HRESULT GetIDsOfNames(const TGUID& iid, OLECHAR** names, uint32_t count, uint32_t locale,
                                int32_t* dispIds) = 0;
  virtual HRESULT Invoke(int32_t dispId, const TGUID& iid, uint32_t locale, uint16_t flags, void* params,
                         VARIANT* result, void* excepInfo, uint32_t* argErr) = 0;

protected:
  ~IDispatch() = default;
};

enum : uint32_t { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
enum : uint32_t { STGTY_STREAM = 2 };
enum : uint32_t { STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1 };

struct STATSTG {
  OLECHAR* pwcsName;  // freed by the caller with SysFreeString
  uint32_t type;
  uint64_t cbSize;
  int64_t mtime, ctime, atime;  // seconds since the epoch; 0 when not known
  uint32_t grfMode;
  uint32_t grfLocksSupported;
  TGUID clsid;
  uint32_t grfStateBits;
  uint32_t reserved;
};

struct ISequentialStream : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
  // `done` may be nil.
  virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* done) = 0;
  virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) = 0;

protected:
  ~ISequentialStream() = default;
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

protected:
  ~IStream() = default;
};

struct IClassFactory : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{00000001-0000-0000-C000-000000000046}");
  virtual HRESULT CreateInstance(IInterface* outer, const TGUID& iid, void** obj) = 0;
  virtual HRESULT LockServer(int32_t lock) = 0;

protected:
  ~IClassFactory() = default;
};

// A class answering dual interfaces: the late-bound IDispatch members of all
// of them, which nothing calls (our contracts are bound early).
template <class... Intfs>
class TAutoIntfObject : public TInterfaced<Intfs...> {
public:
  HRESULT GetTypeInfoCount(uint32_t* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(uint32_t, uint32_t, void** typeInfo) override {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(const TGUID&, OLECHAR**, uint32_t, uint32_t, int32_t*) override { return E_NOTIMPL; }
  HRESULT Invoke(int32_t, const TGUID&, uint32_t, uint16_t, void*, VARIANT*, void*, uint32_t*) override {
    return E_NOTIMPL;
  }
};

}  // namespace com
