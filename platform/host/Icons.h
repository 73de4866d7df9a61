// Icon handles: opaque handles for pictures embedded in a package's
// resources, as GetGlyph answers them.
#pragma once
#include <string>
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Resources.h"

namespace host {

// The icon of that name (case-insensitive) in the package's resources: the
// resource named <name>, <name>.ico, <name>.png, icons/<name>, icons/<name>.ico
// or icons/<name>.png, first found wins. With a nil table every registered
// table is searched. Answers 0 when there is none. The same icon always gets
// the same handle.
HICON LoadPackageIcon(const rtl::TResourceTable* table, const std::string& iconName);

// What a handle stands for; false for 0 or an unknown handle.
struct TIconInfo {
  std::string Package;
  std::string ResourceName;
  size_t Size = 0;
};
bool GetIconInfo(HICON icon, TIconInfo& info);

}  // namespace host
