// The host's help system, as packages reach it: it may be missing (no help
// installed), and when it is there every topic it shows is recorded and its
// line goes to the message view (HelpTopics.h).
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"

namespace host {

struct IHelpSystem : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B50}");
  virtual void ShowContextHelp(int context, const std::string& helpFile) = 0;
};

// False (and `out` empty) when no help system is installed.
bool GetHelpSystem(com::IPtr<IHelpSystem>& out);
// Installs the recording help system (the default) or, with false, none.
void InstallHelpSystem(bool on);

struct THelpRequest {
  int Context = 0;
  std::string HelpFile;
};
// What the help system was asked to show, in order (kept across installs;
// tests clear it).
std::vector<THelpRequest>& HelpRequests();

}  // namespace host
