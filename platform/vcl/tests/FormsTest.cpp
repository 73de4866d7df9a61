/*
 * Builds small forms from resource text and drives them through a scripted or console UI driver,
 * then checks control state, raised events and what the driver recorded. The fixture installs a
 * scripted driver globally before each test and removes it afterwards, so a dialog shown in a test
 * takes its answers from that driver unless the test installs another. Handlers named in the
 * resource are bound to lambdas at construction, and these call back into the form by control
 * name. Modeless forms add a lifetime question: closing may free the form, either at a later
 * message pass or by the time Show returns.
 */
#include <gtest/gtest.h>
#include <sstream>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UIDriver.h"

using namespace vcl;

namespace {

// The text doubles as reader coverage: #39 is a quote inside a string, list items may sit on
// separate lines or on one, and + joins two literals into one item. TreePage starts hidden, and
// NextButton takes its caption and behaviour from actNext.
const char* const kForm = R"(object PickDlg: TPickDlg
  Caption = 'Pick a '#39'file'#39
  HelpContext = 6160
  Position = poScreenCenter
  OnCreate = FormCreate
  object Pages: TPageControl
    object SourcePage: TTabSheet
      Caption = 'Source'
      object Location: TComboBox
        Items.Strings = (
          'a.wsdl'
          'b.wsdl')
        OnChange = LocationChange
      end
    end
    object TreePage: TTabSheet
      Caption = 'Tree'
      TabVisible = False
      object Tree: TTreeView
      end
    end
  end
  object Options: TCheckListBox
    Items.Strings = ('one' 'two' + ' and more')
  end
  object Secret: TEdit
    PasswordChar = '*'
  end
  object Actions: TActionList
    object actNext: TAction
      Caption = '&Next >>'
      OnExecute = NextExecute
    end
    object actOpen: TFileOpen
      Dialog.Filter = 'WSDL Files (*.wsdl)|*.wsdl'
      OnAccept = OpenAccept
    end
  end
  object NextButton: TButton
    Action = actNext
  end
  object OKButton: TButton
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
end
)";

// Logs the events it receives, so that tests can check which handlers ran and in what order.
class TPickDlg : public TForm {
public:
  explicit TPickDlg(TComponent* owner) : TForm(owner) {
    // The handlers look controls up by name when they run, not when they are bound, so the table
    // can be passed before the controls exist.
    ReadFormResource(*this, kForm,
                     {{"FormCreate", [this](TObject*) { Log.push_back("create"); }},
                      {"LocationChange", [this](TObject*) { Log.push_back("change:" + Control<TComboBox>("Location").Text()); }},
                      {"NextExecute", [this](TObject*) { Next(); }},
                      {"OpenAccept", [this](TObject*) {
                         Control<TComboBox>("Location").SetText(Control<TFileOpen>("actOpen").Dialog()->FileName);
                       }}},
                     "PickDlg");
    // Must follow the read: OnCreate is assigned from the resource, and the "create" log entry
    // depends on it.
    DoCreate();
  }
  std::string ClassName() const override { return "TPickDlg"; }
  // Refuses an empty location by throwing before it touches the tree or the pages, so a failed
  // press leaves the form as it was. Each successful call adds another "Interfaces" root.
  void Next() {
    if (Control<TComboBox>("Location").Text().empty()) throw rtl::Exception("Enter a location");
    auto& tree = Control<TTreeView>("Tree");
    TTreeNode* root = tree.Items.AddChild(nullptr, "Interfaces");
    root->SetHasChildren(true);  // children come when it is expanded
    // The resource hides this tab, so it is made visible before the switch to it.
    Control<TTabSheet>("TreePage").TabVisible = true;
    Control<TPageControl>("Pages").SelectPage(&Control<TTabSheet>("TreePage"));
  }
  std::vector<std::string> Log;
};

class FormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The test keeps its own pointer to the driver so it can add answers after installing it.
    driver = std::make_shared<TScriptedUIDriver>();
    SetUIDriver(driver);
    // The record is global, so entries from an earlier test would upset the exact counts and lists
    // checked here.
    UIRecord().Clear();
  }
  void TearDown() override { SetUIDriver(nullptr); }
  std::shared_ptr<TScriptedUIDriver> driver;
};

}  // namespace

