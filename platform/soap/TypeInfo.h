// Run-time type information of the SOAP runtime's predefined types.
//
// A type information object is a small immutable record: the type's run-time
// name (the Pascal name, e.g. "Integer", "TXSDateTime"), its kind, and for
// classes the parent class, for dynamic arrays the element type, for
// enumerations the member names by ordinal. The runtime's own objects live
// for the whole process; callers hold plain pointers to them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/rtl/TypInfo.h"

namespace soap {

using TTypeKind = rtl::TTypeKind;
using enum rtl::TTypeKind;

// The kind's name as the runtime spells it ("tkInteger", ...).
const char* TypeKindName(TTypeKind kind);

class TTypeInfo {
public:
  TTypeInfo(std::string name, TTypeKind kind, const TTypeInfo* parent = nullptr, std::string unitName = {},
            std::vector<std::string> enumNames = {});
  TTypeInfo(const TTypeInfo&) = delete;
  TTypeInfo& operator=(const TTypeInfo&) = delete;

  const std::string& Name() const { return FName; }
  TTypeKind Kind() const { return FKind; }
  const std::string& UnitName() const { return FUnitName; }
  bool IsClass() const { return FKind == tkClass; }
  // True for the single-byte, wide and native string kinds and short strings.
  bool IsString() const;
  // Parent class of a class, element type of a dynamic array; otherwise none.
  const TTypeInfo* Parent() const { return FParent; }
  const TTypeInfo* ElementType() const { return FKind == tkDynArray ? FParent : nullptr; }
  // A class that is `ancestor` or descends from it (an identity walk up the parents).
  bool InheritsFrom(const TTypeInfo* ancestor) const;
  // The same test by class name, compared without regard to case.
  bool InheritsFrom(std::string_view ancestorName) const;
  // Member names of an enumeration by ordinal; empty for other kinds.
  const std::vector<std::string>& EnumNames() const { return FEnumNames; }

private:
  std::string FName;
  TTypeKind FKind;
  const TTypeInfo* FParent;
  std::string FUnitName;
  std::vector<std::string> FEnumNames;
};

using PTypeInfo = const TTypeInfo*;

}  // namespace soap
