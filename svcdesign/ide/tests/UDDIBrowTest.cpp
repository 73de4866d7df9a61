// The UDDI registry browser, driven headless against the loopback registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/HostServices.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Resources.h"
#include "testsupport/UDDITestRegistry.h"
#include "platform/vcl/UIDriver.h"
#include "svcdesign/ide/UDDIBrow_Unit1.h"
#include "svcdesign/ide/WSDLBindForm.h"
#include "svcdesign/ide/tests/IdeTestSupport.h"

using namespace svcdesign;
using soaptest::UDDITestRegistry;

namespace {

// Called before each test, so no test depends on another one having registered the resources.
void RegisterFormResource() { rtl::RegisterResources(rtl::resources::svcdesign()); }

// Gives each test its own settings folder, a running loopback registry and a scripted UI. The
// services pointer, the UI driver and the UI record are shared by the whole process, so SetUp
// installs or clears them and TearDown takes the first two away again.
class UDDIBrowTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterFormResource();
    Dir = rtl::CreateUniqueDir(rtl::GetTempDir(), "uddibrow");
    Services = com::IPtr<host::THostServices>(new host::THostServices);
    Services->SettingsDirectory = Dir;
    // The host gets a plain pointer while the fixture keeps the reference, so TearDown has to
    // reset it before the member is destroyed.
    host::SetIDEServices(Services.get());
    Driver = std::make_shared<vcl::TScriptedUIDriver>();
    vcl::SetUIDriver(Driver);
    // The record outlives a test; without clearing it, checks on the number of exceptions or
    // messages would count those of earlier tests.
    vcl::UIRecord().Clear();
    Registry.Start();
  }
  void TearDown() override {
    Registry.Stop();
    vcl::SetUIDriver(nullptr);
    host::SetIDEServices(nullptr);
    std::filesystem::remove_all(Dir);
  }

  std::string IniName() const { return Dir + "/UDDIBrow.ini"; }
  // Replaces the whole settings file. The fixed part ends inside [Settings], so extra lines
  // without a header belong to that section, as XMLTraceSize=0 does, while an extra text may open
  // another one, such as [Wizard State]. The form reads the file when it is created, so call this
  // before NewForm.
  void WriteIni(const std::string& extra = {}) {
    std::ofstream(IniName()) << "[Registries]\nLoopback=" << Registry.URL()
                             << "\n[Settings]\nLastRegistry=Loopback\nTimeout=5000\n"
                             << extra;
  }
  std::unique_ptr<TUDDIBrowMainForm> NewForm() { return std::make_unique<TUDDIBrowMainForm>(nullptr); }

  // Fills in the name and presses Find. The fatal check leaves only this helper, so the calling
  // test goes on after a failure.
  static void Search(TUDDIBrowMainForm& f, const std::string& name) {
    f.NameEdit->SetValueText(name);
    ASSERT_TRUE(f.Find->Press());
  }
  // Selects a node by the captions from the root down, joined with slashes. The root's caption
  // holds the number of results, so a path is valid only for the search it was written for.
  static void Pick(TUDDIBrowMainForm& f, const std::string& path) {
    ASSERT_TRUE(f.BusSer->SelectPath(path)) << path;
  }
  // Panel 0 reports truncated results, panel 1 the registry address or its error, and panel 2 the
  // key or WSDL location of the selected node. An index outside the panels throws.
  static std::string Panel(TUDDIBrowMainForm& f, int i) { return f.StatusBar1->Panels.at(i).Text; }

  std::string Dir;
  com::IPtr<host::THostServices> Services;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
  UDDITestRegistry Registry;
};

}  // namespace

