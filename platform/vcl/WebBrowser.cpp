/*
 * Fetches pages and files over libcurl for the browser control and the download action. Both go
 * through FetchURL, which blocks until the transfer ends and hands each chunk and progress report
 * to the caller's functions; curl's C callbacks reach those through a TFetch on the stack. Browser
 * navigation ends in Load, which collects the body in memory and then swaps in the new page or an
 * error page. ExecuteTarget instead writes chunks straight to a file descriptor and unlinks the
 * file when the fetch fails or is cancelled.
 */
#include "platform/vcl/WebBrowser.h"
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include "platform/vcl/Messages.h"

namespace vcl {

namespace {

// curl's global setup has to come before the first handle; call_once makes concurrent first
// fetches wait for it.
void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state behind curl's void* argument. It points at the caller's functions without owning them,
// so they must outlive the transfer. The two flags keep the reason for an abort, which curl's own
// result code would not tell.
struct TFetch {
  const std::function<bool(const char*, size_t)>* OnData;
  const std::function<bool(int64_t, int64_t)>* OnProgress;
  int64_t Received = 0;
  bool Stopped = false;
  bool TooLarge = false;
};

size_t WriteChunk(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* f = static_cast<TFetch*>(user);
  size_t n = size * nmemb;
  // Tested before the chunk is passed on, so the caller never gets more than the limit; a body of
  // exactly 64 MiB still passes.
  if (f->Received + static_cast<int64_t>(n) > MaxWebDocumentBytes) {
    f->TooLarge = true;
    // Taking fewer bytes than offered makes curl abort the transfer.
    return 0;
  }
  f->Received += static_cast<int64_t>(n);
  // An empty function is allowed and lets the transfer go on.
  if (*f->OnData && !(*f->OnData)(ptr, n)) {
    f->Stopped = true;
    return 0;
  }
  return n;
}

// curl passes the total before the current count, while the caller's function takes them the other
// way round. The total is 0 while the size is unknown. A nonzero return aborts the transfer.
int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* f = static_cast<TFetch*>(user);
  if (*f->OnProgress && !(*f->OnProgress)(now, total)) {
    f->Stopped = true;
    return 1;
  }
  return 0;
}

bool HasScheme(const std::string& s) {
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;  // "C:" is a drive, not a scheme
  for (size_t i = 0; i < colon; ++i) {
    char c = s[i];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
  }
  return std::isalpha(static_cast<unsigned char>(s[0])) != 0;
}

}  // namespace

std::string BrowserURL(const std::string& typed) {
  std::string s = rtl::Trim(typed);
  if (s.empty()) return s;
  if (s[0] == '/') {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // Unsigned bytes keep the shifts below within the hex table: a space (0x20) becomes "%20", and
    // a UTF-8 letter is escaped byte by byte, as "%C3%A9".
    for (unsigned char c : s) {
      if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
        url += static_cast<char>(c);
      } else {
        url += '%';
        url += hex[c >> 4];
        url += hex[c & 15];
      }
    }
    return url;
  }
  if (!HasScheme(s)) return "http://" + s;
  return s;
}

std::string FileNameOfURL(const std::string& url) {
  if (!rtl::StartsText("file://", url)) return {};
  std::string rest = url.substr(7);
  // file://localhost/x and file:///x
  if (rtl::StartsText("localhost/", rest)) rest = rest.substr(9);
  if (rest.empty() || rest[0] != '/') return {};
  std::string name;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A "%" without two hex digits after it stays as it is. Since decoding happens here, "%3F"
    // becomes part of the name, while a bare "?" ends it.
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      name += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      break;
    } else {
      name += rest[i];
    }
  }
  return name;
}

std::string FetchURL(const std::string& url, const std::function<bool(const char*, size_t)>& onData,
                     const std::function<bool(int64_t, int64_t)>& onProgress, long* httpStatus) {
  // Cleared first, so a caller reads 0 when the transfer never starts.
  if (httpStatus) *httpStatus = 0;
  InitCurl();
  std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
  if (!c) return "The download could not be started";
  TFetch f{&onData, &onProgress};
  char err[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Narrower than the list above: a web page must not redirect the fetch to a local file.
  curl_easy_setopt(c.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c.get(), CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 30L);
  // Limits the whole transfer, not just a stall: after 300 seconds even a download still moving is
  // ended.
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, 300L);
  // Keeps curl from using signals for its timeouts, which would disturb a program with threads.
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, err);
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, WriteChunk);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &f);
  // Without this curl never calls Progress, and the caller could not cancel between chunks.
  curl_easy_setopt(c.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c.get(), CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(c.get(), CURLOPT_XFERINFODATA, &f);
  CURLcode rc = curl_easy_perform(c.get());
  long status = 0;
  curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status);
  if (httpStatus) *httpStatus = status;
  // The flags come before curl's code, which would only report a write error or an aborted
  // callback.
  if (f.Stopped) return "The download was cancelled";
  if (f.TooLarge) return "The document is larger than the browser takes";
  if (rc != CURLE_OK) return err[0] ? std::string(err) : std::string(curl_easy_strerror(rc));
  // curl counts an error page as a completed transfer, so its body has already gone to onData by
  // now. A file URL has status 0 and passes.
  if (status >= 400) return "The server answered " + std::to_string(status);
  return {};
}

// ---- TWebBrowser

void TWebBrowser::Navigate(const std::string& url) { Load(BrowserURL(url), true); }

void TWebBrowser::GoBack() {
  if (CanGoBack()) {
    --FIndex;
    Load(FHistory[static_cast<size_t>(FIndex)], false);
  }
}

void TWebBrowser::GoForward() {
  if (CanGoForward()) {
    ++FIndex;
    Load(FHistory[static_cast<size_t>(FIndex)], false);
  }
}

