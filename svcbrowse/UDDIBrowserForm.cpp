/*
 * Lets the user browse to a service description and turns it into the URL and folder name for the
 * add event. Navigation events move FBrowseState along; when a document completes, its address
 * goes into the URL box and FParser probes it. The answer arrives in ProbeResult, which sets
 * FWsdlFound and proposes a folder name, and the Add action is enabled from those and the URL box.
 * The free functions at the top derive that name from the URL's host.
 */
#include "svcbrowse/UDDIBrowserForm.h"
#include "platform/host/AppSettings.h"
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/FormResource.h"

namespace svcbrowse {

namespace {

bool IsIdentStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// The dot counts as valid so that a host's parts survive MakeValidIdent and DefaultFolderName can
// still split them.
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.'; }

bool IsIPv4(const std::string& host) {
  if (host.empty() || !(host[0] >= '0' && host[0] <= '9')) return false;
  std::vector<std::string> parts = rtl::SplitString(host, ".");
  if (parts.size() != 4) return false;
  for (const std::string& p : parts) {
    int n = 0;
    if (p.empty() || p.size() > 3 || !rtl::TryStrToInt(p, n) || n < 0 || n >= 256) return false;
  }
  return true;
}

}  // namespace

std::string MakeValidIdent(const std::string& s) {
  std::string r;
  bool first = true, firstOk = false;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 1;
    // A UTF-8 lead byte takes its continuation bytes with it, so the whole character gives a
    // single "_".
    if (c >= 0xC0) {
      while (i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
    }
    if (first) firstOk = len == 1 && IsIdentStart(c);
    first = false;
    if (len == 1 && IsIdentChar(c))
      r += static_cast<char>(c);
    else
      r += '_';
    i += len;
  }
  // The test is on the first source character, not on the result: "3com" becomes "_3com", and "é1"
  // becomes "_1" and then "__1". Empty input stays empty.
  if (!s.empty() && !firstOk) r.insert(0, "_");
  return r;
}

bool CrackUrlHost(const std::string& url, std::string& host) {
  host.clear();
  size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return false;
  size_t start = scheme + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  // A bracketed IPv6 literal contains colons of its own, so it is cut at the bracket before the
  // port rule can see it. The brackets stay in the result.
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    authority = authority.substr(0, close + 1);
  } else if (size_t colon = authority.find(':'); colon != std::string::npos) {
    authority = authority.substr(0, colon);
  }
  if (authority.size() > 256) return false;
  host = authority;
  return true;
}

// The host "api.my-shop.test" first becomes "api.my_shop.test" and then "test.my_shop.api". The
// IPv4 test comes before the reversal, which would otherwise turn an address round.
std::string DefaultFolderName(const std::string& url) {
  if (url.size() > 2048) return {};
  std::string host;
  if (!CrackUrlHost(url, host)) host.clear();
  if (host.empty() || IsIPv4(host)) return "WebReference";
  std::vector<std::string> parts = rtl::SplitString(MakeValidIdent(host), ".");
  std::string r;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!r.empty() || it != parts.rbegin()) r += ".";
    r += *it;
  }
  return r;
}

