// A small UDDI version 1 inquiry registry for tests, on 127.0.0.1.
//
// It answers find_business, find_service, get_businessDetail,
// get_serviceDetail, get_bindingDetail and get_tModelDetail from a data file
// of business entities and tModels (fixtures/UDDIRegistry.xml), and a SOAP
// fault with a dispositionReport where the test asks for one. It uses the
// response and request records of LoopbackHttpServer.h, but runs its own
// accept loop, as that server answers before it reads a request's body.
// Bounded like that server: at most MaxRequests requests, at most
// MaxRequestBytes per request, two-second socket time-outs; Stop joins.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/soap/tests/LoopbackHttpServer.h"
#include "platform/xml/XMLDoc.h"

namespace soaptest {

// The data file the registry serves by default.
inline std::string UDDIRegistryFixture() { return SUITE_SOURCE_DIR "/platform/soap/tests/fixtures/UDDIRegistry.xml"; }

// One record for each request read to its end. A header that the client did not send leaves its
// field "".
struct TUDDIRegistryRequest {
  // The body's first element, "" when none; "GET <path>" for a document.
  std::string Operation;
  std::string Body;
  std::string Authorization;
  std::string UserAgent;
  std::string ContentType;
  std::string SOAPAction;
};

// Run takes one connection at a time on FThread and hands it to Handle, which reads the request,
// gets the reply from FDocuments for a GET or from Answer otherwise, records the request and sends
// the reply. The test sets up replies and reads the record from its own thread, so FMutex guards
// the four containers that both threads touch. FData is loaded in the constructor and only read
// afterwards, without a lock.
class UDDITestRegistry {
public:
  explicit UDDITestRegistry(const std::string& dataFile = UDDIRegistryFixture(), size_t maxRequests = 500,
                            size_t maxRequestBytes = 256 * 1024)
      : FMaxRequests(maxRequests), FMaxRequestBytes(maxRequestBytes) {
    xml::TXMLParseOptions opts;
    opts.KeepBlankText = false;
    FData = xml::LoadXMLDocument(dataFile, opts);
  }
  // The thread uses this object's members, so it must have ended before they go. Destroying a
  // std::thread that is still joinable would also end the program.
  ~UDDITestRegistry() { Stop(); }
  UDDITestRegistry(const UDDITestRegistry&) = delete;
  UDDITestRegistry& operator=(const UDDITestRegistry&) = delete;

  // Answers that operation ("*": every one) with a SOAP fault.
  void FaultOn(const std::string& operation, std::string errCode, std::string errText) {
    std::lock_guard<std::mutex> lock(FMutex);
    // A later call for the same operation replaces the earlier one. Answer looks for the named
    // entry before "*", so the order of the calls does not matter.
    FFaults[operation] = {std::move(errCode), std::move(errText)};
  }
  // Answers a GET of that path (a WSDL document a tModel points to).
  void ServeDocument(const std::string& path, std::string body, std::string contentType = "text/xml") {
    std::lock_guard<std::mutex> lock(FMutex);
    FDocuments[path] = {200, std::move(body), std::move(contentType), {}};
  }
  // Answers that operation with this HTTP response as it stands.
  void RawOn(const std::string& operation, TLoopbackResponse response) {
    std::lock_guard<std::mutex> lock(FMutex);
    FRaw[operation] = std::move(response);
  }

  // The zeroed address asks for port 0, so the system picks a free port. A call while the thread
  // runs does nothing. A start after Stop may get another port, so take URLs anew; FServed is not
  // reset, and the request limit covers all runs together.
  void Start() {
    if (FThread.joinable()) return;
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListen < 0) throw std::runtime_error("test registry: socket failed");
    int one = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(FListen, 16) != 0) {
      ::close(FListen);
      FListen = -1;
      throw std::runtime_error("test registry: bind/listen failed");
    }
    // getsockname tells which port the system chose. FPort is set before the thread exists, so the
    // thread can read it without a lock, and as the socket already listens, a client may connect
    // once Start returns.
    socklen_t len = sizeof addr;
    ::getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    FStop = false;
    FThread = std::thread([this] { Run(); });
  }
  // The join comes before the close, so that Run never polls a closed descriptor. An idle Run sees
  // FStop within about 50 ms; a request in progress is finished first. A second call finds nothing
  // left to join or close.
  void Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    if (FListen >= 0) {
      ::close(FListen);
      FListen = -1;
    }
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(FPort); }
  // The inquiry URL.
  std::string URL() const { return Base() + "/inquire"; }

  std::vector<TUDDIRegistryRequest> Requests() const {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
  }
  std::vector<std::string> Operations() const {
    std::vector<std::string> ops;
    for (const auto& r : Requests()) ops.push_back(r.Operation);
    return ops;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(FMutex);
    FRequests.clear();
  }

  // The registry's answer to one request body (status and envelope).
  TLoopbackResponse Answer(const std::string& body, std::string* operation = nullptr) {
    // The order of the checks decides what a test can force: a body without a readable request
    // fails first, then come RawOn, FaultOn, the version check and the lookup. A raw reply or
    // fault thus also works for an operation the registry does not know. Details passes its error
    // through FLastError outside FMutex, so calls must not overlap.
    TLoopbackResponse resp;
    xml::PXMLDocument doc;
    try {
      doc = xml::LoadXMLData(body, "request");
    } catch (const std::exception&) {
      return Fault("E_fatalError", "The request is not XML");
    }
    xml::TXMLNode* env = doc->DocumentElement();
    xml::TXMLNode* soapBody = env ? env->FindChildElement("Body") : nullptr;
    xml::TXMLNode* req = soapBody ? soapBody->FirstChildElement() : nullptr;
    if (!req) return Fault("E_fatalError", "No request in the SOAP body");
    std::string op = req->LocalName();
    if (operation) *operation = op;
    {
      std::lock_guard<std::mutex> lock(FMutex);
      if (auto it = FRaw.find(op); it != FRaw.end()) return it->second;
      auto f = FFaults.find(op);
      if (f == FFaults.end()) f = FFaults.find("*");
      // Fault runs with FMutex held here. Neither it nor Envelope and Base may lock that mutex,
      // since one thread cannot lock a std::mutex twice.
      if (f != FFaults.end()) return Fault(f->second.first, f->second.second);
    }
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
    // Empty content means that Details met an unknown key and has set FLastError. A successful
    // answer holds at least its list element, so a search without matches is not taken for an
    // error.
    if (content.empty()) return Fault(FLastError, FLastErrorText);
    resp.Body = Envelope(content);
    return resp;
  }

