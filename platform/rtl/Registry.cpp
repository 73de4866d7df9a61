/*
 * Serves registry calls from ini files, where a section is a key path and its entries are the
 * key's values. Calls that touch keys or values each build their own TMemIniFile, and changes are
 * written out before the call returns, so the object carries just the root, the access, the open
 * path and its flags. Resolve makes a full path, KeyPresent decides whether it exists, and value
 * calls use the section of the open path. The folder override is process-wide and guarded by a
 * mutex.
 */
#include "platform/rtl/Registry.h"

#include "platform/rtl/IniFiles.h"

#include <mutex>

namespace rtl {

namespace {
std::mutex gFolderMutex;
std::string gFolder;

// Turns either slash into a backslash, folds repeats and drops them at both ends, so that one key
// has one section name: "/Software//Vendor/" becomes "Software\Vendor".
std::string NormalizeKey(const std::string& key) {
  std::string r;
  for (char c : key) {
    if (c == '\\' || c == '/') {
      if (!r.empty() && r.back() != '\\') r += '\\';
    } else {
      r += c;
    }
  }
  if (!r.empty() && r.back() == '\\') r.pop_back();
  return r;
}

std::string RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    default: return "HKEY_" + IntToHex(root, 8);
  }
}

// The character after the prefix must be a delimiter, so "Software\Vendor" lies under "Software"
// but "Software2" does not. A key is not under itself, while the empty key, the root, holds
// everything.
bool IsUnder(const std::string& section, const std::string& key) {
  if (key.empty()) return true;
  return section.size() > key.size() && section[key.size()] == '\\' &&
         AnsiSameText(std::string_view(section).substr(0, key.size()), key);
}

// A key counts as present when it has a section of its own or just a section below it: "A\B" alone
// makes "A" exist. The root exists even in an empty file.
bool KeyPresent(TMemIniFile& ini, const std::string& key) {
  if (ini.SectionExists(key)) return true;
  TStringList sections;
  ini.ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i)
    if (IsUnder(sections[i], key)) return true;
  return key.empty();
}
}  // namespace

std::string SettingsFolder() {
  {
    std::lock_guard<std::mutex> lock(gFolderMutex);
    if (!gFolder.empty()) return gFolder;
  }
  std::string env = GetEnvironmentVariable("IDESUITE_SETTINGS");
  if (!env.empty()) return ExcludeTrailingPathDelimiter(env);
  std::string home = GetEnvironmentVariable("HOME");
  if (home.empty()) home = GetTempDir();
  return IncludeTrailingPathDelimiter(home) + ".config/idesuite";
}

void SetSettingsFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  gFolder = folder.empty() ? std::string() : ExcludeTrailingPathDelimiter(folder);
}

std::string RegistryFileName(HKEY root) { return SettingsFolder() + "/" + RootName(root) + ".ini"; }

void TRegistry::SetRootKey(HKEY root) {
  // The open path belongs to the old root's file, so it is closed before the root changes.
  CloseKey();
  FRootKey = root;
}

std::string TRegistry::Resolve(const std::string& key) const {
  // Has to look at the raw key, because NormalizeKey strips the leading delimiter that marks an
  // absolute path. With "A" open, "B" gives "A\B" and "\B" gives "B".
  bool absolute = !key.empty() && (key[0] == '\\' || key[0] == '/');
  std::string k = NormalizeKey(key);
  if (absolute || FCurrentPath.empty()) return k;
  return k.empty() ? FCurrentPath : FCurrentPath + "\\" + k;
}

// When this answers false, the key that was open before stays open, because the path and flags
// change only once the new key is known to exist.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  std::string path = Resolve(key);
  TMemIniFile ini(RegistryFileName(FRootKey));
  if (!KeyPresent(ini, path)) {
    if (!canCreate) return false;
    ForceDirectories(SettingsFolder());
    ini.AddSection(path);
    try {
      ini.UpdateFile();
    } catch (const EStreamError&) {
      return false;
    }
  }
  FCurrentPath = path;
  FOpen = true;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  std::string path = Resolve(key);
  TMemIniFile ini(RegistryFileName(FRootKey));
  if (!KeyPresent(ini, path)) return false;
  FCurrentPath = path;
  FOpen = true;
  FReadOnly = true;
  return true;
}

bool TRegistry::CreateKey(const std::string& key) {
  std::string path = Resolve(key);
  TMemIniFile ini(RegistryFileName(FRootKey));
  if (KeyPresent(ini, path)) return true;
  ForceDirectories(SettingsFolder());
  ini.AddSection(path);
  try {
    ini.UpdateFile();
  } catch (const EStreamError&) {
    throw ERegistryException("Failed to create key " + key);
  }
  return true;
}

void TRegistry::CloseKey() {
  FCurrentPath.clear();
  FOpen = false;
  FReadOnly = false;
}

