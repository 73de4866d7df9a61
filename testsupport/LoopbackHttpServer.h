// A small HTTP/1.1 server on 127.0.0.1 for tests: serves fixed responses
// from a map path -> response (or what a handler answers), records each
// request (method, path, the headers tests look at, and the body), and closes
// every connection after one response.
// As a proxy it serves absolute request targets ("http://host/path") as
// paths of their own. Bounded: request heads larger than MaxRequestBytes are cut off and answered 400,
// bodies that would pass it are answered 413,
// and after MaxRequests requests every further connection is closed unserved.
// The test starts it (ephemeral port) and stops it; Stop joins the thread.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace soaptest {

struct TLoopbackResponse {
  int Status = 200;
  std::string Body;
  std::string ContentType = "text/xml; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> Headers;
};

struct TLoopbackRequest {
  std::string Method;
  std::string Path;  // as sent, with the query
  std::string Host;
  std::string Authorization;       // "" when absent
  std::string ProxyAuthorization;  // "" when absent
  std::string UserAgent;
  std::string ContentType;
  std::string SOAPAction;
  std::string Body;
};

// Answers a request itself (true), or leaves it to the path map (false).
using TLoopbackHandler = std::function<bool(const TLoopbackRequest&, TLoopbackResponse&)>;

class LoopbackHttpServer {
public:
  explicit LoopbackHttpServer(size_t maxRequests = 1000, size_t maxRequestBytes = 64 * 1024)
      : FMaxRequests(maxRequests), FMaxRequestBytes(maxRequestBytes) {}
  ~LoopbackHttpServer() { Stop(); }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // A path is matched with its query first, then without it.
  void Serve(const std::string& path, std::string body, std::string contentType = "text/xml; charset=utf-8") {
    TLoopbackResponse r;
    r.Body = std::move(body);
    r.ContentType = std::move(contentType);
    SetResponse(path, std::move(r));
  }
  void Redirect(const std::string& path, const std::string& location, int status = 302) {
    TLoopbackResponse r;
    r.Status = status;
    r.Headers.emplace_back("Location", location);
    SetResponse(path, std::move(r));
  }
  void SetResponse(const std::string& path, TLoopbackResponse response) {
    std::lock_guard<std::mutex> lock(FMutex);
    FResponses[path] = std::move(response);
  }
  // Set before Start; runs on the server's thread.
  void SetHandler(TLoopbackHandler handler) { FHandler = std::move(handler); }

  void Start() {
    if (FThread.joinable()) return;
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListen < 0) throw std::runtime_error("loopback server: socket failed");
    int one = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(FListen, 16) != 0) {
      ::close(FListen);
      FListen = -1;
      throw std::runtime_error("loopback server: bind/listen failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    FStop = false;
    FThread = std::thread([this] { Run(); });
  }

  void Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    if (FListen >= 0) {
      ::close(FListen);
      FListen = -1;
    }
  }

  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string URL(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(FPort) + path;
  }
  std::vector<TLoopbackRequest> Requests() const {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(FMutex);
    FRequests.clear();
  }

