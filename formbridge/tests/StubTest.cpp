/*
 * Drives the bridge's stubs through the host's interfaces and checks what arrives on the
 * assembly's side, and in some tests the other way round. A test calls Start() first, opens forms
 * where it needs them, acts, and then compares the calls the assembly recorded, the property
 * values it holds, or the host's own log and counters. Where a test compares recorded calls after
 * setup work, it clears the record just before the step of interest. The root map, the form editor
 * factory and the environment options are shared state, so a test that replaces the factory has to
 * put the real one back.
 */
#include "formbridge/tests/BridgeTestSupport.h"
#include "formbridge/DesignEnvironmentStub.h"
#include "formbridge/DesignerStub.h"
#include "formbridge/ComponentPaletteBridge.h"
#include "formbridge/OTAFormEditorWrapper.h"
#include "formbridge/RootStub.h"
#include "platform/com/AxCtrls.h"
#include "platform/host/DesignerHost.h"

namespace formbridge::test {

namespace {

// A palette item of the host that stands for a managed one.
class TTestPaletteItem : public com::TInterfaced<IDotNetPaletteItem> {
public:
  explicit TTestPaletteItem(IInteropComponentPaletteItem* item) : FItem(item) {}
  IInteropComponentPaletteItem* GetManagedItem() override { return FItem.get(); }
  void SetManagedItem(IInteropComponentPaletteItem* item) override { FItem = item; }

private:
  com::IPtr<IInteropComponentPaletteItem> FItem;
};

// Hands a fixed text to the code that asks a creator for its form file.
class TTestFile : public com::TInterfaced<host::IOTAFile> {
public:
  explicit TTestFile(std::string text) : FText(std::move(text)) {}
  std::string GetSource() override { return FText; }
  rtl::TDateTime GetAge() override { return -1; }

private:
  std::string FText;
};

// A creator that supplies its form as text. The test depends on the names in it: the root must
// come back as Form3 and hold Edit1, which shows that the text was really read.
class TTestFormCreator : public com::TInterfaced<cd::IFormSourceCreator> {
public:
  bool GetMainForm() override { return true; }
  std::string GetFormName() override { return "Form3"; }
  std::string GetAncestorName() override { return "TForm"; }
  com::IPtr<host::IOTAFile> NewFormFile() override {
    return com::IPtr<host::IOTAFile>(new TTestFile("object Form3: TForm3\r\n  object Edit1: TEdit\r\n  end\r\nend\r\n"));
  }
};

// A plain global that outlives a test, so the test using it sets it to zero before it starts.
int FormEditorsMade = 0;
// Returns the managed object itself in place of a wrapper, so the number of calls is the only
// thing that differs from one request to the next.
com::IPtr<IInterface> CountingFormEditor(IInterface* managed, IInterface*) {
  ++FormEditorsMade;
  return com::IPtr<IInterface>(managed);
}

}  // namespace

using TRootStubs = TBridgeTest;

TEST_F(TRootStubs, ModuleFileNamesFollowTheModulesFiles) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  com::IPtr<IManagedRoot> managed;
  ASSERT_TRUE(com::Supports(form.Root, managed));
  struct Case {
    std::vector<std::string> files;
    bool isModule;
    std::string unit, form, third;
  };
  // The second file goes to the third string and only a third file fills the form string:
  // {"U.pas", "U.nfm", "U.resx"} gives unit U.pas, form U.resx and third U.nfm. Without a module
  // all three come back empty.
  const Case cases[] = {
      {{"U.pas"}, true, "U.pas", "", ""},
      {{"U.pas", "U.nfm"}, true, "U.pas", "", "U.nfm"},
      {{"U.pas", "U.nfm", "U.resx"}, true, "U.pas", "U.resx", "U.nfm"},
      {{}, false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.size());
    com::IPtr<cd::TFormModule> module(new cd::TFormModule(c.files));
    // The cast picks the IOTAModule side of the module before it becomes a plain IInterface
    // pointer. The row without files passes null instead, to stand for a root that has no module.
    IInterface* hostModule = c.isModule ? static_cast<host::IOTAModule*>(module.get()) : nullptr;
    com::IPtr<cd::IDesigner> stub(new TVCLDotNetRootStub(managed->GetManagedRoot(), nullptr, hostModule));
    // Prefilled with "x" so that a string the stub leaves untouched fails the comparison, even
    // where an empty one is expected.
    std::string unit = "x", formName = "x", third = "x";
    stub->ModuleFileNames(unit, formName, third);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(formName, c.form);
    EXPECT_EQ(third, c.third);
  }
  std::string ext;
  com::IPtr<cd::IDesigner> designer = form.Root->GetDesigner();
  designer->GetDesignerExtensionName(ext);
  EXPECT_EQ(ext, "nfm");
}

