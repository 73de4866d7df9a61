#include "platform/xml/Locations.h"

#include <cctype>
#include <filesystem>
#include <vector>

namespace xml {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool HasDriveLetter(std::string_view s) {
  return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':' &&
         (s.size() == 2 || s[2] == '/' || s[2] == '\\');
}

int DefaultPort(std::string_view scheme) { return scheme == "https" ? 443 : 80; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int h = HexValue(s[i + 1]), l = HexValue(s[i + 2]);
      if (h >= 0 && l >= 0) {
        r += static_cast<char>(h * 16 + l);
        i += 2;
        continue;
      }
    }
    r += s[i];
  }
  return r;
}

std::string BuildURL(const TURLParts& p) {
  std::string r = p.Scheme + "://";
  if (!p.UserInfo.empty()) r += p.UserInfo + "@";
  r += p.Host;
  if (p.Port != DefaultPort(p.Scheme)) r += ":" + std::to_string(p.Port);
  r += p.Path.empty() ? "/" : p.Path;
  r += p.Query;
  return r;
}

}  // namespace

bool IsHttpURL(std::string_view location) {
  location = Trim(location);
  return StartsWithNoCase(location, "http://") || StartsWithNoCase(location, "https://");
}

bool IsFileURL(std::string_view location) { return StartsWithNoCase(Trim(location), "file:"); }

bool HasURIScheme(std::string_view location) {
  location = Trim(location);
  size_t i = 0;
  while (i < location.size() && (std::isalnum(static_cast<unsigned char>(location[i])) || location[i] == '+' ||
                                 location[i] == '-' || location[i] == '.'))
    ++i;
  return i >= 2 && i < location.size() && location[i] == ':' && std::isalpha(static_cast<unsigned char>(location[0]));
}

bool IsLocalLocation(std::string_view location) { return IsFileURL(location) || !HasURIScheme(location); }

std::string FileURLToPath(std::string_view location) {
  std::string_view s = Trim(location);
  if (!IsFileURL(s)) return std::string(s);
  s.remove_prefix(5);
  if (s.substr(0, 2) == "//") {
    s.remove_prefix(2);
    size_t slash = s.find('/');
    std::string_view host = s.substr(0, slash);
    s = slash == std::string_view::npos ? std::string_view() : s.substr(slash);
    if (!host.empty() && Lower(host) != "localhost") return "//" + std::string(host) + PercentDecode(s);
  }
  std::string path = PercentDecode(s);
  // "/C:/dir" is a drive path written as a URL.
  if (path.size() >= 3 && path[0] == '/' && HasDriveLetter(std::string_view(path).substr(1))) path.erase(0, 1);
  return path;
}

bool SplitURL(std::string_view url, TURLParts& parts) {
  url = Trim(url);
  if (!IsHttpURL(url)) return false;
  size_t colon = url.find("://");
  parts = TURLParts();
  parts.Scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 3);
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    parts.UserInfo = authority.substr(0, at);
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority, port;
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
    }
  } else if (size_t c = authority.rfind(':'); c != std::string_view::npos) {
    host = authority.substr(0, c);
    port = authority.substr(c + 1);
  }
  if (host.empty()) return false;
  parts.Host = Lower(host);
  parts.Port = DefaultPort(parts.Scheme);
  if (!port.empty()) {
    if (port.size() > 5) return false;
    int p = 0;
    for (char ch : port) {
      if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
      p = p * 10 + (ch - '0');
    }
    if (p <= 0 || p > 65535) return false;
    parts.Port = p;
  }
  size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    parts.Fragment = rest.substr(hash);
    rest = rest.substr(0, hash);
  }
  size_t q = rest.find('?');
  if (q != std::string_view::npos) {
    parts.Query = rest.substr(q);
    rest = rest.substr(0, q);
  }
  parts.Path = rest;
  return true;
}

std::string URLOrigin(std::string_view url) {
  TURLParts p;
  if (!SplitURL(url, p)) return {};
  return p.Scheme + "://" + p.Host + ":" + std::to_string(p.Port);
}

