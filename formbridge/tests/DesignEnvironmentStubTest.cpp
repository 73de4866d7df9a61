/*
 * Checks the objects the bridge hands to the assembly: the design environment, the designer
 * module, event infos, the help handler and the wrapper for native controls. Each is constructed
 * directly over host objects and called as the assembly would call it, through numbered interface
 * positions, with small managed fakes as arguments. Effects are read from the host's shared log,
 * from host lists or from the fakes. Several of those places are global to the host, so tests
 * clear them before use or put them back at the end.
 */
#include <gtest/gtest.h>
#include "formbridge/ComponentPaletteBridge.h"
#include "formbridge/DesignEnvironmentStub.h"
#include "formbridge/InteropHelpHandler.h"
#include "formbridge/NativeControlWrapper.h"
#include "platform/com/AxCtrls.h"
#include "platform/com/HandleTable.h"
#include "platform/host/DesignerHost.h"
#include "platform/host/HelpSystem.h"
#include "platform/vcl/Menus.h"
#include "testsupport/TestHost.h"

using namespace formbridge;
using com::IPtr;
using com::WideString;
namespace cd = host::ComponentDesigner;

namespace {

template <class... I>
using TManaged = com::TAutoIntfObject<I...>;

// A sink for enumerated names that keeps them in the order of arrival.
class TNames : public TManaged<IInteropGetStr> {
public:
  std::vector<std::string> Got;
  HRESULT GetStr(BSTR s) override {
    Got.push_back(com::OleStrToString(s));
    return com::S_OK;
  }
};

// A managed event description with fixed answers. The one-line bodies here and below use the comma
// operator: the result is stored first, then S_OK is returned.
class TEventInfo : public TManaged<IInteropEventInfo> {
public:
  HRESULT Method1(int32_t* v) override { return *v = 2, com::S_OK; }
  HRESULT Method2(int32_t* v) override { return *v = 0, com::S_OK; }
  // Builds the index into the name, so a test can see that the stub passes the index on unshifted.
  HRESULT Method3(int32_t i, BSTR* v) override { return com::SetOutString(v, "Sender" + std::to_string(i)), com::S_OK; }
  HRESULT Method4(int32_t, BSTR* v) override { return com::SetOutString(v, "TObject"), com::S_OK; }
  // Has eleven bits set, more than the stub keeps, so the cut to six can be observed.
  HRESULT Method5(int32_t, int32_t* v) override { return *v = 0x7FF, com::S_OK; }
  HRESULT Method6(BSTR* v) override { return com::SetOutString(v, ""), com::S_OK; }
};

// Two entries, "a" and "b", which the host's log later counts as "2 lines".
class TStrings : public TManaged<IInteropStrings> {
public:
  HRESULT GetCount(int32_t* n) override { return *n = 2, com::S_OK; }
  HRESULT GetString(int32_t i, BSTR* s) override { return com::SetOutString(s, i ? "b" : "a"), com::S_OK; }
};

class TDesignObject : public TManaged<IInteropDesignObject> {
public:
  // Equality is identity: an object equals itself and nothing else.
  HRESULT Equals(IInteropDesignObject* o, VARIANT_BOOL* r) override { return *r = com::ToVariantBool(o == this), com::S_OK; }
  HRESULT GetClass(IInteropClass** c) override { return *c = nullptr, com::S_OK; }
  HRESULT Method3(BSTR* v) override { return com::SetOutString(v, "Button1"), com::S_OK; }
  HRESULT Method4(int32_t* v) override { return *v = 0, com::S_OK; }
  HRESULT Method5(BSTR* v) override { return com::SetOutString(v, "Form1.Button1"), com::S_OK; }
  HRESULT Method6(VARIANT_BOOL* v) override { return *v = com::VARIANT_TRUE, com::S_OK; }
  HRESULT Method7(BSTR* v) override { return com::SetOutString(v, "Button1"), com::S_OK; }
};

// Accepts when it receives both an object and a property, which makes a missing one show up as a
// refusal.
class TFilter : public TManaged<IInteropPropertyFilter> {
public:
  HRESULT Filter(IInteropDesignObject* o, IInterface* p, VARIANT_BOOL* r) override {
    *r = com::ToVariantBool(o && p);
    return com::S_OK;
  }
};

// A managed form designer wrapper that writes down what it is told, including its disposal.
class TWrapper : public TManaged<IInteropFormDesignerWrapper, host::IInteropDisposable> {
public:
  // A reference to the test's own list, which must therefore outlive this object.
  std::vector<std::string>& Log;
  explicit TWrapper(std::vector<std::string>& log) : Log(log) {}
  HRESULT Method1(IInteropNativeVCLWinControl* c) override { return Log.push_back(c ? "control" : "nil"), com::S_OK; }
  HRESULT Method2() override { return com::S_OK; }
  HRESULT Method3() override { return Log.push_back("update"), com::S_OK; }
  HRESULT Method4(IInterface*, VARIANT_BOOL* r) override { return *r = com::VARIANT_TRUE, com::S_OK; }
  HRESULT Method5(IInteropNativeVCLWinControl*, VARIANT_BOOL* r) override { return *r = com::VARIANT_TRUE, com::S_OK; }
  HRESULT Method6(IInterface** v) override { return *v = nullptr, com::S_OK; }
  HRESULT Dispose() override { return Log.push_back("disposed"), com::S_OK; }
};

class DesignEnvironmentStubTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    cd::Log().clear();
    // The fixture keeps the host environment besides handing it to the stub, so tests can set what
    // the stub will read.
    Host = new cd::THostDesignEnvironment;
    Env = new TDesignEnvironmentStub(IPtr<cd::IDesignEnvironment>(Host.get()));
  }
  std::vector<std::string> Log() { return cd::Log(); }
  IPtr<cd::THostDesignEnvironment> Host;
  IPtr<TDesignEnvironmentStub> Env;
};

