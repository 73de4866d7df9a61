#include "platform/host/HelpTopics.h"
#include <utility>
#include "platform/host/HostServices.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Forms.h"

namespace host {

namespace {
struct THelpTopic {
  int Context;
  std::string Title;
};
rtl::TScopedRegistry<THelpTopic>& Topics() {
  static rtl::TScopedRegistry<THelpTopic> topics;
  return topics;
}
}  // namespace

int RegisterHelpTopic(int context, const std::string& title) { return Topics().Add({context, title}); }

void UnregisterHelpTopic(int id) { Topics().Remove(id); }

std::string HelpTopicLine(int context) {
  std::string line = "Help topic " + std::to_string(context);
  const std::string* title = nullptr;
  for (const auto& e : Topics())
    if (e.Item.Context == context && !e.Item.Title.empty()) title = &e.Item.Title;
  return title ? line + ": " + *title : line;
}

std::string ShowHelpTopic(int context) {
  std::string line = HelpTopicLine(context);
  if (THostServices* services = IDEServices()) services->AddTitleMessage(line);
  return line;
}

void ShowHelpInMessageView(bool on) {
  if (on)
    vcl::Application->OnHelp = ShowHelpTopic;
  else
    vcl::Application->OnHelp = nullptr;
}

}  // namespace host
