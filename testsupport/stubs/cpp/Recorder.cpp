// Compile-check stand-in runtime for a run of a generated registration
// routine: every registration and every factory set-up is printed, one line
// each, fields separated by '|', so a test can compare them with the model.
#include <InvokeRegistry.hpp>
#include <SOAPHTTPClient.hpp>
#include <cstdio>
#include <string>

namespace {
std::string Utf8(const wchar_t* s) {
  std::string out;
  for (; s && *s; ++s) {
    unsigned long c = static_cast<unsigned long>(*s);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
TInvokableClassRegistry invRegistry;
TRemotableClassRegistry remRegistry;
TTypeInfo holderInfo{""};
}  // namespace

void __stub_record(const char* call, std::initializer_list<const wchar_t*> args) {
  std::string line = call;
  for (const wchar_t* a : args) line += "|" + Utf8(a);
  std::printf("%s\n", line.c_str());
}

void __stub_record_rio(const char* wsdl, const char* service, const char* port, const char* url) {
  std::printf("RIO|%s|%s|%s|%s\n", wsdl, service, port, url);
}

TInvokableClassRegistry* InvRegistry() { return &invRegistry; }
TRemotableClassRegistry* RemClassRegistry() { return &remRegistry; }
PTypeInfo GetClsMemberTypeInfo(PTypeInfo) { return &holderInfo; }
