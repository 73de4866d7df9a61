// The bridge's callback stubs, palette bridge and form-editor facade against
// the stand-in design assembly, loaded from the packages folder as the host
// loads it.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include "formbridge/ComponentPaletteBridge.h"
#include "formbridge/DesignEnvironmentStub.h"
#include "formbridge/OTAFormEditorWrapper.h"
#include "platform/com/AxCtrls.h"
#include "platform/com/ComServ.h"
#include "platform/host/DesignerHost.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/OTAValueBuffer.h"
#include "stand-ins/vcldesign/VclDesignControl.h"
#include "testsupport/TestHost.h"

using namespace formbridge;
using com::IPtr;
using com::WideString;

namespace {

// One folder serves twice: SetUp gives it to the host as ExeFolder and to LoadAssembly as the
// search path, so the bridge and the test reach the same library file.
const std::string kPackages = std::string(SUITE_BINARY_DIR) + "/packages";
// Button1 stores four properties here, and with Name the property test counts five, so a line
// added to this text changes that count. The clipboard test also relies on the name Button1 and
// the caption OK.
const char* const kForm =
    "object Form1: TForm1\r\n  Caption = 'Hello'\r\n  object Button1: TButton\r\n    Left = 8\r\n"
    "    Caption = 'OK'\r\n    Enabled = True\r\n    Align = alNone\r\n  end\r\nend\r\n";

class StandInAssemblyTest : public testsupport::THostTest {
protected:
  // The order matters: the host's folder is set before the assembly is loaded, the control is
  // found before the designer is created, and the environment is handed over last, before a test
  // opens a root.
  void SetUp() override {
    THostTest::SetUp();
    cd::Log().clear();
    Services->ExeFolder = kPackages;
    std::string path = com::LoadAssembly(DesignAssemblyName, {kPackages});
    // RTLD_NOLOAD returns a handle only for a library already in the process, so the test talks to
    // the copy the bridge loaded and never to a second one. The dlclose below gives back just the
    // reference taken here; the earlier load keeps proc valid.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto proc = reinterpret_cast<vcldesign::TVclDesignControlProc>(::dlsym(handle, "VclDesignControl"));
    ::dlclose(handle);
    ASSERT_NE(proc, nullptr);
    Control = proc();
    // Calls recorded before this point are dropped, so a test starts from an empty list.
    Control->ClearCalls();
    ASSERT_TRUE(com::Supports(com::CreateComObject(CLASS_TInteropComponentDesigner), Designer));
    HostEnv = new cd::THostDesignEnvironment;
    // The stub is held here by a temporary that ends with the statement, so it lives on only
    // through the reference the designer takes. HostEnv keeps the environment behind it alive for
    // the length of the test.
    ASSERT_EQ(Designer->SetEnvironment(IPtr<TDesignEnvironmentStub>(new TDesignEnvironmentStub(HostEnv.get())).get()),
              com::S_OK);
  }
  // Roots are closed while the designer that made them still exists, and only then is the designer
  // released. The clipboard is shared by the whole process, so text left by the copy test would
  // otherwise be there for the next one.
  void TearDown() override {
    for (auto& r : Roots) r->Method1();  // closes them
    Roots.clear();
    Designer = nullptr;
    vcl::Clipboard().Clear();
    THostTest::TearDown();
  }
  // The adapter reads from a local string stream, so the form must be fully read before this
  // returns. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  IPtr<IInteropRoot> OpenRoot(const std::string& name, const std::string& text) {
    rtl::TStringStream s(text);
    IPtr<IStream> stream(new com::TStreamAdapter(&s));
    IPtr<cd::TFormModule> module(new cd::TFormModule({"/p/" + name + ".pas", "/p/" + name + ".nfm"}));
    IPtr<TInteropDesignerModule> m = TInteropDesignerModule::Create(IPtr<cd::IDesignerModule>(module.get()));
    IPtr<IInteropRoot> root;
    EXPECT_EQ(Designer->CreateRootFromStream(m.get(), WideString(name).c_bstr(), WideString("/p/" + name + ".nfm").c_bstr(),
                                             stream.get(), root.out()),
              com::S_OK);
    Roots.push_back(root);
    return root;
  }
  // Asks the root for its managed editor and puts the host-side facade around it, so what the
  // tests call on the result goes through the wrapper. Each call builds a new wrapper.
  IPtr<TOTAFormEditorWrapper> EditorOf(IInteropRoot* root) {
    IPtr<IInterface> managed;
    EXPECT_EQ(root->GetFormEditor(managed.out()), com::S_OK);
    return IPtr<TOTAFormEditorWrapper>(
        new TOTAFormEditorWrapper(com::QueryIntf<mtlb::IOTAFormEditor>(managed), nullptr));
  }
  // Lists the root's direct components in index order as "Name:Type", for example
  // "Button1:TButton". The name is read through a value buffer laid out for tkString, and the same
  // kind must be used to turn it back into text.
  std::vector<std::string> Components(TOTAFormEditorWrapper& editor) {
    std::vector<std::string> names;
    IPtr<host::IOTAComponent> root = editor.GetRootComponent();
    for (int i = 0; i < root->GetComponentCount(); ++i) {
      host::TOTAValueBuffer b;
      root->GetComponent(i)->GetPropValueByName("Name", b.For(rtl::tkString));
      names.push_back(b.Text(rtl::tkString) + ":" + root->GetComponent(i)->GetComponentType());
    }
    return names;
  }

