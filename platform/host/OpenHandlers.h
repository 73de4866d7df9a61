// The host's file open handlers: a personality registers one per kind of
// file it opens (project files, source files); the host asks them in turn
// whether they open a file and lets the first that does open it. The
// handler objects stay owned by their package, which unregisters them.
//
// Until the host's project tree keeps them, the build tools of the
// personalities are registered here too, by personality: the host's build
// of a project runs the tools of its personality.
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/rtl/Classes.h"

namespace host {

// Request kinds: 0 a file the user opens, -1 a file the host reopens.
class TFileOpenHandler : public rtl::TObject {
public:
  virtual bool CanOpen(int requestKind, const std::string& fileName) = 0;
  // The opened project or module; none when it could not be opened.
  virtual com::IPtr<com::IInterface> Open(const std::string& fileName, bool flag) = 0;
  // Adds the handler's file filters to the open dialog's list.
  virtual void GetFilters(rtl::TStrings& filters, bool flag) = 0;
};

void RegisterOpenHandler(TFileOpenHandler* handler);
void UnregisterOpenHandler(TFileOpenHandler* handler);
// The first registered handler that opens the file, or nullptr.
TFileOpenHandler* FindOpenHandler(int requestKind, const std::string& fileName);

// The build tools (ICompileTool) of a personality.
int RegisterBuildTool(const std::string& personality, com::IInterface* tool);
void UnregisterBuildTool(int id);
std::vector<com::IPtr<com::IInterface>> BuildTools(const std::string& personality);

}  // namespace host