TEST_F(TRootStubs, StateCode18IsAnsweredFromTheEnvironmentsOptions) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  com::IPtr<cd::IDesignerState> state;
  ASSERT_TRUE(com::Supports(form.Root, state));
  Control()->ClearCalls();
  for (bool snap : {true, false}) {
    // The option is changed without any notice to the designer, so the answer has to be read at
    // the time of the call. Snap adds 2 to a base of 1, which gives 3 or 1.
    cd::HostDesignEnvironment().Options.SnapToGrid = snap;
    EXPECT_EQ(state->GetDesignerState(18), snap ? 3 : 1);
  }
  EXPECT_TRUE(Control()->Calls().empty()) << "the root is not asked";
  // Other codes go to the root's state interface, which this root lacks.
  EXPECT_EQ(state->GetDesignerState(4), 0);
  EXPECT_EQ(state->GetDesignerFlag(4), 0);
}

TEST_F(TRootStubs, DropsReachTheRootOnlyForDotNetPaletteItems) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  // The accessor yields an interface pointer, and the test needs the class behind it to reach
  // Managed(), the assembly's own palette.
  auto* palette = static_cast<TInteropComponentPaletteManager*>(
      static_cast<IInteropComponentPaletteManager*>(PaletteManager().get()));
  int components = 0;
  // Items without a component class, such as the one for frames, are not counted.
  for (const auto& i : host::ComponentPaletteManager()->AllItems()) components += !i->GetComponentClass().empty();
  ASSERT_EQ(components, 4) << "the assembly put its components on the palette";
  Control()->ClearCalls();
  form.Root->DropPaletteItem(cd::Designers());  // neither a .NET item nor a template
  EXPECT_TRUE(Control()->Calls().empty());

  com::IPtr<IInteropComponentPaletteItem> button;
  com::WideString name("TButton");
  com::OleCheck(palette->Managed()->FindPaletteItem(name.c_bstr(), button.out()));
  ASSERT_NE(button, nullptr);
  // The item wraps the assembly's own button item, so the stub can unwrap it and pass the managed
  // item on. The earlier drop had no such item, and no call was made.
  com::IPtr<IDotNetPaletteItem> item(new TTestPaletteItem(button.get()));
  int modified = form.ModifiedCount;
  form.Root->DropPaletteItemAt(item.get(), 30, 40);
  EXPECT_EQ(CallsOf("IInteropRoot.DropPaletteItemAt"), std::vector<std::string>{"IInteropRoot.DropPaletteItemAt 30 40"});
  // The form already has a Button1, so the dropped one is named Button2. Its Left is the first
  // drop coordinate.
  EXPECT_EQ(Control()->PropertyValue("Form1", "Button2", "Left"), "30");
  EXPECT_EQ(form.ModifiedCount, modified + 1);
}

TEST_F(TRootStubs, TheFormEditorIsMadeOncePerRootAndAgainAfterClose) {
  // The factory is static, so it applies to all roots. It is replaced before Start and restored at
  // the end, or later tests would get the bare managed object as their form editor.
  TVCLDotNetRootStub::SetFormEditorFactory(&CountingFormEditor);
  FormEditorsMade = 0;
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  // Holds its own reference, since the root is asked again after the form has been closed.
  com::IPtr<cd::IRoot> root = form.Root;
  com::IPtr<IInterface> first = root->GetFormEditor();
  EXPECT_EQ(root->GetFormEditor(), first);
  EXPECT_EQ(FormEditorsMade, 1);
  // Closing discards the editor the root had kept, so the next request calls the factory a second
  // time.
  cd::FormEditor().Close(form);
  root->GetFormEditor();
  EXPECT_EQ(FormEditorsMade, 2);
  TVCLDotNetRootStub::SetFormEditorFactory(&NewFormEditorWrapper);
}

