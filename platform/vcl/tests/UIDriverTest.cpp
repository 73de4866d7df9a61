// The UI driver as a person meets it: buttons pressed by caption, ok and
// cancel through the form's own buttons, actions updated before each press,
// a console that asks again, answers files that stop at the first failure.
#include <gtest/gtest.h>
#include <sstream>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UIDriver.h"

using namespace vcl;

namespace {

// A small wizard: Next is enabled by its action's update once a kind is
// chosen; OK checks the name before it closes; Options opens a nested dialog.
const char* const kWizard = R"(object WizDlg: TWizDlg
  Caption = 'Make it'
  object Pages: TPageControl
    object FirstPage: TTabSheet
      Caption = '&First'
      TabVisible = False
      object KindLabel: TLabel
        Caption = '&Kind of thing:'
        FocusControl = Kind
      end
      object Kind: TComboBox
        Style = csDropDownList
        Items.Strings = ('Plain' 'Fancy one')
      end
      object NameEdit: TEdit
        Hint = 'The name of the new thing'
      end
      object Views: TPageControl
        object CodeSheet: TTabSheet
          Caption = '&Code Preview'
        end
        object AttributeSheet: TTabSheet
          Caption = '&Attributes'
        end
      end
    end
    object SecondPage: TTabSheet
      Caption = '&Second'
      TabVisible = False
      object Preview: TMemo
      end
    end
  end
  object Actions: TActionList
    object NextPage: TAction
      Caption = '&Next >'
      Hint = 'Go to the next page'
      OnExecute = NextExecute
      OnUpdate = NextUpdate
    end
    object ShowOptions: TAction
      Caption = '&Options...'
      OnExecute = OptionsExecute
    end
  end
  object NextButton: TButton
    Action = NextPage
  end
  object OptionsButton: TButton
    Action = ShowOptions
  end
  object OKButton: TButton
    Caption = 'OK'
    Default = True
    OnClick = OKClick
  end
  object CancelButton: TButton
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
end
)";

// Has a default button but no cancel button, which the cancel test relies on. OKBtn carries both a
// handler and a modal result, so one press must run the handler and close the dialog.
const char* const kOptions = R"(object OptDlg: TOptDlg
  Caption = 'Options'
  object Verbose: TCheckBox
    Caption = '&Verbose'
  end
  object Level: TComboBox
    Style = csDropDownList
    Items.Strings = ('Low' 'High')
  end
  object OKBtn: TButton
    Caption = 'OK'
    Default = True
    ModalResult = 1
    OnClick = OKBtnClick
  end
end
)";

// The nested dialog that the wizard opens from its Options action.
class TOptDlg : public TForm {
public:
  // The caller's flag is set only when OKBtn's handler runs, which tells a real button press from
  // a dialog that merely ended with a result. The pointer must stay valid as long as the dialog
  // does.
  explicit TOptDlg(bool* confirmed) : TForm(nullptr) {
    ReadFormResource(*this, kOptions, {{"OKBtnClick", [confirmed](TObject*) { *confirmed = true; }}}, "OptDlg");
    DoCreate();
  }
  std::string ClassName() const override { return "TOptDlg"; }
};

