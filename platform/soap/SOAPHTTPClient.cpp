/*
 * Posts UDDI requests as SOAP envelopes over HTTP and returns typed answers. Each public operation
 * goes through Call, which builds the envelope, has Execute send it, then parses the response and
 * lets the answer type read the result element. Execute runs the hooks around Post and turns SOAP
 * faults and bad statuses into exceptions, so Call sees successful answers only. An address must
 * have been accepted by SetURL first. Post opens a new curl handle for each request, so no
 * connection, cookie or login carries over to the next.
 */
#include "platform/soap/SOAPHTTPClient.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/soap/CurlTransfer.h"
#include "platform/soap/Locations.h"
#include "platform/xml/XMLDoc.h"

namespace soap {

namespace {

constexpr const char* SoapEnvNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

struct TSListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Responses are read like any outside document: no DTD, no entities.
xml::PXMLDocument ParseResponse(const std::string& response, const std::string& origin) {
  xml::TXMLParseOptions opts;
  opts.KeepBlankText = false;
  // 64 * 1024 * 1024 is 67,108,864 bytes. This bounds parsing and is separate from
  // MaxResponseSize, which bounds the download.
  opts.MaxDocumentSize = 64u * 1024u * 1024u;
  return xml::LoadXMLData(response, origin, opts);
}

// The root is matched by local name, so the server's choice of prefix does not matter. Null means
// no root, a root that is not Envelope, or no Body in it.
xml::TXMLNode* BodyOf(xml::TXMLDocument& doc) {
  xml::TXMLNode* env = doc.DocumentElement();
  if (!env || env->LocalNameView() != "Envelope") return nullptr;
  return env->FindChildElement("Body");
}

// Collects the errInfo entries of UDDI disposition reports as "code: text", joined by "; ". An
// entry with just one of the two gives that one alone, and an entry with neither is skipped. If
// nothing was collected, the plain text of the detail element is used, so faults in another form
// still carry their detail.
std::string FaultDetailText(xml::TXMLNode& detail) {
  std::string out;
  for (xml::TXMLNode* report : detail.ChildElementsNamed("dispositionReport")) {
    for (xml::TXMLNode* result : report->ChildElementsNamed("result")) {
      for (xml::TXMLNode* info : result->ChildElementsNamed("errInfo")) {
        std::string code = info->GetAttribute("errCode");
        std::string text = rtl::Trim(info->Text());
        std::string one = code.empty() ? text : text.empty() ? code : code + ": " + text;
        if (one.empty()) continue;
        if (!out.empty()) out += "; ";
        out += one;
      }
    }
  }
  return out.empty() ? rtl::Trim(detail.Text()) : out;
}

}  // namespace

// The login goes out only to the origin of CredentialsURL. An empty origin is refused before the
// comparison, or two addresses without an origin would count as the same one.
bool THTTPReqResp::SendsCredentialsTo(const std::string& url) const {
  if (UserName.empty() && Password.empty()) return false;
  std::string mine = URLOrigin(CredentialsURL);
  return !mine.empty() && mine == URLOrigin(url);
}

// Null means that there is no fault to report, and that includes text that is not XML. Execute
// relies on this: an HTML error page must pass through here and be reported by its HTTP status.
std::unique_ptr<ERemotableException> ParseSOAPFault(const std::string& response) {
  xml::PXMLDocument doc;
  try {
    doc = ParseResponse(response, "SOAP response");
  } catch (const rtl::Exception&) {
    return nullptr;
  }
  xml::TXMLNode* body = BodyOf(*doc);
  xml::TXMLNode* fault = body ? body->FindChildElement("Fault") : nullptr;
  if (!fault) return nullptr;
  auto text = [&](const char* name) {
    xml::TXMLNode* n = fault->FindChildElement(name);
    return n ? rtl::Trim(n->Text()) : std::string();
  };
  std::string detail;
  if (xml::TXMLNode* d = fault->FindChildElement("detail")) detail = FaultDetailText(*d);
  std::string msg = text("faultstring");
  // The message must say something even when the server left faultstring out, so it falls back to
  // the fault code.
  if (msg.empty()) msg = "SOAP fault " + text("faultcode");
  return std::make_unique<ERemotableException>(msg, text("faultcode"), text("faultactor"), detail);
}

// The library set-up has to run before the first curl handle is made.
THTTPRIO::THTTPRIO() { GlobalInitCurl(); }

// FURL is assigned last, so a refused address leaves the earlier one in use. The error text shows
// the address without its user name and password.
void THTTPRIO::SetURL(const std::string& url) {
  TURLParts parts;
  std::string trimmed = rtl::Trim(url);
  if (!SplitURL(trimmed, parts) || parts.Host.empty())
    throw ESOAPInvalidURL("Invalid URL '" + StripUserInfo(trimmed) + "': an http or https address is needed");
  FURL = trimmed;
}

std::string THTTPRIO::BuildEnvelope(const TUDDIRequest& request) const {
  xml::PXMLDocument doc = xml::NewXMLDocument();
  xml::TXMLNode* env = doc->CreateDocument("SOAP-ENV:Envelope", SoapEnvNamespace);
  xml::TXMLNode* body = env->AddChild("SOAP-ENV:Body", SoapEnvNamespace);
  request.Write(*body);
  return doc->SaveToXML(/*indent=*/true);
}

std::string THTTPRIO::Post(const std::string& request, int& status) {
  // For messages only, with the login part removed; the request itself uses the full address.
  const std::string shown = StripUserInfo(FURL);
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw ESOAPHTTPException("Cannot start an HTTP request for '" + shown + "'");
  CURL* c = curl.get();
  TCurlBody body;
  body.Limit = HTTPWebNode.MaxResponseSize;
  // Curl writes here during the transfer, so the buffer must outlive it. It starts empty because
  // the error path below tests its first character and otherwise falls back to the general text
  // for the code.
  char errbuf[CURL_ERROR_SIZE] = {0};
  std::string url = FURL;
  if (size_t h = url.find('#'); h != std::string::npos) url.erase(h);
  std::string contentType = "Content-Type: text/xml";
  if (HTTPWebNode.UseUTF8InHeader) contentType += "; charset=\"utf-8\"";
  curl_slist* raw = curl_slist_append(nullptr, contentType.c_str());
  raw = curl_slist_append(raw, "SOAPAction: \"\"");
  // The empty value removes the header, so curl does not ask for a 100 Continue and wait for it
  // before sending a larger body.
  raw = curl_slist_append(raw, "Expect:");
  // Curl stores just the pointer to the list, so this owner has to live until the transfer is
  // over.
  std::unique_ptr<curl_slist, TSListDeleter> headers(raw);

  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // Keeps curl from using signals for timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; its 3xx status comes back and Execute raises on it.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // The body is not copied, so the request must stay unchanged until the transfer ends. The
  // explicit size below spares curl from looking for an ending zero.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_USERAGENT, HTTPWebNode.Agent.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CurlWriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  // With 0 or less, curl's own connect limit applies. The overall limit below needs all three
  // values: 5000, 10000 and 30000 give 45000 ms, but a single 0 leaves the exchange without one.
  if (HTTPWebNode.ConnectTimeout > 0)
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(HTTPWebNode.ConnectTimeout));
  // libcurl has one limit for the whole exchange: the sum of the three.
  if (HTTPWebNode.ConnectTimeout > 0 && HTTPWebNode.SendTimeout > 0 && HTTPWebNode.ReceiveTimeout > 0)
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(HTTPWebNode.ConnectTimeout) + HTTPWebNode.SendTimeout +
                         HTTPWebNode.ReceiveTimeout);
  // Only the configured proxy, never one from the environment.
  curl_easy_setopt(c, CURLOPT_PROXY, HTTPWebNode.Proxy.c_str());
  // Being set, even to nothing, it overrides a no_proxy variable that would let some hosts bypass
  // the configured proxy.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "");
  if (!HTTPWebNode.Proxy.empty() && (!HTTPWebNode.ProxyUserName.empty() || !HTTPWebNode.ProxyPassword.empty())) {
    curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, HTTPWebNode.ProxyUserName.c_str());
    curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, HTTPWebNode.ProxyPassword.c_str());
  }
  if (HTTPWebNode.SendsCredentialsTo(url)) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, HTTPWebNode.UserName.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, HTTPWebNode.Password.c_str());
  }
  CURLcode rc = curl_easy_perform(c);
  // Tested before rc because the callback stops an oversized answer with a short write, which curl
  // reports as an error too; the next check would then call the server unreachable.
  if (body.Overflow)
    throw ESOAPHTTPException("The answer from '" + shown + "' is larger than " +
                             std::to_string(HTTPWebNode.MaxResponseSize) + " bytes");
  if (rc != CURLE_OK)
    throw ESOAPHTTPException("Cannot reach '" + shown + "': " + (errbuf[0] ? errbuf : curl_easy_strerror(rc)));
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  status = static_cast<int>(code);
  return std::move(body.Data);
}

