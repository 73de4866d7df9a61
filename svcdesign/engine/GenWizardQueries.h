// Two questions the writers and the wizards ask the host.
#pragma once
#include <string>

namespace svcdesign {

// True when the host shows the cross-platform form designer ("tfm").
bool IsTavixProject();

// True when some module of the active project has the file name `fileName`
// (its name part, compared without regard to case).
bool FileExistInActiveProject(const std::string& fileName);

}  // namespace svcdesign
