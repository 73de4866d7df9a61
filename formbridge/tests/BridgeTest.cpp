#include "formbridge/tests/BridgeTestSupport.h"
#include "formbridge/DesignEnvironmentStub.h"
#include "formbridge/DesignerStub.h"
#include "formbridge/RootStub.h"
#include "platform/host/DesignerHost.h"
#include "platform/com/AxCtrls.h"
#include "platform/host/InteropApp.h"

namespace formbridge::test {

using TBootstrap = TBridgeTest;

// Start() would run loading and initialization in one go. Here the two are called apart, so that
// the state between them can be checked: the package is registered, but no assembly is loaded and
// no designer exists.
TEST_F(TBootstrap, StartBuildsTheBridgeInOrderAndRegistersOnlyFromIDERegister) {
  LoadLinked(IdePackageInfo());
  // IDERegister hands over the start-up and names the menu designer add-in, nothing more.
  EXPECT_TRUE(com::LoadedAssemblies().empty());
  ASSERT_EQ(host::IDEAddIns().size(), 1u);
  EXPECT_EQ(host::IDEAddIns()[0].AssemblyName, "Varnel.Studio.Vcl.MenuDesigner.dll");
  EXPECT_EQ(host::IDEAddIns()[0].Path, "") << "no such add-in beside the host";
  EXPECT_EQ(Designer(), nullptr);

  Preload();
  cd::InitializeDesigners();
  ASSERT_NE(Designer(), nullptr);
  // The complete list is compared, so a changed order, a repeated call or an extra one fails the
  // test. The palette is set up before the designer receives its environment, and GetDesignerName
  // is expected twice.
  EXPECT_EQ(Control()->Calls(),
            (std::vector<std::string>{
                "IInteropDotNetComponentPaletteManager.SetPaletteManager manager",
                // the assembly registers its components; the host palette asks for each item
                "IInteropDotNetComponentPaletteManager.FindPaletteItem Varnel.Vcl.StdCtrls.TButton",
                "IInteropDotNetComponentPaletteManager.FindPaletteItem Varnel.Vcl.StdCtrls.TLabel",
                "IInteropDotNetComponentPaletteManager.FindPaletteItem Varnel.Vcl.StdCtrls.TEdit",
                "IInteropDotNetComponentPaletteManager.FindPaletteItem Varnel.Vcl.ExtCtrls.TPanel",
                "IInteropDotNetComponentPaletteManager.RegisterFramePaletteItem",  // the frames item
                "IInteropComponentDesigner.SetEnvironment environment",
                "IInteropComponentDesigner.GetDesignerName",
                "IInteropComponentDesigner.Method35 False",  // show component captions
                "IInteropComponentDesigner.Method33 True",   // show non-visual components
                "IInteropComponentDesigner.GetDesignerName",  // the designer list names it
            }));
  EXPECT_EQ(cd::Designers()->GetCount(), 1);
  EXPECT_EQ(cd::ActiveDesigner().get(), Designer().get());
  EXPECT_TRUE(Logged("Designers.Add VCL.NET"));
  EXPECT_TRUE(Logged("Designers.DesignersChanged")) << "the active designer is the bridge's";
  EXPECT_EQ(cd::TopLevelsHandlers().size(), 1u);
  EXPECT_EQ(host::OTAExtensions().size(), 1u) << "the help handler";
  // Start-up failures are shown through this log and not raised, so an empty log is what tells a
  // good start from a failed one.
  EXPECT_TRUE(vcl::Application->ExceptionLog.empty());

  // TearDown unloads again after this, so UnloadAll must tolerate a second call with nothing left
  // to undo.
  UnloadAll();
  EXPECT_EQ(cd::Designers()->GetCount(), 0);
  EXPECT_TRUE(cd::TopLevelsHandlers().empty());
  EXPECT_TRUE(host::OTAExtensions().empty());
  EXPECT_EQ(Designer(), nullptr);
}

TEST_F(TBootstrap, TheStartRunsUnderItsOwnFloatingPointControlWord) {
  uint16_t before = CurrentControlWord();
  {
    // The scope sets the control word when constructed and puts the old one back when destroyed;
    // the inner block ends its life before the last check.
    TFPUControlScope scope(BridgeControlWord);
    // The mask clears bit 6 of the reading, so a word that differs from BridgeControlWord by 0x40
    // alone still passes.
    EXPECT_EQ(CurrentControlWord() & ~0x40, BridgeControlWord) << "bit 6 is reserved and reads as set";
  }
  EXPECT_EQ(CurrentControlWord(), before);
}

// The second round is the real test: anything the first unload left behind, such as a loaded
// assembly or an open form, would make the second start or its exact root list differ.
TEST_F(TBootstrap, LoadingAndUnloadingTwiceStartsTheAssemblyAfresh) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Start();
    cd::TOpenForm& form = Open("Form1.nfm");
    EXPECT_EQ(form.Root->GetRootName(), "Form1");
    EXPECT_EQ(Control()->Roots(), std::vector<std::string>{"Form1"});
    UnloadAll();  // closes the open form first
    EXPECT_TRUE(cd::FormEditor().Forms().empty());
    EXPECT_TRUE(com::LoadedAssemblies().empty());
  }
}