  vcldesign::TVclDesignControl* Control = nullptr;
  IPtr<IInteropComponentDesigner> Designer;
  IPtr<cd::THostDesignEnvironment> HostEnv;
  // Holds the roots made by OpenRoot, so that TearDown can close them even when a test stops at a
  // failed ASSERT.
  std::vector<IPtr<IInteropRoot>> Roots;
};

TEST_F(StandInAssemblyTest, TheAssemblysComponentsComeOntoThePaletteAndDropOntoAForm) {
  IPtr<TInteropComponentPaletteManager> manager = TInteropComponentPaletteManager::Create();
  SetActivePaletteBridge(manager.get());
  host::TComponentPaletteManager* palette = host::ComponentPaletteManager();
  std::vector<std::string> items;
  // Name and class are joined with a blank, so an item without a class ends in one: that is why
  // the last expected entry is "Frames " and not "Frames".
  for (const auto& i : palette->AllItems()) items.push_back(i->GetName() + " " + i->GetComponentClass());
  // The assembly registers its components as it gets the bridge, before the frames item.
  EXPECT_EQ(items, (std::vector<std::string>{"TButton Varnel.Vcl.StdCtrls.TButton", "TLabel Varnel.Vcl.StdCtrls.TLabel",
                                             "TEdit Varnel.Vcl.StdCtrls.TEdit", "TPanel Varnel.Vcl.ExtCtrls.TPanel",
                                             "Frames "}));

  IPtr<IInteropRoot> root = OpenRoot("Form1", kForm);
  IPtr<TOTAFormEditorWrapper> editor = EditorOf(root.get());
  // The pointer outlives the temporary that FindItem returns, so it counts on the palette still
  // holding the item. It must not be used after the palette is emptied below.
  auto* edit = dynamic_cast<TDotNetComponentPalettePageItem*>(palette->FindItem("TEdit").get());
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(root->DropPaletteItemAt(edit->GetManagedItem(), 40, 50), com::S_OK);
  EXPECT_EQ(Components(*editor), (std::vector<std::string>{"Button1:TButton", "Edit1:TEdit"}));
  // The drop was made at 40, 50, and the first number arrives as the new component's Left.
  EXPECT_EQ(Control->PropertyValue("Form1", "Edit1", "Left"), "40");
  // The assembly told the host of the change through the environment and the module.
  EXPECT_NE(std::find(cd::Log().begin(), cd::Log().end(), "Module.Modified"), cd::Log().end());

  // The items have to leave the palette with the main form. The active bridge is reset afterwards
  // because manager is a local of this test.
  host::RaiseMainFormDestroyed();
  EXPECT_FALSE(palette->FindItem("TEdit"));
  SetActivePaletteBridge(nullptr);
}

