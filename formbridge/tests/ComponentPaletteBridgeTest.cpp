/*
 * Checks how the bridge turns the assembly's components into items of the host's palette and how
 * those items answer drags, designer changes and frame or template requests. The fixture creates
 * the bridge over a fake managed palette manager, which receives the bridge in SetPaletteManager
 * and later calls it back as the assembly would, through Register or the stored Bridge and Frames.
 * Results are then read from the host's palette or from the fake's log. Fake and bridge hold
 * references to each other until Dispose, so ShutDown has to run before the fixture lets go of
 * them.
 */
#include <gtest/gtest.h>
#include "formbridge/ComponentPaletteBridge.h"
#include "platform/com/AxCtrls.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/Personalities.h"
#include "platform/host/ViewDialog.h"
#include "testsupport/TestHost.h"

using namespace formbridge;
using com::IPtr;

namespace {

// A managed palette item with scripted answers. Tests set Bitmap and ShownForDesigner beforehand
// and read AskedFor and Refreshes afterwards.
class TFakeItem : public com::TAutoIntfObject<IInteropComponentPaletteItem> {
public:
  explicit TFakeItem(std::string name, int32_t bitmap = 0) : Name(std::move(name)), Bitmap(bitmap) {}
  std::string Name;
  // Zero means the item has no bitmap, in which case the host's default picture is shown.
  int32_t Bitmap;
  bool ShownForDesigner = true;
  // Holds no reference; it serves only to compare which object was passed in.
  IInterface* AskedFor = nullptr;
  int Refreshes = 0;
  HRESULT GetBitmapHandle(int32_t, int32_t* h) override {
    *h = Bitmap;
    return com::S_OK;
  }
  // Notes the designer it was asked about before answering, so a test can check that the managed
  // object was passed and not the host's own designer.
  HRESULT Method2(IInterface* designer, VARIANT_BOOL* shown) override {
    AskedFor = designer;
    *shown = com::ToVariantBool(ShownForDesigner);
    return com::S_OK;
  }
  HRESULT Method3() override {
    ++Refreshes;
    return com::S_OK;
  }
};

// The assembly's palette manager: finds items by class name and records calls.
class TFakePaletteManager
    : public com::TAutoIntfObject<IInteropDotNetComponentPaletteManager, host::IInteropDisposable> {
public:
  // A counted reference back to the bridge, which closes a cycle that Dispose has to break.
  IPtr<IInteropComponentPaletteManager> Bridge;
  IPtr<IInteropFramePaletteItem> Frames;
  // Tests fill this before registering a component; a name missing here gives a host item without
  // a managed one.
  std::map<std::string, IPtr<TFakeItem>> Items;
  std::vector<std::string> Log;
  HRESULT SetPaletteManager(IInteropComponentPaletteManager* m) override {
    Log.push_back("SetPaletteManager");
    Bridge = m;
    return com::S_OK;
  }
  // An unknown name is not an error: the answer is S_OK with a null item.
  HRESULT FindPaletteItem(BSTR name, IInteropComponentPaletteItem** item) override {
    Log.push_back("Find " + com::OleStrToString(name));
    auto it = Items.find(com::OleStrToString(name));
    *item = it == Items.end() ? nullptr : it->second.get();
    // An interface returned through an out parameter carries a reference the caller releases,
    // while the map keeps its own.
    if (*item) (*item)->AddRef();
    return com::S_OK;
  }
  // Keeps the frames item so that a test can later ask it for a frame template, as the assembly
  // would.
  HRESULT RegisterFramePaletteItem(IInteropFramePaletteItem* frames, IInteropComponentPaletteItem** item) override {
    Log.push_back("RegisterFrames");
    Frames = frames;
    *item = new TFakeItem("Frames");
    (*item)->AddRef();
    return com::S_OK;
  }
  // Reads the template's stream during the call and logs its text, so the log shows that the
  // content crossed and not merely that a call was made.
  HRESULT ItemFromTemplate(IInteropComponentTemplateItem* t, IInteropComponentPaletteItem** item) override {
    IPtr<IStream> s;
    t->GetTemplateStream(reinterpret_cast<IStream**>(s.put()));
    Log.push_back("Template " + com::ReadRemaining(s.get()));
    *item = new TFakeItem("Template");
    (*item)->AddRef();
    return com::S_OK;
  }
  HRESULT Dispose() override {
    Log.push_back("Dispose");
    Bridge = nullptr;  // the cycle with the bridge ends here
    Frames = nullptr;
    return com::S_OK;
  }
  // The assembly registers a component with the host.
  void Register(const std::string& name, const std::string& cls, const std::string& id) {
    // The WideString temporaries live until the end of this statement, so the string pointers are
    // valid during the call and no longer. All components go to the "Standard" page, which
    // unregistering has to name as well.
    Bridge->ComponentRegistered(com::WideString(name).c_bstr(), com::WideString(cls).c_bstr(),
                                com::WideString("Standard").c_bstr(), com::WideString("Vcl").c_bstr(),
                                com::WideString(id).c_bstr());
  }
};

// A host template with fixed text, which must come through to the managed side unchanged, line
// ends included.
class TTemplate : public com::TInterfaced<host::IComponentTemplate> {
public:
  std::string GetTemplateName() override { return "Pair"; }
  std::unique_ptr<rtl::TStream> GetTemplateStream() override {
    return std::make_unique<rtl::TStringStream>("object Pair: TPanel\r\nend\r\n");
  }
};

// Plays a designer that is not the bridge's: it accepts palette drops but offers no managed
// designer object.
struct TOtherDesigner : com::TInterfaced<host::IPaletteDropTarget> {
  uint32_t GetWindowHandle() override { return 0; }
};
// The counterpart: it hands out a managed designer object but is no drop target, so CanDrop must
// refuse it.
struct TBridgeDesigner : com::TInterfaced<IManagedDesignerObject> {
  // A separate object, so a test can tell the managed designer from the host object that carries
  // it.
  IPtr<IInterface> Managed{new TOtherDesigner};
  IPtr<IInterface> GetManagedDesignerObject() override { return Managed; }
};

class PaletteBridgeTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    Managed = new TFakePaletteManager;
    // Creating the bridge already calls SetPaletteManager and registers the frames item, so the
    // fake's log is not empty when a test begins.
    Manager = TInteropComponentPaletteManager::CreateOver(IPtr<IInterface>(Managed->AsInterface()));
    SetActivePaletteBridge(Manager.get());
    Palette = host::ComponentPaletteManager();
  }
  // The order matters. ShutDown makes the fake drop its references, which ends the cycle; the
  // active bridge, set as a plain pointer, is cleared before the last reference to it goes.
  // ShutDown may run here a second time, after the main form's end has already disposed the
  // managed side.
  void TearDown() override {
    if (Manager) Manager->ShutDown();
    SetActivePaletteBridge(nullptr);
    Manager = nullptr;
    Managed = nullptr;
    THostTest::TearDown();
  }
  IPtr<host::IPaletteItem> Item(const std::string& name) { return Palette->FindItem(name); }
  // The temporary reference is gone when this returns, so the pointer is good only while the
  // palette keeps the item. It is null when the item is missing or of another class.
  TDotNetComponentPalettePageItem* DotNet(const std::string& name) {
    return dynamic_cast<TDotNetComponentPalettePageItem*>(Item(name).get());
  }
  IPtr<TFakePaletteManager> Managed;
  IPtr<TInteropComponentPaletteManager> Manager;
  host::TComponentPaletteManager* Palette = nullptr;
};

