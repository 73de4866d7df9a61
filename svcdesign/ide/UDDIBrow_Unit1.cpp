/*
 * Shows a browser for UDDI registries and hands the WSDL location picked there to the import
 * dialog. A search fills the tree with businesses or services, and expanding or selecting nodes
 * fetches details through FInquire, with business and service details kept in FCache. Picking a
 * binding fills BindingInfo, which BrowseUDDIForImport passes on if Import was pressed. Nodes hold
 * raw pointers into the result lists, so the tree must be emptied before those lists go. Traffic
 * is also recorded in a ring of trace slots. The constructor loads the settings and the destructor
 * saves them.
 */
#include "svcdesign/ide/UDDIBrow_Unit1.h"

#include <algorithm>

#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Registry.h"
#include "platform/soap/Locations.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormResource.h"
#include "platform/xml/XMLDoc.h"
#include "svcdesign/ide/WSDLBindForm.h"

namespace svcdesign {

// Placeholders under the reserved .example domain: there are no public
// version 1 registries left, so the user names the real one.
const TBuiltInRegistry BuiltInRegistries[5] = {
    {"Operator One", "https://uddi.operator-one.example/inquire"},
    {"Operator One Test", "https://test.uddi.operator-one.example/inquire"},
    {"Operator Two", "https://uddi.operator-two.example/inquire"},
    {"Operator Two Test", "https://test.uddi.operator-two.example/inquire"},
    {"Operator Three", "https://uddi.operator-three.example/inquire"},
};

namespace {

constexpr const char* SWizardState = "Wizard State";
constexpr const char* SSettings = "Settings";
constexpr const char* SRegistries = "Registries";
constexpr const char* SInvalidRegistryURL = "*** Invalid Registry URL ***";
constexpr int DefaultTimeout = 30000;
constexpr int DefaultTraceSize = 15;
// Each slot keeps a whole request and response: the settings file cannot ask for more.
constexpr int MaxTraceSize = 1000;
// Also the value RowCount falls back to when the box holds no number.
constexpr int DefaultMaxRows = 20;
// Heights the layout adds up for the minimum form height.
constexpr int CaptionHeight = 22;
constexpr int ToolBarHeight = 0;

template <class T>
T* Must(vcl::TCustomForm& form, const char* name) {
  return &form.Control<T>(name);
}

// The line's name, or the whole line when it has no "=".
std::string RegistryName(const std::string& line) {
  size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(0, eq);
}

}  // namespace

std::string TUDDIBrowMainForm::SettingsFileName() {
  std::string dir;
  com::IPtr<host::IIdeEnvironmentServices> env;
  // The host's own directory wins; without the service, or when it returns an empty path, the
  // general settings folder is used.
  if (com::Supports(host::VarnelIDEServices, env)) dir = env->GetSettingsDirectory();
  if (dir.empty()) dir = rtl::SettingsFolder();
  return rtl::IncludeTrailingPathDelimiter(dir) + "UDDIBrow.ini";
}

TUDDIBrowMainForm::TUDDIBrowMainForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  // Registered before the form resource is loaded, because the resource names HTTPRIO1's class as
  // text and the loader needs a way to create it.
  vcl::RegisterComponentClass("THTTPRIO", [](vcl::TComponent* o) -> vcl::TComponent* {
    return new THTTPRIOComponent(o);
  });
  // The keys are the handler names the resource refers to, so renaming one means changing the
  // resource as well.
  vcl::TFormHandlers handlers = {
      {"RegistryURLChange", [this](rtl::TObject* s) { RegistryURLChange(s); }},
      {"RegistryURLExit", [this](rtl::TObject* s) { RegistryURLExit(s); }},
      {"NameChange", [this](rtl::TObject* s) { NameChange(s); }},
      {"FindClick", [this](rtl::TObject* s) { FindClick(s); }},
      {"ImportButtonClick", [this](rtl::TObject* s) { ImportButtonClick(s); }},
      {"HelpButtonClick", [this](rtl::TObject* s) { HelpButtonClick(s); }},
  };
  vcl::LoadFormResource(*this, "UDDIBrow_Unit1.frm", handlers);

