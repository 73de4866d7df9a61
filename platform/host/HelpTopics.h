// Help as the host shows it: there is no help viewer, so a help request puts
// its topic's line into the message view ("Help topic 6160: WSDL Import
// Wizard"). A package may give its topics' titles; what it gave goes when it
// unloads.
#pragma once
#include <string>

namespace host {

// Gives the topic of that context number a title; answers the entry's id.
int RegisterHelpTopic(int context, const std::string& title);
void UnregisterHelpTopic(int id);
// "Help topic N: <title>", or "Help topic N" when no package gave a title
// (the newest registration wins).
std::string HelpTopicLine(int context);
// What a help request does: the topic's line goes to the message view of the
// installed host services (an info line with the prefix "Help"); answers the line.
std::string ShowHelpTopic(int context);
// Makes the application's help requests (Application->HelpContext) show
// their topic through ShowHelpTopic; false puts the bare default back.
void ShowHelpInMessageView(bool on);

}  // namespace host