TEST_F(PaletteBridgeTest, TheAssemblysComponentsBecomeHiddenHostItemsNamedByTheirLastPart) {
  EXPECT_EQ(Managed->Log, (std::vector<std::string>{"SetPaletteManager", "RegisterFrames"}));
  ASSERT_TRUE(Item("Frames"));
  EXPECT_EQ(Item("Frames")->GetIDString(), "DotNet.Frames");
  EXPECT_EQ(Item("Frames")->GetPageName(), "");

  // Button gets a managed item before it is registered and Panel gets none, which covers both
  // outcomes of FindPaletteItem. "Vcl.Button" is listed as "Button", while "Panel" has no dot and
  // keeps its whole name.
  Managed->Items["Vcl.Button"] = new TFakeItem("Vcl.Button");
  Managed->Register("Vcl.Button", "Vcl.Button", "Vcl.Button.Id");
  Managed->Register("Panel", "Panel", "Panel.Id");
  ASSERT_TRUE(DotNet("Button"));
  EXPECT_EQ(DotNet("Button")->GetComponentClass(), "Vcl.Button");
  // Items start hidden; a change to a designer that accepts them makes them visible.
  EXPECT_FALSE(DotNet("Button")->GetVisible());
  EXPECT_EQ(DotNet("Button")->GetManagedItem(), Managed->Items["Vcl.Button"].get());
  ASSERT_TRUE(DotNet("Panel"));
  EXPECT_FALSE(DotNet("Panel")->GetManagedItem());

  // Registering again updates the item already there.
  Managed->Items["Panel"] = new TFakeItem("Panel", 77);
  Managed->Register("Panel", "Panel", "Panel.Id");
  // An added duplicate would make this 4. The second registration looks the managed item up again,
  // which is how Panel gains one with bitmap 77.
  EXPECT_EQ(Palette->FindPage("Standard")->Items.size(), 3u);
  EXPECT_EQ(DotNet("Panel")->GetManagedItem(), Managed->Items["Panel"].get());
  EXPECT_EQ(DotNet("Panel")->GetImage(24)->Handle, 77u);
  EXPECT_EQ(DotNet("Button")->GetImage(24)->Name, "default");  // no bitmap: the host's picture

  Managed->Bridge->ComponentUnregistered(com::WideString("Panel").c_bstr(), com::WideString("Standard").c_bstr(),
                                         com::WideString("Panel.Id").c_bstr());
  EXPECT_FALSE(Item("Panel"));

  // Filled with a number first, so that the VT_EMPTY below can only come from the call, which must
  // write its result even when the other arguments are null.
  VARIANT v;
  v.vt = com::VT_I4;
  v.lVal = 5;
  EXPECT_EQ(Managed->Bridge->Method1(nullptr, nullptr, nullptr, nullptr, nullptr, &v), com::S_OK);
  EXPECT_EQ(v.vt, com::VT_EMPTY);
}