TEST_F(UDDIBrowTest, FormAsCreated) {
  WriteIni();
  auto f = NewForm();
  EXPECT_EQ(f->Caption, "UDDI Browser");
  EXPECT_EQ(f->HelpContext, 12451);
  EXPECT_EQ(f->Position, vcl::poScreenCenter);
  EXPECT_EQ(f->BorderStyle, vcl::bsSizeable);
  struct Caption {
    const char* Control;
    const char* Text;
  } captions[] = {{"Find", "&Find"},
                  {"ImportButton", "&Import WSDL"},
                  {"HelpButton", "&Help"},
                  {"CancelButton", "Cancel"},
                  {"CaseSensitive", "&Case Sensitive"},
                  {"ExactMatch", "&Exact Match"},
                  {"SearchGroup", " Search For "},
                  {"ResultsGroup", " Results "},
                  {"RegistryLabel", "&Registry: "},
                  {"NameLabel", "Business &Name:"},
                  {"SortByLabel", "&Sort:"},
                  {"RowsLabel", "R&ows: "},
                  {"ResultsTab", "Res&ults"},
                  {"TraceTab", "XML &Trace"},
                  {"XMLUpDownLabel", "(0 of 0)"}};
  // Looks each control up by its name in the form resource, so a renamed control shows up here as
  // well as a changed caption.
  for (const auto& c : captions) {
    EXPECT_EQ(f->Control<vcl::TControl>(c.Control).Caption, c.Text) << c.Control;
  }
  EXPECT_TRUE(f->Find->Default);
  // The registry address is valid at this point; Find is off because the business name is still
  // empty.
  EXPECT_FALSE(f->Find->Enabled);
  EXPECT_FALSE(f->ImportButton->Enabled);
  // The choice between businesses and services is hidden and disabled, yet it still decides what a
  // search looks for: other tests set its index to 1 to search for services.
  EXPECT_FALSE(f->BusinessOrService->Visible);
  EXPECT_FALSE(f->BusinessOrService->Enabled);
  EXPECT_EQ(f->BusinessOrService->Text(), "Business");
  EXPECT_EQ(f->Rows->Items.CommaText(), "10,20,50,100,250,1000");
  EXPECT_EQ(f->Rows->Text(), "20");
  EXPECT_EQ(f->SortBy->Items.Count(), 4);
  EXPECT_EQ(f->SearchPages->ActivePage(), f->NameTab);
  EXPECT_EQ(f->XMLUpDown->Min, -32000);
  EXPECT_EQ(f->XMLUpDown->Max, 32000);
  ASSERT_EQ(f->StatusBar1->Panels.size(), 3u);
  EXPECT_EQ(f->StatusBar1->Panels[1].Width, 400);
  EXPECT_EQ(Panel(*f, 1), Registry.URL());
  // The settings written above hold no XMLTraceSize, so this is the default capacity.
  EXPECT_EQ(f->TraceCapacity(), 15);
  EXPECT_FALSE(f->DiagnosticsOn());
  soap::THTTPRIO& rio = f->HTTPRIO();
  EXPECT_EQ(rio.HTTPWebNode.Agent, "Varnel SOAP 1.1");
  EXPECT_TRUE(rio.HTTPWebNode.UseUTF8InHeader);
  // The value comes from Timeout in the settings file and reaches the web node unchanged.
  EXPECT_EQ(rio.HTTPWebNode.ReceiveTimeout, 5000);
  EXPECT_TRUE(rio.Converter.Options.Contains(soap::soDontSendEmptyNodes));
  EXPECT_EQ(rio.Converter.Encoding, "UTF-8");
}

TEST_F(UDDIBrowTest, RegistriesFromTheSettingsAndTheBuiltInOnes) {
  // Gives one built-in name an address of its own and leaves out LastRegistry, to show which
  // source wins and what is selected by default.
  std::ofstream(IniName()) << "[Registries]\n"
                           << BuiltInRegistries[2].Name << "=http://127.0.0.1:1/mine\n"
                           << "Loopback=" << Registry.URL() << "\n";
  auto f = NewForm();
  const rtl::TStringList& regs = f->Registries();
  // Two entries come from the file and four are the built-in ones it does not name. The overridden
  // name is not added twice.
  ASSERT_EQ(regs.Count(), 6);
  EXPECT_EQ(regs.Values(BuiltInRegistries[2].Name), "http://127.0.0.1:1/mine");  // kept
  for (const auto& b : BuiltInRegistries) {
    // Skips the overridden entry by comparing addresses, which works only because the loop
    // variable is a reference into the table; a copy would never match.
    if (&b == &BuiltInRegistries[2]) continue;
    EXPECT_EQ(regs.Values(b.Name), b.URL);
  }
  // Entries from the file come first, in the file's order, and the remaining built-in ones follow.
  EXPECT_EQ(f->RegistryURL->Items[0], BuiltInRegistries[2].Name);
  EXPECT_EQ(f->RegistryURL->Items[1], "Loopback");
  // without LastRegistry the first entry is shown
  EXPECT_EQ(f->RegistryURL->Text(), BuiltInRegistries[2].Name);
  EXPECT_EQ(f->HTTPRIO().URL(), "http://127.0.0.1:1/mine");
}