TUDDIBrowser::TUDDIBrowser(vcl::TComponent* AOwner, TAddWebRefEvent onAddWebRef, rtl::TObject* data)
    : vcl::TForm(AOwner), FOnAddWebRef(std::move(onAddWebRef)), FData(data) {
  auto h = [this](void (TUDDIBrowser::*m)()) { return vcl::TNotifyEvent([this, m](rtl::TObject*) { (this->*m)(); }); };
  // The handlers capture the form and not the control pointers, because those are assigned only
  // after the resource has been loaded.
  vcl::LoadFormResource(
      *this, "UDDIBrowser.frm",
      {{"WebBrowserBackExecute", [this](rtl::TObject*) { MainBrowser->GoBack(); }},
       {"WebBrowserBackUpdate",
        [this](rtl::TObject*) { Control<vcl::TAction>("WebBrowserBack").Enabled = MainBrowser->CanGoBack(); }},
       {"WebBrowserForwardExecute", [this](rtl::TObject*) { MainBrowser->GoForward(); }},
       {"WebBrowserForwardUpdate",
        [this](rtl::TObject*) { Control<vcl::TAction>("WebBrowserForward").Enabled = MainBrowser->CanGoForward(); }},
       {"WebBrowserRefreshExecute", [this](rtl::TObject*) { MainBrowser->Refresh(); }},
       {"WebBrowserStopExecute", [this](rtl::TObject*) { MainBrowser->Stop(); }},
       {"WebBrowserHomeExecute", [this](rtl::TObject*) { MainBrowser->Navigate(FStartPage); }},
       {"WebBrowserGoExecute", h(&TUDDIBrowser::GoManual)},
       {"FileOpenAccept",
        [this](rtl::TObject*) {
          UrlComboBox->SetText(FileOpen->Dialog()->FileName);
          GoManual();
        }},
       {"AddWebRefActionExecute", h(&TUDDIBrowser::AddWebRefExecute)},
       {"AddWebRefActionUpdate",
        [this](rtl::TObject*) {
          // Needs a recognised WSDL, a folder name and a URL, so clearing either box disables the
          // button even after a successful probe.
          AddWebRefAction->Enabled =
              FWsdlFound && !WebRefFolderName->Text().empty() && !rtl::Trim(UrlComboBox->Text()).empty();
        }},
       {"HelpButtonClick", [this](rtl::TObject*) { host::ShowHelpContext(HelpContext); }}});
  // These lookups need the controls that LoadFormResource has just created, and everything below
  // relies on the pointers.
  MainBrowser = &Control<vcl::TWebBrowser>("MainBrowser");
  MainToolbar = &Control<TToolBar>("MainToolbar");
  UrlComboBox = &Control<host::THistoryComboBox>("UrlComboBox");
  StatusBar = &Control<vcl::TStatusBar>("StatusBar");
  MainProgressIndicator = &Control<vcl::TProgressBar>("MainProgressIndicator");
  WebRefFolderName = &Control<vcl::TEdit>("WebRefFolderName");
  RefNameCaption = &Control<vcl::TLabel>("RefNameCaption");
  AddWebRefButton = &Control<vcl::TButton>("AddWebRefButton");
  AddWebRefAction = &Control<vcl::TAction>("AddWebRefAction");
  FileOpen = &Control<vcl::TFileOpen>("FileOpen");

  MainBrowser->OnBeforeNavigate2 = [this](rtl::TObject*, const std::string& url, bool&) { BeforeNavigate(url); };
  MainBrowser->OnDocumentComplete = [this](rtl::TObject*, const std::string& url) { DocumentComplete(url); };
  MainBrowser->OnNavigateError = [this](rtl::TObject*, const std::string&, int, bool&) { NavigateError(); };
  MainBrowser->OnStatusTextChange = [this](rtl::TObject*, const std::string& text) {
    if (!StatusBar->Panels.empty()) StatusBar->Panels[0].Text = " " + text;
  };
  MainBrowser->OnProgressChange = [this](rtl::TObject*, int progress, int max) {
    MainProgressIndicator->Max = max;
    MainProgressIndicator->Position = progress;
  };
  UrlComboBox->AutoComplete = false;
  UrlComboBox->HistoryListSize = 12;
  UrlComboBox->OnSelect = [this](rtl::TObject*) { GoManual(); };
  UrlComboBox->OnKeyPress = [this](rtl::TObject*, char& key) {
    // 13 is the Enter key.
    if (key == 13) GoManual();
  };
  MainToolbar->OnResize = [this](rtl::TObject*) { ToolbarResize(); };
  OnShow = [this](rtl::TObject*) { FormShow(); };

  ActiveControl = MainBrowser;
  ReadBounds();
  FHistory = host::HistoryManager().RegisterHistoryList(UDDIHistoryList);
  host::HistoryManager().LoadHistoryList(UDDIHistoryList);
  // The subscription captures the form, so its id is kept for the destructor to cancel it.
  FHistorySubscription = host::HistoryManager().Subscribe([this](host::THistoryUpdate r) {
    if (r == host::huReload)
      UrlComboBox->LoadHistory();
    else
      UrlComboBox->StoreHistory();
  });
  // The box needs its list before LoadHistory can fill it.
  UrlComboBox->HistoryList = FHistory;
  UrlComboBox->LoadHistory();
  int buttons = 0;
  for (size_t i = 0; i < MainToolbar->ControlCount(); ++i)
    if (auto* b = dynamic_cast<TToolButton*>(MainToolbar->Controls(i))) buttons += b->Width;
  FWidthDiff = UrlComboBox->Width - 2 * MainToolbar->BorderWidth - buttons;

  FStartPage = host::AppIniFile()->ReadString(UDDIBrowserSection, "StartPage", "");
  // A configured page wins over the one in the template directory. Without the environment service
  // the path stays empty, and FormShow then navigates nowhere.
  if (FStartPage.empty()) {
    com::IPtr<host::IIdeEnvironmentServices> env;
    if (com::Supports(host::VarnelIDEServices, env)) FStartPage = env->GetTemplateDirectory() + "VarnelUDDI.html";
  }
  MainBrowser->HomePage = FStartPage;
  FParser = new TWsdlParser(this);
  FParser->SetParent(this);
  FParser->OnDownloadComplete = [this](rtl::TObject*, bool ok) { ProbeResult(ok); };
  vcl::SetWindowProc(this, [this](vcl::TMessage& m) { WndProc(m); });
  DoCreate();
}

