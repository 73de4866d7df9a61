// The project options dialog as the C# and Visual Basic options objects
// open it: the pages of the language's page table that the page set names,
// loaded from the current option set, and on OK stored back into it and
// into the project's file (or the personality's defaults).
#pragma once
#include <string>
#include <vector>
#include "platform/host/DotNetOptions.h"

namespace dotnetlang {

inline constexpr const char* sProjectOptionsFor = "Project Options for ";
inline constexpr const char* sDefaultProjectOptions = "Default Project Options";

// Broadcasts the dialog sends besides load (100) and store (101), with the
// options object and the project.
inline constexpr int pmOptionsObjectLoaded = 127;
inline constexpr int pmOptionsObjectStored = 126;

// The page classes of a language's dialog by page index ("" for none); the
// index LastPageValue stands for "the page last closed with OK".
struct TPageTable {
  std::vector<const char*> Names;
  int LastPageValue;
};

// Runs the dialog on `page` with the pages of `pages`; true when closed with
// OK. `lastPage` is the options object's last page.
bool EditProjectOptions(host::TDotNetOptionsInterface& options, int& lastPage, const TPageTable& table, int page,
                        const std::vector<int>& pages);

}  // namespace dotnetlang
