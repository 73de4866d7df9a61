/*
 * Serves one import's documents from local files or over libcurl, behind checks that run before
 * anything is read. Load turns away locations that failed before, then tests the time and document
 * budgets, the network switch and the scheme, and hands what is left to Read, which times LoadURL
 * or LoadFile and records a failure. The document count, the total time, the failed locations and
 * the user's location persist between calls, so the outcome of one Load depends on the earlier
 * ones. LoadURL follows redirects itself so that the credential decision is made anew for every
 * hop.
 */
#include "platform/soap/StreamLoader.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/rtl/SysUtils.h"
#include "platform/soap/CurlTransfer.h"
#include "platform/soap/Locations.h"

namespace soap {

// libcurl needs its global set-up before the first easy handle, so it happens before any Load can
// run.
TStreamLoader::TStreamLoader() { GlobalInitCurl(); }

// A user name or a password alone is enough to count as credentials. A user location without an
// origin, such as a file path, matches nothing, not even another URL without one.
bool TStreamLoader::SendsCredentialsTo(const std::string& url) const {
  if (FUserName.empty() && FPassword.empty()) return false;
  std::string mine = URLOrigin(FUserLocation);
  return !mine.empty() && mine == URLOrigin(url);
}

namespace {

int64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string TStreamLoader::Load(const std::string& location, const std::string& referrer) {
  // The form used in messages, so that a user name or password inside the URL does not reach error
  // text.
  std::string shown = StripUserInfo(location);
  // A server that did not answer is not asked again.
  if (auto failed = FFailed.find(location); failed != FFailed.end()) throw EStreamLoaderError(failed->second, shown);
  if (TotalTimeSpent()) {
    // Whole seconds are shown as such: 60000 gives "60 s", while 1500 gives "1500 ms".
    const std::string bound = MaxTotalTime % 1000 ? std::to_string(MaxTotalTime) + " ms"
                                                  : std::to_string(MaxTotalTime / 1000) + " s";
    ETotalTimeError e("Reading the documents took longer than " + bound + " altogether; not reading '" + shown + "'",
                      shown);
    // Later refusals throw their own message but leave the first one in place.
    if (FTotalTimeError.empty()) FTotalTimeError = e.Message;
    throw e;
  }
  // Tested before the count goes up: with MaxDocuments at 2, two reads pass and the third is
  // refused.
  if (FCount >= MaxDocuments)
    throw EDocumentLimitError("Too many documents: the import reads at most " + std::to_string(MaxDocuments) +
                                  " documents; not reading '" + shown + "'",
                              shown);
  // Must be settled before LoadURL runs, because SendsCredentialsTo compares against this
  // location.
  if (referrer.empty() && FUserLocation.empty()) FUserLocation = location;
  if (IsHttpURL(location) && !NetworkAccess)
    throw EStreamLoaderError("Network access is turned off; not reading '" + shown + "'", shown);
  // Counted before the read, so a failed read uses up a document too; asking again for that
  // location throws above and costs nothing more.
  ++FCount;
  if (IsHttpURL(location)) return Read(location, [this, &location] { return LoadURL(location); });
  if (HasURIScheme(location) && !IsFileURL(location)) {
    const std::string text = rtl::Trim(location);
    throw EStreamLoaderError("Unsupported location '" + shown + "': the scheme '" +
                                 rtl::LowerCase(text.substr(0, text.find(':'))) +
                                 "' is not read; only files and http(s) URLs can be read",
                             shown);
  }
  if (IsHttpURL(referrer))
    throw EStreamLoaderError("Refused to read the local file '" + shown + "' named by the network document '" +
                                 StripUserInfo(referrer) + "'",
                             shown);
  return Read(location, [this, &location] { return LoadFile(location); });
}

// The time is added on success and on failure alike, so slow failures also use up MaxTotalTime.
// The failure is keyed by the exact location text that Load looks up.
std::string TStreamLoader::Read(const std::string& location, const std::function<std::string()>& read) {
  const auto start = std::chrono::steady_clock::now();
  try {
    std::string data = read();
    FTotalTime += MillisecondsSince(start);
    return data;
  } catch (const EStreamLoaderError& e) {
    FTotalTime += MillisecondsSince(start);
    FFailed.emplace(location, e.Message);
    throw;
  }
}

// The budget left also subtracts the hops of the current load, which are not yet in FTotalTime.
// With MaxTotalTime 10000, FTotalTime 7000 and 1000 spent in this load, 2000 is left and cuts an
// FTimeout of 60000 to 2000. The floor of 1 matters because 0 would mean no limit.
long TStreamLoader::RequestTimeout(int64_t spentInThisLoad) const {
  if (MaxTotalTime <= 0) return FTimeout;
  const int64_t left = std::max<int64_t>(1, MaxTotalTime - FTotalTime - spentInThisLoad);
  return static_cast<long>(FTimeout > 0 ? std::min<int64_t>(FTimeout, left) : left);
}

std::string TStreamLoader::LoadFile(const std::string& location) {
  std::string path = rtl::FindFileNoCase(IsFileURL(location) ? FileURLToPath(location) : location);
  std::error_code ec;
  // The error_code overload does not throw. A path that cannot be examined passes both kind checks
  // and is reported by the failed open below.
  const auto kind = std::filesystem::status(path, ec).type();
  if (kind == std::filesystem::file_type::directory)
    throw EStreamLoaderError("Cannot read '" + location + "': it is a directory", location);
  // A FIFO, socket or device would block the import or never end.
  if (!ec && kind != std::filesystem::file_type::regular)
    throw EStreamLoaderError("Cannot read '" + location + "': it is not a regular file", location);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EStreamLoaderError("Cannot open file '" + location + "'", location);
  // The user chose the file: it is read whatever its size (the cap is for
  // what a server sends).
  auto size = std::filesystem::file_size(path, ec);
  // The size is just a hint for reserve; if it cannot be had, the string grows as it is read.
  std::string data;
  if (!ec) data.reserve(static_cast<size_t>(size));
  // The last, short block makes read() fail, so gcount() decides whether it is kept: 70000 bytes
  // arrive as 65536 and then 4464.
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) data.append(buf, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw EStreamLoaderError("Cannot read file '" + location + "'", location);
  return data;
}

std::string TStreamLoader::LoadURL(const std::string& location) {
  const std::string shown = StripUserInfo(location);
  std::string url = location;
  // The fragment is for the client and is not part of what is asked of the server.
  if (size_t h = url.find('#'); h != std::string::npos) url.erase(h);
  const auto start = std::chrono::steady_clock::now();
  for (int hop = 0;; ++hop) {
    // A new handle per hop, so that no option set for one host, credentials above all, carries
    // over to the next.
    std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
    if (!curl) throw EStreamLoaderError("Cannot start an HTTP request for '" + shown + "'", shown);
    CURL* c = curl.get();
    TCurlBody body;
    body.Limit = MaxResponseSize;
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed below, hop by hop
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CurlWriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "SOAP-WSDL-Importer/1.0");
    if (const long timeout = RequestTimeout(MillisecondsSince(start)); timeout > 0) {
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout);
      curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    }
    // Only the configured proxy, never one from the environment.
    curl_easy_setopt(c, CURLOPT_PROXY, FProxy.c_str());
    // An empty list keeps the no_proxy environment variable from exempting hosts from the
    // configured proxy.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    if (!FProxy.empty() && (!ProxyUserName.empty() || !ProxyPassword.empty())) {
      curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, ProxyUserName.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, ProxyPassword.c_str());
    }
    // Tests the URL of this hop, not the one Load was given.
    if (SendsCredentialsTo(url)) {
      curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(c, CURLOPT_USERNAME, FUserName.c_str());
      curl_easy_setopt(c, CURLOPT_PASSWORD, FPassword.c_str());
    }
    CURLcode rc = curl_easy_perform(c);
    // Checked before rc, so that an oversized response is named as such and not by the curl error
    // that comes with it.
    if (body.Overflow)
      throw EStreamLoaderError("The response from '" + shown + "' is larger than " +
                                   std::to_string(MaxResponseSize) + " bytes",
                               shown);
    if (rc != CURLE_OK)
      throw EStreamLoaderError("Cannot read '" + shown + "': " + (errbuf[0] ? errbuf : curl_easy_strerror(rc)),
                               shown);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
      char* next = nullptr;
      // libcurl resolves a relative Location to an absolute URL here. The string belongs to the
      // handle, so it is copied into url before the handle goes.
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
      if (!next || !*next)
        throw EStreamLoaderError("Redirect without a location from '" + shown + "'", shown);
      if (!IsHttpURL(next))
        throw EStreamLoaderError("Refused a redirect from '" + shown + "' to a location that is not http(s)", shown);
      // With MaxRedirects at 5, hops 0 to 4 may redirect and a redirect on hop 5 fails: six
      // requests at most.
      if (hop + 1 > MaxRedirects)
        throw EStreamLoaderError("Too many redirects reading '" + shown + "' (at most " +
                                     std::to_string(MaxRedirects) + ")",
                                 shown);
      url = next;
      continue;
    }
    if (status >= 400 || status < 200)
      throw EStreamLoaderError("Cannot read '" + shown + "': HTTP status " + std::to_string(status), shown);
    return std::move(body.Data);
  }
}

}  // namespace soap
