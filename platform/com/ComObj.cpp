/*
 * Moves a failure across a call as an HRESULT plus a per-thread record of its details.
 * HandleSafeCallException fills the record and answers the code; OleCheck or SafeCallCheck, run on
 * the same thread, takes the record and throws again with the original text. The code stored in
 * the record ties the two halves together.
 */
#include "platform/com/ComObj.h"
#include <cstdio>

namespace com {

namespace {
std::optional<TErrorInfo>& ThreadErrorInfo() {
  thread_local std::optional<TErrorInfo> info;
  return info;
}

// Takes the record only when it belongs to `hr`: a record left by an earlier,
// unrelated failure must not lend its text to this one.
std::optional<TErrorInfo> TakeErrorInfoFor(HRESULT hr) {
  // Reading empties the slot, so a record that does not match is dropped here and cannot reach a
  // later check.
  std::optional<TErrorInfo> info = GetErrorInfo();
  if (info && info->Code != hr) info.reset();
  return info;
}
}  // namespace

void SetErrorInfo(std::optional<TErrorInfo> info) { ThreadErrorInfo() = std::move(info); }

std::optional<TErrorInfo> GetErrorInfo() {
  std::optional<TErrorInfo> info;
  // Swapping with an empty optional clears the slot; a plain move would leave it engaged with a
  // moved-from record.
  info.swap(ThreadErrorInfo());
  return info;
}

std::string OleErrorMessage(HRESULT hr) {
  switch (hr) {
    case S_OK: return "The operation completed successfully.";
    case E_NOTIMPL: return "Not implemented";
    case E_NOINTERFACE: return "No such interface supported";
    case E_POINTER: return "Invalid pointer";
    case E_ABORT: return "Operation aborted";
    case E_FAIL: return "Unspecified error";
    case E_UNEXPECTED: return "Catastrophic failure";
    case E_OUTOFMEMORY: return "Not enough memory resources are available to complete this operation.";
    case E_INVALIDARG: return "The parameter is incorrect.";
    case E_ACCESSDENIED: return "Access is denied.";
    case E_HANDLE: return "The handle is invalid.";
    case CLASS_E_NOAGGREGATION: return "Class does not support aggregation";
    case CLASS_E_CLASSNOTAVAILABLE: return "ClassFactory cannot supply requested class";
    case REGDB_E_CLASSNOTREG: return "Class not registered";
    case DISP_E_MEMBERNOTFOUND: return "Member not found.";
    case DISP_E_TYPEMISMATCH: return "Type mismatch.";
    case DISP_E_BADINDEX: return "Invalid index.";
    default: break;
  }
  char buf[32];
  // The cast prints the bits rather than a negative number: STG_E_INVALIDFUNCTION gives "OLE error
  // 80030001".
  std::snprintf(buf, sizeof buf, "OLE error %.8X", static_cast<unsigned>(hr));
  return buf;
}

HRESULT HandleSafeCallException(std::exception_ptr e, const TGUID& iid, const std::string& source,
                                const std::string& helpFile) {
  TErrorInfo info;
  info.Guid = iid;
  info.Source = source;
  info.HelpFile = helpFile;
  // Stands for exceptions that carry no failing code of their own.
  HRESULT hr = E_UNEXPECTED;
  try {
    // Rethrowing lets the handlers sort the exception by type. EOleException derives from
    // EOleSysError, so its handler must come first or its source and help file would be lost.
    std::rethrow_exception(e);
  } catch (const EOleException& x) {
    // An exception holding a success code keeps E_UNEXPECTED, so the caller still sees a failure.
    if (Failed(x.ErrorCode)) hr = x.ErrorCode;
    info.Description = x.Message;
    // An empty source leaves the one passed in by the caller.
    if (!x.Source.empty()) info.Source = x.Source;
    if (!x.HelpFile.empty()) info.HelpFile = x.HelpFile;
    info.HelpContext = x.HelpContext;
  } catch (const EOleSysError& x) {
    if (Failed(x.ErrorCode)) hr = x.ErrorCode;
    info.Description = x.Message;
    info.HelpContext = x.HelpContext;
  } catch (const rtl::EAbort& x) {
    hr = E_ABORT;
    info.Description = x.Message;
  } catch (const std::exception& x) {
    info.Description = x.what();
  } catch (...) {
    info.Description = OleErrorMessage(hr);
  }
  // Must be the very code returned, since the check on the caller's side discards a record with
  // another code.
  info.Code = hr;
  SetErrorInfo(std::move(info));
  return hr;
}

HRESULT OleCheck(HRESULT hr) {
  // Any success code, S_FALSE included, passes through and leaves the thread's record untouched.
  if (Succeeded(hr)) return hr;
  if (auto info = TakeErrorInfoFor(hr))
    throw EOleException(info->Description, hr, info->Source, info->HelpFile, info->HelpContext);
  throw EOleSysError(OleErrorMessage(hr), hr);
}

HRESULT SafeCallCheck(HRESULT hr) {
  if (Succeeded(hr)) return hr;
  if (auto info = TakeErrorInfoFor(hr))
    throw EOleException(info->Description, hr, info->Source, info->HelpFile, info->HelpContext);
  throw ESafecallException(OleErrorMessage(hr), hr);
}

}  // namespace com