TEST_F(TRootStubs, RenamingTheRootRekeysTheMapAndTheFileGoesThroughTheDesigner) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  cd::IRoot* root = form.Root.get();
  // The root's own name is part of the property path, and the new value changes the key under
  // which the map finds it. The old key must find nothing afterwards.
  form.Root->SetProperty("Form1.Name", "Orders");
  EXPECT_EQ(RootMap()->FindByName("Orders"), root);
  EXPECT_EQ(RootMap()->FindByName("Form1"), nullptr);
  // The lower-case spelling shows that the designer's lookup ignores case.
  EXPECT_EQ(Designer()->FindRoot("orders").get(), root);
  com::IPtr<cd::IRootFile> file = Designer()->GetFile(form.FileName);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetFileName(), form.FileName);
  EXPECT_TRUE(file->GetModified());
  // Only the instance name changes in the written text; the class stays TForm1.
  EXPECT_NE(com::ReadRemaining(file->GetStream().get()).find("object Orders: TForm1"), std::string::npos);
  EXPECT_EQ(Designer()->GetFile("/no/such.nfm"), nullptr);
}

using TDesignerStubs = TBridgeTest;

TEST_F(TDesignerStubs, RootsFromCreatorsAndNewRootsAreMappedStubs) {
  Start();
  com::IPtr<cd::TFormModule> module(new cd::TFormModule({ProjectDir + "/Unit3.pas"}));
  IInterface* m = static_cast<cd::IDesignerModule*>(module.get());
  // The object passed as creator is no form source creator, so the assembly receives nil and makes
  // a root without source text.
  com::IPtr<cd::IRoot> plain = Designer()->CreateRootFromCreator(m, "Plain", cd::Designers());
  EXPECT_EQ(CallsOf("IInteropComponentDesigner.CreateRootFromCreator"),
            std::vector<std::string>{"IInteropComponentDesigner.CreateRootFromCreator Plain nil"});
  com::IPtr<cd::IFormSourceCreator> creator(new TTestFormCreator);
  com::IPtr<cd::IRoot> fromText = Designer()->CreateRootFromCreator(m, "Form3", creator.get());
  ASSERT_NE(fromText, nullptr);
  EXPECT_EQ(fromText->GetRootName(), "Form3");
  EXPECT_EQ(fromText->GetComponentText("Edit1"), "Edit1: TEdit");
  com::IPtr<cd::IRoot> fresh = Designer()->CreateNewRoot(m, "Form4", false, "TForm4", "Unit4.nfm", "");
  EXPECT_EQ(Designer()->GetRootCount(), 3);
  for (cd::IRoot* r : {plain.get(), fromText.get(), fresh.get()}) EXPECT_EQ(RootMap()->FindByName(r->GetRootName()), r);
  // Roots are indexed from zero in the order they were made, so the third is at 2. An index past
  // the end raises instead of returning null.
  EXPECT_EQ(Designer()->GetRoot(2), fresh);
  EXPECT_THROW(Designer()->GetRoot(7), com::EOleSysError);
  // The strings of a form stream, lent to the assembly.
  rtl::TStringStream text("object F: TF\r\n  object B: TButton\r\n  end\r\nend\r\n");
  rtl::TStringList names;
  Designer()->GetStreamStrings(text, names);
  // One entry for each object in the stream, the nested one included.
  EXPECT_EQ(names.Count(), 2);
  EXPECT_EQ(names[1], "B: TButton");
}

