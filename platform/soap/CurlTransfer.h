// What the HTTP clients share over libcurl: the one-time library set-up, a
// bounded response body and the handle's owner.
#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace soap {

inline void GlobalInitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A response body that refuses to grow past Limit bytes (0: no limit).
struct TCurlBody {
  std::string Data;
  int64_t Limit = 0;
  bool Overflow = false;
};

// The write callback for a TCurlBody; returning short aborts the transfer.
inline size_t CurlWriteBody(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* body = static_cast<TCurlBody*>(user);
  size_t n = size * nmemb;
  if (body->Limit > 0 && static_cast<int64_t>(body->Data.size() + n) > body->Limit) {
    body->Overflow = true;
    return 0;
  }
  body->Data.append(ptr, n);
  return n;
}

struct TCurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace soap
