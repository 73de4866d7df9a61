/*
 * Exercises the component palette from registration to drop, along with the smaller services
 * around it. Registering a component calls a factory that makes a new item or updates the one with
 * the same id, and an item hands out a delegate that supplies data during a drag and receives the
 * drop. The test classes record those calls so that the order and the values can be compared.
 * Further tests cover the selected tool, form templates, the unit view dialog and the help system.
 */
#include <gtest/gtest.h>
#include "platform/host/ComponentPalette.h"
#include "platform/host/HelpSystem.h"
#include "platform/host/HostServices.h"
#include "platform/host/ViewDialog.h"
#include "platform/vcl/UIDriver.h"
#include "testsupport/TestHost.h"

using namespace host;

namespace {

// Being a drop target is decided by this interface alone; the drag test uses an object without it
// as the counterexample.
struct TDropTarget : com::TInterfaced<IPaletteDropTarget> {
  uint32_t GetWindowHandle() override { return 7; }
};

// A delegate that offers the item's class name as wide text and records the drop.
class TTextDelegate : public TPaletteItemDelegate {
public:
  explicit TTextDelegate(std::string text) : FText(std::move(text)) {}
  void GetFormatEtc(vcl::TFormatEtc& f) override {
    f = {vcl::RegisterClipboardFormat("Test Palette Text"), nullptr, vcl::DVASPECT_CONTENT, 0, vcl::TYMED_HGLOBAL};
  }
  // Answers 1 only for a format equal to the one offered and 0 otherwise; this is a yes or no, not
  // an HRESULT.
  uint32_t QueryGetData(const vcl::TFormatEtc& f) override {
    vcl::TFormatEtc mine;
    GetFormatEtc(mine);
    return f == mine ? 1 : 0;
  }
  // Allocates a new block on each call and passes it to the receiver, who has to free it. The drag
  // test counts the blocks to prove that this happens.
  void GetData(const vcl::TFormatEtc& f, vcl::TStgMedium& m) override {
    m.tymed = f.tymed;
    m.hGlobal = vcl::GlobalAllocWideText(FText);
  }
  // A target that does not answer the interface is refused, and then neither data nor a drop
  // follows.
  void CanDrop(com::IInterface* target, bool& accepted) override {
    accepted = com::Supports(target, IPaletteDropTarget::IID);
  }
  void Drop(com::IInterface*, int x, int y) override { Drops.push_back({x, y}); }
  void DesignerChanged(com::IInterface* designer) override { Designers.push_back(designer); }
  std::vector<rtl::TPoint> Drops;
  std::vector<com::IInterface*> Designers;

private:
  std::string FText;
};

class TDraggableItem : public TComponentPalettePageItem {
public:
  using TComponentPalettePageItem::TComponentPalettePageItem;
  // The delegate is made on first use and kept, so later calls get the same one and a test can
  // read its recorded drops. Until then the Delegate field is null.
  TPaletteItemDelegate* GetDelegate() override {
    if (!Delegate) Delegate = new TTextDelegate(GetComponentClass());
    return Delegate.get();
  }
  com::IPtr<TTextDelegate> Delegate;
};

class PaletteTest : public testsupport::THostTest {};

TEST_F(PaletteTest, RegistrationMakesItemsOnTheirPageAndUpdatesAnIdAlreadyThere) {
  TComponentPaletteManager* palette = ComponentPaletteManager();
  ASSERT_NE(palette, nullptr);
  std::vector<std::string> calls;
  int made = 0;
  // The item comes in empty for an unknown id and filled for a known one. The factory must create
  // it only in the first case, otherwise a repeated registration would replace the item. The id
  // arrives as the last string but is the second constructor argument.
  TPaletteItemFactory factory = [&](TComponentPaletteManager& m, const std::string& f1, const std::string& f2,
                                    const std::string& f3, const std::string& f4, const std::string& f5,
                                    com::IPtr<IPaletteItem>& item) {
    calls.push_back(f1 + "|" + f2 + "|" + f3 + "|" + f4 + "|" + f5 + (item ? " existing" : " new"));
    if (!item) {
      ++made;
      item = new TDraggableItem(f1, f5, f2, f3, f4, 1, &m);
    }
  };
  std::vector<std::string> states;
  TPaletteItemProc state = [&](IPaletteItem* i) { states.push_back(i->GetIDString()); };
  palette->ComponentRegistered("Vcl.Button", "Vcl.Button", "Standard", "Vcl", "Net.Button", 1, nullptr, state,
                               factory);
  palette->ComponentRegistered("Vcl.Label", "Vcl.Label", "Standard", "Vcl", "Net.Label", 1, nullptr, state, factory);
  // The id differs from the first one only in case, so it finds the existing item. That item keeps
  // its original spelling: the factory sees NET.BUTTON, while the state callback still reports
  // Net.Button, and made stays at 2.
  palette->ComponentRegistered("Vcl.Button", "Vcl.Button", "Standard", "Vcl", "NET.BUTTON", 1, nullptr, state,
                               factory);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(calls.back(), "Vcl.Button|Vcl.Button|Standard|Vcl|NET.BUTTON existing");
  EXPECT_EQ(states, (std::vector<std::string>{"Net.Button", "Net.Label", "Net.Button"}));
  ASSERT_NE(palette->FindPage("standard"), nullptr);
  EXPECT_EQ(palette->FindPage("Standard")->Items.size(), 2u);
  EXPECT_EQ(palette->FindItem("Vcl.Label")->GetIDString(), "Net.Label");

  // Unregistered by id, or by class and page when the id is unknown.
  palette->ComponentUnregistered("Vcl.Button", "Standard", "Net.Button");
  palette->ComponentUnregistered("Vcl.Label", "Standard", "");
  EXPECT_TRUE(palette->AllItems().empty());
}

TEST_F(PaletteTest, IdsAreUniqueAndItemsAnsweringAFaceCanBeTakenOff) {
  TComponentPaletteManager& palette = *ComponentPaletteManager();
  TPalettePage& page = palette.FindOrAddPage("Standard", "Standard");
  // DotNet.Frames is still free when the id is made here. Once the item holds it, the next request
  // for the same name gets the suffix 2.
  palette.AddItem(page, new TFramePalettePageItem("Frames", palette.GenIDString("DotNet", "Frames"), "", "", "", 1,
                                                  &palette));
  EXPECT_EQ(palette.FindItem("Frames")->GetIDString(), "DotNet.Frames");
  EXPECT_EQ(palette.GenIDString("DotNet", "Frames"), "DotNet.Frames2");
  palette.AddItem(page, new TDraggableItem("Edit", "Edit", "TEdit", "Standard", "", 1, &palette));
  // Both the frame item and the draggable item answer this interface, so two are removed and a
  // second run finds none.
  EXPECT_EQ(palette.RemoveItemsAnswering(IPaletteItemState::IID), 2);
  EXPECT_EQ(palette.RemoveItemsAnswering(IPaletteItemState::IID), 0);
}

TEST_F(PaletteTest, ADragDeliversTheDataThenDropsAndRefusedTargetsGetNothing) {
  TComponentPaletteManager& palette = *ComponentPaletteManager();
  com::IPtr<TDraggableItem> item(new TDraggableItem("Button", "Net.Button", "Vcl.Button", "Standard", "", 1, &palette));
  palette.AddItem(palette.FindOrAddPage("Standard", ""), item.get());
  // Taken before the drag, so that a block left over afterwards shows up as a difference.
  size_t blocks = vcl::GlobalBlockCount();

  com::IPtr<TDropTarget> target(new TDropTarget);
  TDragRecord r = palette.DragItem(item.get(), target->AsInterface(), 120, 45);
  EXPECT_TRUE(r.Accepted);
  EXPECT_TRUE(r.DataDelivered);
  EXPECT_EQ(r.DataText, "Vcl.Button");
  // "Vcl.Button" has 10 characters; with the terminating zero that is 11 wide characters of 2
  // bytes, so 22.
  EXPECT_EQ(r.DataSize, 22u);
  EXPECT_TRUE(r.Dropped);
  EXPECT_EQ(item->Delegate->Drops, (std::vector<rtl::TPoint>{{120, 45}}));
  EXPECT_EQ(vcl::GlobalBlockCount(), blocks);  // the receiver freed the block

  // A COM object that is no drop target. The drag is refused but still recorded, so there are two
  // drags and one drop.
  com::IPtr<TTextDelegate> notATarget(new TTextDelegate("x"));
  r = palette.DragItem(item.get(), notATarget->AsInterface(), 1, 1);
  EXPECT_FALSE(r.Accepted);
  EXPECT_FALSE(r.DataDelivered);
  EXPECT_FALSE(r.Dropped);
  EXPECT_EQ(item->Delegate->Drops.size(), 1u);
  EXPECT_EQ(palette.Drags().size(), 2u);

  // The palette passes the new designer on to the delegates of its items.
  palette.DesignerChanged(target->AsInterface());
  EXPECT_EQ(item->Delegate->Designers, (std::vector<com::IInterface*>{target->AsInterface()}));
}

TEST_F(PaletteTest, PickingAnItemMakesItTheSelectedToolOfThePaletteServices) {
  TComponentPaletteManager& palette = *ComponentPaletteManager();
  // The item is not added to a page; activating it is enough to make it the selected tool.
  com::IPtr<TComponentPalettePageItem> item(
      new TComponentPalettePageItem("Edit", "Std.Edit", "TEdit", "Standard", "StdCtrls", 1, &palette));
  com::IPtr<IPaletteServices> services;
  ASSERT_TRUE(com::Supports(host::VarnelIDEServices, services));
  EXPECT_FALSE(services->GetSelectedTool());
  item->Activate();
  EXPECT_TRUE(com::Supports(services->GetSelectedTool(), IPaletteItem::IID));
  // An item with no picture still returns an image object, whose handle is 0, so callers can read
  // the handle without a null check on this path.
  EXPECT_EQ(item->GetImage(24)->Handle, 0u);
  // Clears the selection so that the services do not go on holding this test's item.
  services->SetSelectedTool(nullptr);
}

TEST_F(PaletteTest, AFakeTemplateDescribesOneComponentInItsRectangle) {
  // The object name is the class name without its leading T, so TFrame2 becomes Frame2. Bounds
  // takes a width and a height, not a right and a bottom edge, so 300 and 200 appear unchanged.
  std::unique_ptr<rtl::TStream> s = CreateFakeTemplate("TFrame2", rtl::Bounds(10, 20, 300, 200));
  EXPECT_EQ(s->ReadAllText(),
            "object Frame2: TFrame2\r\n  Left = 10\r\n  Top = 20\r\n  Width = 300\r\n  Height = 200\r\nend\r\n");
}

TEST_F(PaletteTest, TheViewDialogListsTheProjectsUnitsByTheirFormsAndIsAnsweredByScript) {
  auto project = UsePersonality(host::PascalPersonality);
  testsupport::WriteFile(ProjectDir + "/Unit1.pas", "unit Unit1;");
  testsupport::WriteFile(ProjectDir + "/Unit1.nfm", "object Form1: TForm1\r\nend\r\n");
  testsupport::WriteFile(ProjectDir + "/Frame2.pas", "unit Frame2;");
  testsupport::WriteFile(ProjectDir + "/Frame2.nfm", "inherited Frame2: TFrame2\r\nend\r\n");
  // Tools has no form file beside it, so its entry has an empty form name.
  testsupport::WriteFile(ProjectDir + "/Tools.pas", "unit Tools;");
  project->AddModule(ProjectDir + "/Unit1.pas");
  project->AddModule(ProjectDir + "/Frame2.pas");
  project->AddModule(ProjectDir + "/Tools.pas");

  TViewDialog dlg(vcl::Application);
  // The entries are moved into the dialog, in the order in which the modules were added to the
  // project: Unit1, Frame2, Tools.
  for (auto& e : ProjectUnitEntries(project.get())) dlg.AddEntry(std::move(e));
  ASSERT_EQ(dlg.EntryCount(), 3);
  auto* tools = dynamic_cast<TViewUnitEntry*>(dlg.Entry(2));
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->Text, "Tools");
  EXPECT_EQ(tools->FormName, "");
  EXPECT_EQ(dynamic_cast<TViewUnitEntry*>(dlg.Entry(1))->FormName, "Frame2");
  // Later entries move up, so Frame2 goes from index 1 to 0.
  dlg.DeleteEntry(0);
  EXPECT_EQ(dlg.Entry(0)->Text, "Frame2");

