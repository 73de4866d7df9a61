// The "Add Web Reference" dialog: a browser in which the user finds a
// service description (or opens a WSDL file), a URL box with its history,
// and, once the probe recognises the shown document as WSDL, a proposed
// folder name and the "Add Reference" button, which hands URL and folder
// name to the add event and closes the dialog.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/host/HistoryLists.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/WebBrowser.h"
#include "svcbrowse/WsdlParser.h"

namespace svcbrowse {

// Every character outside ".", "0"-"9", "A"-"Z", "_", "a"-"z" becomes "_"
// (a character of several UTF-8 bytes is one character), and "_" goes in
// front when the first character is neither a letter nor "_".
std::string MakeValidIdent(const std::string& s);
// The folder name the dialog proposes for a URL: "" for a URL longer than
// 2048 characters; "WebReference" when the URL names no host or an IPv4
// address; else the host made a valid identifier, its dot-separated parts
// in reverse order.
std::string DefaultFolderName(const std::string& url);
// The host part of a URL as the system's URL parser gives it (at most 256
// characters); false when the URL cannot be parsed.
bool CrackUrlHost(const std::string& url, std::string& host);

enum TUrlBrowseState { ubsNone, ubsBeginAnchor, ubsBeginManual, ubsError };

using TAddWebRefEvent = std::function<void(rtl::TObject* Sender, const std::string& url, const std::string& folderName)>;

// The dialog's own message: show (lParam 1) or hide (0) the progress bar.
constexpr unsigned WM_SHOWPROGRESS = vcl::WM_USER + 1;  // 1025

inline constexpr const char* UDDIHistoryList = "UDDI History List";
inline constexpr const char* UDDIBrowserSection = "UDDIBrowser";

class TToolBar : public vcl::TCustomPanel {
public:
  using vcl::TCustomPanel::TCustomPanel;
  std::string ClassName() const override { return "TToolBar"; }
  int BorderWidth = 3;
  vcl::TNotifyEvent OnResize;
};

class TToolButton : public vcl::TButton {
public:
  using vcl::TButton::TButton;
  std::string ClassName() const override { return "TToolButton"; }
};

class TUDDIBrowser : public vcl::TForm {
public:
  TUDDIBrowser(vcl::TComponent* AOwner, TAddWebRefEvent onAddWebRef, rtl::TObject* data);
  ~TUDDIBrowser() override;
  std::string ClassName() const override { return "TUDDIBrowser"; }

  // Shows the dialog; the bounds go to the settings when it closes.
  vcl::TModalResult ShowModal();

  vcl::TWebBrowser* MainBrowser;
  TToolBar* MainToolbar;
  host::THistoryComboBox* UrlComboBox;
  vcl::TStatusBar* StatusBar;
  vcl::TProgressBar* MainProgressIndicator;
  vcl::TEdit* WebRefFolderName;
  vcl::TLabel* RefNameCaption;
  vcl::TButton* AddWebRefButton;
  vcl::TAction* AddWebRefAction;
  vcl::TFileOpen* FileOpen;
  TWsdlParser* Parser() const { return FParser; }

  const std::string& StartPage() const { return FStartPage; }
  TUrlBrowseState BrowseState() const { return FBrowseState; }
  bool WsdlFound() const { return FWsdlFound; }
  bool ProgressShown() const { return FProgressShown; }
  rtl::TObject* Data() const { return FData; }

  // The event handlers, as the browser and the controls call them.
  void BeforeNavigate(const std::string& url);
  void DocumentComplete(const std::string& url);
  void NavigateError();
  void CheckForWebReference();
  void ProbeResult(bool isWsdl);
  void ToolbarResize();

private:
  void FormShow();
  void WndProc(vcl::TMessage& m);
  void ShowProgress(bool show);
  void GoManual();
  void AddToHistory();
  void AddWebRefExecute();
  void ReadBounds();
  void WriteBounds();

  TAddWebRefEvent FOnAddWebRef;
  rtl::TObject* FData;
  std::string FStartPage;
  TUrlBrowseState FBrowseState = ubsNone;
  bool FWsdlFound = false;
  bool FProgressShown = false;
  int FWidthDiff = 0;
  TWsdlParser* FParser;
  host::THistoryList* FHistory;
  int FHistorySubscription = 0;
};

// Registers the dialog's control classes with the form reader (the unit's
// initialization).
void UDDIBrowserFormInitialization();

}  // namespace svcbrowse
