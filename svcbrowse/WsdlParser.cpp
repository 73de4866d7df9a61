#include "svcbrowse/WsdlParser.h"
#include "platform/host/Projects.h"
#include "platform/host/ToolsAPI.h"

namespace svcbrowse {

namespace {
constexpr const char* TempName = "_VrnlTmpWsdl";
}

TWsdlParser::TWsdlParser(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner) {
  Visible = false;
  FDownload = new vcl::TDownLoadURL(this);
  FDownload->Name = "DownLoadUrl1";
  FDownload->Enabled = true;
  FDownload->OnDownloadProgress = [this](rtl::TObject*, unsigned p, unsigned max, vcl::TURLDownloadStatus s,
                                         const std::string&, bool& cancel) { DownloadProgress(p, max, s, cancel); };
  // The host's temporary folder; the current one without the host's services.
  std::string dir = host::VarnelIDEServices ? rtl::GetTempDir() : rtl::GetCurrentDir();
  // That folder may be shared: the file lives in a folder of this probe's own.
  FTempDir = rtl::CreateUniqueDir(dir, "webref");
  FTempFile = rtl::IncludeTrailingPathDelimiter(FTempDir) + TempName;
  vcl::SetWindowProc(this, [this](vcl::TMessage& m) { WndProc(m); });
}

TWsdlParser::~TWsdlParser() {
  vcl::SetWindowProc(this, {});
  delete FDownload;
  rtl::DeleteFile(FTempFile);
  rtl::RemoveDir(FTempDir);
}

void TWsdlParser::Execute(const std::string& url) {
  FLastUrl = url;
  if (FState != esNone) {
    // The running download stops at its next report and starts again with this URL.
    FState = esCancel;
    return;
  }
  rtl::DeleteFile(FTempFile);
  FState = esExecuting;
  FCancelPosted = false;
  ++FGeneration;
  if (rtl::FileExists(FTempFile)) rtl::DeleteFile(FTempFile);
  FDownload->FileName = FTempFile;
  FDownload->URL = url;
  FDownload->Enabled = true;
  intptr_t generation = FGeneration;
  bool arrived = FDownload->ExecuteTarget();
  // A download that failed posts nothing: no probe is running any more.
  if (!arrived && FState == esExecuting && FGeneration == generation) FState = esNone;
}

void TWsdlParser::DownloadProgress(unsigned, unsigned, vcl::TURLDownloadStatus status, bool& cancel) {
  if (FState == esCancel) {
    cancel = true;
    if (!FCancelPosted) vcl::PostMessage(this, WM_DOWNLOADCANCELLED, 0, 0);
    FCancelPosted = true;
    // A cancelled download's end is no completion.
    return;
  }
  if (status == vcl::dsEndDownloadData) vcl::PostMessage(this, WM_DOWNLOADCOMPLETE, FGeneration, 0);
}

void TWsdlParser::WndProc(vcl::TMessage& m) {
  if (m.Msg == WM_DOWNLOADCOMPLETE)
    DownloadComplete(m.WParam);
  else if (m.Msg == WM_DOWNLOADCANCELLED)
    DownloadCancelled();
}

void TWsdlParser::DownloadComplete(intptr_t generation) {
  if (generation != FGeneration) return;
  if (FState == esCancel) {
    // A newer URL was asked for after this download ended: probe that one.
    FState = esNone;
    Execute(FLastUrl);
    return;
  }
  FState = esNone;
  std::string text = host::ReadTextFile(FTempFile);
  bool isWsdl = rtl::LowerCase(text).find("definitions") != std::string::npos;
  rtl::DeleteFile(FTempFile);
  if (OnDownloadComplete) OnDownloadComplete(this, isWsdl);
}

void TWsdlParser::DownloadCancelled() {
  FState = esNone;
  Execute(FLastUrl);
}

}  // namespace svcbrowse
