// The embedded web browser and the URL download action, headless: the
// browser fetches the page itself (libcurl: http, https and file URLs) and
// fires the events an embedded browser fires, in its order: before-navigate,
// status texts and progress, then navigate-error when the page could not be
// had, and document-complete with the URL it shows. A local file name is
// shown as a file:// URL, as browsers do. A script or a person "follows a
// link" by setting the browser's value to a URL.
//
// The download action saves a URL into a file, reporting its progress with
// the status codes of the class library (5: the end of the data); the
// progress event may cancel it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"

namespace vcl {

// Pages and downloads larger than this are cut off as failed.
inline constexpr int64_t MaxWebDocumentBytes = 64LL << 20;

// The URL a browser shows for what a person typed: an absolute local file
// name becomes a file:// URL (percent-encoded), a text with no scheme gets
// "http://", anything else stays.
std::string BrowserURL(const std::string& typed);
// The local file name of a file:// URL ("" for another URL).
std::string FileNameOfURL(const std::string& url);

// One fetch: the body by chunks to onData (false stops it), progress as it
// comes. Answers "" on success, else why it failed (an HTTP status of 400 or
// more is a failure). Only http, https and file URLs are fetched; redirects
// are followed among http and https only.
std::string FetchURL(const std::string& url, const std::function<bool(const char* data, size_t size)>& onData,
                     const std::function<bool(int64_t now, int64_t total)>& onProgress, long* httpStatus = nullptr);

class TWebBrowser : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TWebBrowser"; }

  // Navigates now (see the top of this file).
  void Navigate(const std::string& url);
  void GoBack();
  void GoForward();
  void GoHome();
  void Refresh();
  void Stop();
  bool CanGoBack() const { return FIndex > 0; }
  bool CanGoForward() const { return FIndex + 1 < static_cast<int>(FHistory.size()); }

  // The page shown: its URL and its text (an error page after a failure).
  std::string LocationURL() const { return FLocation; }
  const std::string& DocumentText() const { return FDocument; }
  // Where GoHome goes ("" goes nowhere).
  std::string HomePage;
  // Every URL navigated to, in order (tests).
  std::vector<std::string> NavigationLog;

  std::function<void(TObject* Sender, const std::string& text)> OnStatusTextChange;
  std::function<void(TObject* Sender, int progress, int progressMax)> OnProgressChange;
  std::function<void(TObject* Sender, const std::string& url, bool& cancel)> OnBeforeNavigate2;
  std::function<void(TObject* Sender, const std::string& url)> OnDocumentComplete;
  std::function<void(TObject* Sender, const std::string& url, int statusCode, bool& cancel)> OnNavigateError;

  // A person following a link to the URL.
  std::string GetValueText() const override { return FLocation; }
  void SetValueText(const std::string& v) override { Navigate(v); }
  std::string Describe() const override;

private:
  void Load(const std::string& url, bool record);
  std::vector<std::string> FHistory;
  int FIndex = -1;
  std::string FLocation;
  std::string FDocument;
};

// The class library's download status codes.
enum TURLDownloadStatus {
  dsFindingResource,
  dsConnecting,
  dsRedirecting,
  dsBeginDownloadData,
  dsDownloadingData,
  dsEndDownloadData,  // 5
  dsError = 100,      // the download failed; nothing more follows
};

using TDownloadProgressEvent = std::function<void(TObject* Sender, unsigned progress, unsigned progressMax,
                                                  TURLDownloadStatus statusCode, const std::string& statusText,
                                                  bool& cancel)>;

class TDownLoadURL : public TAction {
public:
  using TAction::TAction;
  std::string ClassName() const override { return "TDownLoadURL"; }
  std::string URL;
  std::string FileName;
  TDownloadProgressEvent OnDownloadProgress;
  // Downloads URL into FileName (made anew, never through a link), firing
  // the progress event; true when the whole document arrived. A cancelled
  // or failed download leaves no file.
  bool ExecuteTarget();
  bool Execute() override;
  // Why the last download failed ("" when it did not).
  const std::string& LastError() const { return FLastError; }
  bool Running() const { return FRunning; }

private:
  std::string FLastError;
  bool FRunning = false;
};

}  // namespace vcl