// A start that fails at any step leaves the host usable: the failure is
// shown, nothing is raised, what was built stays, and unload undoes it.
TEST_F(TBootstrap, AFailingStartIsShownAndLeavesTheHostUsable) {
  // One row of the failure table. The three flags are separate because a stub can stand in the
  // host's list and still be unable to open a form, as in the "designer refused" row.
  struct Case {
    const char* name;
    std::function<void(vcldesign::TVclDesignControl&)> script;  // null: the assembly is missing
    const char* message;  // the start of what is shown
    bool listed;          // the stub reached the host's designer list
    bool opens;           // a form still opens
    bool stubBroken;      // the stub exists without its managed designer
  };
  // The message and the listed flag go together: the rows expecting SDesignerInitFailed leave the
  // stub in the designer list, and the rows expecting SFailedToInitialize do not. Of the listed
  // rows, a refused environment, name or option still lets a form open; a refused designer class
  // does not.
  const Case cases[] = {
      {"assembly missing", nullptr, SFailedToInitialize, false, false, false},
      {"palette manager refused", [](auto& c) { c.RefuseClass(CLASS_TInteropComponentPaletteManager); },
       SFailedToInitialize, false, false, false},
      {"palette registration fails", [](auto& c) { c.FailOn("SetPaletteManager", com::E_FAIL); },
       SFailedToInitialize, false, false, false},
      {"designer refused", [](auto& c) { c.RefuseClass(CLASS_TInteropComponentDesigner); }, SDesignerInitFailed,
       true, false, true},
      {"environment refused", [](auto& c) { c.FailOn("SetEnvironment", com::E_FAIL); }, SDesignerInitFailed, true,
       true, false},
      {"designer name fails", [](auto& c) { c.FailOn("GetDesignerName", com::E_FAIL); }, SDesignerInitFailed, true,
       true, false},
      {"options refused", [](auto& c) { c.FailOn("Method35", com::E_FAIL); }, SDesignerInitFailed, true, true, false},
      {"top-levels refused", [](auto& c) { c.RefuseClass(CLASS_TInteropTopLevelsHandler); }, SFailedToInitialize,
       false, false, false},
  };
  // All cases share one SetUp, so each pass has to restore the starting state itself: an empty
  // exception log, a reset framework and a fresh link to the assembly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::Application->ExceptionLog.clear();
    cd::ResetDesignerFramework();
    fs::remove(Services->ExeFolder + "/" + DesignAssemblyName);
    if (c.script) {
      fs::create_symlink(VCLDESIGN_STANDIN, Services->ExeFolder + "/" + DesignAssemblyName);
      // The script must be set between loading and starting. Start() sees the assembly already
      // loaded and skips its own Preload(), whose Reset() would drop the script.
      c.script(*Preload());
    }
    Start();
    // This must stop the test on failure, because front() on an empty log is undefined.
    ASSERT_FALSE(vcl::Application->ExceptionLog.empty());
    // rfind with position 0 is a starts-with test, so the shown text may go on with details after
    // the expected message.
    EXPECT_EQ(vcl::Application->ExceptionLog.front().rfind(c.message, 0), 0u) << vcl::Application->ExceptionLog.front();
    EXPECT_EQ(cd::Designers()->GetCount() == 1, c.listed);
    if (c.opens) {
      // The form is closed at once, so no open form is carried into the unload below.
      EXPECT_NO_THROW(cd::FormEditor().Close(Open("Form1.nfm")));
    } else {
      EXPECT_THROW(Open("Form1.nfm"), rtl::Exception);
    }
    // A stub whose managed designer was never made raises instead of crashing.
    if (c.stubBroken) {
      EXPECT_THROW(Designer()->GetRootCount(), rtl::Exception);
    }
    // Unloading belongs inside the loop: the next case must find nothing loaded, or its result
    // would depend on the case before it.
    EXPECT_NO_THROW(UnloadAll());
    EXPECT_EQ(cd::Designers()->GetCount(), 0);
    EXPECT_TRUE(host::OTAExtensions().empty()) << "unload removes the help handler it registered";
    EXPECT_TRUE(com::LoadedAssemblies().empty());
  }
}

using TMaps = TBridgeTest;