private:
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
    // {base} is replaced in the finished envelope, so text from the data file can point at this
    // registry although its port is known only after Start.
    return rtl::StringReplace(s, "{base}", Base(), {rtl::rfReplaceAll});
  }
  // SOAP 1.1 over HTTP sends a fault with status 500. The errno is the same for every code, so
  // tests tell faults apart by errCode and text.
  TLoopbackResponse Fault(const std::string& code, const std::string& text) const {
    TLoopbackResponse r;
    r.Status = 500;
    r.Body = Envelope(
        "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>Client Error</faultstring><detail>"
        "<dispositionReport generic=\"1.0\" operator=\"Loopback Registry\" xmlns=\"urn:uddi-org:api\">"
        "<result errno=\"10500\"><errInfo errCode=\"" +
        Esc(code) + "\">" + Esc(text) + "</errInfo></result></dispositionReport></detail></SOAP-ENV:Fault>");
    return r;
  }

  // Without Exact the candidate only has to start with Name: "ac" matches "Acme" unless
  // CaseSensitive is set. An empty Name then matches every candidate, so a request without a name
  // element lists everything; with Exact it matches only an empty candidate.
  struct TMatch {
    std::string Name;
    bool Exact = false;
    bool CaseSensitive = false;
    bool operator()(const std::string& candidate) const {
      if (Exact) return CaseSensitive ? candidate == Name : rtl::SameText(candidate, Name);
      if (candidate.size() < Name.size()) return false;
      std::string head = candidate.substr(0, Name.size());
      return CaseSensitive ? head == Name : rtl::SameText(head, Name);
    }
  };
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
  // An absent or non-numeric maxRows gives 0, and the find methods take 0 or less as no limit.
  static int MaxRows(xml::TXMLNode& req) { return rtl::StrToIntDef(req.GetAttribute("maxRows"), 0); }

  static std::string ServiceInfo(xml::TXMLNode& svc) {
    return "<serviceInfo serviceKey=\"" + Esc(svc.GetAttribute("serviceKey")) + "\" businessKey=\"" +
           Esc(svc.GetAttribute("businessKey")) + "\"><name>" + Esc(ChildText(svc, "name")) + "</name></serviceInfo>";
  }
  std::vector<xml::TXMLNode*> Services() const {
    std::vector<xml::TXMLNode*> out;
    for (xml::TXMLNode* be : FData->DocumentElement()->ChildElementsNamed("businessEntity"))
      if (xml::TXMLNode* bs = be->FindChildElement("businessServices"))
        for (xml::TXMLNode* s : bs->ChildElementsNamed("businessService")) out.push_back(s);
    return out;
  }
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
      // Tested after the name has matched, so truncated means that a further match exists. With
      // maxRows 2 and three matches, the third finds count at 2 and sets the flag; with exactly
      // two, the loop ends and it stays false.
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
      // Compares the service's own businessKey attribute, not that of the entity around it, so the
      // data file has to give the key on the service too. An unknown key yields an empty list, not
      // a fault.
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
    // Depth first, testing a child before its descendants. The first match ends the search, so the
    // earlier element in document order wins if a key occurs twice.
    for (xml::TXMLNode* c = from.FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (c->LocalNameView() == element && c->GetAttribute(keyAttr) == key) return c;
      if (xml::TXMLNode* f = FindKeyed(*c, element, keyAttr, key)) return f;
    }
    return nullptr;
  }

  // keyName serves twice: as the child elements' name in the request and as the key attribute in
  // the data. One unknown key fails the whole request, even after others were found. Results
  // follow the order of the keys, and a request without keys gets an empty list.
  std::string Details(xml::TXMLNode& req, const char* keyName, const char* resultName, const char* element) {
    std::string items;
    for (xml::TXMLNode* k : req.ChildElementsNamed(keyName)) {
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

  void Run() {
    while (!FStop) {
      pollfd p{FListen, POLLIN, 0};
      // The 50 ms time-out lets the loop look at FStop while no client connects.
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept(FListen, nullptr, nullptr);
      if (fd < 0) continue;
      // Past the limit a connection is still accepted but closed without an answer, so a client
      // caught in a loop gets an error instead of waiting.
      if (FServed < FMaxRequests) {
        ++FServed;
        Handle(fd);
      }
      ::close(fd);
    }
  }

  // Reads and answers one request; Run closes fd. A request that breaks off, times out or is too
  // large returns early and is not added to FRequests.
  void Handle(int fd) {
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    std::string data;
    char buf[4096];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got <= 0) return;
      data.append(buf, static_cast<size_t>(got));
      if (data.size() > FMaxRequestBytes && data.find("\r\n\r\n") == std::string::npos)
        return Send(fd, {400, "request too large", "text/plain", {}});
    }
    TUDDIRegistryRequest r;
    size_t contentLength = 0;
    size_t pos = data.find("\r\n") + 2;
    while (pos < headEnd) {
      size_t e = data.find("\r\n", pos);
      std::string h = data.substr(pos, e - pos);
      pos = e + 2;
      size_t colon = h.find(':');
      if (colon == std::string::npos) continue;
      std::string name = rtl::LowerCase(h.substr(0, colon));
      std::string value = rtl::Trim(h.substr(colon + 1));
      if (name == "content-length") contentLength = static_cast<size_t>(rtl::StrToInt64Def(value, 0));
      else if (name == "authorization") r.Authorization = value;
      else if (name == "user-agent") r.UserAgent = value;
      else if (name == "content-type") r.ContentType = value;
      else if (name == "soapaction") r.SOAPAction = value;
    }
    if (headEnd + 4 + contentLength > FMaxRequestBytes) {
      // Read the rest without keeping it (at most 1 MiB): closing on unread
      // data would reset the connection before the client sees the answer.
      size_t left = std::min<size_t>(contentLength - std::min(contentLength, data.size() - headEnd - 4), 1 << 20);
      // With Content-Length 300000 and 4000 body bytes already in data, left starts at 296000. The
      // inner std::min above keeps the subtraction from going below zero when more bytes came than
      // were announced.
      while (left > 0) {
        ssize_t got = ::recv(fd, buf, std::min(left, sizeof buf), 0);
        if (got <= 0) break;
        left -= static_cast<size_t>(got);
      }
      return Send(fd, {413, "request too large", "text/plain", {}});
    }
    r.Body = data.substr(headEnd + 4);
    while (r.Body.size() < contentLength) {
      ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got <= 0) return;
      r.Body.append(buf, static_cast<size_t>(got));
    }
    std::string line = data.substr(0, data.find("\r\n"));
    TLoopbackResponse resp;
    if (line.rfind("GET ", 0) == 0) {
      // In "GET /a.wsdl HTTP/1.1" the last space is at index 11, so 11 - 4 = 7 characters are
      // taken: "/a.wsdl".
      std::string path = line.substr(4, line.rfind(' ') - 4);
      r.Operation = "GET " + path;
      std::lock_guard<std::mutex> lock(FMutex);
      auto it = FDocuments.find(path);
      resp = it != FDocuments.end() ? it->second : TLoopbackResponse{404, "not found", "text/plain", {}};
    } else {
      resp = Answer(r.Body, &r.Operation);
    }
    {
      // Recorded before the reply goes out, so a client that has its answer finds the request in
      // Requests().
      std::lock_guard<std::mutex> lock(FMutex);
      FRequests.push_back(r);
    }
    Send(fd, resp);
  }

  static void Send(int fd, const TLoopbackResponse& resp) {
    std::string out = "HTTP/1.1 " + std::to_string(resp.Status) + " X\r\nContent-Type: " + resp.ContentType +
                      "\r\nContent-Length: " + std::to_string(resp.Body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [k, v] : resp.Headers) out += k + ": " + v + "\r\n";
    out += "\r\n" + resp.Body;
    size_t sent = 0;
    while (sent < out.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
      // hung up into an error return instead of a SIGPIPE, which would end the test program.
      ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }

  size_t FMaxRequests;
  size_t FMaxRequestBytes;
  size_t FServed = 0;
  int FListen = -1;
  int FPort = 0;
  // Atomic because Stop writes it on the test's thread while Run reads it, both without FMutex.
  std::atomic<bool> FStop{false};
  std::thread FThread;
  mutable std::mutex FMutex;
  xml::PXMLDocument FData;
  std::map<std::string, std::pair<std::string, std::string>> FFaults;
  std::map<std::string, TLoopbackResponse> FRaw;
  std::map<std::string, TLoopbackResponse> FDocuments;
  std::vector<TUDDIRegistryRequest> FRequests;
  std::string FLastError, FLastErrorText;
};

}  // namespace soaptest