// The main dialog of these tests; its own handlers decide when Next is enabled and when OK may
// close it.
class TWizDlg : public TForm {
public:
  TWizDlg() : TForm(nullptr) {
    // NextUpdate derives the enabled state from the combo box: with no item chosen ItemIndex is
    // below 0 and the action is off, with "Plain" chosen it is 0 and the action is on. Nothing
    // else in the class sets Enabled, so the state is right only after an update has run.
    ReadFormResource(*this, kWizard,
                     {{"NextUpdate", [this](TObject*) { Control<TAction>("NextPage").Enabled = Control<TComboBox>("Kind").ItemIndex() >= 0; }},
                      {"NextExecute", [this](TObject*) { Next(); }},
                      {"OptionsExecute", [this](TObject*) {
                         // Lives on the stack for the length of the modal run. Its result is
                         // ignored; what happened comes back through OptionsConfirmed.
                         TOptDlg dlg(&OptionsConfirmed);
                         dlg.ShowModal();
                       }},
                      {"OKClick", [this](TObject*) { OKClick(); }}},
                     "WizDlg");
    DoCreate();
  }
  std::string ClassName() const override { return "TWizDlg"; }
  // Reads Preview at the moment of the press, so a test may replace the text after constructing
  // the dialog. SecondPage becomes active although its tab stays hidden, as wizard pages do.
  void Next() {
    Control<TMemo>("Preview").SetText(Preview);
    Control<TPageControl>("Pages").SetActivePage(&Control<TTabSheet>("SecondPage"));
  }
  // OKButton has no ModalResult in the resource, so this assignment is what closes the dialog.
  // With an empty name it returns early and ModalResult keeps its value, leaving the dialog open.
  void OKClick() {
    if (Control<TEdit>("NameEdit").Text().empty()) {
      MessageDlg("The name is empty.", mtError, {mbOK}, 0);
      return;
    }
    ModalResult = mrOk;
  }
  // Three lines, the second holding a doubled quote as part of its text; the console test checks
  // that it is neither halved nor doubled again.
  std::string Preview = "unit It;\nconst S = 'it''s';\nend.\n";
  bool OptionsConfirmed = false;
};

// The message of the driver error the call raises.
std::string DriverError(const std::function<void()>& call) {
  // Only driver errors are caught; another exception escapes and fails the test by itself. A call
  // that raises nothing is also a failure, and the empty result then matches no expected message.
  try {
    call();
  } catch (const EUIDriverError& e) {
    return e.Message;
  }
  ADD_FAILURE() << "no error";
  return {};
}

class UIDriverTest : public ::testing::Test {
protected:
  void SetUp() override {
    driver = std::make_shared<TScriptedUIDriver>();
    SetUIDriver(driver);
    UIRecord().Clear();
  }
  void TearDown() override { SetUIDriver(nullptr); }
  // Runs the commands against a fresh dialog; answers the error, if any.
  std::string Try(TWizDlg& dlg, const std::string& command) {
    // Catches the library's base exception, so a refused command comes back as text. An empty
    // answer means the command was carried out, not that the dialog closed.
    try {
      RunFormCommand(dlg, command);
    } catch (const rtl::Exception& e) {
      return e.Message;
    }
    return {};
  }
  std::shared_ptr<TScriptedUIDriver> driver;
};

}  // namespace

// The commands ok and cancel go through the buttons instead of setting a result directly. The
// first ok therefore runs OKClick, which asks for a message answer and leaves ModalResult at
// mrNone; once NameEdit is filled the same command closes the dialog.
TEST_F(UIDriverTest, OkAndCancelPressTheFormsButtonsSoTheirChecksRun) {
  TWizDlg dlg;
  // OK's handler refuses an empty name with a message
  driver->AnswerMessage(mrOk);
  EXPECT_EQ(Try(dlg, "ok"), "");
  EXPECT_EQ(dlg.ModalResult, mrNone);
  ASSERT_EQ(UIRecord().Messages.size(), 1u);
  EXPECT_EQ(UIRecord().Messages[0].Text, "The name is empty.");
  EXPECT_EQ(Try(dlg, "set NameEdit = Thing"), "");
  EXPECT_EQ(Try(dlg, "ok"), "");
  EXPECT_EQ(dlg.ModalResult, mrOk);
  // Cleared so that the mrCancel below can only come from the cancel command.
  dlg.ModalResult = mrNone;
  EXPECT_EQ(Try(dlg, "cancel"), "");
  EXPECT_EQ(dlg.ModalResult, mrCancel);

  // a form without such buttons says so
  bool confirmed = false;
  TOptDlg opt(&confirmed);
  EXPECT_EQ(DriverError([&] { RunFormCommand(opt, "cancel"); }),
            "Form TOptDlg has no cancel button; press one of its buttons");
  // Both effects of the button are checked: its handler ran, and its modal result was set.
  RunFormCommand(opt, "ok");
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(opt.ModalResult, mrOk);
}