TEST_F(UDDIBrowTest, AnInvalidRegistryAddressDisablesFind) {
  WriteIni();
  auto f = NewForm();
  f->NameEdit->SetValueText("Acme");
  EXPECT_TRUE(f->Find->Enabled);
  f->RegistryURL->SetValueText("not a registry");
  EXPECT_FALSE(f->URLValid());
  EXPECT_FALSE(f->Find->Enabled);
  EXPECT_EQ(Panel(*f, 1), "*** Invalid Registry URL ***");
  // Cleared first, so that the check below can succeed only if the exit handler itself sets the
  // focus. The handler is called directly because no real focus moves in a headless run.
  f->ActiveControl = nullptr;
  f->RegistryURLExit(f->RegistryURL);
  EXPECT_EQ(f->ActiveControl, f->RegistryURL);  // the focus goes back to it

  f->RegistryURL->SetValueText(Registry.URL());  // an address typed in
  EXPECT_TRUE(f->Find->Enabled);
  EXPECT_EQ(Panel(*f, 1), Registry.URL());
  // The address is valid again, so this shows the other condition: Find needs a name as well as a
  // valid address.
  f->NameEdit->SetValueText("");
  EXPECT_FALSE(f->Find->Enabled);
}

TEST_F(UDDIBrowTest, SearchBrowseAndImportHandTheRecordToTheCaller) {
  WriteIni();
  auto f = NewForm();
  // The script runs while ShowModal is active and plays the user. Its fatal checks leave only the
  // lambda, so the results are checked again after ShowModal returns.
  Driver->OnForm("TUDDIBrowMainForm", [&](vcl::TCustomForm&) {
    Search(*f, "Acme");
    vcl::TTreeNode* root = f->BusSer->Items.GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text, "(2 Entries)");
    EXPECT_EQ(root->ImageIndex, 0);
    ASSERT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Item(1)->Text, "Acme Gadgets & Co");
    EXPECT_EQ(root->Item(0)->ImageIndex, 9);
    EXPECT_TRUE(root->Item(0)->HasChildren());
    // the first business is selected and shown
    EXPECT_EQ(f->BusSer->Selected(), root->Item(0));
    // Selecting a node reads its detail and fills the panel and the fields; the search did this
    // for the first business without any click.
    EXPECT_EQ(Panel(*f, 2), "BusinessKey: B-0001");
    EXPECT_EQ(f->NameField->Text(), "Acme Widgets");
    EXPECT_EQ(f->DetailFieldTwoLabel->Caption, "Authorized Name:");
    EXPECT_EQ(f->DetailFieldTwo->Text(), "Ann Admin");

    Pick(*f, "(2 Entries)/Acme Widgets/Widget Ordering");
    EXPECT_EQ(Panel(*f, 2), "ServiceKey: S-0001");
    EXPECT_EQ(f->DescriptionField->Text(), "Orders widgets\r\n");
    // FindPath only looks the node up. The selection stays on Widget Ordering, whose child is
    // picked next.
    vcl::TTreeNode* catalog = f->BusSer->Items.FindPath("(2 Entries)/Acme Widgets/Widget Catalog");
    ASSERT_NE(catalog, nullptr);
    EXPECT_FALSE(catalog->HasChildren());  // its template list is empty

    Pick(*f, "(2 Entries)/Acme Widgets/Widget Ordering/SOAP binding");
    // The same two fields serve every kind of node under changing labels: this one showed the
    // business name before and shows the access point for a binding.
    EXPECT_EQ(f->NameFieldLabel->Caption, "Access Point:");
    EXPECT_EQ(f->NameField->Text(), Registry.Base() + "/orders");
    EXPECT_EQ(f->BusSer->Selected()->ImageIndex, 1);
    // A binding with a WSDL location shows that location here instead of its key, and the same
    // location goes into the hint of the import button.
    EXPECT_EQ(Panel(*f, 2), "wsdl: " + Registry.Base() + "/wsdl/orders.wsdl");
    EXPECT_TRUE(f->ImportButton->Enabled);
    EXPECT_EQ(f->ImportButton->Hint, "Import WSDL at (" + Registry.Base() + "/wsdl/orders.wsdl)");
    EXPECT_TRUE(f->ImportButton->ShowHint);
    // Closes the form with mrOk, which lets ShowModal below return.
    ASSERT_TRUE(f->ImportButton->Press());
  });
  EXPECT_EQ(f->ShowModal(), vcl::mrOk);
  EXPECT_TRUE(f->ImportChosen);
  ASSERT_TRUE(f->BindingInfo);
  // The record stays with the form after it closes, so the caller can read it as long as the form
  // exists.
  EXPECT_EQ(f->BindingInfo->GetWSDLLocation(), Registry.Base() + "/wsdl/orders.wsdl");
  EXPECT_EQ(f->BindingInfo->GetOperator(), Registry.URL());
  EXPECT_EQ(f->BindingInfo->GetBindingKey(), "T-0001");
  EXPECT_EQ(f->BindingInfo->GetAccessPoint(), Registry.Base() + "/orders");
  // every exchange is in the trace
  EXPECT_EQ(f->TraceTotal(), static_cast<int>(Registry.Requests().size()));
  EXPECT_TRUE(vcl::UIRecord().Exceptions.empty());
}

