/*
 * Checks the wizard that generates an invokable SOAP interface with its implementing class, at two
 * levels. Gallery tests script the dialog, execute the gallery item and examine the files that the
 * test host recorded. The other tests drive TFrmInvWiz or TSoapSourceGen directly, to pin down
 * field behaviour, filter variables and file names. Dialog answers have to be queued before
 * Execute, because the dialog opens and is answered inside that call.
 */
#include "svcdesign/ide/InvokableWizard.h"
#include "platform/host/ExpertFilter.h"
#include "svcdesign/ide/tests/SoapWizTestSupport.h"

using namespace soapwiztest;
using namespace svcdesign::InvokableWizard;

namespace {

class InvokableWizardTest : public THostFixture {
protected:
  void SetUp() override {
    THostFixture::SetUp();
    // The base set-up goes first, so that the gallery items Register adds land in the state
    // prepared for this test.
    Register();
  }
  // Answers the dialog with the commands, then presses OK.
  void Answer(std::vector<std::string> commands) {
    std::vector<vcl::TFormStep> steps;
    // Each command is captured by value: the steps run later, inside Execute, when the commands
    // vector of this call is gone.
    for (auto& c : commands) steps.push_back([c](vcl::TCustomForm& f) { vcl::RunFormCommand(f, c); });
    // One extra step presses OK, so two commands make three steps, and one Answer covers one
    // opening of the dialog.
    steps.push_back([](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press btnOK"); });
    Driver->OnForm("TFrmInvWiz", steps);
  }
  // Expands a probe against the generator's filter.
  static std::string Probe(TSoapSourceGen& gen, const std::string& text) {
    return gen.GetExpertFilter()->ExpandTemplate(text);
  }
};

}  // namespace

TEST_F(InvokableWizardTest, GalleryItemsForBothPersonalities) {
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    auto item = host::Gallery().Find("SOAP Server Interface", personality);
    EXPECT_EQ(item.IDString, std::string("Varnel.SOAPInterfaceWizard.") + personality);
    EXPECT_EQ(item.Comment, "Invokable Interface and Class Wizard");
    EXPECT_EQ(item.Kind, host::gkModule);
  }
}

TEST_F(InvokableWizardTest, PascalEchoMakesTheImplementationThenTheInterfaceUnit) {
  OpenProject(host::PascalPersonality);
  Answer({"set edtTypeIdent = Echo"});
  host::Gallery().Execute("SOAP Server Interface", host::PascalPersonality);
  // Steps left over mean that the dialog closed early or did not open; the failure message lists
  // what was not used.
  EXPECT_TRUE(Driver->Finished()) << Driver->Unused();
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"EchoImpl.pas", "EchoIntf.pas"}));
  ExpectText("InvokableWizard/EchoImpl.pas", Created("EchoImpl.pas"));
  ExpectText("InvokableWizard/EchoIntf.pas", Created("EchoIntf.pas"));
  EXPECT_EQ(Services->Calls, (std::vector<std::string>{"Activate " + (Dir / "EchoImpl.pas").string(),
                                                        "Activate " + (Dir / "EchoIntf.pas").string()}));
  EXPECT_EQ(CompilePascal({{"EchoIntf", Created("EchoIntf.pas")}, {"EchoImpl", Created("EchoImpl.pas")}},
                          "invokable-echo"),
            "");
}

TEST_F(InvokableWizardTest, PascalSamplesWithGlobalActivationCompile) {
  OpenProject(host::PascalPersonality);
  // The unit field is set apart from the service name to show which one names the files:
  // ShopService plus Impl or Intf, not Shop.
  Answer({"set edtTypeIdent = Shop", "set edtUnitIdent = ShopService", "set cbGenSamples = True",
          "set cmbInvokeType = Global"});
  host::Gallery().Execute("SOAP Server Interface", host::PascalPersonality);
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"ShopServiceImpl.pas", "ShopServiceIntf.pas"}));
  ExpectText("InvokableWizard/ShopServiceImpl.pas", Created("ShopServiceImpl.pas"));
  ExpectText("InvokableWizard/ShopServiceIntf.pas", Created("ShopServiceIntf.pas"));
  EXPECT_EQ(CompilePascal({{"ShopServiceIntf", Created("ShopServiceIntf.pas")},
                           {"ShopServiceImpl", Created("ShopServiceImpl.pas")}},
                          "invokable-samples"),
            "");
}