TEST_F(TDesignerStubs, EditCommandsAndOptionsGoToTheAssembly) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  EXPECT_FALSE(Designer()->GetEditState().Contains(cd::esCanDelete));
  // Delete is offered only once something is selected, which is why the state is read before and
  // after.
  form.Root->Select("Button1");
  cd::TEditStates state = Designer()->GetEditState();
  EXPECT_TRUE(state.Contains(cd::esCanCopy) && state.Contains(cd::esCanDelete) && state.Contains(cd::esCanSelectAll));
  EXPECT_TRUE(Designer()->EditAction(5));  // delete the selection
  // An empty name means the component no longer exists in the assembly.
  EXPECT_EQ(Control()->PropertyValue("Form1", "Button1", "Name"), "");
  EXPECT_TRUE(Logged("ItemDeleted Form1 Button1"));
  // An options change is sent again, in its order.
  Control()->ClearCalls();
  cd::DesignerEnvironmentOptions().ShowComponentCaptions = true;
  cd::DesignerEnvironmentOptions().Modified();
  // The filter matches by prefix, so "Method3" picks up both Method35 and Method33, and the
  // comparison fixes their order as well.
  EXPECT_EQ(CallsOf("IInteropComponentDesigner.Method3"),
            (std::vector<std::string>{"IInteropComponentDesigner.Method35 True", "IInteropComponentDesigner.Method33 True"}));
}

TEST_F(TDesignerStubs, FailuresCrossTheBoundaryBothWays) {
  Start();
  cd::TOpenForm& form = Open("Form1.nfm");
  // A failing result of the assembly raises with the assembly's message.
  Control()->FailOn("GetRootName", com::E_FAIL);
  // Caught by hand and not with EXPECT_THROW, because both the error code and the message are
  // checked.
  try {
    form.Root->GetRootName();
    ADD_FAILURE() << "no exception";
  } catch (const com::EOleException& e) {
    EXPECT_EQ(e.ErrorCode, com::E_FAIL);
    EXPECT_EQ(e.Message, "The design assembly failed in IInteropRoot.GetRootName");
  }
  // An exception in what the bridge answers becomes a failing result, the
  // out-string cleared.
  com::IPtr<IInteropDesignEnvironment> env(new TDesignEnvironmentStub(nullptr));
  // Starts out non-null so that the check can tell a cleared string from one never touched.
  com::BSTR out = com::StringToOleStr("stale");
  EXPECT_TRUE(com::Failed(env->Method6(&out)));
  EXPECT_EQ(out, nullptr);
  // A module that reported itself gone answers empty values, and "destroying".
  com::IPtr<TInteropDesignerModule> module(new TInteropDesignerModule(form.Module.get()));
  module->Destroyed();
  // Both start with the opposite of the expected answer, so a method that returns S_OK without
  // writing its result fails the test.
  VARIANT_BOOL destroying = com::VARIANT_FALSE, readOnly = com::VARIANT_TRUE;
  EXPECT_EQ(module->Method24(&destroying), com::S_OK);
  EXPECT_EQ(module->Method6(&readOnly), com::S_OK);
  EXPECT_TRUE(destroying);
  EXPECT_FALSE(readOnly);
}

TEST_F(TDesignerStubs, TopLevelObjectsKeepOneProxyPerObject) {
  Start();
  Open("Form1.nfm");
  Open("Form2.nfm");
  auto handlers = cd::TopLevelsHandlers();
  ASSERT_EQ(handlers.size(), 1u);
  cd::ITopLevelsHandler* h = handlers[0].get();
  vcl::TComponent* first = h->GetTopLevel(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(h->GetTopLevel(0), first) << "the same object keeps its proxy";
  EXPECT_EQ(h->GetTopLevelCaption(first), "Form1");
  EXPECT_EQ(h->GetTopLevelCaption(h->GetTopLevel(1)), "Form2");
  EXPECT_EQ(h->GetTopLevel(5), nullptr);
  // A component the handler never gave out is answered as not visible and with an empty caption,
  // without an error.
  vcl::TComponent other(nullptr);
  EXPECT_FALSE(h->IsTopLevelVisible(&other));
  EXPECT_EQ(h->GetTopLevelCaption(&other), "");
}

}  // namespace formbridge::test
