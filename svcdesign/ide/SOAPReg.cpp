/*
 * Fills the drop-downs of the SOAP components' string properties, names the units their forms
 * need, and registers both kinds of editor with the host. The service and port lists go through
 * ActivateWSDL, which loads the component's document once and leaves it active for later requests.
 * The location editor works from the import history instead: GetAttributes reads it into History
 * and GetValues only replays that list, so the attributes have to be asked for first. Register
 * hands the editor factories to the host, and Finalize withdraws them by name.
 */
#include "svcdesign/ide/SOAPReg.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/Dialogs.h"
#include "svcdesign/ide/WSDLBindForm.h"
#include "svcdesign/ide/soapdesconst.h"

namespace svcdesign::SOAPReg {

namespace {
// These strings must match the class names given to the host in Register, because Finalize
// unregisters by name. An editor added there needs an entry here too.
const char* const kEditorClasses[] = {
    "TWSDLRIOPortProperty",
    "TWSDLRIOServiceProperty",
    "TWSDLLocationProperty",
    "TSOAPServerIIDProperty",
    "THTTPSOAPPascalInvokerSelectionEditor",
    "TWSDLHTMLPublishSelectionEditor",
    "THTTPRioSelectionEditor",
};
}  // namespace

// ---- component models

void TWSDLItemObject::GetServices(TDOMStrings& list) const {
  // A document that is not loaded gives an empty list, not an error.
  if (!Items.Active()) return;
  for (const soap::TWSDLService& s : Items.Services()) list.Add(s.Name);
}

void TWSDLItemObject::GetPortsForService(const std::string& service, TDOMStrings& list) const {
  if (!Items.Active()) return;
  for (const soap::TWSDLService& s : Items.Services())
    if (s.Name == service) {
      // The name must match exactly, and the search ends at the first match, so a second service
      // of the same name adds no ports.
      for (const soap::TWSDLPort& p : s.Ports) list.Add(p.Name);
      return;
    }
}

bool ActivateWSDL(TWSDLItemObject* item, const std::string& userName, const std::string& password,
                  const std::string& proxy) {
  if (!item || item->FileName.empty()) return false;
  // A loaded document is used as it stands: changed credentials or a changed file name have no
  // effect on it. SetWSDLLocation forces a new load by making a new item.
  if (item->Items.Active()) return true;
  try {
    // The loader gets its settings before Load runs, the location among them, so that the
    // credentials stay tied to the document's own host.
    if (soap::TStreamLoader* loader = item->Items.StreamLoader()) {
      loader->SetUserName(userName);
      loader->SetPassword(password);
      loader->SetProxy(proxy);
      loader->SetUserLocation(item->FileName);
    }
    item->Items.SetFileName(item->FileName);
    item->Items.Load();
    // Load can return without an exception, so the active state decides the result.
    return item->Items.Active();
  } catch (const std::exception&) {
    return false;
  }
}

// Drops the old document even when the location is unchanged, and leaves no item for an empty
// location. Loading waits until an editor calls ActivateWSDL.
void TDesignHTTPRIO::SetWSDLLocation(const std::string& location) {
  WSDLLocation = location;
  WSDLItem.reset();
  if (!location.empty()) {
    WSDLItem = std::make_unique<TWSDLItemObject>();
    WSDLItem->FileName = location;
  }
}

// ---- property editors

void TWSDLProperty::GetValues(const host::TGetStrProc& proc) {
  TDOMStrings list;
  // The argument's type picks the TDOMStrings overload, the one the service and port editors
  // override. A list of the base type would reach the other overload, which adds nothing.
  GetValueList(list);
  for (int i = 0; i < list.Count(); ++i) proc(list[i]);
}

// The cast gives null for a component of another class, so callers test the result.
TDesignHTTPRIO* TWSDLProperty::RIO() const { return dynamic_cast<TDesignHTTPRIO*>(GetComponent(0)); }

void TWSDLRIOServiceProperty::GetValueList(TDOMStrings& List) {
  TDesignHTTPRIO* rio = RIO();
  if (!rio) return;
  // Tested before the item, because an empty location leaves no item and the user should learn
  // what to set. A document that fails to load only gives an empty list.
  if (rio->WSDLLocation.empty()) throw rtl::Exception(sNoWSDLLocation);
  if (!rio->HTTPWebNode) throw rtl::Exception(sNoHTTPWebNode);
  if (!rio->WSDLItem) return;
  if (ActivateWSDL(rio->WSDLItem.get(), rio->HTTPWebNode->UserName, rio->HTTPWebNode->Password,
                   rio->HTTPWebNode->Proxy))
    rio->WSDLItem->GetServices(List);
}

void TWSDLRIOPortProperty::GetValueList(TDOMStrings& List) {
  TDesignHTTPRIO* rio = RIO();
  if (!rio || !rio->WSDLItem) return;
  if (rio->WSDLLocation.empty()) throw rtl::Exception(sNoWSDLLocation);
  if (!rio->HTTPWebNode) throw rtl::Exception(sNoHTTPWebNode);
  if (!ActivateWSDL(rio->WSDLItem.get(), rio->HTTPWebNode->UserName, rio->HTTPWebNode->Password,
                    rio->HTTPWebNode->Proxy))
    return;
  // Ports are listed per service, so a missing choice is reported instead of shown as an empty
  // list.
  if (rio->Service.empty()) throw rtl::Exception(sNoService);
  rio->WSDLItem->GetPortsForService(rio->Service, List);
}

host::TPropertyAttributes TWSDLLocationProperty::GetAttributes() {
  // Emptied first, so that a missing file leaves no entries from an earlier call.
  History.Clear();
  // The history is where the import wizard keeps it: the settings folder
  // when the host has one, else the host's own folder.
  try {
    std::string iniName = WSDLImpIniFileName();
    if (rtl::FileExists(iniName)) {
      rtl::TMemIniFile ini(iniName);
      ini.ReadSectionValues(sInputFilesSection, History);
    }
  } catch (const std::exception&) {
    // A read that fails midway counts as no history, which leads to the dialog below.
    History.Clear();
  }
  if (History.Count() > 0) return {host::paValueList, host::paRevertable, host::paVolatileValues};
  return {host::paDialog, host::paRevertable, host::paVolatileValues};
}

void TWSDLLocationProperty::GetValues(const host::TGetStrProc& proc) {
  for (int i = 0; i < History.Count(); ++i) {
    // Only the text after the first "=" is offered: "1=svc?a=b" gives "svc?a=b", and a line
    // without "=" is offered whole.
    std::string line = History[i];
    size_t eq = line.find('=');
    proc(eq == std::string::npos ? line : line.substr(eq + 1));
  }
}

void TWSDLLocationProperty::Edit() {
  vcl::TOpenDialog dlg(nullptr);
  dlg.Title = sOpenFileTitle;
  dlg.FileName = GetValue();
  dlg.Options.Include(vcl::ofPathMustExist);
  dlg.Filter = sWSDLLocationFilter;
  if (dlg.Execute()) SetValue(dlg.FileName);
}

host::TPropertyAttributes TSOAPServerIIDProperty::GetAttributes() {
  return {host::paValueList, host::paRevertable, host::paVolatileValues};
}

void TSOAPServerIIDProperty::GetValues(const host::TGetStrProc& proc) {
  proc(rtl::Format(SSOAPServerIIDFmt, {sAppServerSOAPName, rtl::GUIDToString(IID_IAppServerSOAP)}));
}

// ---- selection editors

void THTTPSOAPPascalInvokerSelectionEditor::RequiresUnits(const host::TGetStrProc& proc) {
  proc("InvokeRegistry");
  proc("WSDLIntf");
}

void TWSDLHTMLPublishSelectionEditor::RequiresUnits(const host::TGetStrProc& proc) {
  proc("TypInfo");
  proc("WebServExp");
  proc("WSDLBind");
  proc("XMLSchema");
}

void THTTPRioSelectionEditor::RequiresUnits(const host::TGetStrProc& proc) { proc("InvokeRegistry"); }

// ---- registration

void Register() {
  using host::PropertyEditorClass;
  using host::SelectionEditorClass;
  host::RegisterComponents(sWebServicesPage, {"THTTPRIO", "THTTPReqResp", "TOPToSoapDomConvert"});
  // The editors are bound to one named string property of one component class. The quoted editor
  // name is the key that Finalize uses.
  host::RegisterPropertyEditor("string", "THTTPRIO", "Port", "TWSDLRIOPortProperty",
                               PropertyEditorClass<TWSDLRIOPortProperty>());
  host::RegisterPropertyEditor("string", "THTTPRIO", "Service", "TWSDLRIOServiceProperty",
                               PropertyEditorClass<TWSDLRIOServiceProperty>());
  host::RegisterPropertyEditor("string", "THTTPRIO", "WSDLLocation", "TWSDLLocationProperty",
                               PropertyEditorClass<TWSDLLocationProperty>());
  host::RegisterPropertyEditor("string", "TSoapConnection", "SoapServerIID", "TSOAPServerIIDProperty",
                               PropertyEditorClass<TSOAPServerIIDProperty>());
  host::RegisterComponents(sWebServicesPage, {"TSoapConnection", "THTTPSoapDispatcher", "TWSDLHTMLPublish"});
  host::RegisterComponents(sWebServicesPage, {"THTTPSoapPascalInvoker"});
  host::RegisterComponents(sWebServicesPage, {"THTTPSoapCppInvoker"});
  host::RegisterSelectionEditor("THTTPSoapPascalInvoker", "THTTPSOAPPascalInvokerSelectionEditor",
                                SelectionEditorClass<THTTPSOAPPascalInvokerSelectionEditor>());
  host::RegisterSelectionEditor("TWSDLHTMLPublish", "TWSDLHTMLPublishSelectionEditor",
                                SelectionEditorClass<TWSDLHTMLPublishSelectionEditor>());
  host::RegisterSelectionEditor("THTTPRIO", "THTTPRioSelectionEditor", SelectionEditorClass<THTTPRioSelectionEditor>());
  host::ForceDemandLoadState(2);
}

void Finalize() {
  for (const char* c : kEditorClasses) host::UnregisterEditorClass(c);
}

}  // namespace svcdesign::SOAPReg
