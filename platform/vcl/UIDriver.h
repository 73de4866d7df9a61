// Who answers the dialogs: a script (tests and answers files) or a person at a
// terminal. Every modal form, message dialog, file dialog, shown exception and
// help request goes through the current driver.
#pragma once
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace vcl {

class TUIDriver {
public:
  virtual ~TUIDriver() = default;
  // Runs the user's part of a modal form; returns when the form has a modal result
  // (or the user gave up, which the form reads as cancel).
  virtual void RunModal(TCustomForm& form) = 0;
  // Runs the user's part of a modeless form as it is shown; the form stays
  // open when this returns unless the user closed it. By default the user
  // does nothing with it now.
  virtual void RunModeless(TCustomForm& form) { (void)form; }
  virtual TModalResult AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) = 0;
  virtual bool AskFile(TOpenDialog& dlg) = 0;
  virtual void ShowException(const std::string& message) = 0;
  // `topic` is the line the help shows ("Help topic 6160: ...").
  virtual void ShowHelp(int context, const std::string& topic) {
    (void)context;
    (void)topic;
  }
};

// The driver in use; the scripted driver with an empty script when none was set.
TUIDriver& UIDriver();
void SetUIDriver(std::shared_ptr<TUIDriver> driver);

// What the user saw: every message dialog, shown exception and help request.
struct TUIRecord {
  struct Message {
    std::string Text;
    std::string Caption;  // message boxes only
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    int HelpContext;
    TModalResult Answer;
  };
  std::vector<Message> Messages;
  std::vector<std::string> Exceptions;
  std::vector<int> HelpContexts;
  std::vector<std::string> FormsShown;  // class names, in order
  void Clear() { *this = TUIRecord(); }
};
TUIRecord& UIRecord();

// One step of a form script, run against the form.
using TFormStep = std::function<void(TCustomForm&)>;

// Answers from a script: per form class a queue of step lists, and one queue
// each of message answers and file answers. A dialog with no answer left is an
// EUIDriverError naming it.
class TScriptedUIDriver : public TUIDriver {
public:
  // An answers file cannot react to an error the program shows: with this
  // set, a shown error ends the run (EUIDriverError) instead of being kept.
  bool StopOnShownError = false;

  // Queues the steps for the next showing of that form class.
  void OnForm(const std::string& formClass, std::vector<TFormStep> steps);
  void OnForm(const std::string& formClass, TFormStep step) { OnForm(formClass, std::vector<TFormStep>{std::move(step)}); }
  void AnswerMessage(TModalResult answer);
  // An empty name answers "cancel".
  void AnswerFile(const std::string& fileName);

  // Reads an answers file (see LoadScript in the source) and queues what it
  // says. A command that fails is an error naming `origin` and its line; so
  // is a block whose commands leave its dialog open.
  void LoadScript(const std::string& text, const std::string& origin = "answers");

  bool Finished() const;
  // What is still queued, for a clear error when a script was not used up.
  std::string Unused() const;

  void RunModal(TCustomForm& form) override;
  // Runs the steps queued for the form's class, if any, until it closes;
  // with none queued the form just stays open.
  void RunModeless(TCustomForm& form) override;
  TModalResult AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) override;
  bool AskFile(TOpenDialog& dlg) override;
  void ShowException(const std::string& message) override;

private:
  void RunSteps(TCustomForm& form, std::vector<TFormStep> steps);
  // Where an unanswered dialog's error points outside any command: the answers file.
  std::string Suffix() const { return FDepth > 0 || FOrigin.empty() ? std::string() : " in " + FOrigin; }
  std::map<std::string, std::deque<std::vector<TFormStep>>> FForms;  // keyed by upper-cased class name
  std::deque<TModalResult> FMessages;
  std::deque<std::string> FFiles;
  std::string FOrigin;
  int FDepth = 0;  // dialogs of this script being answered
};

// Asks at a terminal: lists the form's controls and actions and reads
// commands of the answers-file grammar, one per line, until the form closes.
// A command that cannot be done is reported and asked again; besides the
// grammar it knows "show [<control> [<line>]]" and "help".
class TConsoleUIDriver : public TUIDriver {
public:
  TConsoleUIDriver(std::istream& in, std::ostream& out) : FIn(in), FOut(out) {}
  void RunModal(TCustomForm& form) override;
  // Reads commands until the form closes; at the end of input it stays open.
  void RunModeless(TCustomForm& form) override;
  TModalResult AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) override;
  bool AskFile(TOpenDialog& dlg) override;
  void ShowException(const std::string& message) override;
  void ShowHelp(int context, const std::string& topic) override;
  // Lines of a memo that "show <memo>" prints at a time.
  static constexpr int PageLines = 40;

private:
  void ShowControl(TCustomForm& form, const std::string& what);
  // Reads and runs commands while the form is open; false at the end of input.
  bool Converse(TCustomForm& form);
  std::istream& FIn;
  std::ostream& FOut;
};

// Runs one command of the answers-file grammar against a form:
//   set <control>[<item>] = <value>   sets text, check state, item index; <item> picks a
//                                      check-list entry by index or caption
//   check | uncheck <control>          sets a check box
//   select <tree or list> = <path>     selects a node by its texts, "/" between levels
//   press <control>                    clicks a button, check box or menu item
//   action <action>                    executes an action
//   ok | cancel                        presses the default or the cancel button
//   close                              closes the form (cancel, as its close box)
// Controls and actions are named by their name or their caption, with or
// without "&"; a label stands for the control it names. Actions are updated
// first, as when the form is idle. Throws EUIDriverError on an unknown
// control or command; a control may refuse a value (EConvertError, ...).
void RunFormCommand(TCustomForm& form, const std::string& command);

// The console view of a form: its caption, one line per visible control and
// its actions with their state.
std::string DescribeForm(TCustomForm& form);

// The commands, for "help" at the console.
std::string FormCommandHelp();

}  // namespace vcl
