// The COM boundary's error handling: exceptions for failing HRESULTs, the
// per-thread error-info record, and the safecall conversion both ways.
#pragma once
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include "platform/com/Interfaces.h"
#include "platform/rtl/SysUtils.h"

namespace com {

// A failing HRESULT turned into an exception.
class EOleError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

class EOleSysError : public EOleError {
public:
  EOleSysError(std::string msg, HRESULT code, int helpContext = 0)
      : EOleError(std::move(msg)), ErrorCode(code), HelpContext(helpContext) {}
  HRESULT ErrorCode;
  int HelpContext;
};

// A failure whose callee left an error-info record: its text, source and help.
class EOleException : public EOleSysError {
public:
  EOleException(std::string msg, HRESULT code, std::string source = {}, std::string helpFile = {},
                int helpContext = 0)
      : EOleSysError(std::move(msg), code, helpContext), Source(std::move(source)),
        HelpFile(std::move(helpFile)) {}
  std::string Source;
  std::string HelpFile;
};

// A failing safecall result without an error-info record.
class ESafecallException : public EOleSysError {
public:
  using EOleSysError::EOleSysError;
};

// What a failing call leaves for its caller on the same thread.
struct TErrorInfo {
  TGUID Guid;               // the interface whose method failed
  std::string Source;       // the failing object's program id, often empty
  std::string Description;  // the exception's message
  std::string HelpFile;
  int HelpContext = 0;
  HRESULT Code = S_OK;      // the result it belongs to
};

// Replaces this thread's record (nullopt clears it).
void SetErrorInfo(std::optional<TErrorInfo> info);
// Takes this thread's record, leaving none.
std::optional<TErrorInfo> GetErrorInfo();

// The system's text for a result ("Unspecified error", ...).
std::string OleErrorMessage(HRESULT hr);

// Turns the exception into a failing result and records its message:
// an EOleSysError keeps its code (and an EOleException its source and help),
// EAbort gives E_ABORT, anything else E_UNEXPECTED.
HRESULT HandleSafeCallException(std::exception_ptr e, const TGUID& iid = IInterface::IID,
                                const std::string& source = {}, const std::string& helpFile = {});

// Runs `body` at a COM boundary: no exception escapes. A body returning void
// gives S_OK; a body returning HRESULT gives its result.
template <class F>
HRESULT SafeCall(F&& body, const TGUID& iid = IInterface::IID) noexcept {
  try {
    SetErrorInfo(std::nullopt);
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
      body();
      return S_OK;
    } else {
      return static_cast<HRESULT>(body());
    }
  } catch (...) {
    try {
      return HandleSafeCallException(std::current_exception(), iid);
    } catch (...) {
      return E_UNEXPECTED;
    }
  }
}

// Raises for a failing result: EOleException with the callee's recorded
// message when it left one for this result, otherwise EOleSysError with the
// system's text. Answers the result when it succeeded.
HRESULT OleCheck(HRESULT hr);
// The same for the result of a safecall method; without a record it raises
// ESafecallException.
HRESULT SafeCallCheck(HRESULT hr);

}  // namespace com