TEST_F(UDDIBrowTest, CancelLeavesImportUnchosen) {
  WriteIni();
  auto f = NewForm();
  // The only way out of this modal run is the Cancel press; the result and ImportChosen must both
  // say that nothing was picked.
  Driver->OnForm("TUDDIBrowMainForm", [&](vcl::TCustomForm&) { f->CancelButton->Press(); });
  EXPECT_EQ(f->ShowModal(), vcl::mrCancel);
  EXPECT_FALSE(f->ImportChosen);
}

TEST_F(UDDIBrowTest, TheRecordKeepsNoStaleAccessPoint) {
  WriteIni();
  auto f = NewForm();
  Search(*f, "Acme Widgets");
  Pick(*f, "(1 Entries)/Acme Widgets/Widget Ordering/SOAP binding");
  // The first pick fills the access point, so that the later check for an empty one proves it was
  // cleared and not just never set.
  EXPECT_EQ(f->BindingInfo->GetAccessPoint(), Registry.Base() + "/orders");
  // the second template has a WSDL location and no access point
  Pick(*f, "(1 Entries)/Acme Widgets/Widget Ordering/T-0002");
  // A WSDL location is enough for the import; the access point may be missing.
  EXPECT_TRUE(f->ImportButton->Enabled);
  EXPECT_EQ(f->BindingInfo->GetBindingKey(), "T-0002");
  EXPECT_EQ(f->BindingInfo->GetAccessPoint(), "");

  // Fills the record once more, so the empty values after the next search can only come from the
  // search itself.
  Pick(*f, "(1 Entries)/Acme Widgets/Widget Ordering/SOAP binding");
  Search(*f, "Zeta");  // a new search: nothing of the earlier pick
  EXPECT_EQ(f->BindingInfo->GetAccessPoint(), "");
  EXPECT_EQ(f->BindingInfo->GetWSDLLocation(), "");
  EXPECT_FALSE(f->ImportButton->Enabled);
}

TEST_F(UDDIBrowTest, ATemplateWithoutWSDLKeepsImportDisabled) {
  WriteIni();
  auto f = NewForm();
  Search(*f, "Acme Gadgets");
  Pick(*f, "(1 Entries)/Acme Gadgets & Co/Gadget Quotes/Plain binding");
  EXPECT_FALSE(f->ImportButton->Enabled);
  EXPECT_FALSE(f->ImportButton->ShowHint);
  // Without a WSDL location the panel falls back to the key of the binding.
  EXPECT_EQ(Panel(*f, 2), "BindingKey: T-0004");
  // a template without description is captioned with its key; its second tModel is the WSDL one
  Pick(*f, "(1 Entries)/Acme Gadgets & Co/Gadget Quotes/T-0003");
  EXPECT_TRUE(f->ImportButton->Enabled);
  EXPECT_EQ(f->BindingInfo->GetWSDLLocation(), Registry.Base() + "/wsdl/quotes.wsdl");
}

// What a registry names as the WSDL document is a network location: a local
// path or a file: URL is not offered for import.
TEST_F(UDDIBrowTest, ALocalWSDLLocationFromTheRegistryIsNotImported) {
  WriteIni();
  auto f = NewForm();
  Search(*f, "Local Files");
  // The two templates name their document in different ways, and both have to be treated like a
  // template that has no WSDL location.
  for (const char* t : {"File URL", "Local path"}) {
    Pick(*f, std::string("(1 Entries)/Local Files Inc/Local Docs/") + t);
    EXPECT_FALSE(f->ImportButton->Enabled) << t;
    EXPECT_EQ(f->BindingInfo->GetWSDLLocation(), "") << t;
    // Searching from position 0 makes this a test of the prefix. The last digit is left open
    // because the two templates have different keys.
    EXPECT_EQ(Panel(*f, 2).rfind("BindingKey: T-000", 0), 0u) << Panel(*f, 2);
  }
}

