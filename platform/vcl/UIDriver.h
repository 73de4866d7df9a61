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

// A dialog came up that the driver has no answer for.
class EUIDriverError : public rtl::Exception {
public:
  using Exception::Exception;
};

class TUIDriver {
public:
  virtual ~TUIDriver() = default;
  // Runs the user's part of a modal form; returns when the form has a modal result
  // (or the user gave up, which the form reads as cancel).
  virtual void RunModal(TCustomForm& form) = 0;
  virtual TModalResult AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) = 0;
  virtual bool AskFile(TOpenDialog& dlg) = 0;
  virtual void ShowException(const std::string& message) = 0;
  virtual void ShowHelp(int context) { (void)context; }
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
  // Queues the steps for the next showing of that form class.
  void OnForm(const std::string& formClass, std::vector<TFormStep> steps);
  void OnForm(const std::string& formClass, TFormStep step) { OnForm(formClass, std::vector<TFormStep>{std::move(step)}); }
  void AnswerMessage(TModalResult answer);
  // An empty name answers "cancel".
  void AnswerFile(const std::string& fileName);

  // Reads an answers file (see ParseScript) and queues what it says.
  void LoadScript(const std::string& text, const std::string& origin = "answers");

  bool Finished() const;
  // What is still queued, for a clear error when a script was not used up.
  std::string Unused() const;

  void RunModal(TCustomForm& form) override;
  TModalResult AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) override;
  bool AskFile(TOpenDialog& dlg) override;
  void ShowException(const std::string& message) override;

private:
  std::map<std::string, std::deque<std::vector<TFormStep>>> FForms;  // keyed by upper-cased class name
  std::deque<TModalResult> FMessages;
  std::deque<std::string> FFiles;
};

// Asks at a terminal: lists the form's controls and reads commands of the
// answers-file grammar, one per line, until the form closes.
class TConsoleUIDriver : public TUIDriver {
public:
  TConsoleUIDriver(std::istream& in, std::ostream& out) : FIn(in), FOut(out) {}
  void RunModal(TCustomForm& form) override;
  TModalResult AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) override;
  bool AskFile(TOpenDialog& dlg) override;
  void ShowException(const std::string& message) override;

private:
  std::istream& FIn;
  std::ostream& FOut;
};

// Runs one command of the answers-file grammar against a form:
//   set <control>[<item>] = <value>   sets text, check state, item index; <item> picks a
//                                      check-list entry by index or caption
//   select <tree or list> = <path>     selects a node by its texts, "/" between levels
//   press <control>                    clicks a button, check box or menu item
//   action <action>                    executes an action
//   ok | cancel | close                ends the form with that result
// Throws EUIDriverError on an unknown control or command.
void RunFormCommand(TCustomForm& form, const std::string& command);

// The console view of a form: its caption and one line per visible control.
std::string DescribeForm(const TCustomForm& form);

}  // namespace vcl
