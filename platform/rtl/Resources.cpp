/*
 * Keeps a process-wide list of the resource tables handed over by packages and finds entries in it
 * by name. Registration, removal and lookup share one mutex. A table is stored by pointer and not
 * copied, so it has to stay in memory while it is registered, and as long as an entry found in it
 * is in use.
 */
#include "platform/rtl/Resources.h"
#include <algorithm>
#include <mutex>

namespace rtl {

namespace {
std::mutex gLock;
std::vector<const TResourceTable*>& Tables() {
  static std::vector<const TResourceTable*> tables;
  return tables;
}

char Fold(char c) {
  if (c == '\\') return '/';
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

// Makes "/icons/a.png" and "./icons/a.png" find the same entry as "icons/a.png"; leading slashes
// go first, then "./" parts.
std::string_view TrimName(std::string_view name) {
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  while (name.size() >= 2 && name[0] == '.' && (name[1] == '/' || name[1] == '\\')) name.remove_prefix(2);
  return name;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool HasPrefix(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && SameName(name.substr(0, prefix.size()), prefix);
}
}  // namespace

void RegisterResources(const TResourceTable* table) {
  if (!table) return;
  std::lock_guard<std::mutex> g(gLock);
  auto& t = Tables();
  if (std::find(t.begin(), t.end(), table) == t.end()) t.push_back(table);
}

void UnregisterResources(const TResourceTable* table) {
  std::lock_guard<std::mutex> g(gLock);
  auto& t = Tables();
  t.erase(std::remove(t.begin(), t.end(), table), t.end());
}

// Takes no lock itself, because the search over all tables calls it while holding gLock, which
// cannot be locked twice.
const TResourceEntry* FindResource(const TResourceTable& table, std::string_view name) {
  name = TrimName(name);
  for (size_t i = 0; i < table.Count; ++i)
    if (SameName(table.Entries[i].Name, name)) return &table.Entries[i];
  return nullptr;
}

const TResourceEntry* FindResource(std::string_view name) {
  std::lock_guard<std::mutex> g(gLock);
  auto& t = Tables();
  // Newest first, so a later table can override a resource by carrying the same name.
  for (auto it = t.rbegin(); it != t.rend(); ++it)
    if (const TResourceEntry* e = FindResource(**it, name)) return e;
  return nullptr;
}

std::string LoadResourceString(std::string_view name) {
  const TResourceEntry* e = FindResource(name);
  if (!e) throw EResNotFound("Resource " + std::string(name) + " not found");
  return std::string(e->Bytes());
}

std::vector<std::string> ResourceNames(std::string_view prefix) {
  prefix = TrimName(prefix);
  std::vector<std::string> names;
  std::lock_guard<std::mutex> g(gLock);
  for (const TResourceTable* table : Tables())
    for (size_t i = 0; i < table->Count; ++i)
      if (HasPrefix(table->Entries[i].Name, prefix)) names.emplace_back(table->Entries[i].Name);
  // Sorted first, since unique drops only equal neighbours.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace rtl
