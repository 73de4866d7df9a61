/*
 * Names type kinds and answers string and ancestry questions by reading the kind and following the
 * parent pointers of TTypeInfo records. The records do not own their parents, so a parent must
 * outlive its descendants.
 */
#include "platform/soap/TypeInfo.h"

#include <strings.h>

namespace soap {

const char* TypeKindName(TTypeKind kind) {
  // Indexed by the kind's ordinal, so the order must match TTypeKind.
  static const char* const names[] = {
      "tkUnknown", "tkInteger",   "tkChar",  "tkEnumeration", "tkFloat",  "tkString",   "tkSet",
      "tkClass",   "tkMethod",    "tkWChar", "tkLString",     "tkWString", "tkVariant", "tkArray",
      "tkRecord",  "tkInterface", "tkInt64", "tkDynArray",    "tkUString"};
  auto i = static_cast<size_t>(kind);
  // A negative ordinal became a huge size_t, so one comparison covers both ends.
  return i < sizeof(names) / sizeof(names[0]) ? names[i] : "tkUnknown";
}

TTypeInfo::TTypeInfo(std::string name, TTypeKind kind, const TTypeInfo* parent, std::string unitName,
                     std::vector<std::string> enumNames)
    : FName(std::move(name)),
      FKind(kind),
      FParent(parent),
      FUnitName(std::move(unitName)),
      FEnumNames(std::move(enumNames)) {}

bool TTypeInfo::IsString() const {
  return FKind == tkString || FKind == tkLString || FKind == tkWString || FKind == tkUString;
}

bool TTypeInfo::InheritsFrom(const TTypeInfo* ancestor) const {
  // A dynamic array keeps its element type in FParent, so other kinds must not be walked.
  if (!ancestor || FKind != tkClass) return false;
  for (const TTypeInfo* p = this; p; p = p->FParent)
    if (p == ancestor) return true;
  return false;
}

bool TTypeInfo::InheritsFrom(std::string_view ancestorName) const {
  if (FKind != tkClass) return false;
  // Equal lengths are required first: a string_view need not end in a null, and a mere prefix must
  // not match.
  for (const TTypeInfo* p = this; p; p = p->FParent)
    if (p->FName.size() == ancestorName.size() &&
        strncasecmp(p->FName.c_str(), ancestorName.data(), ancestorName.size()) == 0)
      return true;
  return false;
}

}  // namespace soap