TEST_F(StandInAssemblyTest, PropertiesReadAndWriteByNameAndIndexThroughTheFacade) {
  IPtr<IInteropRoot> root = OpenRoot("Form1", kForm);
  IPtr<TOTAFormEditorWrapper> editor = EditorOf(root.get());
  IPtr<host::IOTAComponent> button = editor->FindComponent("Button1");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->GetComponentType(), "TButton");
  std::map<std::string, int> index;
  for (int i = 0; i < button->GetPropCount(); ++i) index[button->GetPropName(i)] = i;
  // The map is keyed by name, so a size of five also shows that no two indexes gave the same name.
  ASSERT_EQ(index.size(), 5u);  // Name and the four stored ones

  // Value is the text read before the write, Written goes into the buffer, and Stored is what the
  // assembly then holds. They differ in form for Enabled, which is written as ordinal 0 and stored
  // as "False".
  struct {
    std::string Prop;
    rtl::TTypeKind Kind;
    std::string Value, Written, Stored;
  } cases[] = {
      {"Name", rtl::tkString, "Button1", "OKButton", "OKButton"},
      {"Caption", rtl::tkWString, "OK", "Cancel \xE2\x9C\x93", "Cancel \xE2\x9C\x93"},
      {"Left", rtl::tkInteger, "8", "30", "30"},
      {"Enabled", rtl::tkEnumeration, "1", "0", "False"},
      {"Align", rtl::tkLString, "alNone", "alClient", "alClient"},
  };
  // The Name row must stay first: it renames Button1 to OKButton, and the check at the end of each
  // pass looks the component up under the new name. The button interface obtained earlier keeps
  // working across the rename.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prop);
    std::string comp = c.Prop == "Name" ? "Button1" : "OKButton";
    int i = index.at(c.Prop);
    EXPECT_EQ(button->GetPropType(i), c.Kind);
    EXPECT_EQ(button->GetPropTypeByName(c.Prop), c.Kind);
    host::TOTAValueBuffer byName, byIndex, in;
    ASSERT_TRUE(button->GetPropValueByName(c.Prop, byName.For(c.Kind)));
    ASSERT_TRUE(button->GetPropValue(i, byIndex.For(c.Kind)));
    EXPECT_EQ(byName.Text(c.Kind), c.Value);
    EXPECT_EQ(byIndex.Text(c.Kind), c.Value);
    ASSERT_TRUE(in.SetText(c.Kind, c.Written));
    // By index for the odd cases, by name for the others.
    ASSERT_TRUE((&c - cases) % 2 ? button->SetProp(i, in.For(c.Kind)) : button->SetPropByName(c.Prop, in.For(c.Kind)));
    EXPECT_EQ(Control->PropertyValue("Form1", "OKButton", c.Prop), c.Stored);
  }
  // The rename reached the host's module, as the assembly tells it.
  EXPECT_NE(std::find(cd::Log().begin(), cd::Log().end(), "Module.ComponentRenamed OKButton"), cd::Log().end());
  // A property the host has no layout for is refused without a call.
  Control->ClearCalls();
  int32_t n = 1;
  EXPECT_FALSE(button->SetPropByName("Missing", &n));
  EXPECT_EQ(Control->Calls(), (std::vector<std::string>{"IOTAComponent.GetPropTypeByName OKButton.Missing"}));
}

TEST_F(StandInAssemblyTest, CopyPutsOrvaneComponentDataOnTheClipboardAndPasteAddsACopyToAnotherForm) {
  IPtr<IInteropRoot> first = OpenRoot("Form1", kForm);
  IPtr<IInteropRoot> second = OpenRoot("Form2", "object Form2: TForm2\r\nend\r\n");
  IPtr<TOTAFormEditorWrapper> editor1 = EditorOf(first.get());
  IPtr<TOTAFormEditorWrapper> editor2 = EditorOf(second.get());
  IPtr<IInteropEditHandler> edit;
  ASSERT_TRUE(com::Supports(Designer, edit));

  // Edit actions take no root as an argument, so the active form and its selection decide what is
  // copied. Action 3 copies and action 4 pastes.
  first->Method30();  // Form1 is active
  ASSERT_TRUE(editor1->FindComponent("Button1")->Select(false));
  VARIANT_BOOL done = com::VARIANT_FALSE;
  ASSERT_EQ(edit->EditAction(3, &done), com::S_OK);
  EXPECT_TRUE(done);
  // Registering a name that is already known gives back the same format number, so the test finds
  // the assembly's data by name alone.
  vcl::TClipFormat format = vcl::RegisterClipboardFormat("Orvane Component");
  EXPECT_EQ(vcl::Clipboard().GetWideText(format), "TButton");

  // Form2 has to become active before the state is read and the paste is made, or both would
  // concern Form1.
  second->Method30();
  uint16_t state = 0;
  edit->GetEditState(&state);
  EXPECT_TRUE(state & (1 << 4));  // paste is offered
  ASSERT_EQ(edit->EditAction(4, &done), com::S_OK);
  EXPECT_TRUE(done);
  // Form2 has no Button1 yet, so the copy keeps its name.
  EXPECT_EQ(Components(*editor2), (std::vector<std::string>{"Button1:TButton"}));
  EXPECT_EQ(Control->PropertyValue("Form2", "Button1", "Caption"), "OK");
  EXPECT_EQ(Components(*editor1), (std::vector<std::string>{"Button1:TButton"}));  // the original stays
}

}  // namespace
