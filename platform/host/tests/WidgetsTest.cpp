/*
 * Exercises window handles, the message queue and menu shortcuts on real control objects without a
 * screen. Handles are ids made on demand; messages travel by handle to the control's window
 * procedure, either at once or through the queue, and both ways end when the control is freed.
 */
#include <gtest/gtest.h>
#include "platform/host/Widgets.h"
#include "platform/vcl/StdCtrls.h"

using namespace host;

TEST(Widgets, HandlesAreIdsThatGoWithTheirControl) {
  // Made on the heap because the test deletes it midway; the panel it owns goes with it.
  auto* form = new vcl::TForm(nullptr);
  auto* panel = new vcl::TCustomPanel(form);
  panel->SetParent(form);
  EXPECT_FALSE(HandleAllocated(*panel));
  HWND h = HandleNeeded(*panel);
  EXPECT_GT(h, 0);
  EXPECT_EQ(HandleNeeded(*panel), h);
  EXPECT_NE(HandleNeeded(*form), h);
  EXPECT_EQ(FindControl(h), panel);
  EXPECT_EQ(GetParentForm(*panel), form);
  std::vector<uint32_t> seen;
  SetControlWindowProc(*panel, [&](const TMessage& m) -> int64_t {
    seen.push_back(m.Msg);
    if (m.Msg == 1) MessageQueue().PostMessage(m.Window, 3);  // posted while handling
    return 42;
  });
  EXPECT_EQ(MessageQueue().SendMessage(h, 1), 42) << "a sent message is handled at once";
  EXPECT_TRUE(MessageQueue().PostMessage(h, 2));
  EXPECT_EQ(seen, std::vector<uint32_t>{1});
  EXPECT_EQ(MessageQueue().ProcessMessages(), 2u);
  // Message 3 was posted while 1 was being handled, before 2 was posted, so the queue delivers 3
  // first.
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 3, 2}));
  // A message for a freed control is dropped; its handle finds nothing.
  EXPECT_TRUE(MessageQueue().PostMessage(h, 4));
  delete form;
  EXPECT_EQ(FindControl(h), nullptr);
  EXPECT_EQ(MessageQueue().ProcessMessages(), 0u);
  EXPECT_FALSE(MessageQueue().PostMessage(h, 5));
  // With no control behind the handle, sending returns 0 instead of the procedure's 42.
  EXPECT_EQ(MessageQueue().SendMessage(h, 5), 0);
}

TEST(Widgets, ShortcutsGoToTheFirstMenuThatTakesThem) {
  vcl::TForm form(nullptr);
  auto* edit = new vcl::TEdit(&form);
  edit->SetParent(&form);
  auto* popup = new vcl::TPopupMenu(&form);
  auto* item = new vcl::TMenuItem(popup);
  popup->Items.Add(item);
  int clicks = 0;
  item->ShortCut = 'C' | scCtrl;
  item->OnClick = [&](rtl::TObject*) { ++clicks; };
  SetPopupMenu(*edit, popup);
  EXPECT_EQ(PopupMenuOf(*edit), popup);
  // Bit 17 is the Ctrl flag in the key value and is translated to scCtrl.
  int ctrlC = ShortCutOfKey('C' | (1 << 17));
  EXPECT_EQ(ctrlC, 'C' | scCtrl);
  EXPECT_TRUE(MenuIsShortCut(*popup, ctrlC));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(MenuIsShortCut(*popup, 'C'));
  item->Enabled = false;
  EXPECT_FALSE(MenuIsShortCut(*popup, ctrlC)) << "a disabled item takes no shortcut";
  delete popup;
  EXPECT_EQ(PopupMenuOf(*edit), nullptr) << "the link goes with the menu";
  EXPECT_FALSE(FormIsShortCut(form, ctrlC));
}
