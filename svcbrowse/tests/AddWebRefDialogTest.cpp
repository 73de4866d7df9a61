/*
 * Drives the dialog that adds a web reference, and the WSDL probe inside it, against a loopback
 * HTTP server; two tables check the naming helpers first. The fixture serves its documents before
 * a test opens the dialog, and Go enters a URL and runs the browse action. What the dialog hands
 * to its add callback is collected in Added, and FailAdd makes that callback throw. The probe and
 * the progress bar finish their work through posted messages, so tests that call them directly
 * must pump the queue before they check the outcome.
 */
#include <gtest/gtest.h>
#include "platform/host/AppSettings.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/UIDriver.h"
#include "svcbrowse/UDDIBrowserForm.h"
#include "testsupport/LoopbackHttpServer.h"
#include "testsupport/TestHost.h"

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace svcbrowse::test {
namespace {

using testsupport::ReadFile;

TEST(WebRefNamesTest, ValidIdentifiersAndFolderNames) {
  struct {
    const char* In;
    const char* Ident;
  } idents[] = {
      {"my-service", "my_service"}, {"1st", "_1st"}, {"a.b_c9", "a.b_c9"}, {"", ""},
      {"..", "_.."},                {"a/../b", "a_.._b"}, {"caf\xc3\xa9", "caf_"}, {".x", "_.x"},
  };
  // Dots survive, while a dash, a slash or a non-ASCII character becomes an underscore; the two
  // UTF-8 bytes of the accented letter give one underscore, not two. A leading digit or dot gets
  // an underscore in front, so ".." turns into "_.." and cannot name the parent folder.
  for (const auto& c : idents) EXPECT_EQ(MakeValidIdent(c.In), c.Ident) << c.In;
  struct {
    std::string Url;
    const char* Folder;
  } folders[] = {
      {"http://www.example.com/Calc.asmx?wsdl", "com.example.www"},
      {"http://192.168.1.10/x.wsdl", "WebReference"},
      {"http://1.2.3/x.wsdl", "3.2._1"},
      {"http://1.2.3.256/x", "256.3.2._1"},
      {"https://user:pw@my-host:8080/x", "my_host"},
      {"file:///srv/x.wsdl", "WebReference"},
      {"not a url", "WebReference"},
      {"http://" + std::string(2050, 'a'), ""},
      {"http://" + std::string(300, 'a') + "/x", "WebReference"},
  };
  for (const auto& c : folders) EXPECT_EQ(DefaultFolderName(c.Url), c.Folder) << c.Url;
}

class AddWebRefDialogTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    LoadLinked(IdePackageInfo());
    Server.Serve("/Calc.wsdl", ReadFile(SUITE_FIXTURES "/calc/Calc.wsdl"));
    // The probe lower-cases the text before it searches for "definitions", so this one element
    // already counts as a service description.
    Server.Serve("/Upper.wsdl", "<DEFINITIONS/>");
    Server.Serve("/page.html", ReadFile(SUITE_FIXTURES "/page.html"), "text/html");
    // The bare address answers with HTML and only its ?wsdl form with a description, so a positive
    // probe shows that the dialog added the query itself. The capitals show that the extension is
    // matched in any letter case.
    Server.Serve("/Svc.ASMX", ReadFile(SUITE_FIXTURES "/page.html"), "text/html");
    Server.Serve("/Svc.ASMX?wsdl", ReadFile(SUITE_FIXTURES "/calc/Calc.wsdl"));
    Server.Start();
    testsupport::WriteFile(SettingsDir + "/start.html", "<html>start</html>");
    auto ini = host::AppIniFile();
    ini->WriteString(UDDIBrowserSection, "StartPage", SettingsDir + "/start.html");
    ini->UpdateFile();
  }
  void TearDown() override {
    // The dialog goes first, while the server and the test host it works with still exist.
    Dialog.reset();
    Server.Stop();
    THostTest::TearDown();
  }
  // Builds a new dialog whose callback records "url -> folder". The new dialog is complete before
  // the assignment destroys an old one, so a test that needs the old one closed first resets
  // Dialog itself.
  TUDDIBrowser& Open() {
    Dialog = std::make_unique<TUDDIBrowser>(
        nullptr, [this](rtl::TObject*, const std::string& url, const std::string& folder) {
          Added.push_back(url + " -> " + folder);
          if (FailAdd) throw rtl::Exception("cannot add");
        },
        nullptr);
    return *Dialog;
  }
  // A person typing a URL and pressing Go.
  void Go(const std::string& url) {
    vcl::RunFormCommand(*Dialog, "set UrlComboBox = " + url);
    vcl::RunFormCommand(*Dialog, "action WebBrowserGo");
  }
  bool AddEnabled() {
    // Refreshes the action first; otherwise Enabled could still show the state before the last
    // probe.
    Dialog->UpdateActions();
    return Dialog->AddWebRefAction->Enabled;
  }
  soaptest::LoopbackHttpServer Server;
  std::unique_ptr<TUDDIBrowser> Dialog;
  std::vector<std::string> Added;
  bool FailAdd = false;
};