TEST_F(FormsTest, ResourceBuildsNamedControlsWithParentsActionsAndEvents) {
  TPickDlg dlg(nullptr);
  EXPECT_EQ(dlg.Name, "PickDlg");
  EXPECT_EQ(dlg.Caption, "Pick a 'file'");
  EXPECT_EQ(dlg.HelpContext, 6160);
  EXPECT_EQ(dlg.Position, poScreenCenter);
  // Exactly one entry: setting the combo box items while reading must not log a change.
  EXPECT_EQ(dlg.Log, std::vector<std::string>{"create"});
  auto& pages = dlg.Control<TPageControl>("Pages");
  // PageCount includes the hidden TreePage, while the active page is the first one, SourcePage.
  ASSERT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(pages.ActivePage()->Name, "SourcePage");
  EXPECT_EQ(dlg.Control<TComboBox>("Location").Parent(), pages.Pages(0));
  EXPECT_EQ(dlg.Control<TComboBox>("location").Items.Count(), 2);  // names ignore case
  EXPECT_EQ(dlg.Control<TCheckListBox>("Options").Items[1], "two and more");
  auto& next = dlg.Control<TButton>("NextButton");
  EXPECT_EQ(next.EffectiveCaption(), "&Next >>");
  dlg.Control<TAction>("actNext").Enabled = false;
  // Only the action was disabled; the button refuses the press because it follows its action.
  EXPECT_FALSE(next.Press());
  EXPECT_EQ(dlg.Find<TEdit>("Location"), nullptr);  // wrong type is not found
}

TEST_F(FormsTest, ResourceErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"object F: TForm\n  object X: TNoSuchThing\n  end\nend\n", "(2): unknown class TNoSuchThing"},
      {"object F: TForm\n  OnShow = Missing\nend\n", "(2): the form has no handler Missing"},
      {"object F: TForm\n  object B: TButton\n    Action = nothing\n  end\nend\n", "(3): unknown component nothing"},
      {"object F: TForm\n  Caption = 'open\nend\n", "(2): unterminated string"},
      {"object F: TForm\n  Bogus = 1\nend\n", "(2): TForm has no property Bogus"},
  };
  for (auto& c : cases) {
    // A new form for each case keeps whatever was built before the failure out of the next one.
    TForm f(nullptr);
    try {
      ReadFormResource(f, c.text, {}, "t.frm");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EFormResourceError& e) {
      // Looks for the expected part anywhere in the message, so text around it does not matter.
      EXPECT_NE(e.Message.find(std::string("t.frm") + c.message), std::string::npos) << e.Message;
    }
  }
}

// Follows one answers block through a whole modal run. The action opens a file dialog, which takes
// the file line standing outside the block; OpenAccept copies that name to Location, which logs a
// change and lets the later press of NextButton pass its empty check. Next then adds the
// "Interfaces" node that the select line needs, so the order of the commands matters.
TEST_F(FormsTest, ScriptDrivesTheModalFormAndItsNestedDialogs) {
  driver->LoadScript(R"(
# pick a file through the open action, then go on
form TPickDlg
  action actOpen
  press NextButton
  select Tree = Interfaces
  set Options[two and more] = True
  set Secret = hunter2
  press OKButton
end
file /tmp/c.wsdl
)");
  TPickDlg dlg(nullptr);
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  // Leftover answers would mean that an expected dialog never appeared; Unused tells which ones.
  EXPECT_TRUE(driver->Finished()) << driver->Unused();
  EXPECT_EQ(dlg.Control<TComboBox>("Location").Text(), "/tmp/c.wsdl");
  // Setting the text from a handler also raises OnChange, here after the "create" entry.
  EXPECT_EQ(dlg.Log.back(), "change:/tmp/c.wsdl");
  EXPECT_EQ(dlg.Control<TPageControl>("Pages").ActivePage()->Name, "TreePage");
  ASSERT_NE(dlg.Control<TTreeView>("Tree").Selected(), nullptr);
  EXPECT_EQ(dlg.Control<TTreeView>("Tree").Selected()->Text, "Interfaces");
  // The script named the item by its text, "two and more", which is index 1; item 0 must stay
  // unchecked.
  EXPECT_TRUE(dlg.Control<TCheckListBox>("Options").Checked(1));
  EXPECT_FALSE(dlg.Control<TCheckListBox>("Options").Checked(0));
  // the console view never shows a password
  EXPECT_EQ(DescribeForm(dlg).find("hunter2"), std::string::npos);
  // The file dialog is answered without being counted as a shown form.
  EXPECT_EQ(UIRecord().FormsShown, std::vector<std::string>{"TPickDlg"});
}