TEST_F(PaletteBridgeTest, ADragDeliversTheClassNameInTheOneFormatItAccepts) {
  Managed->Register("Vcl.Button", "Vcl.Button", "B");
  Managed->Register("Nameless", "", "N");
  host::TPaletteItemDelegate* d = DotNet("Button")->GetDelegate();
  ASSERT_EQ(d, DotNet("Button")->GetDelegate());  // made once

  vcl::TFormatEtc f;
  d->GetFormatEtc(f);
  EXPECT_EQ(f.cfFormat, vcl::RegisterClipboardFormat("Orvane Component"));
  EXPECT_EQ((std::vector<uint32_t>{f.dwAspect, uint32_t(f.lindex), f.tymed}), (std::vector<uint32_t>{1, 0, 1}));
  EXPECT_EQ(f.ptd, nullptr);
  // Only the low byte of the answer is compared.
  EXPECT_EQ(d->QueryGetData(f) & 0xFF, 1u);
  vcl::TFormatEtc other = f;
  // Each variation starts from the accepted format and changes one field, so the refusal can be
  // put down to that field.
  other.lindex = -1;
  EXPECT_EQ(d->QueryGetData(other), 0u);
  other = f;
  other.tymed = 4;
  EXPECT_EQ(d->QueryGetData(other), 0u);

  // The sizes are those of two-byte text with its terminator: "Vcl.Button" has 10 characters, (10
  // + 1) x 2 = 22; the empty class name still takes 2; "DotNet.Frames" has 13, giving 28. The
  // frames item delivers its ID string.
  struct {
    const char* Item;
    std::string Text;
    size_t Bytes;
  } cases[] = {{"Button", "Vcl.Button", 22}, {"Nameless", "", 2}, {"Frames", "DotNet.Frames", 28}};
  // Taken before any data is rendered. The equal count at the end shows that the blocks from the
  // loop were freed and that the failed allocation left none.
  size_t blocks = vcl::GlobalBlockCount();
  for (const auto& c : cases) {
    auto* page = dynamic_cast<host::TComponentPalettePageItem*>(Item(c.Item).get());
    ASSERT_NE(page, nullptr) << c.Item;
    vcl::TStgMedium m;
    page->GetDelegate()->GetData(f, m);
    EXPECT_EQ(m.tymed, vcl::TYMED_HGLOBAL);
    // With no release object set, the receiver owns the block, and ReleaseStgMedium frees it.
    EXPECT_FALSE(m.pUnkForRelease);
    EXPECT_EQ(vcl::GlobalSize(m.hGlobal), c.Bytes);
    EXPECT_EQ(vcl::GlobalWideText(m.hGlobal), c.Text);
    vcl::ReleaseStgMedium(m);
  }
  // Makes the next allocation fail. The error is raised and the medium keeps no handle that a
  // caller might try to free.
  vcl::FailGlobalAllocs(1);
  vcl::TStgMedium m;
  EXPECT_THROW(d->GetData(f, m), com::EOleSysError);
  EXPECT_EQ(m.hGlobal, 0u);
  EXPECT_EQ(vcl::GlobalBlockCount(), blocks);

  // Starts as true and is false before the second call, so both answers must actually be written
  // by CanDrop.
  bool accepted = true;
  IPtr<TBridgeDesigner> notATarget(new TBridgeDesigner);
  d->CanDrop(notATarget->AsInterface(), accepted);
  EXPECT_FALSE(accepted);
  IPtr<TOtherDesigner> surface(new TOtherDesigner);
  d->CanDrop(surface->AsInterface(), accepted);
  EXPECT_TRUE(accepted);
}