TEST_F(DesignEnvironmentStubTest, EnvironmentPositionsReachTheHostsOperations) {
  Host->ProjectName = "Demo";
  Host->SearchPath = "lib";
  Host->WorkArea = {10, 20, 110, 70};
  Host->OffsetX = 3;
  Host->OffsetY = 4;
  IInteropDesignEnvironment* e = Env.get();
  EXPECT_EQ(e->Method1(), com::S_OK);
  e->Method2(WideString("Keyword").c_bstr(), WideString("help.hlp").c_bstr());
  // 0x1234 has the low byte 0x34, which is 52 in decimal, the mode the log shows.
  e->Method3(0x1234);  // only the low byte goes on
  WideString s;
  // The same string variable takes one result after another, so each call must replace the text
  // left by the call before.
  e->Method6(s.put());
  EXPECT_EQ(s.str(), "Demo");
  e->Method8(com::VARIANT_TRUE, s.put());
  EXPECT_EQ(s.str(), "lib");
  e->Method17(WideString("Loading").c_bstr(), com::VARIANT_TRUE);
  IPtr<TDesignObject> activatable(new TDesignObject);
  e->Method16(7, activatable->AsInterface());
  // The project macro is expanded from the host's ProjectName, which turns "$(Project).dll" into
  // "Demo.dll".
  e->Method21(WideString("$(Project).dll").c_bstr(), s.put());
  EXPECT_EQ(s.str(), "Demo.dll");
  // The exact list also fixes what is not logged: reading the project name and expanding the macro
  // leave no entry.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Env.ResetCompClass", "Env.ShowHelpKeyword Keyword help.hlp",
                                             "Env.SetDesignerMode 52", "Env.GetSearchPath True",
                                             "Env.ShowStatus Loading True", "Env.ActivateObject 7 object"}));

  TInteropRect r{};
  EXPECT_EQ(e->Method14(&r), com::S_OK);
  // The host keeps edges while the interface wants sizes: 110 - 10 = 100 wide and 70 - 20 = 50
  // high.
  EXPECT_EQ((std::vector<int32_t>{r.Left, r.Top, r.Width, r.Height}), (std::vector<int32_t>{10, 20, 100, 50}));
  int32_t x = 0, y = 0;
  e->Method15(&x, &y);
  // Folds both values into one number that shows a swap: 3 and 4 give 34, exchanged they would
  // give 43.
  EXPECT_EQ(x * 10 + y, 34);

  Host->Options = {};
  Host->Options.SnapToGrid = false;
  Host->Options.GridSizeX = 4;
  Host->Options.GridSizeY = 6;
  Host->Options.AutoCreateForms = false;
  TInteropDesignOptions o{};
  e->GetDesignOptions(&o);
  // Booleans cross as integers in the COM manner, -1 for true and 0 for false, with the two grid
  // sizes 4 and 6 in the middle. Options not set above keep their defaults, so a changed default
  // also shows here.
  EXPECT_EQ(std::vector<int32_t>(std::begin(o.Fields), std::end(o.Fields)),
            (std::vector<int32_t>{-1, 0, 0, 4, 6, -1, 0, -1, -1, 0}));
}