std::string THTTPRIO::Execute(const std::string& methodName, const std::string& request) {
  if (FURL.empty()) throw ESOAPInvalidURL("No URL is set for the SOAP request " + methodName);
  std::string req = request;
  // The hook gets the copy, and whatever it leaves there is what is posted.
  if (OnBeforeExecute) OnBeforeExecute(methodName, req);
  int status = 0;
  std::string response = Post(req, status);
  // Runs before the checks, so the hook also sees faults and error pages.
  if (OnAfterExecute) OnAfterExecute(methodName, response);
  // The fault comes before the status: servers send faults with status 500, and the status error
  // would hide the fault's text.
  if (auto fault = ParseSOAPFault(response)) throw *fault;
  if (status < 200 || status >= 300)
    throw ESOAPHTTPException("The server at '" + StripUserInfo(FURL) + "' answered " + methodName +
                                 " with HTTP status " + std::to_string(status),
                             status);
  return response;
}

// R needs a default constructor and a Read that takes the result element and the converter's
// events. The element is checked against the request's ResultName, not against R, so each wrapper
// below must pair a request with its own answer type.
template <class R>
std::unique_ptr<R> THTTPRIO::Call(const TUDDIRequest& request) {
  std::string response = Execute(request.OperationName(), BuildEnvelope(request));
  const std::string shown = StripUserInfo(FURL);
  xml::PXMLDocument doc;
  try {
    doc = ParseResponse(response, shown);
  } catch (const rtl::Exception& e) {
    throw ESOAPHTTPException("The answer from '" + shown + "' to " + request.OperationName() +
                             " is not XML: " + e.Message);
  }
  xml::TXMLNode* body = BodyOf(*doc);
  if (!body) throw ESOAPHTTPException("The answer from '" + shown + "' is not a SOAP envelope");
  // The result has to be the first element in Body; one further down is not looked for.
  xml::TXMLNode* result = body->FirstChildElement();
  if (!result || result->LocalNameView() != request.ResultName())
    throw ESOAPHTTPException("The answer from '" + shown + "' to " + request.OperationName() + " holds no " +
                             request.ResultName());
  auto r = std::make_unique<R>();
  r->Read(*result, Converter.Events);
  return r;
}

std::unique_ptr<BusinessList> THTTPRIO::find_business(const FindBusiness& request) {
  return Call<BusinessList>(request);
}
std::unique_ptr<ServiceList> THTTPRIO::find_service(const FindService& request) {
  return Call<ServiceList>(request);
}
std::unique_ptr<BusinessDetail> THTTPRIO::get_businessDetail(const GetBusinessDetail& request) {
  return Call<BusinessDetail>(request);
}
std::unique_ptr<ServiceDetail> THTTPRIO::get_serviceDetail(const GetServiceDetail& request) {
  return Call<ServiceDetail>(request);
}
std::unique_ptr<BindingDetail> THTTPRIO::get_bindingDetail(const GetBindingDetail& request) {
  return Call<BindingDetail>(request);
}
std::unique_ptr<TModelDetail> THTTPRIO::get_tModelDetail(const GetTModelDetail& request) {
  return Call<TModelDetail>(request);
}

}  // namespace soap
