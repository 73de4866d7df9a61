// Exceptions of the class library (more of the unit is added beside them).
#pragma once
#include <exception>
#include <string>
#include "platform/rtl/System.h"

namespace rtl {

class Exception : public std::exception {
public:
  explicit Exception(std::string msg) : Message(std::move(msg)) {}
  ~Exception() override = default;
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

#define RTL_DECLARE_EXCEPTION(Name, Base)          \
  class Name : public Base {                       \
  public:                                          \
    using Base::Base;                              \
  }

RTL_DECLARE_EXCEPTION(EConvertError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
RTL_DECLARE_EXCEPTION(EAbort, Exception);
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EStreamError, Exception);
RTL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
RTL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
RTL_DECLARE_EXCEPTION(ENotImplemented, Exception);

class EInOutError : public Exception {
public:
  explicit EInOutError(std::string msg, int code = 0) : Exception(std::move(msg)), ErrorCode(code) {}
  int ErrorCode;
};

// Raises the silent exception.
[[noreturn]] void Abort();

}  // namespace rtl