TEST_F(DesignEnvironmentStubTest, FormResourcesAreCopiedFromTheStreamsPositionWithTheirStrings) {
  rtl::TStringStream text("skipped|object Form1: TForm1\r\nend\r\n");
  // "skipped|" is eight characters long, so the stream stands at the "o" of "object". The copy
  // must start there and not rewind.
  text.SetPosition(8);
  // The adapter works on the local stream above, which is declared first and so outlives it.
  IPtr<IStream> stream(new com::TStreamAdapter(&text));
  IPtr<TStrings> strings(new TStrings);
  EXPECT_EQ(Env->Method31(WideString("Form1").c_bstr(), WideString("Unit1").c_bstr(), stream.get(), strings.get()),
            com::S_OK);
  EXPECT_EQ(Log().back(), "Env.AddFormResource Form1 Unit1 2 lines");
  ASSERT_EQ(Host->FormResources.size(), 1u);
  EXPECT_EQ(Host->FormResources[0].second, "object Form1: TForm1\r\nend\r\n");
}

TEST_F(DesignEnvironmentStubTest, TheSelectedToolIsHandedOverWhenItIsADotNetItem) {
  class TItem : public TManaged<IInteropComponentPaletteItem> {
  public:
    HRESULT GetBitmapHandle(int32_t, int32_t* h) override { return *h = 0, com::S_OK; }
    HRESULT Method2(IInterface*, VARIANT_BOOL* s) override { return *s = 0, com::S_OK; }
    HRESULT Method3() override { return com::S_OK; }
  };
  IPtr<TItem> managed(new TItem);
  host::TComponentPaletteManager* palette = host::ComponentPaletteManager();
  // Built by hand and not through a registration, so the managed item behind it is known and can
  // be compared by pointer.
  IPtr<TDotNetComponentPalettePageItem> item(
      new TDotNetComponentPalettePageItem("Vcl.Edit", "E", "Vcl.Edit", "Standard", "", 1, palette, managed));
  IPtr<host::IPaletteServices> services;
  ASSERT_TRUE(com::Supports(host::VarnelIDEServices, services));
  IPtr<IInteropComponentPaletteItem> got;
  // With no tool selected the answer is S_OK and a null item, so the caller must test the pointer
  // and not the result code.
  EXPECT_EQ(Env->GetSelectedPaletteItem(got.out()), com::S_OK);
  EXPECT_FALSE(got);
  item->Activate();  // no active form: nothing dropped, the tool stays unselected
  services->SetSelectedTool(static_cast<host::IPaletteItem*>(item.get()));
  EXPECT_EQ(Env->GetSelectedPaletteItem(got.out()), com::S_OK);
  EXPECT_EQ(got.get(), managed.get());
  // The selected tool belongs to the host's services, so it is taken back before the item goes out
  // of scope.
  services->SetSelectedTool(nullptr);
}

