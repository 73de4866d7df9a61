// Document locations: URLs and file paths, and resolving a reference found in
// one document against that document's location.
#pragma once
#include <string>
#include <string_view>

namespace xml {

// True for "http://" and "https://" locations (scheme in any case).
bool IsHttpURL(std::string_view location);
// True for "file:" URLs.
bool IsFileURL(std::string_view location);
// True when the text starts with a URI scheme of two or more letters and ":"
// (a one-letter "scheme" is a drive letter).
bool HasURIScheme(std::string_view location);
// A local location: no scheme other than a drive letter, or a file: URL.
bool IsLocalLocation(std::string_view location);

// The local path of a file: URL (percent-decoded); other texts unchanged.
std::string FileURLToPath(std::string_view location);

// The parts of an http(s) URL. Host is lower case, Port is explicit or the
// scheme's default; Path starts with "/" (or is empty); Query keeps its "?",
// Fragment its "#".
struct TURLParts {
  std::string Scheme;    // lower case
  std::string UserInfo;  // without "@"
  std::string Host;
  int Port = 0;
  std::string Path;
  std::string Query;
  std::string Fragment;
};
// False when the text is not an http(s) URL with a host.
bool SplitURL(std::string_view url, TURLParts& parts);
// "scheme://host:port" of an http(s) URL (explicit port always), "" otherwise.
std::string URLOrigin(std::string_view url);
// The URL with user info and fragment removed (for messages and requests).
std::string StripUserInfo(std::string_view url);

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view path);

// Joins and normalises a file path: both "/" and "\" separate, "." and ".."
// segments are removed, a relative result is made absolute against the
// current directory. The result uses "/".
std::string NormalizeFilePath(std::string_view path);

// Resolves `reference` (as found in a document) against `base` (that
// document's location, "<document>><index>" for an inline schema; empty for
// none). The one rule for WSDL documents and schemas alike:
//  - an http(s) reference is taken as it stands (dot segments removed);
//  - under an http(s) base, RFC 3986 reference resolution ("\" in the
//    reference is read as "/"); a reference with another scheme, a drive
//    letter or a UNC path stays as it is (the loader then refuses it);
//  - a file: reference becomes its path;
//  - otherwise a file path: absolute references stand, relative ones join the
//    base's directory (or the current directory).
// Every result is in one normal spelling, so one document has one location.
std::string ResolveLocation(std::string_view base, std::string_view reference);

}  // namespace xml
