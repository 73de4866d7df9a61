// Resources embedded into a package at build time (cmake/Resources.cmake),
// found by their relative names.
//
// The generated code only defines a constant table; nothing is registered
// until the package's entry hands the table over (the package loader does
// it on load and undoes it on unload).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include "platform/rtl/SysUtils.h"

namespace rtl {

struct TResourceEntry {
  const char* Name;  // relative to the package's resource folder, "/" separated
  const unsigned char* Data;
  size_t Size;

  std::string_view Bytes() const { return {reinterpret_cast<const char*>(Data), Size}; }
};

struct TResourceTable {
  const char* Package;
  const TResourceEntry* Entries;
  size_t Count;
};

RTL_DECLARE_EXCEPTION(EResNotFound, Exception);

// Makes the table's resources findable; registering a table twice is one
// registration. Later tables are searched first.
void RegisterResources(const TResourceTable* table);
void UnregisterResources(const TResourceTable* table);

// Names compare without regard to case, and "\" reads as "/".
// nullptr when no registered table holds the name.
const TResourceEntry* FindResource(std::string_view name);
// The same within one table.
const TResourceEntry* FindResource(const TResourceTable& table, std::string_view name);
// The resource's bytes as text; EResNotFound when missing.
std::string LoadResourceString(std::string_view name);
// Every registered name that starts with the prefix (case-insensitive), sorted.
std::vector<std::string> ResourceNames(std::string_view prefix = {});

}  // namespace rtl

// Declares the table that suite_resources(<target> <package>) generates, as
// the function rtl::resources::<ident>(); `ident` is the package name with
// every character other than a letter or digit replaced by "_".
#define RTL_DECLARE_RESOURCE_TABLE(ident) \
  namespace rtl::resources {              \
  const ::rtl::TResourceTable* ident();   \
  }