TEST_F(DesignEnvironmentStubTest, FiltersJoinTheirCategoryAndFormDesignerWrappersGoByKey) {
  host::PropertyCategoryList()->AddCategory("Layout");
  IPtr<TFilter> filter(new TFilter);
  // A filter joins a category that must already exist. The second call names one that does not; it
  // is passed over, and the list below holds a single filter.
  Env->RegisterPropertyFilter(WideString("Layout").c_bstr(), WideString("DotNetLayout").c_bstr(), filter.get());
  Env->RegisterPropertyFilter(WideString("Missing").c_bstr(), WideString("Other").c_bstr(), filter.get());
  host::TPropertyCategory* layout = host::PropertyCategoryList()->FindCategory("Layout");
  ASSERT_EQ(layout->Filters().size(), 1u);
  EXPECT_EQ(layout->Filters()[0]->Group(), -2);
  EXPECT_EQ(layout->Filters()[0]->Name(), "DotNetLayout");
  IPtr<TDesignObject> object(new TDesignObject);
  TDesignPersistent persistent(object.get());
  rtl::TPersistent plain;
  IPtr<host::IProperty> prop;  // no property: refused without asking
  EXPECT_FALSE(layout->Matches(&persistent, prop.get()));
  EXPECT_FALSE(layout->Matches(&plain, prop.get()));
  // The filters sit in the host's global category list, which outlives the environment stub, so
  // they have to be taken out explicitly.
  ReleasePropertyFilters();
  EXPECT_TRUE(layout->Filters().empty());

  // Declared before the wrapper that writes to it, so it is destroyed after the wrapper.
  std::vector<std::string> log;
  IPtr<TWrapper> managed(new TWrapper(log));
  EXPECT_EQ(Env->CreateFormDesignerWrapper(managed.get()), com::S_OK);
  ASSERT_EQ(FormDesignerWrappers().size(), 1u);
  FormDesignerWrappers()[0]->UpdateDesigner();
  // The key is the handle table's number for the managed wrapper. The class has two interfaces, so
  // the cast states which of them is looked up; the removal at the end of the test uses the same
  // one.
  int32_t key = com::Handles().IdOf(static_cast<IInteropFormDesignerWrapper*>(managed.get()));
  // Unknown keys and zero are accepted quietly and leave the wrapper list as it is.
  EXPECT_EQ(Env->DestroyFormDesignerWrapper(key + 1000), com::S_OK);  // no wrapper has it
  EXPECT_EQ(Env->DestroyFormDesignerWrapper(0), com::S_OK);
  EXPECT_EQ(FormDesignerWrappers().size(), 1u);
  EXPECT_EQ(Env->DestroyFormDesignerWrapper(key), com::S_OK);
  EXPECT_TRUE(FormDesignerWrappers().empty());
  // Removing the wrapper by its key also disposes the managed object, after the one update passed
  // on earlier.
  EXPECT_EQ(log, (std::vector<std::string>{"update", "disposed"}));
  // The table's entry for the managed object is not left for later tests.
  com::Handles().Remove(static_cast<IInteropFormDesignerWrapper*>(managed.get()));
}

