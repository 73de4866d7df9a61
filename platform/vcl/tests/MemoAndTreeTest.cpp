#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UIDriver.h"

using namespace vcl;

namespace {

std::vector<std::string> LinesOf(const rtl::TStrings& s) {
  std::vector<std::string> r;
  for (int i = 0; i < s.Count(); ++i) r.push_back(s.Get(i));
  return r;
}

class MemoAndTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUIDriver(std::make_shared<TScriptedUIDriver>());
    UIRecord().Clear();
  }
  void TearDown() override { SetUIDriver(nullptr); }
};

}  // namespace

// The memo keeps one text; its lines and its text read back as a string
// list's would, and a text whose lines all end with CR LF comes back as set.
TEST_F(MemoAndTreeTest, MemoLinesFollowTheStringListRules) {
  for (const char* in : {"a\r\nb", "a\nb\n", "a\rb", "a\r\n\r\nb", "", "\n", "a\n\rb", "\r\r\n\n", "x\r\ny\r\n",
                         "only", "end.\r\n\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(in)));
    rtl::TStringList list;
    list.SetText(in);
    TMemo memo(nullptr);
    memo.SetText(in);
    EXPECT_EQ(LinesOf(memo.Lines), LinesOf(list));
    EXPECT_EQ(memo.Text(), list.Text());
  }
}

TEST_F(MemoAndTreeTest, MemoEditsKeepTheLinesAndLeaveASharedTextAlone) {
  TMemo memo(nullptr);
  int changes = 0;
  memo.OnChange = [&](rtl::TObject*) { ++changes; };
  auto shared = std::make_shared<const std::string>("one\r\ntwo");
  memo.SetText(shared);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(memo.Lines.Add("three"), 2);
  memo.Lines.Insert(0, "zero");
  memo.Lines.Put(2, "TWO");
  memo.Lines.Delete(1);
  EXPECT_EQ(LinesOf(memo.Lines), (std::vector<std::string>{"zero", "TWO", "three"}));
  EXPECT_EQ(memo.Text(), "zero\r\nTWO\r\nthree\r\n");
  EXPECT_EQ(*shared, "one\r\ntwo");
  EXPECT_EQ(changes, 5);
  memo.Lines.BeginUpdate();
  memo.Lines.Clear();
  memo.Lines.Add("a");
  memo.Lines.EndUpdate();
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(memo.Text(), "a\r\n");
  EXPECT_THROW(memo.Lines.Get(1), rtl::EListError);
}

// A text left for later is made on the first read only, and not at all when
// something replaces it first; a failing one is shown and changes nothing.
TEST_F(MemoAndTreeTest, MemoTextLeftForLaterIsMadeWhenRead) {
  TMemo memo(nullptr);
  memo.SetText("old");
  int made = 0;
  memo.SetTextLater([&] {
    ++made;
    memo.SetText("new\r\n");
  });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(memo.Lines.Count(), 1);
  EXPECT_EQ(memo.Text(), "new\r\n");
  EXPECT_EQ(memo.GetValueText(), "new\r\n");
  EXPECT_EQ(made, 1);

  memo.SetTextLater([&] { ++made; });
  memo.SetText("replaced");
  EXPECT_EQ(memo.Text(), "replaced\r\n");
  EXPECT_EQ(made, 1);

  memo.SetTextLater([] { throw rtl::Exception("cannot write the preview"); });
  EXPECT_EQ(memo.Text(), "replaced\r\n");
  ASSERT_EQ(UIRecord().Exceptions.size(), 1u);
  EXPECT_EQ(UIRecord().Exceptions[0], "cannot write the preview");
  EXPECT_EQ(memo.Text(), "replaced\r\n");
  EXPECT_EQ(UIRecord().Exceptions.size(), 1u);
}

// Clearing a tree deletes every node once, children before their parent, and
// leaves nothing selected.
TEST_F(MemoAndTreeTest, TreeClearDeletesEveryNodeOnce) {
  TTreeView tree(nullptr);
  std::vector<std::string> deleted;
  tree.OnDeletion = [&](rtl::TObject*, TTreeNode* n) { deleted.push_back(n->Path()); };
  TTreeNode* root = tree.Items.AddChild(nullptr, "r");
  for (int i = 0; i < 3; ++i) {
    TTreeNode* b = tree.Items.AddChild(root, "b" + std::to_string(i));
    for (int j = 0; j < 2; ++j) tree.Items.AddChild(b, "l" + std::to_string(j));
  }
  tree.Items.AddChild(nullptr, "s");
  tree.SetSelected(root->Item(1)->Item(0));
  root->Item(1)->Delete();
  EXPECT_EQ(deleted, (std::vector<std::string>{"r/b1/l1", "r/b1/l0", "r/b1"}));
  EXPECT_EQ(tree.Selected(), nullptr);
  EXPECT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Item(1)->Text, "b2");
  deleted.clear();
  tree.Items.Clear();
  EXPECT_EQ(deleted, (std::vector<std::string>{"s", "r/b2/l1", "r/b2/l0", "r/b2", "r/b0/l1", "r/b0/l0", "r/b0", "r"}));
  EXPECT_EQ(tree.Items.Count(), 0);
}
