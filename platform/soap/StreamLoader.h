// The document loader: reads the documents of one import from files and
// http(s) URLs (through libcurl) under these rules:
//  - the user name and password go only to the origin (scheme, host, port)
//    of the location the user named (UserLocation), the proxy credentials
//    only to the proxy; every other host is asked without them, also after a
//    redirect;
//  - a document that came from the network cannot make the loader read local
//    files: a file path or file: URL named by a network document is refused;
//  - redirects are followed up to MaxRedirects, to http(s) only;
//  - one loader reads at most MaxDocuments documents (the import's cap) and at
//    most MaxResponseSize bytes per network response; a local file is read
//    whatever its size;
//  - a location that failed once fails again at once, with the same message,
//    without a second request;
//  - with MaxTotalTime set, reading stops once the loads together took that
//    long (each request's time-out is cut to what is left).
// Failures raise EStreamLoaderError naming the location (user info removed).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/rtl/SysUtils.h"

namespace soap {

class EStreamLoaderError : public rtl::Exception {
public:
  EStreamLoaderError(std::string msg, std::string location)
      : rtl::Exception(std::move(msg)), Location(std::move(location)) {}
  std::string Location;
};

// The cap on documents per import was reached.
class EDocumentLimitError : public EStreamLoaderError {
public:
  using EStreamLoaderError::EStreamLoaderError;
};

// The loads of one import took longer than MaxTotalTime together.
class ETotalTimeError : public EDocumentLimitError {
public:
  using EDocumentLimitError::EDocumentLimitError;
};

struct IStreamLoader : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3F0B5C2E-8A41-4D97-B6E3-51C7A0D9E4F2}");

  // Reads the document at `location` (an absolute URL or a file path). The
  // `referrer` is the location of the document that names it; empty when the
  // user named it.
  virtual std::string Load(const std::string& location, const std::string& referrer = {}) = 0;

  virtual std::string GetProxy() const = 0;
  virtual void SetProxy(const std::string& value) = 0;
  virtual std::string GetUserName() const = 0;
  virtual void SetUserName(const std::string& value) = 0;
  virtual std::string GetPassword() const = 0;
  virtual void SetPassword(const std::string& value) = 0;
  // Milliseconds; 0 waits without a limit.
  virtual int GetTimeout() const = 0;
  virtual void SetTimeout(int value) = 0;

protected:
  ~IStreamLoader() = default;
};

class TStreamLoader : public com::TInterfaced<IStreamLoader> {
public:
  static constexpr int DefaultMaxDocuments = 500;
  static constexpr int64_t DefaultMaxResponseSize = 64ll * 1024 * 1024;
  static constexpr int DefaultMaxRedirects = 5;
  static constexpr int DefaultTimeout = 60000;

  TStreamLoader();

  std::string Load(const std::string& location, const std::string& referrer = {}) override;

  std::string GetProxy() const override { return FProxy; }
  void SetProxy(const std::string& value) override { FProxy = value; }
  std::string GetUserName() const override { return FUserName; }
  void SetUserName(const std::string& value) override { FUserName = value; }
  std::string GetPassword() const override { return FPassword; }
  void SetPassword(const std::string& value) override { FPassword = value; }
  int GetTimeout() const override { return FTimeout; }
  void SetTimeout(int value) override { FTimeout = value < 0 ? 0 : value; }

  // Credentials for the proxy ("" for none).
  std::string ProxyUserName;
  std::string ProxyPassword;
  int MaxDocuments = DefaultMaxDocuments;
  int64_t MaxResponseSize = DefaultMaxResponseSize;
  int MaxRedirects = DefaultMaxRedirects;
  // Milliseconds all loads together may take; 0 for no bound.
  int64_t MaxTotalTime = 0;
  // When false, http(s) locations are refused (files only; for tests and
  // offline use).
  bool NetworkAccess = true;

  // The location the user named; its origin is the one that gets the
  // credentials. Set by the first Load without a referrer when not set.
  const std::string& UserLocation() const { return FUserLocation; }
  void SetUserLocation(const std::string& location) { FUserLocation = location; }

  // Documents read so far (counted against MaxDocuments).
  int DocumentCount() const { return FCount; }
  void ResetDocumentCount() { FCount = 0; }

  // Milliseconds the loads took so far, and whether that passed MaxTotalTime.
  int64_t TotalTime() const { return FTotalTime; }
  bool TotalTimeSpent() const { return MaxTotalTime > 0 && FTotalTime >= MaxTotalTime; }
  // The message of the first load refused because MaxTotalTime was spent; "" when none was.
  const std::string& TotalTimeError() const { return FTotalTimeError; }

  // True when the credentials would be sent to this URL.
  bool SendsCredentialsTo(const std::string& url) const;

private:
  std::string LoadURL(const std::string& url);
  std::string LoadFile(const std::string& location);
  // Runs one read, adds its time to the total and remembers a failure.
  std::string Read(const std::string& location, const std::function<std::string()>& read);
  // The time-out of the next request: FTimeout, cut to what MaxTotalTime leaves.
  long RequestTimeout(int64_t spentInThisLoad) const;

  std::string FProxy, FUserName, FPassword, FUserLocation;
  int FTimeout = DefaultTimeout;
  int FCount = 0;
  int64_t FTotalTime = 0;
  std::string FTotalTimeError;
  // Location -> message of the loads that failed.
  std::map<std::string, std::string> FFailed;
};

using PStreamLoader = com::IPtr<TStreamLoader>;

}  // namespace soap
