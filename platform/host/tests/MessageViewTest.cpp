/*
 * Checks the message view through its interfaces and compares the result with what the test host's
 * services object recorded. Lines added through the view land both in a flat list of texts and in
 * a list of line records that belong to groups, and the tests watch how clearing, removing and
 * unloading affect the two differently. Notifiers and event handlers added inside a registration
 * scope belong to the named package and go when that package is released. The last test leaves the
 * view and applies the same rule to the main form events.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/host/HostServices.h"
#include "platform/host/IdeIntf.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Forms.h"
#include "testsupport/TestHost.h"

using namespace host;

namespace {

// Writes group changes to a log owned by the test, which therefore has to outlive the notifier's
// registration.
class TRecordingNotifier : public TNotifierObject<IOTAMessageNotifier> {
public:
  explicit TRecordingNotifier(std::vector<std::string>* log) : FLog(log) {}
  void MessageGroupAdded(IOTAMessageGroup* g) override { FLog->push_back("added " + g->GetName()); }
  void MessageGroupDeleted(IOTAMessageGroup* g) override { FLog->push_back("deleted " + g->GetName()); }

private:
  std::vector<std::string>* FLog;
};

// A line that formats itself from an object. Its line and column are 0, so the text shows the file
// name with no place after it.
class TLine : public com::TInterfaced<IOTACustomMessage> {
public:
  int GetColumnNumber() override { return 0; }
  std::string GetFileName() override { return "app.dll"; }
  int GetLineNumber() override { return 0; }
  std::string GetLineText() override { return "obfuscating"; }
};

class MessageViewTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    testsupport::THostTest::SetUp();
    ASSERT_TRUE(com::Supports(VarnelIDEServices, View));
  }
  void TearDown() override {
    // The reference is given up before the base fixture takes the host down.
    View = nullptr;
    testsupport::THostTest::TearDown();
  }
  std::vector<std::string> Texts(const std::string& group) const {
    std::vector<std::string> r;
    // Lines are formatted from the stored records, so this works after the object behind a custom
    // line is gone. An empty name reads the default group.
    for (const auto& l : Services->GroupLines(group)) r.push_back(TMessageServices::FormatLine(l));
    return r;
  }
  com::IPtr<IOTAMessageServices> View;
};

}  // namespace

TEST_F(MessageViewTest, LinesAreFormattedByTypeKindPrefixAndPlace) {
  std::vector<std::string> printed;
  // Collects each line at the moment it is reported; the comparison below shows that the callback
  // and the flat list get the same texts in the same order.
  Services->OnMessage = [&](const TMessageServices::TMessageLine& l) { printed.push_back(TMessageServices::FormatLine(l)); };
  TMessageRef title = View->AddTitleMessage("Al.exe Command Line", nullptr);
  TMessageRef tool = 0, compiler = 0;
  View->AddToolMessage("", "/out:a.dll", "", 0, 0, title, tool, nullptr);
  // With a prefix, a file and both numbers, the text is prefix, file(line,column), then the
  // message.
  View->AddToolMessage("Form1.cs", "missing ;", "C# Error", 12, 4, 0, tool, nullptr);
  View->AddCompilerMessage("Unit1.pas", "Undeclared identifier", "", mkError, 7, 0, 0, compiler, 2003);
  View->AddMessage(mkFatal, "Al.exe not found", "", nullptr);
  // The prefix stands where a kind word would otherwise be, giving "[Build] old option" with no
  // word for the warning.
  View->AddMessage(mkWarning, "old option", "[Build]", nullptr);
  View->AddMessage(mkInfo, "done", "", nullptr);
  const std::vector<std::string> expected = {
      "Al.exe Command Line",
      "/out:a.dll",
      "C# Error Form1.cs(12,4): missing ;",
      "Error: Unit1.pas(7): Undeclared identifier",
      "Fatal: Al.exe not found",
      "[Build] old option",
      "done",
  };
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(Services->Messages, expected);
  ASSERT_EQ(Services->Lines.size(), 7u);
  EXPECT_EQ(Services->Lines[1].Parent, title);
  EXPECT_EQ(Services->Lines[3].Code, 2003);
  EXPECT_EQ(compiler, Services->Lines[3].Id);
  EXPECT_NE(tool, compiler);
}

TEST_F(MessageViewTest, GroupsAreMadeOnFirstUseAndClearedOrRemovedWithTheirLines) {
  std::vector<std::string> log;
  com::IPtr<TRecordingNotifier> notifier(new TRecordingNotifier(&log));
  int index = View->AddNotifier(notifier.get());
  auto veil = View->AddMessageGroup("Veilmark");
  // Group names are compared without regard to case. Adding an existing name returns the same
  // group and sends no second "added" call, which the log confirms further down.
  EXPECT_EQ(View->AddMessageGroup("VEILMARK").get(), veil.get());
  EXPECT_EQ(View->GetGroup("veilmark").get(), veil.get());
  EXPECT_FALSE(View->GetGroup("Build"));
  EXPECT_EQ(View->GetMessageGroupCount(), 2);  // the default group and Veilmark
  TMessageRef ref = 0;
  View->AddToolMessage("", "line 1", "", 0, 0, 0, ref, veil.get());
  View->AddTitleMessage("title", veil.get());
  View->AddToolMessage("", "other", "", 0, 0, 0, ref, nullptr);
  // This call takes no group, so the line goes to the default one.
  View->AddCompilerMessage("a.pas", "bad", "", mkError, 1, 1, 0, ref, 1);
  EXPECT_EQ(Texts("Veilmark"), (std::vector<std::string>{"line 1", "title"}));

  View->ClearToolMessages(veil.get());
  EXPECT_EQ(Texts("Veilmark"), (std::vector<std::string>{"title"}));
  EXPECT_EQ(Texts(""), (std::vector<std::string>{"other", "Error: a.pas(1,1): bad"}));
  View->ClearCompilerMessages();
  EXPECT_EQ(Texts(""), (std::vector<std::string>{"other"}));
  // A null group means the default group, not all of them, so Veilmark keeps its title.
  View->ClearMessageGroup(nullptr);
  EXPECT_TRUE(Texts("").empty());
  EXPECT_EQ(Texts("Veilmark").size(), 1u);

  // Takes the remaining title along. The default group is already empty, so no line records are
  // left.
  View->RemoveMessageGroup(veil.get());
  EXPECT_FALSE(View->GetGroup("Veilmark"));
  EXPECT_TRUE(Services->Lines.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"added Veilmark", "deleted Veilmark"}));
  // The flat list keeps what was shown until the view is cleared.
  EXPECT_EQ(Services->Messages.size(), 4u);
  View->ShowMessageView(nullptr);
  EXPECT_EQ(Services->ShownGroups, (std::vector<std::string>{""}));

  // After the removal a new group must leave the log at its two entries.
  View->RemoveNotifier(index);
  View->AddMessageGroup("Build");
  EXPECT_EQ(log.size(), 2u);
  View->ClearAllMessages();
  EXPECT_TRUE(Services->Messages.empty());
}

TEST_F(MessageViewTest, APackagesNotifiersAndLineObjectsGoWhenItUnloadsTheirTextsStay) {
  std::vector<std::string> log;
  {
    // What is added while the scope is open belongs to "veilhook". Closing the scope releases
    // nothing, as the counts of 1 below show; that takes ReleasePackageRegistrations.
    rtl::TRegistrationScope scope("veilhook");
    View->AddNotifier(com::IPtr<TRecordingNotifier>(new TRecordingNotifier(&log)).get());
    View->AddCustomMessage(com::IPtr<TLine>(new TLine).get(), View->AddMessageGroup("Veilmark").get());
  }
  EXPECT_EQ(Services->NotifierCount(), 1u);
  EXPECT_EQ(Services->CustomMessageCount(), 1u);
  rtl::ReleasePackageRegistrations("veilhook");
  EXPECT_EQ(Services->NotifierCount(), 0u);
  EXPECT_EQ(Services->CustomMessageCount(), 0u);
  EXPECT_EQ(Texts("Veilmark"), (std::vector<std::string>{"app.dll: obfuscating"}));
  // Removing the group would be reported to a notifier that is still registered, so the log proves
  // that the release took it off.
  View->RemoveMessageGroup(View->GetGroup("Veilmark").get());
  EXPECT_EQ(log, (std::vector<std::string>{"added Veilmark"}));  // no call after the unload
}

TEST_F(MessageViewTest, TheOlderFaceAddsTitleLinesAndClearsTheView) {
  com::IPtr<IIdeMessageServices> old;
  ASSERT_TRUE(com::Supports(VarnelIDEServices, old));
  old->AddTitleMessage("Importing");
  EXPECT_EQ(Services->Messages, (std::vector<std::string>{"Importing"}));
  EXPECT_EQ(Texts(""), (std::vector<std::string>{"Importing"}));
  old->ClearMessages();
  EXPECT_TRUE(Services->Messages.empty());
  EXPECT_TRUE(Services->Lines.empty());
}

TEST(MainFormEvents, HandlersRunInOrderMayRemoveThemselvesAndGoWithTheirPackage) {
  std::vector<std::string> calls;
  TEvent& created = MainFormCreated();
  // The event is shared by the process, so handlers from elsewhere are dropped first; the exact
  // call lists and the final count of 0 depend on it.
  created.Clear();
  int host = created.Add([&](rtl::TObject*) { calls.push_back("host"); });
  int once = 0;
  {
    rtl::TRegistrationScope scope("pkg");
    // The lambda captures once by reference because Add returns the id only after the lambda
    // exists. It removes itself while the event is running, and the handler after it must still be
    // called in that same raise.
    once = created.Add([&](rtl::TObject* sender) {
      calls.push_back(sender == vcl::Application ? "once app" : "once");
      created.Remove(once);
    });
    created.Add([&](rtl::TObject*) { calls.push_back("pkg"); });
  }
  RaiseMainFormCreated();
  // The first raise gives host, once app, pkg; the second gives host, pkg.
  RaiseMainFormCreated();
  EXPECT_EQ(calls, (std::vector<std::string>{"host", "once app", "pkg", "host", "pkg"}));
  rtl::ReleasePackageRegistrations("pkg");
  calls.clear();
  RaiseMainFormCreated();
  EXPECT_EQ(calls, (std::vector<std::string>{"host"}));
  // Remove reports whether the id was still there, so a repeated call returns false.
  EXPECT_TRUE(created.Remove(host));
  EXPECT_FALSE(created.Remove(host));
  EXPECT_EQ(created.Count(), 0u);
  MainFormDestroyed().Raise();  // no handlers: nothing happens
}
