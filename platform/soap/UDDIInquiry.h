// The UDDI version 1 inquiry interface: request objects, result objects and
// the interface InquireSoap that sends one and hands back the other.
//
// Results belong to the caller (std::unique_ptr) and own their parts. The
// wire form is UDDI version 1 SOAP: elements in "urn:uddi-org:api", every
// request with generic="1.0".
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/rtl/SysUtils.h"

namespace xml {
// A forward declaration is enough because nodes appear here as references alone; code that calls
// their methods must include the XML header itself.
class TXMLNode;
}

namespace soap {

inline constexpr const char* UDDINamespace = "urn:uddi-org:api";
inline constexpr const char* UDDIGeneric = "1.0";

// Base of the request and result classes (the runtime's remotable objects).
class TRemotable : public rtl::TObject {
public:
  // The overrides below return the XML element name, not the C++ identifier: a FindBusiness object
  // answers "find_business".
  virtual std::string ClassName() const = 0;
};

// Complaints of the converter while it reads a response: members the class
// expects that the response lacks, and elements nothing reads.
struct TConverterEvents {
  // Both handlers start out empty, and calling an empty std::function throws
  // std::bad_function_call, so a reader has to test a handler before it calls it.
  std::function<void(const std::string& ClassName, const std::string& Member)> OnMemberDataNotReceived;
  std::function<void(const std::string& NodeName, xml::TXMLNode& Node)> OnUnhandledNode;
};

// ---------------------------------------------------------------- requests

class TUDDIRequest : public TRemotable {
public:
  // This is a plain member of each request object, so a changed value concerns that one request
  // and leaves the constant and other requests as they were.
  std::string generic = UDDIGeneric;
  // The operation's element name ("find_business").
  virtual std::string OperationName() const = 0;
  // The name of the element the registry answers with ("businessList").
  virtual std::string ResultName() const = 0;
  // Adds the request element to the SOAP body.
  virtual void Write(xml::TXMLNode& body) const = 0;
};

// Search by name or discovery URL. The caller fills the public fields and passes the object to
// InquireSoap::find_business; Write is const, so sending does not change the criteria and the
// object can be used again.
class FindBusiness : public TUDDIRequest {
public:
  std::string ClassName() const override { return "find_business"; }
  std::string OperationName() const override { return "find_business"; }
  std::string ResultName() const override { return "businessList"; }
  void Write(xml::TXMLNode& body) const override;
  int maxRows = 0;  // 0: not sent
  std::vector<std::string> findQualifiers;  // empty: no findQualifiers element
  std::string name;
  std::vector<std::string> discoveryURLs;
};

// Search for services, optionally within one business. The businessKey of a BusinessInfo found by
// find_business is the natural value to put in here.
class FindService : public TUDDIRequest {
public:
  std::string ClassName() const override { return "find_service"; }
  std::string OperationName() const override { return "find_service"; }
  std::string ResultName() const override { return "serviceList"; }
  void Write(xml::TXMLNode& body) const override;
  std::string businessKey;  // empty: not sent
  int maxRows = 0;
  std::vector<std::string> findQualifiers;
  std::string name;
};

// The get_xxxDetail requests: one element per key.
class TUDDIKeysRequest : public TUDDIRequest {
public:
  // The four subclasses do not override Write, so one body serves them all. What differs between
  // them reaches it through OperationName() and KeyName(); a new request of this kind needs those
  // names, not another Write.
  void Write(xml::TXMLNode& body) const override;
  // With two keys in a GetServiceDetail the request carries two serviceKey elements, which is why
  // the detail results hold lists although their members have singular names.
  std::vector<std::string> keys;

protected:
  // Supplies the element name for the entries of `keys`. It is pure virtual, so a subclass that
  // forgets it cannot be instantiated.
  virtual std::string KeyName() const = 0;
};

class GetBusinessDetail : public TUDDIKeysRequest {
public:
  std::string ClassName() const override { return "get_businessDetail"; }
  std::string OperationName() const override { return "get_businessDetail"; }
  std::string ResultName() const override { return "businessDetail"; }

protected:
  std::string KeyName() const override { return "businessKey"; }
};

class GetServiceDetail : public TUDDIKeysRequest {
public:
  std::string ClassName() const override { return "get_serviceDetail"; }
  std::string OperationName() const override { return "get_serviceDetail"; }
  std::string ResultName() const override { return "serviceDetail"; }

protected:
  std::string KeyName() const override { return "serviceKey"; }
};

class GetBindingDetail : public TUDDIKeysRequest {
public:
  std::string ClassName() const override { return "get_bindingDetail"; }
  std::string OperationName() const override { return "get_bindingDetail"; }
  std::string ResultName() const override { return "bindingDetail"; }

protected:
  std::string KeyName() const override { return "bindingKey"; }
};

// XML names are case-sensitive, so the capital M in these strings matters: "tmodelKey" would be a
// different element from "tModelKey".
class GetTModelDetail : public TUDDIKeysRequest {
public:
  std::string ClassName() const override { return "get_tModelDetail"; }
  std::string OperationName() const override { return "get_tModelDetail"; }
  std::string ResultName() const override { return "tModelDetail"; }

protected:
  std::string KeyName() const override { return "tModelKey"; }
};

// ----------------------------------------------------------------- results

template <class T>
using TOwnedList = std::vector<std::unique_ptr<T>>;

// Base of the results that read themselves from a node. Small parts such as AccessPoint derive
// from TRemotable directly and have no Read, so whoever holds them has to fill them in.
class TUDDIResult : public TRemotable {
public:
  // Reads the result element; complaints go to `events`.
  virtual void Read(xml::TXMLNode& node, const TConverterEvents& events) = 0;
};

// Serves two lists, BusinessInfo::serviceInfos and ServiceList::serviceInfos. In the second there
// is no enclosing business object, so businessKey is the way back to the owner.
class ServiceInfo : public TUDDIResult {
public:
  std::string ClassName() const override { return "serviceInfo"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string serviceKey;
  std::string businessKey;
  std::string name;
};

// A short entry of a search answer. The full record is a BusinessEntity, obtained by putting this
// businessKey into a GetBusinessDetail.
class BusinessInfo : public TUDDIResult {
public:
  std::string ClassName() const override { return "businessInfo"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string businessKey;
  std::string name;
  std::string description;  // the first one
  // The unique_ptr elements make the object movable but not copyable. Pointers to single entries
  // survive growth of the vector, but not destruction of this object.
  TOwnedList<ServiceInfo> serviceInfos;
};

class BusinessList : public TUDDIResult {
public:
  std::string ClassName() const override { return "businessList"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string generic;
  // The trailing underscore is there because `operator` is a C++ keyword; the same spelling recurs
  // in the other results.
  std::string operator_;
  // In UDDI a true value says that the registry returned only part of the matches, so a caller
  // must not take the list for complete.
  bool truncated = false;
  TOwnedList<BusinessInfo> businessInfos;
};

class ServiceList : public TUDDIResult {
public:
  std::string ClassName() const override { return "serviceList"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string generic;
  std::string operator_;
  bool truncated = false;
  TOwnedList<ServiceInfo> serviceInfos;
};

class AccessPoint : public TRemotable {
public:
  std::string ClassName() const override { return "accessPoint"; }
  std::string URLType;
  std::string Text;
};

class TModelInstanceInfo : public TUDDIResult {
public:
  std::string ClassName() const override { return "tModelInstanceInfo"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string tModelKey;
  std::string description;
};

// Tells where a service can be reached. Exactly how depends on accessPoint, which has to be tested
// for null before its Text is read; with no access point, hostingRedirector names another binding
// to look up.
class BindingTemplate : public TUDDIResult {
public:
  std::string ClassName() const override { return "bindingTemplate"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string bindingKey;
  std::string serviceKey;
  std::string description;
  std::unique_ptr<AccessPoint> accessPoint;  // absent for a hosting redirector
  std::string hostingRedirector;             // its binding key
  // Absent when the template has no tModelInstanceDetails element.
  std::unique_ptr<TOwnedList<TModelInstanceInfo>> tModelInstanceDetails;
};

// Reached by two paths, inside a BusinessEntity and directly in a ServiceDetail. A null
// bindingTemplates and an empty list are different answers, so test the pointer before going
// through the list.
class BusinessService : public TUDDIResult {
public:
  std::string ClassName() const override { return "businessService"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string serviceKey;
  std::string businessKey;
  std::string name;
  std::string description;
  // Absent when the service has no bindingTemplates element.
  std::unique_ptr<TOwnedList<BindingTemplate>> bindingTemplates;
};

// Root of the ownership tree: destroying it destroys its services and their binding templates.
// Here businessServices is a plain list, so a missing element and an empty one look the same.
class BusinessEntity : public TUDDIResult {
public:
  std::string ClassName() const override { return "businessEntity"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string businessKey;
  std::string operator_;
  std::string authorizedName;
  std::string name;
  std::string description;
  std::vector<std::string> discoveryURLs;
  TOwnedList<BusinessService> businessServices;
};

class BusinessDetail : public TUDDIResult {
public:
  std::string ClassName() const override { return "businessDetail"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string generic;
  std::string operator_;
  bool truncated = false;
  TOwnedList<BusinessEntity> businessEntity;
};

class ServiceDetail : public TUDDIResult {
public:
  std::string ClassName() const override { return "serviceDetail"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string generic;
  std::string operator_;
  bool truncated = false;
  TOwnedList<BusinessService> businessService;
};

// The templates arrive without their service around them; BindingTemplate::serviceKey is what
// links one back to it.
class BindingDetail : public TUDDIResult {
public:
  std::string ClassName() const override { return "bindingDetail"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string generic;
  std::string operator_;
  bool truncated = false;
  TOwnedList<BindingTemplate> bindingTemplate;
};

class KeyedReference : public TRemotable {
public:
  std::string ClassName() const override { return "keyedReference"; }
  std::string tModelKey;
  std::string keyName;
  std::string keyValue;
};

class OverviewDoc : public TRemotable {
public:
  std::string ClassName() const override { return "overviewDoc"; }
  std::string description;
  std::string overviewURL;
};

// Both overviewDoc and categoryBag are pointers that start out null, so check each before use.
class TModel : public TUDDIResult {
public:
  std::string ClassName() const override { return "tModel"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string tModelKey;
  std::string operator_;
  std::string authorizedName;
  std::string name;
  std::string description;
  std::unique_ptr<OverviewDoc> overviewDoc;
  // Absent when the tModel has no categoryBag element.
  std::unique_ptr<TOwnedList<KeyedReference>> categoryBag;
};

class TModelDetail : public TUDDIResult {
public:
  std::string ClassName() const override { return "tModelDetail"; }
  void Read(xml::TXMLNode& node, const TConverterEvents& events) override;
  std::string generic;
  std::string operator_;
  bool truncated = false;
  TOwnedList<TModel> tModel;
};

// --------------------------------------------------------------- interface

// The registry's inquiry API. Failures raise: transport errors as
// ESOAPHTTPException, SOAP faults as ERemotableException (SOAPHTTPClient.h).
struct InquireSoap : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4D9B0F1E-6C2A-4B77-8E5D-21A3C9F0B6D4}");
  // The request stays with the caller and is taken as const. The returned pointer is the sole
  // owner, so letting it go out of scope frees the whole result with its nested lists.
  virtual std::unique_ptr<BusinessList> find_business(const FindBusiness& request) = 0;
  virtual std::unique_ptr<ServiceList> find_service(const FindService& request) = 0;
  virtual std::unique_ptr<BusinessDetail> get_businessDetail(const GetBusinessDetail& request) = 0;
  virtual std::unique_ptr<ServiceDetail> get_serviceDetail(const GetServiceDetail& request) = 0;
  virtual std::unique_ptr<BindingDetail> get_bindingDetail(const GetBindingDetail& request) = 0;
  virtual std::unique_ptr<TModelDetail> get_tModelDetail(const GetTModelDetail& request) = 0;

protected:
  // Protected and not virtual, so code outside cannot delete through an InquireSoap pointer;
  // lifetime is a matter for the interface's reference counting.
  ~InquireSoap() = default;
};

}  // namespace soap