// A registry that answers with more rows than asked: the browser keeps the
// rows it asked for.
TEST_F(UDDIBrowTest, TheBrowserKeepsTheRowsItAskedFor) {
  // The registry now ignores the limit sent with the request, so any trimming seen below is done
  // by the browser.
  Registry.IgnoreMaxRows = true;
  WriteIni("[Wizard State]\nMaxRows=1\n");
  auto f = NewForm();
  Search(*f, "Acme");
  vcl::TTreeNode* root = f->BusSer->Items.GetFirstNode();
  ASSERT_NE(root, nullptr);
  // Acme matches two businesses. With MaxRows=1 one is kept, the root counts only that one, and
  // panel 0 reports the cut.
  EXPECT_EQ(root->Text, "(1 Entries)");
  EXPECT_EQ(root->Count(), 1);
  EXPECT_EQ(Panel(*f, 0), "Truncated");
  // Service searches have to keep the same limit, so the check is repeated with the other kind of
  // search.
  f->BusinessOrService->SetItemIndex(1);
  Search(*f, "Widget");
  EXPECT_EQ(f->BusSer->Items.GetFirstNode()->Count(), 1);
  EXPECT_EQ(Panel(*f, 0), "Truncated");
}

TEST_F(UDDIBrowTest, ServiceSearch) {
  WriteIni();
  auto f = NewForm();
  // Index 1 switches to services. They then hang directly under the root, so the paths below have
  // no business level.
  f->BusinessOrService->SetItemIndex(1);
  Search(*f, "Widget");
  vcl::TTreeNode* root = f->BusSer->Items.GetFirstNode();
  ASSERT_EQ(root->Text, "(2 Entries)");
  EXPECT_EQ(root->Item(0)->ImageIndex, 4);
  EXPECT_TRUE(root->Item(0)->HasChildren());
  EXPECT_FALSE(root->Item(1)->HasChildren());
  // The first service is selected by the search, just as the first business is in a business
  // search.
  EXPECT_EQ(Panel(*f, 2), "ServiceKey: S-0001");
  Pick(*f, "(2 Entries)/Widget Ordering/SOAP binding");
  EXPECT_TRUE(f->ImportButton->Enabled);
}

TEST_F(UDDIBrowTest, RegistryFaultsAndUnreachableRegistriesGiveAClearMessage) {
  WriteIni();
  auto f = NewForm();
  // Fills the tree first, so the test can tell a kept result from an empty tree after the
  // failures.
  Search(*f, "Acme");
  ASSERT_EQ(f->BusSer->Items.GetFirstNode()->Text, "(2 Entries)");
  Registry.FaultOn("find_business", "E_nameTooLong", "The name is too long");
  Search(*f, "Zeta");
  // A failing search does not throw out of Press; the error arrives in the UI record, where each
  // failure adds one entry.
  ASSERT_EQ(vcl::UIRecord().Exceptions.size(), 1u);
  EXPECT_EQ(vcl::UIRecord().Exceptions[0], "Client Error - E_nameTooLong: The name is too long");
  EXPECT_EQ(f->BusSer->Items.GetFirstNode()->Text, "(2 Entries)");  // the tree keeps what it had

  // Simulates an unreachable registry. TearDown calls Stop again, so Stop has to accept being
  // called on a stopped registry.
  Registry.Stop();
  Search(*f, "Zeta");
  ASSERT_EQ(vcl::UIRecord().Exceptions.size(), 2u);
  // Only the start of the message is compared; the text after the address is left open.
  EXPECT_EQ(vcl::UIRecord().Exceptions[1].rfind("Cannot reach '" + Registry.URL() + "'", 0), 0u)
      << vcl::UIRecord().Exceptions[1];
  // Find must restore the cursor on the failure path too, not only after a successful search.
  EXPECT_EQ(vcl::Screen->Cursor, vcl::crDefault);
}

TEST_F(UDDIBrowTest, TheErrorQuestion) {
  WriteIni();
  auto f = NewForm();
  // Answers are queued before the questions and used in order: the first call gets No and returns
  // false, the second gets Yes and returns true.
  Driver->AnswerMessage(vcl::mrNo);
  Driver->AnswerMessage(vcl::mrYes);
  EXPECT_FALSE(f->AskContinue(soap::ERemotableException("Client Error", "Client", "", "E_x: why")));
  EXPECT_TRUE(f->AskContinue(rtl::Exception("broken")));
  const auto& m = vcl::UIRecord().Messages;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].Caption, "UDDI Browsing Error");
  // For a fault, the fault text and its detail are joined with a dash; any other exception
  // contributes just its message.
  EXPECT_EQ(m[0].Text, "An error was encountered: Client Error - E_x: why. Continue?");
  EXPECT_EQ(m[1].Text, "An error was encountered: broken. Continue?");
  EXPECT_TRUE(m[0].Buttons.Contains(vcl::mbNo));
}

