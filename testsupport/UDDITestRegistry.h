// A small UDDI version 1 inquiry registry for tests, on 127.0.0.1.
//
// It answers find_business, find_service, get_businessDetail,
// get_serviceDetail, get_bindingDetail and get_tModelDetail from a data file
// of business entities and tModels (fixtures/UDDIRegistry.xml), and a SOAP
// fault with a dispositionReport where the test asks for one. It answers
// through a LoopbackHttpServer and is bounded like it: at most MaxRequests
// requests, at most MaxRequestBytes per request, two-second socket
// time-outs; Stop joins.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "testsupport/LoopbackHttpServer.h"
#include "platform/xml/XMLDoc.h"

namespace soaptest {

// The data file the registry serves by default.
inline std::string UDDIRegistryFixture() { return SUITE_SOURCE_DIR "/testsupport/fixtures/UDDIRegistry.xml"; }

// One request as Handle saw it, kept whether it was answered with data, a fault or a 404.
struct TUDDIRegistryRequest {
  // The body's first element, "" when none; "GET <path>" for a document.
  std::string Operation;
  // The body as received, even when it could not be parsed.
  std::string Body;
  std::string Authorization;
  std::string UserAgent;
  std::string ContentType;
  std::string SOAPAction;
};

// Each request runs through Handle, which looks up a document for a GET and hands any other method
// to Answer, then logs the request. Answer tries the responses a test has planted before it
// searches FData. FMutex guards the planted responses, the documents and the log; FData is loaded
// once in the constructor and only read after that.
class UDDITestRegistry {
public:
  explicit UDDITestRegistry(const std::string& dataFile = UDDIRegistryFixture(), size_t maxRequests = 500,
                            size_t maxRequestBytes = 256 * 1024)
      : FServer(maxRequests, maxRequestBytes) {
    xml::TXMLParseOptions opts;
    opts.KeepBlankText = false;
    FData = xml::LoadXMLDocument(dataFile, opts);
    // The handler captures this, so the object has to stay at one address; the deleted copy
    // operations, which also rule out moves, ensure that.
    FServer.SetHandler([this](const TLoopbackRequest& req, TLoopbackResponse& resp) {
      Handle(req, resp);
      return true;
    });
  }
  // The server must stop before the members are destroyed: FServer is declared first and so
  // destroyed last, and its handler uses the mutex, the maps and the data declared after it.
  ~UDDITestRegistry() { Stop(); }
  UDDITestRegistry(const UDDITestRegistry&) = delete;
  UDDITestRegistry& operator=(const UDDITestRegistry&) = delete;

  // Answers that operation ("*": every one) with a SOAP fault.
  void FaultOn(const std::string& operation, std::string errCode, std::string errText) {
    std::lock_guard<std::mutex> lock(FMutex);
    // The key is the local name of the request element, such as "find_business". A second call for
    // the same operation replaces the first.
    FFaults[operation] = {std::move(errCode), std::move(errText)};
  }
  // Answers a GET of that path (a WSDL document a tModel points to).
  void ServeDocument(const std::string& path, std::string body, std::string contentType = "text/xml") {
    std::lock_guard<std::mutex> lock(FMutex);
    // The path is compared exactly with the request's path, and the body goes out unchanged,
    // without the {base} replacement that envelopes get.
    FDocuments[path] = {200, std::move(body), std::move(contentType), {}};
  }
  // Answers that operation with this HTTP response as it stands.
  void RawOn(const std::string& operation, TLoopbackResponse response) {
    std::lock_guard<std::mutex> lock(FMutex);
    // A planted response wins over a fault for the same operation. "*" has no special meaning
    // here, unlike in FaultOn.
    FRaw[operation] = std::move(response);
  }

  void Start() { FServer.Start(); }
  void Stop() { FServer.Stop(); }

  std::string Base() const { return FServer.URL(""); }
  // Answers searches with every match, however few rows were asked for.
  std::atomic<bool> IgnoreMaxRows{false};
  // The inquiry URL.
  std::string URL() const { return Base() + "/inquire"; }

  // Returns a copy made under the lock, so the caller can walk through it while further requests
  // are logged.
  std::vector<TUDDIRegistryRequest> Requests() const {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
  }
  std::vector<std::string> Operations() const {
    std::vector<std::string> ops;
    // Requests takes the lock itself; holding FMutex here as well would deadlock, as std::mutex is
    // not recursive.
    for (const auto& r : Requests()) ops.push_back(r.Operation);
    return ops;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(FMutex);
    FRequests.clear();
  }