TUDDIBrowser::~TUDDIBrowser() {
  // The window procedure captures this form, so it is detached before the members it uses are torn
  // down.
  vcl::SetWindowProc(this, {});
  delete FParser;
  FParser = nullptr;
  host::HistoryManager().Unsubscribe(FHistorySubscription);
}

vcl::TModalResult TUDDIBrowser::ShowModal() {
  vcl::TModalResult r = vcl::TForm::ShowModal();
  // Runs for any modal result, so a cancelled dialog keeps its new bounds too.
  WriteBounds();
  return r;
}

// The current bounds serve as defaults, so the form resource's values hold until something has
// been saved.
void TUDDIBrowser::ReadBounds() {
  auto ini = host::AppIniFile();
  Left = ini->ReadInteger(UDDIBrowserSection, "Left", Left);
  Top = ini->ReadInteger(UDDIBrowserSection, "Top", Top);
  Width = ini->ReadInteger(UDDIBrowserSection, "Width", Width);
  Height = ini->ReadInteger(UDDIBrowserSection, "Height", Height);
}

void TUDDIBrowser::WriteBounds() {
  auto ini = host::AppIniFile();
  ini->WriteInteger(UDDIBrowserSection, "Left", Left);
  ini->WriteInteger(UDDIBrowserSection, "Top", Top);
  ini->WriteInteger(UDDIBrowserSection, "Width", Width);
  ini->WriteInteger(UDDIBrowserSection, "Height", Height);
  ini->UpdateFile();
}

void TUDDIBrowser::FormShow() {
  ToolbarResize();
  if (!FStartPage.empty()) MainBrowser->Navigate(FStartPage);
}

void TUDDIBrowser::ToolbarResize() { UrlComboBox->Width = MainToolbar->Width + FWidthDiff; }

void TUDDIBrowser::WndProc(vcl::TMessage& m) {
  if (m.Msg == WM_SHOWPROGRESS) ShowProgress(m.LParam == 1);
}

// FProgressShown turns a repeated show or hide into a no-op; otherwise two shows in a row would
// add four panels and one hide would remove only two.
void TUDDIBrowser::ShowProgress(bool show) {
  if (show && !FProgressShown) {
    // Two more panels; the progress bar sits in the first one added.
    StatusBar->Panels.push_back({"", MainProgressIndicator->Width + 2});
    StatusBar->Panels.push_back({"", 50});
    // With one panel from the form, a status bar 600 wide and a progress bar of 100, the added
    // panel is 102, the first becomes 600 - 102 - 30 = 468, and the bar starts at 470.
    StatusBar->Panels[0].Width = StatusBar->Width - StatusBar->Panels[1].Width - 30;
    MainProgressIndicator->SetParent(StatusBar);
    MainProgressIndicator->Left = StatusBar->Panels[0].Width + 2;
    MainProgressIndicator->Top = 2;
    MainProgressIndicator->Visible = true;
    FProgressShown = true;
  } else if (!show && FProgressShown) {
    MainProgressIndicator->Visible = false;
    if (StatusBar->Panels.size() >= 3) StatusBar->Panels.resize(StatusBar->Panels.size() - 2);
    FProgressShown = false;
  }
}

void TUDDIBrowser::GoManual() {
  // Set before navigating, because BeforeNavigate keeps this state but marks other web navigations
  // as followed links. Only manual navigations reach the history when the document completes.
  FBrowseState = ubsBeginManual;
  MainBrowser->Navigate(UrlComboBox->Text());
}