// The wrapper can live longer than the module it relays to. The first half checks that calls reach
// a live module, the second that the same calls give neutral answers once Destroyed() has run.
TEST_F(DesignEnvironmentStubTest, TheDesignerModuleRelaysAndAnswersEmptyOnceTheModuleIsGone) {
  IPtr<cd::TFormModule> module(new cd::TFormModule({"/p/Unit1.pas", "/p/Unit1.nfm"}));
  module->Methods = {"Button1Click", "FormCreate"};
  IPtr<TInteropDesignerModule> m = TInteropDesignerModule::Create(IPtr<cd::IDesignerModule>(module.get()));
  IPtr<TEventInfo> info(new TEventInfo);
  IPtr<TNames> names(new TNames);
  // The managed event info goes in, and the matching method names come back one at a time through
  // the sink.
  EXPECT_EQ(m->Method5(info.get(), names.get()), com::S_OK);
  EXPECT_EQ(names->Got, (std::vector<std::string>{"Button1Click", "FormCreate"}));
  VARIANT_BOOL b = com::VARIANT_FALSE;
  // Method names are matched without regard to case: "formcreate" finds "FormCreate".
  m->Method8(WideString("formcreate").c_bstr(), &b);
  EXPECT_TRUE(b);
  WideString s;
  m->Method21(s.put());
  EXPECT_EQ(s.str(), "/p/Unit1.pas");
  // Starts at 5 so that the 0 is known to be written by the call.
  int32_t n = 5;
  m->Method19(&n);
  EXPECT_EQ(n, 0);
  // The variable is still true from the name check, so false must come from this call. Once the
  // module is gone, the same question is answered with true.
  m->Method24(&b);
  EXPECT_FALSE(b);
  m->Method1(com::VARIANT_TRUE);
  m->Method16();  // the host's 17th operation
  m->Method22(WideString("a").c_bstr(), WideString("b").c_bstr(), WideString("c").c_bstr(), info.get());
  EXPECT_EQ(Log(), (std::vector<std::string>{"Module.SetDesignerActive True", "Module.ShowForm",
                                             "Module.CreateEventMethod a b c"}));

  // Text and string lists cross as arrays.
  com::TSafeArrayHolder in, out;
  com::StringsToSafeArray({"x", "y"}, in.put());
  com::TSafeArrayHolder text(com::StringToTextArray("abc"));
  // The text and the list go in as separate arrays, and the list comes back in a third, which the
  // holder frees.
  EXPECT_EQ(m->Method18(text.get(), in.get(), out.put()), com::S_OK);
  EXPECT_EQ(com::SafeArrayToStrings(out.get()), (std::vector<std::string>{"x", "y"}));

  // From here on the wrapper must not touch the module. The log is cleared next, so its being
  // empty at the end proves that none of the later calls were relayed.
  m->Destroyed();
  EXPECT_TRUE(m->Gone());
  cd::Log().clear();
  // The string still holds the unit's path, so the empty text shows that the call overwrote it.
  m->Method21(s.put());
  EXPECT_EQ(s.str(), "");
  m->Method24(&b);
  EXPECT_TRUE(b);
  names->Got.clear();
  m->Method5(info.get(), names.get());
  EXPECT_TRUE(names->Got.empty());
  IPtr<IInterface> managedModule;
  EXPECT_EQ(m->GetModule(managedModule.out()), com::S_OK);
  EXPECT_FALSE(managedModule);
  EXPECT_TRUE(Log().empty());
}

TEST_F(DesignEnvironmentStubTest, EventInfosKeepSixFlagBitsAndHelpGoesToTheHelpSystem) {
  IPtr<TEventInfo> info(new TEventInfo);
  TEventInfoStub e(info.get());
  // 0x7FF & 0x3F = 0x3F: the higher five bits are dropped.
  EXPECT_EQ(e.GetParamFlags(0), 0x3F);
  EXPECT_EQ(e.GetParamName(1), "Sender1");

  host::HelpRequests().clear();
  IPtr<TInteropHelpHandler> help(new TInteropHelpHandler);
  VARIANT_BOOL handled = com::VARIANT_FALSE;
  // Command 1 goes to the help system with its context number; command 2 is reported as not
  // handled.
  help->HandleHelp(1, 6030, &handled);
  EXPECT_TRUE(handled);
  help->HandleHelp(2, 1, &handled);
  EXPECT_FALSE(handled);
  // Without a help system even command 1 is declined. The system is installed again afterwards,
  // because this setting is the host's and not the test's.
  host::InstallHelpSystem(false);
  help->HandleHelp(1, 7, &handled);
  EXPECT_FALSE(handled);
  host::InstallHelpSystem(true);
  // Just one request was recorded, so the two declined calls left nothing behind.
  ASSERT_EQ(host::HelpRequests().size(), 1u);
  EXPECT_EQ(host::HelpRequests()[0].Context, 6030);
}