  // The registry's answer to one request body (status and envelope).
  TLoopbackResponse Answer(const std::string& body, std::string* operation = nullptr) {
    TLoopbackResponse resp;
    xml::PXMLDocument doc;
    try {
      doc = xml::LoadXMLData(body, "request");
    } catch (const std::exception&) {
      // Returned before the operation is known, so the log entry keeps an empty Operation.
      return Fault("E_fatalError", "The request is not XML");
    }
    xml::TXMLNode* env = doc->DocumentElement();
    // Elements are found by the name Body and by position; the envelope's own name is not checked.
    // The first element inside the body is taken as the request.
    xml::TXMLNode* soapBody = env ? env->FindChildElement("Body") : nullptr;
    xml::TXMLNode* req = soapBody ? soapBody->FirstChildElement() : nullptr;
    if (!req) return Fault("E_fatalError", "No request in the SOAP body");
    std::string op = req->LocalName();
    // Set before any planted response or check, so a request that ends in a fault is still logged
    // under its operation.
    if (operation) *operation = op;
    {
      // The order is raw response, fault for this operation, then fault for "*". With faults on
      // both "find_service" and "*", a find_service request gets its own fault and the others get
      // the "*" one. The lock ends with this block, before the data is searched.
      std::lock_guard<std::mutex> lock(FMutex);
      if (auto it = FRaw.find(op); it != FRaw.end()) return it->second;
      auto f = FFaults.find(op);
      if (f == FFaults.end()) f = FFaults.find("*");
      if (f != FFaults.end()) return Fault(f->second.first, f->second.second);
    }
    // Checked after the planted responses, so those also answer requests of another version or
    // namespace.
    if (req->NamespaceURI() != "urn:uddi-org:api" || req->GetAttribute("generic") != "1.0")
      return Fault("E_unrecognizedVersion", "generic=\"1.0\" in urn:uddi-org:api expected");
    std::string content;
    if (op == "find_business") {
      content = FindBusiness(*req);
    } else if (op == "find_service") {
      content = FindService(*req);
    } else if (op == "get_businessDetail") {
      content = Details(*req, "businessKey", "businessDetail", "businessEntity");
    } else if (op == "get_serviceDetail") {
      content = Details(*req, "serviceKey", "serviceDetail", "businessService");
    } else if (op == "get_bindingDetail") {
      content = Details(*req, "bindingKey", "bindingDetail", "bindingTemplate");
    } else if (op == "get_tModelDetail") {
      content = Details(*req, "tModelKey", "tModelDetail", "tModel");
    } else {
      return Fault("E_unsupported", "Unknown inquiry " + op);
    }
    // Only Details returns an empty string, and it sets both error fields just before doing so. A
    // search without matches still returns its list element, so it is not taken for an error.
    if (content.empty()) return Fault(FLastError, FLastErrorText);
    resp.Body = Envelope(content);
    return resp;
  }

private:
  // Escapes text for element content and for attributes in double quotes, which is why the
  // apostrophe may stay as it is. Each input character is handled once, so an ampersand written by
  // an earlier replacement is not escaped again.
  static std::string Esc(const std::string& s) {
    std::string out;
    for (char c : s) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
      }
    }
    return out;
  }
  std::string Envelope(const std::string& content) const {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<SOAP-ENV:Body>" +
        content + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    // The replacement runs over the finished envelope, so {base} may stand anywhere in the data
    // file or in a fault text and becomes the address of the running server.
    return rtl::StringReplace(s, "{base}", Base(), {rtl::rfReplaceAll});
  }
  TLoopbackResponse Fault(const std::string& code, const std::string& text) const {
    TLoopbackResponse r;
    // SOAP 1.1 over HTTP sends faults with status 500. The errno is the same for all faults here;
    // tests tell them apart by errCode and text.
    r.Status = 500;
    r.Body = Envelope(
        "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>Client Error</faultstring><detail>"
        "<dispositionReport generic=\"1.0\" operator=\"Loopback Registry\" xmlns=\"urn:uddi-org:api\">"
        "<result errno=\"10500\"><errInfo errCode=\"" +
        Esc(code) + "\">" + Esc(text) + "</errInfo></result></dispositionReport></detail></SOAP-ENV:Fault>");
    return r;
  }

  // The name test of a search, called as a function on each candidate. Without qualifiers it is a
  // prefix match that ignores case.
  struct TMatch {
    std::string Name;
    bool Exact = false;
    bool CaseSensitive = false;
    bool operator()(const std::string& candidate) const {
      if (Exact) return CaseSensitive ? candidate == Name : rtl::SameText(candidate, Name);
      // With Name "Acme", the candidate "Ac" is too short and fails here, while "ACME Tools" is
      // cut to "ACME" and matches unless case counts. An empty Name matches every candidate.
      if (candidate.size() < Name.size()) return false;
      std::string head = candidate.substr(0, Name.size());
      return CaseSensitive ? head == Name : rtl::SameText(head, Name);
    }
  };
  // A request without a name element leaves Name empty, so a search that is not exact finds
  // everything. Qualifiers other than the two tested here are ignored.
  static TMatch MatchOf(xml::TXMLNode& req) {
    TMatch m;
    if (xml::TXMLNode* n = req.FindChildElement("name")) m.Name = n->Text();
    if (xml::TXMLNode* q = req.FindChildElement("findQualifiers"))
      for (xml::TXMLNode* f : q->ChildElementsNamed("findQualifier")) {
        if (f->Text() == "exactNameMatch") m.Exact = true;
        if (f->Text() == "caseSensitiveMatch") m.CaseSensitive = true;
      }
    return m;
  }
  static std::string ChildText(xml::TXMLNode& n, const char* name) {
    xml::TXMLNode* c = n.FindChildElement(name);
    return c ? c->Text() : std::string();
  }
  int MaxRows(xml::TXMLNode& req) const {
    // 0 means no limit. A missing or non-numeric maxRows also gives 0.
    return IgnoreMaxRows ? 0 : rtl::StrToIntDef(req.GetAttribute("maxRows"), 0);
  }

  static std::string ServiceInfo(xml::TXMLNode& svc) {
    return "<serviceInfo serviceKey=\"" + Esc(svc.GetAttribute("serviceKey")) + "\" businessKey=\"" +
           Esc(svc.GetAttribute("businessKey")) + "\"><name>" + Esc(ChildText(svc, "name")) + "</name></serviceInfo>";
  }
  // Collects the services of all businesses in document order. The pointers refer to nodes owned
  // by FData and must not outlive it.
  std::vector<xml::TXMLNode*> Services() const {
    std::vector<xml::TXMLNode*> out;
    for (xml::TXMLNode* be : FData->DocumentElement()->ChildElementsNamed("businessEntity"))
      if (xml::TXMLNode* bs = be->FindChildElement("businessServices"))
        for (xml::TXMLNode* s : bs->ChildElementsNamed("businessService")) out.push_back(s);
    return out;
  }
  // Writes only the opening tag; the caller adds the closing tag with the same name.
  static std::string ListHead(const char* name, bool truncated) {
    return std::string("<") + name + " generic=\"1.0\" operator=\"Loopback Registry\" truncated=\"" +
           (truncated ? "true" : "false") + "\" xmlns=\"urn:uddi-org:api\">";
  }

  std::string FindBusiness(xml::TXMLNode& req) {
    TMatch m = MatchOf(req);
    int maxRows = MaxRows(req);
    std::string items;
    int count = 0;
    bool truncated = false;
    for (xml::TXMLNode* be : FData->DocumentElement()->ChildElementsNamed("businessEntity")) {
      if (!m(ChildText(*be, "name"))) continue;
      // Tested only once a further match has turned up, so truncated means that something was
      // really left out. With maxRows 2, two matches give false and a third gives true.
      if (maxRows > 0 && count >= maxRows) {
        truncated = true;
        break;
      }
      ++count;
      items += "<businessInfo businessKey=\"" + Esc(be->GetAttribute("businessKey")) + "\"><name>" +
               Esc(ChildText(*be, "name")) + "</name>";
      std::string d = ChildText(*be, "description");
      if (!d.empty()) items += "<description xml:lang=\"en\">" + Esc(d) + "</description>";
      items += "<serviceInfos>";
      // The services listed inside a business do not count towards maxRows.
      if (xml::TXMLNode* bs = be->FindChildElement("businessServices"))
        for (xml::TXMLNode* s : bs->ChildElementsNamed("businessService")) items += ServiceInfo(*s);
      items += "</serviceInfos></businessInfo>";
    }
    return ListHead("businessList", truncated) + "<businessInfos>" + items + "</businessInfos></businessList>";
  }

  std::string FindService(xml::TXMLNode& req) {
    TMatch m = MatchOf(req);
    int maxRows = MaxRows(req);
    std::string businessKey = req.GetAttribute("businessKey");
    std::string items;
    int count = 0;
    bool truncated = false;
    for (xml::TXMLNode* s : Services()) {
      // The key is compared with the service's own businessKey attribute, not with that of the
      // business element around it. Without a key, services of all businesses are searched.
      if (!businessKey.empty() && s->GetAttribute("businessKey") != businessKey) continue;
      if (!m(ChildText(*s, "name"))) continue;
      if (maxRows > 0 && count >= maxRows) {
        truncated = true;
        break;
      }
      ++count;
      items += ServiceInfo(*s);
    }
    return ListHead("serviceList", truncated) + "<serviceInfos>" + items + "</serviceInfos></serviceList>";
  }

  // Every element of that name anywhere in the data whose key attribute is `key`.
  static xml::TXMLNode* FindKeyed(xml::TXMLNode& from, const char* element, const char* keyAttr,
                                  const std::string& key) {
    // Goes depth first and stops at the first match in document order. The start element itself is
    // not tested, only what lies below it.
    for (xml::TXMLNode* c = from.FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (c->LocalNameView() == element && c->GetAttribute(keyAttr) == key) return c;
      if (xml::TXMLNode* f = FindKeyed(*c, element, keyAttr, key)) return f;
    }
    return nullptr;
  }

  // Answers all the requested keys or none: one unknown key drops the items already collected and
  // returns an empty string, which Answer turns into a fault. A request without keys gives an
  // empty result element.
  std::string Details(xml::TXMLNode& req, const char* keyName, const char* resultName, const char* element) {
    std::string items;
    for (xml::TXMLNode* k : req.ChildElementsNamed(keyName)) {
      // keyName serves twice, as the name of the request's child elements and as the attribute
      // name in the data. Trimming lets a key stand on a line of its own in the request.
      xml::TXMLNode* found = FindKeyed(*FData->DocumentElement(), element, keyName, rtl::Trim(k->Text()));
      if (!found) {
        FLastError = "E_invalidKeyPassed";
        FLastErrorText = std::string("Unknown ") + keyName + " " + rtl::Trim(k->Text());
        return {};
      }
      items += found->XML();
    }
    return ListHead(resultName, false) + items + "</" + resultName + ">";
  }

  void Handle(const TLoopbackRequest& req, TLoopbackResponse& resp) {
    TUDDIRegistryRequest r;
    r.Body = req.Body;
    r.Authorization = req.Authorization;
    r.UserAgent = req.UserAgent;
    r.ContentType = req.ContentType;
    r.SOAPAction = req.SOAPAction;
    if (req.Method == "GET") {
      r.Operation = "GET " + req.Path;
      // This lock is released at the end of the branch, before the one below is taken.
      std::lock_guard<std::mutex> lock(FMutex);
      auto it = FDocuments.find(req.Path);
      resp = it != FDocuments.end() ? it->second : TLoopbackResponse{404, "not found", "text/plain", {}};
    } else {
      // Called without FMutex held, because Answer locks it itself. The request path plays no part
      // here, so a POST to any path is treated as an inquiry.
      resp = Answer(r.Body, &r.Operation);
    }
    std::lock_guard<std::mutex> lock(FMutex);
    // Logged after the answer has been worked out, since only then is Operation filled in.
    FRequests.push_back(r);
  }

  LoopbackHttpServer FServer;
  // Mutable so that the const method Requests can lock it.
  mutable std::mutex FMutex;
  xml::PXMLDocument FData;
  std::map<std::string, std::pair<std::string, std::string>> FFaults;
  std::map<std::string, TLoopbackResponse> FRaw;
  std::map<std::string, TLoopbackResponse> FDocuments;
  std::vector<TUDDIRegistryRequest> FRequests;
  // Carries the reason for a failed lookup from Details to Answer; meaningful only right after
  // Details has returned an empty string.
  std::string FLastError, FLastErrorText;
};

}  // namespace soaptest