TEST_F(AddWebRefDialogTest, ProbeTellsWsdlFromOtherPages) {
  Open();
  struct {
    std::string Url;
    bool Wsdl;
    std::string Probed;
  } cases[] = {
      {Server.URL("/Calc.wsdl"), true, Server.URL("/Calc.wsdl")},
      {Server.URL("/page.html"), false, Server.URL("/page.html")},
      {Server.URL("/Upper.wsdl"), true, Server.URL("/Upper.wsdl")},
      // a service page is probed for its description
      {Server.URL("/Svc.ASMX"), true, Server.URL("/Svc.ASMX?wsdl")},
      {Server.URL("/missing.wsdl"), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Url);
    Server.ClearRequests();
    Go(c.Url);
    EXPECT_EQ(Dialog->UrlComboBox->Text(), c.Url);
    EXPECT_EQ(Dialog->WsdlFound(), c.Wsdl);
    EXPECT_EQ(AddEnabled(), c.Wsdl);
    EXPECT_EQ(Dialog->WebRefFolderName->Enabled, c.Wsdl);
    // The server's host is an IPv4 address, so the proposed folder is the generic name.
    EXPECT_EQ(Dialog->WebRefFolderName->Text(), c.Wsdl ? "WebReference" : "");
    if (!c.Probed.empty()) {
      EXPECT_EQ(Dialog->Parser()->LastUrl(), c.Probed);
    }
    // Both outcomes must leave the parser idle and without its file: DownloadComplete deletes the
    // file whether or not the text matched, and Execute resets the state itself when the download
    // failed.
    EXPECT_EQ(Dialog->Parser()->State(), esNone);
    EXPECT_FALSE(rtl::FileExists(Dialog->Parser()->TempFileName()));
    EXPECT_FALSE(Dialog->ProgressShown());
  }
}

TEST_F(AddWebRefDialogTest, LocalFilesAreShownAsFileURLs) {
  Open();
  std::string file = Host->Root / "my docs/Calc.wsdl";
  testsupport::WriteFile(file, ReadFile(SUITE_FIXTURES "/calc/Calc.wsdl"));
  Driver->AnswerFile(file);
  vcl::RunFormCommand(*Dialog, "action FileOpen");
  // The blank in the folder name must be escaped, or the text would not be a valid URL.
  EXPECT_EQ(Dialog->UrlComboBox->Text(), "file://" + Host->Root.Path() + "/my%20docs/Calc.wsdl");
  EXPECT_TRUE(Dialog->WsdlFound());
  EXPECT_EQ(Dialog->WebRefFolderName->Text(), "WebReference");
  // the start page again: the URL box is cleared
  vcl::RunFormCommand(*Dialog, "action WebBrowserHome");
  EXPECT_EQ(Dialog->UrlComboBox->Text(), "");
  EXPECT_FALSE(Dialog->WsdlFound());
}

