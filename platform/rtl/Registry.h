// The registry, kept as files: one ini file per root key in the settings
// folder, with a section per key path ("Software\Vendor\Product") and the
// key's values in it. Key and value names compare without regard to case.
#pragma once
#include <cstdint>
#include <string>
#include "platform/rtl/Classes.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace rtl {

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t KEY_WRITE = 0x20006;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

RTL_DECLARE_EXCEPTION(ERegistryException, Exception);

// Where settings and the registry files live: set by SetSettingsFolder, else
// $IDESUITE_SETTINGS, else ~/.config/idesuite. No trailing delimiter.
std::string SettingsFolder();
// An empty folder restores the default.
void SetSettingsFolder(const std::string& folder);
// The file that holds a root key's keys.
std::string RegistryFileName(HKEY root);

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry : public TObject {
public:
  explicit TRegistry(uint32_t access = KEY_ALL_ACCESS) : FAccess(access) {}
  ~TRegistry() override { CloseKey(); }

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY root);
  uint32_t Access() const { return FAccess; }
  void SetAccess(uint32_t access) { FAccess = access; }
  // The open key's path without a leading delimiter; empty for the root.
  const std::string& CurrentPath() const { return FCurrentPath; }
  bool KeyIsOpen() const { return FOpen; }

  // A key starting with '\' is taken from the root, any other from the open key.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  bool CreateKey(const std::string& key);
  void CloseKey();
  bool KeyExists(const std::string& key);
  bool DeleteKey(const std::string& key);
  bool HasSubKeys();
  void GetKeyNames(TStrings& strings);

  bool ValueExists(const std::string& name);
  void GetValueNames(TStrings& strings);
  bool DeleteValue(const std::string& name);
  TRegDataType GetDataType(const std::string& name);

  // A missing value reads as "".
  std::string ReadString(const std::string& name);
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value) { WriteString(name, value); }
  // Raise ERegistryException for a missing value or one that is not a number.
  int ReadInteger(const std::string& name);
  void WriteInteger(const std::string& name, int value);
  bool ReadBool(const std::string& name);
  void WriteBool(const std::string& name, bool value);

private:
  std::string Resolve(const std::string& key) const;
  void CheckWritable(const std::string& name) const;
  void Write(const std::string& name, const std::string& text);

  HKEY FRootKey = HKEY_CURRENT_USER;
  uint32_t FAccess;
  std::string FCurrentPath;
  bool FOpen = false;
  bool FReadOnly = false;
};


}  // namespace rtl