TEST_F(InvokableWizardTest, CppEchoMakesOnePair) {
  OpenProject(host::CppPersonality);
  // Comments are switched off here because the C++ samples test below relies on the box being
  // checked from the start; together they cover both states.
  Answer({"set edtTypeIdent = Echo", "set cbGenComments = False"});
  host::Gallery().Execute("SOAP Server Interface", host::CppPersonality);
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"Echo.cpp", "Echo.h"}));
  ExpectText("InvokableWizard/Echo.cpp", Created("Echo.cpp"));
  ExpectText("InvokableWizard/Echo.h", Created("Echo.h"));
  EXPECT_NE(Created("Echo.h").find("class TEchoImpl : public TInvokableClass"), std::string::npos);
  EXPECT_EQ(CompileCpp({{"Echo.cpp", Created("Echo.cpp")}, {"Echo.h", Created("Echo.h")}}, "invokable-echo-cpp"), "");
}

TEST_F(InvokableWizardTest, CppSamplesWithCommentsAndGlobalActivationCompile) {
  OpenProject(host::CppPersonality);
  Answer({"set edtTypeIdent = Shop", "set cbGenSamples = True", "set cmbInvokeType = Global"});
  host::Gallery().Execute("SOAP Server Interface", host::CppPersonality);
  ASSERT_EQ(CreatedNames(), (std::vector<std::string>{"Shop.cpp", "Shop.h"}));
  ExpectText("InvokableWizard/Shop.cpp", Created("Shop.cpp"));
  ExpectText("InvokableWizard/Shop.h", Created("Shop.h"));
  EXPECT_EQ(CompileCpp({{"Shop.cpp", Created("Shop.cpp")}, {"Shop.h", Created("Shop.h")}}, "invokable-shop-cpp"), "");
}

TEST_F(InvokableWizardTest, UnitFieldFollowsTheServiceNameUntilEdited) {
  TFrmInvWiz dlg(nullptr, false);
  EXPECT_EQ(dlg.lblUnitIdent().Caption, "Filename &identifier");
  EXPECT_EQ(dlg.cmbInvokeType().Text(), "Per Request");
  vcl::RunFormCommand(dlg, "set edtTypeIdent = Ech");
  // Two edits in a row prove that the unit field keeps following and does not just copy the first
  // value. Text written by following must leave UnitEdited false, or the second edit would no
  // longer come through.
  vcl::RunFormCommand(dlg, "set edtTypeIdent = Echo");
  EXPECT_EQ(dlg.edtUnitIdent().Text(), "Echo");
  EXPECT_FALSE(dlg.UnitEdited);
  vcl::RunFormCommand(dlg, "set edtUnitIdent = EchoUnit");
  EXPECT_TRUE(dlg.UnitEdited);
  vcl::RunFormCommand(dlg, "set edtTypeIdent = Other");
  EXPECT_EQ(dlg.edtUnitIdent().Text(), "EchoUnit");
  EXPECT_EQ(TFrmInvWiz(nullptr, true).lblUnitIdent().Caption, "&Unit identifier");
  vcl::Application->HelpLog.clear();
  vcl::RunFormCommand(dlg, "press Help");
  EXPECT_EQ(vcl::Application->HelpLog, std::vector<int>{12202});
}

