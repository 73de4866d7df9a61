/*
 * Keeps one shared state that says whether help is installed and holds the help object, which
 * GetHelpSystem makes on first demand. A request to that object is appended to HelpRequests before
 * ShowHelpTopic puts its line out.
 */
#include "platform/host/HelpSystem.h"
#include "platform/host/HelpTopics.h"

namespace host {

namespace {

class THelpRecorder : public com::TInterfaced<IHelpSystem> {
public:
  void ShowContextHelp(int context, const std::string& helpFile) override {
    HelpRequests().push_back({context, helpFile});
    ShowHelpTopic(context);
  }
};

struct THelpState {
  bool Installed = true;
  com::IPtr<IHelpSystem> System;
};

THelpState& State() {
  static THelpState state;
  return state;
}

}  // namespace

bool GetHelpSystem(com::IPtr<IHelpSystem>& out) {
  THelpState& s = State();
  if (s.Installed && !s.System) s.System = new THelpRecorder();
  out = s.Installed ? s.System : nullptr;
  return bool(out);
}

void InstallHelpSystem(bool on) {
  State().Installed = on;
  // A caller that still holds the old object keeps it alive through its own reference.
  if (!on) State().System = nullptr;
}

std::vector<THelpRequest>& HelpRequests() {
  static std::vector<THelpRequest> requests;
  return requests;
}

}  // namespace host
