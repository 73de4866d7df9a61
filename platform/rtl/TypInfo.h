// The class library's kinds of run-time type information.
#pragma once
#include <cstdint>

namespace rtl {

enum TTypeKind : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,  // short string
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,  // single-byte long string
  tkWString,  // wide string
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,  // the native (UTF-16) string
};

}  // namespace rtl