  // These lookups work only after the resource is loaded, since it creates the controls.
  SearchPanel = Must<vcl::TPanel>(*this, "SearchPanel");
  RegistryURL = Must<vcl::TComboBox>(*this, "RegistryURL");
  SearchPages = Must<vcl::TPageControl>(*this, "SearchPages");
  NameTab = Must<vcl::TTabSheet>(*this, "NameTab");
  NameEdit = Must<vcl::TEdit>(*this, "Name");
  CaseSensitive = Must<vcl::TCheckBox>(*this, "CaseSensitive");
  ExactMatch = Must<vcl::TCheckBox>(*this, "ExactMatch");
  BusinessOrService = Must<vcl::TComboBox>(*this, "BusinessOrService");
  SortBy = Must<vcl::TComboBox>(*this, "SortBy");
  Rows = Must<vcl::TComboBox>(*this, "Rows");
  Find = Must<vcl::TButton>(*this, "Find");
  ImportButton = Must<vcl::TButton>(*this, "ImportButton");
  HelpButton = Must<vcl::TButton>(*this, "HelpButton");
  CancelButton = Must<vcl::TButton>(*this, "CancelButton");
  BusSer = Must<vcl::TTreeView>(*this, "BusSer");
  DetailPanel = Must<vcl::TPanel>(*this, "DetailPanel");
  NameFieldLabel = Must<vcl::TLabel>(*this, "NameFieldLabel");
  NameField = Must<vcl::TEdit>(*this, "NameField");
  DescriptionField = Must<vcl::TMemo>(*this, "DescriptionField");
  DetailFieldOneLabel = Must<vcl::TLabel>(*this, "DetailFieldOneLabel");
  DetailFieldOne = Must<vcl::TEdit>(*this, "DetailFieldOne");
  DetailFieldTwoLabel = Must<vcl::TLabel>(*this, "DetailFieldTwoLabel");
  DetailFieldTwo = Must<vcl::TEdit>(*this, "DetailFieldTwo");
  XMLRequest = Must<vcl::TMemo>(*this, "XMLRequest");
  XMLResponse = Must<vcl::TMemo>(*this, "XMLResponse");
  XMLUpDown = Must<vcl::TUpDown>(*this, "XMLUpDown");
  XMLUpDownLabel = Must<vcl::TLabel>(*this, "XMLUpDownLabel");
  StatusBar1 = Must<vcl::TStatusBar>(*this, "StatusBar1");
  HTTPRIO1 = Must<THTTPRIOComponent>(*this, "HTTPRIO1");

  // Events whose signatures the resource cannot name.
  BusSer->OnExpanding = [this](rtl::TObject* s, vcl::TTreeNode* n, bool& allow) { BusSerExpanding(s, n, allow); };
  BusSer->OnChange = [this](rtl::TObject* s, vcl::TTreeNode* n) { BusSerChange(s, n); };
  XMLUpDown->OnClickButton = [this](rtl::TObject* s, vcl::TUDBtnType b) { XMLUpDownClick(s, b); };
  // The first panel shows the truncation mark, the second the registry address, the third the key
  // or WSDL location of the selected node.
  StatusBar1->Panels.resize(3);
  StatusBar1->Panels[0].Width = 70;
  StatusBar1->Panels[1].Width = 400;
  StatusBar1->Panels[2].Width = 50;

  soap::THTTPRIO& rio = HTTPRIO();
  rio.HTTPWebNode.Agent = "Varnel SOAP 1.1";
  rio.HTTPWebNode.UseUTF8InHeader = true;
  rio.Converter.Options = {soap::soSendMultiRefObj, soap::soTryAllSchema, soap::soRootRefNodesToBody,
                           soap::soDontSendEmptyNodes};
  rio.Converter.Encoding = "UTF-8";
  // The handlers capture this form, so the destructor has to detach them.
  rio.OnBeforeExecute = [this](const std::string&, std::string& request) { TraceRequest(request); };
  rio.OnAfterExecute = [this](const std::string&, const std::string& response) { TraceResponse(response); };
  rio.Converter.Events.OnMemberDataNotReceived = [this](const std::string& cls, const std::string& member) {
    // Diagnostics are appended to the response text of the latest request.
    if (FDiagnosticsOn) TraceAppend(rtl::Format("Missing  : %s.%s\r\n", {cls, member}));
  };
  rio.Converter.Events.OnUnhandledNode = [this](const std::string& name, xml::TXMLNode& node) {
    if (!FDiagnosticsOn) return;
    std::string text;
    try {
      text = node.XML(/*indent=*/true);
    } catch (const std::exception&) {
      // If indenting fails, the plain text is traced instead, so that the node is still recorded.
      text = node.XML();
    }
    TraceAppend(rtl::Format("Unhandled: %s:\r\n%s\r\n", {name, text}));
  };