TEST_F(UDDIBrowTest, TraceRingOfFifteen) {
  WriteIni();
  auto f = NewForm();
  // Uses the form's own connection object, so these direct calls pass through the form's trace
  // like a search does.
  com::IPtr<soap::InquireSoap> inquire(&f->HTTPRIO());
  // One call more than the 15 slots. The keys rotate through S-0002, S-0003 and S-0001, so
  // neighbouring entries differ.
  for (int i = 1; i <= 16; ++i) GetSvcDetail(inquire, "S-000" + std::to_string(i % 3 + 1));
  EXPECT_EQ(f->TraceTotal(), 16);
  EXPECT_EQ(f->TraceLatest(), 0);  // the sixteenth overwrote the first
  // The label shows the number of the call, not the slot: call 16 lies in slot 0.
  EXPECT_EQ(f->XMLUpDownLabel->Caption, "(16 of 16)");
  EXPECT_NE(f->XMLRequest->Text().find("get_serviceDetail"), std::string::npos);
  EXPECT_NE(f->XMLResponse->Text().find("serviceDetail"), std::string::npos);

  f->XMLUpDown->ClickButton(vcl::btNext);  // already the newest
  EXPECT_EQ(f->XMLUpDownLabel->Caption, "(16 of 16)");
  // From call 16 back to call 2 takes 14 clicks; the other six must have no effect and must not
  // wrap round to the newest entry.
  for (int i = 0; i < 20; ++i) f->XMLUpDown->ClickButton(vcl::btPrev);
  EXPECT_EQ(f->TraceShown(), 1);  // the oldest kept slot
  // Call 1 was overwritten, so slot 1 with call 2 is as far back as the trace goes.
  EXPECT_EQ(f->XMLUpDownLabel->Caption, "(2 of 16)");
  f->XMLUpDown->ClickButton(vcl::btNext);
  EXPECT_EQ(f->XMLUpDownLabel->Caption, "(3 of 16)");
}

TEST_F(UDDIBrowTest, TraceCapacityBelowOneOrAtTheLatestIndexStaysInRange) {
  {
    // The settings file cannot make the browser reserve what it cannot hold.
    WriteIni("XMLTraceSize=2147483647\n");
    // A huge value is cut to 1000. The temporary form is gone at the end of this statement, so the
    // settings it stores on destruction cannot overwrite the file written next.
    EXPECT_EQ(NewForm()->TraceCapacity(), 1000);
  }
  for (const char* size : {"0", "-4"}) {
    WriteIni(std::string("XMLTraceSize=") + size + "\n");
    auto f = NewForm();
    // Zero and negative sizes are raised to one slot, since the trace needs a place for the latest
    // exchange.
    EXPECT_EQ(f->TraceCapacity(), 1) << size;
    com::IPtr<soap::InquireSoap> inquire(&f->HTTPRIO());
    GetSvcDetail(inquire, "S-0001");
    GetSvcDetail(inquire, "S-0002");
    EXPECT_EQ(f->XMLUpDownLabel->Caption, "(2 of 2)");
    // With a single slot the second call has replaced the first, so there is nothing to go back to
    // and the label stays.
    f->XMLUpDown->ClickButton(vcl::btPrev);
    EXPECT_EQ(f->XMLUpDownLabel->Caption, "(2 of 2)");
  }
  WriteIni();
  auto f = NewForm();
  com::IPtr<soap::InquireSoap> inquire(&f->HTTPRIO());
  for (int i = 0; i < 5; ++i) GetSvcDetail(inquire, "S-0001");
  // Five calls fill slots 0 to 4, which puts the latest index exactly one past the last slot of
  // the capacity set next.
  ASSERT_EQ(f->TraceLatest(), 4);
  f->SetTraceCapacity(4);  // the latest index would be out of range
  // With four slots the valid indices are 0 to 3, so index 4 is reset to 0 and the next call goes
  // into slot 1.
  EXPECT_EQ(f->TraceLatest(), 0);
  EXPECT_EQ(f->TraceShown(), 0);
  GetSvcDetail(inquire, "S-0002");
  EXPECT_EQ(f->TraceLatest(), 1);
  EXPECT_NE(f->XMLRequest->Text().find("S-0002"), std::string::npos);
  f->SetTraceCapacity(10);  // growing keeps the indices
  // Index 1 is still valid with ten slots, so nothing has to move.
  EXPECT_EQ(f->TraceLatest(), 1);
}

