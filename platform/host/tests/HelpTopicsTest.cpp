/*
 * Sends help requests through the application object and compares the lines they leave in the
 * services' message list, while topic titles are registered and removed.
 */
#include <gtest/gtest.h>
#include "platform/host/HelpTopics.h"
#include "platform/host/HostServices.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UIDriver.h"

namespace {

TEST(HelpTopics, AHelpRequestPutsItsTopicIntoTheMessageViewWithTheTitleItsPackageGave) {
  com::IPtr<host::THostServices> services(new host::THostServices);
  host::SetIDEServices(services.get());
  host::ShowHelpInMessageView(true);
  int own = host::RegisterHelpTopic(500, "Host topic");
  {
    // Ties both titles to the package, so releasing it by name, in any case, drops them together
    // and 6160 falls back to its bare number.
    rtl::TRegistrationScope scope("helppkg");
    host::RegisterHelpTopic(6160, "Import Wizard");
    host::RegisterHelpTopic(6160, "WSDL Import Wizard");  // the newest wins
  }
  vcl::Application->HelpContext(6160);
  vcl::Application->HelpContext(12);
  vcl::Application->HelpContext(500);
  rtl::ReleasePackageRegistrations("HELPPKG");
  vcl::Application->HelpContext(6160);
  host::UnregisterHelpTopic(own);
  EXPECT_EQ(host::HelpTopicLine(500), "Help topic 500");
  EXPECT_EQ(services->Messages, (std::vector<std::string>{"Help topic 6160: WSDL Import Wizard", "Help topic 12",
                                                          "Help topic 500: Host topic", "Help topic 6160"}));
  host::ShowHelpInMessageView(false);
  vcl::Application->HelpContext(7);
  // Still the four lines from before: with the message view switched off, topic 7 adds none.
  EXPECT_EQ(services->Messages.size(), 4u);
  host::SetIDEServices(nullptr);
}

}  // namespace