  // Creation, step 1: the page, the inquiry interface, cache and record.
  SearchPages->SetActivePage(NameTab);
  // The searches and detail requests all go through this interface.
  com::Supports(HTTPRIO1->RIO, FInquire);
  FCache = GetUDDIResultCache();
  BindingInfo = GetImportBindingInfo();
  // Comes after the controls and the connection are set up, because it writes to both and applies
  // the saved registry.
  LoadSettings();
  DoCreate();
}

TUDDIBrowMainForm::~TUDDIBrowMainForm() {
  try {
    SaveSettings();
  } catch (const std::exception&) {
    // closing the browser never fails over its settings
  }
  // Detached first, so that no late event writes to a form that is being destroyed.
  soap::THTTPRIO& rio = HTTPRIO();
  rio.OnBeforeExecute = nullptr;
  rio.OnAfterExecute = nullptr;
  rio.Converter.Events = {};
  // Stays set for good: removing nodes may raise change events, and those must not start requests
  // any more.
  FClearing = true;
  BusSer->Items.Clear();
  FInquire = nullptr;
}

void TUDDIBrowMainForm::LoadSettings() {
  // Kept open until SaveSettings writes to the same object. Entries the form only reads, such as
  // DebugTraces and XMLTraceSize, therefore survive the rewrite.
  FSettings = std::make_unique<rtl::TMemIniFile>(SettingsFileName());
  rtl::TMemIniFile& ini = *FSettings;
  // The current values are the defaults, so the form keeps the resource's placement when the file
  // has none.
  Left = ini.ReadInteger(SWizardState, "FormLeft", Left);
  Top = ini.ReadInteger(SWizardState, "FormTop", Top);
  Width = ini.ReadInteger(SWizardState, "FormWidth", Width);
  Height = ini.ReadInteger(SWizardState, "FormHeight", Height);
  ExactMatch->SetChecked(rtl::SameText(ini.ReadString(SWizardState, "ExactMatch", "false"), "true"));
  CaseSensitive->SetChecked(rtl::SameText(ini.ReadString(SWizardState, "CaseSensitive", "false"), "true"));
  int maxRows = ini.ReadInteger(SWizardState, "MaxRows", DefaultMaxRows);
  // Zero or less keeps the resource's choice. A number missing from the list is added: 35 becomes
  // a new "35" entry and is selected.
  if (maxRows > 0) {
    std::string text = std::to_string(maxRows);
    int i = Rows->Items.IndexOf(text);
    if (i < 0) i = Rows->Items.Add(text);
    Rows->SetItemIndex(i);
  }

  // Step 2: time-out and diagnostics.
  int timeout = ini.ReadInteger(SSettings, "Timeout", DefaultTimeout);
  // Diagnostics are also on when the running program's path contains "UDDIBrow".
  FDiagnosticsOn = rtl::SameText(ini.ReadString(SSettings, "DebugTraces", "false"), "true") ||
                   rtl::ContainsText(rtl::ParamStr(0), "UDDIBrow");

  // Step 3: the registries, the saved ones first.
  ini.ReadSectionValues(SRegistries, FRegistries);
  for (const auto& r : BuiltInRegistries)
    if (FRegistries.IndexOfName(r.Name) < 0) FRegistries.Add(std::string(r.Name) + "=" + r.URL);
  RegistryURL->Items.Clear();
  for (int i = 0; i < FRegistries.Count(); ++i) RegistryURL->Items.Add(RegistryName(FRegistries[i]));
  std::string last = ini.ReadString(SSettings, "LastRegistry", "");
  // Filled by code: the address is applied once below.
  auto change = std::move(RegistryURL->OnChange);
  // Moving from a callback does not promise to leave it empty, so it is cleared explicitly.
  RegistryURL->OnChange = nullptr;
  // The saved text may be a registry name or a typed address; ApplyRegistry resolves both. Without
  // one, the first registry is selected.
  if (!last.empty()) RegistryURL->SetText(last);
  else RegistryURL->SetItemIndex(0);
  RegistryURL->OnChange = std::move(change);

  // Step 4: trace, address, time-outs, layout.
  SetTraceCapacity(ini.ReadInteger(SSettings, "XMLTraceSize", DefaultTraceSize));
  ApplyRegistry();
  soap::THTTPRIO& rio = HTTPRIO();
  // One setting serves all three time-outs, and a negative one becomes 0. SaveSettings can
  // therefore write back the connect time-out alone.
  rio.HTTPWebNode.ConnectTimeout = rio.HTTPWebNode.SendTimeout = rio.HTTPWebNode.ReceiveTimeout =
      std::max(timeout, 0);
  int fieldWidth = DetailPanel->Width - 8;
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{NameField, DescriptionField, DetailFieldOne,
                                                                DetailFieldTwo})
    c->Width = fieldWidth;
  // Keeps the Find button within the form. With the panel at 0, Find at 100 and a height of 25,
  // the minimum is 22 + 0 + 0 + 100 + 25 + 8 = 155.
  Constraints.MinHeight = CaptionHeight + ToolBarHeight + SearchPanel->Top + Find->Top + Find->Height + 8;
}