void TWebBrowser::GoHome() {
  if (!HomePage.empty()) Navigate(HomePage);
}

void TWebBrowser::Refresh() {
  if (!FLocation.empty()) Load(FLocation, false);
}

void TWebBrowser::Stop() {
  if (OnStatusTextChange) DispatchEvent([&] { OnStatusTextChange(this, ""); });
}

// Runs the whole navigation before returning. A handler that cancels leaves the log, history and
// page as they were. With record false the history list is kept, so stepping back does not lose
// the later entries.
void TWebBrowser::Load(const std::string& url, bool record) {
  if (url.empty()) return;
  bool cancel = false;
  if (OnBeforeNavigate2) DispatchEvent([&] { OnBeforeNavigate2(this, url, cancel); });
  if (cancel) return;
  NavigationLog.push_back(url);
  if (record) {
    // Drops the entries ahead of the current one: with A, B, C and index 0, going to D leaves A, D
    // and index 1. The first navigation starts from -1 and resizes to 0.
    FHistory.resize(static_cast<size_t>(FIndex + 1));
    FHistory.push_back(url);
    FIndex = static_cast<int>(FHistory.size()) - 1;
  }
  auto status = [&](const std::string& text) {
    if (OnStatusTextChange) DispatchEvent([&] { OnStatusTextChange(this, text); });
  };
  status("Opening page " + url + "...");
  std::string body;
  long httpStatus = 0;
  std::string error = FetchURL(
      url,
      [&](const char* d, size_t n) {
        body.append(d, n);
        return true;
      },
      [&](int64_t now, int64_t total) {
        // With an unknown total there is nothing to measure against, so no event is fired.
        if (OnProgressChange && total > 0)
          DispatchEvent([&] { OnProgressChange(this, static_cast<int>(now), static_cast<int>(total)); });
        return true;
      },
      &httpStatus);
  // Set after the fetch, so handlers called during it still see the previous URL; set on failure
  // too, so Refresh tries the same URL again.
  FLocation = url;
  if (!error.empty()) {
    FDocument = "<html><body>The page cannot be displayed: " + error + "</body></html>";
    bool dummy = false;
    if (OnNavigateError)
      DispatchEvent([&] { OnNavigateError(this, url, httpStatus > 0 ? static_cast<int>(httpStatus) : -1, dummy); });
    status(error);
  } else {
    FDocument = std::move(body);
    status("Done");
  }
  if (OnProgressChange) DispatchEvent([&] { OnProgressChange(this, 0, 0); });
  if (OnDocumentComplete) DispatchEvent([&] { OnDocumentComplete(this, url); });
}

std::string TWebBrowser::Describe() const {
  return Name + " (browser): " + ShownValue(FLocation) + DescribeState();
}

// ---- TDownLoadURL

bool TDownLoadURL::Execute() {
  Update();
  if (!IsEnabled()) return false;
  // ExecuteTarget's result is not passed on: true means the action ran, and LastError tells
  // whether the download worked.
  DispatchEvent([&] { ExecuteTarget(); });
  return true;
}

bool TDownLoadURL::ExecuteTarget() {
  FLastError.clear();
  bool cancel = false;
  // Every report shares one cancel flag, so a handler that sets it stops the download at that
  // report.
  auto report = [&](unsigned now, unsigned total, TURLDownloadStatus code, const std::string& text) {
    if (OnDownloadProgress) OnDownloadProgress(this, now, total, code, text, cancel);
    return !cancel;
  };
  FRunning = true;
  // Clears FRunning on every way out, including an exception from a handler.
  struct TRunning {
    bool& R;
    ~TRunning() { R = false; }
  } running{FRunning};
  // Never through a link someone left at that name.
  int fd = ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    FLastError = "Cannot create " + FileName;
    report(0, 0, dsError, FLastError);
    return false;
  }
  bool began = false;
  bool writeFailed = false;
  // Cancelling at the first report skips the second.
  if (!report(0, 0, dsFindingResource, URL) || !report(0, 0, dsConnecting, URL)) {
    ::close(fd);
    ::unlink(FileName.c_str());
    FLastError = "The download was cancelled";
    return false;
  }
  std::string error = FetchURL(
      URL,
      [&](const char* d, size_t n) {
        // write may take only part of the buffer, so the rest is offered again.
        while (n > 0) {
          ssize_t w = ::write(fd, d, n);
          if (w <= 0) {
            // FetchURL sees only a refused chunk and would call it a cancellation; this flag lets
            // the real reason replace that text below.
            writeFailed = true;
            return false;
          }
          d += w;
          n -= static_cast<size_t>(w);
        }
        return true;
      },
      [&](int64_t now, int64_t total) {
        // The download runs a message loop of its own, as the system's does.
        PumpPostedMessages();
        // Sent once, with the first bytes, and followed in the same call by a data report. An
        // empty document gets neither.
        if (!began && now > 0) {
          began = true;
          if (!report(0, static_cast<unsigned>(total), dsBeginDownloadData, URL)) return false;
        }
        if (now > 0) return report(static_cast<unsigned>(now), static_cast<unsigned>(total), dsDownloadingData, URL);
        return !cancel;
      });
  ::close(fd);
  if (writeFailed) error = "Cannot write " + FileName;
  if (error.empty() && cancel) error = "The download was cancelled";
  if (!error.empty()) {
    ::unlink(FileName.c_str());
    FLastError = error;
    // A cancelled download gets no error report, as the handler asked for it.
    if (!cancel) report(0, 0, dsError, error);
    return false;
  }
  // The file is complete by now, so cancelling at this report changes nothing.
  report(0, 0, dsEndDownloadData, URL);
  return true;
}

}  // namespace vcl
