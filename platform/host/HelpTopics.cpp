/*
 * Builds a help context's line from the registered titles and puts it into the message view.
 * TopicText does the lookup for both callers: HelpTopicLine only formats, while ShowHelpTopic also
 * posts the message when host services are installed.
 */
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

namespace {
// "topic N[: title]": the line without its "Help" prefix.
std::string TopicText(int context) {
  std::string text = "topic " + std::to_string(context);
  const std::string* title = nullptr;
  // Runs to the end on purpose: the last match wins, and an entry with an empty title never hides
  // an earlier title.
  for (const auto& e : Topics())
    if (e.Item.Context == context && !e.Item.Title.empty()) title = &e.Item.Title;
  return title ? text + ": " + *title : text;
}
}  // namespace

std::string HelpTopicLine(int context) { return "Help " + TopicText(context); }

std::string ShowHelpTopic(int context) {
  std::string text = TopicText(context);
  // The prefix travels separately, so an untitled 6160 posts "topic 6160" but answers "Help topic
  // 6160".
  if (THostServices* services = IDEServices()) services->AddMessage(mkInfo, text, "Help", nullptr);
  return "Help " + text;
}

void ShowHelpInMessageView(bool on) {
  if (on)
    vcl::Application->OnHelp = [](int context) { ShowHelpTopic(context); };
  else
    vcl::Application->OnHelp = nullptr;
}

}  // namespace host