std::string StripUserInfo(std::string_view url) {
  TURLParts p;
  if (!SplitURL(url, p)) return std::string(url);
  p.UserInfo.clear();
  return BuildURL(p);
}

std::string RemoveDotSegments(std::string_view path) {
  std::string in(path), out;
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0) {
      in.erase(0, 3);
    } else if (in.rfind("./", 0) == 0) {
      in.erase(0, 2);
    } else if (in.rfind("/./", 0) == 0) {
      in.erase(0, 2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in == "/.." ? "/" : in.substr(3);
      size_t last = out.rfind('/');
      out.erase(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      size_t start = in[0] == '/' ? 1 : 0;
      size_t next = in.find('/', start);
      out += in.substr(0, next);
      in.erase(0, next == std::string::npos ? in.size() : next);
    }
  }
  return out;
}

std::string NormalizeFilePath(std::string_view path) {
  std::string p(Trim(path));
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string prefix = "/";
  if (HasDriveLetter(p)) {
    prefix = p.substr(0, 2) + "/";
    p.erase(0, 2);
  } else if (p.empty() || p[0] != '/') {
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    p = cwd + "/" + p;
  }
  std::vector<std::string> segs;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string seg = p.substr(i, j - i);
    if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segs.push_back(std::move(seg));
    }
    i = j + 1;
  }
  std::string r = prefix;
  for (size_t k = 0; k < segs.size(); ++k) {
    if (k) r += '/';
    r += segs[k];
  }
  return r;
}

std::string ResolveLocation(std::string_view base, std::string_view reference) {
  std::string_view ref = Trim(reference);
  base = Trim(base);
  // An inline schema is located as "<document>><index>"; its document is the base.
  if (size_t gt = base.rfind('>'); gt != std::string_view::npos && gt + 1 < base.size() &&
      base.find_first_not_of("0123456789", gt + 1) == std::string_view::npos)
    base = base.substr(0, gt);
  TURLParts p;
  if (IsHttpURL(ref)) {
    if (!SplitURL(ref, p)) return std::string(ref);
    p.Path = RemoveDotSegments(p.Path);
    return BuildURL(p);
  }
  if (IsHttpURL(base) && SplitURL(base, p)) {
    if (HasURIScheme(ref) || HasDriveLetter(ref) || ref.substr(0, 2) == "\\\\") return std::string(ref);
    std::string r(ref);
    for (char& c : r)
      if (c == '\\') c = '/';
    p.Fragment.clear();
    if (size_t h = r.find('#'); h != std::string::npos) r.erase(h);
    if (r.rfind("//", 0) == 0) {
      TURLParts q;
      if (!SplitURL(p.Scheme + ":" + r, q)) return std::string(ref);
      q.Path = RemoveDotSegments(q.Path);
      return BuildURL(q);
    }
    std::string refPath = r, refQuery;
    if (size_t qm = r.find('?'); qm != std::string::npos) {
      refPath = r.substr(0, qm);
      refQuery = r.substr(qm);
    }
    if (refPath.empty()) {
      if (!refQuery.empty()) p.Query = refQuery;
      return BuildURL(p);
    }
    if (refPath[0] == '/') {
      p.Path = RemoveDotSegments(refPath);
    } else {
      std::string merged = p.Path.empty() ? "/" + refPath : p.Path.substr(0, p.Path.rfind('/') + 1) + refPath;
      p.Path = RemoveDotSegments(merged);
    }
    p.Query = refQuery;
    return BuildURL(p);
  }
  if (IsFileURL(ref)) return NormalizeFilePath(FileURLToPath(ref));
  if (HasURIScheme(ref)) return std::string(ref);
  if (HasDriveLetter(ref) || (!ref.empty() && (ref[0] == '/' || ref[0] == '\\'))) return NormalizeFilePath(ref);
  std::string dir = IsFileURL(base) ? FileURLToPath(base) : std::string(base);
  size_t slash = dir.find_last_of("/\\");
  dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
  return NormalizeFilePath(dir + std::string(ref));
}

}  // namespace xml