TEST_F(UIDriverTest, APressReadsTheEnabledStateAfterTheActionsUpdate) {
  TWizDlg dlg;
  auto& next = dlg.Control<TButton>("NextButton");
  // No kind is chosen yet, so the update that precedes the press switches the action off.
  EXPECT_NE(Try(dlg, "press NextButton").find("is disabled"), std::string::npos);
  EXPECT_NE(DescribeForm(dlg).find("NextPage '&Next >' (disabled)"), std::string::npos) << DescribeForm(dlg);
  // nothing but the combo box changed: the button is pressable at once
  dlg.Control<TComboBox>("Kind").SetItemIndex(0);
  // No update is called by hand here; Press has to run it first, or it would still see the
  // disabled state left by the failed press.
  EXPECT_TRUE(next.Press());
  EXPECT_EQ(dlg.Control<TPageControl>("Pages").ActivePage()->Name, "SecondPage");
  EXPECT_EQ(DescribeForm(dlg).find("(disabled)"), std::string::npos) << DescribeForm(dlg);
}

// Each command runs on its own and must give exactly the listed error, or none. The matching
// ignores case, ampersands, and trailing marks such as a colon, ">" or dots. Pages has only hidden
// tabs, so it is said to have no pages to choose from, whereas Views lists its two.
TEST_F(UIDriverTest, ControlsActionsPagesAndItemsAreFoundByNameOrCaption) {
  struct Case {
    const char* Command;
    const char* Error;  // empty: it works
  } cases[] = {
      {"set Kind of thing = fancy ONE", ""},  // a label stands for its control; items ignore case
      {"set &Kind of thing: = Plain", ""},
      {"set kind = &Plain", ""},
      {"set Kind = Medium", "'Medium' is not one of the items of Kind: 'Plain', 'Fancy one'"},
      {"press Next", ""},
      {"press &Next >", ""},
      {"action next", ""},
      {"action NextPage", ""},
      {"set Views = attributes", ""},
      {"set Views = &Code Preview", ""},
      {"press Attributes", ""},  // a tab is pressed
      {"set Views = Third", "Page control Views has no visible page 'Third' (its pages: '&Code Preview', '&Attributes')"},
      {"set Pages = Second", "Page control Pages has no visible page 'Second' (its pages: none)"},
      {"press Options...", ""},
      {"press Nowhere", "Form TWizDlg has no control named 'Nowhere' (\"show\" lists them)"},
      {"action Nowhere", "Form TWizDlg has no action named 'Nowhere' (\"show\" lists them)"},
      {"jump Kind", "Unknown command 'jump' for form TWizDlg (\"help\" lists the commands)"},
      {"set NameEdit", "\"set\" needs \"= value\" after the control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    TWizDlg dlg;
    // Enables Next for the cases that press it; without a kind they would fail as disabled.
    RunFormCommand(dlg, "set Kind = Plain");
    // A driver for each case keeps answers from crossing over. Its form callback answers the
    // nested dialog that "press Options..." opens, and the other cases leave it unused.
    std::shared_ptr<TScriptedUIDriver> d = std::make_shared<TScriptedUIDriver>();
    d->OnForm("TOptDlg", [](TCustomForm& f) { RunFormCommand(f, "ok"); });
    SetUIDriver(d);
    EXPECT_EQ(Try(dlg, c.Command), c.Error);
  }
  TWizDlg dlg;
  EXPECT_EQ(Try(dlg, "set Kind of thing = fancy ONE"), "");
  // The text takes the item's own spelling, not the one typed in the command.
  EXPECT_EQ(dlg.Control<TComboBox>("Kind").Text(), "Fancy one");
  EXPECT_EQ(Try(dlg, "press &Attributes"), "");
  EXPECT_EQ(dlg.Control<TPageControl>("Views").ActivePage()->Name, "AttributeSheet");
  EXPECT_EQ(Try(dlg, "set NameEdit = Thing"), "");
  EXPECT_EQ(Try(dlg, "press OK"), "");  // a button by its caption
  EXPECT_EQ(dlg.ModalResult, mrOk);
  // Arrows, dots and the ampersand marking a shortcut letter are dropped, while a doubled
  // ampersand stands for a real one.
  EXPECT_EQ(PlainCaption("< &Previous"), "Previous");
  EXPECT_EQ(PlainCaption("Search &UDDI..."), "Search UDDI");
  EXPECT_EQ(PlainCaption("Fish && &Chips"), "Fish & Chips");
}

// One input stream feeds both dialogs. The first Next fails because no kind is chosen. After
// "press Options" the following lines go to the nested dialog until its ok, so the two wrong
// values are reported there and the dialog stays open. Reading then returns to the wizard, where a
// bare "next" is not a command but "press Next" is.
TEST_F(UIDriverTest, ConsoleReportsAWrongCommandOrValueAndAsksAgain) {
  std::istringstream in(
      "help\n"
      "press Nowhere\n"
      "set Kind = Medium\n"
      "press Next\n"              // still disabled
      "set Kind = plain\n"
      "press Options\n"           // the nested dialog survives a wrong value
      "set Verbose = perhaps\n"
      "set Level = Middle\n"
      "check Verbose\n"
      "ok\n"
      "set NameEdit = Thing\n"
      "next\n"
      "press Next\n"
      "show Preview 2\n"
      "ok\n");
  std::ostringstream out;
  SetUIDriver(std::make_shared<TConsoleUIDriver>(in, out));
  TWizDlg dlg;
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  // Proves that the nested dialog recovered from its wrong values and was closed by its own
  // button.
  EXPECT_TRUE(dlg.OptionsConfirmed);
  std::string text = out.str();
  // The fragments are searched separately, so their order in the output is not checked. "show
  // Preview 2" starts at the second of three lines and so prints the last two.
  for (const char* seen : {
           "ok                           press the default button",  // help
           "Form TWizDlg has no control named 'Nowhere'",
           "'Medium' is not one of the items of Kind: 'Plain', 'Fancy one'",
           "Control NextButton on form TWizDlg is disabled",
           "'perhaps' is not a valid boolean value (True or False)",
           "'Middle' is not one of the items of Level: 'Low', 'High'",
           "Unknown command 'next'",
           // the new page is shown as it is: no doubled quotes, the hint and the actions
           "TMemo Preview, 3 lines\n    | unit It;\n    | const S = 'it''s';\n    | end.\n",
           "TEdit NameEdit - The name of the new thing",
           "NextPage '&Next >' - Go to the next page",
           "TMemo Preview, 3 lines, from line 2\n    | const S = 'it''s';\n    | end.\n",
       })
    EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n---\n" << text;
  EXPECT_NE(text.find("TOptDlg 'Options'"), std::string::npos) << text;
}

TEST_F(UIDriverTest, ConsoleCutsALongMemoWithACountAndPagesThroughIt) {
  TWizDlg dlg;
  // Replaced before the dialog runs, as Next copies the text into the memo only when pressed.
  dlg.Preview.clear();
  for (int i = 1; i <= 100; ++i) dlg.Preview += "line " + std::to_string(i) + "\n";
  std::istringstream in("set Kind = Plain\npress Next\nshow Preview 81\ncancel\n");
  std::ostringstream out;
  SetUIDriver(std::make_shared<TConsoleUIDriver>(in, out));
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  std::string text = out.str();
  EXPECT_NE(text.find("    | line 12\n    ... 88 more lines (show Preview 13)\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("| line 13\n"), std::string::npos) << text;
  EXPECT_NE(text.find("from line 81\n    | line 81\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    | line 100\n"), std::string::npos) << text;
  // The second view starts exactly at the line asked for, not one before it.
  EXPECT_EQ(text.find("| line 80\n"), std::string::npos) << text;
}

TEST_F(UIDriverTest, AnswersFileStopsAtTheFirstFailureNamingFileAndLine) {
  struct Case {
    const char* Script;
    bool StopOnShownError;
    std::string Error;
  } cases[] = {
      {"form TWizDlg\n  set Kind = Plain\n  set Kind = Medium\n  cancel\nend\n", false,
       "w.txt(3): set Kind = Medium: 'Medium' is not one of the items of Kind: 'Plain', 'Fancy one'"},
      {"form TWizDlg\n  set Kind = Plain\nend\n", false,
       "w.txt(3): the answers for TWizDlg end with the dialog still open (end them with ok, cancel or a button that "
       "closes it)"},
      // the question inside OK's handler is not shown and passed over
      {"form TWizDlg\n  ok\nend\n", false,
       "w.txt(2): ok: No answer for the message (Error, OK): \"The name is empty.\""},
      // a failure in a nested dialog names its own line
      {"form TWizDlg\n  press Options\n  cancel\nend\nform TOptDlg\n  set Level = Middle\n  ok\nend\n", false,
       "w.txt(6): set Level = Middle: 'Middle' is not one of the items of Level: 'Low', 'High'"},
      {"form TWizDlg\n  press Options\n  cancel\nend\n", false,
       "w.txt(2): press Options: No answer for the dialog TOptDlg \"Options\""},
      // control characters from the file are shown escaped
      {"form TWizDlg\n  set Kind = x\x1b[2J\x07x\n  cancel\nend\n", false,
       "w.txt(2): set Kind = x\\x1b[2J\\x07x: 'x\\x1b[2J\\x07x' is not one of the items of Kind: 'Plain', 'Fancy one'"},
      {"form TWizDlg\n  press Nowhere\xc2\x9b\n  cancel\nend\n", false,
       "w.txt(2): press Nowhere\\u009b: Form TWizDlg has no control named 'Nowhere\\u009b' (\"show\" lists them)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script);
    auto d = std::make_shared<TScriptedUIDriver>();
    // False in all the cases: a command that fails stops the run without this switch, which
    // concerns errors shown by handlers.
    d->StopOnShownError = c.StopOnShownError;
    d->LoadScript(c.Script, "w.txt");
    SetUIDriver(d);
    TWizDlg dlg;
    // Compares the whole message, so a position or command prefixed twice on the way out of a
    // nested dialog would fail.
    EXPECT_EQ(DriverError([&] { dlg.ShowModal(); }), c.Error);
  }
  // outside any command the error names the file
  auto d = std::make_shared<TScriptedUIDriver>();
  // The only answer is for a message, so the dialog finds none. No command is running at that
  // moment, hence a file name without a line.
  d->LoadScript("message Yes\n", "w.txt");
  SetUIDriver(d);
  TWizDlg dlg;
  EXPECT_EQ(DriverError([&] { dlg.ShowModal(); }), "No answer for the dialog TWizDlg \"Make it\" in w.txt");
}

// The same failing handler is run under both settings. By default its exception is shown,
// recorded, and Execute still returns true; with StopOnShownError it reaches the caller as a
// driver error with the same text.
TEST_F(UIDriverTest, AShownErrorEndsAnAnswersFileRunButNotATestScript) {
  TWizDlg dlg;
  auto& next = dlg.Control<TAction>("NextPage");
  // Replaces the handler bound from the resource; NextUpdate stays in place.
  next.OnExecute = [](TObject*) { throw rtl::Exception("Cannot read it"); };
  // Chosen so that the action's update leaves it enabled; otherwise the handler might not be
  // reached.
  dlg.Control<TComboBox>("Kind").SetItemIndex(0);
  EXPECT_TRUE(next.Execute());  // shown and kept
  EXPECT_EQ(UIRecord().Exceptions, std::vector<std::string>{"Cannot read it"});
  driver->StopOnShownError = true;
  EXPECT_EQ(DriverError([&] { next.Execute(); }), "Cannot read it");
  // a failing OnDestroy cannot take a destructor down with it
  auto doomed = std::make_unique<TWizDlg>();
  // StopOnShownError is still on here, yet the error must only be recorded: an exception leaving a
  // destructor would end the program.
  doomed->OnDestroy = [](TObject*) { throw rtl::Exception("Cannot save the settings"); };
  doomed.reset();
  EXPECT_EQ(UIRecord().Exceptions.back(), "Cannot save the settings");
}

// Backslashes and quotes pass unchanged, so the result is for reading and cannot be turned back
// reliably. A newline becomes the two characters \n, and 0x7f is escaped like the codes below the
// space. The last input is split into two literals because a hex escape takes every hex digit
// after it and would swallow the 2.
TEST(ShownText, EscapesControlCharactersOnly) {
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"plain 'text' \\ here", "plain 'text' \\ here"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"\xc2\x9b" "2J \xc3\xa9t\xc3\xa9", "\\u009b2J \xc3\xa9t\xc3\xa9"},  // C1 escaped, other UTF-8 kept
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.In), c.Out) << c.In;
}