TEST_F(UDDIBrowTest, DiagnosticsAddTheConverterComplaints) {
  for (bool on : {false, true}) {
    // The extra line lands in [Settings], where WriteIni ends; the first pass leaves it out to
    // test the default.
    WriteIni(on ? "DebugTraces=TRUE\n" : "");
    auto f = NewForm();
    EXPECT_EQ(f->DiagnosticsOn(), on);
    Search(*f, "Acme Gadgets");  // selecting the business reads its detail
    std::string response = f->XMLResponse->Text();
    // Compares whether the text was found with the flag, so one check demands the complaint when
    // diagnostics are on and its absence when they are off.
    EXPECT_EQ(response.find("Unhandled: promotion:\r\n<promotion>not in the inquiry schema</promotion>\r\n") !=
                  std::string::npos,
              on)
        << response;
  }
}

TEST_F(UDDIBrowTest, SettingsAreStoredOnDestruction) {
  std::ofstream(IniName()) << "[Registries]\nLoopback=" << Registry.URL() << "\nno equals sign here\n"
                           << "[Wizard State]\nExactMatch=True\nMaxRows=50\nFormLeft=33\n"
                           << "[Settings]\nLastRegistry=Loopback\nTimeout=7000\n";
  {
    // The form lives in its own block because the settings are written by its destructor; the file
    // can be checked only after the block ends.
    auto f = NewForm();
    EXPECT_TRUE(f->ExactMatch->Checked());
    EXPECT_FALSE(f->CaseSensitive->Checked());
    EXPECT_EQ(f->Rows->Text(), "50");
    EXPECT_EQ(f->Left, 33);
    // A line without an equals sign is kept as a registry entry of its own instead of being
    // dropped.
    EXPECT_EQ(f->RegistryURL->Items[1], "no equals sign here");
    f->CaseSensitive->SetChecked(true);
    f->ExactMatch->SetChecked(false);
    f->Rows->SetValueText("100");
  }
  rtl::TMemIniFile ini(IniName());
  // Booleans are written in lower case, although the file above held True and was understood.
  EXPECT_EQ(ini.ReadString("Wizard State", "ExactMatch", ""), "false");
  EXPECT_EQ(ini.ReadString("Wizard State", "CaseSensitive", ""), "true");
  EXPECT_EQ(ini.ReadString("Wizard State", "MaxRows", ""), "100");
  EXPECT_EQ(ini.ReadString("Wizard State", "FormLeft", ""), "33");
  EXPECT_EQ(ini.ReadString("Settings", "Timeout", ""), "7000");
  EXPECT_EQ(ini.ReadString("Settings", "LastRegistry", ""), "Loopback");
  EXPECT_EQ(ini.ReadString("Registries", "Loopback", ""), Registry.URL());
  // The entry has no name to serve as a key, so it is stored under 1, the same number as its place
  // in the list.
  EXPECT_EQ(ini.ReadString("Registries", "1", ""), "no equals sign here");
  // The built-in registries are written out too, so the next start finds them in the file.
  EXPECT_EQ(ini.ReadString("Registries", BuiltInRegistries[0].Name, ""), BuiltInRegistries[0].URL);

  // a settings folder that cannot be written costs only the settings
  std::ofstream(Dir + "/blocker") << "x";
  // The parent of this path is a regular file, so the folder cannot be created. The form still has
  // to open and close without an exception.
  Services->SettingsDirectory = Dir + "/blocker/sub";
  EXPECT_NO_THROW(NewForm().reset());
}

TEST_F(UDDIBrowTest, CredentialsGoOnlyToTheRegistryShownWhenTheyWereGiven) {
  UDDITestRegistry other;
  other.Start();
  WriteIni();
  auto f = NewForm();
  // The credentials are given while the loopback registry is shown, which ties them to that
  // address.
  f->SetProxyInfo("ann", "secret", "");
  Search(*f, "Zeta");
  f->RegistryURL->SetValueText(other.URL());
  Search(*f, "Zeta");
  // Without this check the loop below would pass on an empty list of requests and prove nothing.
  ASSERT_FALSE(Registry.Requests().empty());
  for (const auto& r : Registry.Requests()) EXPECT_EQ(r.Authorization, "Basic YW5uOnNlY3JldA==");
  ASSERT_FALSE(other.Requests().empty());
  for (const auto& r : other.Requests()) EXPECT_EQ(r.Authorization, "");
}