TEST_F(DesignEnvironmentStubTest, NativeControlsAnswerUntilTheyGoAndActivateThroughTheirForm) {
  // The form owns the controls and the menu directly or through the popup, so deleting it later
  // destroys them all, including the control the wrapper points to.
  auto* form = new vcl::TForm(nullptr);
  auto* panel = new vcl::TPanel(form);
  panel->SetParent(form);
  auto* edit = new vcl::TWinControl(form);
  edit->SetParent(panel);
  auto* popup = new vcl::TPopupMenu(form);
  auto* item = new vcl::TMenuItem(popup);
  item->ShortCut = 0x4043;  // Ctrl+C
  int clicks = 0;
  item->OnClick = [&](rtl::TObject*) { ++clicks; };
  popup->Items.Add(item);
  panel->PopupMenu = popup;
  form->OnShortCut = [](int key) { return key == 0x4053; };
  std::vector<intptr_t> received;  // the control's window, as the message names it
  // Records when the activation message really arrives, which is what separates a sent message
  // from a posted one below.
  vcl::SetWindowProc(form, [&](vcl::TMessage& m) {
    if (m.Msg == CM_ACTIVATECONTROL) received.push_back(m.WParam);
  });

  IPtr<TInteropVCLWinControlWrapper> w(new TInteropVCLWinControlWrapper(edit));
  // Starts at -1, so the 0 must be written. Asking for the parent form's handle does not create
  // the form's window, whereas GetHandle below does give the control one.
  int32_t formHandle = -1;
  w->GetParentFormHandle(&formHandle);
  EXPECT_EQ(formHandle, 0);  // the form has no window yet
  int32_t h = 0;
  w->GetHandle(&h);
  EXPECT_NE(h, 0);
  EXPECT_EQ(vcl::FindControl(h), edit);
  vcl::WindowHandle(form);
  w->GetParentFormHandle(&formHandle);
  EXPECT_EQ(vcl::FindControl(formHandle), form);

  // A sent message is processed before the call returns, so it is already recorded here.
  w->SetActive();  // focusable: sent at once
  EXPECT_EQ(received, std::vector<intptr_t>{h});
  edit->Enabled = false;
  // A posted message waits in the queue: the record stays at one entry until the queue is pumped,
  // and then the same control is named again.
  w->SetActive();  // not: posted
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(vcl::PostedMessageCount(), 1u);
  vcl::PumpPostedMessages();
  EXPECT_EQ(received, (std::vector<intptr_t>{h, h}));

  VARIANT_BOOL handled = com::VARIANT_FALSE;
  // The edit has no menu of its own, so the search goes up to its parent panel, whose popup menu
  // runs the item's click handler.
  w->IsShortCut(0x100, 0x4043, &handled);  // the panel's popup menu takes it
  EXPECT_TRUE(handled);
  EXPECT_EQ(clicks, 1);
  // No menu item has this key, so the form's OnShortCut decides. The key after it is known to
  // neither and stays unhandled.
  w->IsShortCut(0x100, 0x4053, &handled);  // the form's own test
  EXPECT_TRUE(handled);
  w->IsShortCut(0x100, 0x4099, &handled);
  EXPECT_FALSE(handled);

  // The control dies while the wrapper is still held. Afterwards the wrapper must answer without
  // it: no shortcut handled, destroying reported as true, and a handle of 0.
  delete form;
  w->IsShortCut(0x100, 0x4043, &handled);
  EXPECT_FALSE(handled);
  VARIANT_BOOL destroying = com::VARIANT_FALSE;
  w->GetDestroying(&destroying);
  EXPECT_TRUE(destroying);
  w->GetHandle(&h);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(vcl::FindControl(formHandle), nullptr);
}

}  // namespace