TEST_F(PaletteBridgeTest, ItemsFollowTheDesignerTheyAreShownFor) {
  Managed->Items["Vcl.Button"] = new TFakeItem("Vcl.Button");
  Managed->Register("Vcl.Button", "Vcl.Button", "B");
  auto* item = DotNet("Button");
  IPtr<TBridgeDesigner> bridge(new TBridgeDesigner);
  IPtr<TOtherDesigner> other(new TOtherDesigner);

  // The palette passes the change on to its items. For a designer of the bridge, the item fetches
  // the managed designer object and lets its managed item decide on visibility.
  Palette->DesignerChanged(bridge->AsInterface());
  EXPECT_TRUE(item->GetVisible());
  EXPECT_EQ(Managed->Items["Vcl.Button"]->AskedFor, bridge->Managed.get());
  Managed->Items["Vcl.Button"]->ShownForDesigner = false;
  Palette->DesignerChanged(bridge->AsInterface());
  EXPECT_FALSE(item->GetVisible());
  // Shown by hand first, since the item is already hidden and a change that did nothing would pass
  // otherwise.
  item->SetVisible(true);
  Palette->DesignerChanged(other->AsInterface());  // not the bridge's
  EXPECT_FALSE(item->GetVisible());

  item->SetVisible(true);
  host::ShowVclDesignerItem = false;
  Palette->DesignerChanged(nullptr);
  EXPECT_FALSE(item->GetVisible());
  // A host-wide flag, put back so that later tests find it on.
  host::ShowVclDesignerItem = true;
  item->GetDelegate()->Refresh();
  EXPECT_EQ(Managed->Items["Vcl.Button"]->Refreshes, 1);
}