TEST_F(AddWebRefDialogTest, AddHandsOverUrlAndFolderAndKeepsTheHistory) {
  // The steps are queued beforehand because ShowModal returns only when the dialog has closed.
  Driver->OnForm("TUDDIBrowser", std::vector<vcl::TFormStep>{
                                     [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set UrlComboBox = " + Server.URL("/Calc.wsdl")); },
                                     [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press UrlComboBox"); },
                                     [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set WebRefFolderName = my-ref"); },
                                     [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press Add Reference"); },
                                 });
  Open();
  EXPECT_EQ(Dialog->ShowModal(), vcl::mrOk);
  // The typed folder goes through the identifier rules, so "my-ref" arrives as "my_ref".
  EXPECT_EQ(Added, (std::vector<std::string>{Server.URL("/Calc.wsdl") + " -> my_ref"}));
  auto ini = host::AppIniFile();
  EXPECT_EQ(ini->ReadString("History Lists\\UDDI History List", "Item0", ""), Server.URL("/Calc.wsdl"));
  EXPECT_EQ(ini->ReadInteger(UDDIBrowserSection, "Width", 0), 727);
  // The next dialog offers the URL again.
  Dialog.reset();
  Open();
  EXPECT_EQ(Dialog->UrlComboBox->Items.Count(), 1);
  EXPECT_EQ(Dialog->UrlComboBox->Items[0], Server.URL("/Calc.wsdl"));
}

TEST_F(AddWebRefDialogTest, AFailedAddLeavesTheDialogOpen) {
  FailAdd = true;
  Open();
  Go(Server.URL("/Calc.wsdl"));
  vcl::RunFormCommand(*Dialog, "press AddWebRefButton");
  // The callback records the call before it throws, so one entry shows that it ran. The exception
  // ends up in the UI record instead of leaving the button press, and the unset ModalResult keeps
  // the dialog open.
  EXPECT_EQ(Added.size(), 1u);
  EXPECT_EQ(Dialog->ModalResult, vcl::mrNone);
  EXPECT_EQ(vcl::UIRecord().Exceptions.back(), "cannot add");
  // Add is offered again once the dialog is idle.
  EXPECT_TRUE(AddEnabled());
}

TEST_F(AddWebRefDialogTest, ANewerProbeOvertakesTheRunningOne) {
  Open();
  TWsdlParser& p = *Dialog->Parser();
  std::vector<bool> results;
  // Takes the place of the handler that was set before, so from here on the probe's results go
  // only into this vector.
  p.OnDownloadComplete = [&](rtl::TObject*, bool ok) { results.push_back(ok); };
  // Asked again while the first one runs: the first is cancelled and the
  // newest URL downloaded next.
  vcl::TControl window(nullptr);
  // Both calls find a probe running: the first sets esCancel and stores its URL, the second merely
  // replaces the stored URL. The cancelled download then restarts with page.html.
  vcl::SetWindowProc(&window, [&](vcl::TMessage&) {
    p.Execute(Server.URL("/Svc.asmx?x"));
    p.Execute(Server.URL("/page.html"));
  });
  vcl::PostMessage(&window, vcl::WM_USER, 0, 0);
  Server.ClearRequests();
  p.Execute(Server.URL("/Calc.wsdl"));
  vcl::PumpPostedMessages();
  // Three URLs give one result: Calc.wsdl was cancelled, Svc.asmx?x was replaced before it
  // started, and page.html is no description.
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(Server.Requests().back().Path, "/page.html");
  EXPECT_EQ(p.State(), esNone);
  // A document that arrived when a newer one was asked for is not taken for it.
  results.clear();
  vcl::SetWindowProc(&window, {});
  p.Execute(Server.URL("/Calc.wsdl"));
  // The first download has ended, but its completion message still waits in the queue and the
  // state is still esExecuting. This call therefore sets esCancel; DownloadComplete then drops the
  // first document and probes page.html. Without that, a true for Calc.wsdl would be reported.
  p.Execute(Server.URL("/page.html"));
  vcl::PumpPostedMessages();
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(p.LastUrl(), Server.URL("/page.html"));
}

TEST_F(AddWebRefDialogTest, ProgressBarShowsWhileAWebPageLoads) {
  Open();
  Dialog->BeforeNavigate(Server.URL("/Calc.wsdl"));
  // The event does not show the bar at once; that happens through a posted message, and hiding it
  // works the same way.
  EXPECT_FALSE(Dialog->ProgressShown());
  vcl::PumpPostedMessages();
  EXPECT_TRUE(Dialog->ProgressShown());
  // The status bar grows from one panel to three to make room for the indicator, and shrinks back
  // afterwards.
  EXPECT_EQ(Dialog->StatusBar->Panels.size(), 3u);
  EXPECT_TRUE(Dialog->MainProgressIndicator->Visible);
  EXPECT_EQ(Dialog->MainProgressIndicator->Parent(), Dialog->StatusBar);
  Dialog->DocumentComplete(Server.URL("/Calc.wsdl"));
  vcl::PumpPostedMessages();
  EXPECT_FALSE(Dialog->ProgressShown());
  EXPECT_EQ(Dialog->StatusBar->Panels.size(), 1u);
}

}  // namespace
}  // namespace svcbrowse::test