bool TRegistry::KeyExists(const std::string& key) {
  TMemIniFile ini(RegistryFileName(FRootKey));
  return KeyPresent(ini, Resolve(key));
}

bool TRegistry::DeleteKey(const std::string& key) {
  std::string path = Resolve(key);
  if (path.empty()) return false;  // the root itself is never deleted
  TMemIniFile ini(RegistryFileName(FRootKey));
  TStringList sections;
  ini.ReadSections(sections);
  bool found = false;
  for (int i = 0; i < sections.Count(); ++i) {
    if (AnsiSameText(sections[i], path) || IsUnder(sections[i], path)) {
      ini.EraseSection(sections[i]);
      found = true;
    }
  }
  if (!found) return false;
  ini.UpdateFile();
  // An open key that has just gone, or lay below the deleted one, must not stay current, or the
  // next write would bring its section back.
  if (FOpen && (AnsiSameText(FCurrentPath, path) || IsUnder(FCurrentPath, path))) CloseKey();
  return true;
}

void TRegistry::GetKeyNames(TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  TMemIniFile ini(RegistryFileName(FRootKey));
  TStringList sections;
  ini.ReadSections(sections);
  // Skips the open path and its delimiter: with "A" open, section "A\B\C" is cut from index 2 and
  // yields the child "B".
  size_t skip = FCurrentPath.empty() ? 0 : FCurrentPath.size() + 1;
  for (int i = 0; i < sections.Count(); ++i) {
    const std::string& s = sections[i];
    if (s.empty() || !IsUnder(s, FCurrentPath)) continue;
    std::string child = s.substr(skip, s.find('\\', skip) == std::string::npos ? std::string::npos
                                                                              : s.find('\\', skip) - skip);
    // Several sections can share a child, as "A\B\C" and "A\B\D" do, so a name already listed is
    // not added again.
    if (!child.empty() && strings.IndexOf(child) < 0) strings.Add(child);
  }
  strings.EndUpdate();
}

bool TRegistry::HasSubKeys() {
  TStringList names;
  GetKeyNames(names);
  return names.Count() > 0;
}

bool TRegistry::ValueExists(const std::string& name) {
  TMemIniFile ini(RegistryFileName(FRootKey));
  return ini.ValueExists(FCurrentPath, name);
}

void TRegistry::GetValueNames(TStrings& strings) {
  TMemIniFile ini(RegistryFileName(FRootKey));
  ini.ReadSection(FCurrentPath, strings);
}

bool TRegistry::DeleteValue(const std::string& name) {
  CheckWritable(name);
  TMemIniFile ini(RegistryFileName(FRootKey));
  if (!ini.ValueExists(FCurrentPath, name)) return false;
  ini.DeleteKey(FCurrentPath, name);
  ini.UpdateFile();
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
  TMemIniFile ini(RegistryFileName(FRootKey));
  if (!ini.ValueExists(FCurrentPath, name)) return rdUnknown;
  int v;
  // The file keeps plain text without a type, so a string value written as "42" also reads as an
  // integer.
  return TryStrToInt(ini.ReadString(FCurrentPath, name, ""), v) ? rdInteger : rdString;
}

void TRegistry::CheckWritable(const std::string& name) const {
  // KEY_READ and KEY_WRITE share the bit 0x20000, so it is masked out. What is left of KEY_WRITE
  // is 0x6, and access without either of those bits cannot write.
  if (FReadOnly || (FAccess & KEY_WRITE & ~KEY_READ) == 0)
    throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::Write(const std::string& name, const std::string& text) {
  CheckWritable(name);
  ForceDirectories(SettingsFolder());
  TMemIniFile ini(RegistryFileName(FRootKey));
  ini.WriteString(FCurrentPath, name, text);
  try {
    ini.UpdateFile();
  } catch (const EStreamError&) {
    throw ERegistryException("Failed to set data for '" + name + "'");
  }
}

std::string TRegistry::ReadString(const std::string& name) {
  TMemIniFile ini(RegistryFileName(FRootKey));
  return ini.ReadString(FCurrentPath, name, "");
}

void TRegistry::WriteString(const std::string& name, const std::string& value) { Write(name, value); }

int TRegistry::ReadInteger(const std::string& name) {
  TMemIniFile ini(RegistryFileName(FRootKey));
  if (!ini.ValueExists(FCurrentPath, name)) throw ERegistryException("Failed to get data for '" + name + "'");
  int v;
  if (!TryStrToInt(ini.ReadString(FCurrentPath, name, ""), v))
    throw ERegistryException("Invalid data type for '" + name + "'");
  return v;
}

void TRegistry::WriteInteger(const std::string& name, int value) { Write(name, IntToStr(value)); }
bool TRegistry::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
void TRegistry::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

}  // namespace rtl