namespace {

// The browser as the import dialog reaches it: through the function its
// hidden "Search &UDDI..." button calls.
class UDDIBrowImportTest : public idetest::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    Registry.Start();
    InitializeUDDIBrow();
    // The stream does not create folders and would fail silently, leaving the browser without the
    // loopback registry.
    std::filesystem::create_directories(SettingsDir);
    std::ofstream(SettingsDir + "/UDDIBrow.ini") << "[Registries]\nLoopback=" << Registry.URL()
                                                 << "\n[Settings]\nLastRegistry=Loopback\nTimeout=5000\n";
  }
  void TearDown() override {
    FinalizeUDDIBrow();
    Registry.Stop();
    THostTest::TearDown();
  }
  // The user's part in the browser: search, open the business down to the
  // binding, then import or cancel.
  void ScriptBrowser(bool import) {
    // The lambda runs after ScriptBrowser has returned, so the flag is captured by value. The cast
    // throws if another form turns up under this name.
    Driver->OnForm("TUDDIBrowMainForm", [import](vcl::TCustomForm& form) {
      auto& f = dynamic_cast<TUDDIBrowMainForm&>(form);
      // This start of a name matches only Acme Widgets, which is why the path below begins with
      // one entry.
      f.NameEdit->SetValueText("Acme W");
      f.Find->Press();
      f.BusSer->SelectPath("(1 Entries)/Acme Widgets/Widget Ordering/SOAP binding");
      (import ? f.ImportButton : f.CancelButton)->Press();
    });
  }
  UDDITestRegistry Registry;
};

}  // namespace

TEST_F(UDDIBrowImportTest, TheImportDialogReceivesTheRecordAndImportsTheLocation) {
  // InitializeUDDIBrow in SetUp installs this hook; the dialog reaches the browser only through
  // it.
  ASSERT_EQ(UDDIBrowse, &BrowseUDDIForImport);
  // The location stored in the registry's record must lead to a real document, because the dialog
  // fetches it right after the browser closes.
  Registry.ServeDocument("/wsdl/orders.wsdl", idetest::ReadFile(idetest::Fixture("Forecast.wsdl")));
  auto dlg = std::make_unique<TWSDLBindingDlg>(nullptr);
  dlg->SetPersonality(host::PascalPersonality);
  dlg->SetConnection("", "ann", "secret");
  // Must come before the click: UDDIBrowClick opens the browser modally and returns only after the
  // script has closed it.
  ScriptBrowser(true);
  dlg->UDDIBrowClick();

  const std::string location = Registry.Base() + "/wsdl/orders.wsdl";
  ASSERT_TRUE(dlg->BindingInfo());
  EXPECT_EQ(dlg->BindingInfo()->GetWSDLLocation(), location);
  EXPECT_EQ(dlg->BindingInfo()->GetOperator(), Registry.URL());
  EXPECT_EQ(dlg->BindingInfo()->GetBindingKey(), "T-0001");
  EXPECT_EQ(dlg->BindingInfo()->GetAccessPoint(), Registry.Base() + "/orders");
  EXPECT_EQ(dlg->WSDLSource().Text(), location);
  // the dialog went on to import the document the registry named
  EXPECT_TRUE(vcl::UIRecord().Exceptions.empty()) << vcl::UIRecord().Exceptions.front();
  EXPECT_EQ(dlg->BindingPages().ActivePage(), &dlg->SelectionPage());
  ASSERT_TRUE(dlg->Importer());
  // Compares the pointers: the importer has to work with the very record the browser filled, not
  // with a copy.
  EXPECT_EQ(dlg->Importer()->GetUDDIImportInfo().get(), dlg->BindingInfo().get());
  auto ops = Registry.Operations();
  EXPECT_NE(std::find(ops.begin(), ops.end(), "GET /wsdl/orders.wsdl"), ops.end());
  // the dialog's credentials went to the registry it was shown with
  EXPECT_EQ(Registry.Requests().front().Authorization, "Basic YW5uOnNlY3JldA==");
}

TEST_F(UDDIBrowImportTest, CancellingTheBrowserHandsNothingOver) {
  auto dlg = std::make_unique<TWSDLBindingDlg>(nullptr);
  ScriptBrowser(false);
  dlg->UDDIBrowClick();
  EXPECT_FALSE(dlg->BindingInfo());
  EXPECT_EQ(dlg->BindingPages().ActivePage(), &dlg->SourcePage());

  com::IPtr<IImportBindingInfo> chosen = GetImportBindingInfo();
  // The browser opens a second time, now called directly, so it is scripted again.
  ScriptBrowser(false);
  EXPECT_FALSE(BrowseUDDIForImport("", "", "", chosen));
  // Whatever the pointer held before the call, a cancelled browse has to leave it empty and return
  // false.
  EXPECT_FALSE(chosen);
}