TEST_F(InvokableWizardTest, GenerateNeedsTwoValidIdentifiers) {
  // Both fields must be identifiers: a leading digit, a blank or an empty text disables the
  // action, an underscore in front does not. A unit emptied by hand stays empty, so Echo with an
  // empty unit is refused instead of falling back to the service name.
  struct Case {
    const char* Service;
    const char* Unit;  // nullptr: left to follow
    bool Enabled;
  } cases[] = {
      {"Echo", nullptr, true}, {"", nullptr, false},      {"1Echo", nullptr, false}, {"Echo", "2x", false},
      {"Echo", "", false},     {"Echo Svc", nullptr, false}, {"_Echo", "Unit_1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Service) + " / " + (c.Unit ? c.Unit : "(follows)"));
    // A new dialog for each case, since UnitEdited set by one case would stop the unit field from
    // following in the next.
    TFrmInvWiz dlg(nullptr, true);
    int calls = 0;
    dlg.Callback = [&](auto&&...) { ++calls; };
    vcl::RunFormCommand(dlg, std::string("set edtTypeIdent = ") + c.Service);
    if (c.Unit) vcl::RunFormCommand(dlg, std::string("set edtUnitIdent = ") + c.Unit);
    EXPECT_EQ(dlg.actGenerate().Enabled, c.Enabled);
    // Press reports whether the button did anything. For 1Echo it returns false and the callback
    // count stays 0; for Echo it returns true and the count is 1.
    EXPECT_EQ(dlg.Control<vcl::TButton>("btnOK").Press(), c.Enabled);
    EXPECT_EQ(calls, c.Enabled ? 1 : 0);
  }
}

TEST_F(InvokableWizardTest, CallbackGetsTheDialogsChoices) {
  TFrmInvWiz dlg(nullptr, false);
  std::vector<std::string> got;
  dlg.Callback = [&](const std::string& unit, const std::string& service, const std::string& activation,
                     bool samples, bool comments, bool pascal) {
    got = {unit, service, activation, samples ? "samples" : "-", comments ? "comments" : "-", pascal ? "pas" : "cpp"};
  };
  vcl::RunFormCommand(dlg, "set edtTypeIdent = Echo");
  vcl::RunFormCommand(dlg, "set cbGenComments = False");
  vcl::RunFormCommand(dlg, "set cmbInvokeType = Global");
  vcl::RunFormCommand(dlg, "action actGenerate");
  EXPECT_EQ(got, (std::vector<std::string>{"Echo", "Echo", "Global", "-", "-", "cpp"}));
}

TEST_F(InvokableWizardTest, FilterVariables) {
  TSoapSourceGen gen("EchoUnit", "Echo", "Per Request", false, false, true);
  gen.SetOption(iiPascalImpl);
  // The unit name arrives bare, as EchoUnit, without an Intf suffix or an extension; the T prefix
  // makes TEcho out of Echo.
  EXPECT_EQ(Probe(gen, "{{IntfFileName}}|{{InterfaceName}}|{{ImplClassName}}|{{Activation}}|{{Tavix}}"),
            "EchoUnit|Echo|TEcho|Per Request|FALSE");
  // Switched off means not set at all, not set to false.
  EXPECT_EQ(Probe(gen, "{{#if defined(Comments) or defined(Samples)}}set{{#else}}unset{{/if}}"), "unset");

  Services->ActiveDesignerType = "TFM";
  TSoapSourceGen on("E", "Echo", "Global", true, true, false);
  on.SetOption(iiNimbrel);
  EXPECT_EQ(Probe(on, "{{Comments}}|{{Samples}}|{{Tavix}}|{{ImplClassName}}"), "TRUE|TRUE|TRUE|TEchoImpl");
}

TEST_F(InvokableWizardTest, FileNamesPerOption) {
  // Pascal makes two modules of one file each, so iiPascalIntf turns both names into EchoIntf.pas
  // and the interface unit name is empty. C++ makes one module of two files, and both unit names
  // are Echo.
  struct Case {
    bool Pascal;
    TIntfImplOption Option;
    const char *Impl, *Intf, *Class, *ImplUnit, *IntfUnit;
  } cases[] = {
      {true, iiPascalImpl, "EchoImpl.pas", "EchoIntf.pas", "TEcho", "EchoImpl", ""},
      {true, iiPascalIntf, "EchoIntf.pas", "EchoIntf.pas", "TEcho", "EchoIntf", ""},
      {false, iiNimbrel, "Echo.cpp", "Echo.h", "TEchoImpl", "Echo", "Echo"},
  };
  for (const Case& c : cases) {
    TSoapSourceGen gen("Echo", "Echo", "Global", false, false, c.Pascal);
    gen.SetOption(c.Option);
    EXPECT_EQ(gen.ImplFileName, c.Impl);
    EXPECT_EQ(gen.IntfFileName, c.Intf);
    EXPECT_EQ(gen.ImplClassName, c.Class);
    EXPECT_EQ(gen.GetImplFileUnit(), c.ImplUnit);
    EXPECT_EQ(gen.GetIntfFileUnit(), c.IntfUnit);
  }
  // The extension matches in either case and goes only once, from the end: a.pas.pas keeps its
  // first .pas.
  EXPECT_EQ(RemovePasExt("EchoIntf.PAS"), "EchoIntf");
  EXPECT_EQ(RemovePasExt("a.pas.pas"), "a.pas");
}

TEST_F(InvokableWizardTest, FailingInterfaceUnitLeavesTheImplementationUnit) {
  fs::path partial = Dir / "partial-templates";
  fs::create_directories(partial);
  // Only the implementation template is present, so the first unit succeeds and the error comes
  // with the second.
  fs::copy_file(InstalledTemplates() + "SoapWebServiceImpl.pas", partial / "SoapWebServiceImpl.pas");
  Services->TemplateDirectory = partial.string();
  OpenProject(host::PascalPersonality);
  Answer({"set edtTypeIdent = Echo"});
  // The dialog's action runs the callback, so the error reaches the user
  // through the application's handler.
  host::Gallery().Execute("SOAP Server Interface", host::PascalPersonality);
  ASSERT_EQ(vcl::UIRecord().Exceptions.size(), 1u);
  EXPECT_NE(vcl::UIRecord().Exceptions[0].find("SoapWebServiceIntf.pas"), std::string::npos)
      << vcl::UIRecord().Exceptions[0];
  // There is no rollback: the implementation unit made before the error stays.
  EXPECT_EQ(CreatedNames(), std::vector<std::string>{"EchoImpl.pas"});
}
