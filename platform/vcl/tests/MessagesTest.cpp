/*
 * Checks the message queue behind the controls: a posted message waits until the pump runs and is
 * then delivered in posting order, while a sent one calls the window procedure at once and returns
 * its result. A control without a procedure accepts nothing, and freeing a control removes what
 * was queued for it.
 */
#include <gtest/gtest.h>
#include <memory>
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"

namespace vcl {
namespace {

TEST(MessagesTest, PostedMessagesWaitForThePumpAndComeInOrder) {
  auto a = std::make_unique<TControl>(nullptr);
  auto b = std::make_unique<TControl>(nullptr);
  std::vector<std::string> seen;
  SetWindowProc(a.get(), [&](TMessage& m) {
    seen.push_back("a" + std::to_string(m.Msg - WM_USER) + ":" + std::to_string(m.WParam));
    // what a handler posts is handled in the same pump, after what waited
    if (m.Msg == WM_USER + 1) PostMessage(a.get(), WM_USER + 3, 0, 0);
  });
  SetWindowProc(b.get(), [&](TMessage& m) {
    seen.push_back("b" + std::to_string(m.Msg - WM_USER));
    m.Result = 42;
  });
  EXPECT_TRUE(PostMessage(a.get(), WM_USER + 1, 7, 0));
  EXPECT_TRUE(PostMessage(b.get(), WM_USER + 2, 0, 0));
  EXPECT_TRUE(seen.empty());
  // Overtakes the two posted messages, which are still waiting.
  EXPECT_EQ(SendMessage(b.get(), WM_USER + 9, 0, 0), 42);
  EXPECT_EQ(seen, (std::vector<std::string>{"b9"}));
  // Two posted above plus the one that a's handler posts while the pump is running.
  EXPECT_EQ(PumpPostedMessages(), 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"b9", "a1:7", "b2", "a3:0"}));
  EXPECT_EQ(PostedMessageCount(), 0u);
  // The procedures refer to seen, which is destroyed before the controls are.
  SetWindowProc(a.get(), {});
  SetWindowProc(b.get(), {});
}

TEST(MessagesTest, MessagesForAFreedWindowAreDropped) {
  auto a = std::make_unique<TControl>(nullptr);
  int handled = 0;
  SetWindowProc(a.get(), [&](TMessage&) { ++handled; });
  PostMessage(a.get(), WM_USER, 0, 0);
  // Drops the queued message right away, before any pump.
  a.reset();
  EXPECT_EQ(PostedMessageCount(), 0u);
  EXPECT_EQ(PumpPostedMessages(), 0);
  EXPECT_EQ(handled, 0);
  // a window that takes no messages gets none
  TControl c(nullptr);
  EXPECT_FALSE(PostMessage(&c, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(&c, WM_USER, 0, 0), 0);
}

TEST(MessagesTest, ApplicationProcessMessagesPumpsTheQueue) {
  TControl a(nullptr);
  int handled = 0;
  SetWindowProc(&a, [&](TMessage&) { ++handled; });
  PostMessage(&a, WM_USER, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(handled, 1);
  SetWindowProc(&a, {});
}

}  // namespace
}  // namespace vcl