// Location is empty at first, so pressing NextButton makes Next throw. Press still returns true,
// since the click was delivered, and the message lands in the record. A missing answer is
// different: it raises EUIDriverError to whoever opened the dialog.
TEST_F(FormsTest, HandlerExceptionsGoToTheDefaultHandlerAndUnansweredDialogsAreErrors) {
  TPickDlg dlg(nullptr);
  // an exception leaving an event handler is shown, not thrown to the caller
  EXPECT_TRUE(dlg.Control<TButton>("NextButton").Press());
  ASSERT_EQ(UIRecord().Exceptions.size(), 1u);
  EXPECT_EQ(UIRecord().Exceptions[0], "Enter a location");

  // no script for the form: the error names it
  try {
    dlg.ShowModal();
    ADD_FAILURE() << "no error";
  } catch (const EUIDriverError& e) {
    EXPECT_NE(e.Message.find("TPickDlg"), std::string::npos) << e.Message;
  }
  // The modal state must be undone even when ShowModal leaves by an exception.
  EXPECT_FALSE(dlg.Modal());

  // an unexpected question is an error naming its text
  try {
    MessageDlg("Overwrite it?", mtConfirmation, {mbYes, mbNo}, 0);
    ADD_FAILURE() << "no error";
  } catch (const EUIDriverError& e) {
    EXPECT_NE(e.Message.find("Overwrite it?"), std::string::npos) << e.Message;
  }
  // Answers are queued ahead of the question that uses them.
  driver->AnswerMessage(mrNo);
  EXPECT_EQ(MessageDlg("Overwrite it?", mtConfirmation, {mbYes, mbNo}, 12), mrNo);
  // The earlier question that got no answer is not recorded, so this is the only entry, with the
  // help context 12 passed in the last call.
  ASSERT_EQ(UIRecord().Messages.size(), 1u);
  EXPECT_EQ(UIRecord().Messages[0].HelpContext, 12);
}

