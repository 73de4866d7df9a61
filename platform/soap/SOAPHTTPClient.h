// The HTTP SOAP client: THTTPRIO sends SOAP 1.1 envelopes over HTTP (libcurl)
// and answers the UDDI inquiry interface InquireSoap.
//
// Credentials: the web node's user name and password go only to the origin
// (scheme, host, port) named by CredentialsURL; with none set, to nobody.
// Redirects are not followed (a SOAP POST is not re-sent elsewhere), the
// proxy is only the configured one and gets only the proxy credentials, and
// a response is read up to MaxResponseSize bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "platform/rtl/System.h"
#include "platform/soap/UDDIInquiry.h"

namespace soap {

// A SOAP fault from the server: Message is the fault string.
class ERemotableException : public rtl::Exception {
public:
  ERemotableException(std::string msg, std::string faultCode = {}, std::string faultActor = {},
                      std::string faultDetail = {})
      : rtl::Exception(std::move(msg)),
        FaultCode(std::move(faultCode)),
        FaultActor(std::move(faultActor)),
        FaultDetail(std::move(faultDetail)) {}
  std::string FaultCode;
  std::string FaultActor;
  // The text of the fault's detail: for a UDDI dispositionReport the error
  // code and text of its errInfo ("E_invalidKeyPassed: ..."); otherwise the
  // detail's text.
  std::string FaultDetail;
};

// The request could not be carried out: no connection, a time-out, an HTTP
// error without a SOAP fault, an answer that is no SOAP envelope.
class ESOAPHTTPException : public rtl::Exception {
public:
  explicit ESOAPHTTPException(std::string msg, int statusCode = 0)
      : rtl::Exception(std::move(msg)), StatusCode(statusCode) {}
  int StatusCode;
};

// An address the client cannot use.
class ESOAPInvalidURL : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

class THTTPReqResp {
public:
  std::string Agent = "Varnel SOAP 1.1";
  // Sends the charset in the Content-Type header.
  bool UseUTF8InHeader = false;
  std::string UserName;
  std::string Password;
  // The location whose origin receives UserName and Password.
  std::string CredentialsURL;
  std::string Proxy;
  std::string ProxyUserName;
  std::string ProxyPassword;
  // Milliseconds; 0 waits without a limit.
  int ConnectTimeout = 0;
  int SendTimeout = 0;
  int ReceiveTimeout = 0;
  int64_t MaxResponseSize = 16ll * 1024 * 1024;

  // True when UserName/Password would be sent to this URL.
  bool SendsCredentialsTo(const std::string& url) const;
};

enum TSOAPConvertOption {
  soSendMultiRefObj,
  soTryAllSchema,
  soRootRefNodesToBody,
  soDocument,
  soReturnSuccessForFault,
  soSendUntyped,
  soDontSendEmptyNodes,
  soLiteralParams,
  soUTF8EncodeXML
};
using TSOAPConvertOptions = rtl::TSet<TSOAPConvertOption>;

class TOPToSoapDomConvert {
public:
  TSOAPConvertOptions Options{soSendMultiRefObj, soTryAllSchema, soRootRefNodesToBody};
  std::string Encoding;
  TConverterEvents Events;
};

class THTTPRIO : public com::TInterfaced<InquireSoap> {
public:
  THTTPRIO();

  // Raises ESOAPInvalidURL unless the text is an http(s) URL with a host
  // (the client's URL then stays as it was).
  void SetURL(const std::string& url);
  const std::string& URL() const { return FURL; }

  THTTPReqResp HTTPWebNode;
  TOPToSoapDomConvert Converter;

  // Before a request is sent (the envelope may be changed) and after the
  // response arrived, with the operation's name.
  std::function<void(const std::string& MethodName, std::string& SOAPRequest)> OnBeforeExecute;
  std::function<void(const std::string& MethodName, const std::string& SOAPResponse)> OnAfterExecute;

  // Sends one request envelope and returns the response text; a SOAP fault
  // raises ERemotableException.
  std::string Execute(const std::string& methodName, const std::string& request);

  // InquireSoap
  std::unique_ptr<BusinessList> find_business(const FindBusiness& request) override;
  std::unique_ptr<ServiceList> find_service(const FindService& request) override;
  std::unique_ptr<BusinessDetail> get_businessDetail(const GetBusinessDetail& request) override;
  std::unique_ptr<ServiceDetail> get_serviceDetail(const GetServiceDetail& request) override;
  std::unique_ptr<BindingDetail> get_bindingDetail(const GetBindingDetail& request) override;
  std::unique_ptr<TModelDetail> get_tModelDetail(const GetTModelDetail& request) override;

  // The SOAP envelope of a request, as sent.
  std::string BuildEnvelope(const TUDDIRequest& request) const;

private:
  template <class R>
  std::unique_ptr<R> Call(const TUDDIRequest& request);
  std::string Post(const std::string& request, int& status);

  std::string FURL;
};

// The SOAP fault of a response envelope; nullptr when there is none (or the
// text is no envelope).
std::unique_ptr<ERemotableException> ParseSOAPFault(const std::string& response);

}  // namespace soap