void TUDDIBrowser::BeforeNavigate(const std::string& url) {
  // The prefix covers https as well. Other addresses, such as local files, change neither the
  // state nor the progress bar.
  if (rtl::StartsText("http", url)) {
    if (FBrowseState != ubsBeginManual) FBrowseState = ubsBeginAnchor;
    // Posted, so the status bar is rebuilt only after the browser's event has returned.
    vcl::PostMessage(this, WM_SHOWPROGRESS, 0, 1);
  }
}

// The state lasts until the next DocumentComplete, where it stops the probe from running on an
// error page.
void TUDDIBrowser::NavigateError() { FBrowseState = ubsError; }

// The order matters: the probe and the history both read the URL box, so it is filled first, and
// both depend on FBrowseState, so it is reset last.
void TUDDIBrowser::DocumentComplete(const std::string& url) {
  std::string shown = rtl::Trim(url);
  // The start page may come back as stored or in the browser's URL form. Either way the box is
  // left empty, so the page is not probed.
  bool startPage = !FStartPage.empty() &&
                   (rtl::SameText(shown, FStartPage) || rtl::SameText(shown, vcl::BrowserURL(FStartPage)));
  UrlComboBox->SetText(startPage ? std::string() : shown);
  CheckForWebReference();
  if (Visible) MainBrowser->SetFocus();
  if (FBrowseState == ubsBeginManual) AddToHistory();
  FBrowseState = ubsNone;
  vcl::PostMessage(this, WM_SHOWPROGRESS, 0, 0);
}

void TUDDIBrowser::CheckForWebReference() {
  // Drops the previous page's result first, so Add cannot stay enabled for it while a new probe is
  // pending.
  ProbeResult(false);
  if (FBrowseState == ubsError) return;
  std::string url = rtl::Trim(UrlComboBox->Text());
  if (url.empty()) return;
  std::string lower = rtl::LowerCase(url);
  size_t at = lower.find(".asmx");
  // Only a URL ending in ".asmx" is extended: "svc.asmx" is probed as "svc.asmx?wsdl", while
  // "svc.asmx?op=Add" goes as it is. The URL box keeps the address without the suffix.
  if (at != std::string::npos && at + 5 == lower.size()) url += "?wsdl";
  try {
    FParser->Execute(url);
  } catch (const std::exception&) {
    // A probe that cannot start leaves Add disabled.
  }
}

void TUDDIBrowser::ProbeResult(bool isWsdl) {
  FWsdlFound = isWsdl;
  if (isWsdl) {
    // The name comes from the URL the parser probed, not from the box. For a URL over 2048
    // characters it is empty, which keeps Add disabled until the user types one.
    WebRefFolderName->SetText(DefaultFolderName(FParser->LastUrl()));
  } else {
    WebRefFolderName->SetText("");
  }
  WebRefFolderName->Enabled = isWsdl;
  RefNameCaption->Enabled = isWsdl;
}

void TUDDIBrowser::AddToHistory() {
  FHistory->Add(rtl::Trim(UrlComboBox->Text()));
  host::HistoryManager().UpdateHistoryLists();
}

void TUDDIBrowser::AddWebRefExecute() {
  std::string folder = WebRefFolderName->Text();
  // The corrected name is written back, so the user sees the folder name that is passed on.
  // MakeValidIdent keeps dots, so a proposal such as "com.example" comes through unchanged.
  if (!rtl::IsValidIdent(folder, false)) {
    folder = MakeValidIdent(folder);
    WebRefFolderName->SetText(folder);
  }
  AddWebRefAction->Enabled = false;
  // An exception goes to the application and the dialog stays open.
  if (FOnAddWebRef) FOnAddWebRef(this, rtl::Trim(UrlComboBox->Text()), folder);
  AddToHistory();
  vcl::Application->ProcessMessages();
  ModalResult = vcl::mrOk;
}

// Must run before the first dialog is constructed, since its form resource names these classes.
void UDDIBrowserFormInitialization() {
  vcl::RegisterComponentClass("TWebBrowser", [](vcl::TComponent* o) -> vcl::TComponent* { return new vcl::TWebBrowser(o); });
  vcl::RegisterComponentClass("TToolBar", [](vcl::TComponent* o) -> vcl::TComponent* { return new TToolBar(o); });
  vcl::RegisterComponentClass("TToolButton", [](vcl::TComponent* o) -> vcl::TComponent* { return new TToolButton(o); });
  vcl::RegisterComponentClass("THistoryComboBox",
                              [](vcl::TComponent* o) -> vcl::TComponent* { return new host::THistoryComboBox(o); });
}

}  // namespace svcbrowse