// Every lookup must lead to one stub, so pointers are compared and not names. A lookup that
// wrapped the managed root anew would return an equal-looking object and break the host's identity
// checks.
TEST_F(TMaps, ManagedRootsComeBackAsTheSameHostStub) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  cd::IRoot* root = form.Root.get();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(RootMap()->Count(), 1u);
  EXPECT_EQ(RootMap()->FindByName("FORM1"), root) << "names compare without regard to case";
  EXPECT_EQ(Designer()->FindRoot("form1").get(), root);
  EXPECT_EQ(Designer()->GetRoot(0).get(), root);
  EXPECT_EQ(Designer()->GetActiveRoot().get(), root);
  EXPECT_EQ(Designer()->OpenRoot("Form1").get(), root);
  // An unknown name gives null and raises nothing.
  EXPECT_EQ(Designer()->FindRoot("NoSuchForm"), nullptr);
  std::vector<cd::IRoot*> seen;
  root->EnumRoots([&](cd::IRoot* r) { seen.push_back(r); });
  EXPECT_EQ(seen, std::vector<cd::IRoot*>{root});
  // The designer of the form is the same object, reached through the map.
  com::IPtr<cd::IDesigner> designer = root->GetDesigner();
  ASSERT_NE(designer, nullptr);
  EXPECT_EQ(cd::FormEditor().FindByDesigner(designer.get()), &form);
  com::IPtr<cd::IRootEx> ex;
  ASSERT_TRUE(com::Supports(root, ex));
  // A class with several interface bases has a different address for each, so the pointer is cast
  // to one interface type before the comparison.
  EXPECT_EQ(static_cast<cd::IComponentDesigner*>(ex->GetComponentDesigner().get()), Designer().get());
  EXPECT_EQ(DesignerMap()->Count(), 1u);
}

// The root map treats "form1" and "Form1" as one key. The second open therefore collides with the
// first entry: the count stays 1 and the entry keeps the first stub, although the host holds two
// different root objects.
TEST_F(TMaps, OfTwoRootsReportingOneNameTheFirstKeepsTheEntry) {
  Start();
  cd::TOpenForm& first = Open("Form1.nfm");
  // This has to come before the second Open, since it applies to the next root the assembly
  // creates.
  Control()->ForceNextRootName("form1");  // Form2 reports the first form's name
  cd::TOpenForm& second = Open("Form2.nfm");
  EXPECT_EQ(RootMap()->Count(), 1u);
  EXPECT_EQ(RootMap()->FindByName("Form1"), first.Root.get());
  // Identity goes by name: the second form's root maps to the first stub.
  EXPECT_EQ(Designer()->GetRoot(1).get(), first.Root.get());
  EXPECT_NE(second.Root.get(), first.Root.get());
  // Closing the second removes the shared entry, as the name is all the map knows.
  cd::FormEditor().Close(second);
  EXPECT_EQ(RootMap()->Count(), 0u);
  EXPECT_EQ(RootMap()->FindByName("Form1"), nullptr);
}

TEST_F(TMaps, ClosingAFormRemovesItsEntriesEverywhere) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  Open("Form2.nfm");
  // Clearing the log after both opens lets the exact comparison below cover the close alone,
  // including the order of its three entries.
  cd::Log().clear();
  cd::FormEditor().Close(form);
  EXPECT_EQ(RootMap()->Count(), 1u);
  EXPECT_EQ(RootMap()->FindByName("Form1"), nullptr);
  ASSERT_EQ(cd::FormEditor().Forms().size(), 1u);
  EXPECT_EQ(Control()->Roots(), std::vector<std::string>{"Form2"});
  EXPECT_EQ(cd::Log(), (std::vector<std::string>{"Close Form1.nfm", "DesignerClosed Form1 False",
                                                 "Designers.RootDestroyed"}));
}

using TProperties = TBridgeTest;

TEST_F(TProperties, AChangeThroughTheHostReachesTheAssembly) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  form.Root->Select("Button1");
  ASSERT_NE(form.Selection, nullptr) << "the assembly reports the selection";
  auto props = SelectionProperties(form);
  ASSERT_TRUE(props.count("Caption"));
  EXPECT_EQ(props["Caption"]->GetValue(), "OK");
  EXPECT_EQ(props["Caption"]->GetTypeName(), "String");
  EXPECT_EQ(props["Default"]->GetValues(), (std::vector<std::string>{"False", "True"}));
  // The count is taken just before the edit, so the check asks for one notification from this
  // change, whatever the opening and selecting caused.
  int modified = form.ModifiedCount;
  props["Caption"]->SetValue("Go ahead");
  EXPECT_EQ(Control()->PropertyValue("Form1", "Button1", "Caption"), "Go ahead");
  EXPECT_EQ(form.ModifiedCount, modified + 1);
  EXPECT_TRUE(Logged("ItemsModified Form1"));
  // A value the assembly refuses comes back as the host's exception.
  EXPECT_THROW(props["Name"]->SetValue("not a name"), com::EOleException);
}

