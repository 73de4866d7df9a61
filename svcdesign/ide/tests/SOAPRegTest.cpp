/*
 * Checks the design-time registration of the SOAP components and the property editors it brings.
 * Register fills the design registry, from which the tests make editors, mainly for a THTTPRIO
 * held by the fixture; the Service and Port editors read that component's state to build their
 * value lists. The fixture gives the component a web node from the start, so a test that wants the
 * missing-node error takes it away. Location history comes from an ini file that the tests write
 * in the host's settings folder.
 */
#include "svcdesign/ide/SOAPReg.h"
#include "svcdesign/ide/tests/SoapWizTestSupport.h"

using namespace soapwiztest;
using namespace svcdesign::SOAPReg;

namespace {

const std::string kShop = std::string(SUITE_FIXTURES) + "/soapwiz/Shop.wsdl";

class SOAPRegTest : public THostFixture {
protected:
  void SetUp() override {
    THostFixture::SetUp();
    Register();
    Rio.HTTPWebNode = &WebNode;
  }
  void TearDown() override {
    Finalize();
    THostFixture::TearDown();
  }
  // An editor of a THTTPRIO property as the inspector makes it.
  std::unique_ptr<host::TBasePropertyEditor> Editor(const std::string& prop, std::string* text) {
    // The two functions read and write the property's text. They keep the pointer, so the caller's
    // string has to outlive the editor; the tests declare it first.
    host::TEditedComponent c{"THTTPRIO", &Rio, [text] { return *text; },
                             [text](const std::string& v) { *text = v; }};
    return host::DesignRegistry().MakePropertyEditor("string", prop, {c});
  }
  // The value list, or the error text it raised.
  static std::string Values(host::TBasePropertyEditor& e) {
    // Error and list share one string, so a test can tell three outcomes apart: names joined by a
    // bar, an empty text for an empty list, or error: with the message.
    try {
      std::string r;
      for (auto& v : e.ValueList()) r += (r.empty() ? "" : "|") + v;
      return r;
    } catch (const rtl::Exception& ex) {
      return "error: " + ex.Message;
    }
  }
  void WriteHistory(const std::string& lines) {
    WriteFile(Host->SettingsDir + "/WSDLImp.ini", "[InputFiles]\n" + lines);
  }

  TDesignHTTPRIO Rio;
  TDesignHTTPReqResp WebNode;
};

}  // namespace

TEST_F(SOAPRegTest, RegisterRecordsPaletteEditorsAndDemandLoadInOrder) {
  // The log is compared whole, so moving or adding a registration in Register means changing this
  // list too.
  EXPECT_EQ(host::DesignRegistry().Log,
            (std::vector<std::string>{
                "RegisterComponents WebServices THTTPRIO,THTTPReqResp,TOPToSoapDomConvert",
                "RegisterPropertyEditor string THTTPRIO.Port TWSDLRIOPortProperty",
                "RegisterPropertyEditor string THTTPRIO.Service TWSDLRIOServiceProperty",
                "RegisterPropertyEditor string THTTPRIO.WSDLLocation TWSDLLocationProperty",
                "RegisterPropertyEditor string TSoapConnection.SoapServerIID TSOAPServerIIDProperty",
                "RegisterComponents WebServices TSoapConnection,THTTPSoapDispatcher,TWSDLHTMLPublish",
                "RegisterComponents WebServices THTTPSoapPascalInvoker",
                "RegisterComponents WebServices THTTPSoapCppInvoker",
                "RegisterSelectionEditor THTTPSoapPascalInvoker THTTPSOAPPascalInvokerSelectionEditor",
                "RegisterSelectionEditor TWSDLHTMLPublish TWSDLHTMLPublishSelectionEditor",
                "RegisterSelectionEditor THTTPRIO THTTPRioSelectionEditor",
                "ForceDemandLoadState 2",
            }));
  // The four component registrations above bring 3 + 3 + 1 + 1 = 8 classes.
  EXPECT_EQ(host::DesignRegistry().PaletteClasses("WebServices").size(), 8u);
}

TEST_F(SOAPRegTest, SelectionEditorsNameTheUnitsAFormNeeds) {
  struct Case {
    const char* Component;
    std::vector<std::string> Units;
  } cases[] = {
      {"THTTPSoapPascalInvoker", {"InvokeRegistry", "WSDLIntf"}},
      {"TWSDLHTMLPublish", {"TypInfo", "WebServExp", "WSDLBind", "XMLSchema"}},
      {"THTTPRIO", {"InvokeRegistry"}},
  };
  for (const Case& c : cases) {
    auto* entry = host::DesignRegistry().FindSelectionEditor(c.Component);
    ASSERT_TRUE(entry) << c.Component;
    EXPECT_EQ(entry->Factory({c.Component})->RequiredUnits(), c.Units) << c.Component;
  }
  EXPECT_FALSE(host::DesignRegistry().FindSelectionEditor("THTTPSoapCppInvoker"));
}

