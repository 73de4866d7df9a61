#include "platform/webdesign/WebDesign.h"

#include <unordered_map>

namespace webdesign {

bool IsPascal(const std::string& personality) { return rtl::SameText(personality, "Orvane.Personality"); }

TBindingOptions::TBindingOptions(std::string section, TBindingOptionsChange onChange)
    : FSection(std::move(section)), FOnChange(std::move(onChange)) {}

int TBindingOptions::IndexOf(const std::string& key) const { return FList.IndexOfName(key); }

void TBindingOptions::EnsureDefault(const std::string& key, const std::string& value) {
  if (IndexOf(key) < 0) FList.Add(key + "=" + value);
}

void TBindingOptions::Load(const rtl::TStrings& lines) {
  // Keys found by hash, so that a section of many keys loads in one pass.
  std::unordered_map<std::string, int> index;
  for (int i = 0; i < FList.Count(); ++i) index.emplace(rtl::AnsiUpperCase(FList.Names(i)), i);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    auto [at, added] = index.emplace(rtl::AnsiUpperCase(line.substr(0, eq)), FList.Count());
    if (added)
      FList.Add(line);
    else
      FList.SetStrings(at->second, line);  // an empty value stays a line of its own
  }
}

void TBindingOptions::LoadFromIni(rtl::TCustomIniFile& ini) {
  if (!ini.SectionExists(FSection)) return;
  rtl::TStringList lines;
  ini.ReadSectionValues(FSection, lines);
  Load(lines);
}

std::string TBindingOptions::GetValue(const std::string& key) const {
  int i = IndexOf(key);
  return i < 0 ? std::string() : FList.ValueFromIndex(i);
}

bool TBindingOptions::HasValue(const std::string& key) const { return IndexOf(key) >= 0; }

bool TBindingOptions::GetBool(const std::string& key, bool def) const {
  if (!HasValue(key)) return def;
  std::string v = rtl::Trim(GetValue(key));
  if (rtl::SameText(v, "True")) return true;
  if (rtl::SameText(v, "False")) return false;
  int n = 0;
  if (rtl::TryStrToInt(v, n)) return n != 0;
  return def;
}

void TBindingOptions::SetValue(const std::string& key, const std::string& value) {
  int i = IndexOf(key);
  if (i >= 0)
    FList.SetStrings(i, FList.Names(i) + "=" + value);
  else
    FList.Add(key + "=" + value);
  if (FOnChange) FOnChange(*this, key, value);
}

void TBindingOptions::Clear() {
  FList.Clear();
  if (FOnChange) FOnChange(*this, std::string(), std::string());
}

TBindingOptionsChange TBindingOptions::WriteThrough(rtl::TCustomIniFile& ini) {
  return [&ini](TBindingOptions& sender, const std::string& key, const std::string& value) {
    if (key.empty())
      ini.EraseSection(sender.Section());
    else
      ini.WriteString(sender.Section(), key, value);
  };
}

}  // namespace webdesign