  // The answers must be in place before ShowModal, which does not return until the form is closed.
  // The first step selects the unit by its text and the second presses OK.
  Driver->OnForm("TViewDialog", {[](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "select ViewList = Tools"); },
                                 [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "ok"); }});
  EXPECT_EQ(dlg.ShowModal(), vcl::mrOk);
  ASSERT_NE(dlg.SelectedEntry(), nullptr);
  EXPECT_EQ(dlg.SelectedEntry()->Text, "Tools");
}

TEST_F(PaletteTest, TheHelpSystemRecordsWhatItShowsAndCanBeMissing) {
  // The request list is shared by the process, so it is emptied here and again at the end.
  HelpRequests().clear();
  com::IPtr<IHelpSystem> help;
  ASSERT_TRUE(GetHelpSystem(help));
  help->ShowContextHelp(6030, "");
  InstallHelpSystem(false);
  // With no help system installed the call returns false and also empties the pointer, which still
  // held the earlier one.
  EXPECT_FALSE(GetHelpSystem(help));
  EXPECT_FALSE(help);
  // Puts the help system back for the tests that follow. The recorded request survives the
  // removal, so the list still holds context 6030.
  InstallHelpSystem(true);
  ASSERT_TRUE(GetHelpSystem(help));
  ASSERT_EQ(HelpRequests().size(), 1u);
  EXPECT_EQ(HelpRequests()[0].Context, 6030);
  HelpRequests().clear();
}

}  // namespace