TEST_F(SOAPRegTest, ServiceListChecksLocationThenWebNode) {
  std::string text;
  auto service = Editor("Service", &text);
  ASSERT_TRUE(service);
  EXPECT_EQ(service->GetAttributes().Bits(), 1u);
  EXPECT_EQ(Values(*service), std::string("error: ") + sNoWSDLLocation);
  Rio.SetWSDLLocation(kShop);
  Rio.HTTPWebNode = nullptr;
  EXPECT_EQ(Values(*service), std::string("error: ") + sNoHTTPWebNode);
  Rio.HTTPWebNode = &WebNode;
  EXPECT_EQ(Values(*service), "ShopService|AuditService");
}

TEST_F(SOAPRegTest, PortListNeedsTheWSDLItemAndAService) {
  std::string text;
  auto port = Editor("Port", &text);
  // With neither node nor location the list is empty, so the location is checked before the node.
  Rio.HTTPWebNode = nullptr;
  EXPECT_EQ(Values(*port), "");  // no WSDL item: no ports and no error
  Rio.SetWSDLLocation(kShop);
  // Service is not set yet either, but the node is reported: it is checked first.
  EXPECT_EQ(Values(*port), std::string("error: ") + sNoHTTPWebNode);
  Rio.HTTPWebNode = &WebNode;
  EXPECT_EQ(Values(*port), std::string("error: ") + sNoService);
  Rio.Service = "ShopService";
  EXPECT_EQ(Values(*port), "ShopSoap|ShopSoapBackup");
  // The ports follow the current service, so the same editor gives another list without being made
  // anew.
  Rio.Service = "AuditService";
  EXPECT_EQ(Values(*port), "AuditSoap");
}

TEST_F(SOAPRegTest, UnreadableWSDLGivesAnEmptyListWithoutMessage) {
  std::string text;
  auto service = Editor("Service", &text);
  // A location that is set but cannot be read is no error for the editor, unlike one that is not
  // set.
  Rio.SetWSDLLocation((Dir / "missing.wsdl").string());
  EXPECT_EQ(Values(*service), "");
}

TEST_F(SOAPRegTest, LocationHistoryComesFromTheImportWizardsSettingsFile) {
  std::string text = "old.wsdl";
  auto location = Editor("WSDLLocation", &text);
  ASSERT_TRUE(location);
  // A file beside the host program is not where the wizard keeps its history.
  Services->ExeFolder = (Dir / "exe").string();
  WriteFile(Dir / "exe" / "WSDLImp.ini", "[InputFiles]\n0=/stale.wsdl\n");
  EXPECT_EQ(location->GetAttributes().Bits(), 1156u);  // dialog
  EXPECT_TRUE(location->ValueList().empty());

  // The same editor changes its attributes once a history exists, so the file is looked at again
  // and not just when the editor is made.
  WriteHistory("0=/data/a.wsdl\n");
  EXPECT_EQ(location->GetAttributes().Bits(), 1153u);  // drop-down
  EXPECT_EQ(location->ValueList(), std::vector<std::string>{"/data/a.wsdl"});

  // The second value has an equals sign of its own; the line is split at the first one, giving key
  // 1 and the rest unchanged.
  WriteHistory("0=/data/a.wsdl\n1=http://127.0.0.1/b?wsdl=1\n");
  location->GetAttributes();
  EXPECT_EQ(location->ValueList(), (std::vector<std::string>{"/data/a.wsdl", "http://127.0.0.1/b?wsdl=1"}));
}

TEST_F(SOAPRegTest, LocationEditOpensAFileDialog) {
  std::string text = "old.wsdl";
  auto location = Editor("WSDLLocation", &text);
  Driver->AnswerFile("/data/new.wsdl");
  location->Edit();
  EXPECT_EQ(text, "/data/new.wsdl");
  Driver->AnswerFile("");  // cancelled
  location->Edit();
  EXPECT_EQ(text, "/data/new.wsdl");
}

TEST_F(SOAPRegTest, ServerIIDHasExactlyOneValue) {
  TDesignSoapConnection conn;
  std::string text;
  host::TEditedComponent c{"TSoapConnection", &conn, [&] { return text; }, [&](const std::string& v) { text = v; }};
  auto iid = host::DesignRegistry().MakePropertyEditor("string", "SoapServerIID", {c});
  ASSERT_TRUE(iid);
  EXPECT_EQ(iid->GetAttributes().Bits(), 1153u);
  EXPECT_EQ(iid->ValueList(),
            std::vector<std::string>{"IAppServerSOAP - {C99F4735-D6D2-495C-8CA2-E53E5A439E61}"});
}

TEST_F(SOAPRegTest, FinalizeDropsTheEditors) {
  // TearDown calls Finalize again, so it has to accept a second call with nothing left to
  // withdraw.
  Finalize();
  EXPECT_TRUE(host::DesignRegistry().PropertyEditors.empty());
  EXPECT_TRUE(host::DesignRegistry().SelectionEditors.empty());
}
