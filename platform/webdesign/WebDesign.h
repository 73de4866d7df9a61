// Helpers of the host's web design package that the web-services wizards use:
// the personality test and the option lists kept in a settings file section.
#pragma once
#include <functional>
#include <string>
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

namespace webdesign {

// True for "Orvane.Personality" (case-insensitive).
bool IsPascal(const std::string& personality);

class TBindingOptions;
// Called after a change: with the key and new value for a set, with an
// empty key (and value) when the whole list was cleared.
using TBindingOptionsChange =
    std::function<void(TBindingOptions& sender, const std::string& key, const std::string& value)>;

// A name=value option list over one section of a settings file. The list
// itself touches no file; its change handler decides what reaches the file
// (WriteThrough gives the usual one).
class TBindingOptions : public rtl::TObject {
public:
  TBindingOptions(std::string section, TBindingOptionsChange onChange = {});

  const std::string& Section() const { return FSection; }
  void SetOnChange(TBindingOptionsChange onChange) { FOnChange = std::move(onChange); }

  // Puts the value in when the key has none. Not a change: the handler does
  // not run, so a default never overwrites what the file holds.
  void EnsureDefault(const std::string& key, const std::string& value);
  // Takes name=value lines (lines without "=" are skipped); loaded values
  // replace defaults. Not a change either.
  void Load(const rtl::TStrings& lines);
  // The section's lines from the file, when the section has any.
  void LoadFromIni(rtl::TCustomIniFile& ini);

  // The value of the key (case-insensitive), empty when there is none.
  std::string GetValue(const std::string& key) const;
  bool HasValue(const std::string& key) const;
  // "True"/"False" (any case), or an integer (non-zero is true); else the default.
  bool GetBool(const std::string& key, bool def = false) const;
  // Stores the value and calls the handler with (key, value).
  void SetValue(const std::string& key, const std::string& value);
  // Empties the list and calls the handler with an empty key.
  void Clear();

  int Count() const { return FList.Count(); }
  std::string Name(int index) const { return FList.Names(index); }
  std::string ValueFromIndex(int index) const { return FList.ValueFromIndex(index); }
  const rtl::TStringList& Lines() const { return FList; }

  // A handler that writes a set value to the file at once (section, key,
  // value) and erases the whole section on a clear. The ini file must
  // outlive the list.
  static TBindingOptionsChange WriteThrough(rtl::TCustomIniFile& ini);

private:
  int IndexOf(const std::string& key) const;
  std::string FSection;
  TBindingOptionsChange FOnChange;
  rtl::TStringList FList;
};

}  // namespace webdesign
