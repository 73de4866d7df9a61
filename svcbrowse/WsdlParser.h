// The WSDL probe of the Add Web Reference dialog: a hidden window that
// downloads a URL into a private temporary file and tells, through its
// completion event, whether the document is a service description (its text
// holds "definitions"). A probe asked for while another runs cancels that one,
// and the newest URL is downloaded next; the result of a download that was
// overtaken is never reported.
#pragma once
#include <functional>
#include <string>
#include "platform/vcl/Messages.h"
#include "platform/vcl/WebBrowser.h"

namespace svcbrowse {

enum TExecuteState { esNone, esExecuting, esCancel };

using TDownloadCompleteEvent = std::function<void(rtl::TObject* Sender, bool isWsdl)>;

// The probe's own messages.
constexpr unsigned WM_DOWNLOADCOMPLETE = vcl::WM_USER + 2;   // 1026
constexpr unsigned WM_DOWNLOADCANCELLED = vcl::WM_USER + 3;  // 1027

class TWsdlParser : public vcl::TWinControl {
public:
  explicit TWsdlParser(vcl::TComponent* AOwner);
  ~TWsdlParser() override;
  std::string ClassName() const override { return "TWsdlParser"; }

  // Starts a probe of the URL (see the top of this file).
  void Execute(const std::string& url);

  TDownloadCompleteEvent OnDownloadComplete;
  TExecuteState State() const { return FState; }
  const std::string& TempFileName() const { return FTempFile; }
  const std::string& LastUrl() const { return FLastUrl; }
  vcl::TDownLoadURL* DownLoadUrl1() const { return FDownload; }

private:
  void DownloadProgress(unsigned progress, unsigned progressMax, vcl::TURLDownloadStatus status, bool& cancel);
  void WndProc(vcl::TMessage& message);
  void DownloadComplete(intptr_t generation);
  void DownloadCancelled();

  vcl::TDownLoadURL* FDownload;
  std::string FTempDir, FTempFile, FLastUrl;
  TExecuteState FState = esNone;
  // Which download a completion belongs to.
  intptr_t FGeneration = 0;
  bool FCancelPosted = false;
};

}  // namespace svcbrowse