TEST_F(PaletteBridgeTest, TheFramesDialogOffersTheProjectsOtherFramesAndReportsWhenThereIsNone) {
  auto project = UsePersonality(host::PascalPersonality);
  testsupport::WriteFile(ProjectDir + "/Unit1.pas", "unit Unit1;");
  testsupport::WriteFile(ProjectDir + "/Unit1.nfm", "object Form1: TForm1\r\nend\r\n");
  project->AddModule(ProjectDir + "/Unit1.pas");
  IPtr<IStream> s;
  // Every attempt uses the same stream variable and the same position and size, so the outcomes
  // differ only through the project's contents and the dialog's answer.
  auto create = [&] {
    return Managed->Frames->CreateFrameTemplate(com::WideString("Form1").c_bstr(), 8, 16, 320, 240,
                                                reinterpret_cast<IStream**>(s.put()));
  };
  // Only the designed unit: the error is shown and no stream comes back.
  EXPECT_EQ(create(), com::S_OK);
  EXPECT_FALSE(s);
  ASSERT_FALSE(vcl::UIRecord().Exceptions.empty());
  EXPECT_EQ(vcl::UIRecord().Exceptions.back(), host::SNoFramesToSelect);

  // Frame2 has a form file and Tools has none, so of the added units only Frame2 may be offered;
  // the unit of the designed form is left out too.
  testsupport::WriteFile(ProjectDir + "/Frame2.pas", "unit Frame2;");
  testsupport::WriteFile(ProjectDir + "/Frame2.nfm", "object Frame2: TFrame2\r\nend\r\n");
  testsupport::WriteFile(ProjectDir + "/Tools.pas", "unit Tools;");
  project->AddModule(ProjectDir + "/Frame2.pas");
  project->AddModule(ProjectDir + "/Tools.pas");
  std::vector<std::string> listed;
  // Must be set before create(), because the dialog opens and closes within that call. The first
  // entry is preselected, so "ok" alone picks Frame2.
  Driver->OnForm("TViewDialog", [&](vcl::TCustomForm& f) {
    auto& dlg = dynamic_cast<host::TViewDialog&>(f);
    for (int i = 0; i < dlg.EntryCount(); ++i) listed.push_back(dlg.Entry(i)->Text);
    EXPECT_EQ(dlg.Caption, host::SSelectFrame);
    EXPECT_EQ(dlg.HelpContext, 6030);
    EXPECT_EQ(dlg.ViewList->ItemIndex(), 0);
    vcl::RunFormCommand(f, "ok");
  });
  EXPECT_EQ(create(), com::S_OK);
  EXPECT_EQ(listed, (std::vector<std::string>{"Frame2"}));
  ASSERT_TRUE(s);
  // The four numbers passed to CreateFrameTemplate appear as Left, Top, Width and Height, written
  // before the closing "end".
  EXPECT_EQ(com::ReadRemaining(s.get()),
            "object Frame2: TFrame2\r\n  Left = 8\r\n  Top = 16\r\n  Width = 320\r\n  Height = 240\r\nend\r\n");

  Driver->OnForm("TViewDialog", [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "cancel"); });
  // Cancelling is no error either: S_OK and no stream.
  EXPECT_EQ(create(), com::S_OK);
  EXPECT_FALSE(s);
}

TEST_F(PaletteBridgeTest, TemplatesBecomeManagedItemsAndTheMainFormsEndTakesTheItemsOff) {
  IPtr<IInteropComponentTemplateItem> t(new TDotNetComponentTemplateItem(IPtr<host::IComponentTemplate>(new TTemplate)));
  EXPECT_TRUE(Manager->ItemFromTemplate(t.get()));
  EXPECT_EQ(Managed->Log.back(), "Template object Pair: TPanel\r\nend\r\n");

  Managed->Register("Vcl.Button", "Vcl.Button", "B");
  // The end of the main form shuts the bridge down by itself: its items leave the palette, and the
  // managed side is disposed and released.
  host::RaiseMainFormDestroyed();
  EXPECT_FALSE(Item("Button"));
  EXPECT_FALSE(Item("Frames"));
  EXPECT_EQ(Managed->Log.back(), "Dispose");
  EXPECT_EQ(Manager->Managed(), nullptr);

  // A bridge that goes before the main form leaves no handler behind.
  size_t handlers = host::MainFormDestroyed().Count();
  // The second bridge adds one handler and ShutDown takes it off again, so the count returns to
  // the earlier value. ShutDown also ends the cycle between this pair, which would otherwise keep
  // both alive past the block.
  IPtr<TFakePaletteManager> second(new TFakePaletteManager);
  {
    IPtr<TInteropComponentPaletteManager> m =
        TInteropComponentPaletteManager::CreateOver(IPtr<IInterface>(second->AsInterface()));
    EXPECT_EQ(host::MainFormDestroyed().Count(), handlers + 1);
    m->ShutDown();
  }
  EXPECT_EQ(host::MainFormDestroyed().Count(), handlers);
}

}  // namespace