// The opposite direction: EditProperty changes the value inside the assembly, and the host has to
// learn of it by notification, again counted once.
TEST_F(TProperties, AChangeMadeByTheAssemblyReachesTheHost) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  form.Root->Select("Label1");
  int modified = form.ModifiedCount;
  ASSERT_TRUE(Control()->EditProperty("Form1", "Label1", "Caption", "Customer"));
  EXPECT_EQ(form.ModifiedCount, modified + 1);
  // The properties are fetched again after the edit, so the values checked are those delivered
  // after the change.
  auto props = SelectionProperties(form);
  EXPECT_EQ(props["Caption"]->GetValue(), "Customer");
  EXPECT_EQ(props["Width"]->GetValue(), "50") << "the label sized itself to its caption";
  // The form file the host reads back holds the change too.
  com::IPtr<cd::IRootStream> stream = form.Root->GetFileStream();
  EXPECT_NE(com::ReadRemaining(stream.get()).find("Caption = 'Customer'"), std::string::npos);
}

TEST_F(TProperties, DeliveriesNeedTheBridgesOwnSelectionsAndACallback) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  form.Root->Select("Edit1");
  Control()->ClearCalls();
  int delivered = 0;
  auto count = [&](host::IProperty*) { ++delivered; };
  // A null selection and a foreign object, here the host's designer list, are both turned away in
  // the bridge. The empty call record proves that neither reached the assembly.
  Designer()->GetSelectionProperties(static_cast<IInterface*>(nullptr), form.Root.get(), count);
  Designer()->GetSelectionProperties(cd::Designers(), form.Root.get(), count);
  EXPECT_EQ(delivered, 0);
  EXPECT_TRUE(CallsOf("IInteropComponentDesigner.GetSelectionProperties").empty());
  Designer()->GetProperties(cd::TGetPropProc());  // no callback: nothing delivered, nothing breaks
  // The counter is still 0 at this point, so all 4 deliveries come from this call, which takes no
  // selection argument and works on the selected Edit1.
  Designer()->GetProperties(count);
  EXPECT_EQ(delivered, 4) << "Name, Left, Top, Text of Edit1";
}

using TEnumerations = TBridgeTest;

TEST_F(TEnumerations, NamesArriveOncePerCallbackAndNestingKeepsTheOuterOne) {
  Start();
  Open("Form1.nfm");
  Open("Form2.nfm");
  std::vector<std::string> outer, inner;
  // The inner enumeration runs inside the outer callback, through the same stub. It yields two
  // names and runs once per outer name, giving 2 x 2 = 4 entries. If it did not restore the outer
  // callback when done, "Form2" would never reach the outer list.
  Designer()->EnumNames([&](const std::string& s) {
    outer.push_back(s);
    Designer()->EnumNamesFor("TButton", [&](const std::string& n) { inner.push_back(n); });
  });
  EXPECT_EQ(outer, (std::vector<std::string>{"Form1", "Form2"}));
  EXPECT_EQ(inner, (std::vector<std::string>{"Form1.Button1", "Button1", "Form1.Button1", "Button1"}));
  // A callback after the enumeration ended is ignored.
  com::IPtr<IInteropGetStr> late;
  // The stub itself is the sink the assembly delivers names to, so calling GetStr on it directly
  // imitates a delivery that arrives too late. It is answered with S_OK and the name is dropped.
  ASSERT_TRUE(com::Supports(Designer(), late));
  com::WideString name("Late");
  EXPECT_EQ(late->GetStr(name.c_bstr()), com::S_OK);
  EXPECT_EQ(outer.size(), 2u);

  std::vector<std::string> components;
  cd::FormEditor().Forms().front()->Root->EnumComponentNames([&](const std::string& s) { components.push_back(s); });
  EXPECT_EQ(components, (std::vector<std::string>{"Button1", "Label1", "Panel1", "Edit1"}));
}

TEST_F(TEnumerations, ACallbackIsClearedWhenTheAssemblyFails) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  // With this script the enumeration ends in an exception, so the callback has to be cleared on
  // that path as well as on the normal return.
  Control()->FailOn("IInteropRoot.Method16", com::E_FAIL);
  EXPECT_THROW(form.Root->EnumComponentNames([](const std::string&) {}), com::EOleException);
  com::IPtr<IInteropGetStr> cb;
  ASSERT_TRUE(com::Supports(form.Root, cb));
  com::WideString s("x");
  EXPECT_EQ(cb->GetStr(s.c_bstr()), com::S_OK) << "no callback is left set";
}

}  // namespace formbridge::test