TEST_F(FormsTest, ScriptGrammarErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"form TPickDlg\n  jump Location\nend\n", "answers(2): unknown command \"jump\""},
      {"form TPickDlg\n  press OKButton\n", "answers(2): the block of TPickDlg has no \"end\""},
      {"message Perhaps\n", "answers(1): not a message answer: \"Perhaps\""},
      {"dance\n", "answers(1): unknown line \"dance\""},
  };
  for (auto& c : cases) {
    // A separate driver for each case, so a failed load cannot leave answers behind for the next.
    TScriptedUIDriver d;
    try {
      d.LoadScript(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EUIDriverError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

TEST_F(FormsTest, TreeExpandsLazilyAndPagesMayRefuseAChange) {
  TPickDlg dlg(nullptr);
  auto& tree = dlg.Control<TTreeView>("Tree");
  // Adds the child only while the node is empty, so expanding it again would not add a second
  // "IService".
  tree.OnExpanding = [&](TObject*, TTreeNode* node, bool& allow) {
    if (node->Count() == 0) tree.Items.AddChild(node, "IService")->SetHasChildren(false);
    allow = true;
  };
  TTreeNode* root = tree.Items.AddChild(nullptr, "Interfaces");
  root->SetHasChildren(true);
  // The path can only be found by expanding the root on the way, since IService does not exist
  // until OnExpanding runs.
  EXPECT_TRUE(tree.SelectPath("Interfaces/IService"));
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(tree.Selected()->Path(), "Interfaces/IService");
  EXPECT_FALSE(tree.SelectPath("Interfaces/Nothing"));
  tree.Items.Clear();
  // Clearing frees the nodes, so the selection is dropped and root must not be used from here on.
  EXPECT_EQ(tree.Selected(), nullptr);

  auto& pages = dlg.Control<TPageControl>("Pages");
  auto& treePage = dlg.Control<TTabSheet>("TreePage");
  treePage.TabVisible = true;
  bool allow = false;
  int changes = 0;
  // Captures allow by reference, so changing the variable below changes the answer without a new
  // handler.
  pages.OnChanging = [&](TObject*, bool& a) { a = allow; };
  pages.OnChange = [&](TObject*) { ++changes; };
  EXPECT_FALSE(pages.SelectPage(&treePage));
  allow = true;
  EXPECT_TRUE(pages.SelectPage(&treePage));
  // The refused attempt raised no OnChange; only the accepted one counts.
  EXPECT_EQ(changes, 1);
  pages.SetActivePageIndex(0);  // by code: no events
  EXPECT_EQ(changes, 1);
}

// The unknown control name is reported and reading goes on, so the following ok still closes the
// form through its default button.
TEST_F(FormsTest, ConsoleDriverShowsControlsAndReadsCommands) {
  std::istringstream in("set Location = a.wsdl\npress Nowhere\nok\n");
  std::ostringstream out;
  SetUIDriver(std::make_shared<TConsoleUIDriver>(in, out));
  TPickDlg dlg(nullptr);
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  EXPECT_EQ(dlg.Control<TComboBox>("Location").Text(), "a.wsdl");
  std::string text = out.str();
  EXPECT_NE(text.find("TComboBox Location"), std::string::npos) << text;
  EXPECT_NE(text.find("no control named 'Nowhere'"), std::string::npos) << text;
  EXPECT_EQ(text.find("TTreeView Tree"), std::string::npos) << "a hidden page's controls are not listed";

  // "Maybe" is turned down and the question asked again, which reads "yes" from the next line.
  std::istringstream in2("Maybe\nyes\n");
  std::ostringstream out2;
  SetUIDriver(std::make_shared<TConsoleUIDriver>(in2, out2));
  EXPECT_EQ(MessageDlg("Replace?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
  EXPECT_NE(out2.str().find("Not an answer"), std::string::npos) << out2.str();
}

namespace {
// A modeless tool window that frees itself when closed.
class TToolWin : public TForm {
public:
  // The flag is written by the destructor, so it must outlive the window.
  explicit TToolWin(TComponent* owner, bool* freed) : TForm(owner), FFreed(freed) {
    ReadFormResource(*this, "object ToolWin: TToolWin\n  object Name: TEdit\n  end\n"
                            "  object CloseButton: TButton\n    Caption = '&Close'\n    OnClick = CloseClick\n  end\nend\n",
                     {{"CloseClick", [this](TObject*) { Close(); }}}, "ToolWin");
    // With caFree, Close leads to the form being deleted, so the form has to be created with new
    // and not on the stack.
    OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    DoCreate();
  }
  ~TToolWin() override { *FFreed = true; }
  std::string ClassName() const override { return "TToolWin"; }

private:
  bool* FFreed;
};
}  // namespace

TEST_F(FormsTest, ModelessFormStaysOpenUntilClosedAndFreesItselfAfterTheHandler) {
  // No answers: the form is shown and stays open.
  bool freed = false;
  auto* win = new TToolWin(nullptr, &freed);
  win->Show();
  EXPECT_TRUE(win->Visible);
  EXPECT_EQ(UIRecord().FormsShown, std::vector<std::string>{"TToolWin"});
  // Closed by a click outside any showing: freed at the next message pass.
  win->Control<TButton>("CloseButton").Click();
  // The click handler belongs to the window, so the deletion waits until that handler has
  // returned.
  EXPECT_FALSE(freed);
  Application->ProcessMessages();
  EXPECT_TRUE(freed);

  // An answers block works on it while shown; closing it there frees it when Show ends.
  driver->LoadScript("form TToolWin\n  set Name = abc\n  press CloseButton\n  set Name = never\nend\n");
  freed = false;
  win = new TToolWin(nullptr, &freed);
  // The command after the close is not left over: Finished is true below. The window is gone when
  // Show returns, so win must not be used.
  win->Show();
  EXPECT_TRUE(freed);
  EXPECT_TRUE(driver->Finished());

  // A block that leaves it open is fine for a modeless form; so is end of input at the console.
  driver->LoadScript("form TToolWin\n  set Name = abc\nend\n");
  freed = false;
  win = new TToolWin(nullptr, &freed);
  win->Show();
  // Still alive, because its block never closed it.
  EXPECT_EQ(win->Control<TEdit>("Name").Text(), "abc");
  std::istringstream in("set Name = typed\n");
  std::ostringstream out;
  SetUIDriver(std::make_shared<TConsoleUIDriver>(in, out));
  // The input ends after one command, which leaves the form open and raises no error.
  win->Show();
  EXPECT_EQ(win->Control<TEdit>("Name").Text(), "typed");
  EXPECT_FALSE(freed);
  delete win;  // a form freed directly leaves nothing pending
  EXPECT_TRUE(freed);
  // Would touch freed memory if the deleted window were still queued for release.
  Application->ProcessMessages();
}

// An empty file answer means cancelled: the call returns false and dir keeps the "/tmp/out" chosen
// before it, rather than being cleared.
TEST_F(FormsTest, SelectDirectoryIsAnsweredAsAFileDialog) {
  driver->AnswerFile("/tmp/out");
  driver->AnswerFile("");
  std::string dir = "/start";
  EXPECT_TRUE(SelectDirectory("Select Directory", "", dir));
  EXPECT_EQ(dir, "/tmp/out");
  EXPECT_FALSE(SelectDirectory("Select Directory", "", dir));
  EXPECT_EQ(dir, "/tmp/out");
}