void TUDDIBrowMainForm::SaveSettings() {
  // A second call does nothing, because the first releases FSettings at its end.
  if (!FSettings) return;
  rtl::TMemIniFile& ini = *FSettings;
  ini.WriteInteger(SWizardState, "FormLeft", Left);
  ini.WriteInteger(SWizardState, "FormTop", Top);
  ini.WriteInteger(SWizardState, "FormWidth", Width);
  ini.WriteInteger(SWizardState, "FormHeight", Height);
  ini.WriteString(SWizardState, "ExactMatch", ExactMatch->Checked() ? "true" : "false");
  ini.WriteString(SWizardState, "CaseSensitive", CaseSensitive->Checked() ? "true" : "false");
  ini.WriteInteger(SWizardState, "MaxRows", RowCount());
  ini.WriteInteger(SSettings, "Timeout", HTTPRIO().HTTPWebNode.ConnectTimeout);
  ini.WriteString(SSettings, "LastRegistry", RegistryURL->Text());
  // The list includes the built-in registries, so they are written too. At the next start they
  // count as saved entries and keep the address from the file.
  for (int i = 0; i < FRegistries.Count(); ++i) {
    std::string line = FRegistries[i];
    if (line.find('=') != std::string::npos) ini.WriteString(SRegistries, FRegistries.Names(i), FRegistries.ValueFromIndex(i));
    else ini.WriteString(SRegistries, std::to_string(i), line);
  }
  try {
    ini.UpdateFile();
  } catch (const std::exception&) {
    // a settings file that cannot be written costs only the settings
  }
  FSettings.reset();
}

void TUDDIBrowMainForm::SetProxyInfo(const std::string& UserName, const std::string& Password,
                                     const std::string& Proxy) {
  soap::THTTPReqResp& node = HTTPRIO().HTTPWebNode;
  node.UserName = UserName;
  node.Password = Password;
  node.Proxy = Proxy;
  // Takes the registry address in force at this call, which the constructor has already applied.
  // ApplyRegistry does not touch this field.
  node.CredentialsURL = FURLValid ? HTTPRIO().URL() : std::string();
}

// ------------------------------------------------------------ the registry

void TUDDIBrowMainForm::ApplyRegistry() {
  std::string shown = RegistryURL->Text();
  // The box holds a name or an address. "Operator One" is looked up in the list; a typed address
  // has no entry there and is used itself.
  std::string url = FRegistries.Values(shown);
  if (url.empty()) url = shown;
  if (StatusBar1->Panels.size() < 3) StatusBar1->Panels.resize(3);
  try {
    HTTPRIO().SetURL(url);
    FURLValid = true;
    StatusBar1->Panels[1].Text = HTTPRIO().URL();
  } catch (const rtl::Exception&) {
    // A rejected address is not reported by a dialog: the status bar shows it, and UpdateFind
    // disables the search.
    FURLValid = false;
    StatusBar1->Panels[1].Text = SInvalidRegistryURL;
  }
  UpdateFind();
}

void TUDDIBrowMainForm::UpdateFind() { Find->Enabled = !NameEdit->Text().empty() && FURLValid; }

void TUDDIBrowMainForm::RegistryURLChange(rtl::TObject*) { ApplyRegistry(); }

void TUDDIBrowMainForm::RegistryURLExit(rtl::TObject*) {
  ApplyRegistry();
  // Brings the user back to the box until the address is accepted.
  if (!FURLValid) RegistryURL->SetFocus();
}

void TUDDIBrowMainForm::NameChange(rtl::TObject*) { UpdateFind(); }

// "50" gives 50 and "abc" gives 20. Zero and negative numbers pass through, so KeepAsked sets its
// own lower limit.
int TUDDIBrowMainForm::RowCount() const { return rtl::StrToIntDef(Rows->Text(), DefaultMaxRows); }

// ------------------------------------------------------------------ search

void TUDDIBrowMainForm::ClearTree() {
  // Makes BusSerChange ignore selection changes while nodes are being removed.
  FClearing = true;
  try {
    BusSer->Items.Clear();
  } catch (...) {
    // Reset on failure too; otherwise the tree would ignore every later selection.
    FClearing = false;
    throw;
  }
  FClearing = false;
}