private:
  void Run() {
    while (!FStop) {
      pollfd p{FListen, POLLIN, 0};
      int n = ::poll(&p, 1, 50);
      if (n <= 0) continue;
      int fd = ::accept(FListen, nullptr, nullptr);
      if (fd < 0) continue;
      if (FServed >= FMaxRequests) {
        ::close(fd);
        continue;
      }
      ++FServed;
      Handle(fd);
      ::close(fd);
    }
  }

  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  void Handle(int fd) {
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    std::string req;
    char buf[4096];
    size_t headEnd = std::string::npos;
    while ((headEnd = req.find("\r\n\r\n")) == std::string::npos) {
      if (req.size() > FMaxRequestBytes) return Send(fd, {400, "request too large", "text/plain", {}}, "");
      ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got <= 0) return;
      req.append(buf, static_cast<size_t>(got));
    }
    if (headEnd + 4 > FMaxRequestBytes) return Send(fd, {400, "request too large", "text/plain", {}}, "");
    TLoopbackRequest r;
    size_t eol = req.find("\r\n");
    std::string line = req.substr(0, eol);
    size_t s1 = line.find(' '), s2 = line.rfind(' ');
    if (s1 != std::string::npos && s2 > s1) {
      r.Method = line.substr(0, s1);
      r.Path = line.substr(s1 + 1, s2 - s1 - 1);
    }
    size_t contentLength = 0;
    size_t pos = eol + 2;
    while (pos < headEnd) {
      size_t e = req.find("\r\n", pos);
      std::string h = req.substr(pos, e - pos);
      pos = e + 2;
      size_t colon = h.find(':');
      if (colon == std::string::npos) continue;
      std::string name = Lower(h.substr(0, colon));
      std::string value = h.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      if (name == "authorization") r.Authorization = value;
      else if (name == "proxy-authorization") r.ProxyAuthorization = value;
      else if (name == "host") r.Host = value;
      else if (name == "user-agent") r.UserAgent = value;
      else if (name == "content-type") r.ContentType = value;
      else if (name == "soapaction") r.SOAPAction = value;
      else if (name == "content-length") contentLength = static_cast<size_t>(std::strtoull(value.c_str(), nullptr, 10));
    }
    r.Body = req.substr(headEnd + 4);
    if (headEnd + 4 + contentLength > FMaxRequestBytes) {
      // Read the rest without keeping it (at most 1 MiB): closing on unread
      // data would reset the connection before the client sees the answer.
      size_t left = std::min<size_t>(contentLength - std::min(contentLength, r.Body.size()), 1 << 20);
      while (left > 0) {
        ssize_t got = ::recv(fd, buf, std::min(left, sizeof buf), 0);
        if (got <= 0) break;
        left -= static_cast<size_t>(got);
      }
      return Send(fd, {413, "request too large", "text/plain", {}}, r.Method);
    }
    while (r.Body.size() < contentLength) {
      ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got <= 0) return;
      r.Body.append(buf, static_cast<size_t>(got));
    }
    TLoopbackResponse resp;
    if (FHandler && FHandler(r, resp)) {
      std::lock_guard<std::mutex> lock(FMutex);
      FRequests.push_back(r);
    } else {
      std::lock_guard<std::mutex> lock(FMutex);
      FRequests.push_back(r);
      auto it = FResponses.find(r.Path);
      if (it == FResponses.end()) it = FResponses.find(r.Path.substr(0, r.Path.find('?')));
      if (it != FResponses.end()) {
        resp = it->second;
      } else {
        resp.Status = 404;
        resp.Body = "not found";
        resp.ContentType = "text/plain";
      }
    }
    Send(fd, resp, r.Method);
  }

  static void Send(int fd, const TLoopbackResponse& resp, const std::string& method) {
    std::string out = "HTTP/1.1 " + std::to_string(resp.Status) + " X\r\nContent-Type: " + resp.ContentType +
                      "\r\nContent-Length: " + std::to_string(resp.Body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [k, v] : resp.Headers) out += k + ": " + v + "\r\n";
    out += "\r\n";
    if (method != "HEAD") out += resp.Body;
    size_t sent = 0;
    while (sent < out.size()) {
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
  std::atomic<bool> FStop{false};
  std::thread FThread;
  mutable std::mutex FMutex;
  std::map<std::string, TLoopbackResponse> FResponses;
  std::vector<TLoopbackRequest> FRequests;
  TLoopbackHandler FHandler;
};

// A port that accepts connections and never answers: every request runs into
// its time-out.
struct TSilentPort {
  int Fd = -1;
  int Port = 0;
  TSilentPort() {
    Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(Fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(Fd, 64) != 0 ||
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      throw std::runtime_error("no loopback port");
    Port = ntohs(a.sin_port);
  }
  ~TSilentPort() { ::close(Fd); }
  std::string URL(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port) + path; }
};

}  // namespace soaptest
