// The SOAP components on the palette and their design-time editing: value
// lists of the services and ports a client component's WSDL offers, the
// recently imported WSDL locations, the server interface id of a SOAP
// connection, and the units a form with these components needs.
//
// The editors read the components through small design-time models of them
// (TDesignHTTPRIO and friends): the headless host has no streamed form to
// hand over.
#pragma once
#include <memory>
#include <string>
#include "platform/host/DesignIntf.h"
#include "platform/rtl/Classes.h"
#include "platform/soap/WSDLItems.h"

namespace svcdesign::SOAPReg {

inline constexpr const char* sNoWSDLLocation =
    "No WSDL Location specified! You must specified a WSDL Location before selecting a Service or Port";
inline constexpr const char* sNoHTTPWebNode =
    "No HTTPWebNode component specified! You must assign a THTTPReqResp to the HTTPWebNode property";
inline constexpr const char* sNoService = "No Service specified! You must select a Service before selecting a Port";
inline constexpr const char* sWSDLLocationFilter = "WSDL files (*.wsdl)|*.wsdl|XML files (*.xml)|*.xml";
inline constexpr const char* sOpenFileTitle = "Open";
// The server interface id's display: interface name, then the id.
inline constexpr const char* SSOAPServerIIDFmt = "%s - %s";
inline constexpr const char* sAppServerSOAPName = "IAppServerSOAP";
inline constexpr rtl::TGUID IID_IAppServerSOAP = rtl::MakeGUID("{C99F4735-D6D2-495C-8CA2-E53E5A439E61}");

// A string list the WSDL document model fills.
class TDOMStrings : public rtl::TStringList {};

// ---- design-time models of the components the editors read

// The WSDL document behind a client component.
class TWSDLItemObject : public rtl::TObject {
public:
  std::string FileName;
  soap::TWSDLItems Items;
  bool Active() const { return Items.Active(); }
  // The services of the document, in document order.
  void GetServices(TDOMStrings& list) const;
  // The ports of a service (none when there is no such service).
  void GetPortsForService(const std::string& service, TDOMStrings& list) const;
};

// Loads the item's document with the web node's credentials and proxy; the
// credentials go only to the document's own host. False when it fails.
bool ActivateWSDL(TWSDLItemObject* item, const std::string& userName, const std::string& password,
                  const std::string& proxy);

class TDesignHTTPReqResp : public rtl::TObject {
public:
  std::string UserName;
  std::string Password;
  std::string Proxy;
};

class TDesignHTTPRIO : public rtl::TObject {
public:
  std::string WSDLLocation;
  std::string Service;
  std::string Port;
  TDesignHTTPReqResp* HTTPWebNode = nullptr;  // not owned
  // The document object, made when the location is set (nil before).
  std::unique_ptr<TWSDLItemObject> WSDLItem;
  void SetWSDLLocation(const std::string& location);
};

class TDesignSoapConnection : public rtl::TObject {
public:
  std::string SoapServerIID;
};

// ---- property editors

class TWSDLProperty : public host::TStringProperty {
public:
  using host::TStringProperty::TStringProperty;
  host::TPropertyAttributes GetAttributes() override { return {host::paValueList}; }
  // The strings of GetValueList, from a TDOMStrings made for the request.
  void GetValues(const host::TGetStrProc& proc) override;
  virtual void GetValueList(rtl::TStrings& List) { (void)List; }
  virtual void GetValueList(TDOMStrings& List) { (void)List; }

protected:
  // The first selected component as a THTTPRIO, or nil.
  TDesignHTTPRIO* RIO() const;
};

class TWSDLRIOPortProperty : public TWSDLProperty {
public:
  using TWSDLProperty::TWSDLProperty;
  using TWSDLProperty::GetValueList;
  void GetValueList(TDOMStrings& List) override;
};

class TWSDLRIOServiceProperty : public TWSDLProperty {
public:
  using TWSDLProperty::TWSDLProperty;
  using TWSDLProperty::GetValueList;
  void GetValueList(TDOMStrings& List) override;
};

class TWSDLLocationProperty : public host::TStringProperty {
public:
  using host::TStringProperty::TStringProperty;
  // Reads the import wizard's history first: a drop-down with it, else a dialog.
  host::TPropertyAttributes GetAttributes() override;
  void GetValues(const host::TGetStrProc& proc) override;
  // An open-file dialog; the chosen file becomes the value.
  void Edit() override;
  rtl::TStringList History;
};

class TSOAPServerIIDProperty : public host::TStringProperty {
public:
  using host::TStringProperty::TStringProperty;
  host::TPropertyAttributes GetAttributes() override;
  void GetValues(const host::TGetStrProc& proc) override;
};

// ---- selection editors

class THTTPSOAPPascalInvokerSelectionEditor : public host::TSelectionEditor {
public:
  using host::TSelectionEditor::TSelectionEditor;
  void RequiresUnits(const host::TGetStrProc& proc) override;
};

class TWSDLHTMLPublishSelectionEditor : public host::TSelectionEditor {
public:
  using host::TSelectionEditor::TSelectionEditor;
  void RequiresUnits(const host::TGetStrProc& proc) override;
};

class THTTPRioSelectionEditor : public host::TSelectionEditor {
public:
  using host::TSelectionEditor::TSelectionEditor;
  void RequiresUnits(const host::TGetStrProc& proc) override;
};

// The palette, the property and selection editors, and the demand-load state.
void Register();
// Drops the editors again (their factories live in this package).
void Finalize();

}  // namespace svcdesign::SOAPReg