bool TUDDIBrowMainForm::AskContinue(const std::exception& e) {
  std::string text;
  // A fault from the registry carries a detail text that what() alone might not show.
  if (auto* remote = dynamic_cast<const soap::ERemotableException*>(&e))
    text = rtl::Format("An error was encountered: %s - %s. Continue?", {remote->Message, remote->FaultDetail});
  else
    text = rtl::Format("An error was encountered: %s. Continue?", {std::string(e.what())});
  return vcl::MessageBox(text, "UDDI Browsing Error", vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
}

void TUDDIBrowMainForm::FindClick(rtl::TObject*) {
  // The saver restores the cursor when the method is left, also by an exception.
  vcl::TCursorSaver hourglass;
  try {
    // Any text other than "Service" starts a business search.
    if (BusinessOrService->Text() == "Service") ServiceSearch();
    else BusinessSearch();
  } catch (const soap::ERemotableException& e) {
    // The fault string alone ("Client Error") says little: the default
    // handler shows it with the registry's own explanation.
    if (e.FaultDetail.empty()) throw;
    throw soap::ERemotableException(e.Message + " - " + e.FaultDetail, e.FaultCode, e.FaultActor, e.FaultDetail);
  }
}

// A registry may answer with more rows than it was asked for: the browser
// keeps the rows asked for and marks the list as truncated.
template <class TInfos>
void TUDDIBrowMainForm::KeepAsked(TInfos& Infos, bool& Truncated) const {
  // At least one row is kept. With 20 asked and 23 received, the last three are erased and the
  // list is marked. This must happen before nodes are made, as they would point to erased entries.
  const size_t asked = static_cast<size_t>(std::max(RowCount(), 1));
  if (Infos.size() <= asked) return;
  Infos.erase(Infos.begin() + static_cast<std::ptrdiff_t>(asked), Infos.end());
  Truncated = true;
}

void TUDDIBrowMainForm::BusinessSearch() {
  // The request comes before any clearing, so a failed search leaves the previous result on
  // screen.
  auto list = FindBus(FInquire, RowCount(), NameEdit->Text(), ExactMatch->Checked(), CaseSensitive->Checked());
  // The nodes go before the cache and lists they point into.
  ClearTree();
  FCache->Clear();
  FServiceList.reset();
  // A new search starts a new record: nothing of an earlier pick stays in it.
  BindingInfo = GetImportBindingInfo();
  ImportButton->Enabled = false;
  // Taken before the list is moved into the cache. The move changes the owner, not the object, so
  // the pointer stays usable below.
  soap::BusinessList* businesses = list.get();
  KeepAsked(businesses->businessInfos, businesses->truncated);
  FCache->SetBusinessList(std::move(list));
  StatusBar1->Panels[0].Text = businesses->truncated ? "Truncated" : "";
  FMode = mdBusiness;
  vcl::TTreeNode* root = BusSer->Items.AddChild(
      nullptr, rtl::Format("(%d Entries)", {static_cast<int>(businesses->businessInfos.size())}));
  root->ImageIndex = 0;
  for (auto& info : businesses->businessInfos) {
    try {
      vcl::TTreeNode* node = BusSer->Items.AddChildObject(root, info->name, info.get());
      node->ImageIndex = 9;
      // Only shows the expand button; BusSerExpanding makes the child nodes when they are needed.
      node->SetHasChildren(!info->serviceInfos.empty());
    } catch (const rtl::Exception& e) {
      // Answering No stops the filling but keeps the nodes added so far.
      if (!AskContinue(e)) break;
    }
  }
  root->Expand(false);
  // The selection raises the tree's change event, which loads the first row's details.
  if (vcl::TTreeNode* first = root->GetFirstChild()) BusSer->SetSelected(first);
}

void TUDDIBrowMainForm::ServiceSearch() {
  auto list = FindSvc(FInquire, RowCount(), NameEdit->Text(), ExactMatch->Checked(), CaseSensitive->Checked());
  ClearTree();
  FCache->Clear();
  BindingInfo = GetImportBindingInfo();
  ImportButton->Enabled = false;
  // This list is owned by the form, not by the cache, and must live as long as the nodes made from
  // it.
  FServiceList = std::move(list);
  KeepAsked(FServiceList->serviceInfos, FServiceList->truncated);
  StatusBar1->Panels[0].Text = FServiceList->truncated ? "Truncated" : "";
  FMode = mdService;
  vcl::TTreeNode* root = BusSer->Items.AddChild(
      nullptr, rtl::Format("(%d Entries)", {static_cast<int>(FServiceList->serviceInfos.size())}));
  root->ImageIndex = 0;
  for (auto& info : FServiceList->serviceInfos) AddServiceNode(root, info.get());
  root->Expand(false);
  if (vcl::TTreeNode* first = root->GetFirstChild()) BusSer->SetSelected(first);
}

vcl::TTreeNode* TUDDIBrowMainForm::AddServiceNode(vcl::TTreeNode* parent, soap::ServiceInfo* info) {
  vcl::TTreeNode* node = BusSer->Items.AddChildObject(parent, info->name, info);
  node->ImageIndex = 4;
  // Needs the service's detail, so listing 20 services that are not cached costs 20 requests.
  node->SetHasChildren(ServiceHasTemplates(info->serviceKey));
  return node;
}

// Asks the registry only when the cache has no entry. The cache owns the result, so the pointer is
// good only until FCache is cleared by the next search.
soap::ServiceDetail* TUDDIBrowMainForm::ServiceDetailFor(const std::string& serviceKey) {
  if (soap::ServiceDetail* d = FCache->FindServiceDetail(serviceKey)) return d;
  auto fetched = GetSvcDetail(FInquire, serviceKey);
  soap::ServiceDetail* d = fetched.get();
  FCache->AddServiceDetail(std::move(fetched));
  return d;
}

bool TUDDIBrowMainForm::ServiceHasTemplates(const std::string& serviceKey) {
  soap::ServiceDetail* d = ServiceDetailFor(serviceKey);
  for (auto& s : d->businessService)
    if (s->bindingTemplates && !s->bindingTemplates->empty()) return true;
  return false;
}

// --------------------------------------------------------------- the tree

bool TUDDIBrowMainForm::IsBusinessNode(const vcl::TTreeNode* node) const {
  // The kind of a node follows from its level and FMode. The root is level 0 and carries no data.
  // In business mode, businesses are level 1, services 2 and bindings 3; in service mode, services
  // are level 1 and bindings 2.
  return node && node->Data && node->Level() == 1 && FMode == mdBusiness;
}

bool TUDDIBrowMainForm::IsServiceNode(const vcl::TTreeNode* node) const {
  if (!node || !node->Data) return false;
  if (FMode == mdBusiness) return IsBusinessNode(node->Parent());
  return node->Level() == 1;
}

bool TUDDIBrowMainForm::IsBindingNode(const vcl::TTreeNode* node) const {
  return node && node->Data && IsServiceNode(node->Parent());
}

void TUDDIBrowMainForm::BusSerExpanding(rtl::TObject*, vcl::TTreeNode* Node, bool&) {
  // Children are made once. A node that got none is tried again at the next expansion.
  if (!Node || Node->Count() > 0) return;
  vcl::TCursorSaver hourglass;
  if (IsBusinessNode(Node)) {
    auto* info = static_cast<soap::BusinessInfo*>(Node->Data);
    for (auto& s : info->serviceInfos) AddServiceNode(Node, s.get());
  } else if (IsServiceNode(Node)) {
    auto* info = static_cast<soap::ServiceInfo*>(Node->Data);
    soap::ServiceDetail* d = ServiceDetailFor(info->serviceKey);
    // Only the first service of the detail is used.
    if (d->businessService.empty() || !d->businessService.front()->bindingTemplates) return;
    for (auto& t : *d->businessService.front()->bindingTemplates) {
      vcl::TTreeNode* child =
          BusSer->Items.AddChildObject(Node, t->description.empty() ? t->bindingKey : t->description, t.get());
      child->ImageIndex = 1;
      child->SetHasChildren(false);
    }
  }
}

void TUDDIBrowMainForm::BusSerChange(rtl::TObject*, vcl::TTreeNode* Node) {
  if (FClearing || !Node) return;
  vcl::TCursorSaver hourglass;
  // Import stays off unless ShowBinding finds a usable location, so a business, a service or the
  // root cannot be imported.
  ImportButton->Enabled = false;
  if (IsBusinessNode(Node)) ShowBusiness(*static_cast<soap::BusinessInfo*>(Node->Data));
  else if (IsServiceNode(Node)) ShowService(*static_cast<soap::ServiceInfo*>(Node->Data));
  else if (IsBindingNode(Node)) ShowBinding(*static_cast<soap::BindingTemplate*>(Node->Data));
}

void TUDDIBrowMainForm::ShowDetails(const std::string& nameLabel, const std::string& name,
                                    const std::string& description, const std::string& oneLabel,
                                    const std::string& one, const std::string& twoLabel, const std::string& two) {
  NameFieldLabel->Caption = nameLabel;
  NameField->SetText(name);
  DescriptionField->SetText(description);
  DetailFieldOneLabel->Caption = oneLabel;
  DetailFieldOne->SetText(one);
  DetailFieldTwoLabel->Caption = twoLabel;
  DetailFieldTwo->SetText(two);
}

void TUDDIBrowMainForm::ShowBusiness(soap::BusinessInfo& info) {
  StatusBar1->Panels[2].Text = rtl::Format("BusinessKey: %s", {info.businessKey});
  soap::BusinessDetail* detail = FCache->GetBusinessDetail();
  // The cache slot holds one business at a time, so its key is compared before it is reused.
  if (!detail || detail->businessEntity.empty() || detail->businessEntity.front()->businessKey != info.businessKey) {
    FCache->SetBusinessDetail(GetBusDetail(FInquire, info));
    detail = FCache->GetBusinessDetail();
  }
  if (!detail || detail->businessEntity.empty()) {
    // Clears the fields, so that the previous business is not shown under the new selection.
    ShowDetails("Name:", "", "", "Business Key:", "", "Authorized Name:", "");
    return;
  }
  const soap::BusinessEntity& e = *detail->businessEntity.front();
  ShowDetails("Name:", e.name, e.description, "Business Key:", e.businessKey, "Authorized Name:", e.authorizedName);
}

void TUDDIBrowMainForm::ShowService(soap::ServiceInfo& info) {
  StatusBar1->Panels[2].Text = rtl::Format("ServiceKey: %s", {info.serviceKey});
  soap::ServiceDetail* d = ServiceDetailFor(info.serviceKey);
  if (d->businessService.empty()) {
    ShowDetails("Name:", "", "", "Service Key:", "", "Business Key:", "");
    return;
  }
  const soap::BusinessService& s = *d->businessService.front();
  ShowDetails("Name:", s.name, s.description, "Service Key:", s.serviceKey, "Business Key:", s.businessKey);
}

void TUDDIBrowMainForm::ShowBinding(soap::BindingTemplate& tmpl) {
  ShowDetails("Access Point:", tmpl.accessPoint ? tmpl.accessPoint->Text : "", tmpl.description, "Service Key:",
              tmpl.serviceKey, "Binding Key:", tmpl.bindingKey);
  std::string location;
  // A location from the registry is a network document: a file path or a
  // file: URL would make the import read local files.
  if (GetWSDL(FInquire, &tmpl, location) && !location.empty() && soap::IsHttpURL(location)) {
    BindingInfo->SetWSDLLocation(location);
    StatusBar1->Panels[2].Text = rtl::Format("wsdl: %s", {location});
    ImportButton->Hint = rtl::Format("Import WSDL at (%s)", {location});
    // Asks for the binding again by its key. The access point comes from this answer, the operator
    // from the registry address, and the binding key from the tree's template.
    auto detail = GetBindingkeyDetail(FInquire, tmpl.bindingKey);
    if (!detail || detail->bindingTemplate.empty()) {
      BindingInfo->SetAccessPoint("");
      BindingInfo->SetOperator("");
      BindingInfo->SetBindingKey("");
    } else {
      const soap::BindingTemplate& first = *detail->bindingTemplate.front();
      // The record is reused across picks: a template without an access
      // point must not inherit the one picked before.
      BindingInfo->SetAccessPoint(first.accessPoint ? first.accessPoint->Text : "");
      BindingInfo->SetOperator(HTTPRIO().URL());
      BindingInfo->SetBindingKey(tmpl.bindingKey);
    }
    // Enabled last: if a request above throws, the button remains off as BusSerChange left it.
    ImportButton->Enabled = true;
    ImportButton->ShowHint = true;
  } else {
    StatusBar1->Panels[2].Text = rtl::Format("BindingKey: %s", {tmpl.bindingKey});
    // BindingInfo may still hold an earlier pick, so the button has to be off here.
    ImportButton->Enabled = false;
    ImportButton->Hint.clear();
    ImportButton->ShowHint = false;
  }
}

// ----------------------------------------------------------------- closing

void TUDDIBrowMainForm::ImportButtonClick(rtl::TObject*) {
  // BrowseUDDIForImport tests this flag, not the modal result, which only closes the window.
  ImportChosen = true;
  ModalResult = vcl::mrOk;
}

void TUDDIBrowMainForm::HelpButtonClick(rtl::TObject*) { vcl::Application->HelpContext(HelpContext); }

// --------------------------------------------------------------- the trace

void TUDDIBrowMainForm::SetTraceCapacity(int capacity) {
  // 0 or less would divide by zero at the next request.
  capacity = std::clamp(capacity, 1, MaxTraceSize);
  // Both positions return to 0 if either falls outside the new size, as slot 12 would with a
  // capacity of 10.
  if (FLatest >= capacity || FShown >= capacity) {
    FLatest = 0;
    FShown = 0;
  }
  FRequests.resize(static_cast<size_t>(capacity));
  FResponses.resize(static_cast<size_t>(capacity));
  UpdateTraceLabel();
}

void TUDDIBrowMainForm::TraceRequest(const std::string& request) {
  int cap = TraceCapacity();
  // Slots are reused in turn. With 15 slots and 17 requests recorded, the next one goes to slot 2
  // and replaces request 3.
  FLatest = FTotal % cap;
  ++FTotal;
  FRequests[static_cast<size_t>(FLatest)] = request;
  // The slot may hold an older response, and TraceAppend adds to whatever is there.
  FResponses[static_cast<size_t>(FLatest)].clear();
  // The view jumps to the newest request, so the response can be written straight to its box.
  FShown = FLatest;
  ShowTraceSlot();
  UpdateTraceLabel();
}

void TUDDIBrowMainForm::TraceResponse(const std::string& response) {
  // Replaces the slot's text, so diagnostics survive only if they are appended afterwards.
  FResponses[static_cast<size_t>(FLatest)] = response;
  XMLResponse->SetText(response);
}

void TUDDIBrowMainForm::TraceAppend(const std::string& text) {
  FResponses[static_cast<size_t>(FLatest)] += text;
  XMLResponse->SetText(FResponses[static_cast<size_t>(FLatest)]);
}

void TUDDIBrowMainForm::ShowTraceSlot() {
  XMLRequest->SetText(FRequests[static_cast<size_t>(FShown)]);
  XMLResponse->SetText(FResponses[static_cast<size_t>(FShown)]);
}

void TUDDIBrowMainForm::UpdateTraceLabel() {
  int cap = TraceCapacity();
  // Counts back from the newest request. With 15 slots, 17 requests, the latest in slot 1 and slot
  // 14 shown, the distance is (15 + 1 - 14) % 15 = 2, giving "(15 of 17)". Adding cap keeps the
  // left operand from going negative.
  int shownNumber = FTotal - ((cap + FLatest - FShown) % cap);
  XMLUpDownLabel->Caption = rtl::Format("(%d of %d)", {shownNumber, FTotal});
}

void TUDDIBrowMainForm::XMLUpDownClick(rtl::TObject*, vcl::TUDBtnType Button) {
  if (FTotal == 0) return;
  int cap = TraceCapacity();
  if (Button == vcl::btNext) {
    if (FShown != FLatest) FShown = (FShown + 1) % cap;
  } else {
    // Once the ring is full, the oldest entry follows the latest; before that it is slot 0. With
    // 15 slots and the latest in slot 1, the oldest is slot 2.
    int oldest = FTotal >= cap ? (FLatest + 1) % cap : 0;
    // Adding cap - 1 steps back one slot without going negative: from slot 0 to slot 14 of 15.
    // Both directions stop at their end instead of wrapping around.
    if (FShown != oldest) FShown = (FShown + cap - 1) % cap;
  }
  ShowTraceSlot();
  UpdateTraceLabel();
}

// ------------------------------------------------------ the import dialog

bool BrowseUDDIForImport(const std::string& UserName, const std::string& Password, const std::string& Proxy,
                         com::IPtr<IImportBindingInfo>& Chosen) {
  // Cleared first, so the caller holds no earlier choice if the user cancels or the browser
  // throws.
  Chosen = nullptr;
  TUDDIBrowMainForm browser(nullptr);
  browser.SetProxyInfo(UserName, Password, Proxy);
  browser.ShowModal();
  if (!browser.ImportChosen) return false;
  // The smart pointer keeps the record alive after the local form is destroyed on return.
  Chosen = browser.BindingInfo;
  return true;
}

void InitializeUDDIBrow() { UDDIBrowse = BrowseUDDIForImport; }

void FinalizeUDDIBrow() {
  // Clears the hook only if it still points to this browser, so that one installed by other code
  // is left in place.
  if (UDDIBrowse == BrowseUDDIForImport) UDDIBrowse = nullptr;
}

}  // namespace svcdesign
