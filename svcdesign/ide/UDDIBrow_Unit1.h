// The UDDI registry browser: searches a UDDI version 1 registry by name,
// opens businesses, services and binding templates, and hands the import
// dialog a binding record when a template names a WSDL document. Keeps a
// ring of the last XML requests and responses.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/rtl/IniFiles.h"
#include "platform/soap/SOAPHTTPClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "svcdesign/engine/UDDIHlprDesign.h"

namespace svcdesign {

// The form's HTTP SOAP client as a component of the form.
class THTTPRIOComponent : public vcl::TComponent {
public:
  explicit THTTPRIOComponent(vcl::TComponent* AOwner) : vcl::TComponent(AOwner), RIO(new soap::THTTPRIO) {}
  std::string ClassName() const override { return "THTTPRIO"; }
  com::IPtr<soap::THTTPRIO> RIO;
};

// The registries offered when the settings do not name them.
struct TBuiltInRegistry {
  const char* Name;
  const char* URL;
};
extern const TBuiltInRegistry BuiltInRegistries[5];

class TUDDIBrowMainForm : public vcl::TForm {
public:
  explicit TUDDIBrowMainForm(vcl::TComponent* AOwner);
  ~TUDDIBrowMainForm() override;
  std::string ClassName() const override { return "TUDDIBrowMainForm"; }

  // The import dialog's user name, password and proxy. The user name and
  // password go only to the registry shown now.
  void SetProxyInfo(const std::string& UserName, const std::string& Password, const std::string& Proxy);

  // Read by the import dialog after the modal run.
  bool ImportChosen = false;
  com::IPtr<IImportBindingInfo> BindingInfo;

  // The file the settings live in ("UDDIBrow.ini" in the host's settings folder).
  static std::string SettingsFileName();

  // The controls, by their resource names.
  vcl::TPanel* SearchPanel;
  vcl::TComboBox* RegistryURL;
  vcl::TPageControl* SearchPages;
  vcl::TTabSheet* NameTab;
  vcl::TEdit* NameEdit;  // "Name" in the resource
  vcl::TCheckBox* CaseSensitive;
  vcl::TCheckBox* ExactMatch;
  vcl::TComboBox* BusinessOrService;
  vcl::TComboBox* SortBy;
  vcl::TComboBox* Rows;
  vcl::TButton* Find;
  vcl::TButton* ImportButton;
  vcl::TButton* HelpButton;
  vcl::TButton* CancelButton;
  vcl::TTreeView* BusSer;
  vcl::TPanel* DetailPanel;
  vcl::TLabel* NameFieldLabel;
  vcl::TEdit* NameField;
  vcl::TMemo* DescriptionField;
  vcl::TLabel* DetailFieldOneLabel;
  vcl::TEdit* DetailFieldOne;
  vcl::TLabel* DetailFieldTwoLabel;
  vcl::TEdit* DetailFieldTwo;
  vcl::TMemo* XMLRequest;
  vcl::TMemo* XMLResponse;
  vcl::TUpDown* XMLUpDown;
  vcl::TLabel* XMLUpDownLabel;
  vcl::TStatusBar* StatusBar1;
  THTTPRIOComponent* HTTPRIO1;

  soap::THTTPRIO& HTTPRIO() const { return *HTTPRIO1->RIO; }
  bool URLValid() const { return FURLValid; }
  bool DiagnosticsOn() const { return FDiagnosticsOn; }
  const rtl::TStringList& Registries() const { return FRegistries; }

  // The trace ring. A capacity below 1 is taken as 1.
  int TraceCapacity() const { return static_cast<int>(FRequests.size()); }
  void SetTraceCapacity(int capacity);
  int TraceTotal() const { return FTotal; }
  int TraceLatest() const { return FLatest; }
  int TraceShown() const { return FShown; }

  // The handlers the resource names.
  void RegistryURLChange(rtl::TObject* Sender);
  void RegistryURLExit(rtl::TObject* Sender);
  void NameChange(rtl::TObject* Sender);
  void FindClick(rtl::TObject* Sender);
  void ImportButtonClick(rtl::TObject* Sender);
  void HelpButtonClick(rtl::TObject* Sender);
  void BusSerExpanding(rtl::TObject* Sender, vcl::TTreeNode* Node, bool& AllowExpansion);
  void BusSerChange(rtl::TObject* Sender, vcl::TTreeNode* Node);
  void XMLUpDownClick(rtl::TObject* Sender, vcl::TUDBtnType Button);

  // The question after a failure while listing businesses; true for Yes.
  bool AskContinue(const std::exception& e);

private:
  enum TMode { mdBusiness, mdService };

  void LoadSettings();
  void SaveSettings();
  void ApplyRegistry();
  void UpdateFind();
  int RowCount() const;
  template <class TInfos>
  void KeepAsked(TInfos& Infos, bool& Truncated) const;
  void ClearTree();
  void BusinessSearch();
  void ServiceSearch();
  vcl::TTreeNode* AddServiceNode(vcl::TTreeNode* parent, soap::ServiceInfo* info);
  soap::ServiceDetail* ServiceDetailFor(const std::string& serviceKey);
  bool ServiceHasTemplates(const std::string& serviceKey);
  bool IsBusinessNode(const vcl::TTreeNode* node) const;
  bool IsServiceNode(const vcl::TTreeNode* node) const;
  bool IsBindingNode(const vcl::TTreeNode* node) const;
  void ShowBusiness(soap::BusinessInfo& info);
  void ShowService(soap::ServiceInfo& info);
  void ShowBinding(soap::BindingTemplate& tmpl);
  void ShowDetails(const std::string& nameLabel, const std::string& name, const std::string& description,
                   const std::string& oneLabel, const std::string& one, const std::string& twoLabel,
                   const std::string& two);

  void TraceRequest(const std::string& request);
  void TraceResponse(const std::string& response);
  void TraceAppend(const std::string& text);
  void ShowTraceSlot();
  void UpdateTraceLabel();

  com::IPtr<soap::InquireSoap> FInquire;
  com::IPtr<IUDDIResultCache> FCache;
  // The service search's list; the cache keeps only business lists.
  std::unique_ptr<soap::ServiceList> FServiceList;
  TMode FMode = mdBusiness;
  bool FClearing = false;
  bool FURLValid = false;
  bool FDiagnosticsOn = false;
  std::unique_ptr<rtl::TMemIniFile> FSettings;
  rtl::TStringList FRegistries;

  std::vector<std::string> FRequests, FResponses;
  int FTotal = 0, FLatest = 0, FShown = 0;
};

// What the import dialog's "Search &UDDI..." runs: shows the browser with
// the dialog's connection settings; true, with the browser's binding record
// in Chosen, when the user chose "&Import WSDL".
bool BrowseUDDIForImport(const std::string& UserName, const std::string& Password, const std::string& Proxy,
                         com::IPtr<IImportBindingInfo>& Chosen);

// Offer the browser to the import dialog, and take it back.
void InitializeUDDIBrow();
void FinalizeUDDIBrow();

}  // namespace svcdesign
