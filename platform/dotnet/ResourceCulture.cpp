#include "platform/dotnet/ResourceCulture.h"
#include <cctype>
#include "platform/rtl/SysUtils.h"

namespace dotnet {
namespace {

// A language of two or three letters, then subtags of two to eight letters
// or digits ("de", "de-DE", "zh-Hant-TW", "sr-Cyrl-CS").
bool IsCultureName(const std::string& s) {
  std::vector<std::string> tags = rtl::SplitString(s, "-");
  if (tags.empty() || tags[0].size() < 2 || tags[0].size() > 3) return false;
  for (char c : tags[0])
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  for (size_t i = 1; i < tags.size(); ++i) {
    if (tags[i].size() < 2 || tags[i].size() > 8) return false;
    for (char c : tags[i])
      if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::string GetCountry(const std::string& fileName) {
  std::string base = rtl::ChangeFileExt(rtl::ExtractFileName(fileName), "");
  size_t dot = base.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  std::string culture = base.substr(dot + 1);
  return IsCultureName(culture) ? culture : std::string();
}

}  // namespace dotnet
