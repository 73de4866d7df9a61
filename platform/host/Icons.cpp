/*
 * Finds icon resources and hands out numbers for them from one slot list shared by all packages.
 * LoadPackageIcon searches first and takes the lock only to reuse or append a slot; GetIconInfo
 * turns a number back into the slot's data.
 */
#include "platform/host/Icons.h"
#include <mutex>
#include <vector>

namespace host {

namespace {
struct TIconSlot {
  std::string Package;
  std::string ResourceName;
  size_t Size;
};
std::mutex GLock;
// Handle n is slot n-1; slots are never reused, so a handle stays valid
// as a name even after its package unloads.
std::vector<TIconSlot>& Slots() {
  static std::vector<TIconSlot> slots;
  return slots;
}
}  // namespace

HICON LoadPackageIcon(const rtl::TResourceTable* table, const std::string& iconName) {
  if (iconName.empty()) return 0;
  const rtl::TResourceEntry* found = nullptr;
  for (const char* folder : {"", "icons/"})
    for (const char* ext : {"", ".ico", ".png"}) {
      // The break leaves only the inner loop; the same check then ends the second folder's pass at
      // once, so the first match is kept.
      if (found) break;
      std::string name = std::string(folder) + iconName + ext;
      found = table ? rtl::FindResource(*table, name) : rtl::FindResource(name);
    }
  if (!found) return 0;
  std::string package = table && table->Package ? table->Package : "";
  std::lock_guard<std::mutex> lock(GLock);
  auto& slots = Slots();
  // With a null table the package is not compared, so a slot made for a named package serves
  // again.
  for (size_t i = 0; i < slots.size(); ++i)
    if (rtl::SameText(slots[i].ResourceName, found->Name) && (table == nullptr || slots[i].Package == package))
      return static_cast<HICON>(i + 1);
  slots.push_back({package, found->Name, found->Size});
  return static_cast<HICON>(slots.size());
}

bool GetIconInfo(HICON icon, TIconInfo& info) {
  std::lock_guard<std::mutex> lock(GLock);
  auto& slots = Slots();
  if (icon == 0 || icon > slots.size()) return false;
  // Valid only under the lock, since a new slot may move the vector's contents; hence the copies.
  const TIconSlot& s = slots[icon - 1];
  info.Package = s.Package;
  info.ResourceName = s.ResourceName;
  info.Size = s.Size;
  return true;
}

}  // namespace host
